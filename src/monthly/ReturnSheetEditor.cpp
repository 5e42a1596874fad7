/*
 * Builds the tabbed editing pages of a return sheet from a table's own fields, and holds the
 * helpers the two sheet editors share. addSheetPage takes the lines that SheetPageLines makes for
 * a table, asks fieldEditor for each field's edit and lays them on a grid inside a scroll area,
 * under a caption label for each form row. Text and date edits are bound through the form's
 * bindEdit. Drop-downs and amount edits get their own DataFieldBinding in comboBindings_ and a
 * link object in links_. Row captions start as bare row numbers until LabelRowsFromTextTable
 * replaces them. The header helpers add the period edits and the kind list, check the key, delete
 * a header with its sheets, and open or close tables with a record filter.
 */
#include "monthly/ReturnSheetEditor.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "monthly/EmployeeSheetCompilation.h"
#include "monthly/ReturnSheetEditing.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/db/Table.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/DataFieldBinding.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MaskEdit.h"

namespace dv {

namespace {

// The value fields of a row stand this many to a line, so that a row of nineteen columns (a dependant)
// stays readable without scrolling sideways.
constexpr int kFieldsPerLine = 6;

// An amount field takes what is typed once it reads as a number: a lone minus sign on the way to a
// negative amount is not written (the field would refuse it, and so is the save until it is mended),
// and an emptied edit empties the field.
class AmountFieldBinding : public DataFieldBinding {
public:
    using DataFieldBinding::DataFieldBinding;
    bool setText(const QString& text) override {
        // Returning false writes nothing, so the field keeps its last value while only the sign
        // has been typed.
        if (text == QLatin1String("-")) return false;
        return DataFieldBinding::setText(text);
    }
};

// Only these five types get an editor: fieldEditor returns nullptr for any other type, and
// CheckFieldTypes reports it.
bool HandledType(FieldType t) {
    return t == FieldType::String || t == FieldType::SmallInt || t == FieldType::Integer ||
           t == FieldType::Float || t == FieldType::Date;
}

}  // namespace

// Reports every unhandled field, one message each, rather than stopping at the first.
void CheckFieldTypes(const DataSet& table) {
    for (int i = 0; i < table.fieldCount(); ++i) {
        const Field& f = table.field(i);
        if (!HandledType(f.dataType())) ShowMessage(QStringLiteral("Nem található a mező típusa: ") + f.fieldName());
    }
}

// ---- ComboFieldLink

ComboFieldLink::ComboFieldLink(QComboBox* box, FieldBinding* binding) : QObject(box), box_(box), binding_(binding) {
    // A change of the field from elsewhere (moving to another record, a reload) reaches the box
    // through this listener; the destructor clears it so the binding never calls a deleted link.
    binding_->setListener([this] { refresh(); });
    connect(box_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        // refresh itself changes the current index, which emits currentTextChanged; without this
        // flag that echo would be written back into the field.
        if (refreshing_) return;
        // While the dataset is not being edited the choice is not written; the box is set back to
        // the field's value instead.
        if (!binding_->editable()) {
            refresh();
            return;
        }
        binding_->setText(text.trimmed());
    });
    refresh();
}

ComboFieldLink::~ComboFieldLink() {
    binding_->setListener({});
}

// The first item whose trimmed text equals the trimmed value is chosen, so a stored "B  " selects
// the item " B".
void ComboFieldLink::refresh() {
    refreshing_ = true;
    const QString value = binding_->text().trimmed();
    int index = -1;
    for (int i = 0; i < box_->count() && index < 0; ++i)
        if (box_->itemText(i).trimmed() == value) index = i;
    // An empty value with no matching blank item leaves index -1, which clears the box's
    // selection.
    if (index < 0 && !value.isEmpty()) {
        // A stored value outside the list is still shown as it is.
        box_->addItem(value);
        index = box_->count() - 1;
    }
    box_->setCurrentIndex(index);
    refreshing_ = false;
}

// ---- ReturnSheetEditor

ReturnSheetEditor::ReturnSheetEditor(QWidget* owner) : MasterDataForm(owner) {}

// The links go first: each one's destructor clears its binding's listener, so the bindings in
// comboBindings_ must still exist at that point.
ReturnSheetEditor::~ReturnSheetEditor() {
    for (QObject* l : links_)
        delete l;
    links_.clear();
    comboBindings_.clear();
}

// The Tag and FieldName properties are the same ones that bound edits carry, and every change of
// the text marks the form as changed through SzerkesztesChange.
QComboBox* ReturnSheetEditor::bindCombo(QComboBox* box, DataSet& dataSet, const QString& field, int tag) {
    box->setProperty("Tag", tag);
    box->setProperty("FieldName", field);
    // The binding is owned here, not by the link, and outlives it (see the destructor).
    comboBindings_.push_back(std::make_unique<DataFieldBinding>(dataSet, field));
    links_ << new ComboFieldLink(box, comboBindings_.back().get());
    connect(box, &QComboBox::currentTextChanged, this, [this] { SzerkesztesChange(); });
    return box;
}

// An unhandled type returns nullptr without a message; callers skip the field, and CheckFieldTypes
// is what reports it.
QWidget* ReturnSheetEditor::fieldEditor(QWidget* parent, const Field& field, const SheetPageSpec& pageDef) {
    const QString name = field.fieldName();
    if (!HandledType(field.dataType())) return nullptr;
    // A listed drop-down wins over the field's type, so even a date field named in choices becomes
    // a drop-down.
    if (pageDef.choices.contains(name)) {
        auto* box = new QComboBox(parent);
        box->setObjectName(name);
        box->addItems(pageDef.choices.value(name));
        return bindCombo(box, *pageDef.table, name);
    }
    ValueLineEdit* edit = nullptr;
    if (field.dataType() == FieldType::Date) {
        edit = new DateEdit(parent);
    } else if (pageDef.masks.contains(name)) {
        edit = new MaskEdit(pageDef.masks.value(name), parent);
    } else {
        edit = new ValueLineEdit(parent);
        if (field.dataType() == FieldType::String) {
            // A string field of size 0 is given a limit of 255 characters.
            edit->setMaxLength(field.size() > 0 ? field.size() : 255);
        } else {
            // Amounts and day counts are whole numbers; a difference may be negative.
            edit->setMaxLength(pageDef.amountDigits);
            // With amountDigits 11 the pattern is -?\d{0,10}, so a positive amount takes at most
            // 10 digits and a negative one 10 digits after the sign, which fits the maximum length
            // of 11.
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("-?\\d{0,%1}").arg(pageDef.amountDigits - 1)), edit));
            edit->setAlignment(Qt::AlignRight);
        }
    }
    edit->setObjectName(name);
    // Given HandledType, amount means SmallInt, Integer or Float. Float fields, too, are limited
    // to whole numbers by the validator.
    const bool amount = field.dataType() != FieldType::String && field.dataType() != FieldType::Date;
    // The width is counted in '0' widths: a text field's size clamped to 2..40, 11 for a date, one
    // more than amountDigits for an amount. With amountDigits 11 that gives 12 zeros plus 12
    // pixels.
    const int chars = field.dataType() == FieldType::String ? qBound(2, field.size(), 40)
                      : field.dataType() == FieldType::Date ? 11
                                                            : pageDef.amountDigits + 1;
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 12);
    // bindEdit binds to the window's current dataset, which is why addSheetPage switches it to the
    // page's table before making editors.
    if (!amount) return bindEdit(edit, name);
    edit->setProperty("Tag", 0);
    edit->setProperty("FieldName", name);
    // Amount edits bind to pageDef.table directly and skip the "-" that AmountFieldBinding
    // refuses.
    comboBindings_.push_back(std::make_unique<AmountFieldBinding>(*pageDef.table, name));
    links_ << new FieldLink(edit, comboBindings_.back().get());
    connect(edit, &QLineEdit::textChanged, this, [this] { SzerkesztesChange(); });
    return edit;
}

SheetPage& ReturnSheetEditor::addSheetPage(const SheetPageSpec& pageDef) {
    SheetPage page;
    page.table = pageDef.table;
    page.page = new QWidget(PageControl1);
    // Object names are numbered from the count of pages already made, so the first page is
    // TabSheet1 and ScrollBox1.
    page.page->setObjectName(QStringLiteral("TabSheet%1").arg(pages_.size() + 1));
    page.page->setProperty("Hint", pageDef.handle);
    auto* outer = new QVBoxLayout(page.page);
    outer->setContentsMargins(0, 0, 0, 0);
    page.scroll = new QScrollArea(page.page);
    page.scroll->setObjectName(QStringLiteral("ScrollBox%1").arg(pages_.size() + 1));
    page.scroll->setWidgetResizable(true);
    outer->addWidget(page.scroll);
    page.panel = new QWidget;
    page.panel->setObjectName(QStringLiteral("Panel%1").arg(pages_.size() + 2));
    auto* grid = new QGridLayout(page.panel);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);

    // The window's dataset is switched only while the editors are made and bound, then restored,
    // so the form keeps editing its own dataset.
    DataSet* previous = dataSet();
    setDataSet(pageDef.table);
    int line = 0;
    QFont bold = font();
    bold.setBold(true);
    for (const SheetLine& l : SheetPageLines(pageDef.table->fieldDefs(), pageDef.keyFields)) {
        // Row 0 lines hold a single field outside the form rows. It gets a caption from captions
        // (or its own name) and an editor that spans all the value columns.
        if (l.row == 0) {
            const Field& f = pageDef.table->fieldByName(l.fields.front());
            QWidget* editor = fieldEditor(page.panel, f, pageDef);
            // A field with no editor gets no label either.
            if (!editor) continue;
            auto* label = new QLabel(pageDef.captions.value(f.fieldName(), f.fieldName()), page.panel);
            label->setObjectName(QStringLiteral("Label") + f.fieldName());
            label->setBuddy(editor);
            grid->addWidget(label, line, 0);
            grid->addWidget(editor, line, 1, 1, 2 * kFieldsPerLine, Qt::AlignLeft);
            if (!page.firstField) page.firstField = editor;
            page.lastField = editor;
            ++line;
            continue;
        }
        // The row's caption comes from the row-text table when the window is shown; until then (and
        // for a row the table lacks) the row number stands alone.
        auto* caption = new QLabel(QString::number(l.row), page.panel);
        // The Hint and Tag set here are what LabelRowsFromTextTable uses to look up the row's
        // caption.
        caption->setObjectName(QStringLiteral("Sor%1").arg(l.row));
        caption->setProperty("Hint", QStringLiteral("MAB_SOR"));
        caption->setProperty("Tag", l.row);
        caption->setFont(bold);
        caption->setWordWrap(true);
        grid->addWidget(caption, line, 0, 1, 2 * kFieldsPerLine + 1);
        ++line;
        // The code label goes in column 0 of the first value line, beside the row's first fields.
        if (pageDef.rowCodes.contains(l.row)) {
            auto* code = new QLabel(QStringLiteral("Adón. kód: ") + pageDef.rowCodes.value(l.row), page.panel);
            code->setObjectName(QStringLiteral("Kod%1").arg(l.row));
            grid->addWidget(code, line, 0);
        }
        // A new line starts only when a seventh editor arrives. Nineteen fields take lines of 6,
        // 6, 6 and 1, and a row of exactly six adds no empty line.
        int column = 0;
        for (const QString& name : l.fields) {
            QWidget* editor = fieldEditor(page.panel, pageDef.table->fieldByName(name), pageDef);
            if (!editor) continue;
            if (column == kFieldsPerLine) {
                column = 0;
                ++line;
            }
            auto* letter = new QLabel(QString(SheetFieldColumn(name)), page.panel);
            letter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            letter->setBuddy(editor);
            // Field k of a line puts its letter in grid column 1+2k and its editor in 2+2k, so six
            // fields fill columns 1 to 12.
            grid->addWidget(letter, line, 1 + 2 * column);
            grid->addWidget(editor, line, 2 + 2 * column);
            if (!page.firstField) page.firstField = editor;
            page.lastField = editor;
            ++column;
        }
        ++line;
    }
    setDataSet(previous);
    // A named first field replaces the first shown one only if an editor of that name exists on
    // the panel.
    if (!pageDef.firstField.isEmpty())
        if (auto* first = page.panel->findChild<QWidget*>(pageDef.firstField)) page.firstField = first;
    if (page.lastField) page.lastField->setProperty("Tag", pageDef.lastTag);
    // The empty column 13 and the row below the last line take the spare space, keeping the fields
    // packed at the top left.
    grid->setColumnStretch(2 * kFieldsPerLine + 1, 1);
    grid->setRowStretch(line, 1);
    page.scroll->setWidget(page.panel);
    PageControl1->addTab(page.page, pageDef.caption);
    // The returned reference stays valid only until the next page is added, as push_back may move
    // the vector's elements.
    pages_.push_back(page);
    return pages_.back();
}

// findChild searches the whole panel by object name, which fieldEditor sets to the field name. An
// index out of range also gives nullptr.
QWidget* ReturnSheetEditor::pageField(int page, const QString& field) const {
    if (page < 0 || page >= pageCount()) return nullptr;
    return pages_[size_t(page)].panel->findChild<QWidget*>(field);
}

// Only labels that sit directly on a panel and carry a Hint are relabelled, with the Tag as the
// row. An empty caption from the table leaves the row number in place.
void ReturnSheetEditor::LabelRowsFromTextTable(Database& db) {
    RowTexts texts;
    try {
        texts = ReadRowTexts(db);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Konstans nem található! \r") + QString::fromUtf8(e.what()));
        return;
    }
    for (const SheetPage& page : pages_)
        for (QLabel* label : page.panel->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            const QString column = label->property("Hint").toString();
            if (column.isEmpty()) continue;
            const QString caption = texts.caption(column, label->property("Tag").toInt());
            if (!caption.isEmpty()) label->setText(caption);
        }
}

// Both edits are bound through bindEdit, so the header briefly becomes the window's dataset and
// the previous one is put back.
void ReturnSheetEditor::addPeriodEdits(QWidget* parent, DataSet& header, DateEdit*& from, DateEdit*& to) {
    DataSet* previous = dataSet();
    setDataSet(&header);
    from = new DateEdit(parent);
    from->setObjectName(QStringLiteral("TOL"));
    bindEdit(from, QStringLiteral("TOL"));
    to = new DateEdit(parent);
    to->setObjectName(QStringLiteral("IG"));
    bindEdit(to, QStringLiteral("IG"));
    setDataSet(previous);
    // The same check runs on leaving either edit, and focus goes back to the one just left. A date
    // that is missing or 0 skips the check, so a half-filled period is never refused.
    for (DateEdit* left : {from, to})
        connect(left, &DateEdit::exitChecked, this, [from, to, left] {
            const auto a = from->date(), b = to->date();
            if (a && b && *a != 0 && *b != 0 && *b < *a) {
                ShowMessage(QStringLiteral("Hibás intervallum!"));
                left->setFocus();
            }
        });
}

QComboBox* ReturnSheetEditor::addKindList(QWidget* parent, DataSet& header) {
    auto* kind = new QComboBox(parent);
    kind->setObjectName(QStringLiteral("JELLEG"));
    kind->addItems(ReturnKinds());
    // Tag 1 marks the kind list, the same way lastTag marks a page's last field.
    return bindCombo(kind, header, QStringLiteral("JELLEG"), 1);
}

bool ReturnSheetEditor::headerKeyGiven(const QString& month, const DateEdit* from, const DateEdit* to,
                                       const QComboBox* kind) {
    // A month of only blanks counts as not given, and a date is given when its text differs from
    // the edit's empty mask.
    const QString empty = DateEdit::emptyText();
    return !month.trimmed().isEmpty() && from->text() != empty && to->text() != empty &&
           !kind->currentText().trimmed().isEmpty();
}

void ReturnSheetEditor::deleteHeaderWithSheets(Table& header, const std::vector<DataSet*>& sheets) {
    if (!AskYesNo(QStringLiteral("Valóban törölni szeretné a rekordot és a hozzá tartozó összes lapot?"), true))
        return;
    // The header is refreshed first so the deletion works on the stored rows rather than on a
    // stale view.
    header.refresh();
    try {
        DeleteHeaderWithSheets(*header.database(), header, sheets);
    } catch (const SilentAbort&) {
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("A fej és a lapjai nem törölhetők, semmi sem változott.\n") +
                  QString::fromUtf8(e.what()));
    }
    // Whatever the outcome, the header and every sheet are reread and the form goes back to
    // browsing.
    header.refresh();
    for (DataSet* sheet : sheets)
        sheet->refresh();
    startBrowsing();
}

void ReturnSheetEditor::openFiltered(Table& table, std::function<bool(DataSet&)> filter) {
    table.close();
    table.setReadOnly(false);
    // A null filter leaves any record filter already set in place, and filtering is switched on
    // whenever one is set.
    if (filter) table.setFilterRecord(std::move(filter));
    table.open();
    if (table.hasFilterRecord()) table.setFiltered(true);
}

void ReturnSheetEditor::closeFiltered(Table& table) {
    // A pending edit or insert is cancelled, not posted, before the table closes.
    if (table.active() && editing(table)) table.cancel();
    table.setFiltered(false);
    // The filter is cleared so the table's next opening starts unfiltered.
    table.setFilterRecord({});
    table.close();
}

QLabel* ReturnSheetEditor::groupLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

bool ReturnSheetEditor::editing(const DataSet& ds) {
    return ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert;
}

// Both scroll bars are reset, since a wide row can leave a page scrolled sideways.
void ReturnSheetEditor::ScrollPagesToTop() {
    for (const SheetPage& p : pages_) {
        p.scroll->verticalScrollBar()->setValue(0);
        p.scroll->horizontalScrollBar()->setValue(0);
    }
}

}  // namespace dv
