#pragma once
// "Szerviz/Évgyűrűk ÖNYP adatszolgáltatás": the month's member file of the voluntary pension fund.
// A month and a pay element are chosen, each employee's sum compiled into an editable grid, and the
// rows written as the fund's comma-separated file.

#include "platform/db/MemTable.h"
#include "platform/ui/ExportWindow.h"


namespace dv {

class DbGrid;
class MaskEdit;
class TDM1;

class TEvgyONYPadatszolgForm : public ExportWindow {
    Q_OBJECT
public:
    explicit TEvgyONYPadatszolgForm(TDM1& dm, QWidget* owner = nullptr);
    ~TEvgyONYPadatszolgForm() override;

    void FormShow();
    void Frissit();
    void NyomtatasMehet();
    void BuildOnypFileName();
    void SzerkesztesExit(QWidget* field);
    void BitBtn1Click();
    void BitBtn4Click();

    MemTable mdONYP;

protected:
    void firstShow() override { FormShow(); }
    void restButtons(const std::vector<QPushButton*>&) override { NyomtatasMehet(); }
    bool formKeyDown(QKeyEvent* event) override;
    bool pickList(QWidget* field) override;
    void fieldLeft(QWidget* field) override { SzerkesztesExit(field); }

private:
    bool companyFound() const;

    TDM1& dm_;
    // The last collection ended with an error: its rows stay to be seen, but are not written.
    bool collectedInPart_ = false;
    MaskEdit* month_ = nullptr;
    MaskEdit* code_ = nullptr;
    QLabel* codeName_ = nullptr;
    ExportFolderLines* folderLines_ = nullptr;
    QLineEdit* folder_ = nullptr;
    QLineEdit* file_ = nullptr;
    QPushButton* query_ = nullptr;
    QPushButton* write_ = nullptr;
    QPushButton* exit_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* phase_ = nullptr;
    DbGrid* grid_ = nullptr;
};

}  // namespace dv
