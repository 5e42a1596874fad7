#pragma once
// "Adó/M30 összesítés": compiles the income certificates of a range of workplaces and employees from
// the year's payroll rows, and copies the certificate codes of the year's reference table into the
// company's pay elements ("Összesítő kódok feltöltése", by itself when pay element "100" has none).

#include "listkit/CompilationWindow.h"
#include "platform/db/Table.h"

class QPushButton;

namespace dv {

class TAdo_M30osszForm : public CompilationWindow, public WorkplaceAndEmployeeRanges {
    Q_OBJECT
public:
    explicit TAdo_M30osszForm(TDM1& dm, QWidget* owner = nullptr);

    QPushButton* BitBtn3;  // "Összesítő kódok feltöltése"
    Table TableJC;         // the reference table

    void M30osszesit();
    void JogcimFeltolt();

protected:
    void FormShow() override;
    void BitBtn1Click() override;
};

}  // namespace dv
