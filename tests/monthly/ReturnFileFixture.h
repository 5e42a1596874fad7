#pragma once
// The compiled return of March 2016, kind "H3", put straight into the sheet tables: the employer's
// header with two of its five sheets, and two persons, the first with four sheets (three rows of one
// of them), the second with one. Rows of another month, kind or period sit beside them and must stay
// out of the file. The file's expected bytes are kept by hand under tests/monthly/data.

#include <QDir>
#include <QFile>
#include <QProcess>

#include "MonthlyFixture.h"
#include "core/Paths.h"
#include "platform/text/CodePage.h"

namespace dv::test {

// The written files: their bytes, the golden files kept by hand, the export folder.
inline QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
inline QByteArray golden(const char* name) {
    return read(QStringLiteral(DV_MONTHLY_GOLDEN "/") + QLatin1String(name));
}
inline bool wellFormed(const QString& path) {
    return QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path}) == 0;
}
inline QString exportFolder() { return HomeFolder() + QStringLiteral("/ADATSZLG/2016/MAB/"); }
inline QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }
// The file's lines as text.
inline QStringList linesOf(const QString& path) {
    QStringList lines;
    for (const QByteArray& line : read(path).split('\n'))
        lines << DecodeWindows1250(line).trimmed();
    return lines;
}

class ReturnFileTest : public MonthlyTest {
protected:
    void SetUp() override {
        MonthlyTest::SetUp();
        const QString name = QStringLiteral("Példa & Társa Kft.");
        employerHeader("H3", {{"CEGNEV", name}, {"BEVSZAM", 2}, {"NYUGBEVSZAM", 0}, {"FAJTA", "1"}, {"KIVA", "X"}});
        put("MABOSZ01", {{"HONAP", 3}, {"JELLEG", "H3"}, {"S1C", 1500.5}, {"S2C", 0.0}, {"S13A", 250.0}, {"S20A", "X"}});
        put("MABOSZ01b", {{"HONAP", 3}, {"JELLEG", "H3"}, {"BEVALLASOKA", "1"}, {"GYAKORLATIKEPZES", "N"},
                          {"S30C", 2.5}, {"S31C", 0.4}, {"S32C", 3.5}, {"S33C", 0.0}, {"S36E", "-1"}, {"S45D", "0"}});
        // Sheets of the same month under another kind.
        put("MABOSZ02", {{"HONAP", 3}, {"JELLEG", "E"}, {"S70C", 999.0}});

        const Values anna = {{"TORZSSZAM", "00000000001"}, {"HONAP", 3}, {"JELLEG", "H3"},
                             {"TOL", "2016-03-01"},        {"IG", "2016-03-31"}};
        put("MAB00", with(anna, {{"ADOSZAM", "8412345671"}, {"HELYESBITES", "H"}, {"CEGNEV", name},
                                 {"CEGADOSZAM", "12345678211"}, {"DOLGADOAZ", "8412345671"}, {"DOLGNEM", "2"},
                                 {"DOLGALLAMP", "HUN"}, {"DOLGTITULUS", "dr."}, {"DOLGNEV", "Zsolt"},
                                 {"DOLGUTONEV", "Anna"}, {"DOLGSZULNEV", "Kovács"}, {"DOLGSZULUTONEV", "Anna Mária"},
                                 {"DOLGANYJASZULNEV", "Szabó"}, {"DOLGANYJASZULUTONEV", "Ilona"},
                                 {"DOLGSZULHELY", "Győr"}, {"DOLGSZULDAT", "1984-05-06"}, {"MUNKADOMEGALL", "I"},
                                 {"NAVADOMEGALL", "N"}, {"DOLGTBAZON", "123456789"}}));
        put("MAB04", with(anna, {{"S300D", 300000}, {"S301A", "X"}, {"S301C", 0}, {"S340B", 45000}}));
        put("MAB06", with(anna, {{"S395A", "2016-03-15"}, {"S415C", 100}}));
        put("MAB06", with(anna, {{"S415C", 0}}));
        put("MAB06", with(anna, {{"S395A", "2016-03-20"}, {"S415C", 300}}));
        put("MAB09", with(anna, {{"BIZTOL", "2016-03-01"}, {"BIZIG", "2016-03-31"}, {"ALKMIN1", "0"}, {"ALKMIN2", "20"},
                                 {"ALKMIN3", "100104"}, {"ALKMIN4", "001"}, {"CSALJARKEDV", "N"}, {"S555A", 300000},
                                 {"S562C", 0}, {"S563C", 0}, {"L09_SZAKKEPZESI", 4500}}));
        put("MAB13", with(anna, {{"ALKMIN1", "0"}, {"ALKMIN2", "20"}, {"ALKMIN3", "000000"}, {"ALKMIN4", "000"},
                                 {"S700A", "01"}, {"S700B", "2016-03-10"}, {"S700C", "2016-03-12"}, {"S716E", 5}}));
        // The same person under the regular kind, and a sheet row of another period of the month.
        put("MAB04", with(anna, {{"JELLEG", "E"}, {"S300D", 1}}));
        put("MAB05", with(anna, {{"TOL", "2016-03-16"}, {"S360B", 7}}));

        const Values bela = {{"TORZSSZAM", "00000000002"}, {"HONAP", 3}, {"JELLEG", "H3"},
                             {"TOL", "2016-03-01"},        {"IG", "2016-03-31"}};
        put("MAB00", with(bela, {{"ADOSZAM", "8412345672"}, {"HELYESBITES", "H"}, {"CEGNEV", name},
                                 {"CEGADOSZAM", "12345678211"}, {"DOLGADOAZ", "8412345672"}, {"DOLGNEM", "1"},
                                 {"DOLGALLAMP", "HUN"}, {"DOLGNEV", "Csonka"}, {"DOLGUTONEV", "Béla"}}));
        put("MAB04", with(bela, {{"S300D", 150000}}));
        // A person of February.
        put("MAB00", with(bela, {{"HONAP", 2}, {"TOL", "2016-02-01"}, {"IG", "2016-02-29"}, {"DOLGNEV", "Február"}}));
    }

    // The employer's header of March of the kind; the seat and the contact as the compilation copies them.
    void employerHeader(const char* kind, const Values& more) {
        put("MABOSZ", with({{"HONAP", 3}, {"JELLEG", QString::fromLatin1(kind)}, {"TOL", "2016-03-01"},
                            {"IG", "2016-03-31"}, {"CEGADOSZAM", "12345678211"}, {"CEGIRSZ", "9021"},
                            {"CEGVAROS", "Győr"}, {"CEGKOZTER", "Baross"}, {"CEGKOZTERJEL", "út"}, {"CEGHAZSZ", "7"},
                            {"CEGUGYINTTEL", "06 (96) 123-456"}, {"CEGUGYINT", "Kiss Mária"}},
                           more));
    }
    void put(const char* base, const Values& values) {
        Values v;
        for (const auto& [k, value] : values)
            v[k] = value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray ? QVariant(value.toString()) : value;
        InsertRow(*db, CompanyTableName(QString::fromLatin1(base), QStringLiteral("001")), v);
    }
    static Values with(Values base, const Values& more) {
        for (const auto& [k, v] : more)
            base[k] = v;
        return base;
    }
};

}  // namespace dv::test
