#pragma once
// Lists that print group by group (FilteredPayrollList): the shared query holds the distinct group keys
// and each group's payroll rows are fetched when the group starts, by a query of the report's own whose
// conditions are bound to the key query's current row. A group therefore costs one keyed look-up on the
// payroll table instead of a pass over all of it, and the data module's payroll handle is never
// filtered, so no later function can find it narrowed by a list.

#include <functional>

#include "core/DataModule1.h"
#include "listkit/ListConditions.h"
#include "listkit/QueryList.h"
#include "platform/db/Query.h"

namespace dv {

class FilteredPayrollReport;

// Statement into the shared query, open, first row, preview; then the query and the report's group
// rows are closed and emptied, whatever happened.
void RunFilteredPayrollList(TDM1& dm, const ListStatement& statement, FilteredPayrollReport& report,
                            const std::function<void()>& preview);

// The conditions that narrow the payroll rows to the group the key query stands on.
using GroupConditions = std::function<void(ListConditions& where, DataSet& keys)>;

// A report over the group keys of the shared query: one detail band per group; needData answers
// "more" while the query has groups.
class FilteredPayrollReport : public QueryListReport {
public:
    FilteredPayrollReport(TDM1& dm, QString componentName, GroupConditions group);

    // The current group's payroll rows (in the payroll table's working order) and their printed form.
    Query& groupRows() { return groupRows_; }
    DataSetRows& payroll() { return payroll_; }
    // Fetches the rows of the group the key query stands on; the cursor is on the first of them.
    void openGroup();
    // A report that only sums a few columns of its groups fetches just those, in no particular order (the
    // payment-date index then answers the group alone); otherwise every column, by employee.
    void setSummedColumns(const QString& columns) { summedColumns_ = columns; }
    // Closes the group's rows and empties their statement.
    void closeGroup();

    // The date of a date field of the key query's row, for binding; null when it has none.
    static QVariant DateValue(DataSet& keys, const QString& field);

private:
    GroupConditions group_;
    QString summedColumns_;
    Query groupRows_;
    DataSetRows payroll_{groupRows_};
};

}  // namespace dv
