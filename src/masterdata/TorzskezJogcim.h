#pragma once
// "Törzskezelés/Jogcím": the company's pay elements, one at a time, on five pages that can be looked
// at while browsing and filled in while adding or modifying. The coded fields take a code of their
// value set (F2 or a click picks one, an unknown code is refused on leaving the field, its name
// stands beside it); a new element starts with every flag "N" and contribution code "00". An element
// that a payroll row names cannot be deleted; deleting one takes its recurring rows along. An element
// whose items belong to the monthly return, saved without a return row, is told to be named by the
// return's compilation rather than declared.

#include <QMap>

#include "platform/ui/MasterDataForm.h"

class QLabel;
class QTabWidget;

namespace dv {

class TDM1;

class TTorzskezJogcimForm : public MasterDataForm {
    Q_OBJECT
public:
    explicit TTorzskezJogcimForm(TDM1& dm, QWidget* owner = nullptr);
    ~TTorzskezJogcimForm() override;

    void TableNyitZar(int mode);
    void Frissit() override;
    void LabelTorol();
    // Leaving a coded field.
    void DBEditExit(ValueLineEdit* field);
    // The code rule of JC_KOD, on leaving it.
    void DBEdit1Exit();

    ValueLineEdit* edit(const QString& field) const;
    QCheckBox* flag(const QString& field) const;
    QLabel* nameLabel(const QString& field) const;
    QTabWidget* pages() const { return pages_; }

    // The flag fields: every check box of the window, the hidden ones included.
    static QStringList FlagFields();
    static QString ListWindowName() { return QStringLiteral("TList_TorzsJogcimForm"); }

protected:
    void newRecordDefaults() override;
    void editingStarted() override;
    void browsingStarted() override;
    void beforePost() override;
    void afterPost(int mode) override;
    bool postRecord(bool& leaveEditing) override;
    void deleteRecord() override;
    void browsePickList() override;
    void listButton() override;
    bool listEnabledWhenEmpty() const override { return true; }
    void enterJump(QWidget* field, int tag) override;
    bool pickList(QWidget* field) override;

private:
    QString valueSetOf(QWidget* field) const;
    void pickCode(ValueLineEdit* field);
    void DefaultContributionCode();

    TDM1& dm_;
    QTabWidget* pages_ = nullptr;
    ValueLineEdit* code_ = nullptr;
    QMap<QString, ValueLineEdit*> coded_;  // field -> edit of the value-set coded fields
    QMap<QString, QLabel*> names_;         // field -> its name label
    bool checkingExit_ = false;
};

}  // namespace dv
