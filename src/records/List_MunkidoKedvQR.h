#pragma once
// "Eseti listák/Munkaidő kedvezmény": the certificate given to a former employee of the days of
// working-time allowance ("108") received in the processing year for the birth of a child. One
// employee is chosen; the certificate is one page with the employer's and the employee's signature.

#include "listkit/CurrentRecordReport.h"
#include "listkit/QueryList.h"

namespace dv {

// The page; the shared query holds the employee's "108" rows, the employee handle stands on the
// employee.
class TList_MunkidoKedvQRForm : public CurrentRecordReport {
public:
    explicit TList_MunkidoKedvQRForm(TDM1& dm);
    void QuickRep1BeforePrint() override;

private:
    void QRBand1BeforePrint(Band& band);
};

// The employee's rows of the allowance, whatever their month or payment date.
ListStatement WorkingTimeAllowanceStatement(const TDM1& dm, const QString& employee);

}  // namespace dv
