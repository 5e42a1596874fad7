#include "lists/ListSelectionForm.h"

#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>

#include "core/DataModule1.h"
#include "lists/QueryList.h"
#include "pickers/Kivalaszt.h"
#include "platform/db/Query.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/MaskEdit.h"

namespace dv {

namespace {

// What a code edit of a kind checks against, shows beside it and offers on F2.
struct CodeKindInfo {
    CodeKind kind;
    const char* mask;
    Table TDM1::*table;
    const char* keyField;
    const char* nameField;
    const char* missingMessage;
    int pickerKind;
    const char* columns[3];
    int widths[3];
};

const CodeKindInfo kKinds[] = {
    {CodeKind::Employee, "99999999999;0;_", &TDM1::TableDolgozo, "DG_TORZSSZAM", "DG_NEV",
     "Ilyen törzsszám nem létezik!", 5, {"DG_TORZSSZAM", "DG_NEV", "DG_MHKOD"}, {73, 336, 0}},
};

const CodeKindInfo& InfoOf(CodeKind kind) {
    for (const CodeKindInfo& k : kKinds)
        if (k.kind == kind) return k;
    return kKinds[0];
}

}  // namespace

ListSelectionForm::ListSelectionForm(TDM1& dm, const QString& caption, QWidget* owner) : Form(owner), dm_(dm) {
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    BitBtn1 = new QPushButton(QStringLiteral("Lekérdezés"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Kilépés"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    setCancelButton(BitBtn2);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { printClicked(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { reject(); });
}

ListSelectionForm::~ListSelectionForm() {
    closing_ = true;
    while (!tables_.empty())
        tables_.pop_back();
}

MaskEdit* ListSelectionForm::addCodeEdit(const QString& objectName, CodeKind kind, QLabel* nameLabel,
                                         bool required) {
    auto* edit = new MaskEdit(QString::fromLatin1(InfoOf(kind).mask), this);
    edit->setObjectName(objectName);
    edit->setProperty("Tag", static_cast<int>(kind));
    setCodeField(edit);
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, [this] { NyomtatasMehet(); });
    codeEdits_.push_back({edit, kind, nameLabel, required});
    return edit;
}

void ListSelectionForm::useTable(Table& table) {
    tables_.push_back(std::make_unique<ReadOnlyUse>(table));
}

std::pair<QString, QString> ListSelectionForm::firstAndLast(const QString& field, const QString& table) {
    Query& q = dm_.Query1;
    SharedQueryUse use(q);
    q.sql() << QStringLiteral("Select %1 From '%2' Order By %1").arg(field, table);
    q.open();
    std::pair<QString, QString> values;
    if (q.isEmpty()) return values;
    q.first();
    values.first = q.fieldByName(field).asString();
    q.last();
    values.second = q.fieldByName(field).asString();
    return values;
}

const ListSelectionForm::CodeEdit* ListSelectionForm::codeEdit(const QWidget* w) const {
    for (const CodeEdit& c : codeEdits_)
        if (c.edit == w) return &c;
    return nullptr;
}

void ListSelectionForm::Frissit() {
    for (const CodeEdit& c : codeEdits_) {
        if (!c.name) continue;
        const QString code = c.edit->value().trimmed();
        if (code.isEmpty()) {
            c.name->clear();
            continue;
        }
        const CodeKindInfo& info = InfoOf(c.kind);
        // A code without a row shows no name (it is refused when the edit is left).
        c.name->setText((dm_.*info.table)
                            .lookup(QString::fromLatin1(info.keyField), {code}, QString::fromLatin1(info.nameField))
                            .toString());
    }
}

void ListSelectionForm::NyomtatasMehet() {
    bool complete = true;
    for (const CodeEdit& c : codeEdits_)
        if (c.required && c.edit->value().trimmed().isEmpty()) complete = false;
    BitBtn1->setEnabled(complete);
}

void ListSelectionForm::SzerkesztesExit(MaskEdit* edit) {
    const CodeEdit* c = codeEdit(edit);
    if (!c) return;
    const QString code = edit->value().trimmed();
    const CodeKindInfo& info = InfoOf(c->kind);
    if (!code.isEmpty() && !(dm_.*info.table).locate(QString::fromLatin1(info.keyField), code)) {
        ShowMessage(QString::fromUtf8(info.missingMessage));
        edit->setValue(QString());
        edit->setFocus();
    }
    Frissit();
    NyomtatasMehet();
}

void ListSelectionForm::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    if (shown_) return;
    shown_ = true;
    FormShow();
    Frissit();
    NyomtatasMehet();
}

void ListSelectionForm::done(int result) {
    if (!closing_) {
        closing_ = true;
        FormClose();
        while (!tables_.empty())
            tables_.pop_back();
    }
    Form::done(result);
}

void ListSelectionForm::enterPressed(QWidget* field) {
    if (field != lastControl_) {
        Form::enterPressed(field);
        return;
    }
    if (BitBtn1->isEnabled()) BitBtn1->setFocus();
}

bool ListSelectionForm::pickList(QWidget* field) {
    const CodeEdit* c = codeEdit(field);
    if (!c) return false;
    const CodeKindInfo& info = InfoOf(c->kind);
    TKivalasztForm picker(DataModulePickListSources(dm_), this);
    picker.KivalasztBeallit(info.pickerKind, QString(), QString::fromLatin1(info.columns[0]), info.widths[0],
                            QString::fromLatin1(info.columns[1]), info.widths[1],
                            QString::fromLatin1(info.columns[2]), info.widths[2], 0);
    picker.exec();
    if (!picker.ErtekAtad()) return false;
    c->edit->setValue((dm_.*info.table).fieldByName(QString::fromLatin1(info.keyField)).asString());
    Frissit();
    return true;
}

bool ListSelectionForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && !closing_) {
        // Leaving the edit inside the window; a focus that goes to another window (a picker, a message
        // box) is no leaving.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        auto* edit = qobject_cast<MaskEdit*>(watched);
        if (edit && codeEdit(edit) && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            SzerkesztesExit(edit);
    }
    return Form::eventFilter(watched, event);
}

void ListSelectionForm::printClicked() {
    BitBtn1->setEnabled(false);
    // The button comes back by the same rule that enables it, also after a failed run.
    struct Enable {
        ListSelectionForm* form;
        ~Enable() { form->NyomtatasMehet(); }
    } enable{this};
    BitBtn1Click();
}

}  // namespace dv
