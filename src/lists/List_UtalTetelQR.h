#pragma once
// "Utalandó tételek": recomputes the amount of every item to transfer from the payroll of a range of
// months and workplaces, stores it in the item, and prints the items with a non-zero amount grouped by
// bank account, with each account's total and the total to transfer in whole thousands of forints.
//
// An item sums the payroll rows of its pay element, each row once; an item linked to an employee field
// (UT_DOLGKAPCS, such as "DG_MNYP") only those of the employees whose master record now holds UT_AZON in
// that field. The field must be a column of the employee table and the value is bound, never written
// into the statement. Each item is recomputed in a transaction of its own; an item that cannot be
// recomputed is reported, left empty and not listed.

#include <QStringList>
#include <memory>

#include "listkit/QueryList.h"

namespace dv {

struct TransferRanges {
    int monthFrom = 0, monthTo = 0;
    QString workplaceFrom, workplaceTo;  // the workplace stored with the payroll row (SF_DGMHKOD)
};

// Recomputes and stores every item's amount; returns the messages of the items that failed.
QStringList RecalcTransferItems(TDM1& dm, const TransferRanges& r);

// The amount to transfer of an account: the items' amounts each rounded to whole forints, their sum in
// thousands rounded half away from zero, times 1000.
std::int64_t TransferAmount(std::int64_t roundedItemsTotal);

class TList_UtalTetelQRForm : public QueryListReport {
public:
    explicit TList_UtalTetelQRForm(TDM1& dm);
    void setEcho(const QString& workplaces, const QString& months) {
        workplaces_ = workplaces;
        months_ = months;
    }
    void QuickRep1BeforePrint() override;

private:
    QString workplaces_, months_;
    double groupSum_ = 0;
    std::int64_t TransferTotal = 0;
    QString lastLink_;
};

}  // namespace dv
