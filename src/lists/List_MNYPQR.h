#pragma once
// "Magán-nyugdíjpénztári lista": for a period and ranges of workplaces, payment places, employees and
// funds, the private pension fund payments of every member month by month (contribution base, member's
// fee, employee's and employer's supplementary fee), grouped by fund with a total per fund and a grand
// total. Built as a work table of one row per fund, employee and month.

#include <QDate>
#include <functional>
#include <memory>

#include "listkit/ListReportForm.h"
#include "listkit/QueryList.h"

namespace dv {

struct MnypSelection {
    int monthFrom = 0, monthTo = 0;
    QDate dateFrom, dateTo;
    QString workplaceFrom, workplaceTo, placeFrom, placeTo, employeeFrom, employeeTo;
    QString fundFrom, fundTo;          // blank: no bound
};

// The grouped payroll rows the work table is made of, every value bound.
ListStatement MnypStatement(const QString& payrollTable, const MnypSelection& s);
// Creates the work table and fills it from the statement on dm.Query1; `start` gets the row count and
// `step` runs once per row.
bool FillMnypTable(TDM1& dm, const QString& tableName, const MnypSelection& s,
                   const std::function<void(int)>& start = {}, const std::function<void()>& step = {});

class TList_MNYPQRForm : public ListReportForm {
public:
    TList_MNYPQRForm(TDM1& dm, MnypSelection selection);
    void QuickRep1BeforePrint() override;

private:
    MnypSelection selection_;
    DataSetRows rows_;
    Band* header_ = nullptr;
    std::array<long long, 5> group_{}, total_{};
};

}  // namespace dv
