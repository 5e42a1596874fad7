#pragma once
// The hourly correction of the absence fee: what the employee earned in the items marked for it over
// the six months before the payroll month, per hour of the items marked as divisor in those months.
// Before July the window reaches back into the previous year's payroll table of the company, when the
// company was taken over from the previous year (CG_NYITMOD "E", its code there in CG_ELOZOEVIKOD) and
// that year's database, found through the previous year's alias, holds the table. The previous year's
// rows are classified by this year's pay elements. Of an item that pays the hour's wage with a
// supplement (overtime at 150 %) only the supplement counts as amount: see SupplementShare.

#include <QString>
#include <optional>

#include "platform/base/Rounding.h"

namespace dv {

class PayrollContext;

// Months of the window for a payroll month: from..to in the previous and in this year (0..0: none).
struct AbsenceFeeWindow {
    int previousFrom = 0, previousTo = 0;
    int currentFrom = 0, currentTo = 0;
};
AbsenceFeeWindow AbsenceFeeMonths(int payrollMonth);

// The employee's fixed correction (DG_TAVDIJKORR) when he has one; otherwise the amounts over the hours
// of the window, 0 without hours. A read the engine refuses (a table without the fields, a file that
// cannot be read) raises AbsenceFeeReadError, so the computation stops instead of paying the fee
// without its correction; any other failure (an overflow, no memory) goes to the caller as it is.
// Within a pricing pass (PayrollContext::PricingPass) the months are read once and the value kept.
Fraction AbsenceFeeCorrection(PayrollContext& ctx);

// The share of an item's amount that counts as amount in the correction when its pay element pays the
// hour's own wage and a supplement in one item: its amount is its percent of the wage (the method, as
// JC_SZAMKEP, makes it so: AmountIsPercentOfWage) and the percent is above 100. Only the supplement is
// paid beyond the wage the fee already pays: (percent - 100) / percent, a third at 150 %, half at
// 200 %. None (the item counts whole) for any other element, one without a percent or whose method is
// no number among them.
std::optional<Rate> SupplementShare(const QString& method, std::optional<double> percent);

// The previous year's payroll table of the context's company as this year's statements name it: its
// folder attached to this year's database (the path bound as a value, so a folder named "O'Brien" reads
// as any other) and the table by that schema, "y1"."Szamfejt_007". The empty text when there is none
// (the company was not taken over, the alias or the table is missing). A previous-year code that is not
// three digits is reported and gives none. Throws EngineError when the folder cannot be attached.
QString PreviousYearPayrollTable(PayrollContext& ctx);

}  // namespace dv
