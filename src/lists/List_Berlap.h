#pragma once
// The selection window of the pay slip "Bérlap" (the work table's filling in List_BerlapLogic.h, the report form in List_BerlapQR.h).

#include "listkit/ListSelectionForm.h"
#include "lists/List_BerlapLogic.h"

class QCheckBox;
class QLabel;
class QProgressBar;

namespace dv {

class TList_BerlapForm : public ListSelectionForm, public WorkplaceAndEmployeeRanges, public PaymentPlaceRange {
    Q_OBJECT
public:
    explicit TList_BerlapForm(TDM1& dm, QWidget* owner = nullptr);
    ~TList_BerlapForm() override;

    MaskEdit* CurrencyEdit1;
    DateEdit* DateEdit1;
    QLabel* DateCaption;
    QCheckBox* CheckBox3;  // "Havi bérlap :"
    QCheckBox* CheckBox2;  // "Szabadság adatok :"
    QCheckBox* CheckBoxListaDatum;
    QCheckBox* CheckBoxAtvetelDatuma;
    QCheckBox* CheckBox4;  // "Névsorba rendezve :"
    QProgressBar* ProgressBar1;

    PaySlipSelection selection() const;
    // One run of the print button: fills the work table and hands the report form of this run, with
    // its options set, to `preview`; the form is freed afterwards. False when nothing was previewed.
    bool run(const std::function<void(TList_BerlapQRForm&)>& preview);

protected:
    void FormShow() override;
    void BitBtn1Click() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The latest payment date of the month in the edit.
    void presetPaymentDate();
    void monthlyChanged();
};

}  // namespace dv
