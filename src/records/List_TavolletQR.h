#pragma once
// "Távollétek": for each employee (a page of his own) every payroll item of a pay element on the pay
// card that is a leave type or has an absence code of the contribution returns, one line each with
// its days and period, in the order of the period's start. The report walks the data module's shared
// query.

#include "listkit/DataSetRows.h"
#include "listkit/ListReportForm.h"

namespace dv {

class TList_TavolletQRForm : public ListReportForm {
public:
    explicit TList_TavolletQRForm(TDM1& dm);
    void QuickRep1BeforePrint() override;

private:
    DataSetRows rows_;  // the shared query's current row
};

}  // namespace dv
