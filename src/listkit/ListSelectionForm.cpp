#include "listkit/ListSelectionForm.h"

#include <QCheckBox>
#include <QPushButton>

#include "core/DataModule1.h"
#include "listkit/ListConditions.h"
#include "listkit/WorkTableList.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MaskEdit.h"

namespace dv {

ListSelectionForm::ListSelectionForm(TDM1& dm, const QString& caption, QWidget* owner)
    : ListSelectionForm(dm, caption, QString(), {}, owner) {}

ListSelectionForm::ListSelectionForm(TDM1& dm, const QString& caption, const QString& objectName,
                                     std::initializer_list<Table*> tables, QWidget* owner)
    : SelectionForm(dm, caption, objectName, tables, owner) {
    BitBtn1->setText(QStringLiteral("Lekérdezés"));
}

QCheckBox* ListSelectionForm::addCurrentDateOption() {
    currentDate_ = new QCheckBox(QStringLiteral("Aktuális dátum megjelenítése :"), this);
    currentDate_->setObjectName(QStringLiteral("CheckBoxListaDatum"));
    currentDate_->setLayoutDirection(Qt::RightToLeft);  // the caption stands before the box
    currentDate_->setChecked(true);
    return currentDate_;
}

QCheckBox* ListSelectionForm::addItemizedOption() {
    auto* box = new QCheckBox(QStringLiteral("Tételes :"), this);
    box->setObjectName(QStringLiteral("CheckBox1"));
    box->setProperty("Tag", 9);
    box->setLayoutDirection(Qt::RightToLeft);
    addOption(box);
    setLastControl(box);
    return box;
}

bool ListSelectionForm::showPrintDate() const {
    return !currentDate_ || currentDate_->isChecked();
}

void ListSelectionForm::Closed() {
    DropListWorkTables(dm());
}

// ---- one payment date and a range of payment places

PaymentDateAndPlacesForm::PaymentDateAndPlacesForm(TDM1& dm, const QString& caption, QWidget* owner)
    : ListSelectionForm(dm, caption, owner) {
    for (Table* t : {&dm.TableKifhely, &dm.TableMhely, &dm.TableDolgozo, &dm.TableSzamfejt, &dm.TableCegek})
        useTable(*t);
    DateEdit1 = addDateEdit(QStringLiteral("DateEdit1"));
    addEditLine(QStringLiteral("Kifizetés dátuma :"), DateEdit1);
    addPaymentPlaceRangeLine(*this);
    setLastControl(MaskEdit4);
    finishLayout();
}

void PaymentDateAndPlacesForm::FormShow() {
    DateEdit1->setValueText(payrollFirstAndLast(QStringLiteral("SF_KIFIZDAT")).second);
    presetRange(QStringLiteral("SF_DGKHKOD"), MaskEdit3, MaskEdit4);
}

void PaymentDateAndPlacesForm::placesOnDate(ListConditions& where) const {
    where.range(QStringLiteral("SF_DGKHKOD"), MaskEdit3->value(), MaskEdit4->value());
    where.dateEquals(QStringLiteral("SF_KIFIZDAT"), QStringLiteral("datum"), dateOf(DateEdit1));
}

}  // namespace dv
