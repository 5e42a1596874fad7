// The private pension fund fee returns over one company month: the employers' return (a summary sheet
// per fund, then member sheets two to a page) and the entrepreneurs' return (one sheet per member).
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <map>

#include "RecordsFixture.h"
#include "lists/ListWindows.h"
#include "lists/List_MNYPbevall.h"
#include "platform/db/Database.h"
#include "support/OtherWorkstation.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/WindowRegistry.h"
#include "support/DatedChange.h"

namespace dv::test {
namespace {

TEST(RelationshipInMonth, LaterStartAndEarlierEndOfTheDaysInTheMonth) {
    const QDate none;
    struct Case {
        const char* name;
        QDate joined, entry, leftPrevious, exit;
        const char* start;
        const char* end;
    };
    const Case cases[] = {
        {"entry on the 10th, joining on the 15th", QDate(2016, 3, 15), QDate(2016, 3, 10), none, none, "2016.03.15", ""},
        {"both on one day", QDate(2016, 3, 7), QDate(2016, 3, 7), none, none, "2016.03.07", ""},
        {"neither in the month", QDate(2016, 2, 15), QDate(2010, 3, 10), none, none, "", ""},
        {"exit on the 20th, no previous fund leaving", none, none, none, QDate(2016, 3, 20), "", "2016.03.20"},
        {"leaving the previous fund before the exit", none, none, QDate(2016, 3, 5), QDate(2016, 3, 20), "",
         "2016.03.05"},
        {"dates of another year do not count", QDate(2015, 3, 15), none, none, QDate(2017, 3, 1), "", ""},
    };
    for (const Case& c : cases) {
        const auto [start, end] = RelationshipInMonth(c.joined, c.entry, c.leftPrevious, c.exit, 2016, 3);
        EXPECT_EQ(start, QString::fromLatin1(c.start)) << c.name;
        EXPECT_EQ(end, QString::fromLatin1(c.end)) << c.name;
    }
}

class FundReturnsTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        insertRow("NyugP", {{"NP_KOD", "0001"}, {"NP_NEV", "Első Pénztár"}});
        insertRow("NyugP", {{"NP_KOD", "0002"}, {"NP_NEV", "Második Pénztár"}});
        db->exec("UPDATE Cegek SET CG_BANKSZLA = '11773016-11111111', CG_ASZOLG = 'Bér Bt.', CG_TEL = '96-123456' "
                 "WHERE CG_KOD = '001'");
        employee({{"DG_TORZSSZAM", "11111111111"}, {"DG_NEV", "Kovács Péter"}, {"DG_TAJSZ", "111111111"},
                  {"DG_MNYPJOGVKOD", "01"}, {"DG_MNYPDOLKIEG", 1.5}, {"DG_MNYPVALKIEG", 0.5},
                  {"DG_MNYPFORGKOD", "11"}, {"DG_BELEPDAT", "2016-03-10"}, {"DG_MNYPBEDAT", "2016-03-15"}});
        employee({{"DG_TORZSSZAM", "22222222222"}, {"DG_NEV", "Szabó Anna"}, {"DG_UTLEVELSZ", "AB123456"},
                  {"DG_MNYPDOLKIEG", 0}, {"DG_KILEPDAT", "2016-03-20"}});
        employee({{"DG_TORZSSZAM", "33333333333"}, {"DG_NEV", "Tóth Béla"}, {"DG_TAJSZ", "333333333"},
                  {"DG_MNYPJOGVKOD", "01"}});
        employee({{"DG_TORZSSZAM", "44444444444"}, {"DG_NEV", "Nagy Éva"}, {"DG_TAJSZ", "444444444"},
                  {"DG_ALKMIN", "6"}, {"DG_MNYPJOGVKOD", "21"}, {"DG_MNYP", "0001"}, {"DG_EVA", "I"},
                  {"DG_MNYPDOLKIEG", 0}, {"DG_VAROS", "Győr"}, {"DG_KOZTER", "Fő"}, {"DG_KOZTERJEL", "utca"},
                  {"DG_HAZSZ", "1"}, {"DG_IRSZ", "9021"}, {"DG_MNYPFORGKOD", "21"}});
        employee({{"DG_TORZSSZAM", "55555555555"}, {"DG_NEV", "Kis Ádám"}, {"DG_ALKMIN", "7"},
                  {"DG_MNYPJOGVKOD", "38"}, {"DG_MNYP", "0002"}, {"DG_EVA", "N"}});
        // Employers' return: fund 0001 has three members; Tóth also pays into 0002.
        row("11111111111", "2016-03-10", "301", "A", 8000, 100000, "0001");
        row("11111111111", "2016-03-25", "301", "A", 2000.5, 25000, "0001");
        row("11111111111", "2016-03-10", "302", "B", 1500, 0, "0001");
        row("11111111111", "2016-03-10", "333", "C", 500, 0, "0001");
        row("11111111111", "2016-02-10", "301", "A", 7000, 90000, "0001", 2);  // another month
        row("22222222222", "2016-03-10", "301", "A", 4000, 50000, "0001");
        row("22222222222", "2016-03-10", "270", "1", 200000, 0, nullptr);     // no fund
        row("33333333333", "2016-03-10", "301", "A", 3000, 37500, "0001");
        row("33333333333", "2016-03-10", "301", "A", 1000, 12500, "0002");
        // Entrepreneurs: Nagy pays the simplified entrepreneurs' tax, Kis does not.
        row("44444444444", "2016-03-10", "301", "A", 9000.4, 100000, "0001");
        row("44444444444", "2016-03-10", "302", "B", 500.2, 0, "0001");
        row("44444444444", "2016-03-10", "146", "1", 20000, 0, "0001");
        row("44444444444", "2016-03-10", "147", "1", 5000, 0, "0001");
        row("44444444444", "2016-03-10", "100", "1", 150000, 0, "0001", 3, 150000);
        row("55555555555", "2016-03-10", "301", "A", 4500.5, 50000, "0002");
        row("55555555555", "2016-03-10", "146", "1", 1000, 0, "0002");
    }
    void employee(std::map<QString, QVariant> v) {
        if (!v.count("DG_ALKMIN")) v["DG_ALKMIN"] = "1";
        insertRow("Dolgozo_001", v);
    }
    void row(const char* emp, const char* date, const char* code, const char* type, double amount, double base,
             const char* fund, int month = 3, double taxBase = 0) {
        insertRow("Szamfejt_001", {{"SF_DGTORZSSZAM", emp}, {"SF_HONAP", month}, {"SF_KIFIZDAT", date},
                                   {"SF_JCKOD", code}, {"SF_JCTIPUS", type}, {"SF_OSSZEG", amount},
                                   {"SF_JARALAP", base}, {"SF_ADOALAP", taxBase},
                                   {"SF_DGMNYP", fund ? QVariant(fund) : QVariant()}, {"SF_SORSZAM", ++sequence_}});
    }
    int sequence_ = 0;
};

TEST_F(FundReturnsTest, EmployersReturnSummaryPerFundThenTwoMembersASheet) {
    auto& w = open<TList_MNYPbevallForm>();
    EXPECT_EQ(w.windowTitle(), "Kifizetési listák/Magán-nyugdíjpénztári tagdíjbevallás");
    EXPECT_EQ(w.CurrencyEdit1->value(), "03");
    EXPECT_EQ(w.MaskEdit7->value(), "0001");  // the first code that is not empty
    EXPECT_EQ(w.MaskEdit8->value(), "0002");
    EXPECT_EQ(w.ComboBox1->currentText(), "Nincs");
    EXPECT_TRUE(w.LabelJelleg->text().isEmpty());
    w.ComboBox1->setCurrentIndex(1);
    w.ComboBox2->setCurrentIndex(2);
    EXPECT_EQ(w.LabelJelleg->text(), "F");
    EXPECT_EQ(w.LabelFajta->text(), "2");
    EXPECT_TRUE(w.findChild<QPushButton*>("BitBtn1")->isEnabled());
    // Enter on the last choice goes to the print button.
    w.ComboBox2->setFocus();
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.findChild<QPushButton*>("BitBtn1"));
    EXPECT_EQ(w.ComboBox2->currentIndex(), 2);
    shoot("List_MNYPbevallForm");

    w.report()->prepare(w.selection());
    const std::vector<Page> pages = w.report()->QuickRep1.buildAll();
    ASSERT_EQ(pages.size(), 5u);
    for (const Page& p : pages) expectNothingClipped(p);
    const char* codes[] = {"20160100", "20160110", "20160110", "20160100", "20160110"};
    const char* sheets[] = {"Összesítő adatlap", "Betétlap", "Betétlap", "Összesítő adatlap", "Betétlap"};
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_TRUE(pages[i].findText(codes[i])) << i;
        EXPECT_TRUE(pages[i].findText(QString::fromUtf8(sheets[i]))) << i;
        EXPECT_EQ(beside(pages[i], "1. Bevallási időszak :"), "2016/03") << i;
        EXPECT_EQ(beside(pages[i], "3. A bevallás jellege:"), "F") << i;
        EXPECT_EQ(beside(pages[i], "A bevallás fajtája :"), "2") << i;
        EXPECT_EQ(beside(pages[i], "2. A bevallás típusa : "), "T") << i;
    }
    // Fund 0001: three members, two member sheets.
    const Page& s1 = pages[0];
    EXPECT_EQ(beside(s1, "4. Csatolt betétlapok száma : "), "02");
    EXPECT_TRUE(s1.findText("Dátum :"));
    EXPECT_FALSE(s1.findText("4. Lapszám :"));
    EXPECT_EQ(beside(s1, "9. Adószáma :"), "12345678211");
    EXPECT_EQ(beside(s1, "14. Neve :"), "Első Pénztár");
    EXPECT_EQ(beside(s1, "Pénztárkód :"), "0001");
    EXPECT_EQ(beside(s1, "15. Pénztártagok száma :"), "3");
    EXPECT_EQ(beside(s1, "16. Járulékalap összesen :"), "212500");
    EXPECT_EQ(beside(s1, "17. Tagdíj összesen :"), "17000,5");
    EXPECT_EQ(beside(s1, "18. Munkáltatói kieg. összesen :"), "500");
    EXPECT_EQ(beside(s1, "19. Munkáltatói kieg. %-os mértéke :"), "0,5");
    EXPECT_EQ(beside(s1, "20. Munkavállalói kieg. összesen :"), "1500");
    EXPECT_EQ(beside(s1, "21. Késedelmi pótlék összege* :"), "0");
    EXPECT_EQ(beside(s1, "22. Befizetendő (17+18+20+21) :"), "19000,5");
    EXPECT_EQ(beside(s1, "11. Pénzforgalmi jelzőszáma :"), "11773016-11111111");
    // Member sheet 01: Kovács and Szabó on one page.
    const Page& m1 = pages[1];
    EXPECT_EQ(beside(m1, "4. Lapszám :"), "01");
    EXPECT_FALSE(m1.findText("2016.05.31"));  // the print date stands on summary sheets only
    EXPECT_EQ(beside(m1, "5. Pénztárkód :"), "0001");
    EXPECT_EQ(beside(m1, "8. Adószáma :"), "12345678211");
    EXPECT_FALSE(m1.findText("Adóazonosító jele :"));
    EXPECT_EQ(beside(m1, "8. Neve :", 0), "Kovács Péter");
    EXPECT_EQ(beside(m1, "10. TAJ :", 0), "111111111");
    EXPECT_EQ(beside(m1, "12. Tárgyhavi járulékalap összege :", 0), "125000");
    EXPECT_EQ(beside(m1, "13. Tárgyhavi tagdíj összege :", 0), "10000,5");
    EXPECT_EQ(beside(m1, "14. Tárgyh. munkáltatói tagdíjkieg. összege :", 0), "500");
    EXPECT_EQ(beside(m1, "15. Tárgyh. munkavállalói tagdíjkieg. összege :", 0), "1500");
    EXPECT_EQ(beside(m1, "20. Összes bevallás :", 0), "12000,5");
    EXPECT_EQ(beside(m1, "21. Munkavállalói kieg. % :", 0), "1500");
    EXPECT_EQ(beside(m1, "22. Tagdíjbefizetést megalapozó forg. kód :", 0), "11");
    EXPECT_EQ(beside(m1, "24. Kezdete tárgyhóban :", 0), "2016.03.15");
    EXPECT_EQ(beside(m1, "8. Neve :", 1), "Szabó Anna");
    EXPECT_EQ(beside(m1, "11. Útlevélszám :", 1), "AB123456");
    EXPECT_EQ(beside(m1, "21. Munkavállalói kieg. % :", 1), "-");
    EXPECT_EQ(beside(m1, "Vége :", 2), "2016.03.20");
    EXPECT_EQ(beside(m1, "13. Tárgyhavi tagdíj összege :", 1), "4000");
    EXPECT_FALSE(m1.findText("Tóth Béla"));
    // Member sheet 02: Tóth alone, with his 0001 rows only.
    EXPECT_EQ(beside(pages[2], "4. Lapszám :"), "02");
    EXPECT_EQ(beside(pages[2], "8. Neve :"), "Tóth Béla");
    EXPECT_EQ(beside(pages[2], "13. Tárgyhavi tagdíj összege :"), "3000");
    // Fund 0002: Tóth again, with its own rows; one member gives one sheet.
    EXPECT_EQ(beside(pages[3], "4. Csatolt betétlapok száma : "), "01");
    EXPECT_EQ(beside(pages[3], "17. Tagdíj összesen :"), "1000");
    EXPECT_EQ(beside(pages[4], "4. Lapszám :"), "01");
    EXPECT_EQ(beside(pages[4], "8. Neve :"), "Tóth Béla");
    // Entrepreneurs are never on the employers' return.
    for (const Page& p : pages) EXPECT_FALSE(p.findText("Nagy Éva") || p.findText("Kis Ádám"));
    savePdf(pages, "List_MNYPQRbevallForm");
    EXPECT_FALSE(dm->Query1.active());
}

TEST_F(FundReturnsTest, EntrepreneursReturnOneSheetPerMember) {
    auto& w = open<TList_EVMNYPbevallForm>();
    EXPECT_EQ(w.windowTitle(),
              "Kifizetési listák/MNYP-i tagdíjbevallás havi bevallásra kötelezett egyéni váll.  részére");
    EXPECT_EQ(w.ComboBox1->currentText(), "03");
    shoot("List_EVMNYPbevallForm");
    w.report()->prepare(w.selection());
    const std::vector<Page> pages = w.report()->QuickRep1.buildAll();
    ASSERT_EQ(pages.size(), 2u);
    for (const Page& p : pages) {
        expectNothingClipped(p);
        EXPECT_TRUE(p.findText("20160300"));
        EXPECT_EQ(beside(p, "1. vonatkozási időszak :"), "201603");
    }
    const Page& p = pages[0];
    EXPECT_EQ(beside(p, "5. Név :"), "Nagy Éva");
    EXPECT_EQ(beside(p, "8. Cím :"), "Győr   Fő utca 1      9021");  // empty fields keep their blanks
    EXPECT_EQ(beside(p, "13. Név :"), "Első Pénztár");
    EXPECT_EQ(beside(p, "18. EVA alap összege :"), "25000");
    EXPECT_EQ(beside(p, "19. Vállakozói kivét összege :"), "150000");
    EXPECT_EQ(beside(p, "21. Járulékalap összege :"), "100000");
    EXPECT_EQ(beside(p, "22. Tagdíj összege :"), "9000");
    EXPECT_EQ(beside(p, "23. Kiegészítés összege :"), "500");
    EXPECT_EQ(beside(p, "Kiegészítés mértéke :"), "0");
    EXPECT_EQ(beside(p, "24. Összesen (22+23) :"), "9501");  // rounded once from 9500.6
    EXPECT_EQ(beside(p, "26. Befizetendő (24+25) :"), "9501");
    const Page& q = pages[1];
    EXPECT_EQ(beside(q, "5. Név :"), "Kis Ádám");
    EXPECT_EQ(beside(q, "Pénztárkód :"), "0002");
    EXPECT_EQ(beside(q, "18. EVA alap összege :"), "");  // not liable to the simplified tax
    EXPECT_EQ(beside(q, "22. Tagdíj összege :"), "4501");
    savePdf(pages, "List_EVMNYPQRbevallForm");
}

// March's returns made after changes dated later are March's: Kis Ádám becomes an employee (kind 1,
// relation code 01) and Nagy Éva leaves her fund from 1 April, and Kovács Péter's relation code turns to
// an entrepreneur's (21) from 1 May. Both returns print the same pages as before the changes.
TEST_F(FundReturnsTest, ChangesDatedAfterTheMonthLeaveTheMonthsReturnsAsTheyWere) {
    const auto pagesOf = [&](auto& w) {
        w.report()->prepare(w.selection());
        QStringList texts;
        for (const Page& p : w.report()->QuickRep1.buildAll())
            for (const DrawItem& item : p.items())
                if (item.kind == DrawItem::Text) texts << item.lines.join('\n');
        return texts;
    };
    // Each return's window opened afresh, as from the menu, and closed after its pages.
    const auto returns = [&] {
        QStringList employers = pagesOf(open<TList_MNYPbevallForm>());
        delete window;
        window = nullptr;
        QStringList entrepreneurs = pagesOf(open<TList_EVMNYPbevallForm>());
        delete window;
        window = nullptr;
        return std::pair{employers, entrepreneurs};
    };
    const auto [employersBefore, entrepreneursBefore] = returns();
    ASSERT_TRUE(employersBefore.contains("Kovács Péter"));
    ASSERT_TRUE(entrepreneursBefore.contains("Kis Ádám"));
    ASSERT_TRUE(entrepreneursBefore.contains("Első Pénztár"));

    const QString database = dm->TableSzamfejt.databaseName();
    SaveDatedChange(database, QStringLiteral("001"), QStringLiteral("55555555555"), EncodeDate(2016, 4, 1),
                    {{"DG_ALKMIN", "1"}, {"DG_MNYPJOGVKOD", "01"}});
    SaveDatedChange(database, QStringLiteral("001"), QStringLiteral("44444444444"), EncodeDate(2016, 4, 1),
                    {{"DG_MNYP", QVariant()}, {"DG_MNYPJOGVKOD", QVariant()}});
    SaveDatedChange(database, QStringLiteral("001"), QStringLiteral("11111111111"), EncodeDate(2016, 5, 1),
                    {{"DG_MNYPJOGVKOD", "21"}});
    const auto [employersAfter, entrepreneursAfter] = returns();
    EXPECT_EQ(employersAfter, employersBefore);
    EXPECT_EQ(entrepreneursAfter, entrepreneursBefore);
}

// Each member costs a few reads: both returns read them under one lock, given up when the sheets are
// ready to be made.
TEST_F(FundReturnsTest, BothReturnsReadTheirMembersUnderOneLock) {
    const auto db = Database::forName(dm->TableSzamfejt.databaseName());
    OtherWorkstation other(db->filePath());
    {
        auto& w = open<TList_MNYPbevallForm>();
        WritesAtEveryRead reads(db->handle(), other);
        w.report()->prepare(w.selection());
        ASSERT_GE(reads.results.size(), 4u);
        EXPECT_EQ(reads.held(), long(reads.results.size()) - 1);  // all but the first
        EXPECT_EQ(other.writes(), SQLITE_OK);
        w.close();
    }
    auto& w = open<TList_EVMNYPbevallForm>();
    WritesAtEveryRead reads(db->handle(), other);
    w.report()->prepare(w.selection());
    ASSERT_GE(reads.results.size(), 3u);
    EXPECT_EQ(reads.held(), long(reads.results.size()) - 1);
    EXPECT_EQ(other.writes(), SQLITE_OK);
}

TEST_F(FundReturnsTest, ReachableThroughTheRegistryOnly) {
    RegisterListWindows(*dm);
    QString employers, entrepreneurs;
    WhenModal<TList_MNYPbevallForm>([&](TList_MNYPbevallForm* w) { employers = w->windowTitle(); });
    EXPECT_TRUE(WindowRegistry::instance().open(QStringLiteral("TList_MNYPbevallForm")));
    WhenModal<TList_EVMNYPbevallForm>([&](TList_EVMNYPbevallForm* w) { entrepreneurs = w->windowTitle(); });
    EXPECT_TRUE(WindowRegistry::instance().open(QStringLiteral("TList_EVMNYPbevallForm")));
    EXPECT_EQ(employers, "Kifizetési listák/Magán-nyugdíjpénztári tagdíjbevallás");
    EXPECT_TRUE(entrepreneurs.startsWith("Kifizetési listák/MNYP-i tagdíjbevallás"));
}

}  // namespace
}  // namespace dv::test
