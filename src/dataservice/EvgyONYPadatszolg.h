#pragma once
// "Szerviz/Évgyűrűk ÖNYP adatszolgáltatás": the month's member file of the voluntary pension fund.
// A month and a pay element are chosen, each employee's sum compiled into an editable grid, and the
// rows written as the fund's comma-separated file.

#include "platform/db/MemTable.h"
#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace dv {

class EditGrid;
class MaskEdit;
class TDM1;

class TEvgyONYPadatszolgForm : public Form {
    Q_OBJECT
public:
    explicit TEvgyONYPadatszolgForm(TDM1& dm, QWidget* owner = nullptr);
    ~TEvgyONYPadatszolgForm() override;

    void FormShow();
    void Frissit();
    void NyomtatasMehet();
    void BuildOnypFileName();
    void SzerkesztesExit(QWidget* field);
    void BitBtn5Click();
    void BitBtn1Click();
    void BitBtn4Click();

    MemTable mdONYP;

protected:
    void showEvent(QShowEvent* event) override;
    bool formKeyDown(QKeyEvent* event) override;
    bool pickList(QWidget* field) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool companyFound() const;

    TDM1& dm_;
    bool shown_ = false;
    MaskEdit* month_ = nullptr;
    MaskEdit* code_ = nullptr;
    QLabel* codeName_ = nullptr;
    QLineEdit* folder_ = nullptr;
    QLineEdit* file_ = nullptr;
    QPushButton* chooseFolder_ = nullptr;
    QPushButton* query_ = nullptr;
    QPushButton* write_ = nullptr;
    QPushButton* exit_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* phase_ = nullptr;
    EditGrid* grid_ = nullptr;
};

}  // namespace dv
