#pragma once
// The code-range lists of the master tables: payment places, workplaces, pay elements and employees
// between two codes. This part holds no widget: the members' descriptions, the listed table's name,
// the selection of the rows and the report that prints them; the selection windows sit on top of it.
//
// The codes are compared as text ("000010" to "000020" does not take "15"), the bounds are bound
// values, and the rows come ordered by the code.

#include <QString>
#include <memory>
#include <vector>

#include "platform/bands/DataSource.h"
#include "platform/bands/Report.h"
#include "report/ListPageHeader.h"

namespace dv {

class Database;
class DataSet;
class Query;

enum class CodeRangeKind { PaymentPlaces, Workplaces, PayElements, Employees };

struct CodeRangeColumn {
    QString heading;
    QString field;
    double left = 0;
    double width = 0;
    int line = 0;  // the detail's line (the employee list prints two)
    Align align = Align::Left;
};

struct CodeRangeMember {
    CodeRangeKind kind;
    QString windowClass;  // the selection window, "TList_TorzsKifhelyForm"
    QString caption;      // "Listázás/Kifizető hely"
    QString rangeLabel;   // "Kifizető hely (F2) :"
    QString mask;         // of the two range fields
    QString base;         // the listed table's base name, "KifHely"
    QString keyField;
    QString nameField;
    int pickKind = 0;
    int keyWidth = 0;
    int nameWidth = 0;
    QString hiddenPickField;  // a third pick-list column of width 0 (employees: the workplace)
    QString missingMessage;   // a range code that does not exist
    QString reportForm;       // "List_TorzsKifhelyQRForm": the stem of the PDF's name
    QString title;
    std::vector<CodeRangeColumn> columns;
    int lines = 1;
};

const CodeRangeMember& CodeRangeMemberOf(CodeRangeKind kind);

// The listed table of the company a handle's table name points at: "<base>_<company code>", built
// from the member's own base and a three-digit code only. Throws EngineError for any other name.
QString CodeRangeTableName(const CodeRangeMember& member, const QString& handleTableName);
// The company code of that name.
QString CodeRangeCompanyCode(const CodeRangeMember& member, const QString& handleTableName);

struct CodeRange {
    QString from;
    QString to;
};
// The first and the last code of the table in code order (both empty for an empty table).
CodeRange FullCodeRange(Database& db, const CodeRangeMember& member, const QString& table);

// Opens the query on the rows whose code lies between from and to (both included), ordered by the code.
void SelectCodeRange(Query& query, const CodeRangeMember& member, const QString& table, const QString& from,
                     const QString& to);

// The company's name and the user's name beside the title, the program's title and today's date.
ListHeaderTexts CodeRangeHeaderTexts(const std::shared_ptr<Database>& db, const QString& companyCode, const QString& title);

// A dataset's rows as a report reads them: every value as the text the field shows.
class DataSetRows : public DataSource {
public:
    explicit DataSetRows(DataSet& dataSet) : dataSet_(dataSet) {}
    void first() override;
    void next() override;
    void prior() override;
    bool eof() const override;
    QVariant value(const QString& field) const override;

private:
    DataSet& dataSet_;
};

// The list's report: A4 portrait, 10 mm margins, the shared header with the member's title and
// headings on every page, one detail (of one or two lines) per row.
std::unique_ptr<Report> BuildCodeRangeReport(const CodeRangeMember& member, const ListHeaderTexts& header,
                                             DataSource& rows);

}  // namespace dv
