#pragma once
// "Költségfelosztás": the employer's charges of one payroll month spread over the payroll items that
// caused them. Within each payment (employee and payment date) every item whose pay element is liable
// to a charge gets a share of that charge in proportion to its amount, each share rounded on its own to
// whole forints, so that the charges can be booked on the item's job number. The items with their
// shares are kept in a work table and printed by job number, with a total per job number and a grand
// total; with "Tételes :" off only the totals show.

#include <array>
#include <functional>
#include <memory>

#include "listkit/ListReportForm.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

namespace dv {

// The charges of one payment: base (B) and amount (A) of the first row of each charge code.
struct PaymentCharges {
    double b330 = 0, a330 = 0, b332 = 0, a332 = 0, b333 = 0, a333 = 0, a341 = 0, b327 = 0, a327 = 0, b328 = 0,
           a328 = 0, a336 = 0, a337 = 0, b339 = 0, a339 = 0, b351 = 0, a351 = 0, b324 = 0;
};

// The liability flags of an item's pay element ("I" = yes).
struct ChargeLiability {
    bool socialTax = false;    // JC_SZHAKOT
    bool employerTax = false;  // JC_MADOJKOT
    bool pension = false;      // JC_NYJKOT
    bool training = false;     // JC_SZAKKEPZES
};

// The nine shares of an item of amount X, in the order MTBJ_NYB, MTBJ_EB, MTBJ_EBP, MSTART10, MSTART20,
// MKORBIZJAR, MMAJ, MMNYPV, MSZAKKEP.
std::array<std::int64_t, 9> ChargeShares(const PaymentCharges& c, const ChargeLiability& l, double amount);

// Makes the empty work table of the shares; false (after the engine's own message) when it cannot be made.
bool CreateCostAllocationTable(const QString& databaseName, const QString& tableName);

// Fills the open work table with the month's items and their shares: `payments` is open on the month's
// payments (pTORZSSZAM, pKIFIZDAT), `items` is reopened for the items of each. `progress` is given 0 and
// the number of payments first, then the number done after each. A failure raises; the rows of the
// failed run are not committed.
void FillCostAllocationRows(Query& payments, Query& items, Table& table, int month,
                            const std::function<void(int done, int total)>& progress = {});

class TList_KoltsFelosztQRForm : public ListReportForm {
public:
    explicit TList_KoltsFelosztQRForm(TDM1& dm);
    void setSelection(const QString& monthText, bool itemized) {
        monthText_ = monthText;
        itemized_ = itemized;
    }
    void QuickRep1BeforePrint() override;

private:
    DataSetRows rows_;
    Band* header_ = nullptr;
    Band* group_ = nullptr;
    Band* detail_ = nullptr;
    QString monthText_;
    bool itemized_ = false;
    std::array<double, 12> groupSums_{}, totalSums_{};
};

}  // namespace dv
