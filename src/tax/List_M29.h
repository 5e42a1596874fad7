#pragma once
// "Adó/M29 lista": the selection window of the employer's tax assessment print-outs. Ranges of
// workplaces and employees, preset with the first and last codes of the payroll table, and the kind of
// the sheets; "M29" previews the main sheet, "M29-02", "M29-03" and "M29-04" the supplementary sheets.
// Every print button waits until all four range fields are filled in.

#include <memory>

#include "listkit/ListSelectionForm.h"
#include "tax/List_M29QR.h"

class QComboBox;

namespace dv {

class TList_M29Form : public ListSelectionForm, public WorkplaceAndEmployeeRanges {
    Q_OBJECT
public:
    explicit TList_M29Form(TDM1& dm, QWidget* owner = nullptr);
    ~TList_M29Form() override;

    QComboBox* ComboBox1; // the kind
    QPushButton* BitBtn3;  // hidden
    QPushButton* BitBtn4;  // "M29-02"
    QPushButton* BitBtn5;  // "M29-03"
    QPushButton* BitBtn6;  // "M29-04"
    QPushButton* BitBtn7;  // hidden

    // By the button's tag: 290 the main sheet, 293, 294 and 295 the supplementary sheets.
    void BitBtnClick(int tag);
    M29Selection selection() const;

    TList_M29QRForm* mainSheet() const { return main_.get(); }
    TList_M293QRForm* dependantsSheet() const { return dependants_.get(); }
    TList_M294QRForm* dispositionsISheet() const { return dispositionsI_.get(); }
    TList_M295QRForm* dispositionsIISheet() const { return dispositionsII_.get(); }

protected:
    void FormShow() override;
    void BitBtn1Click() override { BitBtnClick(290); }
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<TList_M29QRForm> main_;
    std::unique_ptr<TList_M293QRForm> dependants_;
    std::unique_ptr<TList_M294QRForm> dispositionsI_;
    std::unique_ptr<TList_M295QRForm> dispositionsII_;
};

}  // namespace dv
