#pragma once
// "Adatszolgáltatás a pénztártagok pénztárválasztásáról": the employer's statement of the private
// pension fund that a member employee has chosen, one page per employee of the ranges whose fund code
// is set, from the employee table (not the payroll). Printed from a work table of 31 text fields, one
// row per employee, each value cut to its field's size. A fund code without a fund row prints an
// empty fund name; it never stops the sheets of the others.

#include <QString>
#include <functional>

#include "core/EngineSetup.h"
#include "listkit/ListReportForm.h"

namespace dv {

inline const QString& kFundChoiceStem = work_table::kFundChoice;

// The ranges and the correcting flag of one run.
struct FundChoiceSelection {
    QString workplaceFrom, workplaceTo, employeeFrom, employeeTo;
    bool correcting = false;  // "Javító, modosító adatszolgáltatás :"
};

// Creates the work table afresh; false (reported by the creation) when it cannot be made.
bool CreateFundChoiceTable(TDM1& dm, const QString& tableName);
// Fills it through dm.Table1, one row per member employee of the ranges; `rows` is told the count
// before the first row and `step` after each.
void FillFundChoiceTable(TDM1& dm, const QString& tableName, const FundChoiceSelection& selection,
                         const std::function<void(int rows)>& start, const std::function<void()>& step);

class TList_PenztarAdatszQRForm : public ListReportForm {
public:
    explicit TList_PenztarAdatszQRForm(TDM1& dm);

private:
    DataSetRows rows_;
};

}  // namespace dv
