#pragma once
// "Listázás jogcímenként": every payroll item of one pay element within the chosen months, payment
// dates, workplaces, payment places and employees, one line per item with its amount, payment date and
// bank account, ordered by the employee's name, and the total rounded to whole forints.

#include <functional>
#include <memory>

#include "listkit/ListSelectionForm.h"
#include "listkit/QueryList.h"

namespace dv {

// The selection as the page header echoes it.
struct JogcimEcho {
    QString months, dates, workplaces, employees, payElement;
};

class TList_JogcimQRForm : public QueryListReport {
public:
    explicit TList_JogcimQRForm(TDM1& dm, std::function<JogcimEcho()> echo = {});
    void QuickRep1BeforePrint() override;

private:
    double total_ = 0;
};

class TList_JogcimForm : public ListSelectionForm, public WorkplaceAndEmployeeRanges, public PaymentPlaceRange {
    Q_OBJECT
public:
    explicit TList_JogcimForm(TDM1& dm, QWidget* owner = nullptr);
    ~TList_JogcimForm() override;

    MaskEdit* CurrencyEdit1;
    MaskEdit* CurrencyEdit2;
    DateEdit* DateEdit1;
    DateEdit* DateEdit2;
    MaskEdit* MaskEdit7;
    QLabel* Label31;

    TList_JogcimQRForm* report() const { return report_.get(); }
    ListStatement statement() const;
    JogcimEcho echo() const;

protected:
    void FormShow() override;
    void BitBtn1Click() override;
    void FormClose() override;

private:
    std::unique_ptr<TList_JogcimQRForm> report_;
};

}  // namespace dv
