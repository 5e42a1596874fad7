/*
 * Gathers and prints the two private pension fund returns, plus the helpers shared with the
 * selection windows. For employers, prepare groups the month's non-entrepreneur members by fund
 * into funds_. The report then prints one summary sheet per fund, followed by member sheets with
 * two members each. For entrepreneurs, prepare collects one member per self-employed employee into
 * members_, and one sheet prints per member. Both prepare methods read each member's record as it
 * stood in that month through ReadMembers, then sum the member's payroll rows. Printing is driven
 * by the needData callbacks and the fund, member and sheet cursors, which QuickRep1BeforePrint
 * resets; prepare must run before printing.
 */
#include "lists/List_MNYPbevallQR.h"

#include <algorithm>

#include "core/DataModule1.h"
#include "core/MasterDataCaptions.h"
#include "core/MonthCopies.h"
#include "core/Paths.h"
#include "listkit/PrintedText.h"
#include "listkit/ListConditions.h"
#include "listkit/ListLayout.h"
#include "platform/base/Dates.h"
#include "platform/base/Rounding.h"
#include "platform/db/Database.h"

namespace dv {

namespace {

// With the default caption width, AddBoxes places a value at 0 + 112 + 2 = 114 mm and makes it 190
// − 112 − 2 = 76 mm wide.
constexpr double kCaptionWidth = 112;
constexpr double kValueLeft = 114;
constexpr double kValueWidth = 76;
constexpr double kLine = kListLine;

// A count written with a leading "0" when it has one digit.
QString SheetNumber(std::int64_t n) {
    // For example, 3 gives "03" and 12 gives "12"; 0 and negative numbers are written without
    // padding.
    return n >= 1 && n <= 9 ? QLatin1Char('0') + QString::number(n) : QString::number(n);
}

// The employee fields the sheets print, read as text, and the dates the relationship is dated by.
const char* const kEmployeeFields[] = {"DG_NEV",   "DG_TAJSZ",   "DG_UTLEVELSZ", "DG_MNYP",    "DG_MNYPJOGVKOD",
                                       "DG_MNYPFORGKOD", "DG_ALKMIN", "DG_EVA",   "DG_IRSZ",    "DG_VAROS",
                                       "DG_KOZTER", "DG_KOZTERJEL", "DG_HAZSZ", "DG_EPULET", "DG_EMELET",
                                       "DG_AJTO"};
// Dates are stored only when set; a missing key later reads as an invalid QDate in
// MemberRelationship.
const char* const kEmployeeDates[] = {"DG_MNYPBEDAT", "DG_BELEPDAT", "DG_ELOZOMNYPKIDAT", "DG_KILEPDAT"};

// The employee's record as it stood in the return's month (a fund left, a relation code changed later
// does not reach an earlier month's return): the fields the sheets print, the two rates as the sheets
// print them. A member without a master row prints empty employee boxes.
void ReadEmployee(DataSet& q, FundMember& m) {
    for (const char* f : kEmployeeFields) m.record[QString::fromLatin1(f)] = q.fieldByName(QString::fromLatin1(f)).asString();
    for (const char* f : kEmployeeDates) {
        const DateTime d = q.fieldByName(QString::fromLatin1(f)).asDateTime();
        // A zero DateTime counts as no date and is left out of m.dates.
        if (d != 0) m.dates[QString::fromLatin1(f)] = QDate(DecodeDate(d).year, DecodeDate(d).month, DecodeDate(d).day);
    }
    const Fraction employeeRate = Fraction::FromDouble(q.fieldByName(QStringLiteral("DG_MNYPDOLKIEG")).asFloat());
    // The employee's rate is scaled by 1000 before formatting; for example, a stored 0.015 becomes
    // 15.
    m.record[QStringLiteral("DG_MNYPDOLKIEG")] = FloatText((employeeRate * 1000).toDouble());
    const dv::Field& employerRate = q.fieldByName(QStringLiteral("DG_MNYPVALKIEG"));
    // The employer's rate is not scaled; a null becomes empty text, which the summary later prints
    // as "-".
    m.record[QStringLiteral("DG_MNYPVALKIEG")] = employerRate.isNull() ? QString() : FloatText(employerRate.asFloat());
}

// The relation codes of a member who files his own return as an entrepreneur.
bool EntrepreneursRelation(const QString& code) {
    static const QStringList codes = {QStringLiteral("21"), QStringLiteral("26"), QStringLiteral("36"),
                                      QStringLiteral("38"), QStringLiteral("39")};
    // The match is on exact text, so a code that differs only in padding is not counted.
    return codes.contains(code);
}

// The employees the key statement gives (by the named column) whose record of the month `keep` takes,
// in its order, each with that record; `fundOf` gives the member's fund from the statement's row and
// the record.
std::vector<FundMember> ReadMembers(TDM1& dm, const ListStatement& keys, const char* employeeField, int month,
                                    const std::function<bool(const DataSet& record)>& keep,
                                    const std::function<QString(const DataSet& keys, const DataSet& record)>& fundOf) {
    std::vector<FundMember> members;
    // The month copies are read for the current company and processing year.
    const std::shared_ptr<Database> db = Database::forName(dm.TableSzamfejt.databaseName());
    MonthCopies copies(*db, CurrentCompanyCode(dm), ProcessingYear().toInt());
    {
        Query& q = dm.Query1;
        // Query1 is held only inside this block and is released before the function returns.
        SharedQueryUse use(q);
        q.setDatabaseName(dm.TableSzamfejt.databaseName());
        OpenListStatement(q, keys);
        for (; !q.eof(); q.next()) {
            FundMember member;
            member.employee = q.fieldByName(QString::fromLatin1(employeeField)).asString();
            // A month outside 1..12, or a member with no record for that month, gives no record;
            // such members, and those that `keep` rejects, are skipped and get no sheet.
            DataSet* record = month >= 1 && month <= 12 ? copies.row(member.employee, month) : nullptr;
            if (!record || !keep(*record)) continue;
            // The fund is taken before ReadEmployee fills in the rest, from the key row and the
            // month's record.
            member.fund = fundOf(q, *record);
            ReadEmployee(*record, member);
            // Members keep the order of the key statement.
            members.push_back(std::move(member));
        }
    }
    return members;
}

// Returns the start and end dates of the relationship within the month; an absent date is invalid
// and so never counts as falling in the month.
std::pair<QString, QString> MemberRelationship(const FundMember& m, int month) {
    auto date = [&](const char* f) {
        const auto it = m.dates.find(QString::fromLatin1(f));
        return it == m.dates.end() ? QDate() : it->second;
    };
    return RelationshipInMonth(date("DG_MNYPBEDAT"), date("DG_BELEPDAT"), date("DG_ELOZOMNYPKIDAT"),
                               date("DG_KILEPDAT"), ProcessingYear().toInt(), month);
}

// Caption and value boxes, one a line; the value labels are named by the given names.
struct Box {
    // A caption-only box spans the full width and gets no value label.
    const char* name;     // nullptr: a caption alone
    const char* caption;
};
void AddBoxes(Band& band, double& y, std::initializer_list<Box> boxes, double captionWidth = kCaptionWidth,
              double left = 0, double right = 190) {
    for (const Box& b : boxes) {
        const QString caption = QString::fromUtf8(b.caption);
        // The caption label is named "C_" plus the box name, or "C_" plus the caption text when
        // there is no name. This is why fillHeader can toggle names such as "C_Érkeztetés".
        band.addLabel(QStringLiteral("C_") + (b.name ? QString::fromLatin1(b.name) : caption), left, y,
                      b.name ? captionWidth : right - left, kLine, caption);
        if (b.name)
            band.addLabel(QString::fromLatin1(b.name), left + captionWidth + 2, y, right - left - captionWidth - 2,
                          kLine, QString());
        // The caller's y ends one line below the last box, ready for the next block.
        y += kLine;
    }
}
// Boxes side by side on one line: (name, caption, left, caption width), each up to the next one's left.
struct InlineBox {
    const char* name;
    const char* caption;
    double left;
    double captionWidth;
};
void AddBoxLine(Band& band, double& y, std::initializer_list<InlineBox> boxes) {
    // Each box ends 2 mm before the next box's left and the last at 190; for example, M10 spans 0
    // to 93 and M11 spans 95 to 190.
    const InlineBox* items = boxes.begin();
    for (size_t i = 0; i < boxes.size(); ++i) {
        const double right = i + 1 < boxes.size() ? items[i + 1].left - 2 : 190;
        // Each box works on a copy of y, so they all share one line; y advances once after the
        // loop.
        double at = y;
        AddBoxes(band, at, {{items[i].name, items[i].caption}}, items[i].captionWidth, items[i].left, right);
    }
    y += kLine;
}
void Set(Band& band, const char* name, const QString& text) {
    // A name with no matching label is ignored, so filling a box that a form lacks does nothing.
    if (Label* l = band.control<Label>(QString::fromLatin1(name))) l->setText(text);
}
void SetStored(Band& band, const char* name, const QString& text, TextSources sources) {
    if (Label* l = band.control<Label>(QString::fromLatin1(name))) l->setStoredText(text, std::move(sources));
}
// The company's fields, joined with a blank between each two.
void SetCompany(Band& band, const char* name, const DataSetRows& company, std::initializer_list<const char*> fields) {
    QStringList parts, names;
    for (const char* f : fields) {
        names << QString::fromLatin1(f);
        parts << company.text(names.back());
    }
    // The printed text joins the company fields with a blank, and the stored-text sources name
    // each field, in the same order.
    SetStored(band, name, parts.join(QLatin1Char(' ')), RowTexts(company.data(), names));
}
// A paragraph of fixed text over the width of the page.
void AddText(Band& band, const char* name, double& y, const QString& text, int lines = 1) {
    Label& l = band.addLabel(QString::fromLatin1(name), 0, y, 190, kLine * lines, text);
    // Only multi-line paragraphs wrap; a single line keeps its text on one row.
    l.wordWrap = lines > 1;
    y += kLine * lines;
}
QString Joined(const std::map<QString, QString>& record, std::initializer_list<const char*> fields) {
    QStringList parts;
    for (const char* f : fields) {
        const auto it = record.find(QString::fromLatin1(f));
        // A missing field still adds an empty part, so the blanks around it double.
        parts << (it == record.end() ? QString() : it->second);
    }
    return parts.join(QLatin1Char(' '));
}
QString RecordText(const std::map<QString, QString>& record, const char* field) {
    const auto it = record.find(QString::fromLatin1(field));
    return it == record.end() ? QString() : it->second;
}
// The member's own fields (one, or an address's parts), as the text shows them.
TextSources MemberTexts(const FundMember& m, std::initializer_list<const char*> fields) {
    std::vector<TextSources> parts;
    const QString name = RecordText(m.record, "DG_NEV");
    // Each field gets its own source, tied to the member's number and name.
    for (const char* f : fields)
        parts.push_back(EmployeeText(m.employee, name, QString::fromLatin1(f), RecordText(m.record, f)));
    return TextsTogether(std::move(parts));
}
void SetMember(Band& band, const char* name, const FundMember& m, const char* field) {
    SetStored(band, name, RecordText(m.record, field), MemberTexts(m, {field}));
}
void SetFundName(Band& band, const char* name, TDM1& dm, const QString& fund) {
    // The fund's name is read from TableNyugP by NP_KOD; the source text carries the trimmed code.
    const QString text = LookupName(dm.TableNyugP, "NP_KOD", fund, "NP_NEV");
    SetStored(band, name, text, [fund, text] {
        const StoredTextField f = PensionFundNameField();
        return std::vector<TextSource>{{QStringLiteral("A(z) %1 pénztár").arg(fund.trimmed()), f.caption, f.mendAt, text}};
    });
}

}  // namespace

QString TwoDigits(int n) {
    // Zero-pads to two digits: 3 gives "03", while 12 and 123 stay as they are.
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

std::pair<QString, QString> PayrollFundBounds(TDM1& dm) {
    Query& q = dm.Query1;
    SharedQueryUse use(q);
    // Distinct funds in ascending order; the lowest becomes the first bound and the highest the
    // second.
    q.sql() << QStringLiteral("Select Distinct SF_DGMNYP From '%1' Order By SF_DGMNYP").arg(dm.TableSzamfejt.tableName());
    q.open();
    std::pair<QString, QString> bounds;
    // With no payroll rows, both bounds stay empty.
    if (q.isEmpty()) return bounds;
    q.first();
    bounds.first = q.fieldByName(QStringLiteral("SF_DGMNYP")).asString();
    // A first value that reads empty is skipped for the next distinct one; if there is none, the
    // lower bound stays empty.
    if (bounds.first.isEmpty()) {
        q.next();
        if (!q.eof()) bounds.first = q.fieldByName(QStringLiteral("SF_DGMNYP")).asString();
    }
    q.last();
    bounds.second = q.fieldByName(QStringLiteral("SF_DGMNYP")).asString();
    return bounds;
}

std::pair<QString, QString> RelationshipInMonth(const QDate& joinedFund, const QDate& entry,
                                                const QDate& leftPreviousFund, const QDate& exit, int year,
                                                int month) {
    // Only a valid date in the same year and month counts. The sentinels 0 for starts and 99 for
    // ends mark dates outside the month.
    auto inMonth = [&](const QDate& d) { return d.isValid() && d.year() == year && d.month() == month; };
    const int startA = inMonth(joinedFund) ? joinedFund.day() : 0, startB = inMonth(entry) ? entry.day() : 0;
    const int endA = inMonth(leftPreviousFund) ? leftPreviousFund.day() : 99, endB = inMonth(exit) ? exit.day() : 99;
    auto dated = [&](int day) {
        return QString::number(year) + QLatin1Char('.') + TwoDigits(month) + QLatin1Char('.') + TwoDigits(day);
    };
    std::pair<QString, QString> r;
    // The later of the two start days is used. For example, joining the fund on day 5 and entering
    // on day 12 of month 3 gives the year followed by ".03.12". With neither start in the month,
    // the start stays empty.
    if (startA != 0 || startB != 0) r.first = dated(std::max(startA, startB));
    // The earlier of the two end days is used; with neither end in the month, the end stays empty.
    if (endA != 99 || endB != 99) r.second = dated(std::min(endA, endB));
    return r;
}

// ---- the employers' return

TList_MNYPQRbevallForm::TList_MNYPQRbevallForm(TDM1& module)
    : ListReportForm(module, QStringLiteral("List_MNYPQRbevallForm")) {
    ListPageHeaderLayout layout;
    layout.title = ListPageHeaderLayout::Title::OwnLine;
    header_ = &addPageHeaderBand(QStringLiteral("Magánnyugdíjpénztári tagdíjbevallás"), layout);
    Band& h = *header_;
    double y = h.height + 1;
    // FormCode and SheetName are filled per page by fillHeader, depending on whether a member
    // sheet is printing.
    h.addLabel(QStringLiteral("FormCode"), 0, y, 30, kLine, QString());
    h.addLabel(QStringLiteral("Subtitle"), 30, y, 130, kLine,
               QStringLiteral("Foglalkoztatók és fogl.-nak minősülő  egyéni vállalk. részére"), Align::Center);
    h.addLabel(QStringLiteral("SheetName"), 160, y, 30, kLine, QString(), Align::Right);
    y += kLine + 1;
    AddBoxes(h, y, {{"Idoszak", "1. Bevallási időszak :"}, {"Tipus", "2. A bevallás típusa : "},
                    {"Jelleg", "3. A bevallás jellege:"}, {"Fajta", "A bevallás fajtája :"}}, 60);
    // The summary-only and member-only blocks are laid out from the same top, overlapping, and
    // fillHeader enables only one set.
    const double sheetTop = y;
    // Summary sheets: the attached member sheets and the empty receipt block.
    AddBoxes(h, y, {{"Betetlapok", "4. Csatolt betétlapok száma : "}, {nullptr, "Érkeztetés"},
                    {"AtvetelDatuma", "5. Átvétel dátuma :"}, {"Atvevo", "6. Átvevő aláírása, bélyegző :"}}, 60);
    // Member sheets: the sheet number and the signature block, the employer beside them (only one of the
    // two tax boxes shows).
    y = sheetTop;
    AddBoxes(h, y, {{"Lapszam", "4. Lapszám :"}, {nullptr, "6. Adatszolgáltatás hitelesítése"},
                    {"HitelesDatum", "Dátum :"}, {"Alairas", "Cégszerű aláírás"}},
             40, 0, 93);
    // The employer column sits to the right of the signature block, from 95 mm.
    y = sheetTop;
    AddBoxes(h, y, {{nullptr, "Foglalkoztató"}, {"Penztarkod", "5. Pénztárkód :"}, {"FoglNev", "7. Neve :"}}, 30, 95);
    double tax = y;
    AddBoxes(h, tax, {{"FoglAdoszam", "8. Adószáma :"}}, 30, 95);
    // Both tax boxes share one line and one place; fillHeader enables only one.
    tax = y;
    AddBoxes(h, tax, {{"FoglAdoazon", "Adóazonosító jele :"}}, 30, 95);
    // Four lines cover the taller of the overlapping columns: three employer boxes plus the tax
    // line, or four summary or signature boxes.
    h.height = sheetTop + 4 * kLine + 2;
    // Member-sheet controls are told apart from the summary's by their names.
    h.beforePrint = [this](Band& band, bool&) { fillHeader(band); };

    // The report keeps asking for detail records while funds remain; each summary print consumes
    // one through nextFund_.
    QuickRep1.needData = [this] { return nextFund_ < funds_.size(); };

    Band& summary = QuickRep1.addBand(BandType::Detail, QStringLiteral("QRBand2"), 0);
    // Each fund's summary sheet starts on a fresh page.
    summary.forceNewPage = true;
    y = 0;
    AddBoxes(summary, y,
             {{nullptr, "Foglalkoztató adatai"},
              {"S7", "7. Neve :"},
              {"S8", "8. Címe :"},
              {"S9a", "9. Külföldi munkáltató neve, címe:"},
              {"S9b", ""},
              {"S9", "9. Adószáma :"},
              {"S10", "10. Adóazonosító jele :"},
              {"S11", "11. Pénzforgalmi jelzőszáma :"},
              {"S12", "12. Kapcsolattartó neve :"},
              {"S12t", " Kapcsolattartó telefonszáma :"},
              {nullptr, "Adatszolgáltató adatai"},
              {"S13", "13. Neve :"},
              {"S13t", "Telefonszáma :"},
              {"S13a", "Adószáma :"},
              {nullptr, "Pénztár adatai"},
              {"S14", "14. Neve :"},
              {"S14k", "Pénztárkód :"},
              {nullptr, "Összesített adatok :"},
              {"S15", "15. Pénztártagok száma :"},
              {"S16", "16. Járulékalap összesen :"},
              {"S17", "17. Tagdíj összesen :"},
              {"S18", "18. Munkáltatói kieg. összesen :"},
              {"S19", "19. Munkáltatói kieg. %-os mértéke :"},
              {"S20", "20. Munkavállalói kieg. összesen :"},
              {"S21", "21. Késedelmi pótlék összege* :"},
              {"S22", "22. Befizetendő (17+18+20+21) :"},
              {"S23", "23. Visszatérítési igény összege, amelynek betudását kérem"},
              {"S24", "24. Visszaigénylendő összeg, amelynek visszautalását kérem :"}});
    y += 2;
    AddText(summary, "Hiteles", y, QStringLiteral("A bevallásban szereplő adat hitelességét igazolom."));
    AddBoxes(summary, y, {{"S25", "25. Az adatszolgáltatás dátuma:"}});
    y += kLine;
    summary.addLabel(QStringLiteral("AlairasPont"), 110, y, 80, kLine, kSignatureDots, Align::Center);
    y += kLine;
    summary.addLabel(QStringLiteral("Alairas26"), 110, y, 80, kLine, QStringLiteral("26. Cégszerű aláírás"),
                     Align::Center);
    summary.height = y + kLine;
    summary.beforePrint = [this](Band& band, bool&) {
        // Fixes the fund this summary and its member sheets use, and restarts member numbering and
        // sheet numbers for that fund.
        fund_ = nextFund_++;
        member_ = 0;
        memberCounter_ = 0;
        memberSheetNo_ = 0;
        memberSheet_ = false;
        fillSummary(band);
    };

    // The member sub-detail prints under each summary, once per member of fund_.
    Band& member = QuickRep1.addSubDetail(summary, QStringLiteral("QRSubDetail1"), 0);
    y = 4;
    AddBoxes(member, y,
             {{nullptr, "Pénztártag"},
              {"M8", "8. Neve :"}});
    AddBoxLine(member, y, {{"M10", "10. TAJ :", 0, 40}, {"M11", "11. Útlevélszám :", 95, 40}});
    AddBoxes(member, y,
             {{"M12", "12. Tárgyhavi járulékalap összege :"},
              {"M13", "13. Tárgyhavi tagdíj összege :"},
              {"M14", "14. Tárgyh. munkáltatói tagdíjkieg. összege :"},
              {"M15", "15. Tárgyh. munkavállalói tagdíjkieg. összege :"},
              {"M16", "16. Tárgyhótól eltérő járulékalap összege :"},
              {"M17", "17. Tárgyhótól eltérő tagdíj összege :"},
              {"M18", "18. Tárgyhótól eltérő munkáltatói tagdíjkieg. össz. :"},
              {"M19", "19. Tárgyhótól eltérő munkavállalói tagdíjkieg. össz. :"},
              {"M20", "20. Összes bevallás :"},
              {"M21", "21. Munkavállalói kieg. % :"},
              {"M22", "22. Tagdíjbefizetést megalapozó forg. kód :"},
              {"M23", "23. Ekho fizetésre kötelezett :"},
              {nullptr, "Tagdíjbefizetést megalapozó jogviszony"}});
    AddBoxLine(member, y, {{"M24", "24. Kezdete tárgyhóban :", 0, 50}, {"M24v", "Vége :", 100, 14},
                           {"M24k", "Jogcím kódja:", 148, 26}});
    AddBoxLine(member, y, {{"M25", "25. Tárgyhótól eltérő kezdet :", 0, 50}, {"M25v", "Vége :", 100, 14},
                           {"M25k", "Jogcím kódja:", 148, 26}});
    member.addLine(QStringLiteral("MemberRule"), 0, y + 1, 190);
    member.height = y + 3;
    // Sets memberSheet_ as a side effect: it is true while members remain, so pages started for
    // members print the member-sheet header. It turns false after the last member, so the next
    // fund's summary page prints the summary header.
    member.needData = [this] {
        const bool more = fund_ < funds_.size() && member_ < funds_[fund_].size();
        memberSheet_ = more;
        return more;
    };
    member.beforePrint = [this](Band& band, bool&) {
        // Two members share a sheet: every other member starts a new one.
        if (memberCounter_ % 2 == 0) {
            // Members 0 and 1 go on sheet 1, members 2 and 3 on sheet 2, and so on. newPage runs
            // after memberSheet_ is set, so the new page's header is the member layout.
            QuickRep1.newPage();
            ++memberSheetNo_;
        }
        ++memberCounter_;
        fillMember(band);
    };
    // member_ advances only after the band prints, so fillMember reads the member being printed.
    member.afterPrint = [this](Band&, bool) { ++member_; };
}

// Restarts every cursor for each print run, so a second preview begins again at the first fund.
void TList_MNYPQRbevallForm::QuickRep1BeforePrint() {
    fund_ = 0;
    nextFund_ = 0;
    member_ = 0;
    memberCounter_ = 0;
    memberSheetNo_ = 0;
    memberSheet_ = false;
    ListReportForm::QuickRep1BeforePrint();
}

void TList_MNYPQRbevallForm::prepare(const FundReturnSelection& s) {
    selection_ = s;
    funds_.clear();
    TDM1& m = dm();
    // The members, their records and their sums, a few reads each, under one lock.
    const ReadTogether together(Database::forName(m.TableSzamfejt.databaseName()));
    ListStatement keys;
    // One key per employee and fund for the month; an employee with rows under two funds becomes
    // two members.
    keys.lines << QStringLiteral("Select Distinct SF_DGTORZSSZAM, SF_HONAP, SF_DGMNYP From '%1'")
                      .arg(m.TableSzamfejt.tableName());
    {
        ListConditions where(keys);
        where.equals(QStringLiteral("SF_HONAP"), s.month);
        where.boundsWhenGiven(QStringLiteral("SF_DGMNYP"), s.fundFrom, s.fundTo);
    }
    // Ordering by fund keeps each fund's members adjacent, which the grouping at the end of the
    // loop requires.
    keys.lines << QStringLiteral("Order By SF_DGMNYP, SF_DGTORZSSZAM");
    // Those whose relation code of the month is no entrepreneur's; the fund is the one the rows carry.
    std::vector<FundMember> members = ReadMembers(
        m, keys, "SF_DGTORZSSZAM", s.month,
        [](const DataSet& record) {
            return !EntrepreneursRelation(record.fieldByName(QStringLiteral("DG_MNYPJOGVKOD")).asString());
        },
        [](const DataSet& row, const DataSet&) { return row.fieldByName(QStringLiteral("SF_DGMNYP")).asString(); });
    for (FundMember& member : members) {
        // The member's rows of the month that carry this fund, any payment date.
        ListStatement rows;
        rows.lines << QStringLiteral("Select SF_JCTIPUS, SUM(SF_JARALAP) As Alap, SUM(SF_OSSZEG) As Osszeg From '%1'")
                          .arg(m.TableSzamfejt.tableName());
        {
            ListConditions where(rows);
            where.equals(QStringLiteral("SF_DGTORZSSZAM"), member.employee);
            where.equals(QStringLiteral("SF_HONAP"), s.month);
            // A key without a fund is matched with Is Null, because an equality test never matches
            // a null column.
            if (member.fund.isEmpty())
                where.fixed(QStringLiteral("SF_DGMNYP Is Null"));
            else
                where.equals(QStringLiteral("SF_DGMNYP"), member.fund);
        }
        rows.lines << QStringLiteral("Group By SF_JCTIPUS");
        // A fresh query per member sums that member's rows by type.
        Query sums;
        sums.setDatabaseName(m.TableSzamfejt.databaseName());
        OpenListStatement(sums, rows);
        for (; !sums.eof(); sums.next()) {
            const QString type = sums.fieldByName(QStringLiteral("SF_JCTIPUS")).asString();
            const double amount = sums.fieldByName(QStringLiteral("Osszeg")).asFloat();
            // Only types A, B and C are read; the base comes only from the A row, and other types
            // are ignored.
            if (type == QLatin1String("A")) {
                member.base = sums.fieldByName(QStringLiteral("Alap")).asFloat();
                member.fee = amount;
            } else if (type == QLatin1String("B")) {
                member.employeeSupplement = amount;
            } else if (type == QLatin1String("C")) {
                member.employerSupplement = amount;
            }
        }
        // A new fund group starts whenever the fund changes from the previous member's, so every
        // inner vector is non-empty.
        if (funds_.empty() || funds_.back().front().fund != member.fund) funds_.emplace_back();
        funds_.back().push_back(member);
    }
}

void TList_MNYPQRbevallForm::fillHeader(Band& h) {
    // A snapshot of the flag that member.needData last set, which decides the layout of the page
    // being headed.
    const bool memberSheet = memberSheet_;
    const QString year = ProcessingYear();
    Set(h, "FormCode", year + (memberSheet ? QStringLiteral("0110") : QStringLiteral("0100")));
    Set(h, "SheetName", memberSheet ? QStringLiteral("Betétlap") : QStringLiteral("Összesítő adatlap"));
    // Formed as the value-set setting "04", a slash and the two-digit month.
    Set(h, "Idoszak", valueSetSetting(QStringLiteral("04")) + QLatin1Char('/') + TwoDigits(selection_.month));
    Set(h, "Tipus", QStringLiteral("T"));
    Set(h, "Jelleg", selection_.character);
    Set(h, "Fajta", selection_.kind);
    // Enabling these by name relies on AddBoxes' "C_" naming, including the caption-only names.
    const char* summaryOnly[] = {"C_Betetlapok", "Betetlapok", "C_Érkeztetés", "C_AtvetelDatuma", "AtvetelDatuma",
                                 "C_Atvevo", "Atvevo", "DateCaption", "PrintDate"};
    const char* memberOnly[] = {"C_Lapszam", "Lapszam", "C_6. Adatszolgáltatás hitelesítése", "C_HitelesDatum",
                                "HitelesDatum", "C_Alairas", "Alairas", "C_Foglalkoztató", "C_Penztarkod",
                                "Penztarkod", "C_FoglNev", "FoglNev", "C_FoglAdoszam", "FoglAdoszam",
                                "C_FoglAdoazon", "FoglAdoazon"};
    for (const char* n : summaryOnly)
        if (Control* c = h.control(QString::fromUtf8(n))) c->enabled = !memberSheet;
    for (const char* n : memberOnly)
        if (Control* c = h.control(QString::fromUtf8(n))) c->enabled = memberSheet;
    const bool hasFund = fund_ < funds_.size();
    if (!memberSheet) {
        const auto count = hasFund ? static_cast<std::int64_t>(funds_[fund_].size()) : 0;
        // Two members fill a sheet, so the count is halved and rounded half away from zero: 5
        // members give 2.5, then 3, printed "03".
        Set(h, "Betetlapok", hasFund ? SheetNumber(RoundHalfAway(static_cast<long double>(count) / 2)) : QString());
        return;
    }
    Set(h, "Lapszam", SheetNumber(memberSheetNo_));
    // The fund code comes from the fund's first member; all members in the vector share it.
    Set(h, "Penztarkod", hasFund ? funds_[fund_].front().fund : QString());
    const DataSetRows& c = company();
    SetCompany(h, "FoglNev", c, {"CG_NEV"});
    const QString taxNumber = c.text(QStringLiteral("CG_ADOSZAM"));
    // An 11-character tax number goes in the tax-number box; anything else goes in the identifier
    // box, and the other box is cleared.
    const bool eleven = taxNumber.size() == 11;
    SetCompany(h, eleven ? "FoglAdoszam" : "FoglAdoazon", c, {"CG_ADOSZAM"});
    Set(h, eleven ? "FoglAdoazon" : "FoglAdoszam", QString());
    // Only one of the two tax boxes shows on a member sheet.
    h.control(QStringLiteral("C_FoglAdoszam"))->enabled = eleven;
    h.control(QStringLiteral("FoglAdoszam"))->enabled = eleven;
    h.control(QStringLiteral("C_FoglAdoazon"))->enabled = !eleven;
    h.control(QStringLiteral("FoglAdoazon"))->enabled = !eleven;
}

void TList_MNYPQRbevallForm::fillSummary(Band& b) {
    const std::vector<FundMember>& members = funds_[fund_];
    const DataSetRows& c = company();
    SetCompany(b, "S7", c, {"CG_NEV"});
    SetCompany(b, "S8", c,
               {"CG_IRSZ", "CG_VAROS", "CG_KOZTER", "CG_KOZTERJEL", "CG_HAZSZ", "CG_EPULET", "CG_LEPCSOHAZ",
                "CG_EMELET", "CG_AJTO"});
    SetCompany(b, "S9a", c, {"CG_KULFMNEV"});
    SetCompany(b, "S9b", c,
               {"CG_KULFMORSZAG", "CG_KULFMIRSZ", "CG_KULFMVAROS", "CG_KULFMKOZTER", "CG_KULFMKOZTERJEL",
                "CG_KULFMHAZSZ", "CG_KULFMEPULET", "CG_KULFMLEPCSOHAZ", "CG_KULFMEMELET", "CG_KULFMAJTO"});
    const QString taxNumber = c.text(QStringLiteral("CG_ADOSZAM"));
    // The summary uses its own test: a trimmed length of 10 puts the number in box 10, anything
    // else in box 9, and the other box is cleared.
    const bool identifier = taxNumber.trimmed().size() == 10;
    SetCompany(b, identifier ? "S10" : "S9", c, {"CG_ADOSZAM"});
    Set(b, identifier ? "S9" : "S10", QString());
    SetCompany(b, "S11", c, {"CG_BANKSZLA"});
    SetCompany(b, "S12", c, {"CG_UGYINT"});
    SetCompany(b, "S12t", c, {"CG_TEL"});
    SetCompany(b, "S13", c, {"CG_ASZOLG"});
    SetCompany(b, "S13t", c, {"CG_ASZOLGTEL"});
    SetCompany(b, "S13a", c, {"CG_ASZOLGADOSZ"});
    // The fund comes from the first member, which exists because prepare never creates an empty
    // fund group.
    const QString fund = members.front().fund;
    SetFundName(b, "S14", dm(), fund);
    Set(b, "S14k", fund);
    Set(b, "S15", QString::number(members.size()));
    // Each amount is converted to a Fraction before adding, and the sums are turned back to double
    // only for printing.
    Fraction base, fee, employer, employee;
    for (const FundMember& m : members) {
        base += Fraction::FromDouble(m.base);
        fee += Fraction::FromDouble(m.fee);
        employer += Fraction::FromDouble(m.employerSupplement);
        employee += Fraction::FromDouble(m.employeeSupplement);
    }
    Set(b, "S16", FloatText(base.toDouble()));
    Set(b, "S17", FloatText(fee.toDouble()));
    Set(b, "S18", FloatText(employer.toDouble()));
    // The employer's rate shown is the first member's; empty or "0" prints as "-".
    const QString rate = RecordText(members.front().record, "DG_MNYPVALKIEG");
    Set(b, "S19", rate.isEmpty() || rate == QLatin1String("0") ? QStringLiteral("-") : rate);
    Set(b, "S20", FloatText(employee.toDouble()));
    Set(b, "S21", QStringLiteral("0"));
    // Box 22 adds boxes 17, 18 and 20; box 21 is always "0", so the caption's sum holds.
    Set(b, "S22", FloatText((fee + employer + employee).toDouble()));
    Set(b, "S23", QStringLiteral("0"));
    Set(b, "S24", QStringLiteral("0"));
    Set(b, "S25", QString());
}

void TList_MNYPQRbevallForm::fillMember(Band& b) {
    const FundMember& m = funds_[fund_][member_];
    SetMember(b, "M8", m, "DG_NEV");
    const QString taj = RecordText(m.record, "DG_TAJSZ");
    SetMember(b, "M10", m, "DG_TAJSZ");
    // The passport number prints only when the TAJ is empty; otherwise box 11 is cleared.
    if (taj.isEmpty())
        SetMember(b, "M11", m, "DG_UTLEVELSZ");
    else
        Set(b, "M11", QString());
    Set(b, "M12", FloatText(m.base));
    Set(b, "M13", FloatText(m.fee));
    Set(b, "M14", FloatText(m.employerSupplement));
    Set(b, "M15", FloatText(m.employeeSupplement));
    // These boxes are always "0".
    for (const char* n : {"M16", "M17", "M18", "M19", "M23"}) Set(b, n, QStringLiteral("0"));
    // The total is summed as Fractions and converted once, from the same three unrounded amounts
    // shown in boxes 13 to 15.
    Set(b, "M20", FloatText((Fraction::FromDouble(m.fee) + Fraction::FromDouble(m.employerSupplement) +
                             Fraction::FromDouble(m.employeeSupplement))
                                .toDouble()));
    const QString rate = RecordText(m.record, "DG_MNYPDOLKIEG");
    Set(b, "M21", rate.isEmpty() || rate == QLatin1String("0") ? QStringLiteral("-") : rate);
    Set(b, "M22", RecordText(m.record, "DG_MNYPFORGKOD"));
    const auto [start, end] = MemberRelationship(m, selection_.month);
    Set(b, "M24", start);
    Set(b, "M24v", end);
    Set(b, "M24k", RecordText(m.record, "DG_MNYPJOGVKOD"));
}

// ---- the entrepreneurs' return

TList_EVMNYPQRbevallForm::TList_EVMNYPQRbevallForm(TDM1& module)
    : ListReportForm(module, QStringLiteral("List_EVMNYPQRbevallForm")) {
    ListPageHeaderLayout layout;
    layout.title = ListPageHeaderLayout::Title::OwnLine;
    Band& h = addPageHeaderBand(QStringLiteral("Magánnyugdíjpénztári havi tagdíjbevallás"), layout);
    double y = h.height + 1;
    h.addLabel(QStringLiteral("FormCode"), 0, y, 24, kLine, QString());
    Label& sub = h.addLabel(QStringLiteral("Subtitle"), 26, y, 164, 2 * kLine,
                            QStringLiteral("Egyéni vállalkozók és bevallásra kötelezett természetes személy "
                                           "pénztártagok részére"),
                            Align::Center);
    sub.wordWrap = true;
    y += 2 * kLine + 1;
    // The period boxes and the receipt block are two columns from the same top. The receipt column
    // has three boxes, so it leaves y lower and sets the header height.
    const double boxesTop = y;
    AddBoxes(h, y, {{"Idoszak", "1. vonatkozási időszak :"}, {"Tipus", "2. bevallás típusa : "}}, 45, 0, 93);
    y = boxesTop;
    AddBoxes(h, y, {{nullptr, "Érkeztetés"}, {"AtvetelDatuma", "3. Átvétel dátuma :"},
                    {"Atvevo", "4. Átvevő aláírása, bélyegző :"}},
             55, 95);
    h.height = y + 2;
    h.beforePrint = [this](Band& band, bool&) {
        Set(band, "FormCode", ProcessingYear() + QStringLiteral("0300"));
        // Unlike the employers' return, the year and two-digit month are joined without a
        // separator.
        Set(band, "Idoszak", ProcessingYear() + TwoDigits(selection_.month));
        Set(band, "Tipus", QStringLiteral("T"));
    };

    // One sheet per member; each sheet's beforePrint advances next_.
    QuickRep1.needData = [this] { return next_ < members_.size(); };
    Band& sheet = QuickRep1.addBand(BandType::Detail, QStringLiteral("QRBand2"), 0);
    // Every member's sheet starts on a new page.
    sheet.forceNewPage = true;
    y = 0;
    AddBoxes(sheet, y,
             {{nullptr, "Egyéni vállalkozó adatai"},
              {"E5", "5. Név :"},
              {"E6", "6. TAJ szám :"},
              {"E7", "7. Útlevélszám :"},
              {"E8", "8. Cím :"},
              {"E9", "9. Adószáma :"},
              {"E10", "10. Pénzforgalmi jelzőszáma :"},
              {nullptr, "Adatszolgáltató adatai"},
              {"E11", "11. Név :"},
              {"E11t", "Telefonszám :"},
              {"E12", "12. Adószám :"},
              {nullptr, "Pénztár adatai"},
              {"E13", "13. Név :"},
              {"E13k", "Pénztárkód :"},
              {nullptr, "Tagdíjbefizetést megalapozó jogviszony"},
              {"E14", "14. Forgalom kód :"}});
    AddBoxLine(sheet, y, {{"E15", "15. Kezdete :", 0, 30}, {"E15v", "Vége :", 70, 14}, {"E15k", "Kódja :", 130, 16}});
    AddBoxLine(sheet, y, {{"E16", "16. Kezdete :", 0, 30}, {"E16v", "Vége :", 70, 14}, {"E16k", "Kódja :", 130, 16}});
    AddBoxes(sheet, y,
             {{nullptr, "Jövedelem és tagdíj adatok"},
              {"E17", "17. Ekho fizetésre kötelezett :"},
              {"E18", "18. EVA alap összege :"},
              {"E19", "19. Vállakozói kivét összege :"},
              {"E20", "20. Átalányadó alapja :"},
              {"E21", "21. Járulékalap összege :"},
              {"E22", "22. Tagdíj összege :"},
              {"E23", "23. Kiegészítés összege :"},
              {"E23m", "Kiegészítés mértéke :"},
              {"E24", "24. Összesen (22+23) :"},
              {"E25", "25. Késedelmi pótlék* :"},
              {"E26", "26. Befizetendő (24+25) :"}});
    AddText(sheet, "E27", y,
            QStringLiteral("27. A visszatérítési igény összege, amelynek betudását kérem a tagdíjbefizetési "
                           "kötelezettségre :"),
            2);
    AddBoxes(sheet, y, {{"E28", "28. Visszaigénylendő összeg, amelynek visszautalását kérem :"}});
    y += 2;
    AddText(sheet, "Hiteles", y, QStringLiteral("A bevallásban szereplő adat hitelességét igazolom."));
    AddBoxes(sheet, y, {{"E29", "29. Az adatszolgáltatás dátuma:"}});
    y += kLine;
    sheet.addLabel(QStringLiteral("AlairasPont"), 110, y, 80, kLine, kSignatureDots, Align::Center);
    y += kLine;
    sheet.addLabel(QStringLiteral("Alairas30"), 110, y, 80, kLine, QStringLiteral("30. Aláírás, bélyegző"),
                   Align::Center);
    sheet.height = y + kLine;
    sheet.beforePrint = [this](Band& band, bool&) {
        // current_ is the member this sheet prints; next_ moves on for needData.
        current_ = next_++;
        fillSheet(band);
    };
}

void TList_EVMNYPQRbevallForm::QuickRep1BeforePrint() {
    next_ = 0;
    current_ = 0;
    ListReportForm::QuickRep1BeforePrint();
}

void TList_EVMNYPQRbevallForm::prepare(const FundReturnSelection& s) {
    selection_ = s;
    members_.clear();
    TDM1& m = dm();
    // The members, their records and their sums, a few reads each, under one lock.
    const ReadTogether together(Database::forName(m.TableSzamfejt.databaseName()));
    ListStatement keys;
    // Only the employee number is keyed; the fund is read from the month's record, not from the
    // payroll rows.
    keys.lines << QStringLiteral("Select Distinct SF_DGTORZSSZAM From '%1'").arg(m.TableSzamfejt.tableName());
    ListConditions(keys).equals(QStringLiteral("SF_HONAP"), s.month);
    keys.lines << QStringLiteral("Order By SF_DGTORZSSZAM");
    // The self-employed members of the month by their record of the month: the employment kind, the
    // relation code and the fund (within the bounds given) as they stood then.
    const QString from = s.fundFrom.trimmed(), to = s.fundTo.trimmed();
    members_ = ReadMembers(
        m, keys, "SF_DGTORZSSZAM", s.month,
        [&](const DataSet& record) {
            const QString kind = record.fieldByName(QStringLiteral("DG_ALKMIN")).asString();
            // Only employment kinds "6" and "7" are kept.
            if (kind != QLatin1String("6") && kind != QLatin1String("7")) return false;
            if (!EntrepreneursRelation(record.fieldByName(QStringLiteral("DG_MNYPJOGVKOD")).asString())) return false;
            const Field& fund = record.fieldByName(QStringLiteral("DG_MNYP"));
            // An empty fund meets no bound.
            if (!from.isEmpty() && (fund.isNull() || fund.asString() < from)) return false;
            if (!to.isEmpty() && (fund.isNull() || fund.asString() > to)) return false;
            return true;
        },
        [](const DataSet&, const DataSet& record) { return record.fieldByName(QStringLiteral("DG_MNYP")).asString(); });
    // By fund (the members without one first), then by number.
    std::stable_sort(members_.begin(), members_.end(),
                     [](const FundMember& a, const FundMember& b) { return a.fund < b.fund; });
    for (FundMember& member : members_) {
        // Every row of the month, any payment date.
        ListStatement rows;
        rows.lines << QStringLiteral("Select SF_JCKOD, SF_OSSZEG, SF_JARALAP, SF_ADOALAP From '%1'")
                          .arg(m.TableSzamfejt.tableName());
        {
            ListConditions where(rows);
            where.equals(QStringLiteral("SF_DGTORZSSZAM"), member.employee);
            where.equals(QStringLiteral("SF_HONAP"), s.month);
        }
        Query r;
        r.setDatabaseName(m.TableSzamfejt.databaseName());
        OpenListStatement(r, rows);
        Fraction base, fee, supplement, simplified, withdrawals;
        // Every payroll row of the month is summed, whatever its fund.
        for (; !r.eof(); r.next()) {
            const QString code = r.fieldByName(QStringLiteral("SF_JCKOD")).asString();
            const Fraction amount = Fraction::FromDouble(r.fieldByName(QStringLiteral("SF_OSSZEG")).asFloat());
            if (code == QLatin1String("301")) {
                base += Fraction::FromDouble(r.fieldByName(QStringLiteral("SF_JARALAP")).asFloat());
                fee += amount;
            } else if (code == QLatin1String("302") || code == QLatin1String("333")) {
                supplement += amount;
            } else if (code == QLatin1String("146") || code == QLatin1String("147")) {
                simplified += amount;
            }
            // The comparison is on text, so "146" and "147" also count toward withdrawals while
            // "301" does not; any code that sorts below "270" as text is included.
            if (code < QLatin1String("270"))
                withdrawals += Fraction::FromDouble(r.fieldByName(QStringLiteral("SF_ADOALAP")).asFloat());
        }
        member.base = base.toDouble();
        member.fee = fee.toDouble();
        member.supplement = supplement.toDouble();
        member.simplifiedTax = simplified.toDouble();
        member.withdrawals = withdrawals.toDouble();
    }
}

void TList_EVMNYPQRbevallForm::fillSheet(Band& b) {
    const FundMember& m = members_[current_];
    const auto& rec = m.record;
    // Amounts print rounded half away from zero; for example, 1234.5 prints as 1235.
    auto whole = [](double v) { return QString::number(Fraction::FromDouble(v).roundHalfAway()); };
    SetMember(b, "E5", m, "DG_NEV");
    SetMember(b, "E6", m, "DG_TAJSZ");
    SetMember(b, "E7", m, "DG_UTLEVELSZ");
    // The address is printed as the city, then the street parts, then the postal code, separated
    // by three blanks; the sources list the same fields.
    SetStored(b, "E8",
              RecordText(rec, "DG_VAROS") + QStringLiteral("   ") +
                  Joined(rec, {"DG_KOZTER", "DG_KOZTERJEL", "DG_HAZSZ", "DG_EPULET", "DG_EMELET", "DG_AJTO"}) +
                  QStringLiteral("   ") + RecordText(rec, "DG_IRSZ"),
              MemberTexts(m, {"DG_VAROS", "DG_KOZTER", "DG_KOZTERJEL", "DG_HAZSZ", "DG_EPULET", "DG_EMELET", "DG_AJTO",
                              "DG_IRSZ"}));
    const DataSetRows& c = company();
    SetCompany(b, "E9", c, {"CG_ADOSZAM"});
    SetCompany(b, "E10", c, {"CG_BANKSZLA"});
    SetCompany(b, "E11", c, {"CG_ASZOLG"});
    SetCompany(b, "E11t", c, {"CG_ASZOLGTEL"});
    SetCompany(b, "E12", c, {"CG_ASZOLGADOSZ"});
    SetFundName(b, "E13", dm(), m.fund);
    Set(b, "E13k", m.fund);
    Set(b, "E14", RecordText(rec, "DG_MNYPFORGKOD"));
    const auto [start, end] = MemberRelationship(m, selection_.month);
    Set(b, "E15", start);
    Set(b, "E15v", end);
    Set(b, "E15k", RecordText(rec, "DG_MNYPJOGVKOD"));
    // The EVA base prints only when DG_EVA is "I"; otherwise the box is cleared.
    Set(b, "E18", RecordText(rec, "DG_EVA") == QLatin1String("I") ? whole(m.simplifiedTax) : QString());
    Set(b, "E19", whole(m.withdrawals));
    Set(b, "E21", whole(m.base));
    Set(b, "E22", whole(m.fee));
    Set(b, "E23", whole(m.supplement));
    const QString rate = RecordText(rec, "DG_MNYPDOLKIEG");
    // An empty rate prints "0" here, where the employers' sheets print "-".
    Set(b, "E23m", rate.isEmpty() ? QStringLiteral("0") : rate);
    // Box 24 rounds the unrounded sum once, so it may differ by one from 22 + 23.
    const QString total =
        QString::number((Fraction::FromDouble(m.fee) + Fraction::FromDouble(m.supplement)).roundHalfAway());
    Set(b, "E24", total);
    // Box 26 repeats box 24 because the late-payment box 25 is not filled; fillSheet also leaves
    // E16 to E16k, E17, E20 and E28 as built.
    Set(b, "E26", total);
}

}  // namespace dv
