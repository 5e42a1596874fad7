#pragma once
// The one-page summary sheet that goes with the private pension fund files: the employer summary row
// as it stands in the window's table (grid corrections included), the data provider of the company,
// the file names, the declaration and the signature line.

#include "listkit/ListReportForm.h"

namespace dv {

class DataSet;

class TList_MNYPadatszOsszQRForm : public ListReportForm {
public:
    // summary: the compiled summary table; headerFile and itemFile: the full names the window shows.
    TList_MNYPadatszOsszQRForm(TDM1& dm, DataSet& summary, QString headerFile, QString itemFile);

    void QRBand1BeforePrint();

private:
    DataSet& summary_;
    QString headerFile_;
    QString itemFile_;
};

}  // namespace dv
