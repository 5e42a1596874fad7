#pragma once
// The "Eseti listák/Munkaidő kedvezmény" window: one employee chosen, the certificate previewed.

#include <memory>

#include "records/List_MunkidoKedvQR.h"
#include "records/SingleEmployeeForm.h"

namespace dv {

class TList_MunkidoKedvForm : public SingleEmployeeForm {
    Q_OBJECT
public:
    explicit TList_MunkidoKedvForm(TDM1& dm, QWidget* owner = nullptr);
    ~TList_MunkidoKedvForm() override;

    TList_MunkidoKedvQRForm* report() const { return report_.get(); }

protected:
    void BitBtn1Click() override;
    void FormClose() override;

private:
    std::unique_ptr<TList_MunkidoKedvQRForm> report_;
};

}  // namespace dv
