#pragma once
// "Bevallás <year>. segédlet": a one-page aid for the monthly return over a range of payroll months and
// payment dates: the taxes and contributions the return declares, each summed from the company's rows
// by pay element code, the social-contribution-tax allowance effectively granted (per employee and
// month), and the statistical headcount of the period. It writes nothing.
//
// The headcount is computed by the selection window before the page is made: each counted employee adds
// his weekly hours / 40 for the share of the period he was employed. Employees of the legal but not the
// statistical headcount (DG_JOGIALL "I") are not counted; their rows still count in the sums.

#include <functional>
#include <memory>
#include <vector>

#include "listkit/QueryList.h"
#include "platform/base/Dates.h"
#include "platform/db/Query.h"

namespace dv {

// One counted employee as the headcount statement gives him.
struct HeadcountEmployee {
    DateTime entry = 0;  // DG_BELEPDAT; 0 when not set
    DateTime exit = 0;   // DG_KILEPDAT; 0 while employed
    double weeklyHours = 0;
};

// The headcount of one month of the year: the days of the month the employee was employed (from his
// entry day when he entered in that month, up to his exit day when he left in it) over the month's days.
long double MonthlyHeadcount(const std::vector<HeadcountEmployee>& employees, int year, int month);
// The headcount of the whole year: the days of the year less the days before the entry and after the
// exit, over the year's days.
long double YearlyHeadcount(const std::vector<HeadcountEmployee>& employees, int year);
// The headcount as the aid prints it: ten characters, two decimals, decimal comma.
QString HeadcountText(long double headcount);

// What the print handler gives the page besides the shared query's rows.
struct BevalSegSelection {
    int monthFrom = 0, monthTo = 0;
    QString monthFromText, monthToText;  // as the edits show them ("03")
    QString dateFrom, dateTo;            // "YYYY.MM.DD"
    long double headcount = 0;
};

class TList_BevalSegQRForm : public QueryListReport {
public:
    explicit TList_BevalSegQRForm(TDM1& dm);
    void setSelection(const BevalSegSelection& selection) { selection_ = selection; }

private:
    void fillPage(Band& band);
    BevalSegSelection selection_;
};

}  // namespace dv
