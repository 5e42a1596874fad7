#pragma once
// "Eseti listák/Adatlap": the annual data sheets of a range of employees, three pages each (the
// income summed into the consolidated tax base; the separately taxed income and the other data; the
// family contribution allowance month by month with the receipt).

#include <functional>
#include <optional>
#include <vector>

#include "listkit/DataSetRows.h"
#include "listkit/ListReportForm.h"
#include "platform/db/Table.h"

namespace dv {

class Page;

// The three pages of every work-table row (the table open in the data module's general handle).
class TList_AdatlapQRForm : public ListReportForm {
public:
    explicit TList_AdatlapQRForm(TDM1& dm);
    void QuickRep1BeforePrint() override;

private:
    DataSetRows rows_;
};

// The run of the sheets: the work table made and filled by `fill`, the report shown by `show`, the
// handle given back. False when nothing was shown (the failure was shown).
bool RunAnnualDataSheet(TDM1& dm, const std::function<bool(const QString&)>& fill,
                        const std::function<void(TList_AdatlapQRForm&)>& show);

// Builds the work table of the employee range and returns every page at once (nullopt when nothing
// was printed; the failure was shown).
std::optional<std::vector<Page>> AnnualDataSheetPages(TDM1& dm, const QString& employeeFrom,
                                                      const QString& employeeTo);

}  // namespace dv
