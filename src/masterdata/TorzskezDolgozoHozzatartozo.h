#pragma once
// "Törzskezelés/Dolgozó/Hozzátartozó": the dependants of the employee that is current in the employee
// window. The employee window filters the dependants table to that employee before it opens this
// window and removes the filter afterwards; a dependant added here is tied to that employee.

#include <QMap>

#include "platform/ui/MasterDataForm.h"

class QComboBox;
class QLabel;
class QTabWidget;

namespace dv {

class TDM1;

class TTorzskezDolgozoHozzatartozoForm : public MasterDataForm {
    Q_OBJECT
public:
    explicit TTorzskezDolgozoHozzatartozoForm(TDM1& dm, QWidget* owner = nullptr);
    ~TTorzskezDolgozoHozzatartozoForm() override;

    void Frissit() override;
    void LabelTorol();
    void RogzitesMehetVizs();

    QWidget* control(const QString& field) const { return controls_.value(field); }
    QLabel* nameLabel(const QString& field) const { return labels_.value(field); }
    QLabel* employeeNumber() const { return number_; }
    QLabel* employeeName() const { return name_; }
    QTabWidget* pages() const { return pages_; }

protected:
    void editingStarted() override;
    void browsingStarted() override;
    void beforePost() override;
    bool postRecord(bool& leaveEditing) override;
    void browsePickList() override;
    bool saveAllowed() const override;
    void enterJump(QWidget* field, int tag) override;
    bool pickList(QWidget* field) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString currentEmployee() const;
    QString typeOf(const QString& field) const;
    void pick(QWidget* field);
    void codeExit(QWidget* field);
    void showForeign();

    TDM1& dm_;
    QTabWidget* pages_ = nullptr;
    QLabel* number_ = nullptr;
    QLabel* name_ = nullptr;
    QComboBox* foreign_ = nullptr;
    QMap<QString, QWidget*> controls_;
    QMap<QString, QLabel*> labels_;
    bool checkingExit_ = false;
};

}  // namespace dv
