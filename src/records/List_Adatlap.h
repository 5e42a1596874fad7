#pragma once
// "Eseti listák/Adatlap": the annual data sheets of a range of employees, three pages each (the
// income summed into the consolidated tax base; the separately taxed income and the other data; the
// family contribution allowance month by month with the receipt). The window also refreshes the pay
// elements' data-sheet addresses and the carried-over pay elements from the year's reference table,
// on request and by itself when the company's pay elements have no addresses yet.
//
// The workplace range is kept hidden: it selects nothing, but the print button waits for it as for
// the employee range.

#include <memory>

#include "listkit/DataSetRows.h"
#include "listkit/ListReportForm.h"
#include "listkit/ListSelectionForm.h"
#include "platform/db/Table.h"

class QProgressBar;

namespace dv {

class Page;

// The three pages of every work-table row (the table open in the data module's general handle).
class TList_AdatlapQRForm : public ListReportForm {
public:
    explicit TList_AdatlapQRForm(TDM1& dm);
    void QuickRep1BeforePrint() override;

private:
    DataSetRows rows_;
};

// Builds the work table of the employee range and returns every page at once (nullopt when nothing
// was printed; the failure was shown).
std::optional<std::vector<Page>> AnnualDataSheetPages(TDM1& dm, const QString& employeeFrom,
                                                      const QString& employeeTo);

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
