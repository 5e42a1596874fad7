#include "payroll/PayItemModel.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/base/Dates.h"
#include "platform/base/Rounding.h"
#include "payroll/Contributions.h"
#include "payroll/InsuredPeriods.h"
#include "payroll/ItemAmounts.h"
#include "payroll/ItemRecords.h"
#include "payroll/MethodBases.h"
#include "payroll/PayrollChain.h"
#include "payroll/PayrollContext.h"
#include "payroll/PayrollErrors.h"
#include "payroll/PayrollFields.h"
#include "payroll/RecurringItems.h"
#include "platform/db/EngineError.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"

namespace dv {

namespace {

Field& F(PayrollContext& ctx, const FieldName& name) {
    return ctx.workingCopy().fieldByName(name);
}

bool Yes(const Record& r, const FieldName& field) {
    return r.text(field) == QLatin1String("I");
}

// JC_SZAZ of an element whose percentage is needed; an element without one cannot be scaled.
double Percent(const Record& pe) {
    if (pe.isNull(JC_SZAZ))
        throw PayrollError(QStringLiteral("A(z) %1 jogcímnek nincs százaléka!").arg(pe.text(JC_KOD)));
    return pe.number(JC_SZAZ);
}

void GoToNumber(MemTable& copy, qint64 number) {
    if (number != 0) copy.locate(SF_SORSZAM, number);
}

// The base the dialog proposes for a pension-liable item of an employee who declares a minimum base:
// the month's income so far with this item, raised to the minimum, less the bases the month's other
// items bear. Over the month's items the bases add up to the base the pension is charged on, which is
// what the return reports.
double ProposedBase(double amount, double incomeSoFar, double basesSoFar, double minimum) {
    return std::max(amount + incomeSoFar, minimum) - basesSoFar;
}

}  // namespace

void ProposeMinimumBasesAgain(PayrollContext& ctx) {
    if (!DeclaresMinimumBase(ctx.employee())) return;
    MemTable& copy = ctx.workingCopy();
    copy.checkBrowseMode();
    const Bookmark where = copy.bookmark();
    const double minimum = static_cast<double>(ComputeInsuredPeriods(ctx, 0));
    double income = ctx.totals().monthOtherPension.income;
    double bases = ctx.totals().monthOtherPensionItemBase;
    // Items taken over from a recurring pay element keep the base they came with and go first.
    const auto recurring = [&] { return !copy.fieldByName(SF_RJSORSZAM).isNull(); };
    const auto pensionItem = [&]() -> const Record* {
        const Record* pe = ctx.payElement(copy.fieldByName(SF_JCKOD).asString());
        return pe && Yes(*pe, JC_NYJKOT) ? pe : nullptr;
    };
    for (copy.first(); !copy.eof(); copy.next()) {
        const Record* pe = pensionItem();
        if (!pe || !recurring() || InterruptsInsurance(pe)) continue;
        income += F(ctx, SF_OSSZEG).asFloat();
        bases += F(ctx, SF_JARALAP).asFloat();
    }
    std::vector<std::pair<Bookmark, double>> changed;
    for (copy.first(); !copy.eof(); copy.next()) {
        const Record* pe = pensionItem();
        if (!pe || recurring()) continue;
        const double amount = F(ctx, SF_OSSZEG).asFloat();
        const double base = InterruptsInsurance(pe) ? amount : ProposedBase(amount, income, bases, minimum);
        if (!InterruptsInsurance(pe)) {
            income += amount;
            bases += base;
        }
        if (F(ctx, SF_JARALAP).asFloat() != base) changed.emplace_back(copy.bookmark(), base);
    }
    // Written after the walk: a posted row sorts the copy again.
    for (const auto& [row, base] : changed) {
        copy.gotoBookmark(row);
        copy.edit();
        F(ctx, SF_JARALAP).setAsFloat(base);
        copy.post();
    }
    if (where.valid() && copy.bookmarkValid(where)) copy.gotoBookmark(where);
}

namespace {

// The method of a pay element, -1 when its method is no number (its items are priced by nobody here).
int MethodOrNone(const Record& pe) {
    // No method: priced from no source.
    const std::optional<int> method = MethodIfNumber(pe);
    return method ? *method : -1;
}

// Whether a row of unknown origin (stored before its origin was kept) had its amount priced by its
// method, as far as the row shows: a wage item without days and hours, or a percent item without its
// percent, had its amount given, and the row is left as it is.
bool PricedByItsLook(PayrollContext& ctx, int method) {
    if (method == 4 || PricingSourceOf(method) == PricingSource::MonthItems)
        return F(ctx, SF_SZAZALEK).asFloat() != 0;
    return F(ctx, SF_NAP).asFloat() != 0 || F(ctx, SF_ORA).asFloat() != 0;
}

}  // namespace

void PriceWageItemsAgain(PayrollContext& ctx, std::vector<ItemPricedAgain>& changed) {
    const Record& e = ctx.employee();
    const QString form = e.text(DG_BERFORM);
    if (DeclaresMinimumBase(e) || (form != QLatin1String("1") && form != QLatin1String("2"))) return;
    MemTable& copy = ctx.workingCopy();
    copy.checkBrowseMode();
    if (copy.isEmpty()) return;
    const Bookmark where = copy.bookmark();
    // The earlier months the absence fee's correction reads are read once for all the month's items.
    const PayrollContext::PricingPass pass(ctx);
    // The items priced from the record first: the items priced from a base of the month's items take
    // their base from them (the base wage items for method 5).
    std::vector<Bookmark> fromRecord, fromItems;
    for (copy.first(); !copy.eof(); copy.next()) {
        // An item whose amount could not be computed waits for the clerk to compute it again.
        if (F(ctx, SF_OSSZEG).isNull()) continue;
        // A recurring element's item is priced by its own pass, but the payments pass of a recomputation
        // reaches only the codes above the one changed: a payment at or below it would keep what an
        // earlier record gave, so the recurring payments are priced here too. The other passes run in
        // every recomputation.
        const QString code = F(ctx, SF_JCKOD).asString();
        if (!F(ctx, SF_RJSORSZAM).isNull() && !CodeLess(code, QStringLiteral("270"))) continue;
        const Record* pe = ctx.payElement(code);
        if (!pe) continue;
        switch (PricingSourceOf(MethodOrNone(*pe))) {
            case PricingSource::Record:
                fromRecord.push_back(copy.bookmark());
                break;
            case PricingSource::MonthItems:
                fromItems.push_back(copy.bookmark());
                break;
            case PricingSource::None:
                break;
        }
    }
    const auto price = [&](const Bookmark& row) {
        copy.gotoBookmark(row);
        const QString code = F(ctx, SF_JCKOD).asString();
        const Record& pe = ctx.requirePayElement(code);
        const Field& sequence = F(ctx, SF_RJSORSZAM);
        const bool recurring = !sequence.isNull();
        ComputeMethodBase(ctx, code, recurring ? static_cast<int>(sequence.asInteger()) : 0);
        copy.gotoBookmark(row);
        const PricedWith was = ReadPricedWith(copy);
        const QString now = PricingInputs(ctx, pe);
        // Priced with what the row would be priced with now: nothing has changed for it. A price noted
        // with the record alone may stand on a setting, a calendar or an average changed since: it is
        // priced again, and named only if it changes.
        if (was.origin == AmountOrigin::Priced && !was.recordOnly && was.inputs == now) return;
        if (was.origin == AmountOrigin::Typed && NotedWithInputsNow(ctx, pe, was, now)) {
            // Typed with what it would be priced with now. A note of the record alone takes every input
            // as it now stands: a change before it goes unsaid, each one from now on is named.
            if (was.recordOnly) {
                copy.edit();
                NoteAmountOrigin(copy, now, AmountOrigin::Typed);
                copy.post();
            }
            return;
        }
        // A recurring item without a note was priced by its pass, as every computation prices it.
        if (was.origin == AmountOrigin::Unknown && !recurring && !PricedByItsLook(ctx, MethodOrNone(pe))) return;
        const double before = F(ctx, SF_OSSZEG).asFloat();
        const double after = ComputeItemAmount(ctx, pe);
        ItemPricedAgain::Outcome outcome = ItemPricedAgain::Outcome::Priced;
        if (was.origin == AmountOrigin::Typed)
            outcome = ItemPricedAgain::Outcome::KeptTyped;
        else if (was.origin == AmountOrigin::Unknown && !recurring && after != before)
            outcome = ItemPricedAgain::Outcome::KeptUnknown;
        copy.edit();
        try {
            if (outcome == ItemPricedAgain::Outcome::Priced && after != before) {
                F(ctx, SF_OSSZEG).setAsFloat(after);
                if (recurring) {
                    // As its pass fills a recurring payment's bases.
                    FillRecurringItemBases(ctx, pe, RecurringMode::Payments);
                } else if (IsBaseWageItem(code)) {
                    // As the computation proposes a base wage item: both bases are its amount.
                    F(ctx, SF_ADOALAP).setAsFloat(after);
                    F(ctx, SF_JARALAP).setAsFloat(after);
                } else {
                    PayItemModel(ctx).AlapSzamitas();
                }
            }
            // A kept amount is the clerk's from now on, told once: the next recomputation says it again
            // only when what it stands on changes again.
            const bool priced = outcome == ItemPricedAgain::Outcome::Priced;
            NoteAmountOrigin(copy, now, priced ? AmountOrigin::Priced : AmountOrigin::Typed);
            copy.post();
        } catch (...) {
            copy.cancel();
            throw;
        }
        if (after != before) changed.push_back({outcome, code, pe.text(JC_NEV), before, after});
    };
    for (const Bookmark& row : fromRecord) price(row);
    for (const Bookmark& row : fromItems) price(row);
    if (where.valid() && copy.bookmarkValid(where)) copy.gotoBookmark(where);
}

std::vector<Bookmark> NoteRowsPricedAsTheyStand(PayrollContext& ctx) {
    std::vector<Bookmark> noted;
    const Record& e = ctx.employee();
    const QString form = e.text(DG_BERFORM);
    if (DeclaresMinimumBase(e) || (form != QLatin1String("1") && form != QLatin1String("2"))) return noted;
    MemTable& copy = ctx.workingCopy();
    copy.checkBrowseMode();
    if (copy.isEmpty()) return noted;
    const PayrollContext::PricingPass pass(ctx);
    // The rows PriceWageItemsAgain would take as of unknown origin; a recurring element's payment is
    // priced by its pass anyway.
    std::vector<Bookmark> rows;
    for (copy.first(); !copy.eof(); copy.next()) {
        if (F(ctx, SF_OSSZEG).isNull() || !F(ctx, SF_RJSORSZAM).isNull()) continue;
        const Record* pe = ctx.payElement(F(ctx, SF_JCKOD).asString());
        if (!pe || PricingSourceOf(MethodOrNone(*pe)) == PricingSource::None) continue;
        if (ReadPricedWith(copy).origin != AmountOrigin::Unknown || !PricedByItsLook(ctx, MethodOrNone(*pe))) continue;
        rows.push_back(copy.bookmark());
    }
    for (const Bookmark& row : rows) {
        copy.gotoBookmark(row);
        const QString code = F(ctx, SF_JCKOD).asString();
        const Record& pe = ctx.requirePayElement(code);
        ComputeMethodBase(ctx, code, 0);
        copy.gotoBookmark(row);
        ItemPrice price;
        try {
            price = PriceCurrentRow(ctx, pe);
        } catch (const AbsenceFeeReadError&) {
            throw;
        } catch (const PayrollError&) {
            // What it would be priced with cannot be told (a schedule the calendar lacks): the row stays
            // of unknown origin, as it was.
            continue;
        }
        if (price.amount != F(ctx, SF_OSSZEG).asFloat()) continue;
        copy.edit();
        NoteAmountOrigin(copy, price.inputs, AmountOrigin::Priced);
        copy.post();
        noted.push_back(row);
    }
    return noted;
}

QString WageItemsPricedAgainText(const PayrollContext& ctx, const std::vector<ItemPricedAgain>& items) {
    using Outcome = ItemPricedAgain::Outcome;
    const auto lines = [&](Outcome outcome) {
        QStringList out;
        for (const ItemPricedAgain& i : items) {
            if (i.outcome != outcome) continue;
            const QString amounts = outcome == Outcome::Priced
                                        ? QStringLiteral("%1 Ft helyett %2 Ft")
                                        : QStringLiteral("%1 Ft maradt (a mostani értékkel %2 Ft)");
            out << QStringLiteral("%1 %2: ").arg(i.code, i.name.trimmed()) +
                       amounts.arg(RoundHalfAway(i.before)).arg(RoundHalfAway(i.after));
        }
        return out.join(QLatin1Char('\n'));
    };
    // What changed may be the employee's record, the pay element, a setting of the company, the calendar
    // or the absence fee's average: the notice names them all.
    const std::pair<Outcome, QString> parts[] = {
        {Outcome::Priced,
         QStringLiteral("a számítás a hónap alábbi tételeit a számításukhoz használt adatok (a dolgozó "
                        "törzsadatai, a jogcím, a cég beállítása, a naptár, a távolléti díj átlaga) mostani "
                        "értékével számolta újra:\n")},
        {Outcome::KeptTyped,
         QStringLiteral("a hónap alábbi tételeinek kézzel megadott összegét a számítás megtartotta, bár a "
                        "számításukhoz használt adatok mostani értékével más adódna:\n")},
        {Outcome::KeptUnknown,
         QStringLiteral("a hónap alábbi tételeinek korábban rögzített összegét a számítás megtartotta, mert "
                        "nem tudható, hogy a program számolta-e vagy kézzel adták meg, és a számításukhoz "
                        "használt adatok mostani értékével más adódna:\n")},
    };
    QStringList paragraphs;
    bool kept = false;
    for (const auto& [outcome, heading] : parts) {
        const QString list = lines(outcome);
        if (list.isEmpty()) continue;
        QString text = heading + list;
        // The first paragraph goes on after the employee's name; the others begin a sentence.
        if (!paragraphs.isEmpty()) text[0] = text[0].toUpper();
        paragraphs << text;
        kept = kept || outcome != Outcome::Priced;
    }
    if (kept)
        paragraphs << QStringLiteral("A megtartott összeget a tétel napjainak, óráinak vagy százalékának "
                                     "újbóli megadása (Módosít) számolja a mostani értékkel.");
    return QStringLiteral("%1 (%2): %3")
        .arg(ctx.employee().text(DG_NEV).trimmed(), ctx.employee().text(DG_TORZSSZAM),
             paragraphs.join(QStringLiteral("\n\n")));
}

PayItemModel::PayItemModel(PayrollContext& ctx) : ctx_(ctx) {}

bool PayItemModel::minimumBaseEmployee() const {
    return DeclaresMinimumBase(ctx_.employee());
}

void PayItemModel::UjJogcimBeallit(Mode mode) {
    mode_ = mode;
    valueEntry_ = false;
    ctx_.preparedAmount = PayrollContext::PreparedAmount::NotComputed;
    amountAtStart_ = amountShown_ = 0;
    code_.clear();
    MemTable& copy = ctx_.workingCopy();
    const qint64 s = copy.isEmpty() ? 0 : copy.fieldByName(SF_SORSZAM).asInteger();
    const qint64 excluded = mode == Mode::Modify ? s : 0;
    minimumBase_ = basesSoFar_ = pensionLiableSoFar_ = proposedBase_ = 0;
    if (minimumBaseEmployee()) {
        minimumBase_ = static_cast<double>(ComputeInsuredPeriods(ctx_, excluded));
        proposedBase_ = minimumBase_;
        SumContributionBases(ctx_, basesSoFar_, pensionLiableSoFar_, proposedBase_, excluded);
    }
    GoToNumber(copy, s);
    if (mode == Mode::Modify) {
        if (copy.isEmpty()) return;
        code_ = copy.fieldByName(SF_JCKOD).asString();
        ComputeMethodBase(ctx_, code_, static_cast<int>(copy.fieldByName(SF_RJSORSZAM).asInteger()));
        GoToNumber(copy, s);
        copy.edit();
        amountAtStart_ = amountShown_ = copy.fieldByName(SF_OSSZEG).asFloat();
        valueEntry_ = true;
    }
}

bool PayItemModel::codeEntered(const QString& text) {
    const QString code = text.trimmed();
    if (code.isEmpty() || mode_ != Mode::New || valueEntry_) return false;
    const Record* pe = ctx_.payElement(code);
    if (!pe) {
        ctx_.notify(QStringLiteral("Ez a kód nem létezik!"));
        code_.clear();
        return false;
    }
    code_ = code;
    ComputeMethodBase(ctx_, code, 0);
    MemTable& copy = ctx_.workingCopy();
    copy.append();
    const Record& e = ctx_.employee();
    F(ctx_, SF_MHKOD).setAsString(e.text(DG_MHKOD));
    F(ctx_, SF_MUNKSZAM).setAsString(e.text(DG_MUNKSZAM));
    F(ctx_, SF_GYUJTO).setAsString(e.text(DG_GYUJTO));
    if (Yes(*pe, JC_EHOLEV)) F(ctx_, SF_EHOSZAZLEV).setAsFloat(ctx_.settingNumber(QStringLiteral("52")));
    auto identify = [&] {
        FillItemHeader(ctx_);
        F(ctx_, SF_JCKOD).setAsString(pe->text(JC_KOD));
        F(ctx_, SF_JCTIPUS).setAsString(pe->text(JC_TIPUS));
        F(ctx_, SF_JCNEV).setAsString(pe->text(JC_NEV));
    };
    if (minimumBaseEmployee()) {
        // The amount is the user's to give; days and the proposed base are filled in. A benefit paid
        // for days without insurance bears its own amount, not yet given.
        F(ctx_, SF_NAP).setAsInteger(CountWorkdays(ctx_));
        if (!InterruptsInsurance(pe)) F(ctx_, SF_JARALAP).setAsFloat(proposedBase_);
        identify();
    } else if (code == QLatin1String("100") || code == QLatin1String("102")) {
        const bool priced = proposeAmount([&] {
            if (code == QLatin1String("100"))
                AddItemWorkdays(ctx_, code);
            else
                AddItemPaidHolidays(ctx_, code);
        });
        if (!priced) identify();  // the wage item stopped before it was named
    } else {
        F(ctx_, SF_JCKOD).setAsString(code);
        proposeAmount([&] { PriceItem(ctx_, *pe); });
        identify();
    }
    amountShown_ = F(ctx_, SF_OSSZEG).asFloat();
    valueEntry_ = true;
    return true;
}

bool PayItemModel::proposeAmount(const std::function<void()>& propose) {
    QString failure;
    try {
        // Priced now and noted so (PriceItem), from what it stands on as it stands: a later recomputation
        // prices it again only when that changes.
        propose();
        ctx_.preparedAmount = PayrollContext::PreparedAmount::Computed;
        amountShown_ = F(ctx_, SF_OSSZEG).asFloat();
        garnishmentAmountGiven();
        return true;
    } catch (const PayrollError& e) {
        failure = e.message();
    } catch (const EngineError& e) {
        failure = e.message();
    } catch (const SilentAbort&) {
        // told already
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    F(ctx_, SF_OSSZEG).clear();
    ctx_.preparedAmount = PayrollContext::PreparedAmount::Failed;
    if (!failure.isEmpty()) ctx_.notifier().message(failure, NoticeKind::Error);
    return false;
}

bool PayItemModel::computeAmount() {
    return proposeAmount([&] { PriceItem(ctx_, ctx_.requirePayElement(code_)); });
}

void PayItemModel::daysEntered() {
    if (!valueEntry_) return;
    // The hours follow the days given; an item given no days (a deduction, a garnishment) has no hours.
    if (!F(ctx_, SF_NAP).isNull())
        F(ctx_, SF_ORA).setAsFloat(F(ctx_, SF_NAP).asFloat() * ctx_.employee().number(DG_NAPIKOTORA));
    if (computeAmount()) AlapSzamitas();
}

void PayItemModel::hoursOrPercentEntered() {
    if (!valueEntry_) return;
    if (computeAmount()) AlapSzamitas();
}

void PayItemModel::amountEntered() {
    if (!valueEntry_) return;
    const double amount = F(ctx_, SF_OSSZEG).asFloat();
    if (amount != amountShown_) {
        // The clerk's amount: no recomputation prices it over.
        if (const Record* pe = ctx_.payElement(F(ctx_, SF_JCKOD).asString())) NoteTyped(ctx_, *pe);
        amountShown_ = amount;
        garnishmentAmountGiven();
    }
    AlapSzamitas();
}

void PayItemModel::garnishmentAmountGiven() {
    MemTable& copy = ctx_.workingCopy();
    if (mode_ != Mode::Modify || !copy.fieldByName(SF_RJSORSZAM).isNull()) return;
    if (F(ctx_, SF_OSSZEG).asFloat() == amountAtStart_) return;
    const Record* pe = ctx_.payElement(F(ctx_, SF_JCKOD).asString());
    if (pe && pe->text(JC_TIPUS) == QLatin1String("4")) F(ctx_, GarnishmentOrderAmountField()).clear();
}

void PayItemModel::taxBaseEntered() {
    if (!valueEntry_ || minimumBaseEmployee()) return;
    const Record* pe = ctx_.payElement(F(ctx_, SF_JCKOD).asString());
    if (pe && Yes(*pe, JC_SZJAKOT)) F(ctx_, SF_JARALAP).setAsFloat(F(ctx_, SF_ADOALAP).asFloat());
}

bool PayItemModel::workplaceEntered() {
    const QString code = F(ctx_, SF_MHKOD).asString().trimmed();
    if (code.isEmpty() || ctx_.workplace(code)) return true;
    ctx_.notify(QStringLiteral("Ez a kód nem létezik!"));
    F(ctx_, SF_MHKOD).setAsString(QString());
    return false;
}

void PayItemModel::AlapSzamitas() {
    const double amount = F(ctx_, SF_OSSZEG).asFloat();
    const QString rowCode = F(ctx_, SF_JCKOD).asString();
    if (minimumBaseEmployee()) {
        const Record* pe = ctx_.payElement(code_.isEmpty() ? rowCode : code_);
        if (pe && (Yes(*pe, JC_NYJKOT) || Yes(*pe, JC_EVAKOT))) {
            // The item bears what the month charges on it, in January as in any month. A benefit paid
            // for days without insurance (sick pay, child care aid) bears its own amount beside the
            // minimum of the days insured.
            const double base = InterruptsInsurance(pe)
                                    ? amount
                                    : ProposedBase(amount, pensionLiableSoFar_, basesSoFar_, minimumBase_);
            F(ctx_, SF_JARALAP).setAsFloat(base);
        }
        if (rowCode == QLatin1String("210")) F(ctx_, SF_JARALAP).setAsFloat(amount);
        F(ctx_, SF_ADOALAP).setAsFloat(static_cast<double>(RoundHalfAway(amount)));
        return;
    }
    if (CodeLess(rowCode, QStringLiteral("280"))) {
        const Record& pe = ctx_.requirePayElement(rowCode);
        const QString kindText = ctx_.employee().text(DG_ALKMIN).trimmed();
        bool ok = false;
        const int kind = kindText.toInt(&ok);
        if (!ok) throw PayrollError(QStringLiteral("Az alkalmazás minősége nem szám: \"%1\"").arg(kindText));
        auto both = [&](double value) {
            F(ctx_, SF_ADOALAP).setAsFloat(value);
            F(ctx_, SF_JARALAP).setAsFloat(value);
        };
        auto scaled = [&] {
            return static_cast<double>(ApplyRate(amount, PercentRate(Percent(pe))));
        };
        if (kind == 6) {
            if (Yes(pe, JC_ELKULADO)) both(scaled());
        } else if (kind == 9) {
            both(scaled());
        } else if (pe.text(JC_SZAMKEP) == QLatin1String("08") && Percent(pe) < 100) {
            both(scaled());
        } else {
            both(static_cast<double>(RoundHalfAway(amount)));
        }
        return;
    }
    if (F(ctx_, SF_JCTIPUS).asString() == QLatin1String("F"))
        F(ctx_, SF_ADOALAP)
            .setAsFloat(static_cast<double>(RoundHalfAway(-static_cast<long double>(amount))));
}

bool PayItemModel::canClose() const {
    MemTable& copy = ctx_.workingCopy();
    if (!copy.active() || (copy.isEmpty() && copy.state() == DataSetState::Browse)) return true;
    const QString from = DateToTextOrEmpty(copy.fieldByName(SF_TOL).asDateTime());
    const QString to = DateToTextOrEmpty(copy.fieldByName(SF_IG).asDateTime());
    if (from.isEmpty() && to.isEmpty()) return true;
    if (!from.isEmpty() && from <= to) return true;
    ctx_.notify(QStringLiteral("A 'Tól' mezőnek kisebbnek kel lennie mint az 'Ig' mezőnek!"));
    return false;
}

}  // namespace dv
