#pragma once
// "Adó/M30 Módosítás": the company's income certificates in a grid. A certificate is corrected in
// place ("Módosít", F12) and saved with its derived rows recomputed ("Rögzítés"), or deleted
// ("Törlés", Del); "XML SZJA" writes the current certificate's form file. The employee number is never
// edited here; the number and the name of the current certificate stand under the grid.

#include "tax/FormTableGrid.h"

namespace dv {

class TDM1;

class TAdo_M30modForm : public FormTableEditor {
    Q_OBJECT
public:
    explicit TAdo_M30modForm(TDM1& dm, QWidget* owner = nullptr);

    QPushButton* BitBtn1 = nullptr;  // "XML SZJA"

    void BitBtn1Click();

protected:
    // The derived rows, recomputed just before every save of a certificate.
    bool rowAcceptable() override;
};

}  // namespace dv
