#pragma once
// What the pay item dialog computes, without the dialog: it prepares one row of the working copy, a new
// one (once a valid pay element code is given) or the current one for a change, proposes its amount from
// the pay element's method and its tax and contribution bases, and keeps the minimum contribution base
// of an employee who declares one. It neither posts nor cancels the row: the session does
// (PayrollSession::commitItem / cancelItem).
//
// The dialog calls the operation named after the field the user has just left; each returns false
// after telling the user what was wrong.
//
// An amount that cannot be computed (an earlier month that cannot be read for the absence fee, a
// setting or a method that is missing) is shown as an error and leaves the amount empty, not a figure
// nobody computed; the context notes it (preparedAmount), and the session will not save the month while
// the row holds it, until its amount is computed again.

#include <QString>
#include <functional>
#include <vector>

#include "platform/db/DataSet.h"

namespace dv {

class PayrollContext;

// Gives the pension-liable items of an employee who declares a minimum base the bases the dialog
// proposes, in the order of the working copy, as the month now stands: an item entered before an
// absence of its month, or before another item was deleted, bears what the month charges after the
// change. A benefit paid for days without insurance bears its amount; an item taken over from a
// recurring pay element keeps its base. Nothing for any other employee.
void ProposeMinimumBasesAgain(PayrollContext& ctx);

// The items of the month priced from the employee's record (methods 1, 2, 3, 4, 10: the base wage items,
// overtime, leave and absence pay, supplements on the wage) and then those priced from a base of the
// month's items (5, 11, 12), each priced again from the record of the month as it now stands, as the pay
// item dialog prices an item whose days, hours and percent are left, but only when what the row was
// priced with (PricedWith, kept beside it) differs from what it would be priced with now (PricingInputs):
// a record corrected after the month was computed, a pay element's method or percent, the company's
// hourly basis, the month's calendar or the absence fee's average of the months before, changed since,
// reaches every item it prices, and nothing else is priced over.
//   - an amount priced by the computation or the dialog takes the new price; one noted with the record
//     alone (before notes held every input) is priced again whatever changed;
//   - an amount the clerk typed stays (KeptTyped), said when what it stands on now prices it otherwise;
//     one noted with the record alone is said when the record changed, and is noted with every input;
//   - a row of unknown origin (stored before the origin was kept) whose amount is what the record prices
//     now is noted as priced; one whose amount differs stays and is said (KeptUnknown), the clerk's from
//     then on; a wage item without days and hours, or a percent item without percent, is left alone.
// A recurring element's payment (code below 270) is priced as its pass prices it, a row without a note
// counting as the pass's: the payments pass of a recomputation reaches only the codes above the one
// changed. The other recurring items (their passes run in every recomputation) and rows whose amount
// could not be computed are left out. Nothing for an employee who declares a minimum base (his amounts
// are the user's) or whose wage form prices nothing. Each item whose amount changed or whose kept amount
// differs from the new price is added to `changed`; what pricing raises is raised, the rows priced so far
// kept and added.
struct ItemPricedAgain {
    enum class Outcome { Priced, KeptTyped, KeptUnknown };
    Outcome outcome = Outcome::Priced;
    QString code;
    QString name;
    double before = 0;  // the amount the row held (and, when kept, holds)
    double after = 0;   // the amount the record prices now
};
void PriceWageItemsAgain(PayrollContext& ctx, std::vector<ItemPricedAgain>& changed);
// The rows of the working copy that PriceWageItemsAgain would take as of unknown origin (stored before
// notes were kept, not from a recurring element) and whose amount is what their method prices now, each
// noted as priced with what it is priced with now; no amount changes. A row whose price cannot be told
// (a PayrollError other than the absence fee's read) stays as it was. Returns the rows noted.
std::vector<Bookmark> NoteRowsPricedAsTheyStand(PayrollContext& ctx);
// The notice naming them: "<name> (<number>): … 102 Fizetett ünnep: 34783 Ft helyett 35652 Ft", then the
// amounts kept, each with what the record prices now, and how the clerk has one priced.
QString WageItemsPricedAgainText(const PayrollContext& ctx, const std::vector<ItemPricedAgain>& items);

class PayItemModel {
public:
    enum class Mode { New = 0, Modify = 1 };

    explicit PayItemModel(PayrollContext& ctx);

    // Sets the model up for a new item or for changing the working copy's current row.
    void UjJogcimBeallit(Mode mode);
    Mode mode() const { return mode_; }
    // True once a row is prepared (the code accepted, or modify mode): the value fields are enabled.
    bool valueEntry() const { return valueEntry_; }
    // The code of the item (the code field).
    const QString& code() const { return code_; }

    // Leaving the code field: an unknown code shows "Ez a kód nem létezik!" and is cleared; a known one
    // appends the row with its proposals. Only in new-item mode, before a row was appended.
    bool codeEntered(const QString& code);
    // Leaving the value fields: the amount and bases that follow from them.
    void daysEntered();
    void hoursOrPercentEntered();
    void amountEntered();
    void taxBaseEntered();
    // Leaving the workplace field: an unknown code shows "Ez a kód nem létezik!" and is cleared.
    bool workplaceEntered();
    // Tax base and contribution base of the row from its amount.
    void AlapSzamitas();
    // Whether the dialog may close: both period dates empty, or "Tól" not after "Ig". Otherwise shows
    // "A 'Tól' mezőnek kisebbnek kel lennie mint az 'Ig' mezőnek!".
    bool canClose() const;

    // The minimum-base values (0 for an employee who declares no minimum base): the month's minimum,
    // and the contribution bases and the pension-liable amounts of the month's other items (this
    // payment's other items and the month's other payments).
    bool minimumBaseEmployee() const;
    double minimumBase() const { return minimumBase_; }
    double basesSoFar() const { return basesSoFar_; }
    double pensionLiableSoFar() const { return pensionLiableSoFar_; }
    double proposedBase() const { return proposedBase_; }

private:
    // Runs what proposes the row's amount; see the class comment for a failure. True when computed.
    bool proposeAmount(const std::function<void()>& propose);
    bool computeAmount();
    // After the amount was typed or computed: a garnishment given by hand whose amount now differs from
    // the one it had when the dialog began is given a new order: the own amount a cut kept goes.
    void garnishmentAmountGiven();

    PayrollContext& ctx_;
    Mode mode_ = Mode::New;
    bool valueEntry_ = false;
    QString code_;
    double amountAtStart_ = 0;  // a changed row's amount when the dialog began
    double amountShown_ = 0;    // the amount as prepared or last computed
    double minimumBase_ = 0, basesSoFar_ = 0, pensionLiableSoFar_ = 0, proposedBase_ = 0;
};

}  // namespace dv
