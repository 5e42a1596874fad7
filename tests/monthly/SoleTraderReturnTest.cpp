// The sole trader's "1658" file: the whole file of the fixture against bytes laid out by hand, then
// each field whose rule branches, as tables of cases over the written file.

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <map>

#include "SoleTraderFixture.h"
#include "monthly/SoleTraderReturn.h"
#include "platform/text/CodePage.h"
#include "support/DatedChange.h"

namespace dv::test {
namespace {

TEST_F(SoleTraderReturnTest, FirstQuarterIsWrittenAsLaidOutByHand) {
    const QString path = write(1, 3);
    ASSERT_TRUE(written) << prompts.messageTexts().join('|').toStdString();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/ADATSZLG/2016/MAB/001EV_01_03_E.xml")));
    EXPECT_EQ(read(path), golden("001EV_01_03_E.xml"));
    EXPECT_EQ(QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path}), 0);
    EXPECT_TRUE(prompts.messageTexts().isEmpty());
}

// The first quarter's return made after a change of the owner's record dated 1 April (her name, family
// allowance, guaranteed wage minimum and child-care status) is the quarter's: the file laid out by hand.
TEST_F(SoleTraderReturnTest, AChangeDatedAfterTheRangeLeavesTheReturnAsItWas) {
    SaveDatedChange(dm->TableSzamfejt.databaseName(), QStringLiteral("001"), QStringLiteral("00000000007"),
                    EncodeDate(2016, 4, 1),
                    {{"DG_NEV", "Szabó Éva Anna"}, {"DG_CSALKEDV", 0.0}, {"DG_VALLALKMINBER", 0.0},
                     {"DG_GYEDGYESMELLETTI", "0"}});
    const QString path = write(1, 3);
    ASSERT_TRUE(written) << prompts.messageTexts().join('|').toStdString();
    EXPECT_EQ(read(path), golden("001EV_01_03_E.xml"));
}

TEST_F(SoleTraderReturnTest, PeriodRunsFromTheFirstDayOfTheFirstMonthToTheLastDayOfTheLast) {
    struct Case {
        const char* name;
        int first, last, year;
        const char* from;
        const char* to;
        const char* sameMonth;
    };
    const Case cases[] = {
        {"a quarter", 1, 3, 2016, "20160101", "20160331", "N"},
        {"one month", 3, 3, 2016, "20160301", "20160331", "H"},
        {"February of a leap year", 2, 2, 2016, "20160201", "20160229", "H"},
        {"February of a common year", 1, 2, 2015, "20150101", "20150228", "N"},
        {"to December", 11, 12, 2016, "20161101", "20161231", "N"},
    };
    for (const auto& c : cases) {
        const auto f = fields(c.first, c.last, c.year);
        EXPECT_EQ(at(f, "0A0001D001A"), c.from) << c.name;
        EXPECT_EQ(at(f, "0A0001D002A"), c.to) << c.name;
        EXPECT_EQ(at(f, "0C0001B004A"), c.from) << c.name;
        EXPECT_EQ(at(f, "0C0001B005A"), c.to) << c.name;
        EXPECT_EQ(at(f, "0A0001D004A"), c.sameMonth) << c.name;
        const QString text = DecodeWindows1250(read(write(c.first, c.last, c.year)));
        EXPECT_TRUE(text.contains(QStringLiteral("<tol>%1</tol>\r\n<ig>%2</ig>").arg(c.from, c.to))) << c.name;
    }
}

TEST_F(SoleTraderReturnTest, SumsCoverOnlyTheOwnersRowsOfTheRange) {
    struct Case {
        const char* name;
        int first, last;
        const char* due706;   // A706
        const char* paid306;  // S306
        const char* base306;  // contribution base of 306
    };
    const Case cases[] = {
        {"January", 1, 1, "10000", "8000", "129000"},
        {"January to March", 1, 3, "30000", "16000", "258000"},
        {"March alone", 3, 3, "10000", "0", "<none>"},
        {"April, outside the first quarter", 4, 4, "99999", "0", "<none>"},
        {"last month before the first", 3, 1, "0", "0", "<none>"},
    };
    for (const auto& c : cases) {
        const auto f = fields(c.first, c.last);
        EXPECT_EQ(at(f, "0C0001D0015CA"), c.due706) << c.name;
        EXPECT_EQ(at(f, "0C0001D0017CA"), c.paid306) << c.name;
        EXPECT_EQ(at(f, "0C0001D0014CA"), c.base306) << c.name;
    }
}

TEST_F(SoleTraderReturnTest, RowsDependingOnTaxDueAreWrittenOnlyWhenSomethingIsDue) {
    const char* dependent[] = {"0C0001D0010CA", "0C0001D0011AA", "0C0001D0011CA", "0C0001D0012AA", "0C0001D0012CA",
                               "0C0001D0013CA", "0C0001D0016CA", "0C0001D0019CA", "0C0001D0024CA", "0C0001D0026CA"};
    struct Case {
        const char* name;
        double extraPaid306;  // paid in March on top of the fixture's rows
        const char* mark;
        const char* y;        // D0013CA, "<none>" when left out
        const char* paid306;  // D0017CA, always written
    };
    const Case cases[] = {
        {"due", 0, "I", "16001", "16000"},
        {"half a forint due", 16000, "I", "1", "32000"},
        {"nothing due", 16000.5, "N", "<none>", "32001"},
        {"paid more than due", 20000, "N", "<none>", "36000"},
    };
    for (const auto& c : cases) {
        db->exec(QStringLiteral("DELETE FROM Szamfejt_001 WHERE SF_SORSZAM = 999"));
        if (c.extraPaid306 != 0)
            InsertRow(*db, QStringLiteral("Szamfejt_001"),
                      {{"SF_DGTORZSSZAM", "00000000007"}, {"SF_DGNEV", "x"}, {"SF_HONAP", 3},
                       {"SF_KIFIZDAT", "2016-04-10"}, {"SF_JCKOD", "306"}, {"SF_SORSZAM", 999},
                       {"SF_OSSZEG", c.extraPaid306}});
        const auto f = fields();
        EXPECT_EQ(at(f, "0C0001C001A"), c.mark) << c.name;
        EXPECT_EQ(at(f, "0C0001D0013CA"), c.y) << c.name;
        EXPECT_EQ(at(f, "0C0001D0017CA"), c.paid306) << c.name;
        // Always written, 0 included.
        EXPECT_EQ(at(f, "0C0001D0015CA"), "30000") << c.name;
        EXPECT_EQ(at(f, "0C0001D0020CA"), "5000") << c.name;
        EXPECT_EQ(at(f, "0C0001D0025CA"), "2500") << c.name;
        for (const char* id : dependent)
            EXPECT_EQ(f.count(QString::fromLatin1(id)), std::string(c.mark) == "I" ? 1u : 0u) << c.name << " " << id;
    }
}

TEST_F(SoleTraderReturnTest, FamilyAllowanceRowsAreRoundedHalfAwayFromZero) {
    struct Case {
        const char* name;
        QVariant allowance;
        const char* rest;  // D0012AA: allowance less the allowance taken (1000)
        const char* tax;   // D0012CA: 15 % of it
    };
    const Case cases[] = {
        {"exact half up", 66670, "65670", "9851"},
        {"below the half", 1003, "3", "0"},
        {"a third of a forint", 1020, "20", "3"},
        {"negative half", 990, "-10", "-2"},
        {"no allowance", QVariant(), "-1000", "-150"},
    };
    for (const auto& c : cases) {
        setOwner("DG_CSALKEDV", c.allowance);
        const auto f = fields();
        EXPECT_EQ(at(f, "0C0001D0012AA"), c.rest) << c.name;
        EXPECT_EQ(at(f, "0C0001D0012CA"), c.tax) << c.name;
    }
}

TEST_F(SoleTraderReturnTest, GuaranteedWageMinimumMarkComparesTheDeclaredBase) {
    struct Case {
        const char* name;
        QVariant declared;
        QVariant minimum;  // invalid: the setting is missing
        const char* mark;
    };
    const Case cases[] = {
        {"equal", 129000, 129000, "I"},
        {"above", 150000, 129000, "I"},
        {"one forint below", 128999, 129000, "N"},
        {"nothing declared", QVariant(), 129000, "N"},
        {"setting missing", 150000, QVariant(), "N"},
        {"setting without a number", 150000, QVariant(QMetaType(QMetaType::Double)), "N"},
    };
    for (const auto& c : cases) {
        setOwner("DG_VALLALKMINBER", c.declared);
        setMinimumWage(c.minimum);
        EXPECT_EQ(at(fields(), "0C0001C002A"), c.mark) << c.name;
    }
}

TEST_F(SoleTraderReturnTest, ContributionBaseSumsAreLeftOutWhenTheyRoundToZero) {
    struct Case {
        const char* name;
        int first, last;
        const char* pensionBases;  // D0022CA: 300 and 301 bases, each rounded, then added
        const char* base330;       // D0001CA
        const char* tax330;        // D0002CA and D0005CA
    };
    const Case cases[] = {
        {"both present", 1, 3, "150001", "129000", "15000"},
        {"neither present", 1, 2, "<none>", "86000", "10000"},
    };
    for (const auto& c : cases) {
        const auto f = fields(c.first, c.last);
        EXPECT_EQ(at(f, "0C0001D0022CA"), c.pensionBases) << c.name;
        EXPECT_EQ(at(f, "0C0001D0001CA"), c.base330) << c.name;
        EXPECT_EQ(at(f, "0C0001D0002CA"), c.tax330) << c.name;
        EXPECT_EQ(at(f, "0C0001D0005CA"), c.tax330) << c.name;
        EXPECT_EQ(at(f, "0C0001D0021CA"), "<none>") << c.name;
    }
    // A base of 0.4 rounds to nothing and is left out like an empty sum.
    db->exec(QStringLiteral("UPDATE Szamfejt_001 SET SF_JARALAP = 0.4 WHERE SF_JCKOD = '330'"));
    EXPECT_EQ(at(fields(3, 3), "0C0001D0001CA"), "<none>");
}

TEST(SoleTraderRules, ChildCareAllowanceRowsAreListedUnlessWorkedBeside) {
    struct Case {
        const char* element;
        const char* beside;
        bool listed;
    };
    const Case cases[] = {
        {"205", "", true},  {"205", "1", false}, {"205", "2", true},  {"205", "3", false},
        {"210", "", true},  {"210", "1", true},  {"210", "2", false}, {"210", "3", false},
        {"204", "3", true}, {"2050", "1", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListsContributionRow(QString::fromLatin1(c.element), QString::fromLatin1(c.beside)), c.listed)
            << c.element << " beside " << c.beside;
}

TEST_F(SoleTraderReturnTest, ChildCareRowsByWhatTheOwnerWorksBeside) {
    struct Case {
        QVariant beside;
        const char* row1;   // the 205 row of January
        const char* row3;   // the 210 row of March
        const char* from15; // 205 given by itself
        const char* from16; // 210 given by itself
    };
    const Case cases[] = {
        {QVariant(), "23", "24", "<none>", "<none>"},
        {"1", "<none>", "24", "20160101", "<none>"},
        {"2", "23", "<none>", "<none>", "20160301"},
        {"3", "<none>", "<none>", "20160101", "20160301"},
    };
    for (const auto& c : cases) {
        setOwner("DG_GYEDGYESMELLETTI", c.beside);
        const auto f = fields();
        const std::string name = c.beside.toString().toStdString();
        EXPECT_EQ(at(f, "0E0001C0001AA"), c.row1) << name;
        EXPECT_EQ(at(f, "0E0001C0002AA"), "10") << name;
        EXPECT_EQ(at(f, "0E0001C0003AA"), c.row3) << name;
        EXPECT_EQ(at(f, "0E0001C0015BA"), c.from15) << name;
        EXPECT_EQ(at(f, "0E0001C0016BA"), c.from16) << name;
        EXPECT_EQ(at(f, "0E0001C0015AA"), "<none>") << name;
    }
}

TEST_F(SoleTraderReturnTest, AtMostFourteenContributionRowsAreListed) {
    for (int day = 1; day <= 16; ++day) {
        const QString date = QStringLiteral("2016-03-%1").arg(day + 10);
        pay("00000000007", "204", 0, {}, {}, date.toLatin1().constData(), date.toLatin1().constData(), 3);
    }
    setOwner("DG_GYEDGYESMELLETTI", QVariant());
    const auto f = fields();
    // January's 205 and February's 204 come first; March's 210 is third, then the added rows.
    EXPECT_EQ(at(f, "0E0001C0014AA"), "10");
    EXPECT_EQ(at(f, "0E0001C0014BA"), "20160321");
    EXPECT_EQ(at(f, "0E0001C0015AA"), "<none>");
    EXPECT_EQ(f.count(QStringLiteral("0E0001C0015BA")), 0u);
}

TEST_F(SoleTraderReturnTest, PageOfContributionRowsHasNoHeaderWithoutSuchRows) {
    db->exec(QStringLiteral("DELETE FROM Szamfejt_001 WHERE SF_JCKOD IN ('204', '205', '210')"));
    setOwner("DG_GYEDGYESMELLETTI", QVariant());
    const auto f = fields();
    for (const auto& [id, value] : f)
        EXPECT_FALSE(id.startsWith(QStringLiteral("0E"))) << id.toStdString();
    EXPECT_EQ(at(f, "0C0001B001A"), "12345678211");
}

TEST_F(SoleTraderReturnTest, PersonalFieldsFromTheOwnersRecord) {
    struct Case {
        const char* name;
        const char* field;
        QVariant value;
        const char* id;
        const char* written;
    };
    const Case cases[] = {
        {"citizenship upper-cased and cut", "DG_ALLAMP", " de", "0A0001C009A", "DE"},
        {"one-letter citizenship padded", "DG_ALLAMP", "x", "0A0001C009A", "X "},
        {"accented citizenship kept as it is", "DG_ALLAMP", "éa", "0A0001C009A", "ÉA"},
        {"no birth date", "DG_SZULDAT", QVariant(), "0A0001C019A", "<none>"},
        // A name of one word is the family name, in every file alike.
        {"one-word maiden name", "DG_LEANYKNEV", "Nagy", "0A0001C013A", "Nagy"},
        {"one-word maiden name has no given name", "DG_LEANYKNEV", "Nagy", "0A0001C014A", "<none>"},
        {"one-word name", "DG_NEV", "Madonna", "0A0001C007A", "Madonna"},
        {"one-word name has no given name", "DG_NEV", "Madonna", "0A0001C008A", "<none>"},
        {"title trimmed", "DG_TITULUS", " dr. ", "0A0001C006A", "dr."},
        {"farmer's number", "DG_CSALGAZDNYILVSZAM", "12345678", "0A0001C005A", "12345678"},
    };
    for (const auto& c : cases) {
        setOwner(c.field, c.value);
        EXPECT_EQ(at(fields(), c.id), c.written) << c.name;
    }
}

TEST_F(SoleTraderReturnTest, OwnerIsTheFirstEmployeeOfTheTaxIdWithPayrollRows) {
    EXPECT_FALSE(FindSoleTraderOwner(*db, QStringLiteral("001"), QStringLiteral("9999999999")).has_value());
    EXPECT_FALSE(FindSoleTraderOwner(*db, QStringLiteral("001"), QStringLiteral("  ")).has_value());
    // Same tax identifier: one without payroll rows is passed over, of the others the lowest number wins.
    employee("00000000006", "Kovács Éva", "8312345670", {});
    auto owner = FindSoleTraderOwner(*db, QStringLiteral("001"), QStringLiteral("8312345670"));
    ASSERT_TRUE(owner.has_value());
    EXPECT_EQ(owner->number, "00000000007");
    EXPECT_EQ(owner->name, "Kovács Éva Anna");
    pay("00000000006", "706A", 1, {}, {}, nullptr, nullptr, 2);
    owner = FindSoleTraderOwner(*db, QStringLiteral("001"), QStringLiteral("8312345670"));
    ASSERT_TRUE(owner.has_value());
    EXPECT_EQ(owner->number, "00000000006");
    EXPECT_EQ(LatestOwnerMonth(*db, QStringLiteral("001"), QStringLiteral("00000000007")), 4);
    EXPECT_EQ(LatestOwnerMonth(*db, QStringLiteral("001"), QStringLiteral("00000000099")), 0);
    // The company code names the tables in the SQL text, so only a plain code is taken.
    for (const char* code : {"", "0'1", "001 --", "0010"})
        EXPECT_THROW(FindSoleTraderOwner(*db, QString::fromLatin1(code), QStringLiteral("8312345670")),
                     std::invalid_argument)
            << code;
}

TEST(SoleTraderRules, FileNameIsComposedFromCompanyMonthsAndKind) {
    struct Case {
        const char* company;
        const char* first;
        const char* last;
        const char* kind;
        const char* name;
    };
    const Case cases[] = {
        {"001", "1", "3", "E", "/k/001EV_01_03_E.xml"},
        {"001", "3", "3", "H3", "/k/001EV_03_03_H3.xml"},
        {"012", "10", "12", "O", "/k/012EV_10_12_O.xml"},
        {"001", "", "3", "E", "/k/001EV_00_03_E.xml"},
        {"", "1", "3", "E", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SoleTraderReturnFileName(QStringLiteral("/k/"), QString::fromLatin1(c.company),
                                           QString::fromLatin1(c.first), QString::fromLatin1(c.last),
                                           QString::fromLatin1(c.kind)),
                  QString::fromLatin1(c.name));
}

TEST_F(SoleTraderReturnTest, FailureLeavesAnEarlierFileAsItWasAndSaysWhy) {
    const QString path = write(1, 3);
    ASSERT_TRUE(written);
    const QByteArray before = read(path);
    // A value the file cannot carry stops the whole file.
    setOwner("DG_SZULHELY", QStringLiteral("Győr\x01"));
    write(1, 3);
    EXPECT_FALSE(written);
    EXPECT_EQ(read(path), before);
    const QStringList texts = prompts.messageTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts.front().startsWith(QStringLiteral("A(z) 001EV_01_03_E.xml fájl nem készült el, mert ezeket az adatokat javítani kell:\r")))
        << texts.front().toStdString();
    EXPECT_EQ(prompts.lastMessage()->caption, QStringLiteral("Üzenet"));
    EXPECT_EQ(QDir(exportFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"001EV_01_03_E.xml"});

    // An owner who is no longer in the master data is a failure too, not an empty return.
    prompts.clear();
    db->exec(QStringLiteral("DELETE FROM Dolgozo_001 WHERE DG_TORZSSZAM = '00000000007'"));
    write(1, 3);
    EXPECT_FALSE(written);
    EXPECT_EQ(read(path), before);
    ASSERT_EQ(prompts.messageTexts().size(), 1);
    EXPECT_TRUE(prompts.messageTexts().front().contains(QStringLiteral("00000000007")));
}

}  // namespace
}  // namespace dv::test
