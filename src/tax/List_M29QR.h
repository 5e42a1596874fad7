#pragma once
// The employer's tax assessment on paper. The main sheet prints, for every assessment of the
// selection, a cover page with the parties and the number of attached sheets, then "16M29M-01-01" (the
// incomes and the family allowance chain) and "16M29M-01-02" with "16M29M-01-03" (the tax, the
// separately taxed incomes, the settlement). The supplementary sheets print the dependants and the
// shared allowance ("16M29M-02"), and the declarations on the tax ("16M29M-03", "16M29M-04"), each
// person's only when the person has something to put on it.
//
// Every value label carries the name of its field and shows that field of the current row; a blank
// amount prints "0" on the main sheet and stays blank on the supplementary sheets.

#include <QString>
#include <functional>

#include "listkit/DataSetRows.h"
#include "listkit/ListReportForm.h"
#include "listkit/QueryList.h"
#include "platform/db/Query.h"
#include "tax/RangeSelection.h"

namespace dv {

class Band;

// The ranges and the kind of a print, as typed; a blank kind selects the sheets without a kind.
struct M29Selection {
    RangeSelection ranges;
    QString kind;
};

// What the cover page counts as attached to a person's assessment.
struct M29Attachments {
    int dependantSheets = 0;  // "16M29M-02"
    bool dispositionsI = false;   // "16M29M-03"
    bool dispositionsII = false;  // "16M29M-04"
};
// Three dependants fill a "16M29M-02" sheet; a first-married spouse or a shared-allowance partner in
// the declaration needs one sheet also without dependants. Without a declaration row nothing is
// counted from it.
M29Attachments CountM29Attachments(int dependants, bool hasDeclaration, const QString& spouseTaxId,
                                   const QString& partnerTaxId, const QString& s126, const QString& s136,
                                   const QString& s145, const QString& s149);

// The assessments of the selection with their employees' data, in employee-number order; the sheets
// with their declarations ("M29-03": a transfer to a pension fund; "M29-04": transfers to funds or
// insurances, or an amount charged on the tax). Every bound is a parameter.
enum class M29Sheet { Main, DispositionsI, DispositionsII };
ListStatement M29SheetStatement(const TDM1& dm, M29Sheet sheet, const M29Selection& selection);

// The main sheet.
class TList_M29QRForm : public ListReportForm {
public:
    explicit TList_M29QRForm(TDM1& dm);

    void QuickRep1BeforePrint() override;
    // Gives the shared query the selection's statement and runs `preview`; the query is left closed and empty.
    void Run(const M29Selection& selection, const std::function<void()>& preview);

    Band* QRBand1 = nullptr;        // the cover page
    Band* QRSubDetail3 = nullptr;   // "16M29M-01-01"
    Band* QRSubDetail1 = nullptr;   // "16M29M-01-02" and "16M29M-01-03"

private:
    void buildCoverPage();
    void buildIncomeSheet();
    void buildTaxSheet();
    void QRBand1BeforePrint(Band& band);
    void bindValues(Band& band);
    DataSetRows rows_;
};

// "16M29M-03" and "16M29M-04": one page per person of the shared query's rows.
class M29DispositionsReport : public ListReportForm {
public:
    M29DispositionsReport(TDM1& dm, const QString& componentName, M29Sheet sheet);
    void QuickRep1BeforePrint() override;
    void Run(const M29Selection& selection, const std::function<void()>& preview);
    Band* QRBand1 = nullptr;

protected:
    DataSetRows rows_;
    double top_ = 0;  // where the sheet's own rows start on the band

private:
    void fill(Band& band);
    M29Sheet sheet_;
};

class TList_M294QRForm : public M29DispositionsReport {
public:
    explicit TList_M294QRForm(TDM1& dm);
};

class TList_M295QRForm : public M29DispositionsReport {
public:
    explicit TList_M295QRForm(TDM1& dm);
};

// "16M29M-02": per person the first-married spouse, the dependants three to a page, the shared
// allowance. The persons come from the report's own query, the dependants from a second one opened
// for each person.
class TList_M293QRForm : public ListReportForm {
public:
    explicit TList_M293QRForm(TDM1& dm);
    void QuickRep1BeforePrint() override;
    void Run(const M29Selection& selection, const std::function<void()>& preview);

    Query Persons;     // one row per person, with the declaration and the employee's data
    Query Dependants;  // the current person's dependants, in the order they were entered

    Band* PageHeader = nullptr;
    Band* QRBand1 = nullptr;          // the person: the first-married block
    Band* QRSubDetail1 = nullptr;     // one dependant
    Band* QRBand5 = nullptr;          // the shared allowance
    Band* PageFooter = nullptr;

private:
    void openDependants();
    DataSetRows persons_;
    DataSetRows dependants_;
    int counter_ = 0;
};

}  // namespace dv
