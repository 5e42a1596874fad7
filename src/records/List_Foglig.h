#pragma once
// The "Eseti listák/Foglalkoztatói igazolás" window: the ranges chosen, the certificates previewed.

#include <memory>

#include "records/EmployeeYearLists.h"
#include "records/List_FogligQR.h"

namespace dv {

class TList_FogligForm : public WorkplaceEmployeeRangeForm {
    Q_OBJECT
public:
    explicit TList_FogligForm(TDM1& dm, QWidget* owner = nullptr);
    ~TList_FogligForm() override;

    TList_FogligQRForm* report() const { return report_.get(); }
    ListStatement statement() const { return employeesWithPayroll(); }

protected:
    void FormShow() override { presetRangesFromPayroll(*this); }
    void BitBtn1Click() override;
    void FormClose() override;

private:
    std::unique_ptr<TList_FogligQRForm> report_;
};

}  // namespace dv
