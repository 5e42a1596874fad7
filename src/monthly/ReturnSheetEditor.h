#pragma once
// The common ground of the two return sheet editors: pages made from a table's own fields (one line
// per form row, its caption from the row-text table), drop-down fields bound like edits, the row
// captions filled when the window is shown, and the pages scrolled back to their tops.

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/MasterDataForm.h"

class QComboBox;
class QLabel;
class QBoxLayout;
class QScrollArea;
class QTabWidget;
class QWidget;

namespace dv {

class DataFieldBinding;
class DateEdit;
class Database;
class Field;
class FieldBinding;
class Table;

// Joins a drop-down to a text field: shows the field's value (the blank item for an empty one), and
// writes the chosen item, trimmed, while the dataset is edited; a choice made while browsing is undone.
class ComboFieldLink : public QObject {
    Q_OBJECT
public:
    ComboFieldLink(QComboBox* box, FieldBinding* binding);
    ~ComboFieldLink() override;
    void refresh();

private:
    QComboBox* box_;
    FieldBinding* binding_;
    bool refreshing_ = false;
};

// How the page of a table is made.
struct SheetPageSpec {
    QString caption;                      // the tab's caption, "1608-04"
    QString handle;                       // the page's hint: the handle's name, "TableMAB04"
    Table* table = nullptr;               // the table whose fields the page shows
    QStringList keyFields;                // shown elsewhere, left off the page
    QHash<QString, QString> captions;     // labels of the fields that are no form values
    QHash<QString, QStringList> choices;  // drop-down fields and their items
    QHash<QString, QString> masks;        // edit masks of text fields
    QHash<int, QString> rowCodes;         // a note beside a form row (the tax-type code)
    int amountDigits = 11;                // the input length of an amount
    int lastTag = 1;                      // the tag of the page's last field
    QString firstField;                   // focused on entering the page's editing; empty: the first shown
};

struct SheetPage {
    QWidget* page = nullptr;
    QScrollArea* scroll = nullptr;
    QWidget* panel = nullptr;
    Table* table = nullptr;
    QWidget* firstField = nullptr;
    QWidget* lastField = nullptr;
};

class ReturnSheetEditor : public MasterDataForm {
    Q_OBJECT
public:
    explicit ReturnSheetEditor(QWidget* owner = nullptr);
    ~ReturnSheetEditor() override;

    QTabWidget* PageControl1 = nullptr;

    // The editor of a field on a page (nullptr when the page shows no such field).
    QWidget* pageField(int page, const QString& field) const;
    const SheetPage& sheetPage(int index) const { return pages_.at(size_t(index)); }
    int pageCount() const { return int(pages_.size()); }

    // Each label of every page whose hint names a column of the row-text table gets its caption from
    // it. The table is read once for all the pages: a failure is told once and leaves the captions as
    // they are.
    void LabelRowsFromTextTable(Database& db);
    void ScrollPagesToTop();

protected:
    // Adds the page of a table to PageControl1; the fields are bound to pageDef.table.
    SheetPage& addSheetPage(const SheetPageSpec& pageDef);
    // A drop-down bound to a field of the dataset the window edits now.
    QComboBox* bindCombo(QComboBox* box, DataSet& dataSet, const QString& field, int tag = 0);
    // The edit of one field of the window's dataset: a date edit, a masked edit, a number or a text
    // edit by the field's type; nullptr (after telling it) for a type the editors do not handle.
    QWidget* fieldEditor(QWidget* parent, const Field& field, const SheetPageSpec& pageDef);

    // The period of the header group, TOL to IG, bound to the header: leaving either with a period that
    // ends before it starts says "Hibás intervallum!" and goes back to it.
    void addPeriodEdits(QWidget* parent, DataSet& header, DateEdit*& from, DateEdit*& to);
    // The kind of the header group: a drop-down of the 21 kinds, tag 1.
    QComboBox* addKindList(QWidget* parent, DataSet& header);
    // The header group's key is complete: month, both dates and the kind given.
    static bool headerKeyGiven(const QString& month, const DateEdit* from, const DateEdit* to, const QComboBox* kind);
    // Asks "Valóban törölni szeretné a rekordot és a hozzá tartozó összes lapot?" (No by default) and on Yes
    // deletes the header with its sheets' rows; a failure is told and changes nothing.
    void deleteHeaderWithSheets(Table& header, const std::vector<DataSet*>& sheets);
    // A writable table opened for the window, with its record filter; and closed again.
    static void openFiltered(Table& table, std::function<bool(DataSet&)> filter);
    static void closeFiltered(Table& table);
    static QLabel* groupLabel(const QString& text, QWidget* parent);
    static bool editing(const DataSet& ds);

    std::vector<SheetPage> pages_;

private:
    std::vector<std::unique_ptr<DataFieldBinding>> comboBindings_;
    QList<QObject*> links_;  // the links of the drop-downs and amount edits
};

// "Nem található a mező típusa: <name>" for each field of a type the editors do not handle.
void CheckFieldTypes(const DataSet& table);

}  // namespace dv
