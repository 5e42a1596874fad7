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
