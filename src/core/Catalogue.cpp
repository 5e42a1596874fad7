#include "core/Catalogue.h"
#include "core/FormerIndexes.h"

#include <QHash>
#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>

#include "platform/db/Database.h"

namespace dv {

namespace {

// ---- building blocks -------------------------------------------------------------------------------

struct F : FieldDef {
    F(const QString& n, FieldType t, int s = 0) {
        name = n;
        type = t;
        size = s;
    }
    F& req() {
        required = true;
        return *this;
    }
    F& label(const QString& l) {
        displayLabel = l;
        return *this;
    }
    F& mask(const QString& m) {
        editMask = m;
        return *this;
    }
    F& within(qint64 low, qint64 high) {
        range = ValueRange{low, high};
        return *this;
    }
};

F Str(const QString& n, int s) {
    return F(n, FieldType::String, s);
}
F SInt(const QString& n) {
    return F(n, FieldType::SmallInt);
}
F Int(const QString& n) {
    return F(n, FieldType::Integer);
}
F Flt(const QString& n) {
    return F(n, FieldType::Float);
}
F Dat(const QString& n) {
    return F(n, FieldType::Date);
}
F Tim(const QString& n) {
    return F(n, FieldType::Time);
}
// A text field that takes digits only, as the windows' masks do ("9" admits an empty position).
F Digits(const QString& n, int s) {
    return Str(n, s).mask(QString(s, QLatin1Char('9')) + ";1;_");
}
// A month of the year: a payroll row or a calendar day of month 13 or 0 would stand outside every month
// the program reads (a restore refuses one).
F Month(const QString& n) {
    return SInt(n).within(1, 12);
}

const QStringList kMonths = {"JANUAR", "FEBRUAR",   "MARCIUS",    "APRILIS", "MAJUS",    "JUNIUS",
                             "JULIUS", "AUGUSZTUS", "SZEPTEMBER", "OKTOBER", "NOVEMBER", "DECEMBER"};

void add(TableDef& t, std::initializer_list<F> fields) {
    for (const auto& f : fields)
        t.fields.push_back(f);
}
void add(TableDef& t, const F& f) {
    t.fields.push_back(f);
}

// The five audit fields; the program never fills them but they belong to the structure.
void audit(TableDef& t, const QString& p) {
    add(t, {Str(p + "_USERCODE", 11), Dat(p + "_USERCREATEDATE"), Tim(p + "_USERCREATETIME"),
            Dat(p + "_USERMODIFYDATE"), Tim(p + "_USERMODIFYTIME")});
}

// Spare fields: n numbers, n integers, n texts of 30 and n dates.
void spares(TableDef& t, const QString& p, int n) {
    for (int i = 1; i <= n; ++i)
        add(t, Flt(p + "_TNUM" + QString::number(i)));
    for (int i = 1; i <= n; ++i)
        add(t, Int(p + "_TINT" + QString::number(i)));
    for (int i = 1; i <= n; ++i)
        add(t, Str(p + "_TSTR" + QString::number(i), 30));
    for (int i = 1; i <= n; ++i)
        add(t, Dat(p + "_TDAT" + QString::number(i)));
}

void ints(TableDef& t, const QString& p, std::initializer_list<const char*> names) {
    for (const char* n : names)
        add(t, Int(p + "_" + QLatin1String(n)));
}

// "S165" + "B".."E" -> S165B, S165C, S165D, S165E as integers.
void intRange(TableDef& t, const QString& p, const QString& row, char from, char to) {
    for (char c = from; c <= to; ++c)
        add(t, Int(p + "_" + row + QLatin1Char(c)));
}

LookupDef employeeLookup(const QString& name, const QString& after, const QString& key, const QString& result,
                         int size, const QString& label = {}) {
    return LookupDef{name, after, key, "Dolgozo", "DG_TORZSSZAM", result, size, label};
}

IndexDef index(const QString& name, const QStringList& fields, bool unique = false) {
    IndexDef i;
    i.name = name;
    i.fields = fields;
    i.unique = unique;
    return i;
}

// ---- common tables ------------------------------------------------------------------------------

TableDef cegek() {
    TableDef t;
    t.name = "Cegek";
    const QString taxMask = "99999999-9-99;0;_";
    add(t, {Str("CG_KOD", 3).req().mask("999;1;_").label("Kód"), Str("CG_ELOZOEVIKOD", 3),
            Str("CG_NEV", 60).req().label("Név"), Str("CG_RNEV", 20).req().label("Rövid név"),
            Str("CG_ADOSZAM", 11).req().mask(taxMask), Str("CG_TBTORZSSZAM", 10).mask("9999999999;1;_"),
            Str("CG_JOGELADOSZ", 11).mask(taxMask), Str("CG_BANKSZLA", 26), Str("CG_KSH", 20),
            Str("CG_CSALGAZDNYILVSZAM", 8), Str("CG_MEZGAZDTERMSZAM", 10), Str("CG_POTLSZAMFIX", 1),
            Str("CG_KIVA", 1), Month("CG_KIVAHO").mask("99;0; "), Month("CG_KIVAIG").mask("99;0; ")});
    for (const QString& part : {QString("CG_"), QString("CG_LEV")}) {
        add(t, {Str(part + "IRSZ", 4).mask("9999;1;_"), Str(part + "VAROS", 30), Str(part + "KOZTER", 30),
                Str(part + "KOZTERJEL", 20), Str(part + "HAZSZ", 10), Str(part + "EPULET", 10),
                Str(part + "LEPCSOHAZ", 10), Str(part + "EMELET", 10), Str(part + "AJTO", 10)});
    }
    add(t, {Str("CG_KULFMNEV", 60),
            Str("CG_KULFMORSZAG", 2).mask("ll;0; "),
            Str("CG_KULFMIRSZ", 4).mask("9999;1;_"),
            Str("CG_KULFMVAROS", 30),
            Str("CG_KULFMKOZTER", 30),
            Str("CG_KULFMKOZTERJEL", 20),
            Str("CG_KULFMHAZSZ", 10),
            Str("CG_KULFMEPULET", 10),
            Str("CG_KULFMLEPCSOHAZ", 10),
            Str("CG_KULFMEMELET", 10),
            Str("CG_KULFMAJTO", 10),
            Str("CG_UGYINT", 30),
            Str("CG_TEL", 20),
            Str("CG_ASZOLG", 30),
            Str("CG_ASZOLGADOSZ", 11).mask(taxMask),
            Str("CG_ASZOLGTEL", 20),
            Str("CG_EVADOAZ", 10).mask("9999999999;1;_"),
            Str("CG_ALKMINADATSZ", 2).mask("99;1;_"),
            Str("CG_TEAOR", 6).mask("999999;1;_"),
            Str("CG_FOTEV", 50),
            Dat("CG_NYITDAT"),
            Str("CG_NYITMOD", 1)});
    audit(t, "CG");
    spares(t, "CG", 3);
    t.primaryKey = {"CG_KOD"};
    return t;
}

TableDef naptar() {
    TableDef t;
    t.name = "Naptar";
    add(t, {Month("NT_HONAP"), SInt("NT_NAP").within(1, 31), Dat("NT_DATUM"), Str("NT_ERTEK", 1), Str("NT_MEGN", 3)});
    for (int i = 1; i <= 9; ++i)
        add(t, Str("NT_ERTEK" + QString::number(i), 1));
    t.primaryKey = {"NT_DATUM"};
    t.indexes.push_back(index("NaptarHonapNap", {"NT_HONAP", "NT_NAP"}, true));
    return t;
}

TableDef feor() {
    TableDef t;
    t.name = "FEOR";
    add(t, {Str("FE_KOD", 4).req().label("Kód"), Str("FE_NEV", 60).label("Név")});
    t.primaryKey = {"FE_KOD"};
    t.indexes.push_back(index("FEORNev", {"FE_NEV"}));
    return t;
}

TableDef nyugp() {
    TableDef t;
    t.name = "NyugP";
    add(t, {Str("NP_KOD", 4).req().label("Kód"), Str("NP_TIPUS", 1).label("Típus"),
            Str("NP_NEV", 60).label("Név"), Str("NP_RNEV", 20).label("Rövid név"),
            Str("NP_VAROS", 30).label("Város"), Str("NP_KOZTER", 30).label("Közterület"),
            Str("NP_KOZTERJEL", 20).label("Közterület jellege"), Str("NP_HAZSZ", 10).label("Házszám"),
            Str("NP_EPULET", 10).label("Épület"), Str("NP_LEPCSOHAZ", 10).label("Lépcsőház"),
            Str("NP_EMELET", 10).label("Emelet"), Str("NP_AJTO", 10).label("Ajtó"),
            Str("NP_IRSZ", 4).label("IRSZ"), Str("NP_BANKSZLA", 26).label("Bankszámla"),
            Str("NP_ANEM", 3).label("Adónem kód").mask("999;0;_")});
    t.primaryKey = {"NP_KOD"};
    return t;
}

// The field mapping of the import from the other payroll program: one row per target field, in the
// order the rows were entered (no key).
TableDef konov() {
    TableDef t;
    t.name = "KonOV";
    add(t, {Str("KON_VEXOTABLA", 20), Str("KON_VEXOMEZO", 20), Str("KON_OSTRTABLA", 20), Str("KON_OSTRMEZO", 20),
            Str("KON_VEXOALAPERT", 60)});
    return t;
}

TableDef fokfel() {
    TableDef t;
    t.name = "FokFel";
    add(t, {Str("FF_KOD", 10), Str("FF_JCKOD", 4), Str("FF_SFMUNKSZAM", 6), Flt("FF_TARTERT"),
            Flt("FF_KOVERT")});
    // Rows are found by account; no unique key, so a second row of an account is never refused.
    t.indexes.push_back(index("FokFelKod", {"FF_KOD"}));
    return t;
}

TableDef ertekkeszlet() {
    TableDef t;
    t.name = "Ertekkeszlet";
    add(t, {Str("EK_TIPUS", 2).req().label("Típus"), Str("EK_ERTEK", 4).req().label("Érték"),
            Str("EK_TIPUSNEV", 20), Str("EK_ERTEKNEV", 40).label("Név"), Str("EK_ERTEKCHAR", 26),
            Flt("EK_ERTEKNUM")});
    t.primaryKey = {"EK_TIPUS", "EK_ERTEK"};
    return t;
}

// ---- core company tables -----------------------------------------------------------------------

TableDef kifhely() {
    TableDef t;
    t.name = "KifHely";
    add(t, {Str("KH_KOD", 6).req().mask("999999;1;_").label("Kód"), Str("KH_NEV", 50).req().label("Név")});
    audit(t, "KH");
    t.primaryKey = {"KH_KOD"};
    return t;
}

TableDef mhely() {
    TableDef t;
    t.name = "MHely";
    add(t, {Str("MH_KOD", 6).req().mask("999999;1;_").label("Kód"), Str("MH_NEV", 50).req().label("Név"),
            Str("MH_KHKOD", 6).req().mask("999999;1;_"), Str("MH_MUNKSZAM", 6).mask("999999;1;_"),
            Str("MH_GYUJTO", 6).mask("999999;1;_")});
    audit(t, "MH");
    t.primaryKey = {"MH_KOD"};
    t.indexes.push_back(index("MHelyKifhely", {"MH_KHKOD"}));
    return t;
}

TableDef dolgozo() {
    TableDef t;
    t.name = "Dolgozo";
    // Identity and personal data.
    add(t, {Digits("DG_TORZSSZAM", 11).req().label("Törzsszám"),
            Str("DG_NEV", 30).req().label("Név"),
            Dat("DG_ERVENYKEZD"),
            Dat("DG_BELEPDAT").req(),
            Digits("DG_ADOAZ", 11).req(),
            Digits("DG_TAJSZ", 9),
            Str("DG_UTLEVELSZ", 20),
            Digits("DG_NEM", 1),
            Str("DG_LEANYKNEV", 30),
            Str("DG_ANYJANEV", 30),
            Str("DG_SZULHELY", 20),
            Dat("DG_SZULDAT"),
            Digits("DG_MHKOD", 6).req().label("Munkahely"),
            Str("DG_TITULUS", 6),
            Str("DG_ALLAMP", 3),
            Str("DG_NYUGDIJAS", 1),
            Digits("DG_NYUGTORZSSZ", 10),
            Str("DG_JOGIALL", 1),
            Str("DG_OSTERMIGSZAM", 7),
            Str("DG_CSALGAZDNYILVSZAM", 8),
            Str("DG_MEZGAZDTERMSZAM", 10),
            Flt("DG_EADOTERH"),
            Flt("DG_NYUGDIJ")});
    // Contract data.
    add(t, {Str("DG_FEOR", 4),
            Str("DG_MUNKAKOR", 60),
            Digits("DG_BERFORM", 1).req(),
            Digits("DG_ALKMIN", 1).req(),
            Flt("DG_ALAPBER").req(),
            Flt("DG_NAPIKOTORA").req(),
            Flt("DG_HETIKOTORA").req(),
            Dat("DG_MUNKAIDOKERKEZD"),
            SInt("DG_MUNKAIDOKERHO"),
            Digits("DG_MUNKAREND", 1).req(),
            Digits("DG_GYEDGYESMELLETTI", 1),
            Digits("DG_ALKMINADATSZ", 2),
            Digits("DG_FOGLJELL", 2),
            Str("DG_NYUGALKMIN2", 2),
            SInt("DG_JSORSZADATSZ"),
            Digits("DG_NYENYIJOGVKOD", 2),
            Digits("DG_KORKEDVMKORKOD", 5),
            Dat("DG_KORKEDVMKORTOL"),
            Dat("DG_KORKEDVMKORIG"),
            Str("DG_BESOROL", 16)});
    // Contribution obligations.
    add(t,
        {Str("DG_NYUGJAR", 1), Str("DG_EGBIZJARTERM", 1), Str("DG_EGBIZJARPENZ", 1), Str("DG_ERDEKTAGD", 1),
         Str("DG_MPJDOLG", 1), Str("DG_SZHA", 1), Str("DG_BALJAR", 1), Flt("DG_VALLALKMINBER"),
         Str("DG_VALLALKJAR", 1), Str("DG_EHOTETELES", 1), Str("DG_MUNKADOIJAR", 1)});
    // Address.
    add(t, {Str("DG_VAROS", 30), Str("DG_KOZTER", 30), Str("DG_KOZTERJEL", 20), Str("DG_HAZSZ", 10),
            Str("DG_EPULET", 10), Str("DG_LEPCSOHAZ", 10), Str("DG_EMELET", 10), Str("DG_AJTO", 10),
            Str("DG_HRSZ", 10), Digits("DG_IRSZ", 4), Str("DG_KULFIRSZ", 5), Str("DG_TELSZ", 20)});
    // Pay and posting, holiday entitlement.
    add(t,
        {Flt("DG_NAPIATL").req(), Flt("DG_TAVDIJKORR"), Digits("DG_MUNKSZAM", 6), Digits("DG_GYUJTO", 6),
         Flt("DG_ELOSZAB"), Flt("DG_EVISZAB"), Flt("DG_POTSZAB"), Flt("DG_SZABKER"), Flt("DG_BETEGSZABKER")});
    // Memberships.
    add(t, {Digits("DG_MNYP", 4), Dat("DG_MNYPBEDAT"), Str("DG_ELOZOMNYP", 4), Dat("DG_ELOZOMNYPBEDAT"),
            Dat("DG_ELOZOMNYPKIDAT"), Str("DG_MNYPAZON", 12), Digits("DG_MNYPFORGKOD", 2),
            Digits("DG_MNYPJOGVKOD", 2), Digits("DG_TAJKIEGKOD", 2), Flt("DG_MNYPDOLKIEG"),
            Flt("DG_MNYPVALKIEG"), Str("DG_ERDKEPV", 20), Str("DG_ONKEPTTAGS", 20), Str("DG_ONKPTTAGS", 20)});
    // Declarations.
    add(t, {SInt("DG_KTGHANYAD"),     Digits("DG_KTGNYIL", 1),  Digits("DG_KTGKULF", 1),
            Str("DG_EVA", 1),         Str("DG_OKPKIEG1", 1),    Flt("DG_PIACIERT"),
            Digits("DG_TARSASZ", 11), Str("DG_TARSNEV", 30),    Str("DG_MADOMEGALL", 1),
            Str("DG_ADOMOD", 1),      Str("DG_EHOLEV", 1),      Digits("DG_EKHOERTHAT", 1),
            Str("DG_EKHOVALTELJ", 1), Str("DG_MEGJEGYZES", 50), Flt("DG_JARALAP"),
            Str("DG_KEZDOEV", 1),     Str("DG_KULONADO", 1),    Str("DG_VKMEGOSZT", 1),
            Digits("DG_KEDVJAR", 2),  Flt("DG_MASJOV"),         Str("DG_KORHATELOTTELLAT", 1)});
    for (int i = 1; i <= 5; ++i)
        add(t, Str("DG_TV" + QString::number(i), 1));
    add(t, Str("DG_ADOELOLEGNYIL", 1));
    // Allowances.
    add(t, {SInt("DG_GYERMSZAM"), SInt("DG_BESZAMGYERM"), Flt("DG_CSALKEDV"), Flt("DG_CSALKEDVSZAM"),
            Str("DG_CSJARKEDVERV", 1), Flt("DG_ELSOHAZASOSSZ"), Dat("DG_ELSOHAZASVEGE"),
            Str("DG_FOGYKEDV", 1), Dat("DG_FOGYKEZD"), Dat("DG_FOGYVEG"), Str("DG_JOVNYIL", 1),
            Str("DG_ADOJVI", 1), Str("DG_KIEGADOJVI", 1)});
    // Contribution discount categories with their periods.
    add(t, {Str("DG_GYGONDKEDV", 1), Str("DG_KOZFOGL", 1), Str("DG_MEZGAZDKEDV", 1),
            Str("DG_SZAKKEPZETLEN", 1), Str("DG_IDOSKORU", 1)});
    for (const char* c : {"PKEZDO", "ALLASKER", "GYESUTAN", "SZABADVALL"}) {
        const QString b = QString("DG_") + c;
        add(t, {Str(b, 1), Dat(b + "KEZD"), Dat(b + "VALT"), Dat(b + "VEG")});
    }
    add(t, {Str("DG_REHAB", 1), Dat("DG_REHABKEZD"), Dat("DG_REHABVEG"), Str("DG_TSTR1", 30),
            Str("DG_TSTR2", 30), Dat("DG_VEGZDAT"), Dat("DG_STARTKEZD"), Dat("DG_STARTVALT"),
            Dat("DG_STARTVEG"), Str("DG_STARTNORMAL", 1), Str("DG_STARTPLUSZ", 1), Str("DG_STARTEXTRA", 1),
            Str("DG_STARTBONUS", 1)});
    // Leaving.
    add(t, {Dat("DG_KILEPDAT"), Str("DG_MEGSZMOD", 50),
            Flt("DG_ATLAGKER").label("Átlagkereset / MPJ alap összege"), Dat("DG_ATLAGKEZD"),
            Flt("DG_ATLAGHONAP"), Str("DG_UTMUNKAKOR", 60), Flt("DG_REHABKIEG"), Flt("DG_VEGKIHOTV"),
            Flt("DG_VEGKIHOTVFEL"), Dat("DG_FELMIDOKEZD"), Dat("DG_FELMIDOVEG"), Dat("DG_VEGKIKEZD"),
            Dat("DG_VEGKIVEG"), Dat("DG_UTMUNKNAP")});
    // Administration and reserve fields; DG_TSTR1 and DG_TSTR2 stand above as the two flags.
    add(t, {Dat("DG_ERVENYVEG"), Dat("DG_NYITDAT"), Str("DG_NYITMOD", 1)});
    audit(t, "DG");
    for (int i = 1; i <= 5; ++i)
        add(t, Flt("DG_TNUM" + QString::number(i)));
    for (int i = 1; i <= 5; ++i)
        add(t, Int("DG_TINT" + QString::number(i)));
    for (int i = 3; i <= 5; ++i)
        add(t, Str("DG_TSTR" + QString::number(i), 30));
    for (int i = 1; i <= 5; ++i)
        add(t, Dat("DG_TDAT" + QString::number(i)));
    t.primaryKey = {"DG_TORZSSZAM"};
    t.indexes.push_back(index("DolgozoMunkahely", {"DG_MHKOD"}));
    t.indexes.push_back(index("DolgozoAdoaz", {"DG_ADOAZ"}));
    return t;
}

TableDef jogcim() {
    TableDef t;
    t.name = "Jogcim";
    add(t, {Str("JC_KOD", 4).req().mask("9999;1;_").label("Kód"), Str("JC_NEV", 30).req().label("Név"),
            Str("JC_SORREND", 5), Str("JC_TIPUS", 1).req(), Str("JC_SZAMKEP", 2).req().mask("99;_"),
            Str("JC_KIFIZ", 1).req(), Flt("JC_SZAZ").req(), Str("JC_SZABTIP", 1).mask("9;1;_")});
    for (const char* flag :
         {"SZJAKOT",    "AANOV",   "NYJKOT", "EBJKOT",  "VJAR",    "SZAKSZKOT",  "MPJDOLGKOT", "MADOJKOT",
          "SZHAKOT",    "BALJKOT", "EVAKOT", "EHOKIES", "EHOSZAZ", "LETILT",     "ALAP1",      "ALAP2",
          "ALAP3",      "ALAP4",   "ALAP5",  "BKJ",     "BKJEHO",  "KEDVBKJEHO", "KEDVTERM",   "KULONADOZO",
          "SZAKKEPZES", "EHOLEV",  "RENDSZ", "BERJELL", "KERESET", "ELKULADO"})
        add(t, Str(QString("JC_") + flag, 1));
    add(t, {Flt("JC_LINADO"), SInt("JC_ADATLSOR"), Str("JC_ADATLOSZL", 1).mask("l;1;_"), SInt("JC_ADOELSOR"),
            Str("JC_ADOELOSZ", 1).mask("l;1;_"), Str("JC_ADOELKTG", 1), SInt("JC_JARULSOR"),
            Str("JC_JARULKOD", 2).mask("99;1;_"), Str("JC_ELLATATLKOD", 2).mask("99;1;_"),
            Str("JC_BERKARTONRA", 1), Str("JC_BESZAMOSSZEG", 1), Str("JC_BESZAMIDOSZTO", 1),
            Str("JC_BANKSZAMLA", 26).mask("99999999-99999999-99999999;1;_"), SInt("JC_HAVIBEVSOR"),
            Str("JC_HAVIBEVOSZL", 1), SInt("JC_EVBEVSOR"), Str("JC_EVBEVOSZL", 1), Str("JC_TARTOZIK", 10),
            Str("JC_KOVETEL", 10)});
    audit(t, "JC");
    spares(t, "JC", 5);
    t.primaryKey = {"JC_KOD"};
    return t;
}

TableDef rjogcim() {
    TableDef t;
    t.name = "RJogcim";
    const QString account = "99999999-99999999-99999999;1;_";
    add(t, {Str("RJ_DGTORZSSZAM", 11).req().mask("99999999999;1;_").label("Törzsszám"),
            Str("RJ_JCKOD", 4).req().mask("9999;1;_").label("Jogcím"),
            SInt("RJ_SORSZAM").req(),
            Str("RJ_DGNEV", 30).req().label("Név"),
            Flt("RJ_OSSZEG"),
            Flt("RJ_SZAZ"),
            Flt("RJ_TELJOSSZ"),
            Flt("RJ_MIN"),
            Flt("RJ_EDDIGLEVONT"),
            Str("RJ_SZAMLASZ", 26).mask(account),
            Str("RJ_HATAROZAT", 15),
            Flt("RJ_HATRALEK"),
            Dat("RJ_KEZD"),
            Dat("RJ_VEG"),
            Str("RJ_KEDVNEV", 30),
            Str("RJ_KEDVIRSZ", 4),
            Str("RJ_KEDVVAROS", 30),
            Str("RJ_KEDVUTCA", 30),
            Str("RJ_KEDVHAZSZ", 10),
            Str("RJ_KEDVSZAMLASZ", 26).mask(account),
            Str("RJ_MUNKSZAM", 6).mask("999999;1;_"),
            Str("RJ_GYUJTO", 6).mask("999999;1;_")});
    audit(t, "RJ");
    spares(t, "RJ", 3);
    t.primaryKey = {"RJ_DGTORZSSZAM", "RJ_JCKOD", "RJ_SORSZAM"};
    t.indexes.push_back(index("RJogcimJogcim", {"RJ_JCKOD"}));
    t.lookups.push_back(
        employeeLookup("RJ_szarmDGTORZSSZAM-DGNEV", "RJ_TDAT3", "RJ_DGTORZSSZAM", "DG_NEV", 30));
    t.lookups.push_back(LookupDef{"RJ_szarmJCKOD-JCNEV",
                                  "RJ_szarmDGTORZSSZAM-DGNEV",
                                  "RJ_JCKOD",
                                  "Jogcim",
                                  "JC_KOD",
                                  "JC_NEV",
                                  30,
                                  {}});
    return t;
}

TableDef szamfejt() {
    TableDef t;
    t.name = "Szamfejt";
    const QString dateMask = "9999/99/99;1;_";
    add(t, {Str("SF_DGTORZSSZAM", 11).mask("99999999999;1;_"),
            Month("SF_HONAP"),
            Dat("SF_KIFIZDAT").mask(dateMask),
            Str("SF_JCKOD", 4).mask("9999;1;_"),
            Int("SF_SORSZAM"),
            SInt("SF_RJSORSZAM"),
            Str("SF_DGNEV", 30),
            Str("SF_JCNEV", 30),
            Flt("SF_OSSZEG"),
            Flt("SF_EHOSZAZLEV"),
            SInt("SF_NAP"),
            Flt("SF_ORA"),
            Dat("SF_TOL").mask(dateMask),
            Dat("SF_IG").mask(dateMask),
            Flt("SF_SZAZALEK"),
            Str("SF_MHKOD", 6).mask("999999;1;_"),
            Str("SF_MUNKSZAM", 6).mask("999999;1;_"),
            Str("SF_GYUJTO", 6).mask("999999;1;_"),
            Flt("SF_ADOALAP"),
            Flt("SF_JARALAP"),
            Flt("SF_AANOV"),
            Str("SF_SZAMLA", 26).mask("99999999-99999999-99999999;1;_"),
            Str("SF_DGALKMIN", 1).mask("9;1;_"),
            Str("SF_JCTIPUS", 1),
            Str("SF_DGMHKOD", 6),
            Str("SF_DGKHKOD", 6),
            Str("SF_DGMNYP", 4)});
    audit(t, "SF");
    spares(t, "SF", 5);
    // Several rows may share employee, month, payment date and even number (carried-over rows keep
    // their numbers across saves), so the table has no unique key; the working order is an index.
    //
    // Each save writes every page it changes twice over (into the journal and the file), and on a shared
    // folder every byte of them crosses the network. So every index begins with what all the rows of one
    // employee's month share (the employee, the month, the payment date, his places): a save's rows then
    // lie side by side in each index, a page or two of it. An index that began with the pay element put
    // each of the month's rows on a page of its own; a month's rows of a pay element are found through
    // the month's index instead, and a payment place's through the payment date's. Each index also costs
    // every save its pages: one index by the employee serves both his working order and his year's sums.
    //
    // The working order of an employee's rows, which also holds every column a computation sums of his
    // other months: SQLite sums his year from the index alone, without reading a row; the month's rows
    // of a save come after his earlier months, on a page or two, where an index by employee and code
    // scattered them among his year. The sums are grouped by code in memory (a year is a few hundred
    // entries).
    t.indexes.push_back(index("SzamfejtDolgozoHonap",
                              {"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_SORSZAM", "SF_JCKOD", "SF_TOL",
                               "SF_IG", "SF_OSSZEG", "SF_JARALAP", "SF_NAP"}));
    // The payment lists pick a payment date's places and then one place's rows of a pay element: without
    // this index each of those reads the whole year. The pay element and the amount come after the
    // employee, so a place's rows of an element are picked from the index alone. The workplace follows the
    // payment place: the list windows preset their workplace and payment place ranges from the first and
    // last ones of the payroll by stepping through the payment dates and places of this index, a few
    // hundred look-ups, where an index of each of the two would cost every save two more changed pages.
    t.indexes.push_back(index("SzamfejtKifizetesHely", {"SF_KIFIZDAT", "SF_DGKHKOD", "SF_DGMHKOD",
                                                        "SF_DGTORZSSZAM", "SF_JCKOD", "SF_OSSZEG"}));
    // The month's compilations and lists take a month's rows of a range of employees, and the list
    // windows preset the latest month: by the month first, these read the month's entries alone instead
    // of every entry of the year. The month alone, so that within a month the entries lie in the order
    // the rows were saved (by rowid, which SQLite gives after the table's last row): two workstations
    // saving the same month at once then both add at the end of the month's entries, where SQLite starts
    // a new page, instead of one of them adding into the midst of the other's, where every full page is
    // split and its neighbours rebalanced (his saves wrote a fifth more). The readers that want a month in
    // employee order say so; sorting a month's rows costs them less than the pages cost every save.
    t.indexes.push_back(index("SzamfejtCsakHonap", {"SF_HONAP"}));
    return t;
}

TableDef utal() {
    TableDef t;
    t.name = "Utal";
    // Four characters like every pay element code: three would cut "334A" to another element's code.
    add(t, {Str("UT_JCKOD", 4).label("Jogcím kód"), Str("UT_AZON", 30).label("Azonosító"),
            Str("UT_DOLGKAPCS", 30).label("Dolgozó kapcsolat"), Str("UT_SZAMLA", 26).label("Számlaszám"),
            Str("UT_NEV", 20), Flt("UT_OSSZEG").label("Összeg")});
    spares(t, "UT", 3);
    t.primaryKey = {"UT_JCKOD"};
    t.lookups.push_back(
        LookupDef{"UT_szarmJCNEV", "UT_TDAT3", "UT_JCKOD", "Jogcim", "JC_KOD", "JC_NEV", 30, "Jogcím név"});
    return t;
}

TableDef hozzatartozo() {
    TableDef t;
    t.name = "Hozzatartozo";
    add(t, {Str("HT_DGTORZSSZAM", 11).label("Törzsszám"),
            Str("HT_KAPCSOLAT", 1),
            Str("HT_NEV", 30).label("Hozzátartozó neve"),
            Str("HT_ADOAZ", 11),
            Str("HT_TAJSZ", 9),
            Dat("HT_SZULDAT"),
            Str("HT_SZULHELY", 20),
            Str("HT_ANYJANEV", 30),
            Str("HT_ELTMIN", 1),
            Str("HT_JOGOSULTJOGC", 1),
            Dat("HT_KAPCSTOL"),
            Dat("HT_KAPCSIG"),
            Str("HT_ORSZAG", 30),
            Str("HT_VAROS", 30),
            Str("HT_KOZTER", 30),
            Str("HT_KOZTERJEL", 20),
            Str("HT_HAZSZ", 10),
            Str("HT_EPULET", 10),
            Str("HT_LEPCSOHAZ", 10),
            Str("HT_EMELET", 10),
            Str("HT_AJTO", 10),
            Str("HT_IRSZ", 10),
            Str("HT_KULFOLDI", 1)});
    spares(t, "HT", 3);
    // Several rows per employee and nothing that tells two apart, so no unique key.
    t.indexes.push_back(index("HozzatartozoDolgozo", {"HT_DGTORZSSZAM"}));
    t.lookups.push_back(
        employeeLookup("HT_szarmDGNEV", "HT_DGTORZSSZAM", "HT_DGTORZSSZAM", "DG_NEV", 30, "Név"));
    return t;
}

// ---- tax forms ---------------------------------------------------------------------------------

TableDef nyilat() {
    TableDef t;
    t.name = "Nyilat";
    add(t, {Str("NY_DGTORZSSZAM", 11).mask("99999999999;0;_").label("Törzsszám"),
            Str("NY_DGNEV", 30).label("Név"), Str("NY_ONADOZO", 1), SInt("NY_RENYIL"),
            Str("NY_S151HADOAZ", 10).mask("9999999999;0; "), Str("NY_S151HNEV", 30)});
    for (const auto& m : kMonths)
        add(t, Str("NY_S151" + m, 1));
    for (const QString s : {"155", "156"}) {
        add(t, {Str("NY_S" + s + "KOZOSERV", 1), Str("NY_S" + s + "MEGOSZT", 1),
                Str("NY_S" + s + "HADOAZ", 10).mask("9999999999;0; "), Str("NY_S" + s + "HNEV", 30)});
        for (const auto& m : kMonths)
            add(t, Str("NY_S" + s + m, 1));
    }
    const QString taxNo = "99999999999;0; ", bank = "99999999-99999999-99999999;0; ";
    add(t, {Str("NY_S620", 1), Str("NY_S101", 25), Str("NY_S102", 20), Str("NY_S103", 1),
            Str("NY_S104ADOAZ", 10).mask("9999999999;0; "), Str("NY_S104NEV", 30),
            Str("NY_S105ADOAZ", 10).mask("9999999999;0; "), Str("NY_S105NEV", 30), Int("NY_S106JOVKORL"),
            Int("NY_S125"), Int("NY_S126"), Str("NY_S127NEV", 30), Str("NY_S127ASZ", 11).mask(taxNo),
            Str("NY_S127BANK", 24).mask(bank), Str("NY_S128", 1)});
    for (int i = 131; i <= 136; ++i)
        add(t, Int("NY_S" + QString::number(i)));
    add(t, {Str("NY_S137NEV", 30), Str("NY_S137ASZ", 11).mask(taxNo), Str("NY_S137BANK", 24).mask(bank),
            Str("NY_S138", 1), Int("NY_S144"), Int("NY_S145"), Str("NY_S146NEV", 30),
            Str("NY_S146ASZ", 11).mask(taxNo), Str("NY_S146BANK", 24).mask(bank), Str("NY_S148", 20),
            Int("NY_S149"), Str("NY_S656BANK", 24).mask(bank), Str("NY_S656NEV", 30), Str("NY_S656IRSZ", 4),
            Str("NY_S656VAROS", 30), Str("NY_S656KOZTERSTB", 24)});
    // The two pregnancy periods are read by the tax sheet print-out as "YYYY.MM" text.
    add(t, {Str("NY_S154TOL1", 7), Str("NY_S154IG1", 7), Str("NY_S154TOL2", 7), Str("NY_S154IG2", 7)});
    t.primaryKey = {"NY_DGTORZSSZAM"};
    return t;
}

TableDef m30() {
    TableDef t;
    t.name = "M30";
    const QString p = "M30";
    add(t, {Str("M30_DGTORZSSZAM", 11).label("Törzsszám"), Str("M30_S0A", 1).label("Hozott")});
    ints(t, p, {"S1D",  "S2B",  "S2C",  "S2D",  "S3B",  "S3C",  "S3D",  "S4D",  "S5D",  "S6B",
                "S6C",  "S6D",  "S7B",  "S7C",  "S7D",  "S8B",  "S8C",  "S8D",  "S14B", "S14C",
                "S14D", "S16B", "S16C", "S16D", "S17B", "S17C", "S17D", "S18D", "S65B"});
    for (const char* r : {"S165", "S167", "S168", "S173"})
        intRange(t, p, r, 'B', 'E');
    add(t, Str("M30_S175M", 8));
    intRange(t, p, "S175", 'B', 'E');
    intRange(t, p, "S176", 'B', 'E');
    ints(t, p, {"S67E", "S610B", "S611B", "S45B", "S55B", "S56A", "S56B", "S57B"});
    for (int r = 901; r <= 913; ++r)
        intRange(t, p, "S" + QString::number(r), 'A', 'D');
    spares(t, p, 3);
    t.primaryKey = {"M30_DGTORZSSZAM"};
    t.lookups.push_back(
        employeeLookup("M30_szarmDGNEV", "M30_DGTORZSSZAM", "M30_DGTORZSSZAM", "DG_NEV", 30, "Dolgozó neve"));
    return t;
}

TableDef m29() {
    TableDef t;
    t.name = "M29";
    const QString p = "M29";
    add(t,
        {Str("M29_DGADOAZ", 11).label("Adóazonosító"), Str("M29_JELLEG", 2).label("Jelleg"),
         Str("M29_DGTORZSSZAM", 11).label("Törzsszám"), Int("M29_SORSZAM").label("Sorszám"),
         Str("M29_HOZOTTJOV", 1).label("Hozott jöv."), Str("M29_KOTNEMT", 1).label("Adóm. köt. nem terh.")});
    ints(t, p, {"S1D",  "S2B",  "S2C",  "S2D",  "S3B",  "S3C",  "S3D",  "S4D",  "S5D",
                "S6B",  "S6C",  "S6D",  "S7B",  "S7D",  "S8B",  "S8D",  "S14D", "S18D",
                "S20B", "S21B", "S22A", "S22B", "S23A", "S23B", "S24A", "S24B"});
    for (int r = 25; r <= 32; ++r)
        add(t, Int("M29_S" + QString::number(r) + "B"));
    ints(t, p, {"S36C", "S40C",  "S44C",  "S45C",  "S47C",  "S48C",  "S55B",  "S56A",  "S56B",
                "S58B", "S165D", "S165E", "S167D", "S167E", "S173D", "S173E", "S178D", "S178E",
                "S61C", "S65B",  "S66B",  "S67B",  "S69B",  "S76C",  "S79C",  "S80C"});
    for (const auto& m : kMonths)
        for (int i = 1; i <= 3; ++i)
            add(t, SInt("M29_" + m + QString::number(i)));
    // One person's sheet may be compiled under several employee numbers and is renumbered per kind,
    // so neither column is unique; the compilation finds rows by tax id.
    t.indexes.push_back(index("M29Adoaz", {"M29_DGADOAZ"}));
    t.indexes.push_back(index("M29Dolgozo", {"M29_DGTORZSSZAM"}));
    t.indexes.push_back(index("M29Sorszam", {"M29_JELLEG", "M29_SORSZAM"}));
    t.lookups.push_back(
        employeeLookup("M29_szarmDGNEV", "M29_DGTORZSSZAM", "M29_DGTORZSSZAM", "DG_NEV", 30, "Dolgozó neve"));
    return t;
}

TableDef k30() {
    TableDef t;
    t.name = "K30";
    const QString p = "K30";
    add(t, {Str("K30_DGTORZSSZAM", 11).label("Törzsszám"), Str("K30_JELLEG", 2),
            Str("K30_DGADOAZ", 11).label("Adóazonosító")});
    ints(t, p,
         {"S1D",  "S2B",  "S2C",  "S2D",  "S3B",  "S3C",  "S3D",  "S4D",  "S5D",  "S6B",  "S6C",  "S6D",
          "S7A",  "S7D",  "S8B",  "S8C",  "S8D",  "S9B",  "S9C",  "S9D",  "S10D", "S11D", "S12B", "S12C",
          "S12D", "S13D", "S14A", "S14D", "S15A", "S15D", "S16B", "S17B", "S18B", "S19B"});
    for (int r = 20; r <= 23; ++r)
        intRange(t, p, "S" + QString::number(r), 'B', 'D');
    intRange(t, p, "S24", 'A', 'D');
    intRange(t, p, "S25", 'B', 'D');
    intRange(t, p, "S26", 'B', 'D');
    ints(t, p, {"S27B"});
    add(t, Str("K30_S28A", 30));
    ints(t, p, {"S28B", "S28C", "S29B", "S29C", "S29D", "S30B"});
    for (int r = 31; r <= 35; ++r)
        intRange(t, p, "S" + QString::number(r), 'A', 'D');
    add(t, Dat("K30_S36A"));
    for (int r = 37; r <= 50; ++r)
        add(t, Int("K30_S" + QString::number(r) + "A"));
    for (char period = 'A'; period <= 'L'; ++period) {
        add(t, Dat(QString("K30_S51") + period + 'A'));
        add(t, Dat(QString("K30_S51") + period + 'B'));
    }
    spares(t, p, 2);
    t.primaryKey = {"K30_DGTORZSSZAM"};
    t.lookups.push_back(
        employeeLookup("K30_szarmDGNEV", "K30_DGTORZSSZAM", "K30_DGTORZSSZAM", "DG_NEV", 30, "Dolgozó neve"));
    return t;
}

TableDef k32() {
    TableDef t;
    t.name = "K32";
    add(t, {Str("K32_DGTORZSSZAM", 11).label("Törzsszám"), Str("K32_JELLEG", 2),
            Str("K32_DGADOAZ", 11).label("Adóazonosító"), Str("K32_UTLEVELSZ", 11).label("Útlevélszám"),
            Int("K32_JARKOTJOV"), Int("K32_FELSOHATAR"), Int("K32_KIESOIDO")});
    for (int n = 1; n <= 3; ++n) {
        const QString s = QString::number(n);
        add(t,
            {Dat("K32_BIZTTOL" + s), Dat("K32_BIZTIG" + s), Str("K32_MNYPTAG" + s, 1), Int("K32_NYJALAP" + s),
             Int("K32_NYJ" + s), Int("K32_EBJALAP" + s), Int("K32_EBJ" + s), Str("K32_ELMARAD" + s, 1)});
    }
    for (int n = 1; n <= 2; ++n) {
        const QString s = QString::number(n);
        add(t,
            {Dat("K32_NTTOL" + s), Dat("K32_NTIG" + s), Str("K32_NTMNYP" + s, 1), Int("K32_NTNYALAP" + s),
             Int("K32_NTNYJ" + s), Int("K32_NTEBALAP" + s), Int("K32_NTEBJ" + s), Str("K32_NTELM" + s, 1)});
    }
    for (int n = 1; n <= 2; ++n) {
        const QString s = QString::number(n);
        add(t, {Dat("K32_GYESTOL" + s), Dat("K32_GYESIG" + s), Str("K32_GYMNYPTAG" + s, 1),
                Int("K32_GYNYALAP" + s), Int("K32_GYNYJ" + s), Str("K32_GYELOK" + s, 1)});
    }
    for (int n = 1; n <= 10; ++n) {
        const QString s = QString::number(n);
        add(t, {Dat("K32_KIESTOL" + s), Dat("K32_KIESIG" + s)});
    }
    spares(t, "K32", 2);
    t.primaryKey = {"K32_DGTORZSSZAM"};
    t.lookups.push_back(
        employeeLookup("K32_szarmDGNEV", "K32_DGTORZSSZAM", "K32_DGTORZSSZAM", "DG_NEV", 30, "Dolgozó neve"));
    return t;
}

TableDef m292() {
    TableDef t;
    t.name = "M292";
    add(t, {Str("M292_DGTORZSSZAM", 11).label("Dolgozó törzsszám"),
            Str("M292_ADOAZON", 10).label("Adóazon."),
            Str("M292_VEZETEK", 25).label("Családi név"),
            Str("M292_KERESZT", 30).label("Utónév"),
            Dat("M292_SZULDAT").label("Szül. dát."),
            Str("M292_SZULHELY", 30).label("Szül. hely"),
            Str("M292_JOGCIM1", 1).label("Jogcím 1 (gyermek után CSP)"),
            Str("M292_JOGCIM2", 1).label("Jogcím 2 (saját jogon CSP)"),
            Str("M292_JOGCIM3", 1).label("Jogcím 3 (rokkantsági jár.)"),
            Str("M292_JOGCIM4", 1).label("Jogcím 4 (várandóság)"),
            Dat("M292_VARKEZD").label("Várandóság kezd."),
            Dat("M292_VARVEG").label("Várandóság vége"),
            Int("M292_SORSZAM").label("Sorszám"),
            Str("M292_ANYJA_VEZNEV", 25),
            Str("M292_ANYJA_KERNEV", 30),
            Str("M292_KULFOLDI", 1).label("Külföldi cím"),
            Str("M292_ORSZAG", 30),
            Str("M292_VAROS", 30),
            Str("M292_KOZTER", 30),
            Str("M292_KOZTERJEL", 20).label("Közt. jellege"),
            Str("M292_HAZSZ", 10),
            Str("M292_EPULET", 10),
            Str("M292_LEPCSOHAZ", 10),
            Str("M292_EMELET", 10),
            Str("M292_AJTO", 10),
            Str("M292_IRSZ", 4).label("IRSZ")});
    for (const auto& m : kMonths)
        add(t, Str("M292_" + m, 1));
    // Several dependants per employee; their numbers are typed by hand and may repeat or stay empty.
    t.indexes.push_back(index("M292Dolgozo", {"M292_DGTORZSSZAM", "M292_SORSZAM"}));
    t.lookups.push_back(employeeLookup("M292_szarmDGADOAZ", "M292_DGTORZSSZAM", "M292_DGTORZSSZAM",
                                       "DG_ADOAZ", 11, "Dolgozó adóazon."));
    t.lookups.push_back(employeeLookup("M292_szarmDGNEV", "M292_szarmDGADOAZ", "M292_DGTORZSSZAM", "DG_NEV",
                                       30, "Dolgozó neve"));
    return t;
}

TableDef m294() {
    TableDef t;
    t.name = "M294";
    add(t, {Str("M294_DGTORZSSZAM", 11),  Str("M294_VEZETEK", 25),     Str("M294_KERESZT", 30),
            Dat("M294_SZULDAT"),          Str("M294_TELEPULES", 30),   Str("M294_HRSZ", 20),
            Str("M294_SZULHELY", 27),     Str("M294_ANYJA_ELOTAG", 2), Str("M294_ANYJA_VEZNEV", 25),
            Str("M294_ANYJA_KERNEV", 30), Str("M294_ALLAMPOLG", 25),   Str("M294_IRSZ", 4),
            Str("M294_VAROS", 35),        Str("M294_KERULET", 2),      Str("M294_KOZTER", 25),
            Str("M294_KT_JELLEG", 20),    Str("M294_HSZ", 11),         Str("M294_EP", 4),
            Str("M294_LEP", 4),           Str("M294_EM", 2),           Str("M294_AJTO", 4)});
    t.primaryKey = {"M294_DGTORZSSZAM"};
    t.lookups.push_back(
        employeeLookup("M294_szarmDGADOAZ", "M294_DGTORZSSZAM", "M294_DGTORZSSZAM", "DG_ADOAZ", 11));
    t.lookups.push_back(employeeLookup("M294_szarmDGNEV", "M294_szarmDGADOAZ", "M294_DGTORZSSZAM", "DG_NEV",
                                       30, "Dolgozó neve"));
    return t;
}

// ---- monthly returns -----------------------------------------------------------------------------

// Value fields of a sheet from a compact row layout: "300:D; 301,302:ABCD; 312-316:D; 355-357:A-S".
// Each field is "S" + row + column; its type comes from `typeOf`.
template <typename TypeOf>
void sheetFields(TableDef& t, const QString& layout, TypeOf typeOf) {
    for (const QString& group : layout.split(';', Qt::SkipEmptyParts)) {
        const QStringList parts = group.trimmed().split(':');
        QStringList rows;
        for (const QString& r : parts[0].split(',')) {
            const QStringList range = r.trimmed().split('-');
            const int from = range[0].toInt(), to = range.size() > 1 ? range[1].toInt() : from;
            for (int i = from; i <= to; ++i)
                rows << QString::number(i);
        }
        QString columns;
        const QString letters = parts[1].trimmed();
        if (letters.size() == 3 && letters[1] == '-')
            for (QChar c = letters[0]; c <= letters[2]; c = QChar(c.unicode() + 1))
                columns += c;
        else
            columns = letters;
        for (const QString& row : rows)
            for (QChar c : columns)
                add(t, typeOf("S" + row + c));
    }
}

// A sheet field's name "S<row><column>" taken apart once (row 0 for any other name), since the
// catalogue tries every field against every range.
struct SheetCell {
    int row = 0;
    QChar column;
};

SheetCell sheetCell(const QString& field) {
    // Read by hand: the catalogue takes thousands of names apart while the program starts.
    const qsizetype last = field.size() - 1;
    if (last < 2 || field.at(0) != QLatin1Char('S')) return {};
    const QChar column = field.at(last);
    if (column < QLatin1Char('A') || column > QLatin1Char('Z')) return {};
    qint64 row = 0;
    for (qsizetype i = 1; i < last; ++i) {
        const char16_t c = field.at(i).unicode();
        if (c < u'0' || c > u'9') return {};
        if (row <= INT_MAX) row = row * 10 + (c - u'0');
    }
    return {row <= INT_MAX ? int(row) : 0, column};
}

// The columns as plain letters: no text is made for each of the thousands of tries.
bool inRowRange(const SheetCell& c, int from, int to, const char* columns) {
    return c.row != 0 && c.row >= from && c.row <= to && c.column.unicode() < 128 &&
           std::strchr(columns, char(c.column.unicode())) != nullptr;
}

// Per-person sheets: amounts and day counts are integers; flags, codes, names and identifiers are
// text; the period columns are dates.
F personSheetField(const QString& n) {
    struct TextField {
        int from, to;
        const char* columns;
        int size;
    };
    static const TextField texts[] = {
        {301, 302, "A", 1},  {305, 306, "A", 1},  {343, 343, "A", 1},  {347, 347, "A", 1},
        {348, 348, "A", 11}, {348, 348, "B", 60}, {351, 351, "A", 1},  {352, 352, "A", 11},
        {352, 352, "B", 60}, {355, 357, "A", 11}, {355, 357, "B", 60}, {355, 357, "C", 30},
        {355, 357, "E", 60}, {355, 357, "F", 1},  {355, 357, "G", 30}, {355, 357, "H", 10},
        {355, 357, "I", 30}, {355, 357, "J", 30}, {355, 357, "K", 20}, {355, 357, "L", 10},
        {355, 357, "M", 10}, {355, 357, "N", 10}, {355, 357, "O", 10}, {355, 357, "P", 10},
        {355, 357, "Q", 1},  {355, 357, "R", 1},  {400, 400, "A", 1},  {520, 520, "A", 4},
        {526, 538, "A", 2},  {700, 715, "A", 2},  {700, 715, "G", 1},
    };
    const SheetCell cell = sheetCell(n);
    for (const auto& tf : texts)
        if (inRowRange(cell, tf.from, tf.to, tf.columns)) return Str(n, tf.size);
    static const QStringList dates = {"S349A", "S395A", "S520B", "S520C", "S523B", "S523C", "S524B",
                                      "S524C", "S543B", "S544B", "S544C", "S545B", "S545C", "S635A",
                                      "S635C", "S650A", "S650C", "S660A", "S660C", "S670A", "S670C"};
    if (dates.contains(n) || inRowRange(cell, 355, 357, "DS") || inRowRange(cell, 526, 538, "BC") ||
        inRowRange(cell, 700, 715, "BC"))
        return Dat(n);
    return Int(n);
}

void personKey(TableDef& t) {
    add(t,
        {Str("TORZSSZAM", 11), Str("ADOSZAM", 11), SInt("HONAP"), Str("JELLEG", 2), Dat("TOL"), Dat("IG")});
}

const QStringList kPersonKey = {"TORZSSZAM", "HONAP", "JELLEG", "TOL", "IG"};

// The return file writes a sheet's values in field order, and the form wants them by row and then by
// column: the layouts list rows by their columns, so the order is put right here, once.
void sortSheetFields(TableDef& t, size_t firstValue) {
    // Each name is taken apart once, not at every comparison.
    struct Keyed {
        SheetCell cell;
        size_t field;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(t.fields.size() - firstValue);
    for (size_t i = firstValue; i < t.fields.size(); ++i)
        keyed.push_back({sheetCell(t.fields[i].name), i});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.cell.row != b.cell.row ? a.cell.row < b.cell.row : a.cell.column < b.cell.column;
    });
    std::vector<FieldDef> sorted;
    sorted.reserve(keyed.size());
    for (const Keyed& k : keyed)
        sorted.push_back(std::move(t.fields[k.field]));
    std::move(sorted.begin(), sorted.end(), t.fields.begin() + std::ptrdiff_t(firstValue));
}

TableDef mab00() {
    TableDef t;
    t.name = "MAB00";
    personKey(t);
    add(t, {Str("HELYESBITES", 1),
            Str("CEGNEV", 60),
            Str("CEGADOSZAM", 11),
            Str("CEGADOAZ", 10),
            Str("CEGCSALADINEV", 30),
            Str("CEGUTONEV", 30),
            Str("CEGTITULUS", 10),
            Str("DOLGADOSZAM", 11),
            Str("DOLGADOAZ", 11),
            Str("DOLGNEM", 1),
            Str("DOLGALLAMP", 3),
            Str("DOLGOSTERMIGSZAM", 7),
            Str("DOLGCSALGAZDNYILVSZAM", 8),
            Str("DOLGTITULUS", 10),
            Str("DOLGNEV", 30),
            Str("DOLGUTONEV", 30),
            Str("DOLGSZULNEV", 30),
            Str("DOLGSZULUTONEV", 30),
            Str("DOLGANYJASZULNEV", 30),
            Str("DOLGANYJASZULUTONEV", 30),
            Str("DOLGSZULHELY", 20),
            Dat("DOLGSZULDAT"),
            Str("MUNKADOMEGALL", 1),
            Str("NAVADOMEGALL", 1),
            Str("DOLGTBAZON", 9),
            Str("TVADOSZAM", 11),
            Str("TVNEV", 30),
            Str("DOLGELOZONEV", 30),
            Str("DOLGELOZOUTONEV", 30),
            Str("DOLGELOZOTITULUS", 10),
            Str("DOLGKULFOLDI", 1),
            Str("DOLGKULFOLDIALLAM", 2),
            Str("DOLGTULKOZADOSZAM", 20),
            Str("BEVKOT", 1),
            Str("TBJ11", 1),
            Str("TBJ56", 1)});
    t.primaryKey = kPersonKey;
    return t;
}

TableDef personSheet(const QString& name, const QString& layout, const QStringList& auxiliary) {
    TableDef t;
    t.name = name;
    personKey(t);
    sheetFields(t, layout, personSheetField);
    sortSheetFields(t, 6);
    for (const QString& a : auxiliary) {
        if (a == "BIZTOL" || a == "BIZIG" || a.endsWith("_BIZTOL") || a.endsWith("_BIZIG"))
            add(t, Dat(a));
        else if (a.startsWith("ALKMIN"))
            add(t, Str(a, a == "ALKMIN3" ? 6 : a == "ALKMIN4" ? 3 : 2));
        else if (a == "L09_BERKIVJUT" || a == "L09_BKJEHO" || a == "L09_BKJEHOKEDV" ||
                 a == "L09_SZAKKEPZESIALAP" || a == "L09_SZAKKEPZESI")
            add(t, Int(a));
        else if (a == "ADOKEDVJOGC")
            add(t, Str(a, 2));
        else if (a == "TBKIFHELY")
            add(t, Str(a, 30));
        else
            add(t, Str(a, 1));
    }
    // A person may have several rows of a sheet (dependants, certificate periods): no unique key.
    t.indexes.push_back(index(name + "Fej", kPersonKey));
    return t;
}

const QStringList kAlkmin = {"ALKMIN1", "ALKMIN2", "ALKMIN3", "ALKMIN4"};

std::vector<TableDef> personSheets() {
    const QStringList period = {"BIZTOL", "BIZIG"};
    return {
        personSheet(
            "MAB04",
            "300:D; 301,302,305,306,310,311:ABCD; 303,304:D; 307,308,309:BCD; 312-316:D; 340,341,342:B;"
            "343,347:A; 348:AB; 349:A",
            {}),
        personSheet("MAB04a", "351:A; 352:AB; 353:A; 355-357:A-S", {}),
        personSheet(
            "MAB05",
            "360,361,362:B; 363,366,367,368:BCDE; 364,365:BDE; 375:A; 376,377,378:C; 379:AC; 385:C; 386:AC",
            {}),
        personSheet("MAB06", "395-399:A; 400:A-F; 401-409:A; 410:A-K; 415-418:C", {}),
        personSheet(
            "MAB07",
            "420:D; 421,422:ABCD; 423,424:D; 426,427,428,430,431:A; 432,433:B; 435,436:A; 437,438,439:B;"
            "440:A; 441,442:B; 443:A; 444:B",
            {}),
        personSheet("MAB08", "520-540:ABC; 541,542,543:B; 544,545:BC",
                    period + kAlkmin + QStringList{"L08_BIZTOL", "L08_BIZIG"}),
        personSheet(
            "MAB09", "555,557,565,569,573,577:AC; 556,558-564,566-568,570-572,574-576,578,579,585,586:C",
            period + kAlkmin +
                QStringList{"CSALJARKEDV", "L09_BIZTOL", "L09_BIZIG", "L09_NEMURESLAP", "L09_BERKIVJUT",
                            "L09_BKJEHO", "L09_BKJEHOKEDV", "L09_SZAKKEPZESIALAP", "L09_SZAKKEPZESI"}),
        personSheet("MAB09a", "598-602,604,605,612:C; 603:AC",
                    period + kAlkmin + QStringList{"CSALJARKEDV", "TBKIFHELY"}),
        personSheet("MAB10", "620-623:AC; 624,625,626:C",
                    period + kAlkmin + QStringList{"EKHOERTHAT", "EKHOVALTELJ"}),
        personSheet("MAB11", "635,638-645,650-654,660-664:AC; 636,637,659,665,668:C",
                    period + kAlkmin + QStringList{"KARTYATIPUS", "KARRIERHIDKEDV", "ERTMEGORZADOKEDV"}),
        personSheet("MAB12", "670,673-682:AC; 671,672:C", period + kAlkmin + QStringList{"ADOKEDVJOGC"}),
        personSheet("MAB13", "700-715:A-G; 716:EF", kAlkmin + QStringList{"MASHOLBIZT"}),
    };
}

TableDef mabosz() {
    TableDef t;
    t.name = "MABOSZ";
    add(t, {SInt("HONAP"),
            Str("JELLEG", 2),
            Dat("TOL"),
            Dat("IG"),
            Str("VONALKOD", 10),
            Str("CEGADOSZAM", 11),
            Str("CEGJOGELADOSZ", 11),
            Str("CEGADOAZ", 10),
            Str("CEGKULFOLDIALLAM", 2),
            Str("CEGAZONSZAM", 20),
            Str("CEGCSALGAZDNYILVSZAM", 8),
            Str("MAGTITULUS", 10),
            Str("MAGNEV", 30),
            Str("MAGUTONEV", 30),
            Str("MAGELOZOTITULUS", 10),
            Str("MAGELOZONEV", 30),
            Str("MAGELOZOUTONEV", 30),
            Str("CEGNEV", 60),
            Str("CEGKULFOLDI", 1),
            Str("CEGORSZAG", 30)});
    for (const QString& p : {QString("CEG"), QString("CEGLEV")}) {
        if (p == "CEGLEV") add(t, {Str("CEGLEVKULFOLDI", 1), Str("CEGLEVORSZAG", 30)});
        add(t, {Str(p + "IRSZ", 9), Str(p + "VAROS", 30), Str(p + "KOZTER", 30), Str(p + "KOZTERJEL", 20),
                Str(p + "HAZSZ", 10), Str(p + "EPULET", 10), Str(p + "LEPCSOHAZ", 10), Str(p + "EMELET", 10),
                Str(p + "AJTO", 10)});
    }
    add(t, {Str("CEGUGYINTTEL", 20), Str("CEGUGYINT", 30), Str("TIPUS", 1), Str("FAJTA", 1), Int("BEVSZAM"),
            Int("NYUGBEVSZAM"), Str("KIVA", 1), Str("HIVATAL", 1), Str("TBJ56", 1), Str("AJBEV", 1)});
    t.primaryKey = {"HONAP", "JELLEG"};
    return t;
}

// Employer sheets: the "E" columns and S45D are choices "-1", "0", "1"; S20A is "X" or empty. The amounts
// in thousands of forints are whole numbers, and the return file writes them even when they are 0. Every
// other value is an amount in forints, which for an employer can pass the range of a 32-bit integer, so
// those are stored as numbers.
TableDef employerSheet(const QString& name, const QString& layout, const QStringList& texts = {}) {
    static const QStringList thousands = {"S30C",  "S32C",  "S33C",  "S45C",  "S76D",  "S77D",
                                          "S105D", "S123D", "S124D", "S125D", "S135D", "S139D",
                                          "S153D", "S154D", "S155D", "S156D", "S157D", "S173C"};
    TableDef t;
    t.name = name;
    add(t, {SInt("HONAP"), Str("JELLEG", 2)});
    sheetFields(t, layout, [](const QString& n) {
        if (n.endsWith('E') || n == "S45D") return Str(n, 2);
        if (n == "S20A") return Str(n, 1);
        if (thousands.contains(n)) return Int(n);
        return Flt(n);
    });
    sortSheetFields(t, 2);
    for (const QString& x : texts)
        add(t, Str(x, 1));
    t.indexes.push_back(index(name + "Fej", {"HONAP", "JELLEG"}));
    return t;
}

std::vector<TableDef> employerSheets() {
    return {
        employerSheet("MABOSZ01", "1-18:C; 13,18,20:A; 21,22:B"),
        employerSheet("MABOSZ01b", "30-45:C; 35,36:A; 36:E; 40-44:A; 45:D",
                      {"BEVALLASOKA", "GYAKORLATIKEPZES", "KISVALLALKOZAS", "NONPROFIT", "FELTETELKOD"}),
        employerSheet("MABOSZ02", "70-77:C; 85-96:C; 76,77:D; 76,77:E"),
        employerSheet("MABOSZ02b", "97-105:C; 120-125:C; 135-139:C; 105,123,124,125,135,139:DE"),
        employerSheet("MABOSZ02c", "150-160:C; 153-157:DE; 170-173:B; 173:C; 175:A; 176-179:B"),
    };
}

// ---- reference tables -----------------------------------------------------------------------------

TableDef jcYear(const TableDef& payElements) {
    TableDef t = payElements;
    t.name = "JC2016";
    for (auto& f : t.fields)
        f.required = false;
    return t;
}

TableDef mabTexts() {
    TableDef t;
    t.name = "MAB";
    add(t, {Int("MAB_SOR"), Str("MAB_SZOVEG", 250), Int("MAB_BEKEZD")});
    t.indexes.push_back(index("MABSor", {"MAB_SOR"}));
    t.indexes.push_back(index("MABBekezd", {"MAB_BEKEZD"}));
    return t;
}

// ---- the catalogue -----------------------------------------------------------------------------------

struct Entry {
    TableScope scope;
    QString prefix;
};

struct Catalogue {
    std::vector<TableDef> tables;
    std::vector<Entry> entries;
    QHash<QString, int> byName;  // case-folded base name -> first table of that name

    void put(TableDef t, TableScope scope, const QString& prefix) {
        const QString key = t.name.toCaseFolded();
        if (!byName.contains(key)) byName.insert(key, int(tables.size()));
        tables.push_back(std::move(t));
        entries.push_back({scope, prefix});
    }

    Catalogue() {
        put(cegek(), TableScope::Common, "CG_");
        put(naptar(), TableScope::Common, "NT_");
        put(feor(), TableScope::Common, "FE_");
        put(nyugp(), TableScope::Common, "NP_");
        put(fokfel(), TableScope::Common, "FF_");
        put(ertekkeszlet(), TableScope::Common, "EK_");
        put(konov(), TableScope::Common, "KON_");
        put(kifhely(), TableScope::CompanyCore, "KH_");
        put(mhely(), TableScope::CompanyCore, "MH_");
        const TableDef employees = dolgozo();
        put(employees, TableScope::CompanyCore, "DG_");
        put(BuildEmployeeHistoryTable(employees), TableScope::CompanyCore, "DG_");
        const TableDef payElements = jogcim();
        put(payElements, TableScope::CompanyCore, "JC_");
        put(rjogcim(), TableScope::CompanyCore, "RJ_");
        put(szamfejt(), TableScope::CompanyCore, "SF_");
        put(utal(), TableScope::CompanyCore, "UT_");
        put(hozzatartozo(), TableScope::CompanyCore, "HT_");
        put(nyilat(), TableScope::CompanyOptional, "NY_");
        put(m30(), TableScope::CompanyOptional, "M30_");
        put(m29(), TableScope::CompanyOptional, "M29_");
        put(k30(), TableScope::CompanyOptional, "K30_");
        put(k32(), TableScope::CompanyOptional, "K32_");
        put(m292(), TableScope::CompanyOptional, "M292_");
        put(m294(), TableScope::CompanyOptional, "M294_");
        put(mab00(), TableScope::CompanyOptional, {});
        for (auto& s : personSheets())
            put(std::move(s), TableScope::CompanyOptional, {});
        put(mabosz(), TableScope::CompanyOptional, {});
        for (auto& s : employerSheets())
            put(std::move(s), TableScope::CompanyOptional, {});
        put(jcYear(payElements), TableScope::Reference, "JC_");
        put(mabTexts(), TableScope::Reference, "MAB_");
    }

    int find(const QString& name) const {
        QString base = name.trimmed();
        if (base.endsWith(".DB", Qt::CaseInsensitive)) base.chop(3);
        const int slash = std::max(base.lastIndexOf('/'), base.lastIndexOf('\\'));
        if (slash >= 0) base = base.mid(slash + 1);
        for (int pass = 0; pass < 2; ++pass) {
            const auto it = byName.constFind(base.toCaseFolded());
            if (it != byName.cend()) return *it;
            // "<Base>_<code>": the company's copy of a catalogue table.
            const QString code = CompanyCodeOfTable(base);
            if (code.isEmpty()) break;
            base.chop(code.size() + 1);
        }
        return -1;
    }
};

const Catalogue& catalogue() {
    static const Catalogue c;
    return c;
}

}  // namespace

const TableDef* FindCatalogueTable(const QString& name) {
    const int i = catalogue().find(name);
    return i < 0 ? nullptr : &catalogue().tables[size_t(i)];
}

const std::vector<IndexDef>& FormerCatalogueIndexes(const QString& tableName) {
    // The payroll's index by pay element alone and its payment lists' index with the pay element before
    // the employee, which put every row of a saved month on a page of its own, and its working order and
    // index by employee and code, which one index by employee and month now serves; the indexes of the
    // workplace and of the payment place and the payment lists' index without the workplace, which one
    // index by payment date, place and workplace now serves; the index by month and employee, whose
    // entries of two workstations saving the same month went into the midst of each other's.
    static const std::vector<IndexDef> payroll{
        index("SzamfejtJogcim", {"SF_JCKOD"}),
        index("SzamfejtKifizetesDolgozo", {"SF_KIFIZDAT", "SF_DGKHKOD", "SF_DGTORZSSZAM", "SF_JCKOD", "SF_OSSZEG"}),
        index("SzamfejtMunkahely", {"SF_DGMHKOD"}),
        index("SzamfejtKifizetohely", {"SF_DGKHKOD"}),
        index("SzamfejtKifizetes", {"SF_KIFIZDAT", "SF_DGKHKOD", "SF_JCKOD", "SF_OSSZEG"}),
        index("SzamfejtSorrend", {"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_SORSZAM"}),
        index("SzamfejtDolgozoJogcim", {"SF_DGTORZSSZAM", "SF_JCKOD", "SF_HONAP", "SF_KIFIZDAT", "SF_TOL", "SF_IG",
                                        "SF_OSSZEG", "SF_JARALAP", "SF_NAP"}),
        index("SzamfejtHonap", {"SF_HONAP", "SF_DGTORZSSZAM"})};
    static const std::vector<IndexDef> none;
    return CatalogueBaseName(tableName).compare(QLatin1String("Szamfejt"), Qt::CaseInsensitive) == 0 ? payroll : none;
}

const TableDef& CatalogueTable(const QString& name) {
    const TableDef* t = FindCatalogueTable(name);
    if (!t) throw std::out_of_range("A tábla nem szerepel a katalógusban: " + name.toStdString());
    return *t;
}

QString CatalogueBaseName(const QString& name) {
    const TableDef* t = FindCatalogueTable(name);
    return t ? t->name : QString();
}

TableScope CatalogueScope(const QString& name) {
    const int i = catalogue().find(name);
    if (i < 0) throw std::out_of_range("A tábla nem szerepel a katalógusban: " + name.toStdString());
    return catalogue().entries[size_t(i)].scope;
}

QString CataloguePrefix(const QString& name) {
    const int i = catalogue().find(name);
    if (i < 0) throw std::out_of_range("A tábla nem szerepel a katalógusban: " + name.toStdString());
    return catalogue().entries[size_t(i)].prefix;
}

const std::vector<TableDef>& AllCatalogueTables() {
    return catalogue().tables;
}

const QStringList& CommonTables() {
    static const QStringList l = {"Cegek", "Naptar", "FEOR", "NyugP", "FokFel", "Ertekkeszlet"};
    return l;
}

const std::vector<LaterColumn>& LaterColumns() {
    static const std::vector<LaterColumn> l = {
        // The ledger posting's workplace number.
        {QStringLiteral("FokFel"), QStringLiteral("FF_SFMUNKSZAM")},
        // The first month of the company's small business tax: a year made before it had none, and its
        // companies with the box ticked stay subjects from January.
        {QStringLiteral("Cegek"), QStringLiteral("CG_KIVAHO")},
        // Its last month: a year made before it had none, and its subjects stay so to the year's end.
        {QStringLiteral("Cegek"), QStringLiteral("CG_KIVAIG")},
    };
    return l;
}

const QStringList& ConversionTables() {
    static const QStringList l = {"KonOV"};
    return l;
}

const QStringList& CompanyCoreTables() {
    static const QStringList l = {"Ertekkeszlet", "KifHely", "MHely",    "Dolgozo", "DolgRegi",
                                  "Jogcim",       "RJogcim", "Szamfejt", "Utal",    "Hozzatartozo"};
    return l;
}

const QStringList& CompanyTemplateTables() {
    static const QStringList l = {"Ertekkeszlet", "KifHely",  "MHely", "Dolgozo",     "Jogcim",
                                  "RJogcim",      "Szamfejt", "Utal",  "Hozzatartozo"};
    return l;
}

const QStringList& TaxFormTables() {
    static const QStringList l = {"Nyilat", "M30", "M29", "K30", "K32", "M292", "M294"};
    return l;
}

const QStringList& MonthlyReturnTables() {
    static const QStringList l = {"MAB00",     "MAB04",    "MAB04a",    "MAB05",    "MAB06",
                                  "MAB07",     "MAB08",    "MAB09",     "MAB09a",   "MAB10",
                                  "MAB11",     "MAB12",    "MAB13",     "MABOSZ",   "MABOSZ01",
                                  "MABOSZ01b", "MABOSZ02", "MABOSZ02b", "MABOSZ02c"};
    return l;
}

const QStringList& ReferenceTables() {
    static const QStringList l = {"JC2016", "MAB"};
    return l;
}

TableDef BuildEmployeeHistoryTable(const TableDef& employee) {
    TableDef t;
    t.name = "DolgRegi";
    t.fields.push_back(Int("DG_SORSZAM"));
    for (FieldDef f : employee.fields) {
        f.required = false;
        t.fields.push_back(f);
    }
    t.primaryKey = {"DG_SORSZAM", "DG_TORZSSZAM"};
    t.indexes.push_back(index("DolgRegiDolgozo", {"DG_TORZSSZAM"}));
    return t;
}

bool IsCompanyCode(const QString& code) {
    if (code.size() != 3) return false;
    for (QChar c : code)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

QString CompanyTableName(const QString& base, const QString& companyCode) {
    return base + QLatin1Char('_') + companyCode;
}

QString CompanyCodeOfTable(const QString& tableText) {
    QString folder, name;
    SplitTableText(tableText, &folder, &name);
    // The code follows the last underscore: a base may hold one of its own, the code never does.
    const qsizetype cut = name.lastIndexOf(QLatin1Char('_'));
    if (cut <= 0) return QString();
    const QString code = name.mid(cut + 1);
    return IsCompanyCode(code) ? code : QString();
}

}  // namespace dv
