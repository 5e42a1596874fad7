#pragma once
// The selection window shared by the print-only declaration forms of the "Szerviz" menu: a workplace
// range and an employee range, preset from the employee table (so employees without pay are in range
// too); "Lekérdezés" previews one form per employee of both ranges, in the table's own order.

#include <memory>

#include "listkit/ListSelectionForm.h"

class QLabel;

namespace dv {

class DeclarationReport;

class DeclarationWindow : public ListSelectionForm, public WorkplaceAndEmployeeRanges {
    Q_OBJECT
public:
    ~DeclarationWindow() override;

    DeclarationReport* report() const { return report_.get(); }

protected:
    // Which employees get a form: all in the ranges, or only those whose kind of employment is not one
    // of the kinds without a family allowance.
    enum class Employees { All, AllowanceKinds };
    DeclarationWindow(TDM1& dm, const QString& caption, std::unique_ptr<DeclarationReport> report,
                      Employees employees, QWidget* owner);

    void FormShow() override;
    void BitBtn1Click() override;
    void FormClose() override;

private:
    std::unique_ptr<DeclarationReport> report_;
    Employees employees_;
};

}  // namespace dv
