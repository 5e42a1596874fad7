#include "payroll/PayrollWindowSupport.h"

#include "core/DataModule1.h"
#include "payroll/PayrollStore.h"

namespace dv {

std::unique_ptr<PayrollStore> StoreOfDataModule(TDM1& dm) {
    const QString name = dm.TableSzamfejt.tableName();
    return std::make_unique<PayrollStore>(dm.TableSzamfejt.databaseName(),
                                          name.mid(name.lastIndexOf(QLatin1Char('_')) + 1));
}

void ReadOnlyTables::open(Table& table) {
    if (table.active() || table.tableName().isEmpty()) return;
    table.setReadOnly(true);
    table.open();
    opened_.push_back(&table);
}

ReadOnlyTables::~ReadOnlyTables() {
    for (Table* t : opened_) {
        t->close();
        t->setReadOnly(false);
    }
}

}  // namespace dv
