#pragma once
// The "Eseti listák/NYENYI" window: the ranges chosen, the sheets of the insured employees previewed.

#include <memory>

#include "records/EmployeeYearLists.h"
#include "records/List_NYENYIQR.h"

namespace dv {

class TList_NYENYIForm : public WorkplaceEmployeeRangeForm {
    Q_OBJECT
public:
    explicit TList_NYENYIForm(TDM1& dm, QWidget* owner = nullptr);
    ~TList_NYENYIForm() override;

    TList_NYENYIQRForm* report() const { return report_.get(); }
    ListStatement statement() const;

protected:
    void FormShow() override { presetRangesFromPayroll(*this); }
    void BitBtn1Click() override;
    void FormClose() override;

private:
    std::unique_ptr<TList_NYENYIQRForm> report_;
};

}  // namespace dv
