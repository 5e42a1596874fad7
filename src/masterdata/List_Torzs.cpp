#include "masterdata/List_Torzs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/DataModule1.h"
#include "listkit/ListReportPreview.h"
#include "pickers/Kivalaszt.h"
#include "platform/db/EngineError.h"
#include "platform/db/Query.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/DesignGeometry.h"
#include "platform/ui/EditFieldRules.h"
#include "platform/ui/MaskEdit.h"

namespace dv {

namespace {

Table& ListedTable(TDM1& dm, CodeRangeKind kind) {
    switch (kind) {
        case CodeRangeKind::PaymentPlaces:
            return dm.TableKifhely;
        case CodeRangeKind::Workplaces:
            return dm.TableMhely;
        case CodeRangeKind::PayElements:
            return dm.TableJogcim;
        case CodeRangeKind::Employees:
            break;
    }
    return dm.TableDolgozo;
}

void Release(Table& t, bool active, bool readOnly) {
    if (!active && t.active()) t.close();
    t.setReadOnly(readOnly);
}

}  // namespace

CodeRangeSelectionForm::CodeRangeSelectionForm(TDM1& dm, CodeRangeKind kind, QWidget* owner)
    : Form(owner), dm_(dm), member_(CodeRangeMemberOf(kind)) {
    setObjectName(member_.windowClass.mid(1));
    setWindowTitle(member_.caption);

    // FormCreate: the report form, the value sets, the listed table and the companies, the last two
    // read-only.
    report_ = std::make_unique<CodeRangeReportForm>(dm_, kind);
    valueSetsFound_ = {dm_.TableErtekkeszlet.active(), dm_.TableErtekkeszlet.readOnly()};
    listedFound_ = {listed().active(), listed().readOnly()};
    companiesFound_ = {dm_.TableCegek.active(), dm_.TableCegek.readOnly()};
    dm_.TableErtekkeszlet.open();
    if (!listed().active()) listed().setReadOnly(true);
    listed().open();
    if (!dm_.TableCegek.active()) dm_.TableCegek.setReadOnly(true);
    dm_.TableCegek.open();

    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    auto* label = new QLabel(member_.rangeLabel, this);
    label->setObjectName(QStringLiteral("Label1"));
    grid->addWidget(label, 0, 0, 2, 1);
    auto row = [&](int r, int tag, const QString& suffix, MaskEdit*& edit, QLabel*& name, QLabel*& after) {
        edit = new MaskEdit(member_.mask, this);
        edit->setObjectName(QStringLiteral("MaskEdit%1").arg(tag));
        edit->setProperty("Tag", tag);
        name = new QLabel(this);
        name->setObjectName(QStringLiteral("Label%1").arg(2 * tag));
        after = new QLabel(suffix, this);
        after->setObjectName(QStringLiteral("Label%1").arg(2 * tag + 1));
        auto* line = new QHBoxLayout;
        line->setSpacing(0);
        line->addWidget(edit);
        line->addSpacing(8);
        line->addWidget(name);
        line->addSpacing(9);  // the suffix stands 9 pixels right of the name
        line->addWidget(after);
        line->addStretch(1);
        grid->addLayout(line, r, 1);
        setCodeField(edit);
        connect(edit, &QLineEdit::textChanged, this, [this] { NyomtatasMehet(); });
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { SzerkesztesExit(edit); });
    };
    row(0, 1, QStringLiteral("-tól"), from_, fromName_, fromSuffix_);
    row(1, 2, QStringLiteral("-ig"), to_, toName_, toSuffix_);
    // The names beside the codes follow what is typed.
    for (MaskEdit* code : {from_, to_})
        connect(code, &QLineEdit::textChanged, this, [this] { Frissit(); });
    // Never wider than a small screen leaves beside the caption, so the window is not scrolled sideways.
    grid->setColumnMinimumWidth(1, std::min(DesignWidth(420), ScreenWorkArea(this).width() -
                                                                  label->sizeHint().width() - DesignWidth(40)));

    auto* buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    buttons->addStretch(1);
    query_ = new QPushButton(QStringLiteral("Lekérdezés"), this);
    query_->setObjectName(QStringLiteral("BitBtn1"));
    auto* exit = new QPushButton(QStringLiteral("Kilépés"), this);
    exit->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addWidget(query_);
    buttons->addWidget(exit);
    setCancelButton(exit);
    connect(query_, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(exit, &QPushButton::clicked, this, [this] { reject(); });
    setTabOrder(from_, to_);
    setTabOrder(to_, query_);
    setTabOrder(query_, exit);
}

CodeRangeSelectionForm::~CodeRangeSelectionForm() {
    dropChildSignals();
    report_.reset();
    Release(dm_.TableCegek, companiesFound_.active, companiesFound_.readOnly);
    Release(listed(), listedFound_.active, listedFound_.readOnly);
    if (!valueSetsFound_.active && dm_.TableErtekkeszlet.active()) dm_.TableErtekkeszlet.close();
}

Table& CodeRangeSelectionForm::listed() const {
    return ListedTable(dm_, member_.kind);
}

void CodeRangeSelectionForm::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void CodeRangeSelectionForm::FormShow() {
    const QString table = CodeRangeTableName(member_, listed().tableName());
    const CodeRange range = FullCodeRange(*listed().database(), member_, table);
    from_->setValue(range.from);
    to_->setValue(range.to);
    Frissit();
    NyomtatasMehet();
    from_->setFocus(Qt::OtherFocusReason);
}

QString CodeRangeSelectionForm::nameOf(const QString& code) const {
    if (code.isEmpty()) return QString();
    const QVariant name = listed().lookup(member_.keyField, {code}, member_.nameField);
    return name.isNull() ? QString() : name.toString();
}

void CodeRangeSelectionForm::Frissit() {
    fromName_->setText(nameOf(from_->value().trimmed()));
    toName_->setText(nameOf(to_->value().trimmed()));
    placeSuffixes();
}

void CodeRangeSelectionForm::placeSuffixes() {
    for (QLabel* name : {fromName_, toName_}) {
        name->setFixedWidth(name->text().isEmpty() ? 0 : name->sizeHint().width());
    }
}

void CodeRangeSelectionForm::NyomtatasMehet() {
    query_->setEnabled(!from_->value().trimmed().isEmpty() && !to_->value().trimmed().isEmpty());
}

void CodeRangeSelectionForm::SzerkesztesExit(MaskEdit* field) {
    if (checking_) return;
    const QString code = field->value().trimmed();
    if (!code.isEmpty() && listed().lookup(member_.keyField, {code}, member_.keyField).isNull()) {
        checking_ = true;
        ShowMessage(member_.missingMessage);
        field->setValue(QString());
        field->setFocus(Qt::OtherFocusReason);
        checking_ = false;
    }
    Frissit();
    NyomtatasMehet();
}

void CodeRangeSelectionForm::enterPressed(QWidget* field) {
    if (field == to_) {
        if (query_->isEnabled()) query_->setFocus(Qt::TabFocusReason);
        return;
    }
    Form::enterPressed(field);
}

bool CodeRangeSelectionForm::pickList(QWidget* field) {
    auto* edit = qobject_cast<MaskEdit*>(field);
    if (edit != from_ && edit != to_) return false;
    if (!RunPickColumns(dm_, this, member_.pickKind, member_.keyField, member_.keyWidth, member_.nameField,
                        member_.nameWidth, member_.hiddenPickField, 0, 0))
        return false;
    edit->setValue(listed().fieldByName(member_.keyField).asString());
    Frissit();
    return true;
}

void CodeRangeSelectionForm::BitBtn1Click() {
    query_->setEnabled(false);
    try {
        const QString table = CodeRangeTableName(member_, listed().tableName());
        RunQueryList(dm_.Query1, CodeRangeStatement(member_, table, from_->value(), to_->value()),
                     [this] { PreviewListReport(*report_); });
    } catch (const EngineError& e) {
        ShowError(e.message(), QStringLiteral("Üzenetkezelő"));
    }
    NyomtatasMehet();
}

}  // namespace dv
