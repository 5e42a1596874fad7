#pragma once
// The selection window of the list "Főkönyvi feladás" (report form and its logic in List_FokfelQR.h).

#include "listkit/ListSelectionForm.h"
#include "lists/List_FokfelQR.h"

class QCheckBox;

namespace dv {

class TList_FokfelForm : public ListSelectionForm {
    Q_OBJECT
public:
    explicit TList_FokfelForm(TDM1& dm, QWidget* owner = nullptr);
    ~TList_FokfelForm() override;

    MaskEdit* CurrencyEdit1;
    MaskEdit* CurrencyEdit2;
    DateEdit* DateEdit1;
    DateEdit* DateEdit2;
    MaskEdit* MaskEdit1;
    MaskEdit* MaskEdit2;
    MaskEdit* MaskEdit9;   // project number from (may be blank)
    MaskEdit* MaskEdit10;  // project number to
    MaskEdit* MaskEdit11;  // collector from
    MaskEdit* MaskEdit12;  // collector to
    QCheckBox* CheckBox3;  // "Munkaszám megjelenítése :"
    QPushButton* BitBtn3;  // "Exportálás"

    TList_FokfelQRForm* report() const { return report_.get(); }
    PostingSelection selection() const;
    // "Lekérdezés": fills the table and hands the rows to `preview`; "Exportálás": fills the table and
    // writes the file. Failures are shown, never raised.
    void query(const std::function<void()>& preview);
    void exportFile();

protected:
    void FormShow() override;
    void BitBtn1Click() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // FillFokFel with the buttons disabled and the failure shown; false after a failure.
    bool fill(std::vector<PostingRow>& rows);
    std::unique_ptr<TList_FokfelQRForm> report_;
};

}  // namespace dv
