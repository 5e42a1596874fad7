#pragma once
// "Járulék összesítő": for one payroll month what the payroll deducted and charged, in fifteen columns
// of two lines (a base over an amount), grouped by the employees' employment quality (DG_ALKMIN of the
// employee table), with a total line per group and a grand total. "Tételes :" prints a line per
// employee; without it the employee lines take no room but still add up.
//
// Landscape, three levels: the employment qualities, their employees, the employees' rows. The report
// form owns the three queries; the employees and the rows run in the order quality, employee number,
// so the report walks them in step with the groups (one statement each for the whole list).
//
// Every figure of an employee is rounded half away from zero once, and the rounded figures add up into
// the group and grand totals, held as 64-bit whole numbers so that a large company's bases cannot wrap.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "listkit/QueryList.h"
#include "platform/db/Query.h"

namespace dv {

// A column: its two header lines and the codes summed into its base line and its amount line.
struct ContributionColumn {
    const char* head1;
    const char* head2;                     // "%1": the rate of rateSetting, printed as the list is made
    std::vector<const char*> baseCodes;    // SF_JARALAP; empty: the line is not printed
    std::vector<const char*> amountCodes;  // SF_OSSZEG
    const char* rateSetting = nullptr;     // the percent setting of value set "0" the column's items bear
};
inline constexpr size_t kContributionColumnCount = 15;
extern const std::array<ContributionColumn, kContributionColumnCount> kContributionColumns;
// The column of the allowance effectively granted (negated), and the ones left blank.
inline constexpr size_t kAllowanceColumn = 11;

// The two lines of every column.
struct ContributionFigures {
    std::array<std::int64_t, kContributionColumnCount> base{};
    std::array<std::int64_t, kContributionColumnCount> amount{};
    ContributionFigures& operator+=(const ContributionFigures& o);
};

// What the print handler gives the report: the three statements and the echo of the selection.
struct JarulOsszSelection {
    ListStatement groups;     // pALKMIN, in code order
    ListStatement employees;  // pDOLGOZO, DG_NEV, DG_ALKMIN, by quality and number
    ListStatement rows;       // the employees' rows of the month, by quality and number
    QString month, workplaces, employeesEcho;
    bool itemized = false;
};

class TList_JarulOsszQRForm : public OwnQueriesReport {
public:
    explicit TList_JarulOsszQRForm(TDM1& dm);
    void QuickRep1BeforePrint() override;

    // Opens the queries for the selection (releaseQueries() gives them back).
    void open(const JarulOsszSelection& selection);

    Query Query3;  // the employment qualities
    Query Query1;  // the employees of the qualities
    Query Query2;  // the rows of the employees

private:
    // Whether Query1 stands on an employee of the current group.
    bool onGroupsEmployee();
    // The figures of Query1's current employee from his rows; Query2 moves past them.
    ContributionFigures sumEmployee();

    JarulOsszSelection selection_;
    QString group_;
    ContributionFigures groupTotals_;
    ContributionFigures grandTotals_;
};

}  // namespace dv
