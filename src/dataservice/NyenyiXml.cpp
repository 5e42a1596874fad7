#include "dataservice/NyenyiXml.h"

#include <QDir>
#include <map>
#include <vector>

#include "core/FixedWidth.h"
#include "dataservice/NyenyiRecords.h"
#include "payroll/Record.h"
#include "platform/files/WholeFile.h"
#include "platform/base/Rounding.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/CodePage.h"

namespace dv {

namespace {

const QString kDateMask = QStringLiteral("9999-99-99");
const QString kTaxMask = QStringLiteral("99999999-9-99");

// The value's characters fill the mask's digit places from the left; its literals go between them.
QString ApplyMask(const QString& value, const QString& mask) {
    if (value.isEmpty() || mask.isEmpty()) return value;
    QString out;
    int i = 0;
    for (const QChar m : mask) {
        if (i >= value.size()) break;
        out += m == QLatin1Char('9') ? value[i++] : m;
    }
    return out + value.mid(i);
}

QString YearDate(int year, int month, int day) {
    return ApplyMask(QString::fromLatin1(FixWidthDate(8, EncodeDate(year, month, day))), kDateMask);
}

class Writer {
public:
    explicit Writer(QString context) : context_(std::move(context)) {}
    void line(const QString& text) { out_ += text + QStringLiteral("\r\n"); }
    void open(const QString& tag) { line(QLatin1Char('<') + tag + QLatin1Char('>')); }
    void close(const QString& tag) { line(QStringLiteral("</") + tag + QLatin1Char('>')); }
    // A value the file cannot carry refuses the file, naming whose it is and where it goes.
    void value(const QString& tag, const QString& v) {
        line(QLatin1Char('<') + tag + QLatin1Char('>') + XmlFieldValue(v, tag, context_) + QStringLiteral("</") + tag +
             QLatin1Char('>'));
    }
    void setContext(const QString& c) { context_ = c; }
    QByteArray bytes() const {
        bool ok = true;
        QByteArray b;
        try {
            b = EncodeWindows1250(out_);
        } catch (...) {
            ok = false;
        }
        if (!ok) throw NyenyiXmlValueError(QStringLiteral("A fájl olyan karaktert tartalmaz, amely nem írható windows-1250 kódolással!"));
        return b;
    }

private:
    QString context_;
    QString out_;
};

// One field of the record table's current row, formatted by its type, then masked.
QString FieldValue(const DataSet& data, const QString& name, const QString& mask = QString()) {
    const Field& f = data.fieldByName(name);
    QString v;
    switch (f.dataType()) {
        case FieldType::String:
            v = f.asString();
            break;
        case FieldType::SmallInt:
        case FieldType::Integer:
            v = f.isNull() ? QString() : QString::number(f.asInteger());
            break;
        case FieldType::Float:
            v = QString::number(f.isNull() ? 0 : RoundHalfAway(static_cast<long double>(f.asFloat())));
            break;
        case FieldType::Date:
            v = f.isNull() || f.asDateTime() == 0 ? QString() : QString::fromLatin1(FixWidthDate(8, f.asDateTime()));
            break;
        default:
            ShowMessage(QStringLiteral("Nem található a mező típusa: %1").arg(name));
            return QString();
    }
    return ApplyMask(v, mask);
}

}  // namespace

QString NyenyiXmlFileName(const QString& companyCode) {
    return QStringLiteral("NY") + companyCode + QStringLiteral(".xml");
}

QByteArray BuildNyenyiXml(const NyenyiXmlSource& src, QStringList* skipped) {
    DataSet& rx = *src.records;
    const Record& cg = *src.company;
    Writer w(QStringLiteral("Cég"));
    w.line(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1250\"?>"));
    w.line(QStringLiteral("<nyenyiImport xmlns=\"%1\"").arg(kNyenyiNamespace));
    w.line(QStringLiteral("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""));
    w.line(QStringLiteral("xsi:schemaLocation=\"%1 ENyenyiImportSchema.xsd\">").arg(kNyenyiNamespace));
    w.open(QStringLiteral("adatszolgaltatasAlapadatai"));
    w.value(QStringLiteral("targyidoszak"), QString::number(src.year));
    w.open(QStringLiteral("adatTulajdonos"));
    const bool soleTraderCompany = !cg.text("CG_EVADOAZ").isEmpty();
    const QString owner = soleTraderCompany ? QStringLiteral("egyeniVallalkozo") : QStringLiteral("foglalkoztato");
    w.open(owner + QStringLiteral(" cstKifHely=\"N\" tbKifHely=\"") + (src.tbKifHely ? "I" : "N") + "\"");
    w.value(QStringLiteral("adoszam"), ApplyMask(cg.text("CG_ADOSZAM"), kTaxMask));
    w.value(QStringLiteral("megnevezes"), cg.text("CG_NEV"));
    w.open(QStringLiteral("szekhely"));
    w.value(QStringLiteral("szekhelyIrSzam"), cg.text("CG_IRSZ"));
    w.value(QStringLiteral("szekhelyVaros"), cg.text("CG_VAROS"));
    w.value(QStringLiteral("szekhelyKozterulet"), cg.text("CG_KOZTER"));
    w.value(QStringLiteral("szekhelyKozteruletJelleg"), cg.text("CG_KOZTERJEL"));
    w.value(QStringLiteral("szekhelyHazszam"), cg.text("CG_HAZSZ"));
    w.close(QStringLiteral("szekhely"));
    if (soleTraderCompany) {
        w.value(QStringLiteral("tevekenysegKezdet"), YearDate(src.year, 1, 1));
        w.value(QStringLiteral("tevekenysegVege"), YearDate(src.year, 12, 31));
    }
    w.close(owner);
    w.close(QStringLiteral("adatTulajdonos"));
    w.close(QStringLiteral("adatszolgaltatasAlapadatai"));
    w.open(QStringLiteral("szolgaltatandoAdatok"));
    w.open(QStringLiteral("jogviszonyAlapu"));

    // Rows of each employee by record type, in table order.
    std::vector<std::pair<QString, std::map<QString, std::vector<Bookmark>>>> employees;
    for (rx.first(); !rx.eof(); rx.next()) {
        const QString e = rx.fieldByName(QStringLiteral("Torzsszam")).asString();
        if (e.isEmpty()) continue;  // records 01 and 02 carry no employee and are not written
        if (employees.empty() || employees.back().first != e) employees.push_back({e, {}});
        employees.back().second[rx.fieldByName(QStringLiteral("Rekordjel")).asString()].push_back(rx.bookmark());
    }
    for (const auto& [e, byType] : employees) {
        const Record* dg = src.employee(e);
        if (!dg) {
            if (skipped) *skipped << e;
            continue;
        }
        w.setContext(QStringLiteral("%1 törzsszámú dolgozó").arg(e));
        const QString code = dg->text("DG_NYENYIJOGVKOD");
        const bool soleTrader = IsSoleTraderRelationship(code);
        const auto each = [&](const char* type, const std::function<void()>& fn) {
            const auto it = byType.find(QString::fromLatin1(type));
            if (it == byType.end()) return;
            for (const Bookmark& b : it->second) {
                rx.gotoBookmark(b);
                fn();
            }
        };
        const auto field = [&](const QString& tag, const char* name, const QString& mask = QString()) {
            w.value(tag, FieldValue(rx, QString::fromLatin1(name), mask));
        };
        const auto name = [&](const QString& tag, const char* fieldName) {
            const QString n = rx.fieldByName(QString::fromLatin1(fieldName)).asString();
            w.open(tag);
            w.value(QStringLiteral("csaladiNev"), FamilyNamePart(n));
            w.value(QStringLiteral("utoNev1"), GivenNamePart(n));
            w.close(tag);
        };
        const auto period = [&](const QString& tag, const char* from, const char* to) {
            w.open(tag);
            field(QStringLiteral("kezdoNap"), from, kDateMask);
            field(QStringLiteral("vegNap"), to, kDateMask);
            w.close(tag);
        };
        const auto filled = [&](const char* fieldName) {
            const Field& f = rx.fieldByName(QString::fromLatin1(fieldName));
            return !f.isNull() && !(f.dataType() == FieldType::Date && f.asDateTime() == 0) &&
                   !(f.dataType() == FieldType::String && f.asString().isEmpty());
        };

        w.open(QStringLiteral("biztositottOkmanyaival ujModositando=\"U\""));
        w.open(QStringLiteral("szemelyesAdat"));
        each("04", [&] {
            // The authority files the whole record under the TAJ number: without it the file is refused.
            if (rx.fieldByName(QStringLiteral("04_TAJ")).asString().trimmed().isEmpty())
                throw NyenyiXmlValueError(
                    QStringLiteral("A \"%1\" törzsszámú dolgozó (%2) \"TAJ szám\" mezője nincs kitöltve, ezért "
                                   "a fájl nem készült el!")
                        .arg(e, dg->text("DG_NEV").trimmed()));
            field(QStringLiteral("taj"), "04_TAJ");
            field(QStringLiteral("neme"), "04_Nem");
            field(QStringLiteral("allampolgarsag"), "04_Allampolg");
            const QString n = rx.fieldByName(QStringLiteral("04_Nev")).asString();
            w.open(QStringLiteral("nev"));
            field(QStringLiteral("titulus"), "04_Titulus");
            w.value(QStringLiteral("csaladiNev"), FamilyNamePart(n));
            w.value(QStringLiteral("utoNev1"), GivenNamePart(n));
            w.close(QStringLiteral("nev"));
            name(QStringLiteral("szuletesiNev"), "04_SzulNev");
            name(QStringLiteral("anyjaNeve"), "04_AnyjaNev");
            field(QStringLiteral("szuletesiHely"), "04_SzulHely");
            field(QStringLiteral("szuletesiDatum"), "04_SzulIdo", kDateMask);
        });
        each("06", [&] { name(QStringLiteral("elozoNev"), "06_ElozoNev"); });
        w.close(QStringLiteral("szemelyesAdat"));
        each("19", [&] {
            if (!filled("19_Tol")) return;
            w.open(QStringLiteral("sajatJogonNyugdijas"));
            field(QStringLiteral("nyugdijasTol"), "19_Tol", kDateMask);
            field(QStringLiteral("nyugdijasIg"), "19_Ig", kDateMask);
            w.close(QStringLiteral("sajatJogonNyugdijas"));
        });
        each("08", [&] {
            if (!filled("08_MNYP")) return;
            w.open(QStringLiteral("mNyPenztarTagsag"));
            field(QStringLiteral("maganNyugdijPenztar"), "08_MNYP");
            field(QStringLiteral("tagsagTol"), "08_MNYPbeDat", kDateMask);
            if (filled("08_MNYPkiDat")) field(QStringLiteral("tagsagIg"), "08_MNYPkiDat", kDateMask);
            w.close(QStringLiteral("mNyPenztarTagsag"));
        });
        w.open(QStringLiteral("nyenyiOkmany"));
        const QString relation =
            soleTrader ? QStringLiteral("egyeniVallalkozoSajatTevekenyseg") : QStringLiteral("foglalkoztatottiJogviszony");
        w.open(relation);
        each("07", [&] {
            field(soleTrader ? QStringLiteral("biztositasiJogviszonyKod") : QStringLiteral("alkalmazasMinoseg"),
                  "07_AlkMinNYENYI");
            field(QStringLiteral("jvMegkulonbozteto"), "07_JogvSorsz");
        });
        each("09", [&] {
            const qint64 base15 = rx.fieldByName(QStringLiteral("09_START15alap")).asInteger();
            const qint64 base25 = rx.fieldByName(QStringLiteral("09_START25alap")).asInteger();
            if (base15 + base25 != 0) {
                w.open(QStringLiteral("potLapStartAdat"));
                w.open(QStringLiteral("alkalmazottiJovedJar"));
                period(QStringLiteral("biztositasbanToltottIdo"), "09_BiztTol", "09_BiztIg");
                field(QStringLiteral("aSzolgNap"), "09_SzolgIdo");
                field(QStringLiteral("jovedelem"), "09_NYJkotKerJov");
                field(QStringLiteral("jutalom"), "09_NYJkotKerJut");
                field(QStringLiteral("levontJarulek"), "09_NYJlevont");
                field(QStringLiteral("befizJarulek"), "09_NYJbefiz");
                field(QStringLiteral("nyBiztJarAlap"), "09_NYBJalap");
                field(QStringLiteral("nyBiztJarulek"), "09_NYBJbefiz");
                w.close(QStringLiteral("alkalmazottiJovedJar"));
                field(QStringLiteral("kedvezmenyKod"), "09_KedvKod");
                const bool first15 = base15 > 0;
                field(QStringLiteral("kedvAlap"), first15 ? "09_START15alap" : "09_START25alap");
                field(QStringLiteral("kedvElviJar"), first15 ? "09_START15szam" : "09_START25szam");
                field(QStringLiteral("kedvBefizJar"), first15 ? "09_START15befiz" : "09_START25befiz");
                w.open(QStringLiteral("kedvezmenyesJarulek2"));
                if (first15) {
                    field(QStringLiteral("kedvAlap2"), "09_START25alap");
                    field(QStringLiteral("kedvElviJar2"), "09_START25szam");
                    field(QStringLiteral("kedvBefizJar2"), "09_START25befiz");
                } else {
                    w.value(QStringLiteral("kedvAlap2"), QStringLiteral("0"));
                    w.value(QStringLiteral("kedvElviJar2"), QStringLiteral("0"));
                    w.value(QStringLiteral("kedvBefizJar2"), QStringLiteral("0"));
                }
                w.close(QStringLiteral("kedvezmenyesJarulek2"));
                w.close(QStringLiteral("potLapStartAdat"));
                return;
            }
            const QString wrapper = soleTrader ? QStringLiteral("egyeniVallalkJoved") : QStringLiteral("foglalkoztatottiJoved");
            w.open(wrapper);
            period(QStringLiteral("biztositasbanToltottIdo"), "09_BiztTol", "09_BiztIg");
            if (!soleTrader) field(QStringLiteral("aSzolgNap"), "09_SzolgIdo");
            field(QStringLiteral("jovedelem"), "09_NYJkotKerJov");
            if (!soleTrader) field(QStringLiteral("jutalom"), "09_NYJkotKerJut");
            field(soleTrader ? QStringLiteral("megallJarulek") : QStringLiteral("levontJarulek"), "09_NYJlevont");
            field(QStringLiteral("befizJarulek"), "09_NYJbefiz");
            field(QStringLiteral("nyBiztJarAlap"), "09_NYBJalap");
            field(QStringLiteral("nyBiztJarulek"), "09_NYBJbefiz");
            w.close(wrapper);
        });
        if (soleTrader) {
            w.open(QStringLiteral("foTevekenyseg"));
            w.open(QStringLiteral("tevekenysegIdoszak"));
            w.value(QStringLiteral("kezdoNap"), YearDate(src.year, 1, 1));
            w.value(QStringLiteral("vegNap"), YearDate(src.year, 12, 31));
            w.close(QStringLiteral("tevekenysegIdoszak"));
            w.value(QStringLiteral("teaor"), cg.text("CG_TEAOR").left(4));
            w.value(QStringLiteral("tevekenyseg"), cg.text("CG_FOTEV"));
            w.close(QStringLiteral("foTevekenyseg"));
        }
        if (!soleTrader && code != QLatin1String("30"))
            each("12", [&] {
                w.open(QStringLiteral("munkakor"));
                period(QStringLiteral("munkakorIdoszak"), "12_Tol", "12_Ig");
                field(QStringLiteral("feor"), "12_FEOR");
                field(QStringLiteral("munkakorMegnevezes"), "12_FEORnev");
                w.close(QStringLiteral("munkakor"));
            });
        if (!soleTrader)
            each("11", [&] {
                w.open(QStringLiteral("munkaIdo"));
                period(QStringLiteral("munkaIdoIdoszak"), "11_Tol", "11_Ig");
                field(QStringLiteral("reszTeljes"), "11_MunkIdoTip");
                field(QStringLiteral("hetiOra"), "11_HetiOra");
                w.close(QStringLiteral("munkaIdo"));
            });
        each("10", [&] {
            const QString tag =
                soleTrader ? QStringLiteral("jarulekFizetesNelkuliIdo") : QStringLiteral("biztositasSzuneteles");
            w.open(tag);
            period(QStringLiteral("idoszak"), "10_SzunTol", "10_SzunIg");
            field(QStringLiteral("kiesoidoJogcim"), "10_JarulKod");
            w.close(tag);
        });
        each("17", [&] {
            if (!filled("17_Tol")) return;
            w.open(QStringLiteral("korKedvezmenyAdat"));
            w.open(QStringLiteral("jogositoMunkakor"));
            period(QStringLiteral("jogositoIdoszak"), "17_Tol", "17_Ig");
            field(QStringLiteral("kkJogositoMkor"), "17_KorkedvKod");
            w.close(QStringLiteral("jogositoMunkakor"));
            w.close(QStringLiteral("korKedvezmenyAdat"));
        });
        each("14", [&] { field(QStringLiteral("megjegyzes"), "14_Megjegyzes"); });
        each("16", [&] {
            if (filled("16_Oraszam")) field(QStringLiteral("onkVallMunkaOra"), "16_Oraszam");
        });
        w.close(relation);
        w.close(QStringLiteral("nyenyiOkmany"));
        w.close(QStringLiteral("biztositottOkmanyaival"));
    }
    w.close(QStringLiteral("jogviszonyAlapu"));
    w.close(QStringLiteral("szolgaltatandoAdatok"));
    w.close(QStringLiteral("nyenyiImport"));
    rx.first();
    return w.bytes();
}

QString WriteNyenyiXmlFile(const NyenyiXmlSource& source, const QString& folder, const QString& companyCode,
                           QStringList* skipped) {
    const QString path = QDir(folder).filePath(NyenyiXmlFileName(companyCode));
    const QByteArray bytes = BuildNyenyiXml(source, skipped);
    WriteFileWhole(path, bytes);
    return path;
}

}  // namespace dv
