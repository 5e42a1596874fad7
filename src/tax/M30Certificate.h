#pragma once
// The yearly income certificate (M30): one record per employee in the company's M30 table, holding
// the certificate's amounts by form row and column ("M30_S<row><column>").
//
// The compilation rebuilds the certificates of the employees a run selects from the year's payroll
// rows: each row is added into the employee's certificate by its pay element's certificate row,
// column and cost flag, then the derived rows are computed once. The editor recomputes the derived
// rows on every save, but only the steps that give the same result however often they run: the two
// steps that subtract a row from their own target (the union fee out of row 1, the contribution
// allowance out of row 610) belong to the compilation alone, or every save would take them off again.
//
// The compilation is one change: it deletes only the certificates it rebuilds (the employees with
// payroll rows inside both the employee and the workplace range) and writes the new ones in one
// transaction, so a run that fails leaves the previous certificates.

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/base/Dates.h"

namespace dv {

class DataSet;
class TDM1;

// The integer fields of one certificate by name; a field that is not in the map is null.
using M30Values = QHash<QString, std::int64_t>;

enum class M30DerivedSteps {
    All,         // on a freshly accumulated certificate, once
    Repeatable,  // on a saved certificate: without the two subtracting steps
};

// Fills the derived fields of the certificate; a null field reads as 0 and every result is stored.
// IntOverflowError when a result leaves the 32-bit range of the fields.
void CalcM30DerivedRows(M30Values& values, M30DerivedSteps steps);

// One payroll row of the compilation with its pay element's certificate codes.
struct M30PayrollRow {
    QString employee;
    QString code;           // SF_JCKOD
    int month = 0;          // SF_HONAP
    double amount = 0;      // SF_OSSZEG
    double taxBase = 0;     // SF_ADOALAP
    double contributionBase = 0;  // SF_JARALAP
    QString row;            // JC_ADOELSOR as decimal text
    QString column;         // JC_ADOELOSZ
    QString costFlag;       // JC_ADOELKTG
    QString kindOfEmployment;  // DG_ALKMIN (the month rows take every kind alike)
};

// Adds the row into the certificate. Returns the name of the field the certificate lacks when the
// pay element's row or column names none; the additions made before it stay.
std::optional<QString> AccumulateM30Row(M30Values& values, const M30PayrollRow& row);

// Whether the name is an integer field of the certificate.
bool IsM30AmountField(const QString& name);

// The integer fields of the data set's current record, and back (fields not in the map are emptied).
M30Values ReadM30Record(DataSet& record);
void WriteM30Record(const M30Values& values, DataSet& record);

struct M30CompilationSelection {
    QString workplaceFrom, workplaceTo, employeeFrom, employeeTo;
    QString year;  // the processing year, "2016"
};

// An employee of the selection whose year the run did not certify: one who left before the year's
// last day, with his exit.
struct M30LeftOut {
    QString number, name;
    DateTime exit = 0;
};

struct M30CompilationResult {
    int certificates = 0;
    // "A <employee> Törzsszámú dolgozónak a <code> kódú jogcím ..." for each payroll row whose
    // certificate address names no field, in the order of the rows.
    QStringList rowMessages;
    // In employee-number order.
    std::vector<M30LeftOut> leftOut;
};

// The closing message of a run: "Az összesítés befejeződött!", and when someone was left out, who, why
// and where the papers of a leaver are printed (thirty by name, the rest counted).
QString M30CompilationDoneText(const M30CompilationResult& result);

// Rebuilds the certificates of the selection (the company's M30 handle is left closed). Engine errors
// and IntOverflowError reach the caller after the transaction has been rolled back.
M30CompilationResult CompileM30(TDM1& dm, const M30CompilationSelection& selection);

}  // namespace dv
