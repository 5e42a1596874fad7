#include "dataservice/MnypData.h"

#include <cmath>
#include <vector>

#include "core/DataModule1.h"
#include "core/FixedWidth.h"
#include "core/Paths.h"
#include "platform/base/Rounding.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"

namespace dv {

namespace {

FieldDef Text(const char* name, int size, const char* title) {
    FieldDef f;
    f.name = QString::fromLatin1(name);
    f.type = FieldType::String;
    f.size = size;
    f.displayLabel = QString::fromUtf8(title);
    return f;
}

// Stores a text as the memory table keeps it: cut to the field's size.
void Put(DataSet& ds, const char* field, const QString& value) {
    Field& f = ds.fieldByName(QString::fromLatin1(field));
    f.setAsString(value.left(f.size()));
}

// Stores a whole number, refusing one whose digits the field cannot hold.
void PutNumber(DataSet& ds, const char* field, std::int64_t value) {
    Field& f = ds.fieldByName(QString::fromLatin1(field));
    const QString text = QString::number(value);
    if (text.size() > f.size()) throw NumberTooWideError(f.displayLabel(), text, f.size());
    f.setAsString(text);
}

QString Str(DataSet& ds, const char* field) {
    return ds.fieldByName(QString::fromLatin1(field)).asString();
}

DateTime DateOf(DataSet& ds, const char* field) {
    Field& f = ds.fieldByName(QString::fromLatin1(field));
    return f.isNull() ? 0 : static_cast<DateTime>(f.asDateTime());
}

std::optional<double> FloatOf(DataSet& ds, const char* field) {
    Field& f = ds.fieldByName(QString::fromLatin1(field));
    if (f.isNull()) return std::nullopt;
    return f.asFloat();
}

// The day of a date when it falls in the month of the year, else the given fallback.
int DayInMonth(DateTime date, int year, int month, int fallback) {
    if (date == 0) return fallback;
    const Ymd d = DecodeDate(date);
    return d.year == year && d.month == month ? d.day : fallback;
}

QString Period(int year, int month) {
    return QStringLiteral("%1%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

// A company whose tax number has ten characters is a private person.
bool PrivatePerson(const QString& taxNumber) {
    return TrimBlanks(taxNumber).size() == 10;
}

QString JoinedAddress(DataSet& company, const std::vector<const char*>& parts) {
    QStringList texts;
    for (const char* p : parts) texts << Str(company, p);
    return texts.join(QLatin1Char(' '));
}

}  // namespace

NumberTooWideError::NumberTooWideError(const QString& field, const QString& value, int width)
    : std::runtime_error(QStringLiteral("A(z) „%1” értéke (%2) nem fér el a %3 karakteres mezőben, "
                                        "ezért nem adható át.")
                             .arg(field, value)
                             .arg(width)
                             .toStdString()) {}

std::vector<FieldDef> MnypMemberFields() {
    return {Text("HF_TAJSZ", 9, "Tajszám"),
            Text("HF_NEV", 40, "Név"),
            Text("HF_AZONTIP", 1, "Azonosító típus"),
            Text("HF_MUNKADOSZ", 11, "Munk. adósz/adóazon"),
            Text("HF_FORGKOD", 2, "Forgalom kód"),
            Text("HF_BEVALLIDOSZ", 6, "Bevallási időszak"),
            Text("HF_JARALAP", 8, "Járulékalap"),
            Text("HF_TAGDIJ", 7, "Tagdíj"),
            Text("HF_MUNKKIEG", 7, "Munkáltatói kieg."),
            Text("HF_MUNKVALLKIEGSZAZ", 6, "Munkváll. kieg. %"),
            Text("HF_MUNKVALLKIEG", 7, "Munkváll. kieg."),
            Text("HF_OSSZBEVALL", 7, "Össz. bevallás"),
            Text("HF_ALKMINKEZD", 8, "Jogv. kezd."),
            Text("HF_ALKMINVEG", 8, "Jogv. vége"),
            Text("HF_ALKMINKOD", 2, "Jogv. kód"),
            Text("HF_ASZOLGDAT", 8, "Adatsz. dátuma"),
            Text("HF_PENZTARKOD", 4, "Péztárkód"),
            Text("HF_UTLEVELSZ", 20, "Útlevélszám"),
            Text("HF_ELTEROADAT", 1, "Eltérő adat"),
            Text("HF_EKHO", 1, "EKHO")};
}

std::vector<FieldDef> MnypSummaryFields() {
    return {Text("FO_AZONTIP", 1, "Azon. típ."),
            Text("FO_FOGLADOSZ", 11, "Fogl. adósz/adóazon"),
            Text("FO_PENZFJELZ", 24, "Pénzforgalmi jelzőszám"),
            Text("FO_FOGLMEGN", 100, "Foglalkoztató megnevezése"),
            Text("FO_S05", 17, "Nem értelmezett"),
            Text("FO_TERMSZEM", 1, "Term. szem."),
            Text("FO_IRSZ", 5, "IRSZ"),
            Text("FO_TELEPULES", 30, "Település"),
            Text("FO_CIM", 40, "Cím"),
            Text("FO_KAPCSSZEM", 30, "Kapcsolattartó"),
            Text("FO_KAPCSTEL", 20, "Kapcsolattartó tel."),
            Text("FO_PENZTARNEV", 100, "Pénztár neve"),
            Text("FO_PENZTARKOD", 4, "Pénztárkód"),
            Text("FO_PENZTARPENZFJ", 24, "Pénztár pénzforg. jelzősz."),
            Text("FO_TAGSZAM", 5, "Tagok száma"),
            Text("FO_S16", 10, "Nem értelmezett"),
            Text("FO_S17", 10, "Nem értelmezett"),
            Text("FO_JARALAP", 10, "Járulékalap"),
            Text("FO_TAGDIJ", 12, "Tagdíj"),
            Text("FO_MUNKVALLKIEG", 10, "Munkváll. kieg."),
            Text("FO_MUNKKIEG", 10, "Munkáltatói kieg."),
            Text("FO_MUNKKIEGMERT", 6, "Munk. kieg. mért."),
            Text("FO_KESPOTL", 10, "Kés. pótl."),
            Text("FO_BEFIZ", 10, "Befizetendő"),
            Text("FO_VISSZATEROSSZ", 10, "Visszatérítési ig. össz."),
            Text("FO_VISSZAIGOSSZ", 10, "Visszaigénylendő össz."),
            Text("FO_BEVALLIDOSZ", 6, "Bevallási idősz."),
            Text("FO_BEVALLDAT", 8, "Bevallás dátuma"),
            Text("FO_BEVALLTIP", 1, "Bevallás típusa"),
            Text("FO_HFAJLNEV", 12, "3. fájl neve"),
            Text("FO_HFAJLREKORDSZ", 5, "3. fájl rekordsz."),
            Text("FO_S32", 12, "Nem értelmezett"),
            Text("FO_S33", 5, "Nem értelmezett"),
            Text("FO_BEVALLHATIDO", 2, "Bevallás határidő"),
            Text("FO_KFAJLNEV", 12, "7. fájl neve"),
            Text("FO_BEVALLJELL", 1, "Bevallás jellege"),
            Text("FO_BEVALLFAJT", 1, "bevallás fajtája"),
            Text("FO_KULFMUNKNEV", 100, "Külf. munkáltató neve"),
            Text("FO_KULFMUNKORSZ", 2, "Külf. munkáltató orsz."),
            Text("FO_KULFMUNKIRSZ", 10, "Külf. munkáltató IRSZ"),
            Text("FO_KULFMUNKTELEP", 30, "Külf. munkáltató települése"),
            Text("FO_KULFMUNKCIM", 40, "Külf. munkáltató címe"),
            Text("FO_BEVALLTELJADOSZ", 11, "Bevallás telj. adósz.")};
}

QString MnypMonthExtension(int month) {
    static const char* const names[] = {"jan", "feb", "mar", "apr", "maj", "jun",
                                        "jul", "aug", "sze", "okt", "nov", "dec"};
    return month >= 1 && month <= 12 ? QString::fromLatin1(names[month - 1]) : QString();
}

QString MnypPercentText(std::optional<double> percent) {
    const long double rounded = RoundToDecimals(percent.value_or(0.0), 3);
    QString text = QString::asprintf("%.3Lf", rounded).left(6);
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text.rightJustified(6, QLatin1Char('0'));
}

QString MnypMembershipStart(DateTime fundEntry, DateTime employmentStart, int year, int month) {
    const int a = DayInMonth(fundEntry, year, month, 0);
    const int b = DayInMonth(employmentStart, year, month, 0);
    if (a == b) return QString();
    return Period(year, month) + QStringLiteral("%1").arg(std::max(a, b), 2, 10, QLatin1Char('0'));
}

QString MnypMembershipEnd(DateTime previousFundExit, DateTime employmentEnd, int year, int month) {
    const int c = DayInMonth(previousFundExit, year, month, 99);
    const int d = DayInMonth(employmentEnd, year, month, 99);
    if (c == d) return QString();
    return Period(year, month) + QStringLiteral("%1").arg(std::min(c, d), 2, 10, QLatin1Char('0'));
}

MnypFileNames MakeMnypFileNames(const QString& folder, const QString& companyCode, const QString& year,
                                int month, const QString& fundCode) {
    MnypFileNames names;
    names.folder = folder;
    if (!names.folder.isEmpty() && !names.folder.endsWith(QLatin1Char('/'))) names.folder += QLatin1Char('/');
    if (companyCode.isEmpty() || fundCode.trimmed().isEmpty()) return names;
    const QString y = year.right(1);
    const QString ext = MnypMonthExtension(month);
    names.subfolder = names.folder + QStringLiteral("F00") + companyCode + QLatin1Char('/');
    names.header = names.subfolder + QStringLiteral("B00") + companyCode + QLatin1Char('F') + y + QLatin1Char('.') + ext;
    names.item = names.subfolder + QStringLiteral("B00") + companyCode + QLatin1Char('T') + y + QLatin1Char('.') + ext;
    names.control = names.folder + QStringLiteral("BEVA") + year.right(2) +
                    QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')) + QLatin1Char('.') + fundCode.mid(1, 3);
    return names;
}

QString FileNamePart(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString MnypCompanyCode(const TDM1& dm) {
    return dm.TableSzamfejt.tableName().mid(9, 3);
}

bool FillMnypTables(TDM1& dm, const MnypRequest& request, MemTable& members, MemTable& summary,
                    const MnypProgress& progress) {
    const QString folder = dm.TableSzamfejt.databaseName();
    const QString payroll = dm.TableSzamfejt.tableName();
    const QString employees = dm.TableDolgozo.tableName();
    const QString fund = request.fundCode.trimmed();
    const int year = ProcessingYear().toInt();
    auto phase = [&](const QString& p) { if (progress.phase) progress.phase(p); };
    auto step = [&](int pos, int max) { if (progress.step) progress.step(pos, max); };
    // The members' rows, one query each, under one lock and as one state of the file.
    const ReadTogether together(Database::forName(folder));

    Query company;
    company.setDatabaseName(folder);
    company.sql() << QStringLiteral("SELECT * FROM Cegek WHERE CG_KOD = :kod");
    company.paramByName(QStringLiteral("kod")).setAsString(MnypCompanyCode(dm));
    company.open();
    if (company.isEmpty()) return false;

    for (MemTable* t : {&members, &summary}) {
        if (!t->active()) {
            t->setFieldDefs(t == &members ? MnypMemberFields() : MnypSummaryFields());
            t->open();
        }
        t->emptyTable();
    }
    phase(QStringLiteral("Tétel"));

    // Month and fund are bound, never pasted into the statement.
    Query memberList;
    memberList.setDatabaseName(folder);
    memberList.sql() << QStringLiteral("SELECT DISTINCT SF_DGTORZSSZAM FROM %1").arg(QuoteIdentifier(payroll))
                     << QStringLiteral("WHERE SF_HONAP = :honap AND SF_DGMNYP = :mnyp ORDER BY SF_DGTORZSSZAM");
    memberList.paramByName(QStringLiteral("honap")).setAsInteger(request.month);
    memberList.paramByName(QStringLiteral("mnyp")).setAsString(fund);
    memberList.open();
    const int memberCount = memberList.recordCount();
    step(0, memberCount);

    const QString taxNumber = Str(company, "CG_ADOSZAM");
    const QString idType = PrivatePerson(taxNumber) ? QStringLiteral("8") : QStringLiteral("1");
    const QString period = Period(year, request.month);
    const QString today = request.today.toString(QStringLiteral("yyyyMMdd"));
    Fraction totalFee, totalBase, totalOwn, totalEmployer;
    std::optional<double> employerPercent;
    int count = 0;

    for (memberList.first(); !memberList.eof(); memberList.next()) {
        Query rows;
        rows.setDatabaseName(folder);
        rows.sql() << QStringLiteral("SELECT * FROM %1 JOIN %2 ON SF_DGTORZSSZAM = DG_TORZSSZAM")
                          .arg(QuoteIdentifier(payroll), QuoteIdentifier(employees))
                   << QStringLiteral("WHERE SF_DGTORZSSZAM = :dolgozo AND SF_HONAP = :honap AND SF_DGMNYP = :mnyp")
                   << QStringLiteral("ORDER BY SF_JCKOD");
        rows.paramByName(QStringLiteral("dolgozo")).setAsString(memberList.fieldByName(QStringLiteral("SF_DGTORZSSZAM")).asString());
        rows.paramByName(QStringLiteral("honap")).setAsInteger(request.month);
        rows.paramByName(QStringLiteral("mnyp")).setAsString(fund);
        rows.open();
        rows.first();

        Fraction fee, base, own, employer;
        for (; !rows.eof(); rows.next()) {
            const QString code = Str(rows, "SF_JCKOD");
            const Fraction amount = Fraction::FromDouble(rows.fieldByName(QStringLiteral("SF_OSSZEG")).asFloat());
            if (code == QLatin1String("301")) {
                fee += amount;
                base += Fraction::FromDouble(rows.fieldByName(QStringLiteral("SF_JARALAP")).asFloat());
            } else if (code == QLatin1String("302")) {
                own += amount;
            } else if (code == QLatin1String("333")) {
                employer += amount;
            }
        }
        rows.first();
        const std::int64_t fee0 = fee.roundHalfAway(), base0 = base.roundHalfAway(),
                           own0 = own.roundHalfAway(), employer0 = employer.roundHalfAway();

        members.append();
        Put(members, "HF_TAJSZ", Str(rows, "DG_TAJSZ"));
        Put(members, "HF_NEV", Str(rows, "DG_NEV"));
        Put(members, "HF_AZONTIP", idType);
        Put(members, "HF_MUNKADOSZ", taxNumber);
        Put(members, "HF_FORGKOD", Str(rows, "DG_MNYPFORGKOD"));
        Put(members, "HF_BEVALLIDOSZ", period);
        PutNumber(members, "HF_JARALAP", base0);
        PutNumber(members, "HF_TAGDIJ", fee0);
        PutNumber(members, "HF_MUNKKIEG", employer0);
        Put(members, "HF_MUNKVALLKIEGSZAZ", MnypPercentText(FloatOf(rows, "DG_MNYPDOLKIEG")));
        PutNumber(members, "HF_MUNKVALLKIEG", own0);
        PutNumber(members, "HF_OSSZBEVALL", fee0 + own0 + employer0);
        Put(members, "HF_ALKMINKEZD",
            MnypMembershipStart(DateOf(rows, "DG_MNYPBEDAT"), DateOf(rows, "DG_BELEPDAT"), year, request.month));
        Put(members, "HF_ALKMINVEG",
            MnypMembershipEnd(DateOf(rows, "DG_ELOZOMNYPKIDAT"), DateOf(rows, "DG_KILEPDAT"), year, request.month));
        Put(members, "HF_ALKMINKOD", Str(rows, "DG_MNYPJOGVKOD"));
        Put(members, "HF_ASZOLGDAT", today);
        Put(members, "HF_PENZTARKOD", Str(rows, "DG_MNYP"));
        if (rows.fieldByName(QStringLiteral("DG_TAJSZ")).isNull()) Put(members, "HF_UTLEVELSZ", Str(rows, "DG_UTLEVELSZ"));
        Put(members, "HF_ELTEROADAT", QStringLiteral("N"));
        Put(members, "HF_EKHO", QStringLiteral("N"));
        members.post();
        ++count;

        totalFee += Fraction(fee0);
        totalBase += Fraction(base0);
        totalOwn += Fraction(own0);
        totalEmployer += Fraction(employer0);
        if (auto p = FloatOf(rows, "DG_MNYPVALKIEG")) employerPercent = p;
        step(count, memberCount);
    }

    phase(QStringLiteral("Fej"));
    step(20, 100);
    Query fundRow;
    fundRow.setDatabaseName(folder);
    fundRow.sql() << QStringLiteral("SELECT * FROM NyugP WHERE NP_KOD = :kod");
    fundRow.paramByName(QStringLiteral("kod")).setAsString(fund);
    fundRow.open();
    const bool fundFound = !fundRow.isEmpty();

    summary.append();
    Put(summary, "FO_AZONTIP", idType);
    Put(summary, "FO_FOGLADOSZ", taxNumber);
    Put(summary, "FO_PENZFJELZ", DigitsOnly(Str(company, "CG_BANKSZLA")));
    Put(summary, "FO_FOGLMEGN", Str(company, "CG_NEV"));
    Put(summary, "FO_TERMSZEM", PrivatePerson(taxNumber) ? QStringLiteral("T") : QStringLiteral("F"));
    Put(summary, "FO_IRSZ", Str(company, "CG_IRSZ"));
    Put(summary, "FO_TELEPULES", Str(company, "CG_VAROS"));
    Put(summary, "FO_CIM", JoinedAddress(company, {"CG_KOZTER", "CG_KOZTERJEL", "CG_HAZSZ", "CG_EPULET",
                                                   "CG_LEPCSOHAZ", "CG_EMELET", "CG_AJTO"}));
    Put(summary, "FO_KAPCSSZEM", Str(company, "CG_UGYINT"));
    Put(summary, "FO_KAPCSTEL", Str(company, "CG_TEL"));
    Put(summary, "FO_PENZTARNEV", fundFound ? Str(fundRow, "NP_NEV") : QString());
    Put(summary, "FO_PENZTARKOD", request.fundCode);
    Put(summary, "FO_PENZTARPENZFJ", fundFound ? DigitsOnly(Str(fundRow, "NP_BANKSZLA")) : QString());
    PutNumber(summary, "FO_TAGSZAM", count);
    PutNumber(summary, "FO_JARALAP", totalBase.roundHalfAway());
    PutNumber(summary, "FO_TAGDIJ", totalFee.roundHalfAway());
    PutNumber(summary, "FO_MUNKVALLKIEG", totalOwn.roundHalfAway());
    PutNumber(summary, "FO_MUNKKIEG", totalEmployer.roundHalfAway());
    Put(summary, "FO_MUNKKIEGMERT", MnypPercentText(employerPercent));
    Put(summary, "FO_KESPOTL", QStringLiteral("0"));
    PutNumber(summary, "FO_BEFIZ", (totalFee + totalOwn + totalEmployer).roundHalfAway());
    Put(summary, "FO_VISSZATEROSSZ", QStringLiteral("0"));
    Put(summary, "FO_VISSZAIGOSSZ", QStringLiteral("0"));
    Put(summary, "FO_BEVALLIDOSZ", period);
    Put(summary, "FO_BEVALLDAT", today);
    Put(summary, "FO_BEVALLTIP", QStringLiteral("T"));
    Put(summary, "FO_HFAJLNEV", request.itemFileName);
    PutNumber(summary, "FO_HFAJLREKORDSZ", count);
    Put(summary, "FO_BEVALLJELL", request.declarationKind);
    Put(summary, "FO_BEVALLFAJT", request.declarationSort);
    Put(summary, "FO_KULFMUNKNEV", Str(company, "CG_KULFMNEV"));
    Put(summary, "FO_KULFMUNKORSZ", Str(company, "CG_KULFMORSZAG"));
    Put(summary, "FO_KULFMUNKIRSZ", Str(company, "CG_KULFMIRSZ"));
    Put(summary, "FO_KULFMUNKTELEP", Str(company, "CG_KULFMVAROS"));
    Put(summary, "FO_KULFMUNKCIM", JoinedAddress(company, {"CG_KULFMKOZTER", "CG_KULFMKOZTERJEL", "CG_KULFMHAZSZ",
                                                           "CG_KULFMEPULET", "CG_KULFMLEPCSOHAZ", "CG_KULFMEMELET",
                                                           "CG_KULFMAJTO"}));
    Put(summary, "FO_BEVALLTELJADOSZ", Str(company, "CG_ASZOLGADOSZ"));
    summary.post();
    step(100, 100);
    phase(QString());
    return true;
}

}  // namespace dv
