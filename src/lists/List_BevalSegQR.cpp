#include "lists/List_BevalSegQR.h"

#include <algorithm>
#include <map>

#include "core/DataModule1.h"
#include "core/LegalRates.h"
#include "core/MonthCopies.h"
#include "core/Paths.h"
#include "core/RateText.h"
#include "listkit/ListLayout.h"
#include "listkit/PrintedText.h"
#include "payroll/SocialTaxAllowance.h"
#include "platform/db/Database.h"

namespace dv {

// ---- the headcount

long double MonthlyHeadcount(const std::vector<HeadcountEmployee>& employees, int year, int month) {
    const int periodDays = DaysInMonth(year, month);
    long double headcount = 0;
    for (const HeadcountEmployee& e : employees) {
        int days = periodDays;
        const Ymd exit = DecodeDate(e.exit), entry = DecodeDate(e.entry);
        if (e.exit != 0 && exit.year == year && exit.month == month) days = exit.day;
        if (e.entry != 0 && entry.year == year && entry.month == month) days = days - entry.day + 1;
        // An exit day before the entry day of the same month is no negative employment.
        days = std::max(days, 0);
        headcount += static_cast<long double>(e.weeklyHours) * days / periodDays / 40;
    }
    return headcount;
}

long double YearlyHeadcount(const std::vector<HeadcountEmployee>& employees, int year) {
    const int periodDays = IsLeapYear(year) ? 366 : 365;
    const DateTime first = EncodeDate(year, 1, 1), last = EncodeDate(year, 12, 31);
    long double headcount = 0;
    for (const HeadcountEmployee& e : employees) {
        std::int64_t days = periodDays;
        if (e.entry != 0 && e.entry > first) days -= RoundHalfAway(e.entry - first);
        if (e.exit != 0 && e.exit < last) days -= RoundHalfAway(last - e.exit);
        // Someone who left before the year (a late payment) or enters after it is employed no day of
        // it, not a negative number of days.
        days = std::max<std::int64_t>(days, 0);
        headcount += static_cast<long double>(e.weeklyHours) * days / periodDays / 40;
    }
    return headcount;
}

QString HeadcountText(long double headcount) {
    return QString::asprintf("%10.2Lf", headcount).replace(QLatin1Char('.'), QLatin1Char(','));
}

namespace {

// ---- the lines of the aid

enum class Residence { Any, Domestic, Foreign };
// How a line is made: the sum of its codes times its factor; the allowance effectively granted, negated;
// the childcare benefits times the two pension contribution rates of the value sets.
enum class LineKind { Codes, Allowance, Childcare };

// A caption that names a rate holds "%1" where the rate goes, printed from the setting of value set "0"
// the line's items were computed with, or else from the line's factor.
struct AidLine {
    const char* caption;
    std::vector<const char*> codes;
    Rate factor;
    Residence residence = Residence::Any;
    LineKind kind = LineKind::Codes;
    const char* rateSetting = nullptr;
};

// The lines of the aid, in print order.

const std::vector<AidLine>& AidLines() {
    static const std::vector<AidLine> lines = {
        {"Munkáltatói személyi jövedelemadó :", {"320", "321", "322"}, Rate(1)},
        {"Béren kívüli juttatások adója %1 :", {"334"}, Rate(1), Residence::Any, LineKind::Codes, "58"},
        {"Osztalékelőleg adója :", {"150"}, law::kIncomeTax},
        {"Magánszemély osztaléka utáni adó :", {"152"}, law::kIncomeTax},
        {"Belföldi magánszemély osztaléka utáni adó :", {"152"}, law::kIncomeTax, Residence::Domestic},
        {"%1-os forrásadó :", {"150", "152"}, law::kIncomeTax},
        {"Külföldi magánszemély osztaléka utáni adó :", {"152"}, law::kIncomeTax, Residence::Foreign},
        {"EHO százalékos :", {"341"}, Rate(1)},
        {"Munkaerő piaci járulék dolgozói :", {"304"}, Rate(1)},
        // The father's days' own charges (390, 394) are paid and declared with the month's (330, 351).
        {"Szociális hozzájárulási adó %1 :", {"330", "390"}, Rate(1), Residence::Any, LineKind::Codes, "23"},
        {"SZHA kedvezmények :", {}, Rate(1), Residence::Any, LineKind::Allowance},
        {"Nyugdíjjárulék :", {"300", "301"}, Rate(1)},
        {"GYED, GYES, GYET nyugdíjjáruléka :", {"205", "210"}, Rate(1), Residence::Any, LineKind::Childcare},
        {"Egészségbiztosítási járulék :", {"306", "307"}, Rate(1)},
        {"Egészségbiztosítási járulék term. :", {"306"}, Rate(1)},
        {"Egészségbiztosítási járulék pénz. :", {"307"}, Rate(1)},
        {"Korkedvezmény-biztosítási járulék :", {"339"}, Rate(1)},
        {"Egészségügyi szolgáltatási járulék :", {"342"}, Rate(1)},
        {"EHO százalékos levonás :", {"326"}, Rate(1)},
        {"Szakképzési hozz. %1 :", {"351", "394"}, Rate(1), Residence::Any, LineKind::Codes, "44"},
        {"Egyszerűsített foglalkoztatás közterhe :", {"281B"}, Rate(1)},
        {"BKJ EHO kedv. %1 :", {"334B"}, Rate(1), Residence::Any, LineKind::Codes, "60"},
    };
    return lines;
}

constexpr double kCaptionWidth = 110;
constexpr double kSumLeft = 120, kSumWidth = 40;

}  // namespace

// ---- report

TList_BevalSegQRForm::TList_BevalSegQRForm(TDM1& module)
    : QueryListReport(module, QStringLiteral("List_BevalSegQRForm")) {
    // One title band holds the whole page; the shared query is walked inside it, not by the report.
    QuickRep1.needData = nullptr;
    Band& page = QuickRep1.addBand(BandType::Title, QStringLiteral("QRBand1"), 0);
    double y = addPageHeaderTo(page, QStringLiteral("0001. összesítő bevallási segédlet")) + 2;
    auto pair = [&](const char* name, const QString& caption, double captionWidth = 35) {
        page.addLabel(QString::fromLatin1(name) + QStringLiteral("Caption"), 0, y, captionWidth, kListLine, caption);
        page.addLabel(QString::fromLatin1(name), captionWidth + 1, y, 190 - captionWidth - 1, kListLine, QString());
        y += kListLine;
    };
    pair("Bank", QStringLiteral("Bank :"));
    pair("Honap", QStringLiteral("Hónap :"));
    pair("KifizDat", QStringLiteral("Kifiz. dát. :"));
    pair("Idoszak", QStringLiteral("Bevallási időszak :"));
    y += 2;
    page.addLabel(QStringLiteral("KotelezettCaption"), 0, y, 120, kListLine,
                  QStringLiteral("A bevallásra kötelezett adatai:"));
    y += kListLine;
    pair("Adoszam", QStringLiteral("Adószáma :"));
    pair("Nev", QStringLiteral("Neve :"));
    pair("Cim", QStringLiteral("Levelezési címe :"));
    pair("Ugyintezo", QStringLiteral("Ügyintéző :"));
    y += 2;
    page.addLabel(QStringLiteral("Figyelem"), 0, y, 190, kListLine,
                  QStringLiteral("A bevallást ezer forintra kerekítve kell elvégezni!"));
    y += kListLine + 3;
    page.addLine(QStringLiteral("SumsRule1"), 0, y, 190);
    y += 1;
    for (size_t i = 0; i < AidLines().size(); ++i) {
        // The captions that print a rate are written when the page is filled, from the value sets.
        page.addLabel(QStringLiteral("Caption%1").arg(i + 1), 0, y, kCaptionWidth, kListLine, QString());
        page.addLabel(QStringLiteral("Sum%1").arg(i + 1), kSumLeft, y, kSumWidth, kListLine, QString(), Align::Right);
        y += kListLine;
    }
    y += 1;
    page.addLine(QStringLiteral("SumsRule2"), 0, y, 190);
    y += 2;
    page.addLabel(QStringLiteral("LetszamCaption"), 0, y, kCaptionWidth, kListLine, QString());
    page.addLabel(QStringLiteral("Letszam"), kSumLeft, y, kSumWidth, kListLine, QString(), Align::Right);
    page.height = y + kListLine;
    page.beforePrint = [this](Band& band, bool&) { fillPage(band); };
}

void TList_BevalSegQRForm::fillPage(Band& band) {
    auto set = [&](const char* name, const QString& text) {
        band.control<Label>(QString::fromLatin1(name))->setText(text);
    };
    const DataSetRows& c = company();
    auto stored = [&](const char* name, const char* field) {
        SetRowText(*band.control<Label>(QString::fromLatin1(name)), c, QString::fromLatin1(field));
    };
    stored("Bank", "CG_BANKSZLA");
    set("Honap", selection_.monthFromText + QStringLiteral(" - ") + selection_.monthToText);
    set("KifizDat", selection_.dateFrom + QStringLiteral(" - ") + selection_.dateTo);
    const QString year = valueSetSetting(QStringLiteral("04"));
    band.control<Label>(QStringLiteral("Idoszak"))
        ->setStoredText(year + QLatin1Char('/') + selection_.monthFromText,
                        ValueSetText(QStringLiteral("0"), QStringLiteral("04"), QStringLiteral("EK_ERTEKCHAR"), year));
    stored("Adoszam", "CG_ADOSZAM");
    stored("Nev", "CG_NEV");
    QStringList address, fields;
    for (const char* f : {"CG_IRSZ", "CG_VAROS", "CG_KOZTER", "CG_KOZTERJEL", "CG_HAZSZ", "CG_EPULET", "CG_LEPCSOHAZ",
                          "CG_EMELET", "CG_AJTO"}) {
        fields << QString::fromLatin1(f);
        const QString part = c.text(fields.back()).trimmed();
        if (!part.isEmpty()) address << part;
    }
    band.control<Label>(QStringLiteral("Cim"))->setStoredText(address.join(QLatin1Char(' ')), RowTexts(c.data(), fields));
    stored("Ugyintezo", "CG_UGYINT");

    // The childcare benefits bear the pension contribution at the two rates of the value sets.
    Rate childcare(0);
    std::optional<ValueSets> values;
    if (Table& sets = dm().TableErtekkeszlet; !sets.tableName().isEmpty()) {
        values.emplace(sets.database(), sets.tableName());
        childcare = PercentRate(values->settingNumber(QStringLiteral("17")).value_or(0)) +
                    PercentRate(values->settingNumber(QStringLiteral("18")).value_or(0));
    }

    const std::vector<AidLine>& lines = AidLines();
    for (size_t i = 0; i < lines.size(); ++i) {
        QString caption = QString::fromUtf8(lines[i].caption);
        if (caption.contains(QLatin1String("%1"))) {
            const std::optional<Rate> rate =
                !lines[i].rateSetting ? std::optional<Rate>(lines[i].factor)
                : values              ? values->settingRate(QString::fromLatin1(lines[i].rateSetting))
                                      : std::nullopt;
            caption = caption.arg(PercentText(rate));
        }
        band.control<Label>(QStringLiteral("Caption%1").arg(i + 1))->setText(caption);
    }
    std::vector<Fraction> sums(lines.size());
    Query& rows = dm().Query1;
    // Whether the employee had a foreign postal code in the row's month: a move abroad dated later does
    // not make an earlier month's dividend a foreign person's. An employee without a master row has no
    // foreign address (never the previous employee's).
    const std::shared_ptr<Database> db = Database::forName(dm().TableSzamfejt.databaseName());
    MonthCopies copies(*db, CurrentCompanyCode(dm()), ProcessingYear().toInt());
    auto isForeign = [&](const QString& employee, int month) {
        if (month < 1 || month > 12) return false;
        return !copies.value(employee, month, QStringLiteral("DG_KULFIRSZ")).toString().trimmed().isEmpty();
    };
    const QString kod = QStringLiteral("SF_JCKOD"), osszeg = QStringLiteral("SF_OSSZEG"),
                  dolgozo = QStringLiteral("SF_DGTORZSSZAM"), honap = QStringLiteral("SF_HONAP");
    Fraction allowance;
    if (rows.active()) {
        QString groupEmployee;
        int groupMonth = -1;
        SocialTaxAllowanceSums group;
        for (rows.first(); !rows.eof(); rows.next()) {
            const QString code = rows.fieldByName(kod).asString();
            const QString employee = rows.fieldByName(dolgozo).asString();
            const double amount = rows.fieldByName(osszeg).asFloat();
            for (size_t i = 0; i < lines.size(); ++i) {
                const AidLine& line = lines[i];
                if (std::find_if(line.codes.begin(), line.codes.end(),
                                 [&](const char* k) { return code == QLatin1String(k); }) == line.codes.end())
                    continue;
                if (line.residence != Residence::Any &&
                    isForeign(employee, static_cast<int>(rows.fieldByName(honap).asInteger())) !=
                        (line.residence == Residence::Foreign))
                    continue;
                const Rate factor = line.kind == LineKind::Childcare ? childcare : line.factor;
                sums[i] += Fraction::FromDouble(amount) * factor;
            }
            // Consecutive rows of one employee and month are one group of the allowance rule.
            const int month = static_cast<int>(rows.fieldByName(honap).asInteger());
            if (employee != groupEmployee || month != groupMonth) {
                allowance -= Fraction::FromDouble(group.effective());
                group = {};
                groupEmployee = employee;
                groupMonth = month;
            }
            group.add(code, amount);
        }
        allowance -= Fraction::FromDouble(group.effective());
        rows.first();
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        const Fraction& sum = lines[i].kind == LineKind::Allowance ? allowance : sums[i];
        band.control<Label>(QStringLiteral("Sum%1").arg(i + 1))->setText(QString::number(sum.roundHalfAway()));
    }

    // The yearly line for the whole year, the monthly one for a single month; the months are compared
    // as numbers, as the edits show them with two digits.
    QString caption;
    if (selection_.monthFrom == 1 && selection_.monthTo == 12)
        caption = QStringLiteral("Éves statisztikai állományi létszám:");
    else if (selection_.monthFrom == selection_.monthTo)
        caption = QStringLiteral("Statisztikai állományi létszám:");
    set("LetszamCaption", caption);
    set("Letszam", caption.isEmpty() ? QString() : HeadcountText(selection_.headcount));
}

}  // namespace dv
