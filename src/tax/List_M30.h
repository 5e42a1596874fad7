#pragma once
// "Adó/M30 lista": the selection window of the income certificate print-out. A range of workplaces
// and of employees, preset with the first and last codes of the payroll table; "Lekérdezés" previews
// the certificates of the selection.

#include <memory>

#include "listkit/ListSelectionForm.h"

namespace dv {

class TList_M30QRForm;

class TList_M30Form : public ListSelectionForm, public WorkplaceAndEmployeeRanges {
    Q_OBJECT
public:
    explicit TList_M30Form(TDM1& dm, QWidget* owner = nullptr);
    ~TList_M30Form() override;

    TList_M30QRForm* report() const { return report_.get(); }

protected:
    void FormShow() override;
    void BitBtn1Click() override;
    void FormClose() override;

private:
    std::unique_ptr<TList_M30QRForm> report_;
};

}  // namespace dv
