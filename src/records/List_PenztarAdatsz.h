#pragma once
// The "Adatszolgáltatás a pénztártagok pénztárválasztásáról" window: the ranges and the correcting
// flag chosen, the work table filled with the bar showing it, the statements previewed.

#include <functional>
#include <memory>

#include "records/EmployeeYearLists.h"
#include "records/List_PenztarAdatszQR.h"

class QCheckBox;
class QProgressBar;

namespace dv {

class TList_PenztarAdatszForm : public WorkplaceEmployeeRangeForm {
    Q_OBJECT
public:
    explicit TList_PenztarAdatszForm(TDM1& dm, QWidget* owner = nullptr);
    ~TList_PenztarAdatszForm() override;

    QCheckBox* CheckBox1;
    QProgressBar* ProgressBar1;

    FundChoiceSelection selection() const;
    // Creates and fills the work table; true on success.
    bool TablaLetrehoz(const QString& tableName);
    // Builds the work table and previews the report; `preview` stands in for the preview window.
    bool run(const std::function<void(TList_PenztarAdatszQRForm&)>& preview);

protected:
    void FormShow() override { presetRangesFromEmployees(*this); }
    void BitBtn1Click() override;
};

}  // namespace dv
