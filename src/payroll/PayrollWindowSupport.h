#pragma once
// What the payroll windows share: the store of the company the data module's payroll handle names,
// the data module's tables a window opens read-only for its pick lists and closes again, and the
// header fields their pages start from.

#include <memory>
#include <vector>

class QWidget;

namespace dv {

class DateEdit;
class MaskEdit;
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

// The header fields of the payroll windows, made alike in each: the month (two digits), the date and
// the employee number (eleven digits). The tags (month 1, date 2, employee 4) are what the windows'
// field checks switch on; the object names are those the windows are found by.
MaskEdit* NewMonthField(QWidget* parent);
DateEdit* NewDateField(QWidget* parent);
MaskEdit* NewEmployeeField(QWidget* parent);

}  // namespace dv
