#pragma once
// The pay card's work table ("Bérkarton"): per employee one row for each pay element marked for the
// pay card that has payroll rows in the ranges, with the days, hours and amount of each month and of
// the year, and after them one row "Érv" "kedv" with the social-contribution-tax allowance effectively
// granted in each month. Every day, hour and amount is stored as a whole number, a half going to the
// even neighbour, each time a sum is added to a field. No widgets here: the window gives the progress
// of the two passes as callbacks.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "core/EngineSetup.h"
#include "listkit/QueryList.h"
#include "records/JobSeekerCertificate.h"

namespace dv {

class TDM1;

inline const QString& kPayCardStem = work_table::kPayCard;
// The code and name of the allowance row; "Érv" sorts after every pay element code.
inline const QString kAllowanceCode = QStringLiteral("Érv");
inline const QString kAllowanceName = QStringLiteral("kedv");

// One row of the work table: months 1 to 12 at 0 to 11, the year at 12.
struct PayCardRow {
    static constexpr std::size_t kYear = 12;
    QString employee, code, employeeName, elementName;
    std::array<std::int64_t, 13> days{}, hours{}, amounts{};
    bool allowance = false;  // its days and hours stay empty
};

// The work table's fields in their order, and its making (CreateParadoxTable, which reports its own
// failure).
QStringList PayCardFields();
bool CreatePayCardTable(TDM1& dm, const QString& tableName);

// The payroll rows of the pay elements on the pay card, summed by employee, code, month and workplace,
// in that order.
ListStatement PayCardStatement(const TDM1& dm, const CertificateRanges& ranges);

// Adds a sum to a stored whole number: the result is stored whole, a half going to the even neighbour.
void AddToWhole(std::int64_t& field, double value);

// The allowance row of one employee from his pay element rows: each month on its own.
PayCardRow AllowanceRowOf(const std::vector<PayCardRow>& employeeRows);

// Fills the work table while the statement's rows are read: each employee's rows, then his allowance
// row. Both progress bars step once per employee of the ranges. The shared query and the general handle
// are left closed and empty; failures pass to the caller.
void FillPayCardTable(TDM1& dm, const QString& tableName, const CertificateRanges& ranges,
                      const FillProgress& pass1 = {}, const FillProgress& pass2 = {});

}  // namespace dv
