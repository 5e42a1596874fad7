/*
 * Tests the pick-list dialog TfrmVindraSearch, opened through ShowVindraSearch. It covers the
 * label texts and the number format of the totals, then uses a five-row table to check the
 * returned bookmark, setup errors, column widths and the generated select, type-ahead, column
 * reordering, comparison filters, totals and the spreadsheet export. Each dialog test calls run,
 * which registers an action with WhenModal before ShowVindraSearch blocks in its modal loop. The
 * action acts on the dialog, and run returns the bookmark, which is invalid when nothing was
 * chosen. Message boxes and file dialogs go to the prompts recorder, which also hands out file
 * answers set beforehand.
 */
#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QWheelEvent>

#include "platform/ui/DesignGeometry.h"
#include "PickerFixture.h"
#include "platform/base/Dates.h"
#include "pickers/VindraSearch.h"
#include "platform/xls/XlrdReader.h"
#include "support/RecordingPrompter.h"

namespace dv::test {
namespace {

// The expected totals use a no-break space as the thousands separator.
const QString kNbsp = QString(QChar(0x00A0));

// The cases expect an unknown language ('X') to give the Hungarian text. They also expect the key
// lookup to be case-sensitive ("title" is not "Title"), and an unknown key to give "Hiányzó
// cimke." in either language.
TEST(VindraSearchTexts, LabelTextInBothLanguages) {
    struct Case {
        char lang;
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {'H', "Title", "Kiválasztás"},
        {'E', "Title", "Selection"},
        {'H', "XLSfiles", "XLS fájlok (*.xls)|*.XLS"},
        {'E', "SendCompleted", "Export completed."},
        {'X', "Null", "Üres"},
        {'H', "ErrorUniversal", "Hiba keletkezett."},
        {'H', "title", "Hiányzó cimke."},
        {'E', "Nothing", "Hiányzó cimke."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetLabelText(QChar(c.lang), c.key), QString::fromUtf8(c.text)) << c.key;
}

// The cases round to two decimals, so 999.994 shows as "999,99" and 999.995 rounds up to "1
// 000,00". A negative sign comes before the first digit group.
TEST(VindraSearchTexts, TotalsUseHungarianSeparators) {
    struct Case {
        long double value;
        QString text;
    };
    const Case cases[] = {
        {0.0L, "0,00"},
        {999.994L, "999,99"},
        {999.995L, "1" + kNbsp + "000,00"},
        {1234.5L, "1" + kNbsp + "234,50"},
        {-1234567.891L, "-1" + kNbsp + "234" + kNbsp + "567,89"},
        {-0.5L, "-0,50"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatTotal(c.value), c.text) << static_cast<double>(c.value);
}

// The five rows are built so that ties and gaps can be tested: A1 and A4 share the name "Kiss
// Anna", A2 and A5 share DARAB 12, and A2 has no date. The memo field MEGJ exists only to trigger
// the unsupported-type error.
class VindraSearchTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        TableDef d;
        d.name = "Kereses";
        d.fields = {Str("KOD", 4, true),
                    Str("NEV", 20),
                    Typed("OSSZEG", FieldType::Float),
                    Typed("DARAB", FieldType::Integer),
                    Typed("DATUM", FieldType::Date),
                    Typed("MEGJ", FieldType::Memo)};
        d.primaryKey = {"KOD"};
        db->createTable(d);
        openTable(caller, "Kereses");
        struct Row {
            const char* kod;
            const char* nev;
            double osszeg;
            int darab;
            // day 0 leaves DATUM unset, which makes it null; only A2 has this.
            int day;  // 0: no date
        };
        const Row rows[] = {{"A1", "Kiss Anna", 1000.5, 3, 5},
                            {"A2", "KISS Béla", -2500, 12, 0},
                            {"A3", "Nagy Péter", 300.25, 7, 20},
                            {"A4", "Kiss Anna", 10, 30, 1},
                            {"A5", "O'Brien Kate", 0, 12, 9}};
        for (const auto& r : rows) {
            caller.append();
            caller.fieldByName("KOD").setAsString(r.kod);
            caller.fieldByName("NEV").setAsString(QString::fromUtf8(r.nev));
            caller.fieldByName("OSSZEG").setAsFloat(r.osszeg);
            caller.fieldByName("DARAB").setAsInteger(r.darab);
            // Dates fall in March 2016: A4 on the 1st, A1 on the 5th, A5 on the 9th and A3 on the
            // 20th.
            if (r.day) caller.fieldByName("DATUM").setAsDateTime(EncodeDate(2016, 3, r.day));
            caller.post();
        }
        // The labels go on the caller handle after posting. The tests expect them back as the
        // dialog's column titles and in its filter and total lines.
        caller.fieldByName("NEV").setDisplayLabel("Név");
        caller.fieldByName("OSSZEG").setDisplayLabel("Összeg");
        caller.fieldByName("DARAB").setDisplayLabel("Darab");
        caller.fieldByName("DATUM").setDisplayLabel("Dátum");
        // The caller starts on A1, so tests can check that choosing a row does not move it.
        caller.first();
    }
    void TearDown() override {
        caller.close();
        DbTest::TearDown();
    }

    // Runs the dialog; `act` works on it inside its modal loop (left open, it is closed without a choice).
    Bookmark run(const QStringList& names, const std::vector<qint16>& widths,
                 std::function<void(TfrmVindraSearch*)> act, const WhereClause& where = {},
                 const Bookmark& start = {}, const QString& table = "Kereses",
                 const QStringList& labels = {}) {
        // The action has to be queued before ShowVindraSearch, because that call only returns when
        // the modal loop ends.
        WhenModal<TfrmVindraSearch>([act](TfrmVindraSearch* d) {
            Activate(d);
            act(d);
        });
        const Bookmark b = ShowVindraSearch(names, widths, labels, "VX16", table, &caller, start, where, 'H');
        // A dialog that never opened leaves its answer pending: let it run now, finding nothing to act on.
        QApplication::processEvents();
        return b;
    }
    // NEV comes first, so by default the rows are sorted and searched by name.
    Bookmark runDefault(std::function<void(TfrmVindraSearch*)> act, const WhereClause& where = {}) {
        return run({"NEV", "OSSZEG", "DARAB", "DATUM", "KOD"}, {150, 80, 50, 80, 40}, act, where);
    }
    // The grid and the menu actions are found by their object names.
    static DbGrid* grid(TfrmVindraSearch* d) { return d->findChild<DbGrid*>("DBGrid1"); }
    static QAction* item(TfrmVindraSearch* d, const char* name) { return d->findChild<QAction*>(name); }
    // Returns the shown texts of column c, top to bottom in the grid's current order.
    static QStringList column(TfrmVindraSearch* d, int c) {
        QStringList out;
        for (int r = 0; r < grid(d)->rowCountShown(); ++r)
            out << grid(d)->cellText(r, c);
        return out;
    }
    static QStringList lines(TfrmVindraSearch* d, const char* list) {
        QStringList out;
        auto* w = d->findChild<QListWidget*>(list);
        for (int i = 0; i < w->count(); ++i)
            out << w->item(i)->text();
        return out;
    }
    // Positions the dialog's query on the row with KOD by its row identity. A failing ASSERT here
    // leaves only this helper, not the test.
    static void moveTo(TfrmVindraSearch* d, const char* kod) {
        ASSERT_TRUE(d->query().locate(TfrmVindraSearch::rowIdentityField(), QVariant(RowOf(d, kod))));
    }
    // Locates KOD in the dialog's own table handle, which moves that handle, and returns its
    // bookmark id, the value the query's identity field is compared with.
    static qint64 RowOf(TfrmVindraSearch* d, const char* kod) {
        Table& t = d->table();
        EXPECT_TRUE(t.locate("KOD", QVariant(kod)));
        return t.bookmark().id;
    }

    RecordingPrompter prompts;
    Table caller;
};

// KOD has width -1, which leaves it out of the select, so only the rowid can tell the two "Kiss
// Anna" rows apart. "KISS" sorts before "Kiss" because 'S' is a smaller byte than 's'. Two Down
// keys from row 0 land on row 2, the second "Kiss Anna".
TEST_F(VindraSearchTest, ChosenRowComesBackByItsIdentityNotByLookAlike) {
    // Two rows look alike in the shown columns (same name); the key column is left out.
    caller.locate("KOD", QVariant("A3"));
    const Bookmark b = run({"NEV", "KOD"}, {150, -1}, [](TfrmVindraSearch* d) {
        EXPECT_EQ(column(d, 0),
                  QStringList({"KISS Béla", "Kiss Anna", "Kiss Anna", "Nagy Péter", "O'Brien Kate"}));
        Key(grid(d), Qt::Key_Down);
        Key(grid(d), Qt::Key_Down);
        Key(grid(d), Qt::Key_Return);
    });
    ASSERT_TRUE(b.valid());
    EXPECT_EQ(caller.fieldByName("KOD").asString(), "A3");  // the caller's handle has not moved by itself
    caller.gotoBookmark(b);
    // The query orders equal names by rowid: the second "Kiss Anna" is A4.
    EXPECT_EQ(caller.fieldByName("KOD").asString(), "A4");
}

// Both ways out are tried: Esc after moving the cursor, and closing the window. Neither may return
// a bookmark, move the caller or raise a prompt.
TEST_F(VindraSearchTest, EscAndCloseGiveNoBookmark) {
    caller.locate("KOD", QVariant("A2"));
    EXPECT_FALSE(runDefault([](TfrmVindraSearch* d) {
                     Key(grid(d), Qt::Key_Down);
                     Key(grid(d), Qt::Key_Escape);
                 }).valid());
    EXPECT_FALSE(runDefault([](TfrmVindraSearch* d) { d->close(); }).valid());
    EXPECT_EQ(caller.fieldByName("KOD").asString(), "A2");
    EXPECT_TRUE(prompts.prompts().empty());
}

// The caller is moved away from A3 before the run, so only start can place the grid. Sorted by
// KOD, A3 is shown row 2, and the status counts from one: "3 / 5".
TEST_F(VindraSearchTest, StartBookmarkPutsTheGridOnThatRow) {
    caller.locate("KOD", QVariant("A3"));
    const Bookmark start = caller.bookmark();
    caller.first();
    const Bookmark b = run(
        {"KOD", "NEV"}, {40, 150},
        [](TfrmVindraSearch* d) {
            EXPECT_EQ(grid(d)->currentRowShown(), 2);
            EXPECT_EQ(d->statusText(0), "3 / 5");
            Key(grid(d), Qt::Key_Return);
        },
        {}, start);
    caller.gotoBookmark(b);
    EXPECT_EQ(caller.fieldByName("KOD").asString(), "A3");
}

// Each setup error must end before the dialog opens, so the action fails the test if it ever runs.
// The single prompt is an error box captioned with the application title, whose text starts with
// "VindraSearch Error"; the detail for a missing table is not checked.
TEST_F(VindraSearchTest, SetupErrorsEndWithTheErrorBoxAndNoBookmark) {
    struct Case {
        const char* name;
        QStringList names;
        std::vector<qint16> widths;
        QString table;
        QString message;
    };
    const Case cases[] = {
        {"lists differ", {"KOD", "NEV"}, {40}, "Kereses", "Count of array not identical. (001)"},
        {"memo field", {"KOD", "MEGJ"}, {40, 100}, "Kereses", "Type of field not supported. (002)"},
        {"no such table", {"KOD"}, {40}, "Nincs_ilyen", ""},
    };
    for (const auto& c : cases) {
        prompts.clear();
        const Bookmark b = run(
            c.names, c.widths,
            [](TfrmVindraSearch* d) {
                ADD_FAILURE() << "opened";
                d->close();
            },
            {}, {}, c.table);
        EXPECT_FALSE(b.valid()) << c.name;
        ASSERT_EQ(prompts.prompts().size(), 1u) << c.name;
        const MessageRequest& m = prompts.prompts()[0].message;
        EXPECT_TRUE(m.text.startsWith("VindraSearch Error\n")) << c.name;
        if (!c.message.isEmpty()) {
            EXPECT_EQ(m.text, "VindraSearch Error\n" + c.message) << c.name;
        }
        EXPECT_EQ(m.icon, MsgIcon::Error) << c.name;
        EXPECT_EQ(m.caption, ApplicationTitle()) << c.name;
    }
    // The unsupported field is fine when it is not listed.
    run({"KOD"}, {40}, [](TfrmVindraSearch* d) { d->close(); });
}

// With an empty table name the dialog first asks for a file. A cancelled answer (nullopt) ends
// with that one prompt and no bookmark.
TEST_F(VindraSearchTest, BlankTableNameAsksForAFile) {
    prompts.answerFile(std::nullopt);
    EXPECT_FALSE(run(
                     {"KOD"}, {40},
                     [](TfrmVindraSearch* d) {
                         ADD_FAILURE() << "opened";
                         d->close();
                     },
                     {}, {}, "")
                     .valid());
    ASSERT_EQ(prompts.prompts().size(), 1u);
    const FileDialogRequest& f = prompts.prompts()[0].file;
    EXPECT_EQ(f.title, "Fájl kiválasztás");
    EXPECT_EQ(f.filter, "paradox (*.db)|*.db|dbase (*.dbf)|*.dbf|Minden fájl (*.*)|*.*");
    // A chosen file names the folder and the table.
    prompts.answerFile(folder + "/Kereses.DB");
    // The answered path names the folder and the table Kereses, so all five rows appear.
    const Bookmark b = run(
        {"KOD"}, {40},
        [](TfrmVindraSearch* d) {
            EXPECT_EQ(grid(d)->rowCountShown(), 5);
            Key(grid(d), Qt::Key_Return);
        },
        {}, {}, "");
    EXPECT_TRUE(b.valid());
}

// Width codes: 1 takes the field's display width times 7 plus 7, 0 keeps the column in the query
// but hidden, and -1 drops it from the select, which is why KOD is missing. NEV is 20 characters
// wide, so column 0 expects 20*7+7 = 147 design pixels. Order By lists 1 to 4, every selected
// column except the rowid.
TEST_F(VindraSearchTest, WidthsTitlesAndSelectList) {
    run({"NEV", "OSSZEG", "DATUM", "KOD", "DARAB"}, {1, 1, 0, -1, 20}, [](TfrmVindraSearch* d) {
        // Width 1: display width x 7 + 7, never narrower than the bold title.
        const int titleWidth = TextPixelWidth("Darab", nullptr, true);
        EXPECT_EQ(d->query().sql()[0], "Select NEV,OSSZEG,DATUM,DARAB,rowid AS VS_SORAZON From Kereses ");
        EXPECT_EQ(d->query().sql()[1], "Order By 1,2,3,4");
        EXPECT_EQ(grid(d)->columnCountShown(), 4);
        // Design pixels for the running font.
        auto shown = [d](int column, int design) {
            return std::max(DesignWidth(design), grid(d)->horizontalHeader()->sectionSizeHint(column));
        };
        EXPECT_EQ(grid(d)->columnWidth(0), shown(0, 20 * 7 + 7));
        EXPECT_EQ(grid(d)->columnWidth(1), shown(1, std::max(d->table().fieldByName("OSSZEG").displayWidth() * 7 + 7,
                                                             TextPixelWidth("Összeg", nullptr, true))));
        EXPECT_TRUE(grid(d)->isColumnHidden(2));  // width 0: in the query, not shown
        EXPECT_EQ(grid(d)->columnWidth(3), shown(3, std::max(20, titleWidth)));
        EXPECT_EQ(grid(d)->model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Név");
        EXPECT_TRUE(grid(d)->columns()[0].bold);
    });
    // A single narrow column still gives a 197 design-pixel dialog.
    run({"KOD"}, {10}, [](TfrmVindraSearch* d) { EXPECT_EQ(d->width(), DesignWidth(197)); });
    // For wider columns the dialog width is each column plus 1, then 35 more: 300+1+100+1+35.
    run({"NEV", "KOD"}, {300, 100}, [](TfrmVindraSearch* d) {
        EXPECT_EQ(d->width(), DesignWidth(300) + 1 + DesignWidth(100) + 1 + DesignWidth(35));
    });
    // Own titles given by the caller.
    run({"NEV", "KOD"}, {100, 40},
        [](TfrmVindraSearch* d) {
            EXPECT_EQ(grid(d)->model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Kód");
        },
        {}, {}, "Kereses", {"Neve", "Kód"});
}

// The "#NoAbout#" prefix hides the About item and is not part of the SQL. Any text after it
// becomes one more SQL line, so the select has 3 lines with a where clause and 2 without.
TEST_F(VindraSearchTest, NoAboutMarkerHidesTheAboutItem) {
    struct Case {
        QString where;
        bool aboutVisible;
        int sqlLines;
    };
    const Case cases[] = {{"#NoAbout#", false, 2},
                          {"#NoAbout#Where DARAB = 12", false, 3},
                          {"", true, 2},
                          {"Where DARAB = 12", true, 3}};
    for (const auto& c : cases)
        runDefault(
            [&c](TfrmVindraSearch* d) {
                EXPECT_EQ(item(d, "MNU_Sugo_Nevjegy")->isVisible(), c.aboutVisible) << c.where.toStdString();
                EXPECT_EQ(d->query().sql().size(), c.sqlLines) << c.where.toStdString();
                EXPECT_EQ(d->windowTitle(), "Kiválasztás v.: 3.39");
                EXPECT_FALSE(item(d, "MNU_Kuldes_Nyomtat")->isVisible());
                EXPECT_EQ(item(d, "MNU_Kuldes_Fajlba")->text(), "Fájlba");
            },
            WhereClause(c.where));
}

// Typing into the grid fills Edit1 and locates on the first column by prefix, ignoring case: "ki"
// lands on "KISS Béla" at row 0. "ss a" then reaches "Kiss Anna". An "x" that matches nothing is
// dropped on a text column. Ten timer ticks are enough to empty the line and stop the timer.
TEST_F(VindraSearchTest, TypeAheadOnTextAndNumberColumns) {
    runDefault([](TfrmVindraSearch* d) {
        auto* edit = d->findChild<QLineEdit*>("Edit1");
        TypeText(grid(d), "ki");
        EXPECT_EQ(d->query().fieldByName("NEV").asString().left(2).toLower(), "ki");
        EXPECT_EQ(grid(d)->currentRowShown(), 0);  // "KISS Béla" sorts first by the stored bytes
        TypeText(grid(d), "ss a");
        EXPECT_EQ(d->query().fieldByName("NEV").asString(), "Kiss Anna");
        TypeText(grid(d), "x");  // finds nothing: dropped on a text column
        EXPECT_EQ(edit->text(), "kiss a");
        EXPECT_EQ(d->query().fieldByName("NEV").asString(), "Kiss Anna");
        for (int i = 0; i < 10; ++i)
            d->Timer1Timer();
        EXPECT_EQ(edit->text(), "");
        EXPECT_FALSE(d->typeAheadTimer()->isActive());
        // A number column at the front: a character that finds nothing stays.
        d->DBGrid1ColumnMoved(2, 0);
        EXPECT_EQ(d->query().field(0).fieldName(), "DARAB");
        TypeText(grid(d), "12");
        EXPECT_EQ(d->query().fieldByName("DARAB").asInteger(), 12);
        TypeText(grid(d), "9");
        EXPECT_EQ(edit->text(), "129");
        EXPECT_TRUE(d->typeAheadTimer()->isActive());
    });
}

// Dragging OSSZEG to the front rebuilds the query with OSSZEG first and sorts by it: -2500 (A2), 0
// (A5), 10 (A4), 300.25 (A3), 1000.5 (A1). Afterwards the column is at logical index 0, not merely
// shown there.
TEST_F(VindraSearchTest, DraggingAColumnReSortsByTheNewOrder) {
    runDefault([](TfrmVindraSearch* d) {
        grid(d)->horizontalHeader()->moveSection(1, 0);
        EXPECT_EQ(d->query().sql()[0], "Select OSSZEG,NEV,DARAB,DATUM,KOD,rowid AS VS_SORAZON From Kereses ");
        EXPECT_EQ(column(d, 4), QStringList({"A2", "A5", "A4", "A3", "A1"}));
        EXPECT_EQ(grid(d)->horizontalHeader()->visualIndex(0), 0);
        EXPECT_EQ(grid(d)->columns()[0].fieldName, "OSSZEG");
    });
}

// Enter in Edit1 searches the first column and leaves the dialog open. Focusing the line clears
// what the grid typed ("na"), so only "o'b" is searched, which finds A5, and no bookmark is
// returned.
TEST_F(VindraSearchTest, EnterInTheSearchLineSearchesWithoutChoosing) {
    bool open = false;
    const Bookmark b = runDefault([&](TfrmVindraSearch* d) {
        auto* edit = d->findChild<QLineEdit*>("Edit1");
        TypeText(grid(d), "na");
        edit->setFocus();
        EXPECT_EQ(edit->text(), "");  // entering the line empties it
        TypeText(edit, "o'b");
        EXPECT_EQ(edit->text(), "o'b");
        Key(edit, Qt::Key_Return);
        open = d->isVisible();
        EXPECT_EQ(d->query().fieldByName("KOD").asString(), "A5");
    });
    EXPECT_TRUE(open);
    EXPECT_FALSE(b.valid());
}

// Clicking a header opens the title menu. Forward is disabled for the column that is already
// first. After Forward on DARAB the rows sort 3, 7, 12, 12, 30, and the tie on 12 is broken by
// NEV, which puts "KISS Béla" (A2) before O'Brien.
TEST_F(VindraSearchTest, ForwardMovesTheClickedColumnToTheFrontAndSortsByIt) {
    runDefault([](TfrmVindraSearch* d) {
        grid(d)->horizontalHeader()->sectionClicked(0);
        EXPECT_FALSE(item(d, "PopupTitle_Elore")->isEnabled());
        d->titleMenu()->close();
        grid(d)->horizontalHeader()->sectionClicked(2);
        EXPECT_TRUE(item(d, "PopupTitle_Elore")->isEnabled());
        EXPECT_EQ(item(d, "PopupTitle_Elore")->text(), "Előre");
        item(d, "PopupTitle_Elore")->trigger();
        d->titleMenu()->close();
        EXPECT_EQ(d->query().sql()[0], "Select DARAB,NEV,OSSZEG,DATUM,KOD,rowid AS VS_SORAZON From Kereses ");
        EXPECT_EQ(column(d, 0), QStringList({"3", "7", "12", "12", "30"}));
        EXPECT_EQ(column(d, 1)[2], "KISS Béla");  // equal first columns: then by the second
        EXPECT_TRUE(grid(d)->columns()[0].bold);
        EXPECT_EQ(grid(d)->model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Darab");
        // The filter items now compare it.
        moveTo(d, "A3");
        item(d, "PopupGrid_NagyobbEgyenlo")->trigger();
        EXPECT_EQ(d->query().sql()[1], "Where DARAB>=:Param1");
        EXPECT_EQ(column(d, 0), QStringList({"7", "12", "12", "30"}));
    });
}

// Every operator compares the first column with the current row's value, bound as Param1. In the
// menu the value shows with a dot ("300.25"). ListBox1 lists the filters by column title, ListBox3
// repeats them, and status part 1 shows "Szűrve".
TEST_F(VindraSearchTest, EveryFilterOperator) {
    struct Case {
        const char* item;
        const char* op;
        QStringList codes;  // KOD column after the filter, with the current row on A3 (OSSZEG 300.25)
    };
    const Case cases[] = {
        {"PopupGrid_Nagyobb", ">", {"A1"}},
        {"PopupGrid_NagyobbEgyenlo", ">=", {"A3", "A1"}},
        {"PopupGrid_Egyenlo", "=", {"A3"}},
        {"PopupGrid_KisebbEgyenlo", "<=", {"A2", "A5", "A4", "A3"}},
        {"PopupGrid_Kisebb", "<", {"A2", "A5", "A4"}},
        {"PopupGrid_NemEgyenlo", "<>", {"A2", "A5", "A4", "A1"}},
    };
    for (const auto& c : cases)
        run({"OSSZEG", "KOD"}, {80, 40}, [&c](TfrmVindraSearch* d) {
            moveTo(d, "A3");
            d->PopupMenu1Popup();
            EXPECT_EQ(item(d, c.item)->text(), QString(c.op) + " 300.25") << c.op;
            EXPECT_TRUE(item(d, c.item)->isEnabled());
            item(d, c.item)->trigger();
            EXPECT_EQ(d->query().sql()[1], "Where OSSZEG" + QString(c.op) + ":Param1") << c.op;
            EXPECT_EQ(column(d, 1), c.codes) << c.op;
            EXPECT_EQ(lines(d, "ListBox1"), QStringList({"Összeg " + QString(c.op) + " 300.25"})) << c.op;
            EXPECT_EQ(lines(d, "ListBox3"), lines(d, "ListBox1"));
            EXPECT_EQ(d->statusText(1), "Szűrve");
        });
    // Empty and not empty.
    run({"DATUM", "KOD"}, {80, 40}, [](TfrmVindraSearch* d) {
        // A2 has no date, so the value comparisons are disabled and only the empty tests apply. "=
        // Üres" becomes Is Null, leaving A2 alone. After the filters are cleared, "<> Üres" keeps
        // the four dated rows in date order.
        moveTo(d, "A2");  // no date: the comparisons are off
        d->PopupMenu1Popup();
        EXPECT_FALSE(item(d, "PopupGrid_Egyenlo")->isEnabled());
        EXPECT_EQ(item(d, "PopupGrid_EgyenloUres")->text(), "= Üres");
        item(d, "PopupGrid_EgyenloUres")->trigger();
        EXPECT_EQ(d->query().sql()[1], "Where DATUM Is Null");
        EXPECT_EQ(column(d, 1), QStringList({"A2"}));
        EXPECT_EQ(lines(d, "ListBox1"), QStringList({"Dátum = Üres"}));
        item(d, "PopupGrid_SzuroFeltTorles")->trigger();
        item(d, "PopupGrid_NemEgyenloUres")->trigger();
        EXPECT_EQ(d->query().sql()[1], "Where DATUM Is Not Null");
        EXPECT_EQ(column(d, 1), QStringList({"A4", "A1", "A5", "A3"}));
        EXPECT_EQ(lines(d, "ListBox1"), QStringList({"Dátum <> Üres"}));
        // A date filter compares dates, shown as the program shows dates.
        moveTo(d, "A5");
        d->PopupMenu1Popup();  // the menu is opened on the new row
        item(d, "PopupGrid_KisebbEgyenlo")->trigger();
        EXPECT_EQ(column(d, 1), QStringList({"A4", "A1", "A5"}));
        EXPECT_EQ(lines(d, "ListBox1"), QStringList({"Dátum <> Üres", "Dátum <= 2016.03.09"}));
    });
}

// The caller's clause drops A4 (DARAB 30) and stays as the Where line; each filter is added as an
// And line with its own parameter. Sorted by name, ">= Kiss Anna" and "<= Nagy Péter" leave A1 and
// A3. The 5 lines are select, where, two ands and order by. Removing the filters goes back to 3
// lines and all four rows.
TEST_F(VindraSearchTest, TwoFiltersThenRemovalKeepsCallersClause) {
    const WhereClause where("#NoAbout#Where DARAB <> :kihagy", {{"kihagy", QVariant(30)}});
    run(
        {"NEV", "KOD"}, {150, 40},
        [](TfrmVindraSearch* d) {
            EXPECT_EQ(column(d, 1), QStringList({"A2", "A1", "A3", "A5"}));
            moveTo(d, "A1");
            item(d, "PopupGrid_NagyobbEgyenlo")->trigger();
            moveTo(d, "A3");
            item(d, "PopupGrid_KisebbEgyenlo")->trigger();
            const QStringList sql = d->query().sql();
            ASSERT_EQ(sql.size(), 5);
            EXPECT_EQ(sql[1], "Where DARAB <> :kihagy");
            EXPECT_EQ(sql[2], "And NEV>=:Param1");
            EXPECT_EQ(sql[3], "And NEV<=:Param2");
            EXPECT_EQ(column(d, 1), QStringList({"A1", "A3"}));
            item(d, "PopupGrid_SzuroFeltTorles")->trigger();
            EXPECT_EQ(d->query().sql().size(), 3);
            EXPECT_EQ(column(d, 1), QStringList({"A2", "A1", "A3", "A5"}));
            EXPECT_TRUE(lines(d, "ListBox1").isEmpty());
            EXPECT_EQ(d->statusText(1), "");
        },
        where);
}

// The name is bound as a parameter, so the apostrophe in O'Brien matches as it stands.
TEST_F(VindraSearchTest, FilterValueWithQuoteIsBound) {
    run({"NEV", "KOD"}, {150, 40}, [](TfrmVindraSearch* d) {
        moveTo(d, "A5");
        item(d, "PopupGrid_Egyenlo")->trigger();
        EXPECT_EQ(column(d, 1), QStringList({"A5"}));
        EXPECT_EQ(lines(d, "ListBox1"), QStringList({"Név = O'Brien Kate"}));
    });
}

// "<" on A3's name keeps A2, A1 and A4. OSSZEG sums to -2500+1000.5+10 = -1489.5 and DARAB to
// 12+3+30 = 45. The list has 7 lines: time stamp, filter caption, filter, totals caption, two
// totals and a closing empty line. Totalling leaves the grid row unchanged.
TEST_F(VindraSearchTest, TotalsOfTheNumberColumns) {
    runDefault([](TfrmVindraSearch* d) {
        moveTo(d, "A3");
        item(d, "PopupGrid_Kisebb")->trigger();  // names before "Nagy Péter": KISS Béla, Kiss Anna x2
        const int row = grid(d)->currentRowShown();
        item(d, "PopupGrid_Osszeg")->trigger();
        item(d, "PopupGrid_OsszegSzam")->trigger();
        const QStringList l = lines(d, "ListBox2");
        ASSERT_EQ(l.size(), 7);
        EXPECT_TRUE(QDateTime::fromString(l[0], "yyyy.MM.dd hh:mm:ss").isValid()) << l[0].toStdString();
        EXPECT_EQ(l.mid(1), QStringList({"Szűrő feltételek", "Név < Nagy Péter", "Összegek",
                                         "Összeg cellák összege: -1" + kNbsp + "489,50",
                                         "Darab cellák összege: 45,00", ""}));
        EXPECT_EQ(lines(d, "ListBox3"), l);                                  // the totals are the list shown
        EXPECT_EQ(d->findChild<QListWidget*>("ListBox2")->currentRow(), 0);  // the name column has no total
        EXPECT_EQ(grid(d)->currentRowShown(), row);
        item(d, "PopupGrid_OsszegTorles")->trigger();
        EXPECT_TRUE(lines(d, "ListBox2").isEmpty());
    });
    // With a number first column, its total line, index 3, is the selected one.
    run({"OSSZEG", "KOD"}, {80, 40}, [](TfrmVindraSearch* d) {
        item(d, "PopupGrid_OsszegSzam")->trigger();
        // The first column is a number: its line is the one selected.
        EXPECT_EQ(d->findChild<QListWidget*>("ListBox2")->currentRow(), 3);
    });
}

// An empty result shows "0/0" without the spaces used in "3 / 5".
TEST_F(VindraSearchTest, EmptyResultShowsZeroOfZero) {
    run(
        {"NEV"}, {150},
        [](TfrmVindraSearch* d) {
            EXPECT_EQ(grid(d)->rowCountShown(), 0);
            EXPECT_EQ(d->statusText(0), "0/0");
        },
        WhereClause("Where NEV = :n", {{"n", QVariant("Senki")}}));
}

// Each wheel notch of -120 moves one row down, and +120 one row up: two notches reach row 2 ("3 /
// 5"), one back reaches row 1.
TEST_F(VindraSearchTest, MouseWheelMovesTheGridWhileTheDialogIsOpen) {
    runDefault([](TfrmVindraSearch* d) {
        grid(d)->setFocus();
        const QPoint at = grid(d)->viewport()->rect().center();
        auto wheel = [&](int delta) {
            QWheelEvent e(at, grid(d)->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(grid(d)->viewport(), &e);
        };
        EXPECT_EQ(grid(d)->currentRowShown(), 0);
        wheel(-120);
        wheel(-120);
        EXPECT_EQ(grid(d)->currentRowShown(), 2);
        EXPECT_EQ(d->statusText(0), "3 / 5");
        wheel(120);
        EXPECT_EQ(grid(d)->currentRowShown(), 1);
    });
}

// The help box is modal, so the single-shot timer fires inside its loop, reads the caption and
// text, and accepts it. Only then does trigger return and the checks run.
TEST_F(VindraSearchTest, HelpBoxShowsItsText) {
    runDefault([](TfrmVindraSearch* d) {
        QString shown, caption;
        QTimer::singleShot(0, [&] {
            auto* help = qobject_cast<TfrmVindraSearchHelp*>(QApplication::activeModalWidget());
            ASSERT_NE(help, nullptr);
            caption = help->windowTitle();
            shown = help->findChild<QPlainTextEdit*>("Memo1")->toPlainText();
            EXPECT_EQ(help->size(), DesignSize(536, 349));
            help->accept();
        });
        item(d, "MNU_Sugo_Kivalaszt")->trigger();
        EXPECT_EQ(caption, "Súgó");
        const QStringList l = shown.split('\n');
        ASSERT_EQ(l.size(), 34);
        EXPECT_EQ(l[0], "I. GYORSMENÜ (jobb egérgomb)");
        EXPECT_EQ(l[3],
                  "Csak azon adatok kerülnek megjelenítésre amelyek az éppen aktuális sor első cellájának "
                  "értékétől ");
        EXPECT_EQ(l[33], "kialakíthatja az éppen megfelelő rendezési sorrendet.");
    });
}

// ---- the export --------------------------------------------------------------------------------------

class VindraExportTest : public VindraSearchTest {
protected:
    // The answered name has a .txt extension, but the export writes kimenet.xls next to it. That
    // file is then read back with xlrd.
    std::optional<XlrdResult> exportVia(const QStringList& names, const std::vector<qint16>& widths,
                                        std::function<void(TfrmVindraSearch*)> before, const QString& table,
                                        const WhereClause& where = {}) {
        const QString chosen = home.path() + "/kimenet.txt";  // another extension: saved as .xls
        prompts.answerFile(chosen);
        run(
            names, widths,
            [&](TfrmVindraSearch* d) {
                before(d);
                item(d, "MNU_Kuldes_Fajlba")->trigger();
            },
            where, {}, table);
        const QString path = home.path() + "/kimenet.xls";
        EXPECT_TRUE(QFileInfo::exists(path));
        return ReadWithXlrd(path);
    }
};

// Column types cycle by c % 3: float, date, then 8-character string. M00 is the key. Column 5 has
// width 0 and is hidden in the grid, but it is still exported.
TEST_F(VindraExportTest, ThirtyColumnsThroughFajlba) {
    TableDef wide;
    wide.name = "Szeles";
    QStringList names;
    std::vector<qint16> widths;
    for (int c = 0; c < 30; ++c) {
        const QString n = QString("M%1").arg(c, 2, 10, QChar('0'));
        wide.fields.push_back(c == 0       ? Str(n, 6, true)
                              : c % 3 == 1 ? Typed(n, FieldType::Float)
                              : c % 3 == 2 ? Typed(n, FieldType::Date)
                                           : Str(n, 8));
        names << n;
        widths.push_back(c == 5 ? 0 : 40);  // a hidden column is written too
    }
    wide.primaryKey = {"M00"};
    db->createTable(wide);
    Table t;
    openTable(t, "Szeles");
    // Row r stores r*100+c+0.5 in float columns, the date 2016-(r+1)-c in date columns, and
    // "r<r>c<c>" in text columns.
    for (int r = 0; r < 3; ++r) {
        t.append();
        for (int c = 0; c < 30; ++c) {
            Field& f = t.field(c);
            if (c % 3 == 1)
                f.setAsFloat(r * 100 + c + 0.5);
            else if (c % 3 == 2)
                f.setAsDateTime(EncodeDate(2016, 1 + r, c));
            else
                f.setAsString(QString("r%1c%2").arg(r).arg(c));
        }
        t.post();
    }
    t.close();
    const auto r = exportVia(
        names, widths,
        [](TfrmVindraSearch* d) {
            // The query moves to the second row (r1c0), so ">=" keeps the rows with r 1 and 2.
            d->query().first();
            d->query().next();
            item(d, "PopupGrid_NagyobbEgyenlo")->trigger();  // keeps rows 2 and 3
            item(d, "PopupGrid_Osszeg")->trigger();
            item(d, "PopupGrid_OsszegSzam")->trigger();
        },
        "Szeles");
    ASSERT_TRUE(r && !r->rejected) << (r ? r->error.toStdString() : "");
    // Prompts: the save dialog, then the completion box.
    ASSERT_EQ(prompts.prompts().size(), 2u);
    const FileDialogRequest& f = prompts.prompts()[0].file;
    EXPECT_EQ(f.title, "Mentés");
    EXPECT_EQ(f.filter, "XLS fájlok (*.xls)|*.XLS");
    EXPECT_TRUE(QRegularExpression("^Export_\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d$")
                    .match(f.proposedName)
                    .hasMatch())
        << f.proposedName.toStdString();
    EXPECT_FALSE(f.overwritePrompt);
    EXPECT_EQ(prompts.prompts()[1].message.text, "A küldés befejeződött.");
    EXPECT_EQ(prompts.prompts()[1].message.icon, MsgIcon::Information);

    // Past Z, column names take two letters: index 26 is AA and index 29 is AD.
    EXPECT_EQ(r->cell(0, 25)->value("colname").toString(), "Z");
    EXPECT_EQ(r->cell(0, 26)->value("colname").toString(), "AA");
    EXPECT_EQ(r->cell(0, 29)->value("colname").toString(), "AD");
    for (int c = 0; c < 30; ++c) {
        const auto head = r->cell(0, c);
        ASSERT_TRUE(head) << c;
        EXPECT_EQ(head->value("value").toString(), names[c]);
        EXPECT_TRUE(head->value("bold").toBool());
        EXPECT_EQ(head->value("halign").toInt(), 2);
    }
    struct CellCase {
        int row, col;
        const char* type;
        QVariant value;
    };
    // Sheet row 1 is r=1, so M01 holds 101.5 and M28 in row 2 holds 200+28+0.5 = 228.5. Column 5
    // is a date, so only its type is checked here.
    const CellCase cells[] = {
        {1, 0, "text", "r1c0"},   {2, 0, "text", "r2c0"},     {1, 1, "number", 101.5},
        {2, 28, "number", 228.5}, {1, 5, "date", QVariant()}, {2, 3, "text", "r2c3"},
    };
    for (const auto& c : cells) {
        const auto cell = r->cell(c.row, c.col);
        ASSERT_TRUE(cell) << c.row << "," << c.col;
        EXPECT_EQ(cell->value("type").toString(), QString(c.type)) << c.row << "," << c.col;
        if (c.value.isValid()) {
            EXPECT_EQ(cell->value("value").toVariant(), c.value) << c.row << "," << c.col;
        }
        EXPECT_FALSE(cell->value("bold").toBool());
    }
    // M05 in row 1 is EncodeDate(2016, 2, 5).
    EXPECT_EQ(r->cell(1, 5)->value("date").toArray().at(1).toInt(), 2);  // February, day 5
    // Row 4 (index 3) empty; the filter block at row 5, the totals block after one empty row.
    EXPECT_FALSE(r->cell(3, 0));
    EXPECT_EQ(r->cell(4, 0)->value("value").toString(), "Szűrő feltételek");
    EXPECT_TRUE(r->cell(4, 0)->value("bold").toBool());
    EXPECT_EQ(r->cell(5, 0)->value("value").toString(), "M00 >= r1c0");
    EXPECT_FALSE(r->cell(6, 0));
    // Row 8 holds the totals list's time stamp, so the checks resume at row 9. The M01 total is
    // 101.5+201.5 = 303.
    EXPECT_EQ(r->cell(7, 0)->value("value").toString(), "Összegek");
    EXPECT_TRUE(r->cell(7, 0)->value("bold").toBool());
    // The totals list follows line by line: date, filter caption, the filter, totals caption, totals.
    EXPECT_EQ(r->cell(9, 0)->value("value").toString(), "Szűrő feltételek");
    EXPECT_EQ(r->cell(10, 0)->value("value").toString(), "M00 >= r1c0");
    EXPECT_EQ(r->cell(11, 0)->value("value").toString(), "Összegek");
    EXPECT_EQ(r->cell(12, 0)->value("value").toString(), "M01 cellák összege: 303,00");
}

// With no data rows the filter block moves up to row 2 and the totals caption to row 4. That gives
// 5 sheet rows: header, empty, filter caption, empty, totals caption.
TEST_F(VindraExportTest, NoRowsPutsTheTwoBlocksInRowsThreeAndFive) {
    const auto r = exportVia(
        {"NEV", "OSSZEG"}, {150, 80}, [](TfrmVindraSearch*) {}, "Kereses",
        WhereClause("Where NEV = :n", {{"n", QVariant("Senki")}}));
    ASSERT_TRUE(r && !r->rejected);
    EXPECT_EQ(r->cell(0, 0)->value("value").toString(), "Név");
    EXPECT_EQ(r->cell(0, 1)->value("value").toString(), "Összeg");
    EXPECT_EQ(r->cell(2, 0)->value("value").toString(), "Szűrő feltételek");
    EXPECT_EQ(r->cell(4, 0)->value("value").toString(), "Összegek");
    EXPECT_EQ(r->sheet().value("nrows").toInt(), 5);
}

// The answered path is in a folder that is not there, so saving fails with error box 006. The
// dialog stays open, and the query stays on record 1.
TEST_F(VindraExportTest, FailedSaveShowsTheErrorBoxAndKeepsTheDialogOpen) {
    prompts.answerFile(home.path() + "/nincs/ilyen/mappa/x.xls");
    bool stillOpen = false;
    run({"NEV"}, {150}, [&](TfrmVindraSearch* d) {
        item(d, "MNU_Kuldes_Fajlba")->trigger();
        stillOpen = d->isVisible();
        EXPECT_EQ(d->query().recNo(), 1);
    });
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(prompts.prompts().size(), 2u);
    EXPECT_TRUE(prompts.prompts()[1].message.text.startsWith("Hiba keletkezett. (006) :\n"));
    EXPECT_EQ(prompts.prompts()[1].message.icon, MsgIcon::Error);
}

}  // namespace
}  // namespace dv::test
