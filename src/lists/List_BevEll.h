#pragma once
// The selection window of the list "Bevallás ellenőrző - Utalandó tételek" (report form and its logic in List_BevEllQR.h).

#include "listkit/ListSelectionForm.h"
#include "lists/List_BevEllQR.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QProgressBar;

namespace dv {

class TList_BevEllForm : public ListSelectionForm, public WorkplaceAndEmployeeRanges {
    Q_OBJECT
public:
    explicit TList_BevEllForm(TDM1& dm, QWidget* owner = nullptr);
    ~TList_BevEllForm() override;

    std::array<QCheckBox*, 12> cbHo{};  // cbHo01 ... cbHo12
    QLineEdit* EditEV;                   // "EV :"
    QLabel* LabelEVNev;
    QLineEdit* EditEVAdoazon;            // "EV adóazon. :"
    QCheckBox* CheckBoxEVNelkul;         // "Egyéni Vállalkozó nélkül"
    QProgressBar* ProgressBar1;
    QListWidget* ListBox1;

    BevEllSelection selection() const;
    // Builds the work table and hands the report to `preview`; false when nothing was previewed.
    bool run(const std::function<void(TList_BevEllQRForm&)>& preview);

protected:
    void FormShow() override;
    void BitBtn1Click() override;

private:
    void findSoleTrader();
};

}  // namespace dv
