#pragma once
// "Kifizetési lista levonásokkal": per employee and payment date the wage, the earnings, the income tax,
// the employee's contributions and the net amount, each the sum of a fixed set of pay element codes,
// with each employee's totals and a grand total. "Tételes :" prints the line of each payment date;
// without it only the employees and their totals show, though every date still counts.
//
// The report form owns its three queries: the employees, their payment dates, and the rows of those
// employees and dates, the last two ordered by employee and date so that the report walks them in step
// with the employees (one statement each for the whole list, not one per employee and date).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "listkit/QueryList.h"
#include "platform/db/Query.h"

namespace dv {

// The printed columns: heading and the pay element codes summed into it.
struct DeductionColumn {
    const char* heading;               // "%1": the rate of rateSetting, printed as the list is made
    std::vector<const char*> codes;
    const char* rateSetting = nullptr;  // the percent setting of value set "0" the column's items bear
};
extern const std::array<DeductionColumn, 8> kDeductionColumns;
using DeductionSums = std::array<std::int64_t, kDeductionColumns.size()>;
// The codes of each column, as texts.
const std::vector<std::vector<QString>>& DeductionColumnCodes();

// What the print handler gives the report: the three statements and the echo of the selection.
struct KifizJarulSelection {
    ListStatement employees;  // pDOLGOZO, DG_NEV
    ListStatement dates;      // pDOLGOZO2, pKIFIZDAT, by employee and date
    ListStatement rows;       // every field, by employee and date
    QString months, workplaces, employeesEcho;
    bool itemized = false;
};

class TList_KifizJarulQRForm : public OwnQueriesReport {
public:
    explicit TList_KifizJarulQRForm(TDM1& dm);
    void QuickRep1BeforePrint() override;

    // Opens the queries for the selection (releaseQueries() gives them back).
    void open(const KifizJarulSelection& selection);

    Query Query3;  // the employees
    Query Query1;  // the employees' payment dates
    Query Query2;  // the rows of the employees' payment dates

private:
    // Query1 onto the current employee's first payment date.
    void seekDates();
    // Whether Query1 stands on a payment date of the current employee.
    bool onEmployeesDate();
    // The column sums of the current payment date's rows; Query2 moves past them.
    std::vector<double> sumDate();

    KifizJarulSelection selection_;
    DataSetRows employee_{Query3};
    DataSetRows date_{Query1};
    DeductionSums employeeTotals_{};
    DeductionSums grandTotals_{};
};

}  // namespace dv
