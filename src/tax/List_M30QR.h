#pragma once
// The yearly income certificates (M30) on the official two-page layout: page 1 the employer's and the
// employee's data, the income rows and the separately taxed incomes; page 2 the other data, the
// monthly contribution information, the statement on the draft return and the receipt. Every value
// label carries the name of its certificate field and shows that field of the current row of the
// data module's shared query; a field never filled prints "0".

#include <QString>
#include <functional>

#include "listkit/DataSetRows.h"
#include "listkit/ListReportForm.h"
#include "listkit/QueryList.h"
#include "tax/RangeSelection.h"

namespace dv {

class Band;

// The ranges of a print, as typed.
using M30Selection = RangeSelection;

// The certificates of the selection with their employees' data, in employee-number order: the
// certificate's employee in the employee range and still in the employees table, the employee's
// current workplace in the workplace range (both compared as text), and not left before December 31
// of the year. Every bound is a parameter.
ListStatement M30CertificatesStatement(const QString& certificatesTable, const QString& employeesTable,
                                       const M30Selection& selection, int year);

// The employer's tax number as the certificate prints it: "12345678-2-11"; the places a shorter
// number leaves empty show "*".
QString FormatEmployerTaxNumber(const QString& taxNumber);

class TList_M30QRForm : public ListReportForm {
public:
    explicit TList_M30QRForm(TDM1& dm);

    void QuickRep1BeforePrint() override;
    // Gives the shared query the selection's statement and runs `preview` over the report; the query is left
    // closed and empty whatever happened.
    void Run(const M30Selection& selection, const std::function<void()>& preview);

    Band* QRBand1 = nullptr;        // page 1 of a certificate
    Band* QRSubDetail1 = nullptr;   // page 2

private:
    void buildFirstPage();
    void buildSecondPage();
    double addParties(Band& p1, double y);
    void QRBand1BeforePrint(Band& band);
    void QRSubDetail1BeforePrint(Band& band);
    // Every label named after a certificate field shows the current row's value.
    void bindValues(Band& band);

    DataSetRows rows_;
};

}  // namespace dv
