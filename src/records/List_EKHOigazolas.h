#pragma once
// The "Eseti listák/EKHO igazolás" window: one employee chosen, the certificate previewed.

#include <memory>

#include "records/List_EKHOigazolasQR.h"
#include "records/SingleEmployeeForm.h"

namespace dv {

class TList_EKHOigazolasForm : public SingleEmployeeForm {
    Q_OBJECT
public:
    explicit TList_EKHOigazolasForm(TDM1& dm, QWidget* owner = nullptr);
    ~TList_EKHOigazolasForm() override;

    TList_EKHOigazolasQRForm* report() const { return report_.get(); }

protected:
    void BitBtn1Click() override;
    void FormClose() override;

private:
    std::unique_ptr<TList_EKHOigazolasQRForm> report_;
};

}  // namespace dv
