#pragma once
// The "Eseti listák/Adatlap" window: the employee range chosen, the pay elements' data-sheet addresses
// refreshed on request, the work table filled with the bar showing it, the sheets previewed. The
// addresses and the carried-over pay elements come from the year's reference table, on request and by
// itself when the company's pay elements have no addresses yet.
//
// The workplace range is kept hidden: it selects nothing, but the print button waits for it as for
// the employee range.

#include <memory>

#include "listkit/ListSelectionForm.h"
#include "platform/db/Table.h"
#include "records/List_AdatlapQR.h"

class QProgressBar;

namespace dv {

class TList_AdatlapForm : public ListSelectionForm, public WorkplaceAndEmployeeRanges {
    Q_OBJECT
public:
    explicit TList_AdatlapForm(TDM1& dm, QWidget* owner = nullptr);
    ~TList_AdatlapForm() override;

    QPushButton* BitBtn3;  // "Jogcímek aktualizálása"
    QProgressBar* ProgressBar1;
    Table TableJCMOD;  // the reference table

    // Refreshes the company's pay elements from the reference table.
    void JogcimFeltolt();
    // The work table of the edits' range, created and filled; false when nothing is to be printed.
    bool TablaLetrehoz(const QString& tableName);

protected:
    void FormShow() override;
    void BitBtn1Click() override;
};

}  // namespace dv
