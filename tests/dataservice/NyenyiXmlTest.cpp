#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "dataservice/NyenyiRecords.h"
#include "dataservice/NyenyiXml.h"
#include "payroll/Record.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "platform/text/CodePage.h"
#include "support/RecordingPrompter.h"

namespace dv::test {
namespace {

using Fields = std::vector<std::pair<const char*, QVariant>>;

DateTime D(int y, int m, int d) {
    return EncodeDate(y, m, d);
}

// A record table laid out by hand, the company row and two employees' master data.
class NyenyiXmlFile : public ::testing::Test {
protected:
    void SetUp() override {
        records.setFieldDefs(NyenyiRecordFields());
        records.open();
        const QString a = "12345678901", b = "20000000002";
        row("", "01", {{"01_Targyev", "2016"}});
        row("", "02", {{"02_Adoszam", "12345678213"}});
        row(a, "04", {{"04_TAJ", "123456789"}, {"04_Titulus", "dr."}, {"04_Nev", "Kovács Éva Mária"},
                      {"04_SzulNev", "Szabó Éva"}, {"04_AnyjaNev", "Tóth Ilona"}, {"04_SzulHely", "Győr"},
                      {"04_SzulIdo", D(1980, 2, 29)}, {"04_Nem", "N"}, {"04_Allampolg", "HUN"}});
        row(a, "05", {{"05_IRSZ", "9000"}});
        row(a, "07", {{"07_JogvSorsz", 1}, {"07_AlkMinNYENYI", "20"}});
        row(a, "08", {{"08_JogvSorsz", 1}, {"08_MNYP", "0042"}, {"08_MNYPbeDat", D(2012, 5, 1)}});
        row(a, "09", {{"09_JogvSorsz", 1}, {"09_BiztTol", D(2016, 1, 1)}, {"09_BiztIg", D(2016, 12, 31)},
                      {"09_SzolgIdo", 0}, {"09_NYJkotKerJov", 2400000}, {"09_NYJkotKerJut", 0},
                      {"09_NYJlevont", 240000}, {"09_NYJbefiz", 240000}, {"09_NYBJalap", 2400000},
                      {"09_NYBJbefiz", 648000}, {"09_START15alap", 0}, {"09_START25alap", 0}});
        row(a, "10", {{"10_SzunTol", D(2016, 2, 15)}, {"10_SzunIg", D(2016, 3, 10)}, {"10_JarulKod", "01"}});
        row(a, "11", {{"11_JogvSorsz", 1}, {"11_MunkIdoTip", "R"}, {"11_HetiOra", 37.5},
                      {"11_Tol", D(2016, 1, 1)}, {"11_Ig", D(2016, 12, 31)}});
        row(a, "12", {{"12_Tol", D(2016, 1, 1)}, {"12_Ig", D(2016, 12, 31)}, {"12_FEOR", "4121"},
                      {"12_FEORnev", "könyvelő"}});
        row(a, "14", {});
        row(a, "16", {{"16_JogvSorsz", 1}});
        row(a, "17", {{"17_JogvSorsz", 1}});
        row(a, "18", {{"18_JogvSorsz", 1}});
        row(a, "20", {{"20_JogvSorsz", 1}});
        row(b, "04", {{"04_TAJ", "987654321"}, {"04_Nev", "Cher"}, {"04_Nem", "F"}, {"04_Allampolg", "HUN"}});
        row(b, "07", {{"07_JogvSorsz", 1}, {"07_AlkMinNYENYI", "43"}});
        row(b, "08", {{"08_JogvSorsz", 1}});
        row(b, "09", {{"09_BiztTol", D(2016, 3, 1)}, {"09_BiztIg", D(2016, 3, 31)}, {"09_SzolgIdo", 31},
                      {"09_NYJkotKerJov", 1000}, {"09_NYJkotKerJut", 0}, {"09_NYJlevont", 100}, {"09_NYJbefiz", 100},
                      {"09_NYBJalap", 500}, {"09_NYBJbefiz", 100}, {"09_KedvKod", "05"}, {"09_START15alap", 0},
                      {"09_START25alap", 500}, {"09_START25szam", 100}, {"09_START25befiz", 100}});
        row(b, "11", {{"11_MunkIdoTip", "T"}, {"11_HetiOra", 40.0}});
        row(b, "12", {{"12_FEOR", "1111"}});
        for (const auto& [k, v] : Fields{{"CG_NEV", "Minta & Társa Kft."}, {"CG_ADOSZAM", "12345678213"},
                                         {"CG_IRSZ", "1111"}, {"CG_VAROS", "Budapest"}, {"CG_KOZTER", "Fő"},
                                         {"CG_KOZTERJEL", "utca"}, {"CG_HAZSZ", "1."}, {"CG_TEAOR", "692000"},
                                         {"CG_FOTEV", "Könyvelés"}, {"CG_EVADOAZ", QVariant()}})
            company.set(k, v);
        employeeA.set("DG_NYENYIJOGVKOD", "20");
        employeeB.set("DG_NYENYIJOGVKOD", "43");
    }
    void row(const QString& emp, const QString& type, const Fields& values) {
        records.append();
        records.fieldByName("Torzsszam").setAsString(emp);
        records.fieldByName("Rekordjel").setAsString(type);
        for (const auto& [name, v] : values) {
            Field& f = records.fieldByName(QString::fromLatin1(name));
            if (f.dataType() == FieldType::Date)
                f.setAsDateTime(v.toDouble());
            else
                f.setValue(v);
        }
        records.post();
    }
    NyenyiXmlSource source() {
        NyenyiXmlSource s;
        s.records = &records;
        s.company = &company;
        s.employee = [this](const QString& e) -> const Record* {
            if (e == "12345678901") return &employeeA;
            if (e == "20000000002") return &employeeB;
            return nullptr;
        };
        s.tbKifHely = true;
        s.year = 2016;
        return s;
    }
    static QByteArray Golden() {
        QFile f(QStringLiteral(DV_NYENYI_GOLDEN "/NY001.xml"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    MemTable records;
    Record company, employeeA, employeeB;
    RecordingPrompter prompts;
    QTemporaryDir dir;
};

TEST_F(NyenyiXmlFile, TheFileEqualsTheHandWrittenOneAndIsWellFormed) {
    const QString path = WriteNyenyiXmlFile(source(), dir.path(), "001");
    EXPECT_EQ(QFileInfo(path).fileName(), "NY001.xml");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray got = f.readAll();
    const QByteArray want = Golden();
    EXPECT_EQ(got, want) << got.toStdString();
    EXPECT_EQ(QProcess::execute("xmllint", {"--noout", path}), 0);
    EXPECT_TRUE(prompts.messageTexts().isEmpty());
}

// Every insured person is filed under the TAJ number: an empty one refuses the file, naming the employee.
TEST_F(NyenyiXmlFile, AnEmployeeWithoutTajNumberRefusesTheFileAndIsNamed) {
    QFile old(QDir(dir.path()).filePath("NY001.xml"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    employeeB.set("DG_NEV", "Cher");
    ASSERT_TRUE(records.locate("Torzsszam;Rekordjel", std::vector<QVariant>{QStringLiteral("20000000002"), QStringLiteral("04")}));
    records.edit();
    records.fieldByName("04_TAJ").setAsString("   ");
    records.post();
    try {
        WriteNyenyiXmlFile(source(), dir.path(), "001");
        FAIL() << "written";
    } catch (const NyenyiXmlValueError& e) {
        EXPECT_EQ(e.text(), QString::fromUtf8("A \"20000000002\" törzsszámú dolgozó (Cher) \"TAJ szám\" mezője nincs "
                                              "kitöltve, ezért a fájl nem készült el!"));
    }
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
}

TEST_F(NyenyiXmlFile, RowsOfAnEmployeeMissingFromTheMasterDataAreLeftOutAndNamed) {
    row("55555555555", "04", {{"04_Nev", "Senki Sem"}});
    row("55555555555", "09", {{"09_NYJkotKerJov", 999}});
    records.sortOnFields("Torzsszam;Rekordjel", true);
    QStringList skipped;
    EXPECT_EQ(BuildNyenyiXml(source(), &skipped), Golden());
    EXPECT_EQ(skipped, QStringList{"55555555555"});
}

TEST_F(NyenyiXmlFile, AControlCharacterRefusesTheFileAndKeepsTheOldOne) {
    QFile old(QDir(dir.path()).filePath("NY001.xml"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // The tables refuse control characters; a value read from elsewhere is checked again here.
    company.set("CG_NEV", QString("Minta") + QChar(0x01) + "Kft.");
    try {
        WriteNyenyiXmlFile(source(), dir.path(), "001");
        FAIL() << "written";
    } catch (const NyenyiXmlValueError& e) {
        EXPECT_TRUE(e.text().contains("vezérlőkaraktert")) << e.text().toStdString();
    }
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"NY001.xml"});
}

// Values are written by the same rule as every other XML file of the program: "&" and "<" as entities,
// quotes and ">" as they are; the one sequence no reader takes in a value refuses the file, naming whose
// value it is, and the old file stays.
TEST_F(NyenyiXmlFile, MarkupInValuesGivesAWellFormedFileOrARefusal) {
    auto setRow = [&](const QString& emp, const char* type, const char* name, const QString& v) {
        for (records.first(); !records.eof(); records.next())
            if (records.fieldByName("Torzsszam").asString() == emp && records.fieldByName("Rekordjel").asString() == type) {
                records.edit();
                records.fieldByName(QString::fromLatin1(name)).setAsString(v);
                records.post();
                return;
            }
        ADD_FAILURE() << type;
    };
    setRow("12345678901", "04", "04_SzulHely", QStringLiteral("Győr \"Belváros\" <1> & 2 > 1"));
    company.set("CG_NEV", QStringLiteral("\"Minta\" & <Társa> Kft."));
    const QString path = WriteNyenyiXmlFile(source(), dir.path(), "001");
    EXPECT_EQ(QProcess::execute("xmllint", {"--noout", path}), 0);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray got = f.readAll();
    f.close();
    EXPECT_TRUE(got.contains(
        EncodeWindows1250(QStringLiteral("<szuletesiHely>Győr \"Belváros\" &lt;1> &amp; 2 > 1</szuletesiHely>\r\n"))))
        << got.toStdString();
    EXPECT_TRUE(got.contains(EncodeWindows1250(QStringLiteral("<megnevezes>\"Minta\" &amp; &lt;Társa> Kft.</megnevezes>\r\n"))));

    setRow("12345678901", "04", "04_SzulHely", QStringLiteral("Győr"));
    company.set("CG_NEV", QStringLiteral("Minta & Társa Kft."));
    struct Case {
        const char* name;
        const char* field;  // of employee 12345678901's row 04; null: the company name
        QString value;
        QString message;
    };
    const Case cases[] = {
        {"birthplace", "04_SzulHely", QStringLiteral("Győr]]>"),
         QStringLiteral("12345678901 törzsszámú dolgozó: a(z) szuletesiHely mező értéke \"]]>\" jelsorozatot "
                        "tartalmaz, ezért a fájl nem készült el.")},
        {"mother's name", "04_AnyjaNev", QStringLiteral("Tóth ]]>Ilona"),
         QStringLiteral("12345678901 törzsszámú dolgozó: a(z) utoNev1 mező értéke \"]]>\" jelsorozatot "
                        "tartalmaz, ezért a fájl nem készült el.")},
        {"name", "04_Nev", QStringLiteral("Kovács]]> Éva"),
         QStringLiteral("12345678901 törzsszámú dolgozó: a(z) csaladiNev mező értéke \"]]>\" jelsorozatot "
                        "tartalmaz, ezért a fájl nem készült el.")},
        {"company name", nullptr, QStringLiteral("Minta ]]> Kft."),
         QStringLiteral("Cég: a(z) megnevezes mező értéke \"]]>\" jelsorozatot tartalmaz, ezért a fájl nem készült el.")},
        {"outside the code page", "04_SzulHely", QStringLiteral("東京"),
         QStringLiteral("12345678901 törzsszámú dolgozó: a(z) szuletesiHely mező értéke windows-1250 kódolással "
                        "nem írható karaktert tartalmaz, ezért a fájl nem készült el.")},
        // The record table refuses it; a value from elsewhere is checked here too.
        {"escape character", nullptr, QStringLiteral("Minta\x1b" "Kft."),
         QStringLiteral("Cég: a(z) megnevezes mező értéke vezérlőkaraktert tartalmaz, ezért a fájl nem készült el.")},
    };
    for (const Case& c : cases) {
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        QString before;
        if (c.field) {
            for (records.first(); !records.eof(); records.next())
                if (records.fieldByName("Torzsszam").asString() == "12345678901" &&
                    records.fieldByName("Rekordjel").asString() == "04")
                    before = records.fieldByName(QString::fromLatin1(c.field)).asString();
            setRow("12345678901", "04", c.field, c.value);
        } else {
            before = company.text("CG_NEV");
            company.set("CG_NEV", c.value);
        }
        try {
            WriteNyenyiXmlFile(source(), dir.path(), "001");
            ADD_FAILURE() << c.name << ": written";
        } catch (const NyenyiXmlValueError& e) {
            EXPECT_EQ(e.text(), c.message) << c.name;
        }
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "old") << c.name;
        f.close();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"NY001.xml"}) << c.name;
        if (c.field)
            setRow("12345678901", "04", c.field, before);
        else
            company.set("CG_NEV", before);
    }
    // Put back as they were, the rows give the hand-written file again.
    EXPECT_EQ(BuildNyenyiXml(source()), Golden());
}

TEST_F(NyenyiXmlFile, OnlyTheCompanyRowsGiveACompleteEmptyDocument) {
    while (records.recordCount() > 2) {
        records.last();
        records.remove();
    }
    const QByteArray got = BuildNyenyiXml(source());
    const QByteArray want = Golden();
    const QByteArray head = want.left(want.indexOf("<jogviszonyAlapu>") + 19);
    EXPECT_EQ(got, head + "</jogviszonyAlapu>\r\n</szolgaltatandoAdatok>\r\n</nyenyiImport>\r\n");
}

}  // namespace
}  // namespace dv::test
