#pragma once
// "Munkáltatói igazolás a munkavállaló nyilvántartásba vételéről": the employer's one-page certificate
// that the current employee has been registered, with the company's and the employee's data and two
// signature places.

#include "listkit/CurrentRecordReport.h"

namespace dv {

class TList_NyilvTartVetQRForm : public CurrentRecordReport {
public:
    explicit TList_NyilvTartVetQRForm(TDM1& dm);

private:
    void QRBand1BeforePrint(Band& band);
};

}  // namespace dv
