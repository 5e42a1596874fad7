#pragma once
// The "Szabadság keret felhasználás" window: the ranges chosen, the list previewed.

#include <functional>
#include <memory>

#include "listkit/ListSelectionForm.h"
#include "records/List_SzabKerFelhQR.h"

namespace dv {

class TList_SzabKerFelhForm : public ListSelectionForm, public WorkplaceAndEmployeeRanges {
    Q_OBJECT
public:
    explicit TList_SzabKerFelhForm(TDM1& dm, QWidget* owner = nullptr);
    ~TList_SzabKerFelhForm() override;

    TList_SzabKerFelhQRForm* report() const { return report_.get(); }
    ListStatement statement() const;
    // Generates with the queries in place, then gives them back (also on failure).
    void run(const std::function<void()>& preview);

protected:
    void FormShow() override;
    void BitBtn1Click() override;
    void FormClose() override;

private:
    std::unique_ptr<TList_SzabKerFelhQRForm> report_;
};

}  // namespace dv
