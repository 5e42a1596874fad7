/*
 * Builds the selection windows and runs their checks. The add*Line helpers create each edit,
 * record it in codeEdits_ or plainEdits_, place it in the grid that criteria() creates on demand,
 * and append it to tabOrder_. finishLayout then adds the buttons and chains the tab order. The
 * kKinds table gives each code kind its mask, the data-module table and fields its codes are
 * looked up in, its refusal message and its picker columns. On the first show the presets and
 * names are read, and then the print button's state is set. Closing runs FormClose, gives the held
 * tables back newest first and runs Closed, once.
 */
#include "listkit/SelectionForm.h"

#include <QProgressBar>

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <optional>

#include "core/DataModule1.h"
#include "core/Paths.h"
#include "listkit/QueryList.h"
#include "pickers/Kivalaszt.h"
#include "pickers/KivalasztSQL.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DesignGeometry.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/TitleBar.h"

namespace dv {

namespace {

// What a code edit of a kind checks against, shows beside it and offers on F2.
struct CodeKindInfo {
    // The key that InfoOf searches by.
    CodeKind kind;
    // The MaskEdit mask. The characters before its first ';' set the edit's width, so "999999;0;_"
    // gives six characters.
    const char* mask;
    // A pointer to a member of TDM1, so the same row reads from whichever data module the window
    // holds, as dm_.*table.
    Table TDM1::*table;
    const char* keyField;
    const char* nameField;
    const char* missingMessage;
    // 0 sends F2 to the SQL pick list. Any other value is passed to KivalasztBeallit as the plain
    // picker's kind.
    int pickerKind;
    // The picker's columns. A third name that is empty, with width 0, leaves a two-column picker.
    const char* columns[3];
    int widths[3];
};

// Each of the six CodeKind values has exactly one row here. The row order does not matter, because
// InfoOf searches the rows one by one.
const CodeKindInfo kKinds[] = {
    {CodeKind::Workplace, "999999;0;_", &TDM1::TableMhely, "MH_KOD", "MH_NEV", "Ilyen munkahely nem létezik!", 3,
     {"MH_KOD", "MH_NEV", ""}, {43, 226, 0}},
    {CodeKind::PaymentPlace, "999999;0;_", &TDM1::TableKifhely, "KH_KOD", "KH_NEV",
     "Ilyen kifizető hely nem létezik!", 2, {"KH_KOD", "KH_NEV", ""}, {43, 226, 0}},
    {CodeKind::PayElement, "999a;0;_", &TDM1::TableJogcim, "JC_KOD", "JC_NEV", "Ilyen jogcím nem létezik!", 4,
     {"JC_KOD", "JC_NEV", ""}, {37, 226, 0}},
    {CodeKind::Employee, "99999999999;0;_", &TDM1::TableDolgozo, "DG_TORZSSZAM", "DG_NEV",
     "Ilyen törzsszám nem létezik!", 5, {"DG_TORZSSZAM", "DG_NEV", "DG_MHKOD"}, {73, 336, 0}},
    // Tax ids are picked from the SQL pick list, with the tax id as its third column.
    {CodeKind::TaxId, "99999999999;0;_", &TDM1::TableDolgozo, "DG_ADOAZ", "DG_NEV", "Ilyen Adóazonosító nem létezik!",
     0, {"DG_TORZSSZAM", "DG_NEV", "DG_ADOAZ"}, {73, 336, 79}},
    // Funds are picked from the SQL pick list (pickerKind 0).
    {CodeKind::PensionFund, "9999;0;_", &TDM1::TableNyugP, "NP_KOD", "NP_NEV", "Ez a kód nem létezik!", 0,
     {"NP_KOD", "NP_NEV", ""}, {35, 226, 0}},
};

// The Tag of an edit of the kind: a fund code edit is tagged as a pay element code.
int TagOf(CodeKind kind) {
    // For example, TaxId (105) is tagged 5, PensionFund (106) is tagged 6, and Workplace keeps its
    // own 3.
    if (kind == CodeKind::TaxId) return static_cast<int>(CodeKind::Employee);
    return kind == CodeKind::PensionFund ? static_cast<int>(CodeKind::PayElement) : static_cast<int>(kind);
}

// A linear search by kind. A kind without a row would get the first row (Workplace). Every enum
// value has a row, so that fallback is not reached by the kinds shown.
const CodeKindInfo& InfoOf(CodeKind kind) {
    for (const CodeKindInfo& k : kKinds)
        if (k.kind == kind) return k;
    return kKinds[0];
}

}  // namespace

// BitBtn2 is made without auto-default, so it does not become the default button when it is
// focused and take Enter. It is also the cancel button, and it closes the window through reject().
SelectionForm::SelectionForm(TDM1& dm, const QString& caption, QWidget* owner) : Form(owner), dm_(dm) {
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    BitBtn1 = new QPushButton(this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Kilépés"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    setCancelButton(BitBtn2);
    // The click goes through printClicked rather than straight to BitBtn1Click. This keeps the
    // button disabled during a run and re-evaluates it afterwards.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { printClicked(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { reject(); });
}

// The tables are held in the order given, so they are given back in the reverse order.
SelectionForm::SelectionForm(TDM1& dm, const QString& caption, const QString& objectName,
                             std::initializer_list<Table*> tables, QWidget* owner)
    : SelectionForm(dm, caption, owner) {
    setObjectName(objectName);
    for (Table* t : tables)
        useTable(*t);
}

SelectionForm::~SelectionForm() {
    // Set before the tables go, so focus-out events raised while the window is torn down do not
    // run SzerkesztesExit. After done() the list is already empty.
    closing_ = true;
    while (!tables_.empty())
        tables_.pop_back();
}

// The edit's Tag comes from TagOf, not from the kind itself. Every text change re-evaluates the
// print button.
MaskEdit* SelectionForm::addCodeEdit(const QString& objectName, CodeKind kind, QLabel* nameLabel,
                                         bool required) {
    auto* edit = new MaskEdit(QString::fromLatin1(InfoOf(kind).mask), this);
    edit->setObjectName(objectName);
    edit->setProperty("Tag", TagOf(kind));
    setCodeField(edit);
    connect(edit, &QLineEdit::textChanged, this, [this] { NyomtatasMehet(); });
    codeEdits_.push_back({edit, kind, nameLabel, required});
    if (nameLabel)
        setCodeName(edit, nameLabel, [this, kind](const QString& code) {
            const CodeKindInfo& info = InfoOf(kind);
            Table& table = dm_.*info.table;
            // While the kind's table is not active, the name stays empty instead of being looked
            // up.
            if (!table.active()) return QString();
            return table.lookup(QString::fromLatin1(info.keyField), {code}, QString::fromLatin1(info.nameField))
                .toString();
        });
    return edit;
}

MaskEdit* SelectionForm::addMonthEdit(const QString& objectName, bool required) {
    auto* edit = new MaskEdit(QStringLiteral("99;0; "), this);
    edit->setObjectName(objectName);
    // Month edits carry Tag 1 and date edits Tag 2, beside the code kinds' 3 to 6.
    edit->setProperty("Tag", 1);
    edit->setAlignment(Qt::AlignRight);
    connect(edit, &QLineEdit::textChanged, this, [this] { NyomtatasMehet(); });
    plainEdits_.push_back({edit, required});
    return edit;
}

DateEdit* SelectionForm::addDateEdit(const QString& objectName, bool required) {
    auto* edit = new DateEdit(this);
    edit->setObjectName(objectName);
    edit->setProperty("Tag", 2);
    connect(edit, &QLineEdit::textChanged, this, [this] { NyomtatasMehet(); });
    plainEdits_.push_back({edit, required});
    return edit;
}

// The month is the last SF_HONAP value of the payroll table. An empty result converts to 0, which
// clears the month edits and leaves dateFrom as it was. Month 3 sets dateFrom to ProcessingYear()
// followed by ".03.01". dateTo always gets the last SF_KIFIZDAT. dateFrom and dateTo must not be
// null.
void SelectionForm::presetMonthAndPaymentDates(MaskEdit* from, MaskEdit* to, DateEdit* dateFrom, DateEdit* dateTo) {
    const int month = payrollFirstAndLast(QStringLiteral("SF_HONAP")).second.toInt();
    setMonth(from, month);
    if (to) setMonth(to, month);
    if (month > 0)
        dateFrom->setValueText(ProcessingYear() + QStringLiteral(".%1.01").arg(month, 2, 10, QLatin1Char('0')));
    dateTo->setValueText(payrollFirstAndLast(QStringLiteral("SF_KIFIZDAT")).second);
}

void SelectionForm::presetRange(const QString& field, MaskEdit* from, MaskEdit* to) {
    const auto [first, last] = payrollFirstAndLast(field);
    from->setValue(first);
    to->setValue(last);
}

// Every line builder calls this first, so the first line creates the window's outer box with the
// grid inside it. Column 2, which holds the names, starts at DesignWidth(300).
QGridLayout* SelectionForm::criteria() {
    if (!grid_) {
        outer_ = new QVBoxLayout(this);
        grid_ = new QGridLayout;
        grid_->setColumnMinimumWidth(2, DesignWidth(300));
        outer_->addLayout(grid_);
    }
    return grid_;
}

namespace {

// Wide enough for the mask's characters.
void FitEdit(QLineEdit* edit, int characters) {
    // The width is the advance of '0' times the count, plus 16 pixels. For a six-character mask
    // that is six zeros' width plus 16.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0")) * characters + 16);
}

QLabel* NewLabel(QWidget* parent, const QString& objectName, const QString& text = QString()) {
    auto* l = new QLabel(text, parent);
    if (!objectName.isEmpty()) l->setObjectName(objectName);
    return l;
}

}  // namespace

// The line uses two grid rows, one per edit. The caption is placed only on the first row, because
// it is added before the loop moves gridRow_ on.
SelectionForm::CodeRange SelectionForm::addCodeRangeLine(const QString& caption, CodeKind kind,
                                                                 const QString& fromEdit, const QString& toEdit,
                                                                 const QString& fromLabel, const QString& toLabel,
                                                                 bool required) {
    QGridLayout* grid = criteria();
    CodeRange r;
    r.fromName = NewLabel(this, fromLabel);
    r.toName = NewLabel(this, toLabel);
    r.from = addCodeEdit(fromEdit, kind, r.fromName, required);
    r.to = addCodeEdit(toEdit, kind, r.toName, required);
    // The position of ';' in the mask: "99999999999;0;_" gives 11.
    const int width = QString::fromLatin1(InfoOf(kind).mask).indexOf(QLatin1Char(';'));
    grid->addWidget(NewLabel(this, QString(), caption), gridRow_, 0);
    const std::pair<MaskEdit*, QLabel*> lines[] = {{r.from, r.fromName}, {r.to, r.toName}};
    const char* suffixes[] = {"-tól", "-ig"};
    for (int i = 0; i < 2; ++i) {
        FitEdit(lines[i].first, width);
        grid->addWidget(lines[i].first, gridRow_, 1);
        // The name sizes itself to its text and the "-tól"/"-ig" follows it at a small gap.
        auto* line = new QHBoxLayout;
        line->setSpacing(9);
        line->addWidget(lines[i].second);
        line->addWidget(NewLabel(this, QString(), QString::fromUtf8(suffixes[i])));
        line->addStretch(1);
        grid->addLayout(line, gridRow_, 2);
        tabOrder_.push_back(lines[i].first);
        ++gridRow_;
    }
    return r;
}

std::pair<MaskEdit*, MaskEdit*> SelectionForm::addMonthRangeLine(bool toRequired) {
    MaskEdit* from = addMonthEdit(QStringLiteral("CurrencyEdit1"));
    MaskEdit* to = addMonthEdit(QStringLiteral("CurrencyEdit2"), toRequired);
    addEditLine(QStringLiteral("Hónap :"), from, to);
    return {from, to};
}

std::pair<DateEdit*, DateEdit*> SelectionForm::addPaymentDateRangeLine() {
    DateEdit* from = addDateEdit(QStringLiteral("DateEdit1"));
    DateEdit* to = addDateEdit(QStringLiteral("DateEdit2"));
    addEditLine(QStringLiteral("Kifizetés dátuma :"), from, to);
    return {from, to};
}

std::tuple<MaskEdit*, MaskEdit*, MaskEdit*, MaskEdit*> SelectionForm::addProjectAndCollectorLines() {
    // These edits bypass addCodeEdit and addMonthEdit. They are never in codeEdits_ or
    // plainEdits_, so they get no name, no check on leaving and no picker, and never hold the
    // button back.
    auto optional = [this](const char* name, int tag) {
        auto* edit = new MaskEdit(QStringLiteral("999999;0;_"), this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setProperty("Tag", tag);
        return edit;
    };
    MaskEdit* const edits[] = {optional("MaskEdit9", 7), optional("MaskEdit10", 7), optional("MaskEdit11", 8),
                               optional("MaskEdit12", 8)};
    addEditLine(QStringLiteral("Munkaszám :"), edits[0], edits[1]);
    addEditLine(QStringLiteral("Gyűjtő :"), edits[2], edits[3]);
    // Six digits wide (the line fits its edits to two characters).
    for (MaskEdit* edit : edits)
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
    // The widths were set after addEditLine, which had fitted the edits to two characters.
    return {edits[0], edits[1], edits[2], edits[3]};
}

SelectionForm::CodeRange SelectionForm::addWorkplaceRangeLine() {
    return addCodeRangeLine(QStringLiteral("Munkahely (F2) :"), CodeKind::Workplace, QStringLiteral("MaskEdit1"),
                            QStringLiteral("MaskEdit2"), QStringLiteral("Label5"), QStringLiteral("Label6"));
}

SelectionForm::CodeRange SelectionForm::addPaymentPlaceRangeLine() {
    return addCodeRangeLine(QStringLiteral("Kifizető hely (F2) :"), CodeKind::PaymentPlace, QStringLiteral("MaskEdit3"),
                            QStringLiteral("MaskEdit4"), QStringLiteral("Label7"), QStringLiteral("Label8"));
}

SelectionForm::CodeRange SelectionForm::addEmployeeRangeLine() {
    return addCodeRangeLine(QStringLiteral("Dolgozó (F2) :"), CodeKind::Employee, QStringLiteral("MaskEdit5"),
                            QStringLiteral("MaskEdit6"), QStringLiteral("Label9"), QStringLiteral("Label10"));
}

void SelectionForm::addWorkplaceRangeLine(WorkplaceAndEmployeeRanges& into) {
    const CodeRange r = addWorkplaceRangeLine();
    // Copies the four pointers into the window's fields of those names, so the window can reach
    // them by name afterwards.
    std::tie(into.MaskEdit1, into.MaskEdit2, into.Label5, into.Label6) = std::tie(r.from, r.to, r.fromName, r.toName);
}

void SelectionForm::addEmployeeRangeLine(WorkplaceAndEmployeeRanges& into) {
    const CodeRange r = addEmployeeRangeLine();
    std::tie(into.MaskEdit5, into.MaskEdit6, into.Label9, into.Label10) = std::tie(r.from, r.to, r.fromName, r.toName);
}

void SelectionForm::addPaymentPlaceRangeLine(PaymentPlaceRange& into) {
    const CodeRange r = addPaymentPlaceRangeLine();
    std::tie(into.MaskEdit3, into.MaskEdit4, into.Label7, into.Label8) = std::tie(r.from, r.to, r.fromName, r.toName);
}

void SelectionForm::addWorkplaceAndEmployeeRangeLines(WorkplaceAndEmployeeRanges& into) {
    addWorkplaceRangeLine(into);
    addEmployeeRangeLine(into);
    // Enter on the last employee edit then goes to the print button instead of moving on.
    setLastControl(into.MaskEdit6);
}

void SelectionForm::presetRangesFromPayroll(const WorkplaceAndEmployeeRanges& ranges,
                                                const QString& workplaceField) {
    // A window lays out the ranges it selects by: one it does not have stays as it is.
    if (ranges.MaskEdit1 && ranges.MaskEdit2) presetRange(workplaceField, ranges.MaskEdit1, ranges.MaskEdit2);
    // Each range is preset only when both of its edits exist.
    if (ranges.MaskEdit5 && ranges.MaskEdit6)
        presetRange(QStringLiteral("SF_DGTORZSSZAM"), ranges.MaskEdit5, ranges.MaskEdit6);
}

void SelectionForm::presetRangesFromEmployees(const WorkplaceAndEmployeeRanges& ranges) {
    // The column values are read from the employee table under its table name, through the shared
    // query.
    const QString employees = dm_.TableDolgozo.tableName();
    const std::pair<MaskEdit*, MaskEdit*> edits[] = {{ranges.MaskEdit1, ranges.MaskEdit2},
                                                    {ranges.MaskEdit5, ranges.MaskEdit6}};
    const char* fields[] = {"DG_MHKOD", "DG_TORZSSZAM"};
    for (int i = 0; i < 2; ++i) {
        if (!edits[i].first || !edits[i].second) continue;  // a range the window does not have
        const auto [first, last] = firstAndLast(QString::fromLatin1(fields[i]), employees);
        edits[i].first->setValue(first);
        edits[i].second->setValue(last);
    }
}

// For example, " 12 " and "40" give "12 - 40".
QString SelectionForm::RangeText(const MaskEdit* from, const MaskEdit* to) {
    return from->value().trimmed() + QStringLiteral(" - ") + to->value().trimmed();
}

// A single grid row: caption, fitted edit and name label, with no suffixes.
MaskEdit* SelectionForm::addCodeLine(const QString& caption, CodeKind kind, const QString& editName,
                                         const QString& labelName) {
    QGridLayout* grid = criteria();
    QLabel* name = NewLabel(this, labelName);
    MaskEdit* edit = addCodeEdit(editName, kind, name);
    FitEdit(edit, QString::fromLatin1(InfoOf(kind).mask).indexOf(QLatin1Char(';')));
    grid->addWidget(NewLabel(this, QString(), caption), gridRow_, 0);
    grid->addWidget(edit, gridRow_, 1);
    grid->addWidget(name, gridRow_, 2);
    tabOrder_.push_back(edit);
    ++gridRow_;
    return edit;
}

// The edits share one box that spans grid columns 1 and 2. Date edits are fitted to 10 characters
// and other line edits to 2. Other widgets, such as the progress bar, keep their size. A null
// widget is skipped.
void SelectionForm::addEditLine(const QString& caption, QWidget* from, QWidget* to) {
    QGridLayout* grid = criteria();
    grid->addWidget(NewLabel(this, QString(), caption), gridRow_, 0);
    auto* line = new QHBoxLayout;
    for (QWidget* w : {from, to}) {
        if (!w) continue;
        if (auto* e = qobject_cast<QLineEdit*>(w)) FitEdit(e, qobject_cast<DateEdit*>(w) ? 10 : 2);
        line->addWidget(w);
        // The "-tól" and "-ig" suffixes appear only when a second widget is given.
        if (to) line->addWidget(NewLabel(this, QString(), w == from ? QStringLiteral("-tól") : QStringLiteral("-ig")));
        tabOrder_.push_back(w);
    }
    line->addStretch(1);
    grid->addLayout(line, gridRow_, 1, 1, 2);
    ++gridRow_;
}

void SelectionForm::addOption(QWidget* option) {
    // Called so that outer_ exists. The options line is added to outer_ after the grid, so it
    // stays below the criteria lines even when lines are added later.
    criteria();
    if (!options_) {
        auto* line = new QHBoxLayout;
        outer_->addLayout(line);
        options_ = line;
    }
    options_->addWidget(option);
    tabOrder_.push_back(option);
}

QProgressBar* SelectionForm::addProgressBar() {
    auto* bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("ProgressBar1"));
    bar->setTextVisible(false);
    bar->setMinimumWidth(300);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setValue(0);
    addEditLine(QString(), bar);
    return bar;
}

// Call this after every line and option has been added. The tab order is chained pairwise in the
// order of adding, and the first control gets the focus.
void SelectionForm::finishLayout() {
    criteria();
    if (auto* line = qobject_cast<QHBoxLayout*>(options_)) line->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    outer_->addLayout(buttons);
    tabOrder_.push_back(BitBtn1);
    tabOrder_.push_back(BitBtn2);
    for (size_t i = 1; i < tabOrder_.size(); ++i) setTabOrder(tabOrder_[i - 1], tabOrder_[i]);
    if (!tabOrder_.empty()) tabOrder_.front()->setFocus();
    // The code fields grow by their list buttons when the window is shown; on a small screen the
    // names' column gives that room up, so the window is not scrolled sideways.
    if (!codeEdits_.empty()) {
        // Activating the layout first makes totalMinimumSize reflect the widgets as they are laid
        // out.
        outer_->activate();
        // For example, a minimum of 900 plus 24 of list-button room on a work area 880 wide gives
        // 44. The names' column minimum then shrinks by 44, but not below 0.
        const int over = outer_->totalMinimumSize().width() + ListButtonRoom(codeEdits_.front().edit) -
                         ScreenWorkArea(this).width();
        if (over > 0) grid_->setColumnMinimumWidth(2, std::max(0, grid_->columnMinimumWidth(2) - over));
    }
    // A window narrower than its title would cut it in its title bar.
    FitTitle(this);
}

int SelectionForm::monthOf(const MaskEdit* edit) {
    bool ok = false;
    // For example, " 7" gives 7, while an empty or non-numeric edit gives 0. The value is not
    // checked against 1 to 12.
    const int month = edit->value().trimmed().toInt(&ok);
    return ok ? month : 0;
}

void SelectionForm::setMonth(MaskEdit* edit, int month) {
    // For example, 3 is written as "03". Zero or a negative month empties the edit.
    edit->setValue(month > 0 ? QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')) : QString());
}

QDate SelectionForm::dateOf(const DateEdit* edit) {
    const std::optional<DateTime> d = edit->date();
    // No date, or a zero DateTime, gives a default QDate, which is invalid.
    if (!d || *d == 0) return {};
    return ToQDate(*d);
}

std::pair<QString, QString> SelectionForm::payrollFirstAndLast(const QString& field) {
    // Uses the data module's shared Query1 with the payroll table's name.
    return PayrollFirstAndLastValues(dm_.Query1, field, dm_.TableSzamfejt.tableName());
}

void SelectionForm::useTable(Table& table) {
    // The table is held by a ReadOnlyUse owned here. It is given back when that entry is popped,
    // in done() or the destructor.
    tables_.push_back(std::make_unique<ReadOnlyUse>(table));
}

std::pair<QString, QString> SelectionForm::firstAndLast(const QString& field, const QString& table) {
    return FirstAndLastValues(dm_.Query1, field, table);
}

// Returns null for any widget that is not a registered code edit. The handlers below use this to
// leave other edits alone.
const SelectionForm::CodeEdit* SelectionForm::codeEdit(const QWidget* w) const {
    for (const CodeEdit& c : codeEdits_)
        if (c.edit == w) return &c;
    return nullptr;
}

void SelectionForm::Frissit() {
    // Only edits with a name label are refreshed. An emptied code clears its name.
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

void SelectionForm::NyomtatasMehet() {
    bool complete = true;
    for (const CodeEdit& c : codeEdits_)
        if (c.required && c.edit->value().trimmed().isEmpty()) complete = false;
    // The static_cast below holds because plainEdits_ is filled only by addMonthEdit and
    // addDateEdit.
    for (const auto& [edit, required] : plainEdits_) {
        if (!required) continue;
        if (auto* date = qobject_cast<DateEdit*>(edit)) {
            const QString text = date->valueText();
            // A date edit counts as empty when its text is blank or equals DateEdit::emptyText().
            if (text.trimmed().isEmpty() || text == DateEdit::emptyText()) complete = false;
        } else if (static_cast<MaskEdit*>(edit)->value().trimmed().isEmpty()) {
            complete = false;
        }
    }
    BitBtn1->setEnabled(complete);
}

// Edits that are not code edits are ignored, and an empty code is accepted. Names and the button
// are refreshed whether or not the code was refused.
void SelectionForm::SzerkesztesExit(MaskEdit* edit) {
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

void SelectionForm::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    // Only the first show runs FormShow and the name refresh, so showing the window again does not
    // overwrite what the user typed.
    if (shown_) return;
    shown_ = true;
    {
        // The presets (the payroll's first and last codes) and the names read as one state of the file,
        // under one lock; a box shown meanwhile gives it up.
        std::optional<ReadTogether> together;
        // ReadTogether is taken only when the payroll table has a database name. It is released at
        // the end of the block, before the button is evaluated.
        if (const QString database = dm_.TableSzamfejt.databaseName(); !database.isEmpty())
            together.emplace(Database::forName(database));
        FormShow();
        Frissit();
    }
    NyomtatasMehet();
}

void SelectionForm::done(int result) {
    // The guard makes FormClose, the release of the tables and Closed run once, even if done() is
    // called again. FormClose runs while the tables are still held.
    if (!closing_) {
        closing_ = true;
        FormClose();
        while (!tables_.empty())
            tables_.pop_back();
        Closed();
    }
    Form::done(result);
}

void SelectionForm::enterPressed(QWidget* field) {
    if (field != lastControl_) {
        Form::enterPressed(field);
        return;
    }
    // On the last control, Enter moves only to an enabled button. While the button is disabled,
    // the focus stays where it is.
    if (BitBtn1->isEnabled()) BitBtn1->setFocus();
}

bool SelectionForm::pickList(QWidget* field) {
    const CodeEdit* c = codeEdit(field);
    // Returns false for a field that is not a code edit, and also when the picker closes without a
    // choice.
    if (!c) return false;
    const CodeKindInfo& info = InfoOf(c->kind);
    // The SQL list is used for kinds with pickerKind 0, or for every kind after useSqlPickLists.
    if (info.pickerKind == 0 || sqlPickLists_) {
        Table& source = dm_.*info.table;
        TKivalasztSQLForm picker(this);
        std::vector<Field*> fields;
        std::vector<qint16> widths;
        for (int i = 0; i < 3; ++i) {
            // A third column is shown only where the kind gives it a width.
            if (i == 2 && info.widths[i] == 0) break;
            fields.push_back(&source.fieldByName(QString::fromLatin1(info.columns[i])));
            widths.push_back(static_cast<qint16>(info.widths[i]));
        }
        picker.SqlPickListSetup(&source, fields, widths, WhereClause(), 0);
        picker.exec();
        if (!picker.SqlPickListChosen()) return false;
        // The code is read from the source table's current row once the picker reports a choice.
        c->edit->setValue(source.fieldByName(QString::fromLatin1(info.keyField)).asString());
        Frissit();
        return true;
    }
    TKivalasztForm picker(DataModulePickListSources(dm_), this);
    picker.KivalasztBeallit(info.pickerKind, QString(), QString::fromLatin1(info.columns[0]), info.widths[0],
                            QString::fromLatin1(info.columns[1]), info.widths[1],
                            QString::fromLatin1(info.columns[2]), info.widths[2], 0);
    picker.exec();
    if (!picker.ErtekAtad()) return false;
    // The code is read from the current row of the kind's data-module table after ErtekAtad
    // reports a choice.
    c->edit->setValue((dm_.*info.table).fieldByName(QString::fromLatin1(info.keyField)).asString());
    Frissit();
    return true;
}

bool SelectionForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && !closing_) {
        // Leaving the edit inside the window; a focus that goes to another window (a picker, a message
        // box) is no leaving.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        auto* edit = qobject_cast<MaskEdit*>(watched);
        if (edit && codeEdit(edit) && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            SzerkesztesExit(edit);
    }
    // The event is always passed on, so the existence check never swallows the focus change.
    return Form::eventFilter(watched, event);
}

void SelectionForm::RunOnWaitingButton(QPushButton* button, const std::function<void()>& work) {
    const QString caption = button->text();
    button->setEnabled(false);
    button->setText(QStringLiteral("Várjon"));
    // The destructor runs both on a normal return and while an exception unwinds, so the caption
    // comes back either way. The button is always re-enabled, whatever its state was before.
    struct Restore {
        QPushButton* button;
        QString caption;
        ~Restore() {
            button->setText(caption);
            button->setEnabled(true);
        }
    } restore{button, caption};
    work();
}

void SelectionForm::printClicked() {
    // Disabled so that a second click during the run cannot start another run.
    BitBtn1->setEnabled(false);
    // The button comes back by the same rule that enables it, also after a failed run.
    struct Enable {
        SelectionForm* form;
        // Re-applies the required-edit rule rather than simply enabling the button, so an
        // incomplete selection stays unprintable.
        ~Enable() { form->NyomtatasMehet(); }
    } enable{this};
    BitBtn1Click();
}

}  // namespace dv
