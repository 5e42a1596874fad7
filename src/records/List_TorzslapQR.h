#pragma once
// "Dolgozó törzslapja": the master record of each employee the shared query holds, one employee per
// page: personal data, employment, contributions and pension fund, allowances, the data kept for the
// end of the employment, and the address.

#include "listkit/QueryList.h"

namespace dv {

class TList_TorzslapQRForm : public QueryListReport {
public:
    explicit TList_TorzslapQRForm(TDM1& dm);

private:
    void QRBand2BeforePrint(Band& band);
};

}  // namespace dv
