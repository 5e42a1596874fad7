#pragma once
// Lists printed from a work table of their own (WorkTableList). The table is made afresh on every run
// in the year's database under a name that carries the workstation's name (so two workstations never
// share one), filled, and printed through the data module's general table handle. The run catches
// every failure: a failure while filling shows "HIBA történt a lista táblájának feltöltésekor! " (or
// the list's own first line) and prints nothing; a failure of the printing shows "HIBA történt a lista
// megjelenítésekor! "; both in an error box captioned "Üzenetkezelő". In every case the handle is closed
// and detached again, and the shared query is left closed and empty.

#include <QString>
#include <exception>
#include <functional>

namespace dv {

class TDM1;

struct WorkTableRun {
    QString stem;  // "List_<Name>"; the workstation's suffix is added
    // Creates the table (CreateParadoxTable, which reports its own failure) and fills it through
    // dm.Table1, which it finds closed and named after the table; false when nothing is to be printed.
    std::function<bool(TDM1& dm, const QString& tableName)> fill;
    // Previews the report over dm.Table1, open on the filled table and on its first row.
    std::function<void()> preview;
    QString fillFailure = QStringLiteral("HIBA történt a lista táblájának feltöltésekor! ");
};

// Returns true when the report was previewed.
bool RunWorkTableList(TDM1& dm, const WorkTableRun& run);

// Drops this workstation's work tables of every list (ListWorkTableStems) from the year's database: a
// list window calls it when it closes, so that no work table outlives the window that printed from it. A
// table that cannot be dropped now stays; the next run makes it afresh.
void DropListWorkTables(TDM1& dm);

// A failure's own text: the engine's message, or the exception's text.
QString FailureWhat(const std::exception& e);

// The message of a failure: the first line, a carriage return and the failure's own text.
QString WorkTableFailureText(const QString& firstLine, const QString& what);

}  // namespace dv
