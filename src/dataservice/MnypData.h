#pragma once
// The monthly data service of an employer to one private pension fund (MNYP): the two in-memory tables
// (one row per fund member of the month, one employer summary row), their compilation from the stored
// payroll, and the names of the three data files. No widgets: the window only passes its fields in.

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

#include "platform/base/Dates.h"
#include "platform/db/Schema.h"

namespace dv {

class MemTable;
class DataSet;
class TDM1;

// A compiled amount or count that does not fit its field. Cutting it would hand the fund a wrong
// number without notice, so the compilation or the file is refused with this text instead.
class NumberTooWideError : public std::runtime_error {
public:
    NumberTooWideError(const QString& field, const QString& value, int width);
    QString text() const { return QString::fromUtf8(what()); }
};

// The grid titles and widths of the member rows and of the summary row, in field order.
std::vector<FieldDef> MnypMemberFields();
std::vector<FieldDef> MnypSummaryFields();

// "jan" ... "dec"; any other number gives "".
QString MnypMonthExtension(int month);

// The percentage as the fund's records want it: three decimals, six characters, "0" on the left, a
// dot as the separator ("01.500"; a value of 100 or more keeps its first six characters, "100.00").
QString MnypPercentText(std::optional<double> percent);

// The day the relationship starts or ends within the month, YYYYMMDD, or "" when the dates say
// nothing of this month (empty dates count as outside it).
QString MnypMembershipStart(DateTime fundEntry, DateTime employmentStart, int year, int month);
QString MnypMembershipEnd(DateTime previousFundExit, DateTime employmentEnd, int year, int month);

struct MnypFileNames {
    QString folder;     // with a trailing separator
    QString subfolder;  // folder + "F00<company>/"
    QString header;
    QString item;
    QString control;
};
// Empty names but the folder when the company code or the trimmed fund code is blank.
MnypFileNames MakeMnypFileNames(const QString& folder, const QString& companyCode, const QString& year,
                                int month, const QString& fundCode);
QString FileNamePart(const QString& path);

struct MnypRequest {
    int month = 0;
    QString fundCode;         // as typed
    QString declarationKind;  // "", "F", "V", "A"
    QString declarationSort;  // "", "1", "2", "3"
    QString itemFileName;     // without its folder
    QDate today;
};

struct MnypProgress {
    std::function<void(const QString& phase)> phase;
    std::function<void(int position, int maximum)> step;
};

// The current company's code: characters 10 to 12 of the payroll table's name ("Szamfejt_001").
QString MnypCompanyCode(const TDM1& dm);

// Empties and fills both tables (opening them with their fields when closed). False when the current
// company's row is missing (the tables are then left as they were). Throws NumberTooWideError,
// StoredTextRefused (a control character in a member's or the company's stored data) and engine
// errors, leaving the rows compiled so far.
bool FillMnypTables(TDM1& dm, const MnypRequest& request, MemTable& members, MemTable& summary,
                    const MnypProgress& progress = {});

}  // namespace dv
