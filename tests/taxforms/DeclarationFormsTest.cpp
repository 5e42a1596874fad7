/*
 * Tests four tax declaration reports and their selection windows against a fixture of four
 * employees in three workplaces. DeclarationFormsTest seeds the workplace and employee tables and
 * builds a report's pages by running its statement with workplace and employee bounds.
 * DeclarationReportsTest pairs each report with the title, captions, orientation and names it must
 * print, and the report tests check one page per selected employee inside the margins.
 * DeclarationWindowsTest opens each selection window and checks its presets, the refusal of
 * unknown codes, key navigation, the workplace picker, recovery from a failed query and the menu
 * entries. Widgets are found by object name, so renaming one on a window breaks these tests.
 */
#include <QLabel>
#include <QPushButton>

#include "RecordsFixture.h"
#include "listkit/QueryList.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/WindowRegistry.h"
#include "taxforms/List_AdoelolegElsoHazasNyil.h"
#include "taxforms/List_AdoelolegElsoHazasNyilQR.h"
#include "taxforms/List_AdoelolegKedvNyil.h"
#include "taxforms/List_AdoelolegKedvNyilQR.h"
#include "taxforms/List_AdoelolegSzamNyil.h"
#include "taxforms/List_AdoelolegSzamNyilQR.h"
#include "taxforms/List_CsalkedvNyil.h"
#include "taxforms/List_CsalkedvNyilQR.h"
#include "taxforms/TaxFormWindows.h"

namespace dv::test {
namespace {

// Four employees in three workplaces, none with pay: one of a kind without family allowance (7), one
// with kind 0, one without a tax identifier who has left the company.
class DeclarationFormsTest : public RecordsTest {
protected:
    // Employee 00000000004 is inserted first, so the employee-number order seen on the forms comes
    // from the statement's Order By and not from insertion order.
    void SetUp() override {
        RecordsTest::SetUp();
        insertRow("MHely_001", {{"MH_KOD", "000001"}, {"MH_NEV", "Központ"}});
        insertRow("MHely_001", {{"MH_KOD", "000002"}, {"MH_NEV", "Telephely"}});
        insertRow("MHely_001", {{"MH_KOD", "000003"}, {"MH_NEV", "Raktár"}});
        employee("00000000004", "Szűcs Ilona", "8345678901", "000003", "0");
        employee("00000000001", "Kovács Ádám", "8123456789", "000001", "1");
        employee("00000000002", "Nagy Éva", "8234567890", "000002", "7");
        // Tóth Ödön has left the company, but the statement has no leaving-date condition, so he
        // still gets a form; kind 2 also passes the allowance filter.
        employee("00000000003", "Tóth Ödön", QString(), "000001", "2", "2015-12-31");
    }
    // Writes one Dolgozo_001 row; every employee joined on the same date, and DG_KILEPDAT is only
    // put into the row when a leaving date is given.
    void employee(const char* number, const char* name, const QString& taxId, const char* workplace,
                  const char* kind, const char* left = nullptr) {
        std::map<QString, QVariant> v = {{"DG_TORZSSZAM", number},
                                         {"DG_NEV", QString::fromUtf8(name)},
                                         {"DG_MHKOD", workplace},
                                         {"DG_ALKMIN", kind},
                                         {"DG_ADOAZ", taxId},  // kept empty where imported data left it so
                                         {"DG_BELEPDAT", "2010-01-01"}};
        if (left) v["DG_KILEPDAT"] = left;
        insertRow("Dolgozo_001", v);
    }

    // The forms of a report over both ranges, built in synchronous mode through the windows' statement.
    template <class R>
    std::vector<Page> forms(bool allowanceKinds, const QString& placeFrom = "000001",
                            const QString& placeTo = "000003") {
        // The report is built over the fixture's data module; its QuickRep1 produces the pages
        // once the query is filled.
        R report(*dm);
        ListStatement s;
        // The bounds are bound parameters rather than spliced text, which is what the quoted-bound
        // case in WorkplaceRangeAndNoEmployeeInIt relies on.
        s.lines << "Select * From 'Dolgozo_001'"
                << "Where DG_TORZSSZAM >= :dgtol AND DG_TORZSSZAM <= :dgig"
                << "And DG_MHKOD >= :mhtol And DG_MHKOD <= :mhig";
        // With the fixture this drops Szűcs Ilona (kind 0) and Nagy Éva (kind 7), leaving Kovács
        // Ádám (1) and Tóth Ödön (2).
        if (allowanceKinds)
            s.lines << "And DG_ALKMIN <> '0' And DG_ALKMIN <> '7' And DG_ALKMIN <> '8' And DG_ALKMIN <> '9'";
        s.lines << "Order By DG_TORZSSZAM";
        // The employee bounds are always the full fixture range 00000000001 to 00000000004; only
        // the workplace bounds vary between calls.
        s.values = {{"dgtol", "00000000001"}, {"dgig", "00000000004"}, {"mhtol", placeFrom}, {"mhig", placeTo}};
        std::vector<Page> pages;
        // pages is assigned only inside the callback, so if the callback never runs the result is
        // an empty vector.
        RunQueryList(dm->Query1, s, [&] { pages = report.QuickRep1.buildAll(); });
        return pages;
    }

    // A text printed whole, on one line or wrapped over several.
    static bool hasParagraph(const Page& page, const QString& text) {
        // Joining with a space makes a wrapped text equal to the one-line title only when each
        // wrap fell at a space.
        for (const DrawItem& item : page.items())
            if (item.kind == DrawItem::Text && item.lines.join(' ') == text) return true;
        return false;
    }
    // Every text and box of the form lies on the page, inside the margins.
    static void expectWholeFormOnPage(const Page& page) {
        expectNothingClipped(page);
        for (const DrawItem& item : page.items()) {
            // A line becomes the rectangle spanned by its ends, normalized so a line drawn right
            // to left or bottom to top still has left not greater than right.
            const QRectF r = item.kind == DrawItem::Line ? QRectF(item.line.p1(), item.line.p2()).normalized() : item.rect;
            // The margin is 10 mm with 0.01 mm of tolerance for rounding; the left, right and
            // bottom edges are checked here, the top is left to expectNothingClipped.
            EXPECT_GE(r.left(), 10 - 0.01);
            EXPECT_LE(r.right(), page.widthMm() - 10 + 0.01);
            EXPECT_LE(r.bottom(), page.heightMm() - 10 + 0.01);
        }
    }
};

// Describes one report and what each of its pages must show; build must return pages in the same
// order as names.
struct Member {
    const char* name;
    std::function<std::vector<Page>(DeclarationFormsTest&)> build;
    const char* title;        // the first line of the sheet's title
    const char* nameCaption;  // where the name and the tax identifier are filled in
    const char* taxIdCaption;
    bool landscape;
    QStringList names;  // one form each, in employee number order
};

// The report tests reach the fixture's protected helpers through this subclass.
class DeclarationReportsTest : public DeclarationFormsTest {
protected:
    // Only the family-allowance report uses the kind filter and a landscape page; the other three
    // print all four employees on portrait pages.
    std::vector<Member> members() {
        const QStringList all = {"Kovács Ádám", "Nagy Éva", "Tóth Ödön", "Szűcs Ilona"};
        return {
            {"List_CsalkedvNyilQRForm", [](DeclarationFormsTest& t) {
                 // The cast is needed because a protected member may be named here only through an
                 // object of this class; it holds because build is always called with the test
                 // itself.
                 return static_cast<DeclarationReportsTest&>(t).forms<TList_CsalkedvNyilQRForm>(true); },
             "Adóelőleg-nyilatkozat 2016. évben a családi kedvezmény (és járulékkedvezmény) érvényesítéséről a "
             "munkáltatótól származó bevétel adóelőlegének megállapításához",
             "neve:", "adóazonosító jele:", true, {"Kovács Ádám", "Tóth Ödön"}},
            {"List_AdoelolegKedvNyilQRForm", [](DeclarationFormsTest& t) {
                 return static_cast<DeclarationReportsTest&>(t).forms<TList_AdoelolegKedvNyilQRForm>(false); },
             "Adóelőleg-nyilatkozat", "Neve :", "Adóazonosító jele :", false, all},
            {"List_AdoelolegSzamNyilQRForm", [](DeclarationFormsTest& t) {
                 return static_cast<DeclarationReportsTest&>(t).forms<TList_AdoelolegSzamNyilQRForm>(false); },
             "Adóelőleg-nyilatkozat 2016. évben az adóelőleg meghatározása során", "neve:", "adóazonosító jele:",
             false, all},
            {"List_AdoelolegElsoHazasNyilQRForm", [](DeclarationFormsTest& t) {
                 return static_cast<DeclarationReportsTest&>(t).forms<TList_AdoelolegElsoHazasNyilQRForm>(false); },
             "Adóelőleg-nyilatkozat 2016. évben az első házasok kedvezményének érvényesítéséről", "neve:",
             "adóazonosító jele:", false, all},
        };
    }
};

TEST_F(DeclarationReportsTest, OneFormPerEmployeeWithNameAndTaxIdOnAPageOfItsOrientation) {
    // Tóth Ödön maps to an empty string, matching the empty DG_ADOAZ he was given in SetUp.
    const QMap<QString, QString> taxIds = {{"Kovács Ádám", "8123456789"}, {"Nagy Éva", "8234567890"},
                                           {"Tóth Ödön", ""}, {"Szűcs Ilona", "8345678901"}};
    for (const Member& m : members()) {
        const std::vector<Page> pages = m.build(*this);
        // ASSERT rather than EXPECT: the loop below indexes names by page, which is only valid
        // when the counts match.
        ASSERT_EQ(pages.size(), static_cast<size_t>(m.names.size())) << m.name;
        for (size_t i = 0; i < pages.size(); ++i) {
            const Page& p = pages[i];
            const QString name = m.names[static_cast<int>(i)];
            EXPECT_EQ(beside(p, QString::fromUtf8(m.nameCaption)), name) << m.name;
            const QString taxIdShown = beside(p, QString::fromUtf8(m.taxIdCaption));
            // An employee without a tax identifier gets an empty place on the line.
            EXPECT_EQ(taxIdShown, taxIds[name]) << m.name << " " << name.toStdString();
            EXPECT_TRUE(hasParagraph(p, QString::fromUtf8(m.title))) << m.name;
            // A4 in millimetres, 297 by 210 for landscape and 210 by 297 for portrait.
            EXPECT_DOUBLE_EQ(p.widthMm(), m.landscape ? 297.0 : 210.0) << m.name;
            EXPECT_DOUBLE_EQ(p.heightMm(), m.landscape ? 210.0 : 297.0) << m.name;
            expectWholeFormOnPage(p);
        }
        // One PDF is saved for each report, named after its member.
        savePdf(pages, QString::fromLatin1(m.name));
    }
}

TEST_F(DeclarationReportsTest, FamilyAllowanceSkipsKindsWithoutAllowanceOthersPrintThem) {
    // Kinds 0 and 7 are in the fixture; 8 and 9 join them here.
    employee("00000000005", "Kis Béla", "8456789012", "000001", "8");
    employee("00000000006", "Fehér Lili", "8567890123", "000001", "9");
    // Collects, page by page, the text printed beside the given caption.
    auto names = [](const std::vector<Page>& pages, const char* caption) {
        QStringList n;
        for (const Page& p : pages) n << beside(p, QString::fromUtf8(caption));
        return n;
    };
    // With the filter, kinds 0 and 7 from the fixture are left out and the two remaining employees
    // print in number order.
    EXPECT_EQ(names(forms<TList_CsalkedvNyilQRForm>(true), "neve:"), (QStringList{"Kovács Ádám", "Tóth Ödön"}));
    EXPECT_EQ(names(forms<TList_AdoelolegKedvNyilQRForm>(false), "Neve :"),
              (QStringList{"Kovács Ádám", "Nagy Éva", "Tóth Ödön", "Szűcs Ilona"}));
}

TEST_F(DeclarationReportsTest, WorkplaceRangeAndNoEmployeeInIt) {
    // Workplaces 000002 to 000003 keep Nagy Éva (000002) and Szűcs Ilona (000003); Kovács Ádám and
    // Tóth Ödön work at 000001 and drop.
    std::vector<Page> pages = forms<TList_AdoelolegSzamNyilQRForm>(false, "000002", "000003");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(beside(pages[0], "neve:"), "Nagy Éva");
    EXPECT_EQ(beside(pages[1], "neve:"), "Szűcs Ilona");
    // The tax number is left for the employee to write.
    EXPECT_EQ(beside(pages[0], "adószáma:"), "");

    // A quote in a bound is a value like any other: no rows, and the page has no form on it.
    pages = forms<TList_AdoelolegSzamNyilQRForm>(false, "1' OR '1'='1", "000003");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_FALSE(pages[0].findText("neve:"));
}

// ---- the selection windows

class DeclarationWindowsTest : public DeclarationFormsTest {
protected:
    // These helpers search the window that is open now and return null when no child has that
    // name.
    MaskEdit* edit(const char* name) { return window->findChild<MaskEdit*>(name); }
    QLabel* label(const char* name) { return window->findChild<QLabel*>(name); }
    QPushButton* print() { return window->findChild<QPushButton*>("BitBtn1"); }

    // One selection window: its class name, how to open it, its expected title, the report it
    // previews and the names that preview must show.
    struct Window {
        const char* cls;
        std::function<DeclarationWindow&()> open;
        const char* caption;
        const char* report;
        QStringList printed;
    };
    std::vector<Window> windows() {
        const QStringList all = {"Kovács Ádám", "Nagy Éva", "Tóth Ödön", "Szűcs Ilona"};
        return {
            {"TList_CsalkedvNyilForm", [this]() -> DeclarationWindow& { return open<TList_CsalkedvNyilForm>(); },
             "Szerviz/Családi kedvezmény nyilatkozat", "List_CsalkedvNyilQRForm", {"Kovács Ádám", "Tóth Ödön"}},
            {"TList_AdoelolegKedvNyilForm",
             [this]() -> DeclarationWindow& { return open<TList_AdoelolegKedvNyilForm>(); },
             "Szerviz/Adóelőleg kedvezmény nyilatkozat", "List_AdoelolegKedvNyilQRForm", all},
            {"TList_AdoelolegSzamNyilForm",
             [this]() -> DeclarationWindow& { return open<TList_AdoelolegSzamNyilForm>(); },
             "Szerviz/Adóelőleg számítás nyilatkozat", "List_AdoelolegSzamNyilQRForm", all},
            // The first-married couples' window carries the cost declaration's caption.
            {"TList_AdoelolegElsoHazasNyilForm",
             [this]() -> DeclarationWindow& { return open<TList_AdoelolegElsoHazasNyilForm>(); },
             "Szerviz/Adóelőleg számítás nyilatkozat", "List_AdoelolegElsoHazasNyilQRForm", all},
        };
    }
    // The pointer is cleared before deletion, so nothing reached through window during destruction
    // finds a half-destroyed widget.
    void closeWindow() {
        QWidget* w = window;
        window = nullptr;
        delete w;
    }
};

TEST_F(DeclarationWindowsTest, OpensWithTheRangesOfTheEmployeeTableAndPrintsTheFormsOfTheMember) {
    for (const Window& m : windows()) {
        DeclarationWindow& w = m.open();
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(m.caption)) << m.cls;
        // Presets from the employee table: no employee has pay, all are in range.
        EXPECT_EQ(edit("MaskEdit1")->value(), "000001") << m.cls;
        EXPECT_EQ(edit("MaskEdit2")->value(), "000003") << m.cls;
        EXPECT_EQ(edit("MaskEdit5")->value(), "00000000001") << m.cls;
        EXPECT_EQ(edit("MaskEdit6")->value(), "00000000004") << m.cls;
        // The labels show the names belonging to the bounds: workplaces 000001 and 000003,
        // employees 00000000001 and 00000000004.
        EXPECT_EQ(label("Label5")->text(), "Központ");
        EXPECT_EQ(label("Label6")->text(), "Raktár");
        EXPECT_EQ(label("Label9")->text(), "Kovács Ádám");
        EXPECT_EQ(label("Label10")->text(), "Szűcs Ilona");
        EXPECT_EQ(print()->text(), "Lekérdezés");
        EXPECT_TRUE(print()->isEnabled());
        // Both tables are read-only while the window is open; closing with BitBtn2 makes them
        // writable again, as checked below.
        EXPECT_TRUE(dm->TableDolgozo.readOnly());
        EXPECT_TRUE(dm->TableMhely.readOnly());
        shoot(QString::fromLatin1(m.cls).mid(1));

        // Exactly one preview must open per click, titled with the report's name.
        const Preview seen = capturePreview([&] { print()->click(); });
        ASSERT_EQ(seen.count, 1) << m.cls;
        EXPECT_EQ(seen.title, QString::fromLatin1(m.report));
        QStringList printed;
        for (const Page& p : seen.pages)
            printed << beside(p, QString::fromUtf8(m.report == QLatin1String("List_AdoelolegKedvNyilQRForm") ? "Neve :"
                                                                                                           : "neve:"));
        EXPECT_EQ(printed, m.printed) << m.cls;
        // After printing the query is closed and its SQL cleared, leaving Query1 ready for the
        // next window in the loop.
        EXPECT_FALSE(dm->Query1.active());
        EXPECT_TRUE(dm->Query1.sql().isEmpty());
        EXPECT_TRUE(print()->isEnabled()) << m.cls;

        window->findChild<QPushButton*>("BitBtn2")->click();
        EXPECT_FALSE(dm->TableDolgozo.readOnly());
        EXPECT_FALSE(dm->TableMhely.readOnly());
        closeWindow();
    }
}

TEST_F(DeclarationWindowsTest, NarrowedRangesChooseTheForms) {
    // Only workplace 000001 and employees from 00000000002 on remain: Kovács Ádám (00000000001)
    // falls below the employee bound, so Tóth Ödön is the only form.
    open<TList_AdoelolegKedvNyilForm>();
    typeInto(edit("MaskEdit1"), "000001");
    typeInto(edit("MaskEdit2"), "000001");
    typeInto(edit("MaskEdit5"), "00000000002");
    // Tab leaves the last edit, so its value is checked and taken before the click.
    key(Qt::Key_Tab);
    const Preview seen = capturePreview([&] { print()->click(); });
    ASSERT_EQ(seen.pages.size(), 1u);
    EXPECT_EQ(beside(seen.pages[0], "Neve :"), "Tóth Ödön");
}

TEST_F(DeclarationWindowsTest, UnknownCodesAreRefusedAndTheButtonWaitsForAllFourEdits) {
    open<TList_CsalkedvNyilForm>();
    // 000009 is not in the workplace table: the edit is cleared, keeps the focus, and the print
    // button stays disabled while a bound is empty.
    typeInto(edit("MaskEdit2"), "000009");
    key(Qt::Key_Tab);
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Ilyen munkahely nem létezik!"});
    EXPECT_EQ(edit("MaskEdit2")->value(), "");
    EXPECT_EQ(QApplication::focusWidget(), edit("MaskEdit2"));
    EXPECT_FALSE(print()->isEnabled());

    prompts.clear();
    typeInto(edit("MaskEdit2"), "000002");
    typeInto(edit("MaskEdit6"), "00000000009");
    key(Qt::Key_Tab);
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Ilyen törzsszám nem létezik!"});
    EXPECT_EQ(edit("MaskEdit6")->value(), "");
    EXPECT_FALSE(print()->isEnabled());
    // The button comes back as soon as all four edits hold a value, before Tab; the name label is
    // only filled when the edit is left.
    typeInto(edit("MaskEdit6"), "00000000002");
    EXPECT_TRUE(print()->isEnabled());
    key(Qt::Key_Tab);
    EXPECT_EQ(label("Label10")->text(), "Nagy Éva");
}

TEST_F(DeclarationWindowsTest, EnterMovesOnAndFromTheLastEmployeeToThePrintButton) {
    open<TList_AdoelolegSzamNyilForm>();
    edit("MaskEdit1")->setFocus();
    // Return moves through the four edits in this order, then from the last employee edit to the
    // print button.
    for (const char* next : {"MaskEdit2", "MaskEdit5", "MaskEdit6"}) {
        key(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), edit(next)) << next;
    }
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), print());
}

TEST_F(DeclarationWindowsTest, F2OnAWorkplaceEditWritesTheChosenWorkplace) {
    open<TList_AdoelolegElsoHazasNyilForm>();
    edit("MaskEdit1")->setFocus();
    // The picker choice (zero-based index) is set before F2 opens the picker.
    ChooseInPicker(1);  // the second workplace
    key(Qt::Key_F2);
    EXPECT_EQ(edit("MaskEdit1")->value(), "000002");
    EXPECT_EQ(label("Label5")->text(), "Telephely");
}

TEST_F(DeclarationWindowsTest, AFailedQueryGivesTheButtonBack) {
    open<TList_CsalkedvNyilForm>();
    // The employee table is gone under the window: the query fails.
    db->exec("ALTER TABLE Dolgozo_001 RENAME TO Dolgozo_001_el");
    // The failure surfaces as an exception from the click, yet the button is enabled again and
    // Query1 is closed and emptied as after a successful print.
    EXPECT_ANY_THROW(print()->click());
    EXPECT_TRUE(print()->isEnabled());
    EXPECT_FALSE(dm->Query1.active());
    EXPECT_TRUE(dm->Query1.sql().isEmpty());
}

TEST_F(DeclarationWindowsTest, TheMenuEntriesOpenTheirWindows) {
    // Makes each window class openable by name through the registry.
    RegisterTaxFormWindows(*dm);
    for (const Window& m : windows()) {
        QString opened;
        // The handler is set up before the open call, so it is in place when the window appears;
        // it records the title and class name, then closes the window with BitBtn2.
        WhenModal<DeclarationWindow>([&opened](DeclarationWindow* w) {
            opened = w->windowTitle() + QLatin1Char('|') + QString::fromLatin1(w->metaObject()->className());
            w->findChild<QPushButton*>("BitBtn2")->click();
        });
        WindowRegistry::instance().open(QString::fromLatin1(m.cls));
        // The registered class is expected in namespace dv, so the test compares against the name
        // with that prefix.
        EXPECT_EQ(opened, QString::fromUtf8(m.caption) + "|dv::" + m.cls);
    }
}

}  // namespace
}  // namespace dv::test
