#pragma once
// The code picker of the master tables: a copy of one of eight tables in a read-only grid, a
// type-ahead line above it, a choice by Enter or a click. After a choice the chosen record is current
// in the source table; without one the source table is back on the record it stood on before.
#include <array>

#include "pickers/PickListForm.h"
#include "platform/db/MemTable.h"
#include "platform/db/Table.h"
#include "platform/ui/DbGrid.h"

namespace dv {

// The tables a pick list can list, and the in-memory table it copies them into. The data module
// fills it with its own handles; a kind whose table is missing cannot be opened.
struct PickListSources {
    Table* valueSets = nullptr;       // kind 1
    Table* paymentPlaces = nullptr;   // kind 2
    Table* workplaces = nullptr;      // kind 3
    Table* payElements = nullptr;     // kind 4
    Table* employees = nullptr;       // kind 5
    Table* recurringItems = nullptr;  // kind 6
    Table* companies = nullptr;       // kind 7
    Table* occupations = nullptr;     // kind 8
    MemTable* copy = nullptr;         // the pick list's own copy of the listed rows
    Table* sourceOf(int kind) const;
};

class TDM1;
// The data module's tables for the eight kinds, and its RxMemory2 as the copy.
PickListSources DataModulePickListSources(TDM1& dm);
// F2 on a company code field: the company pick list (kind 7) over the data module's TableCegek;
// the chosen CG_KOD, or nullopt after Esc. The table is left as it was found (open or closed).
std::optional<QString> PickCompanyCode(TDM1& dm, QWidget* owner = nullptr);

// What a kind follows and searches: the key fields that position the source table, the field the
// type-ahead searches for each grid column, and the fields whose titles are carried to the copy.
struct PickListKind {
    QStringList keyFields;
    std::array<QString, 3> searchFields;
    QStringList labelFields;
};
// Kinds 1 to 8; nullptr for any other.
const PickListKind* PickListKindOf(int kind);

class TKivalasztForm : public PickListForm {
    Q_OBJECT
public:
    explicit TKivalasztForm(PickListSources sources, QWidget* owner = nullptr);
    ~TKivalasztForm() override;

    // Prepares a run. Filter (kind 1 only) is the value-set type to list; empty names add no column;
    // Position 1 starts on the source table's current record.
    void KivalasztBeallit(int kind, const QString& filter, const QString& fieldA, int widthA,
                          const QString& fieldB, int widthB, const QString& fieldC, int widthC, int position);
    // True when the last run ended with a choice.
    bool ErtekAtad() const { return chosen_; }
    // Moves the source table to the grid's current row (by the kind's key).
    void Raall();

protected:
    void showEvent(QShowEvent* event) override;
    void followGrid() override { Raall(); }
    // The bold column's search field, prefix and any letter case.
    void searchTyped(const QString& text) override;

private:
    // The type-ahead line over the grid, the grid of the given width, and the window around them.
    void placeWidgets(int gridWidth);
    void DBGrid1TitleClick(int column);
    void DBGrid1CellClick();
    void FormClose();

    PickListSources sources_;
    DbGrid* grid_;
    int kind_ = 0;
    Table* source_ = nullptr;
    Bookmark startBookmark_;
    int columnCount_ = 0;
    // The value-set table's filter as it was before a kind-1 run changed it.
    bool filterChanged_ = false;
    QString previousFilter_;
    bool previousFiltered_ = false;
};

// The master-table pick list with up to three columns (a width of 0 hides one); true when a row was
// chosen, which is then current on the data module's table of that kind.
bool RunPickColumns(TDM1& dm, QWidget* owner, int kind, const QString& fieldA, int widthA, const QString& fieldB,
                    int widthB, const QString& fieldC, int widthC, int position);

// The pick list of a kind with two columns (the value-set type as filter for kind 1); position 1 starts
// on the source table's current record. True when a row was chosen: it is then current on the data
// module's table of that kind.
bool RunPickList(TDM1& dm, QWidget* owner, int kind, const QString& filter, const QString& fieldA, int widthA,
                 const QString& fieldB, int widthB, int position);

}  // namespace dv
