#pragma once
// The pre-filled declaration forms the employees sign: one page per employee of the selection, the
// employee's and the employer's data in the page header, the declaration in the detail and the
// employer's receipt in the page footer. The combined form carries both declarations (the employer
// assesses the tax, or the employee does not ask for it); the two separate forms carry one each. The
// texts naming a year are computed from the processing year when a print starts.

#include <QDate>
#include <map>
#include <vector>
#include <QString>
#include <functional>

#include "listkit/DataSetRows.h"
#include "listkit/ListReportForm.h"
#include "listkit/QueryList.h"
#include "platform/db/Query.h"
#include "tax/RangeSelection.h"

namespace dv {

// The ranges of a print, as typed.
using DeclarationSelection = RangeSelection;

// The employees of the selection, in employee-number order: in both ranges (compared as text), of
// the kinds of employment "1", "2", "5", "6" and "7", and not left by December 31 of the year (an exit
// on that day itself excludes). Every bound is a parameter.
ListStatement DeclarationEmployeesStatement(const QString& employeesTable, const DeclarationSelection& selection,
                                            int year);

// "......................... <year+1>. ............hó ......nap"
QString DeclarationDateLine(int year);
// The note on keeping the signed copy until December 31 of the sixth year after.
QString DeclarationRetentionNote(int year);

class AssessmentDeclarationReport : public ListReportForm {
public:
    // The report reads its own query, bound to the employees table's database.
    Query Query1;

    // The processing year the texts are computed from (by default the program's).
    void setYear(int year) { year_ = year; }
    int year() const { return year_; }

    void QuickRep1BeforePrint() override;
    // Gives the query the selection's statement and runs `preview` over the report; the query is left closed and
    // empty whatever happened.
    void Run(const DeclarationSelection& selection, const std::function<void()>& preview);

protected:
    AssessmentDeclarationReport(TDM1& dm, QString componentName, bool combined);
    // The employee's and the employer's data from the current top, down the header band.
    double addPartyData(Band& header, double top);
    // The year texts of the form, set before every print.
    virtual void setYearTexts() {}
    void QRBand1BeforePrint(Band& band);
    void QRBand2AfterPrint();

    // A text laid out over several line labels gets its text at print time through this.
    void setParagraph(const QString& name, const QString& text);

    Band* QRBand1 = nullptr;  // page header
    Band* QRBand2 = nullptr;  // detail
    Band* QRBand3 = nullptr;  // page footer
    DataSetRows rows_{Query1};
    int year_;
    bool combined_;
    std::map<QString, std::vector<Label*>> paragraphs_;  // by name: the lines of a year text
};

// "Nyilatkozat": both declarations, 16NY29 and 16NY30, on one page.
class TList_NyilatQRForm : public AssessmentDeclarationReport {
public:
    explicit TList_NyilatQRForm(TDM1& dm);

protected:
    void setYearTexts() override;
};

// "NY29": the request that the employer assess the tax, with the allowance and option declarations.
class TList_NY29QRForm : public AssessmentDeclarationReport {
public:
    explicit TList_NY29QRForm(TDM1& dm);

protected:
    void setYearTexts() override;
};

// "NY30": the employee does not ask the employer to assess the tax.
class TList_NY30QRForm : public AssessmentDeclarationReport {
public:
    explicit TList_NY30QRForm(TDM1& dm);

protected:
    void setYearTexts() override;
};

}  // namespace dv
