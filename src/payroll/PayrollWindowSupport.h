#pragma once
// What the payroll windows share: the store of the company the data module's payroll handle names,
// and the data module's tables a window opens read-only for its pick lists and closes again.

#include <memory>
#include <vector>

namespace dv {

class PayrollStore;
class TDM1;
class Table;

// The store over the data module's payroll table ("Szamfejt_001" → company "001").
std::unique_ptr<PayrollStore> StoreOfDataModule(TDM1& dm);

// The tables a window opened; those open already (or without a name) are left alone.
class ReadOnlyTables {
public:
    ReadOnlyTables() = default;
    ReadOnlyTables(const ReadOnlyTables&) = delete;
    ReadOnlyTables& operator=(const ReadOnlyTables&) = delete;
    ~ReadOnlyTables();
    void open(Table& table);

private:
    std::vector<Table*> opened_;
};

}  // namespace dv
