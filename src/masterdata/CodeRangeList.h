#pragma once
// The code-range lists of the master tables: payment places, workplaces, pay elements and employees
// between two codes. This part holds no widget: the members' descriptions, the listed table's name,
// the statement that selects the rows and the report form that prints them; the selection windows
// sit on top of it.
//
// The codes are compared as text ("000010" to "000020" does not take "15"), the bounds are bound
// values, and the rows come ordered by the code.

#include <QString>
#include <memory>
#include <vector>

#include "listkit/QueryList.h"
#include "platform/bands/Report.h"

namespace dv {

class Database;
class TDM1;

enum class CodeRangeKind { PaymentPlaces, Workplaces, PayElements, Employees };

struct CodeRangeColumn {
    QString heading;
    QString field;
    double left = 0;
    double width = 0;
    int line = 0;  // the detail's line (the employee list prints two)
    Align align = Align::Left;
};

// Made as `CodeRangeMember m{.kind = ...}` and filled in field by field: every field after the kind
// has its own initializer.
struct CodeRangeMember {
    CodeRangeKind kind;
    QString windowClass{};  // the selection window, "TList_TorzsKifhelyForm"
    QString caption{};      // "Listázás/Kifizető hely"
    QString rangeLabel{};   // "Kifizető hely (F2) :"
    QString mask{};         // of the two range fields
    QString base{};         // the listed table's base name, "KifHely"
    QString keyField{};
    QString nameField{};
    int pickKind = 0;
    int keyWidth = 0;
    int nameWidth = 0;
    QString hiddenPickField{};  // a third pick-list column of width 0 (employees: the workplace)
    QString missingMessage{};   // a range code that does not exist
    QString reportForm{};       // "List_TorzsKifhelyQRForm": the stem of the PDF's name
    QString title{};
    std::vector<CodeRangeColumn> columns{};
    int lines = 1;
};

const CodeRangeMember& CodeRangeMemberOf(CodeRangeKind kind);

// The listed table of the company a handle's table name points at: "<base>_<company code>", built
// from the member's own base and a three-digit code only. Throws EngineError for any other name.
QString CodeRangeTableName(const CodeRangeMember& member, const QString& handleTableName);

struct CodeRange {
    QString from;
    QString to;
};
// The first and the last code of the table in code order (both empty for an empty table).
CodeRange FullCodeRange(Database& db, const CodeRangeMember& member, const QString& table);

// The rows whose code lies between from and to (both included, trimmed, bound as values), ordered by
// the code.
ListStatement CodeRangeStatement(const CodeRangeMember& member, const QString& table, const QString& from,
                                 const QString& to);

// The list's report form (component name "List_Torzs<X>QRForm"): A4 portrait, 10 mm margins, the list
// page header with the member's title and its column headings on every page, one detail (of one or two
// lines) per row of the shared query.
class CodeRangeReportForm : public QueryListReport {
public:
    CodeRangeReportForm(TDM1& dm, CodeRangeKind kind);

    const CodeRangeMember& member() const { return member_; }

private:
    const CodeRangeMember& member_;
};

}  // namespace dv
