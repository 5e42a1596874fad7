#pragma once
// The selection window of the list "Költségfelosztás" (report form and its logic in List_KoltsFelosztQR.h).

#include <QCheckBox>
#include <QProgressBar>

#include "listkit/ListSelectionForm.h"
#include "lists/List_KoltsFelosztQR.h"

namespace dv {

class TList_KoltsFelosztForm : public ListSelectionForm {
    Q_OBJECT
public:
    explicit TList_KoltsFelosztForm(TDM1& dm, QWidget* owner = nullptr);
    ~TList_KoltsFelosztForm() override;

    MaskEdit* CurrencyEdit1;
    QCheckBox* CheckBox1;
    QProgressBar* ProgressBar1;
    Query Query1;  // the payments of the month
    Query Query2;  // the items of one payment

    TList_KoltsFelosztQRForm* report() const { return report_.get(); }
    // Fills the work table and gives the report over it to `preview`; false when nothing was printed.
    bool run(const std::function<void(TList_KoltsFelosztQRForm&)>& preview);

protected:
    void FormShow() override;
    void BitBtn1Click() override;
    void FormClose() override;

private:
    bool allocate(const QString& tableName, const std::function<void(TList_KoltsFelosztQRForm&)>& preview);
    std::unique_ptr<TList_KoltsFelosztQRForm> report_;
};

}  // namespace dv
