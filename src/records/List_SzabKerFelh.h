#pragma once
// The "Szabadság keret felhasználás" window: the ranges chosen, the list previewed.

#include "listkit/ReportSelectionForm.h"
#include "records/List_SzabKerFelhQR.h"

namespace dv {

class TList_SzabKerFelhForm : public ReportSelectionForm<TList_SzabKerFelhQRForm>,
                              public WorkplaceAndEmployeeRanges {
    Q_OBJECT
public:
    explicit TList_SzabKerFelhForm(TDM1& dm, QWidget* owner = nullptr);

    ListStatement statement() const;
    // Generates with the queries in place, then gives them back (also on failure).
    void run(const std::function<void()>& preview) override;

protected:
    void FormShow() override;
};

}  // namespace dv
