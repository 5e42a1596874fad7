#include "tax/Ado_K30mod.h"

#include <QKeyEvent>
#include <QLabel>

#include "core/DataModule1.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/DesignGeometry.h"
#include "tax/K30K32Forms.h"
#include "tax/FormTableGrid.h"

namespace dv {

KEditorForm::KEditorForm(TDM1& dm, const QString& form, QWidget* owner)
    : GridEditForm(owner), dm_(dm), table_(form == QLatin1String("K30") ? dm.TableK30 : dm.TableK32), form_(form) {
    setObjectName(QStringLiteral("Ado_%1modForm").arg(form));
    setWindowTitle(QStringLiteral("Adó/%1 Módosítás").arg(form));
    ResizeToDesign(this, 900, 520);
    // The employees serve the name lookup and the check of a new record's number.
    employees_ = std::make_unique<ReadOnlyUse>(dm_.TableDolgozo);
    table_.close();
    table_.setReadOnly(false);
    table_.open();

    const QString key = form + QStringLiteral("_DGTORZSSZAM");
    columns_ = FormTableColumns(table_, form, {key}, form + QStringLiteral("_szarmDGNEV"));
    // The count of exempt days only serves the compilation's upper limit.
    std::erase_if(columns_, [](const EditGridColumn& c) { return c.field == QLatin1String("K32_KIESOIDO"); });
    const PersonLine line = MakePersonLine(this);
    QWidget* under = line.panel;
    DBText1 = line.number;
    DBText2 = line.name;

    setUp(&table_, columns_, under);
    observer_ = table_.addObserver([this](DataEvent e, const Field*) {
        if (e == DataEvent::StateChanged) keyEditableOnInsert();
    });
    afterMove();
}

KEditorForm::~KEditorForm() {
    if (observer_) table_.removeObserver(observer_);
    detach();
    if (table_.active()) {
        if (editing()) table_.cancel();
        table_.close();
    }
    employees_.reset();
}

void KEditorForm::keyEditableOnInsert() {
    // The employee number is typed into a new record only.
    const bool inserting = table_.state() == DataSetState::Insert;
    if (inserting == keyEditable_) return;
    keyEditable_ = inserting;
    const QString key = form_ + QStringLiteral("_DGTORZSSZAM");
    for (EditGridColumn& c : columns_)
        if (c.field == key) c.editable = inserting;
    grid()->model().setColumns(columns_);
}

bool KEditorForm::rowAcceptable() {
    const QString number = table_.fieldByName(form_ + QStringLiteral("_DGTORZSSZAM")).asString();
    if (number.isEmpty() || !dm_.TableDolgozo.locate(QStringLiteral("DG_TORZSSZAM"), number)) {
        ShowMessage(QStringLiteral("Ilyen Törzsszámú dolgozó nem létezik!\nA tétel így nem vihető fel!"));
        return false;
    }
    try {
        beforePost(table_);
    } catch (const std::exception& e) {
        // A sum beyond the fields' range: the record stays in editing with what was typed.
        ShowError(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

void KEditorForm::afterMove() {
    if (!DBText1) return;
    const bool on = table_.active() && !table_.isEmpty();
    DBText1->setText(on ? table_.fieldByName(form_ + QStringLiteral("_DGTORZSSZAM")).asString() : QString());
    DBText2->setText(on ? table_.fieldByName(form_ + QStringLiteral("_szarmDGNEV")).asString() : QString());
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
