#pragma once
// "Szerviz/Naptár": the common calendar of the year in a grid. The nine work-schedule columns are
// edited in place ("0", "1", "2" only); "Törlés" rebuilds the year, "Feltöltés" copies the base value
// into the schedules, and closing the window asks whether the changes stay: "No" puts back the
// calendar as it was when the window opened.

#include <memory>

#include "masterdata/CalendarTable.h"
#include "platform/ui/Form.h"

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace dv {

class DbGrid;
class TDM1;

class TSzervizNaptarForm : public Form {
    Q_OBJECT
public:
    explicit TSzervizNaptarForm(TDM1& dm, QWidget* owner = nullptr);
    ~TSzervizNaptarForm() override;

    void BitBtn1Click();  // "Törlés"
    void BitBtn3Click();  // "Feltöltés"
    void BitBtn2Click();  // "Kilépés"
    void MaskEdit1Change();

    DbGrid* grid() const { return grid_; }
    // The store behind the window's changes (tests hook a failure into its progress).
    CalendarTable& calendar() { return *calendar_; }
    // Called with each step of a rebuild, fill or restore, after the progress bar moved.
    std::function<void(int step)> onStep;

protected:
    bool canClose() override;

private:
    void FormClose();
    void reloadTable();
    CalendarTable::Progress progress();

    TDM1& dm_;
    std::unique_ptr<CalendarTable> calendar_;
    CalendarTable::Snapshot snapshot_;
    QLineEdit* year_ = nullptr;
    DbGrid* grid_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* rebuild_ = nullptr;
    QPushButton* fill_ = nullptr;
    QPushButton* exit_ = nullptr;
    bool closed_ = false;
};

}  // namespace dv
