#pragma once
// Lists that print group by group (FilteredPayrollList): the shared query holds the distinct group keys
// and the payroll handle is narrowed to one group at a time by a record filter of the data module that
// compares its rows with the query's current row. The filter is attached only while the report is
// previewed, and taken off again (with the query closed and emptied) also when the preview fails, so
// no later function reads a filtered payroll.

#include <functional>

#include "core/DataModule1.h"
#include "lists/QueryList.h"

namespace dv {

// The payroll handle filtered by one of the data module's record filters for the scope's life.
class PayrollFilterUse {
public:
    PayrollFilterUse(TDM1& dm, TDM1::FilterMethod filter);
    ~PayrollFilterUse();
    PayrollFilterUse(const PayrollFilterUse&) = delete;
    PayrollFilterUse& operator=(const PayrollFilterUse&) = delete;

private:
    Table& table_;
};

// Statement into the shared query, open, first row, filter on, preview; then filter off, query closed
// and emptied, whatever happened.
void RunFilteredPayrollList(TDM1& dm, const ListStatement& statement, TDM1::FilterMethod filter,
                            const std::function<void()>& preview);

// A report over the group keys of the shared query: one detail band per group; needData answers
// "more" while the query has groups.
class FilteredPayrollReport : public QueryListReport {
public:
    FilteredPayrollReport(TDM1& dm, QString componentName) : QueryListReport(dm, std::move(componentName)) {}

    // The payroll handle, standing on the current group's rows.
    DataSetRows& payroll() { return payroll_; }

private:
    DataSetRows payroll_{dm().TableSzamfejt};
};

}  // namespace dv
