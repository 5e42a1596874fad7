#include "monthly/PayElementRules.h"

#include <QRegularExpression>
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/base/Rounding.h"

namespace dv {

namespace {

QVariant OrZero(const QVariant& v) {
    return v.isNull() ? QVariant(0.0) : v;
}

RowMode CertificateMode(const PersonSheets& person) {
    return person.certificate && !person.onePeriod ? RowMode::EmptyRow : RowMode::FirstRow;
}

// The first slot of rows first..last whose column is still empty in the table's first row; the last
// slot when all are taken (its values then go to the next row), the first when the table has no row.
int ChooseSlot(const SheetRows& t, int first, int last, QChar column) {
    int p = first;
    if (t.rows.empty()) return p;
    while (p < last && !t.value(0, QStringLiteral("S%1%2").arg(p).arg(column)).isNull())
        ++p;
    return p;
}

struct Pair {
    const char* target;
    const char* also;
    enum Source { TaxBase, ContributionBase, Amount } source;
    bool certificateMode;
};

// Fields whose amount carries a base into a neighbouring field of the same table.
const Pair kPairs[] = {
    {"S301B", "S301D", Pair::TaxBase, false},          {"S302B", "S302D", Pair::TaxBase, false},
    {"S305B", "S305D", Pair::TaxBase, false},          {"S306B", "S306D", Pair::TaxBase, false},
    {"S307B", "S307D", Pair::TaxBase, false},          {"S307B", "S306B", Pair::Amount, false},
    {"S307B", "S306D", Pair::TaxBase, false},          {"S310B", "S310D", Pair::TaxBase, false},
    {"S311B", "S311D", Pair::TaxBase, false},          {"S386C", "S385C", Pair::ContributionBase, false},
    {"S363B", "S363C", Pair::TaxBase, false},          {"S366B", "S366C", Pair::TaxBase, false},
    {"S367B", "S367C", Pair::TaxBase, false},          {"S421B", "S421D", Pair::TaxBase, false},
    {"S567C", "S564C", Pair::ContributionBase, true},  {"S571C", "S568C", Pair::ContributionBase, true},
    {"S573C", "S572C", Pair::ContributionBase, true},  {"S557C", "S556C", Pair::ContributionBase, true},
    {"S639C", "S639A", Pair::ContributionBase, false}, {"S640C", "S640A", Pair::ContributionBase, false},
    {"S641C", "S641A", Pair::ContributionBase, false}, {"S652C", "S652A", Pair::ContributionBase, false},
    {"S662C", "S662A", Pair::ContributionBase, false}, {"S663C", "S663A", Pair::ContributionBase, false},
    {"S416C", "S415C", Pair::ContributionBase, false}, {"S418C", "S417C", Pair::ContributionBase, false},
    // The 15 % pension contribution of service charges beside the service charges it is charged on.
    {"S559C", "S558C", Pair::ContributionBase, true},
};

// Which of the special rules an item meets: the same for every sheet, so worked out once per item.
struct ItemRules {
    bool code155 = false;
    bool absence = false;
    bool childcare205 = false;
    bool childcare210 = false;
    bool certificate = false;  // 136, 138
    bool pension = false;
    bool noPayInsured = false;  // 147, 195 without an amount, of an insured person
    bool code334 = false, code334A = false, code334B = false, code327P = false;
    bool trainingContribution = false;  // 351, and 394 of the father's days
    bool code281A = false, code281B = false, code315 = false;
};

ItemRules ClassifyItem(const PayrollItem& item, const PersonFacts& facts) {
    const QString& code = item.code;
    const QString& childcare = facts.childcareAlongside;
    const QVariant amount = OrZero(item.amount);
    ItemRules r;
    r.code155 = code == QLatin1String("155") || code == QLatin1String("155A");
    // Absences: a period without contribution, except the childcare fees drawn alongside work.
    r.absence =
        (item.contribution > QLatin1String("00") && code != QLatin1String("205") && code != QLatin1String("210")) ||
        (code == QLatin1String("205") && childcare != QLatin1String("1") && childcare != QLatin1String("3")) ||
        (code == QLatin1String("210") && childcare != QLatin1String("2") && childcare != QLatin1String("3"));
    r.childcare205 = code == QLatin1String("205") && (childcare == QLatin1String("1") || childcare == QLatin1String("3"));
    r.childcare210 = code == QLatin1String("210") && (childcare == QLatin1String("2") || childcare == QLatin1String("3"));
    r.certificate = code == QLatin1String("136") || code == QLatin1String("138");
    // The month's pension base. A member on a declared minimum base was charged on the month's minimum,
    // which only the month's pension items (700A, 701A) hold whatever the order its payments were
    // entered in: his pay items bear the bases proposed as the month stood when each was entered (an
    // item paid before the month's sick pay kept the whole month's minimum).
    r.pension = facts.minimumBase ? (code == QLatin1String("700A") || code == QLatin1String("701A"))
                                  : facts.pensionLiable && item.pension == QLatin1String("I");
    r.noPayInsured = (code == QLatin1String("147") || code == QLatin1String("195")) &&
                     HasInsuranceSheet(facts.insuranceCode) && amount.toDouble() == 0;
    r.code334 = code == QLatin1String("334");
    r.code334A = code == QLatin1String("334A");
    r.code334B = code == QLatin1String("334B");
    r.trainingContribution = code == QLatin1String("351") || code == QLatin1String("394");
    r.code327P = code == QLatin1String("327P");
    r.code281A = code == QLatin1String("281A") && !item.from.isNull() && !item.to.isNull();
    r.code281B = code == QLatin1String("281B") && !item.amount.isNull();
    r.code315 = code == QLatin1String("315");
    return r;
}

void ApplySpecialRules(PersonSheets& person, SheetRows& t, const PayrollItem& item, const PersonFacts& facts,
                       const ItemRules& rules) {
    const SheetKey& key = person.key;
    const auto add = [&](const QString& field, RowMode mode, const QVariant& v) {
        AddSheetValue(field, t, key, mode, 1, SheetOp::Add, SourceType::Number, v);
    };
    const auto setText = [&](const QString& field, RowMode mode, const QString& v) {
        AddSheetValue(field, t, key, mode, 1, SheetOp::Set, SourceType::Text, v.isEmpty() ? QVariant() : QVariant(v));
    };
    const auto setDate = [&](const QString& field, RowMode mode, const QVariant& v) {
        AddSheetValue(field, t, key, mode, 1, SheetOp::Set, SourceType::Date, v);
    };
    const QVariant amount = OrZero(item.amount);

    if (rules.code155) add(QStringLiteral("S465A"), RowMode::FirstRow, OrZero(item.taxBase));
    if (rules.absence && t.schema->has(QStringLiteral("S526A"))) {
        const int p = ChooseSlot(t, 526, 538, QLatin1Char('B'));
        setText(QStringLiteral("S%1A").arg(p), RowMode::EmptyRow, item.contribution);
        setDate(QStringLiteral("S%1B").arg(p), RowMode::EmptyRow, item.from);
        setDate(QStringLiteral("S%1C").arg(p), RowMode::EmptyRow, item.to);
    }
    if (rules.childcare205) {
        setDate(QStringLiteral("S544B"), RowMode::EmptyRow, item.from);
        setDate(QStringLiteral("S544C"), RowMode::EmptyRow, item.to);
    }
    if (rules.childcare210) {
        setDate(QStringLiteral("S545B"), RowMode::EmptyRow, item.from);
        setDate(QStringLiteral("S545C"), RowMode::EmptyRow, item.to);
    }
    if (rules.certificate && person.onePeriod) {
        // The one row's period: the first one named.
        person.certificate = true;
        for (const auto& [field, day] : {std::pair{QStringLiteral("L08_BIZTOL"), item.from},
                                         std::pair{QStringLiteral("L09_BIZTOL"), item.from},
                                         std::pair{QStringLiteral("L08_BIZIG"), item.to},
                                         std::pair{QStringLiteral("L09_BIZIG"), item.to}})
            if (t.rows.empty() || t.value(0, field).isNull()) setDate(field, RowMode::FirstRow, day);
    } else if (rules.certificate) {
        person.certificate = true;
        setDate(QStringLiteral("L08_BIZTOL"), RowMode::EmptyRow, item.from);
        setDate(QStringLiteral("L09_BIZTOL"), RowMode::EmptyRow, item.from);
        setDate(QStringLiteral("L08_BIZIG"), RowMode::EmptyRow, item.to);
        setDate(QStringLiteral("L09_BIZIG"), RowMode::EmptyRow, item.to);
    }
    if (rules.pension) add(QStringLiteral("S574C"), CertificateMode(person), OrZero(item.contributionBase));
    if (rules.noPayInsured) setText(QStringLiteral("L09_NEMURESLAP"), RowMode::FirstRow, QStringLiteral("I"));
    if (rules.code334) add(QStringLiteral("L09_BERKIVJUT"), RowMode::FirstRow, amount);
    if (rules.code334A) add(QStringLiteral("L09_BKJEHO"), RowMode::FirstRow, amount);
    if (rules.code334B) add(QStringLiteral("L09_BKJEHOKEDV"), RowMode::FirstRow, amount);
    if (rules.trainingContribution) {
        add(QStringLiteral("L09_SZAKKEPZESIALAP"), RowMode::FirstRow, OrZero(item.contributionBase));
        add(QStringLiteral("L09_SZAKKEPZESI"), RowMode::FirstRow, amount);
    }
    if (rules.code327P && t.schema->has(QStringLiteral("S662A"))) {
        if (!facts.cap327P)
            throw std::runtime_error(
                "Az értékkészlet \"0\" típusú \"61\" értéke nincs kitöltve, a \"327P\" jogcím nem számolható el!");
        add(QStringLiteral("S662A"), RowMode::FirstRow, std::min(amount.toDouble(), *facts.cap327P));
    }
    if (rules.code281A && t.schema->has(QStringLiteral("S700A"))) {
        const int p = ChooseSlot(t, 700, 715, QLatin1Char('B'));
        setText(QStringLiteral("S%1A").arg(p), RowMode::EmptyRow, facts.employmentKind);
        setDate(QStringLiteral("S%1B").arg(p), RowMode::EmptyRow, item.from);
        setDate(QStringLiteral("S%1C").arg(p), RowMode::EmptyRow, item.to);
        AddSheetValue(QStringLiteral("S%1D").arg(p), t, key, RowMode::EmptyRow, 1, SheetOp::Set, SourceType::Number,
                      item.to.toDouble() - item.from.toDouble() + 1);
        add(QStringLiteral("S%1E").arg(p), RowMode::EmptyRow, amount);
    }
    if (rules.code281B && t.schema->has(QStringLiteral("S700F"))) {
        const int p = ChooseSlot(t, 700, 715, QLatin1Char('F'));
        add(QStringLiteral("S%1F").arg(p), RowMode::EmptyRow, amount);
    }
    if (rules.code315)
        AddSheetValue(QStringLiteral("S340B"), t, key, RowMode::FirstRow, 1, SheetOp::Subtract, SourceType::Number,
                      amount);
}

void ApplyGenericRule(PersonSheets& person, SheetRows& t, const PayrollItem& item, const QString& target,
                      const std::vector<const Pair*>& pairs) {
    for (const Pair* p : pairs) {
        const Pair& pair = *p;
        const QVariant& source = pair.source == Pair::TaxBase            ? item.taxBase
                                 : pair.source == Pair::ContributionBase ? item.contributionBase
                                                                         : item.amount;
        AddSheetValue(QLatin1String(pair.also), t, person.key,
                      pair.certificateMode ? CertificateMode(person) : RowMode::FirstRow, 1, SheetOp::Add,
                      SourceType::Number, source);
    }
    const bool periodSheet = t.schema->base == QLatin1String("MAB08") || t.schema->base == QLatin1String("MAB09");
    AddSheetValue(target, t, person.key, periodSheet ? CertificateMode(person) : RowMode::FirstRow, 1, SheetOp::Add,
                  SourceType::Number, item.amount);
}

// An item whose field is the allowance column of one of sheet 12's rows 674 to 677 is an allowance the
// sheet carries; its amount goes in as the generic rule put it (rounded, half away from zero).
void NoteCarriedAllowance(PersonSheets& person, const PayrollItem& item, const QString& target) {
    static const QRegularExpression allowanceColumn(QStringLiteral("^S(67[4-7])C$"));
    const QRegularExpressionMatch m = allowanceColumn.match(target);
    const SheetSchema* sheet12 = person.sheet(QStringLiteral("MAB12")).schema;
    if (!m.hasMatch() || item.amount.isNull() || !sheet12 || !sheet12->has(target)) return;
    person.allowances.push_back({item.code, m.captured(1).toInt(), RoundHalfAway(item.amount.toDouble())});
}

bool AnySheetHas(const PersonSheets& person, const QString& field) {
    return std::any_of(person.sheets.begin(), person.sheets.end(),
                       [&](const SheetRows& t) { return t.schema && t.schema->has(field); });
}

// The field into which a special rule puts the item's amount itself; empty when none does (the rules of
// absences, childcare periods, earlier periods and the pension base carry dates or bases only).
QString AmountFieldOfSpecialRule(const ItemRules& r) {
    if (r.code334) return QStringLiteral("L09_BERKIVJUT");
    if (r.code334A) return QStringLiteral("L09_BKJEHO");
    if (r.code334B) return QStringLiteral("L09_BKJEHOKEDV");
    if (r.trainingContribution) return QStringLiteral("L09_SZAKKEPZESI");
    if (r.code327P) return QStringLiteral("S662A");
    if (r.code281A) return QStringLiteral("S700E");
    if (r.code281B) return QStringLiteral("S700F");
    if (r.code315) return QStringLiteral("S340B");
    return {};
}

}  // namespace

bool HasInsuranceSheet(const QString& insuranceCode) {
    static const QStringList codes = {"30", "34", "35", "37", "39", "53"};
    return codes.contains(insuranceCode);
}

QString ReturnField(const QString& row, const QString& column) {
    const QString r = row.trimmed(), c = column.trimmed();
    if (r.isEmpty() || c.isEmpty()) return {};
    return QStringLiteral("S") + r + c.toUpper();
}

bool ApplyPayElementRules(PersonSheets& person, const PayrollItem& item, const PersonFacts& facts) {
    const ItemRules rules = ClassifyItem(item, facts);
    for (SheetRows& t : person.sheets)
        ApplySpecialRules(person, t, item, facts, rules);
    const QString special = AmountFieldOfSpecialRule(rules);
    bool reached = !special.isEmpty() && AnySheetHas(person, special);
    const QString target = ReturnField(item.returnRow, item.returnColumn);
    if (target.isEmpty()) return reached;
    // The pairs whose target is the item's field, in their order.
    std::vector<const Pair*> pairs;
    for (const Pair& pair : kPairs)
        if (target == QLatin1String(pair.target)) pairs.push_back(&pair);
    for (SheetRows& t : person.sheets)
        ApplyGenericRule(person, t, item, target, pairs);
    NoteCarriedAllowance(person, item, target);
    return reached || AnySheetHas(person, target);
}

}  // namespace dv
