#pragma once
// "Ado/Nyilatkozat": the selection window of the pre-filled declaration forms. A range of workplaces
// and of employees, preset with the lowest and highest codes of the employees table; "Nyilatkozat"
// previews the combined form. The separate forms' buttons are kept hidden.

#include <memory>

#include "listkit/ListSelectionForm.h"

class QPushButton;

namespace dv {

class AssessmentDeclarationReport;
class TList_NyilatQRForm;
class TList_NY29QRForm;
class TList_NY30QRForm;

class TList_NyilatForm : public ListSelectionForm, public WorkplaceAndEmployeeRanges {
    Q_OBJECT
public:
    explicit TList_NyilatForm(TDM1& dm, QWidget* owner = nullptr);
    ~TList_NyilatForm() override;

    QPushButton* BitBtnNY29;  // Tag 1, hidden
    QPushButton* BitBtnNY30;  // Tag 2, hidden

    // By Tag: 1 the NY29 form, 2 the NY30 form, 3 the combined form.
    void BitBtnClick(int tag);
    AssessmentDeclarationReport* report(int tag) const;

protected:
    void FormShow() override;
    void BitBtn1Click() override { BitBtnClick(3); }
    void FormClose() override;

private:
    QString minMax(const QString& aggregate, const QString& field, const QString& alias);

    std::unique_ptr<TList_NY29QRForm> ny29_;
    std::unique_ptr<TList_NY30QRForm> ny30_;
    std::unique_ptr<TList_NyilatQRForm> combined_;
};

}  // namespace dv
