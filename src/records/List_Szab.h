#pragma once
// The "Szabadság lista" window: the workplace range chosen, the list previewed.

#include <memory>

#include "listkit/ListSelectionForm.h"
#include "records/List_SzabQR.h"

namespace dv {

class TList_SzabForm : public ListSelectionForm {
    Q_OBJECT
public:
    explicit TList_SzabForm(TDM1& dm, QWidget* owner = nullptr);
    ~TList_SzabForm() override;

    MaskEdit* MaskEdit1;
    MaskEdit* MaskEdit2;

    TList_SzabQRForm* report() const { return report_.get(); }
    ListStatement statement() const;

protected:
    void FormShow() override;
    void BitBtn1Click() override;
    void FormClose() override;

private:
    std::unique_ptr<TList_SzabQRForm> report_;
};

}  // namespace dv
