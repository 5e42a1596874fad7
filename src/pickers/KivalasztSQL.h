#pragma once
// The second code picker: chosen columns of any table through a query, with the caller's where clause,
// sorting by any column, type-ahead on the first column, from/to filters on it, and the whole record
// in a hint. The chosen record is left current in the source table; without a choice the source
// goes back to the record it stood on before.
#include <map>

#include "pickers/FilteredQuery.h"
#include "pickers/PickListForm.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/WhereClause.h"
#include "platform/ui/DbGrid.h"

class QListWidget;
class QMenu;
class QAction;
class QFrame;

namespace dv {

class TKivalasztSQLForm : public PickListForm {
    Q_OBJECT
public:
    explicit TKivalasztSQLForm(QWidget* owner = nullptr);
    ~TKivalasztSQLForm() override;

    // Fields are the listed columns of Source in order (every key field of Source among them, width 0
    // when not to be seen); a width of 0 hides a column. Where is a whole clause starting with "Where"
    // (values as placeholders with their values), or blank. Position 1 starts on Source's current record.
    void SqlPickListSetup(Table* source, const std::vector<Field*>& fields, const std::vector<qint16>& widths,
                          const WhereClause& where, int position);
    bool SqlPickListChosen() const { return chosen_; }

    // The filter items of the pop-up menu.
    void PupupClick(QAction* item);
    void PopupSzuroFeltetelekClick();
    void PopupTeljesTartalomClick();
    // Moves a column; the rows are then sorted by the columns in their new order.
    void DBGrid1ColumnMoved(int from, int to);
    void DBGrid1TitleClick(int column);

    Query& query() { return query_; }
    // The whole current source record, one "<label>: <value>" line per field.
    QString recordHint() const { return hint_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void followGrid() override { PositionSourceOnChoice(); }
    // The first column, prefix and any letter case; letters against a number or date find nothing.
    void searchTyped(const QString& text) override;

private:
    void PositionSourceOnChoice();
    void RefreshGridColumns();
    void BuildRecordHint();
    void FormClose();
    void openQuery();
    QString selectLine(const QStringList& names) const;

    QFrame* panel1_;
    DbGrid* grid_;
    QFrame* panel3_;
    QListWidget* listBox1_;
    QMenu* popup_;
    QAction *tol_, *ig_, *torles_, *szuroFeltetelek_, *teljesTartalom_;
    FilteredQuery filtered_{QStringLiteral("Szuro"), QStringLiteral(", ")};
    Query& query_ = filtered_.query();
    Table* source_ = nullptr;
    Bookmark startBookmark_;
    std::map<QString, int> widths_;  // by field name: pixels, -1 hidden
    QString hint_;
};

}  // namespace dv
