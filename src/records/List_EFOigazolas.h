#pragma once
// "EFO igazolás": the yearly certificate for a person employed under the simplified-employment scheme,
// for the personal income tax return: every payment of the chosen pay element with its payment date,
// month, working period, days of entitlement and amount, their totals, the wage-basis sentence chosen
// by the person's occupation code and the fixed texts of the form. One certificate per employee, each
// on a new page.

#include <QCheckBox>
#include <memory>

#include "listkit/ListSelectionForm.h"
#include "listkit/QueryList.h"
#include "platform/base/Dates.h"

namespace dv {

// The days of a working period, both ends counted, from the dates' day numbers each rounded half away
// from zero; an empty date counts as day 0.
long long EntitlementDays(DateTime from, DateTime to);

class TList_EFOigazolasQRForm : public QueryListReport {
public:
    explicit TList_EFOigazolasQRForm(TDM1& dm);
    void QuickRep1BeforePrint() override;

private:
    long long days_ = 0;
    double amount_ = 0;
    QString occupation_;  // DG_FEOR of the certificate's employee
};

class TList_EFOigazolasForm : public ListSelectionForm, public WorkplaceAndEmployeeRanges, public PaymentPlaceRange {
    Q_OBJECT
public:
    explicit TList_EFOigazolasForm(TDM1& dm, QWidget* owner = nullptr);
    ~TList_EFOigazolasForm() override;

    MaskEdit* CurrencyEdit1;
    MaskEdit* CurrencyEdit2;
    DateEdit* DateEdit1;
    DateEdit* DateEdit2;
    MaskEdit* MaskEdit7;
    QCheckBox* CheckBox1;

    TList_EFOigazolasQRForm* report() const { return report_.get(); }
    ListStatement statement() const;

protected:
    void FormShow() override;
    void BitBtn1Click() override;
    void FormClose() override;

private:
    std::unique_ptr<TList_EFOigazolasQRForm> report_;
};

}  // namespace dv
