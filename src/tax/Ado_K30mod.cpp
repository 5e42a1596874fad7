#include "tax/Ado_K30mod.h"

#include <QKeyEvent>

#include "core/DataModule1.h"
#include "platform/prompt/Prompt.h"
#include "tax/K30K32Forms.h"

namespace dv {

KEditorForm::KEditorForm(TDM1& dm, const QString& form, QWidget* owner)
    : FormTableEditor(dm, form == QLatin1String("K30") ? dm.TableK30 : dm.TableK32, form, 900, 520, owner) {
    setObjectName(QStringLiteral("Ado_%1modForm").arg(form));
    setWindowTitle(QStringLiteral("Adó/%1 Módosítás").arg(form));
    // The employees, read beside the table, also serve the check of a new record's number.
    columns_ = FormTableColumns(table(), form, {numberField()}, form + QStringLiteral("_szarmDGNEV"));
    // The count of exempt days only serves the compilation's upper limit.
    std::erase_if(columns_,
                  [](const DbGridColumn& c) { return c.fieldName == QLatin1String("K32_KIESOIDO"); });
    setUpEditor(columns_);
}

void KEditorForm::tableStateChanged() {
    const bool inserting = table().state() == DataSetState::Insert;
    if (inserting == keyEditable_) return;
    keyEditable_ = inserting;
    for (DbGridColumn& c : columns_)
        if (c.fieldName == numberField()) c.editable = inserting;
    grid()->model().setColumns(columns_);
}

bool KEditorForm::rowAcceptable() {
    const QString number = table().fieldByName(numberField()).asString();
    if (number.isEmpty() || !dm().TableDolgozo.locate(QStringLiteral("DG_TORZSSZAM"), number)) {
        ShowMessage(QStringLiteral("Ilyen Törzsszámú dolgozó nem létezik!\nA tétel így nem vihető fel!"));
        return false;
    }
    return computeBeforeSave([this] { beforePost(table()); });
}

bool KEditorForm::formKeyDown(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Insert:
            BitBtnClick(5);
            return true;
        case Qt::Key_Delete:
            // While a record is edited, Delete belongs to the cell being typed into.
            if (editing()) return false;
            BitBtnClick(7);
            return true;
        default:
            return GridEditForm::formKeyDown(event);
    }
}

TAdo_K30modForm::TAdo_K30modForm(TDM1& dm, QWidget* owner) : KEditorForm(dm, QStringLiteral("K30"), owner) {}

void TAdo_K30modForm::beforePost(Table& k30) {
    KRecord r = ReadKNumbers(k30, QStringLiteral("K30"));
    CalcK30RowTotals(r);
    KRecord totals;
    for (const char* f : {"K30_S29B", "K30_S29C", "K30_S29D"})
        totals.numbers.insert(QString::fromLatin1(f), r.numbers.value(QString::fromLatin1(f)));
    WriteKRecord(totals, k30);
}

TAdo_K32modForm::TAdo_K32modForm(TDM1& dm, QWidget* owner) : KEditorForm(dm, QStringLiteral("K32"), owner) {}

}  // namespace dv
