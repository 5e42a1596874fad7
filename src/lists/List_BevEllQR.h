#pragma once
// "Bevallás ellenőrző - Utalandó tételek": one list for two purposes, chosen by the month boxes. With no
// month ticked it is the return check: every tax and contribution of the monthly return with its twelve
// monthly sums and the year's sum, once by tax type (block B001) and once by the tax authority's
// collection account (block B002). With months ticked it is the list of items to transfer: block B002
// alone, the ticked months only, every account with its bank account, holder text and the amounts to
// transfer in thousands of forints.
//
// The company's sole trader (the employee whose tax identifier is the company's CG_EVADOAZ) has rows of
// his own; the other rows leave him out. The list is printed from a per-workstation work table.

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "listkit/DataSetRows.h"
#include "listkit/ListReportForm.h"

namespace dv {

// The thousand-forint values of twelve monthly amounts: each month's value is the cumulative sum in
// thousands, rounded half away from zero, less the values of the months before it; [12] is the total.
std::array<std::int64_t, 13> CumulativeThousandRounding(const std::array<double, 12>& months);

// What the building reads of the selection window.
struct BevEllSelection {
    QString workplaceFrom, workplaceTo;  // the employee's current workplace
    QString employeeFrom, employeeTo;
    std::array<bool, 12> months{};  // ticked months; none ticked: the return check
    QString soleTrader;             // the sole trader's employee number; empty when none was found
    bool withoutSoleTrader = false;  // "Egyéni Vállalkozó nélkül"
    bool anyMonth() const;
};

// Creates the work table afresh in the year's database; false (reported) on failure.
bool CreateBevEllTable(TDM1& dm, const QString& tableName);
// Writes every row of the work table; `step` runs once per summed row part. Throws on failure.
void FillBevEllRows(TDM1& dm, const QString& tableName, const BevEllSelection& s, const std::function<void()>& step);

class TList_BevEllQRForm : public ListReportForm {
public:
    explicit TList_BevEllQRForm(TDM1& dm);
    void setMonths(const std::array<bool, 12>& months) { months_ = months; }
    void QuickRep1BeforePrint() override;

private:
    bool anyMonth() const;
    DataSetRows rows_;
    std::array<bool, 12> months_{};
    Band* group_ = nullptr;
};

}  // namespace dv
