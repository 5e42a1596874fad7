#include "lists/FilteredPayrollList.h"

#include "platform/db/Query.h"

namespace dv {

PayrollFilterUse::PayrollFilterUse(TDM1& dm, TDM1::FilterMethod filter) : table_(dm.TableSzamfejt) {
    table_.setFiltered(false);
    table_.setFilterRecord(dm.recordFilter(filter));
    table_.setFiltered(true);
}

PayrollFilterUse::~PayrollFilterUse() {
    table_.setFiltered(false);
    table_.setFilterRecord({});
}

void RunFilteredPayrollList(TDM1& dm, const ListStatement& statement, TDM1::FilterMethod filter,
                            const std::function<void()>& preview) {
    RunQueryList(dm.Query1, statement, [&] {
        PayrollFilterUse use(dm, filter);
        preview();
    });
}

}  // namespace dv
