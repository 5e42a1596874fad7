#pragma once
// "Adó/K30,32 lista": the selection window of the K30 and K32 print-outs. A range of workplaces (the
// employee's present one) and of employees, preset with the first and last codes of the payroll
// table; "K30" needs all four edits, "K32" is always offered and prints the records between whatever
// bounds are typed.

#include <memory>

#include "tax/KRangeForm.h"

namespace dv {

class TList_K30QRForm;
class TList_K32QRForm;

class TList_K30Form : public KRangeForm<ListSelectionForm> {
    Q_OBJECT
public:
    explicit TList_K30Form(TDM1& dm, QWidget* owner = nullptr);
    ~TList_K30Form() override;

    // Tag 30 previews K30, tag 32 K32.
    void BitBtnClick(int tag) override;
    TList_K30QRForm* k30Report() const { return k30_.get(); }
    TList_K32QRForm* k32Report() const { return k32_.get(); }

protected:
    void FormClose() override;

private:
    std::unique_ptr<TList_K30QRForm> k30_;
    std::unique_ptr<TList_K32QRForm> k32_;
};

}  // namespace dv
