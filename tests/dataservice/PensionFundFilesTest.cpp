#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFileInfo>

#include "OutsideEdit.h"
#include "PensionFundFixture.h"
#include "core/Catalogue.h"
#include "dataservice/MnypData.h"
#include "dataservice/MnypFiles.h"
#include "dataservice/OnypMembers.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "support/DatedChange.h"
#include "support/OtherWorkstation.h"

namespace dv::test {
namespace {

class MnypFiles : public PensionFundTest {
protected:
    MnypRequest request() const {
        MnypRequest r;
        r.month = 3;
        r.fundCode = QStringLiteral("0104");
        r.itemFileName = QStringLiteral("B00001T6.mar");
        r.today = QDate(2016, 4, 5);
        return r;
    }
    MnypWriteRequest writeRequest(const QString& folder) const {
        MnypWriteRequest w;
        w.names = MakeMnypFileNames(folder, QStringLiteral("001"), QStringLiteral("2016"), 3, QStringLiteral("0104"));
        w.month = 3;
        w.fundCode = QStringLiteral("0104");
        w.today = QDate(2016, 4, 5);
        return w;
    }
    MemTable members, summary;
    QStringList failures;
    QList<bool> dataFaults;  // whether each failure was the data's, not the disk's
    MnypWriteHooks hooks() {
        MnypWriteHooks h;
        h.failed = [this](const QString& file, const QString& reason, bool data) {
            failures << file + ": " + reason;
            dataFaults << data;
        };
        return h;
    }
};

TEST_F(MnypFiles, MonthsFilesMatchTheRecordLayoutsByteForByte) {
    ASSERT_TRUE(FillMnypTables(*dm, request(), members, summary));
    // A second company prepared earlier for the same month into the same folder; a third has only its
    // header file, so it is not listed.
    const QString folder = exportFolder();
    QDir().mkpath(folder + "F00002");
    QDir().mkpath(folder + "F00003");
    for (const char* f : {"F00002/B00002F6.mar", "F00002/B00002T6.mar", "F00003/B00003F6.mar"}) {
        QFile file(folder + f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    InsertRow(this->folder, "Cegek",
              {{"CG_KOD", "002"}, {"CG_NEV", "Második Kft."}, {"CG_RNEV", "M"}, {"CG_ADOSZAM", "11111111111"}});
    InsertRow(this->folder, "Cegek",
              {{"CG_KOD", "003"}, {"CG_NEV", "Harmadik Kft."}, {"CG_RNEV", "H"}, {"CG_ADOSZAM", "22222222222"}});

    EXPECT_TRUE(WriteMnypFiles(*dm, writeRequest(folder), members, summary, hooks()));
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    EXPECT_EQ(ReadAll(folder + "F00001/B00001T6.mar"), ExpectedItems());
    EXPECT_EQ(ReadAll(folder + "F00001/B00001F6.mar"), ExpectedHeader());
    EXPECT_EQ(ReadAll(folder + "BEVA1603.104"), ExpectedControl({"B00001F6.mar", "B00002F6.mar"}));
    EXPECT_EQ(ExpectedItems().size(), 2 * (163 + 2));
    EXPECT_EQ(ExpectedHeader().size(), 778 + 2);
}

// The members' rows are read under one lock: another workstation cannot write while the members are
// gathered, and can as soon as the gathering ends.
TEST_F(MnypFiles, MembersAreGatheredUnderOneLockThatEndsWithTheGathering) {
    OtherWorkstation other(Database::forName(dm->TableSzamfejt.databaseName())->filePath());
    std::vector<int> whileGathering;
    MnypProgress progress;
    progress.step = [&](int position, int) {
        if (position > 0) whileGathering.push_back(other.writes());
    };
    ASSERT_TRUE(FillMnypTables(*dm, request(), members, summary, progress));
    ASSERT_GE(whileGathering.size(), 2u);  // each member, then the header
    EXPECT_EQ(whileGathering, std::vector<int>(whileGathering.size(), SQLITE_BUSY));
    EXPECT_EQ(other.writes(), SQLITE_OK);
    EXPECT_EQ(members.recordCount(), 2);
}

TEST_F(MnypFiles, NoMemberGivesEmptyItemFileZeroHeaderAndStillListsTheCompany) {
    MnypRequest r = request();
    r.month = 5;
    ASSERT_TRUE(FillMnypTables(*dm, r, members, summary));
    EXPECT_EQ(members.recordCount(), 0);
    MnypWriteRequest w = writeRequest(exportFolder());
    w.names = MakeMnypFileNames(exportFolder(), "001", "2016", 5, "0104");
    w.month = 5;
    EXPECT_TRUE(WriteMnypFiles(*dm, w, members, summary, hooks()));
    EXPECT_EQ(ReadAll(exportFolder() + "F00001/B00001T6.maj"), QByteArray());
    const QByteArray header = ReadAll(exportFolder() + "F00001/B00001F6.maj");
    EXPECT_EQ(header.mid(407, 5), R("0", 5));    // 408-412 members
    EXPECT_EQ(header.mid(442, 12), R("0", 12));  // 443-454 fee
    EXPECT_EQ(header.mid(474, 6), "00.000");     // 475-480 no employer percentage
    EXPECT_EQ(ReadAll(exportFolder() + "BEVA1605.104").mid(269, 16), R("1", 4) + L("B00001F6.maj", 12));
}

// Every file under the folder, temporaries too, by their paths below it.
QStringList FilesUnder(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

// The fund reads the three files as one set. A header the code page cannot carry keeps all three from
// the disk: the first time, where the item file and a control file listing no header were once left,
// and over an earlier set, which stays byte for byte although the new items and date differ.
TEST_F(MnypFiles, ARefusedHeaderWritesNoneOfTheThreeAndKeepsTheEarlierSet) {
    ASSERT_TRUE(FillMnypTables(*dm, request(), members, summary));
    const QString folder = exportFolder();
    const QString item = folder + "F00001/B00001T6.mar";
    const QString header = folder + "F00001/B00001F6.mar";
    const QString control = folder + "BEVA1603.104";
    auto nameTheEmployer = [&](const QString& name) {
        summary.first();
        summary.edit();
        summary.fieldByName("FO_FOGLMEGN").setAsString(name);
        summary.post();
    };
    const QString refused = header + QString::fromUtf8(": A cég: a(z) Foglalkoztató megnevezése „漢” karakterét a fájl "
                                                       "kódlapja nem tudja leírni. Javítás helye: Szerviz/MNYP "
                                                       "adatszolgáltatás, „Foglalkoztató megnevezése” oszlop.\rAz "
                                                       "adatszolgáltatás fájljai közül egy sem készült el, a korábbiak "
                                                       "változatlanok.");

    nameTheEmployer(QString::fromUtf8("Minta 漢 Kft."));
    EXPECT_FALSE(WriteMnypFiles(*dm, writeRequest(folder), members, summary, hooks()));
    EXPECT_EQ(failures.join('|').toStdString(), refused.toStdString());
    EXPECT_EQ(FilesUnder(home.file("ADATSZLG")), QStringList());

    nameTheEmployer("Minta Kft.");
    failures.clear();
    ASSERT_TRUE(WriteMnypFiles(*dm, writeRequest(folder), members, summary, hooks()));
    ASSERT_EQ(ReadAll(header), ExpectedHeader());

    members.first();
    members.edit();
    members.fieldByName("HF_TAGDIJ").setAsString("4002");
    members.post();
    nameTheEmployer(QString::fromUtf8("Minta 漢 Kft."));
    MnypWriteRequest later = writeRequest(folder);
    later.today = QDate(2016, 4, 6);
    EXPECT_FALSE(WriteMnypFiles(*dm, later, members, summary, hooks()));
    EXPECT_EQ(failures.join('|').toStdString(), refused.toStdString());
    EXPECT_EQ(ReadAll(item), ExpectedItems());
    EXPECT_EQ(ReadAll(header), ExpectedHeader());
    EXPECT_EQ(ReadAll(control), ExpectedControl({"B00001F6.mar"}));
    EXPECT_EQ(FilesUnder(folder), QStringList({"BEVA1603.104", "F00001/B00001F6.mar", "F00001/B00001T6.mar"}));
}

// A control character stored in the master data (an outside edit, a database taken over) never
// reaches the files: the compilation, or the control file, is refused naming whose text it is and the
// column or field it was to go into.
TEST_F(MnypFiles, AControlCharacterInStoredDataIsRefusedNamingWhoseAndWhichField) {
    struct Case {
        const char* name;
        const char* table;
        const char* keyField;
        QString key;
        const char* field;
        QString value;
        QString refusal;
    };
    const Case cases[] = {
        {"member's name", "Dolgozo_001", "DG_TORZSSZAM", kEmp1, "DG_NEV", QString::fromUtf8("Kiss\tÖdön"),
         QString::fromUtf8("12345678901 Kiss Ödön: a(z) Név vezérlőkaraktert (#9) tartalmaz, ezért nem kerülhet "
                           "a fájlba. Javítás helye: Törzskezelés/Dolgozó, „Dolgozó neve :” mező.")},
        {"company's town", "Cegek", "CG_KOD", "001", "CG_VAROS", QStringLiteral("Buda\npest"),
         QString::fromUtf8("A cég: a(z) Település vezérlőkaraktert (#10) tartalmaz, ezért nem kerülhet a fájlba. "
                           "Javítás helye: Törzskezelés/Cégek karbantartása, „Cím” lap, „Város :” mező.")},
    };
    for (const Case& c : cases) {
        QVariant before;
        for (const Record& r : ReadRows(folder, c.table))
            if (r.text(QString::fromLatin1(c.keyField)) == c.key) before = r.value(QString::fromLatin1(c.field));
        OutsideEdit(folder, c.table, c.keyField, c.key, c.field, c.value);
        try {
            FillMnypTables(*dm, request(), members, summary);
            ADD_FAILURE() << c.name << ": compiled";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), c.refusal.toStdString()) << c.name;
        }
        OutsideEdit(folder, c.table, c.keyField, c.key, c.field, before);
    }

    // The data provider goes from the company's row straight into the control file.
    OutsideEdit(folder, "Cegek", "CG_KOD", "001", "CG_ASZOLG", QStringLiteral("Bérszámfejtő\tBt."));
    ASSERT_TRUE(FillMnypTables(*dm, request(), members, summary));
    EXPECT_FALSE(WriteMnypFiles(*dm, writeRequest(exportFolder()), members, summary, hooks()));
    EXPECT_EQ(failures.join('|').toStdString(), QString(exportFolder() + "BEVA1603.104: " +
                                    QString::fromUtf8("A cég: a(z) Adatszolgáltató vezérlőkaraktert (#9) tartalmaz, "
                                                      "ezért nem kerülhet a fájlba. Javítás helye: Törzskezelés/Cégek "
                                                      "karbantartása, „Egyéb 2” lap, „Adatszolgáltató :” mező.\rAz "
                                                      "adatszolgáltatás fájljai "
                                                      "közül egy sem készült el, a korábbiak változatlanok."))
                                                      .toStdString());
    EXPECT_EQ(FilesUnder(home.file("ADATSZLG")), QStringList());
}

// A foreign employer's data fills its own columns of the header, its address joined like the company's;
// a fund missing from the fund table leaves its name and account blank and keeps the code as typed.
TEST_F(MnypFiles, ForeignEmployerAndAFundMissingFromTheFundTableInTheHeader) {
    UpdateRow(folder, "Cegek", "CG_KOD", {"001"},
              {{"CG_KULFMNEV", "Ausland GmbH"}, {"CG_KULFMORSZAG", "AT"}, {"CG_KULFMIRSZ", "1010"},
               {"CG_KULFMVAROS", "Wien"}, {"CG_KULFMKOZTER", "Ring"}, {"CG_KULFMKOZTERJEL", "utca"},
               {"CG_KULFMHAZSZ", "5"}});
    UpdateRow(folder, "NyugP", "NP_KOD", {"0104"}, {{"NP_KOD", "9104"}});
    ASSERT_TRUE(FillMnypTables(*dm, request(), members, summary));
    const QString folder = exportFolder();
    EXPECT_TRUE(WriteMnypFiles(*dm, writeRequest(folder), members, summary, hooks()));
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    QByteArray want = ExpectedHeader();
    want.replace(279, 100, Blanks(100));                   // 280-379 fund name
    want.replace(383, 24, Blanks(24));                     // 384-407 fund account
    want.replace(585, 182, L("Ausland GmbH", 100) + "AT" + R("1010", 10) + L("Wien", 30) +
                               L("Ring utca 5", 40));  // 586-767
    EXPECT_EQ(ReadAll(folder + "F00001/B00001F6.mar"), want);
    EXPECT_EQ(ReadAll(folder + "F00001/B00001T6.mar"), ExpectedItems());
}

// A letter of another language reaches the fund as its code page 852 byte; a character that code page
// lacks refuses the item file, naming the member.
TEST_F(MnypFiles, ItemFileRecodesEveryLetterOfTheCodePageAndNamesWhoseCharacterItLacks) {
    UpdateRow(folder, "Dolgozo_001", "DG_TORZSSZAM", {kEmp1}, {{"DG_NEV", QString::fromUtf8("Kiss Äbel")}});
    ASSERT_TRUE(FillMnypTables(*dm, request(), members, summary));
    const QString out = exportFolder();
    ASSERT_TRUE(WriteMnypFiles(*dm, writeRequest(out), members, summary, hooks()));
    QByteArray expected = ExpectedItems();
    const QByteArray before = L(QString::fromUtf8("Kiss Ödön"), 40);
    ASSERT_EQ(expected.count(before), 1);
    expected.replace(before, QByteArray("Kiss \x8E" "bel") + Blanks(31));  // not the 0xC4 of Windows-1250
    EXPECT_EQ(ReadAll(out + "F00001/B00001T6.mar"), expected);

    UpdateRow(folder, "Dolgozo_001", "DG_TORZSSZAM", {kEmp1}, {{"DG_NEV", QString::fromUtf8("Kiss „Öcsi”")}});
    ASSERT_TRUE(FillMnypTables(*dm, request(), members, summary));
    EXPECT_FALSE(WriteMnypFiles(*dm, writeRequest(out), members, summary, hooks()));
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].startsWith(out + QString::fromUtf8("F00001/B00001T6.mar: Kiss „Öcsi” (TAJ: 123456789): ")))
        << failures[0].toStdString();
    EXPECT_EQ(ReadAll(out + "F00001/B00001T6.mar"), expected);  // the earlier file stays
}

// Every problem of the item file is told at once: two members whose names the code page lacks, each with
// the member and the grid's column where it is mended; the file is the data's failure, not the disk's.
TEST_F(MnypFiles, TheItemFileTellsAllItsProblemsAtOnce) {
    ASSERT_TRUE(FillMnypTables(*dm, request(), members, summary));
    ASSERT_GE(members.recordCount(), 2);
    members.first();
    members.edit();
    members.fieldByName("HF_NEV").setAsString(QString::fromUtf8("Kiss 漢"));
    members.post();
    members.next();
    members.edit();
    members.fieldByName("HF_NEV").setAsString(QString::fromUtf8("Nagy 字"));
    members.post();
    const QString out = exportFolder();
    EXPECT_FALSE(WriteMnypFiles(*dm, writeRequest(out), members, summary, hooks()));
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(dataFaults, QList<bool>{true});
    const QStringList lines = failures[0].split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << failures[0].toStdString();
    const QString where = QString::fromUtf8(" Javítás helye: Szerviz/MNYP adatszolgáltatás, „Név” oszlop.");
    EXPECT_TRUE(lines[0].contains(QString::fromUtf8(": Kiss 漢 (TAJ: ")) &&
                lines[0].contains(QString::fromUtf8("a(z) Név „漢” karakterét a fájl kódlapja nem tudja leírni.") + where))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QString::fromUtf8("Nagy 字 (TAJ: ")) &&
                lines[1].contains(QString::fromUtf8("a(z) Név „字” karakterét a fájl kódlapja nem tudja leírni.")))
        << lines[1].toStdString();
    EXPECT_EQ(FilesUnder(home.file("ADATSZLG")), QStringList());
}

TEST(MnypRules, ControlRecordRefusesMoreFilesThanItsCountHolds) {
    MnypControlData d;
    d.headerFiles = QStringList(10000, "x");
    EXPECT_THROW(MnypControlRecord(d), NumberTooWideError);
    d.headerFiles = QStringList();
    d.today = QDate(2016, 4, 5);
    EXPECT_EQ(MnypControlRecord(d).mid(269, 4), "   0");
}

// A member of fund 0101 (relation code 20, turnover code 1) leaves his fund by a change of his record
// dated 1 July. January's files, made in December, declare January as it was: his fund, relation and
// turnover codes of January, not the empty ones of his record today. The item record as the layout
// puts it, written by hand:
//   January's 301: 10 % of a 200,000 base = 20,000; 302: his own supplement of 1 % = 2,000; no 333.
TEST_F(MnypFiles, JanuarysFilesMadeAfterTheFundWasLeftInJulyDeclareJanuary) {
    const QString member = QStringLiteral("22222222222");
    InsertRow(folder, "NyugP", {{"NP_KOD", "0101"}, {"NP_NEV", "Negyedik Pénztár"}});
    addEmployee(member, {{"DG_NEV", "Fekete Ábel"}, {"DG_TAJSZ", "987654321"}, {"DG_MNYP", "0101"},
                         {"DG_MNYPFORGKOD", "1"}, {"DG_MNYPJOGVKOD", "20"}, {"DG_MNYPDOLKIEG", 1.0},
                         {"DG_MNYPBEDAT", D(2012, 1, 1)}});
    const DateTime paid = D(2016, 2, 5);
    storeRow(member, 1, paid, "101", 200000, {{"SF_DGMNYP", "0101"}, {"SF_SORSZAM", 1}});
    storeRow(member, 1, paid, "301", 20000, {{"SF_DGMNYP", "0101"}, {"SF_JARALAP", 200000}, {"SF_SORSZAM", 2}});
    storeRow(member, 1, paid, "302", 2000, {{"SF_DGMNYP", "0101"}, {"SF_SORSZAM", 3}});
    // The change history as the company window makes it with the company.
    const std::shared_ptr<Database> db = Database::forName(dm->TableSzamfejt.databaseName());
    db->createTable(BuildEmployeeHistoryTable(db->describeTable(QStringLiteral("Dolgozo_001"))),
                    QStringLiteral("DolgRegi_001"));
    SaveDatedChange(folder, QStringLiteral("001"), member, D(2016, 7, 1),
                    {{"DG_MNYP", QVariant()}, {"DG_MNYPFORGKOD", QVariant()}, {"DG_MNYPJOGVKOD", QVariant()},
                     {"DG_MNYPDOLKIEG", 0.0}});

    MnypRequest r;
    r.month = 1;
    r.fundCode = QStringLiteral("0101");
    r.itemFileName = QStringLiteral("B00001T6.jan");
    r.today = QDate(2016, 12, 15);
    ASSERT_TRUE(FillMnypTables(*dm, r, members, summary));
    const QString folder = home.file(QStringLiteral("ADATSZLG/2016/MNYP_0101/01")) + "/";
    MnypWriteRequest w;
    w.names = MakeMnypFileNames(folder, QStringLiteral("001"), QStringLiteral("2016"), 1, QStringLiteral("0101"));
    w.month = 1;
    w.fundCode = QStringLiteral("0101");
    w.today = r.today;
    ASSERT_TRUE(WriteMnypFiles(*dm, w, members, summary, hooks()));
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();

    QByteArray item;
    item += "987654321";               // 1-9 TAJ number
    item += L("Fekete Ábel", 40);      // 10-49 name
    item += "1";                       // 50 id type: company tax number of 11
    item += "12345678213";             // 51-61 employer's tax number
    item += L("1", 2);                 // 62-63 turnover code of January
    item += "201601";                  // 64-69 period
    item += R("200000", 8);            // 70-77 contribution base
    item += R("20000", 7);             // 78-84 fee
    item += R("0", 7);                 // 85-91 employer's supplement
    item += "01.000";                  // 92-97 his supplement of January: 1 %
    item += R("2000", 7);              // 98-104 his supplement
    item += R("22000", 7);             // 105-111 20,000 + 2,000
    item += Blanks(8);                 // 112-119 joined the fund in 2012, employed since 2010
    item += Blanks(8);                 // 120-127 no end in January
    item += "20";                      // 128-129 relation code of January
    item += "20161215";                // 130-137 the day the file is made
    item += "0101";                    // 138-141 his fund of January
    item += Blanks(20);                // 142-161 TAJ known: no passport
    item += "NN";                      // 162-163
    item += "\r\n";
    EXPECT_EQ(ReadAll(folder + "F00001/B00001T6.jan"), item);
    const QByteArray header = ReadAll(folder + "F00001/B00001F6.jan");
    EXPECT_EQ(header.mid(379, 4), "0101");         // 380-383 fund
    EXPECT_EQ(header.mid(407, 5), R("1", 5));      // 408-412 members
    EXPECT_EQ(header.mid(442, 12), R("20000", 12));  // 443-454 fee
    EXPECT_EQ(header.mid(490, 10), R("22000", 10));  // 491-500 to pay

    // The record today is the one without a fund: the change took.
    Statement today = db->prepare(
        QStringLiteral("SELECT IFNULL(DG_MNYP, '-') || '|' || DG_ERVENYKEZD FROM Dolgozo_001 WHERE DG_TORZSSZAM = ?"));
    today.bind(1, member);
    ASSERT_TRUE(today.step());
    EXPECT_EQ(today.value(0).toString(), "-|2016-07-01");
}

TEST_F(MnypFiles, AmountTooWideForItsFieldRefusesTheCompilation) {
    storeRow(kEmp1, 3, D(2016, 4, 5), "301", 9999999.0, {{"SF_DGMNYP", "0104"}, {"SF_SORSZAM", 9}});
    try {
        FillMnypTables(*dm, request(), members, summary);
        FAIL() << "a fee of 8 digits in a 7-character field was accepted";
    } catch (const NumberTooWideError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("A(z) „Tagdíj” értéke (10012345) nem fér el a 7 karakteres mezőben, "
                                           "ezért nem adható át."));
    }
}

TEST(MnypRules, PercentageText) {
    struct Case {
        std::optional<double> in;
        const char* out;
    };
    const Case cases[] = {{1.5, "01.500"}, {12.25, "12.250"}, {0.0, "00.000"}, {std::nullopt, "00.000"},
                          {100.0, "100.00"}, {2.5, "02.500"}, {1.0005, "01.001"}, {7.9999, "08.000"}};
    for (const Case& c : cases) EXPECT_EQ(MnypPercentText(c.in), QString::fromLatin1(c.out)) << c.out;
}

TEST(MnypRules, StartAndEndDaysWithinTheMonth) {
    struct Case {
        const char* name;
        DateTime a, b;
        bool start;
        const char* out;
    };
    const Case cases[] = {
        {"joins fund and work on the same day", EncodeDate(2016, 3, 7), EncodeDate(2016, 3, 7), true, ""},
        {"joins on the 10th, employed earlier", EncodeDate(2016, 3, 10), EncodeDate(2010, 1, 1), true, "20160310"},
        {"later of the two days", EncodeDate(2016, 3, 4), EncodeDate(2016, 3, 9), true, "20160309"},
        {"both outside the month", EncodeDate(2016, 2, 10), EncodeDate(2015, 3, 10), true, ""},
        {"empty dates", 0, 0, true, ""},
        {"leaves on the 15th, previous fund ended the 20th", EncodeDate(2016, 3, 20), EncodeDate(2016, 3, 15), false,
         "20160315"},
        {"only previous fund ended", EncodeDate(2016, 3, 31), 0, false, "20160331"},
        {"same year other month", EncodeDate(2016, 4, 1), 0, false, ""},
    };
    for (const Case& c : cases) {
        const QString got = c.start ? MnypMembershipStart(c.a, c.b, 2016, 3) : MnypMembershipEnd(c.a, c.b, 2016, 3);
        EXPECT_EQ(got, QString::fromLatin1(c.out)) << c.name;
    }
}

TEST(MnypRules, FileNames) {
    const MnypFileNames n = MakeMnypFileNames("/x/", "001", "2016", 3, "0104");
    EXPECT_EQ(n.subfolder, "/x/F00001/");
    EXPECT_EQ(n.header, "/x/F00001/B00001F6.mar");
    EXPECT_EQ(n.item, "/x/F00001/B00001T6.mar");
    EXPECT_EQ(n.control, "/x/BEVA1603.104");
    EXPECT_EQ(MakeMnypFileNames("/x/", "001", "2016", 11, "0104").item, "/x/F00001/B00001T6.nov");
    EXPECT_TRUE(MakeMnypFileNames("/x/", "", "2016", 3, "0104").header.isEmpty());
    EXPECT_TRUE(MakeMnypFileNames("/x/", "001", "2016", 3, "    ").control.isEmpty());
    EXPECT_EQ(MnypMonthExtension(13), "");
    EXPECT_EQ(MnypMonthExtension(9), "sze");
}

class OnypFile : public PensionFundTest {};

TEST_F(OnypFile, LinesPerEmployeeInNameOrderEndedByOneCtrlZ) {
    // Pay element 340 as the employer's contribution: two rows of one employee, a negative correction
    // of another, and an employee without tax number.
    const DateTime paid = D(2016, 4, 5);
    storeRow(kEmp1, 3, paid, "340", 1000.4, {{"SF_SORSZAM", 11}});
    storeRow(kEmp1, 3, D(2016, 4, 10), "340", 250.5, {{"SF_SORSZAM", 1}});
    storeRow(kEmp2, 3, paid, "340", 500, {{"SF_SORSZAM", 11}});
    storeRow(kEmp2, 3, paid, "340", -700, {{"SF_SORSZAM", 12}});
    storeRow(kEmp3, 3, paid, "340", 300, {{"SF_SORSZAM", 11}});
    storeRow(kEmp3, 2, paid, "340", 999, {{"SF_SORSZAM", 11}});
    MemTable members;
    // The month's rows are read under one lock, given up when the collection ends.
    OtherWorkstation other(Database::forName(dm->TableSzamfejt.databaseName())->filePath());
    std::vector<int> whileCollecting;
    ASSERT_TRUE(CollectOnypMembers(*dm, 3, "340", members, [&](int position, int) {
        if (position > 0) whileCollecting.push_back(other.writes());
    }));
    EXPECT_EQ(whileCollecting, std::vector<int>(5, SQLITE_BUSY));
    EXPECT_EQ(other.writes(), SQLITE_OK);
    // The clerk clears a tax number in the grid.
    ASSERT_TRUE(members.locate("ON_DGTORZSSZAM", kEmp3));
    members.edit();
    members.fieldByName("ON_ADOAZ").clear();
    members.post();
    // Árvai, Kiss, Nagy: "Á" sorts with "A" in Hungarian order.
    QByteArray expected;
    expected += "8123456789,0,-200,0,0\r\n";   // Árvai: 500 - 700
    expected += "8123456789,0,1251,0,0\r\n";   // Kiss: 1000 + 251
    expected += " ,0,300,0,0\r\n";             // Nagy: tax number cleared, one blank
    expected += "\x1a";
    EXPECT_EQ(OnypFileBytes(members), expected);
    const QString path = home.file("ADATSZLG/2016/ONYP/001.603");
    QDir().mkpath(home.file("ADATSZLG/2016/ONYP"));
    WriteFileWhole(path, OnypFileBytes(members));
    EXPECT_EQ(ReadAll(path), expected);
}

// The employee's stored name and tax number go into the collected rows (the tax number into the file):
// a control character in them refuses the collection, and a tax number the file's code page cannot
// hold refuses the file, each naming the employee and the column.
TEST_F(OnypFile, StoredTextsTheFileCannotCarryAreRefusedNamingTheEmployee) {
    storeRow(kEmp1, 3, D(2016, 4, 5), "340", 1000, {{"SF_SORSZAM", 11}});
    OutsideEdit(folder, "Dolgozo_001", "DG_TORZSSZAM", kEmp1, "DG_NEV", QString::fromUtf8("Kiss\x7fÖdön"));
    MemTable members;
    try {
        CollectOnypMembers(*dm, 3, "340", members);
        FAIL() << "collected";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "12345678901 Kiss Ödön: a(z) Név vezérlőkaraktert "
                                         "(#127) tartalmaz, ezért nem kerülhet a fájlba. Javítás helye: "
                                         "Törzskezelés/Dolgozó, „Dolgozó neve :” mező.");
    }

    OutsideEdit(folder, "Dolgozo_001", "DG_TORZSSZAM", kEmp1, "DG_NEV", QString::fromUtf8("Kiss Ödön"));
    OutsideEdit(folder, "Dolgozo_001", "DG_TORZSSZAM", kEmp1, "DG_ADOAZ", QString::fromUtf8("812345678€"));
    ASSERT_TRUE(CollectOnypMembers(*dm, 3, "340", members));
    try {
        OnypFileBytes(members);
        FAIL() << "made";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "12345678901 Kiss Ödön: a(z) Adóazonosító „€” "
                                         "karakterét a fájl kódlapja nem tudja leírni. Javítás helye: "
                                         "Szerviz/Évgyűrűk ÖNYP adatszolgáltatás, „Adóazonosító” oszlop.");
    }
}

TEST(OnypRules, FileName) {
    EXPECT_EQ(BuildOnypFileName("/a/", "001", "2016", "3", "340"), "/a/001.603");
    EXPECT_EQ(BuildOnypFileName("/a/", "001", "2016", "11", "340"), "/a/001.611");
    EXPECT_EQ(BuildOnypFileName("/a/", "001", "2016", "11", "   "), "");
}

}  // namespace
}  // namespace dv::test
