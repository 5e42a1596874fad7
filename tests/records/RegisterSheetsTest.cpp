/*
 * Prints the registration certificate and the labour register sheet for the employee the employee
 * handle stands on, and checks what a reader would see on the single page each makes. The fixture
 * adds two employees and leaves the handle on the second; the first two tests build pages straight
 * from a form. The third opens the forms through the window registry, takes the preview, saves a
 * PDF from it, and checks what happens to the company table and the employee handle afterwards.
 */
#include <QFile>
#include <QPushButton>

#include "RecordsFixture.h"
#include "listkit/CurrentRecordReport.h"
#include "platform/db/ReadOnlyUse.h"
#include "platform/ui/WindowRegistry.h"
#include "records/List_EgysMunkugyNyilvQR.h"
#include "records/List_NyilvTartVetQR.h"
#include "records/RecordWindows.h"

namespace dv::test {
namespace {

class RegisterSheetsTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        addEmployee({{"DG_TORZSSZAM", "00000000001"}, {"DG_NEV", "Első Ede"}, {"DG_BELEPDAT", "2014-03-01"}});
        // The second employee fills nearly every field the sheets print; the first has only a
        // number, a name and a start date, so it shows what empty fields print.
        addEmployee({{"DG_TORZSSZAM", "00000000002"}, {"DG_NEV", "Nagy Erzsébet Katalin Mária"},
                     {"DG_ANYJANEV", "Szabó Julianna"}, {"DG_SZULHELY", "Székesfehérvár"},
                     {"DG_SZULDAT", "1975-11-02"}, {"DG_TAJSZ", "987654321"}, {"DG_ADOAZ", "8456789012"},
                     {"DG_NEM", "2"}, {"DG_ALLAMP", "HUN"}, {"DG_ALKMIN", "1"}, {"DG_BERFORM", "1"},
                     {"DG_BELEPDAT", "2016-02-29"}, {"DG_KILEPDAT", "2016-12-31"}, {"DG_HETIKOTORA", 40.0},
                     {"DG_ALAPBER", 312500.0}, {"DG_VAROS", "Pécs"}, {"DG_KOZTER", "Király"},
                     {"DG_KOZTERJEL", "utca"}, {"DG_HAZSZ", "3"}, {"DG_EPULET", ""}, {"DG_LEPCSOHAZ", "C"},
                     {"DG_EMELET", "1"}, {"DG_AJTO", "4"}, {"DG_IRSZ", "7621"}});
        // The employee window keeps the employee handle open on the employee it shows.
        dm->TableDolgozo.open();
        dm->TableDolgozo.locate("DG_TORZSSZAM", QStringLiteral("00000000002"));
    }
    void TearDown() override {
        dm->TableDolgozo.close();
        RecordsTest::TearDown();
    }
    template <class F>
    Page onePage() {
        // The company table stays in this guard's hands for the whole build, because the guard
        // lives until the page is returned.
        ReadOnlyUse companies(dm->TableCegek);
        F form(*dm);
        std::vector<Page> pages = form.QuickRep1.buildAll();
        EXPECT_EQ(pages.size(), 1u);
        // An empty Page on failure lets the label checks fail one by one instead of indexing an
        // empty vector.
        return pages.empty() ? Page() : pages[0];
    }
    // The registration sentence as one text (its wrapped lines joined by blanks).
    static QString sentence(const Page& p) {
        // value(0) gives an empty string for an item with no lines, so startsWith is never asked
        // of a missing line.
        for (const DrawItem& item : p.items())
            if (item.kind == DrawItem::Text && item.lines.value(0).startsWith("Igazolom")) return item.lines.join(' ');
        return QStringLiteral("<none>");
    }
    // Reads the number of the row the handle is on, so tests can show that printing leaves it in
    // place.
    QString current() { return dm->TableDolgozo.fieldByName("DG_TORZSSZAM").asString(); }
};

TEST_F(RegisterSheetsTest, RegistrationCertificateOfTheCurrentEmployee) {
    const Page p = onePage<TList_NyilvTartVetQRForm>();
    struct Case {
        const char* label;
        int occurrence;
        const char* value;
    };
    // Occurrence 1 picks the employee's "Neve :", "Címe :" and "Adószáma :", which come below the
    // company's. Dates print as yyyy.MM.dd, so 1975-11-02 becomes 1975.11.02; the year in "Kelt :"
    // is the "0"/"04" value set text.
    const Case cases[] = {
        {"Neve :", 0, "Példa Kereskedelmi Kft."}, {"Címe :", 0, "Győr"},
        {"Adószáma :", 0, "12345678211"},        {"Törzsszáma :", 0, "00000000002"},
        {"Neve :", 1, "Nagy Erzsébet Katalin Mária"},
        {"Címe :", 1, "Pécs"},                    {"Szül. hely :", 0, "Székesfehérvár"},
        {"Szül. idő :", 0, "1975.11.02"},         {"Anyja neve :", 0, "Szabó Julianna"},
        {"TAJ száma :", 0, "987654321"},          {"Adószáma :", 1, "8456789012"},
        {"Alkalmazása :", 0, "Teljes munkaidős"}, {"Mv. kezdete :", 0, "2016.02.29"},
        {"Foglalk. hely :", 0, "............................................."},
        {"Kelt :", 0, "......................... 2016. ............hó ......nap"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(beside(p, QString::fromUtf8(c.label), c.occurrence), QString::fromUtf8(c.value)) << c.label;
    // Company street with the staircase, employee street without it (an empty building leaves its blank).
    EXPECT_EQ(below(p, "Győr"), "Baross út 7 A II 3 12");
    // The postcode has a line of its own under the street line.
    EXPECT_EQ(below(p, "Baross út 7 A II 3 12"), "9021");
    EXPECT_EQ(below(p, "Pécs"), "Király utca 3  1 4");
    EXPECT_EQ(below(p, "Király utca 3  1 4"), "7621");
    EXPECT_EQ(sentence(p), "Igazolom, hogy a TBJ. 46.§ (1) bek. értelmében ............................ számú "
                           "munkaszerződés alapján 2016.02.29 nappal nyilvántartásba vettük.");
    EXPECT_TRUE(p.findText("A munkáltató :"));
    EXPECT_TRUE(p.findText("A munkavállaló :"));
    // Two signature places, each a dotted line over the signer's role.
    EXPECT_EQ(below(p, "..................................."), "munkáltató");
    // below() only looks under the first dotted line, so the count shows there is a second one.
    EXPECT_EQ(p.texts().count("..................................."), 2);
    EXPECT_TRUE(p.findText("munkavállaló"));
    EXPECT_TRUE(p.findText("Lapszám : 1"));
    EXPECT_EQ(beside(p, "Felhasználó :"), "Kiss Mária");
    // The header date is the fixture's fixed report clock, 2016-05-31 at 10:00.
    EXPECT_EQ(beside(p, "Dátum :"), "2016.05.31");
    expectNothingClipped(p);
    EXPECT_EQ(current(), "00000000002");  // the report never moves the employee handle
}

TEST_F(RegisterSheetsTest, TheFirstEmployeeAndMissingValueSetRowsPrintEmptyNames) {
    // The first employee has no DG_ALKMIN in SetUp; code 9 has no value set row once it is
    // deleted, so "Alkalmazása :" must print empty.
    dm->TableDolgozo.first();
    db->exec("UPDATE Dolgozo_001 SET DG_ALKMIN = '9' WHERE DG_TORZSSZAM = '00000000001'");
    // Makes the handle read the row again after the plain SQL change behind its back.
    dm->TableDolgozo.refresh();
    deleteValueSet("2", "9");
    deleteValueSet("0", "04");
    const Page p = onePage<TList_NyilvTartVetQRForm>();
    EXPECT_TRUE(sentence(p).contains("munkaszerződés alapján 2014.03.01 nappal nyilvántartásba vettük."))
        << sentence(p).toStdString();
    EXPECT_EQ(beside(p, "Törzsszáma :"), "00000000001");
    EXPECT_EQ(beside(p, "Alkalmazása :"), "");
    // With the "0"/"04" row gone the year is empty, and only its trailing dot remains after the
    // first dotted run.
    EXPECT_EQ(beside(p, "Kelt :"), "......................... . ............hó ......nap");
}

TEST_F(RegisterSheetsTest, LabourRegisterSheetOfTheCurrentEmployee) {
    const Page p = onePage<TList_EgysMunkugyNyilvQRForm>();
    struct Case {
        const char* label;
        int occurrence;
        const char* value;
    };
    // "Dátum :" occurrence 1 is the signing date near the foot of the page; occurrence 0 is the
    // header date checked below. The numbers 40.0 and 312500.0 print without decimals, and "Nő",
    // "Teljes munkaidős" and "Havibéres" come from the value sets for DG_NEM 2, DG_ALKMIN 1 and
    // DG_BERFORM 1.
    const Case cases[] = {
        {"Adószám/adóazonosító jel :", 0, "12345678211"},
        {"Megnevezés :", 0, "Példa Kereskedelmi Kft."},
        {"Székhely címe :", 0, "Győr"},
        {"Telephely címe :", 0, "..........................................................................................................................."},
        {"TAJ szám :", 0, "987654321"},
        {"Név :", 0, "Nagy Erzsébet Katalin Mária"},
        {"Törzsszáma :", 0, "00000000002"},
        {"Neme :", 0, "Nő"},
        {"Anyja neve :", 0, "Szabó Julianna"},
        {"Szül. helye :", 0, "Székesfehérvár"},
        {"Szül. dátuma :", 0, "1975.11.02"},
        {"Állampolgársága :", 0, "HUN"},
        {"Kód :", 0, "................."},
        {"Iskolai végzettség :", 0, "................................................."},
        {"Szakképz. megnev. :", 0, "................................................."},
        {"Kód :", 1, "................."},
        {"Munkaviszony kezdete :", 0, "2016.02.29"},
        {"Munkaviszony vége :", 0, "2016.12.31"},
        {"Munkaidő hossza :", 0, "Teljes munkaidős"},
        {"Heti munkaidő hossza :", 0, "40"},
        {"Személyi alapbére :", 0, "312500"},
        {"Fajtája :", 0, "Havibéres"},
        {"Dátum :", 1, "2016. ............hó ......nap"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(beside(p, QString::fromUtf8(c.label), c.occurrence), QString::fromUtf8(c.value)) << c.label;
    // The title has a line of its own; the company name and the date share the next.
    const DrawItem* title = p.findText("Adatlap az Egységes Munkaügyi Nyilvántartásba történő bejelentésekhez");
    // The title has to be on the page as one exact text before the line under it is compared.
    ASSERT_TRUE(title);
    EXPECT_EQ(below(p, "Adatlap az Egységes Munkaügyi Nyilvántartásba történő bejelentésekhez"),
              "Példa Kereskedelmi Kft.");
    EXPECT_EQ(beside(p, "Dátum :"), "2016.05.31");
    // The company street here is the same staircase-bearing line as on the certificate, with the
    // postcode under it.
    EXPECT_EQ(below(p, "Baross út 7 A II 3 12"), "9021");
    for (const char* heading : {"I. Munkaadóra vonatkozó adatok", "II. Munkavállalóra vonatkozó adatok",
                                "III. Munkaviszonyra vonatkozó adatok", "P.H.", "munkáltató"})
        EXPECT_TRUE(p.findText(QString::fromUtf8(heading))) << heading;
    expectNothingClipped(p);
}

TEST_F(RegisterSheetsTest, RegistryOpensTheThreeWindowsByTheirClassNames) {
    RegisterRecordWindows(*dm);
    // The registry opens the forms for the company code this source gives; TearDown clears it
    // again.
    SetCompanyCodeSource([] { return QStringLiteral("001"); });
    auto& registry = WindowRegistry::instance();
    // All three names must be registered, but only the two sheets are opened below.
    for (const char* name : {"TList_TorzslapForm", "TList_NyilvTartVetQRForm", "TList_EgysMunkugyNyilvQRForm"})
        EXPECT_TRUE(registry.has(QString::fromLatin1(name))) << name;

    struct Case {
        const char* name;
        const char* title;
        const char* pdf;
    };
    const Case cases[] = {
        {"TList_NyilvTartVetQRForm", "List_NyilvTartVetQRForm", "NyilvTartVet_"},
        {"TList_EgysMunkugyNyilvQRForm", "List_EgysMunkugyNyilvQRForm", "EgysMunkugyNyilv_"},
    };
    for (const Case& c : cases) {
        const QString target = home.path() + QStringLiteral("/") + QString::fromLatin1(c.title);
        // The file prompt that the save button raises is answered with this path, with no
        // extension.
        prompts.answerFile(target);
        const Preview seen = capturePreview([&] { registry.open(QString::fromLatin1(c.name)); },
                                            [](TNyomtatasForm& preview) { preview.button(10)->click(); });
        // Exactly one preview has to be seen, and taken only once its pages were built.
        ASSERT_EQ(seen.count, 1) << c.name;
        // The report title is the form's class name without its leading T.
        EXPECT_EQ(seen.title, c.title);
        ASSERT_EQ(seen.pages.size(), 1u);
        EXPECT_TRUE(seen.pages[0].texts().contains("Nagy Erzsébet Katalin Mária")) << c.name;
        // Saved as PDF from the preview, under the name proposed from the form's name.
        ASSERT_FALSE(prompts.prompts().empty());
        EXPECT_TRUE(prompts.prompts().back().file.proposedName.startsWith(QString::fromLatin1(c.pdf)))
            << prompts.prompts().back().file.proposedName.toStdString();
        QFile pdf(target + QStringLiteral(".PDF"));
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << c.name;
        // A real PDF file starts with these five bytes.
        EXPECT_TRUE(pdf.read(5) == "%PDF-");
        // The company table is given back closed and writable; the employee stays where it was.
        EXPECT_FALSE(dm->TableCegek.active());
        EXPECT_FALSE(dm->TableCegek.readOnly());
        EXPECT_EQ(current(), "00000000002");
        // Keeps a copy of the captured pages under the screenshots folder.
        savePdf(seen.pages, QString::fromLatin1(c.title));
        // The registry is a single shared instance, so each name registered here is removed again
        // before the test ends.
        registry.remove(QString::fromLatin1(c.name));
    }
    registry.remove("TList_TorzslapForm");
}

}  // namespace
}  // namespace dv::test
