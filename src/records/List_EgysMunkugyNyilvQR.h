#pragma once
// "Adatlap az Egységes Munkaügyi Nyilvántartásba történő bejelentésekhez": the one-page data sheet of
// the current employee for the uniform labour register: the employer, the employee and the employment,
// with dotted places for what the program does not keep.

#include "listkit/CurrentRecordReport.h"

namespace dv {

class TList_EgysMunkugyNyilvQRForm : public CurrentRecordReport {
public:
    explicit TList_EgysMunkugyNyilvQRForm(TDM1& dm);

private:
    void QRBand1BeforePrint(Band& band);
};

}  // namespace dv
