#pragma once
// "Törzskezelés/Nyilatkozat rögzítése": the employees' yearly declarations, one record per employee,
// on six pages. The employee number must name an existing employee; leaving it copies the employee's
// address into the refund account's address. "Rögzítés" needs the employee number and a decided "own
// return" flag. The name stored with a declaration is the employee's name when it was added.

#include <QStringList>
#include <memory>
#include <vector>

#include "platform/ui/MasterDataForm.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QTabWidget;
class QVBoxLayout;

namespace dv {

class TDM1;
class DataFieldBinding;

class TAdo_NyilatRogForm : public MasterDataForm {
    Q_OBJECT
public:
    explicit TAdo_NyilatRogForm(TDM1& dm, QWidget* owner = nullptr);
    ~TAdo_NyilatRogForm() override;

    // 0 opens the employees read-only and the declarations; 1 closes both and gives the employees back.
    void TableNyitZar(int mode);
    // The employee's name beside the employee number.
    void Frissit() override;
    void LabelTorol();
    // Leaving the employee number while adding.
    void DBEditExit();
    // "Rögzítés" may be pressed.
    bool RogzitesMehetVizs() const { return saveAllowed(); }
    // The check boxes: a new record's defaults while adding, all cleared while browsing an empty table.
    void DBCheckBoxBeallit();

    QTabWidget* pages() const { return pages_; }
    QLabel* nameLabel() const { return name_; }

    // The page titles in their order.
    static QStringList PageTitles();

protected:
    void newRecordDefaults() override;
    void editingStarted() override;
    void browsingStarted() override;
    void beforePost() override;
    void deleteRecord() override;
    void browsePickList() override;
    bool pickList(QWidget* field) override;
    QString exitQuestion() const override { return QStringLiteral("Valóban kilép a rögzítésből?"); }
    void enterJump(QWidget* field, int tag) override;
    bool saveAllowed() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString employeeName(const QString& number) const;
    QComboBox* bindChoice(QComboBox* box, const QString& field, int tag);
    void showPage(int index, QWidget* focus);

    // The window's parts, built in their order (which is also the tab order).
    void buildHead(QVBoxLayout* outer);
    void buildStatementPage();
    void buildFirstMarriagePage();
    void buildFamilyAllowancePage();
    void buildFundOrderPage();
    void buildVoluntaryFundOrderPage();
    void buildPensionContractOrderPage();
    QWidget* addPage();
    ValueLineEdit* fieldEdit(QWidget* parent, const char* field, int tag = 0);
    ValueLineEdit* amountEdit(QWidget* parent, const char* field, int tag = 0);
    QCheckBox* flagBox(QWidget* parent, const char* field, const QString& caption, int tag = 0);
    void addTransfer(QWidget* p, QFormLayout* form, const QString& caption, const char* nameField,
                     const QString& nameCaption, const char* taxField, const char* bankField);

    TDM1& dm_;
    QTabWidget* pages_ = nullptr;
    ValueLineEdit* number_ = nullptr;
    QLabel* name_ = nullptr;
    QWidget* ownReturn_ = nullptr;
    std::vector<QWidget*> jumpTargets_;  // by Enter tag 2..6: the field that opens the next page
    // The month choices and the own-return flag, joined by links of this window's own.
    std::vector<std::unique_ptr<DataFieldBinding>> choiceBindings_;
    std::vector<QObject*> choiceLinks_;  // children of their controls
    bool checkingExit_ = false;
};

}  // namespace dv
