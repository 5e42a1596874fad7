#pragma once
// "Kifizetési lista": for one payment date, every employee's net payable ("750") grouped by payment
// place, one payment place per page, each line with a dotted place for the signature, and the place's
// total. The shared query holds the payment places with rows on the date; the payroll handle is
// filtered to one place's net payable rows at a time.

#include <memory>

#include "listkit/FilteredPayrollList.h"
#include "listkit/ListSelectionForm.h"

namespace dv {

class TList_KifizQRForm : public FilteredPayrollReport {
public:
    explicit TList_KifizQRForm(TDM1& dm);
    void QuickRep1BeforePrint() override;

private:
    Band* header_;
    double placeTotal_ = 0;
};

class TList_KifizForm : public PaymentDateAndPlacesForm {
    Q_OBJECT
public:
    explicit TList_KifizForm(TDM1& dm, QWidget* owner = nullptr);
    ~TList_KifizForm() override;

    TList_KifizQRForm* report() const { return report_.get(); }
    // The statement of the print button for the edits as they are.
    ListStatement statement() const;

protected:
    void BitBtn1Click() override;
    void FormClose() override;

private:
    std::unique_ptr<TList_KifizQRForm> report_;
};

}  // namespace dv
