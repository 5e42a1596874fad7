#pragma once
// "Szerviz/MNYP adatszolgáltatás": the monthly data service to one private pension fund. The month
// and fund are chosen, the member and summary tables compiled into editable grids, and from them the
// three data files written and the summary sheet printed.

#include <QDate>
#include <functional>

#include "dataservice/MnypData.h"
#include "platform/db/MemTable.h"
#include "platform/ui/ExportWindow.h"

class QComboBox;

namespace dv {

class DbGrid;
class MaskEdit;
class TDM1;

class TMNYPadatszolgForm : public ExportWindow {
    Q_OBJECT
public:
    explicit TMNYPadatszolgForm(TDM1& dm, QWidget* owner = nullptr);
    ~TMNYPadatszolgForm() override;

    void FormShow();
    void Frissit();
    void NyomtatasMehet();
    void MakeMnypFileNames();
    void SzerkesztesExit(QWidget* field);
    void ComboBoxChange(QComboBox* box);
    void BitBtn1Click();
    void BitBtn4Click();
    void BitBtn3Click();
    // The folder dialog's answer: the chosen folder, or "" when cancelled or failed.
    QString ChooseMnypFolder();

    MemTable mdHaviForg;
    MemTable mdFoglOssz;
    // The day written as the date of the data service (tests fix it).
    std::function<QDate()> today = [] { return QDate::currentDate(); };

protected:
    void firstShow() override { FormShow(); }
    void restButtons(const std::vector<QPushButton*>&) override { NyomtatasMehet(); }
    bool formKeyDown(QKeyEvent* event) override;
    bool pickList(QWidget* field) override;
    void fieldLeft(QWidget* field) override { SzerkesztesExit(field); }

private:
    int month() const;
    QString fundCode() const;
    // The folder the files go to: the one chosen, else the export folder of this fund and month.
    QString targetFolder() const;
    bool companyFound() const;
    void postPendingGridEdit(DbGrid* grid, MemTable& table);
    void setUpGrid(DbGrid* grid, MemTable& table, const std::vector<FieldDef>& fields);

    TDM1& dm_;
    // The last compilation ended with an error: its rows stay to be seen, but are not written.
    bool compiledInPart_ = false;
    QString chosenFolder_;
    MaskEdit* month_ = nullptr;
    MaskEdit* fund_ = nullptr;
    QLabel* fundName_ = nullptr;
    QComboBox* kind_ = nullptr;
    QLabel* kindCode_ = nullptr;
    QComboBox* sort_ = nullptr;
    QLabel* sortCode_ = nullptr;
    QLineEdit* folder_ = nullptr;
    QLineEdit* control_ = nullptr;
    QLineEdit* subfolder_ = nullptr;
    QLineEdit* header_ = nullptr;
    QLineEdit* item_ = nullptr;
    QPushButton* query_ = nullptr;
    QPushButton* files_ = nullptr;
    QPushButton* sheet_ = nullptr;
    QPushButton* exit_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* phase_ = nullptr;
    DbGrid* summaryGrid_ = nullptr;
    DbGrid* memberGrid_ = nullptr;
};

}  // namespace dv
