/*
 * Drives the payroll windows (the monthly payroll form, the carried-over data form and the repair
 * tool) with simulated keys, clicks and typing, and checks what they show, which messages they
 * raise and what ends up stored. SetUp seeds a company row and three pay items, loads master data,
 * then binds a fresh TDM1 to the test folder and points its table handles at company 001's tables.
 * Each test builds one window, keeps it in `window` so TearDown deletes it before the data module,
 * and reads the messages recorded by `prompter` or presets its answers. Modal dialogs and pick
 * lists are answered by callbacks scheduled with a zero-delay single-shot timer, which fire inside
 * the dialog's own event loop; so the scheduling call has to come before the key or click that
 * opens the dialog. Stored results are compared with what the session engine computes for the same
 * edits.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "SessionFixture.h"
#include "UiTestSupport.h"
#include "core/Catalogue.h"
#include "core/DataModule1.h"
#include "core/Paths.h"
#include "core/YearDatabase.h"
#include "payroll/CarriedOver.h"
#include "payroll/HozottAdatok.h"
#include "payroll/PayItemModel.h"
#include "payroll/PayrollFields.h"
#include "payroll/Szamfejt.h"
#include "payroll/SzervizJav.h"
#include "payroll/UjJogcim.h"
#include "pickers/Kivalaszt.h"
#include "pickers/KivalasztSQL.h"
#include "platform/db/Database.h"
#include "platform/db/EngineConfig.h"
#include "platform/db/Field.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/MaskEdit.h"
#include "support/RecordingPrompter.h"

namespace dv::test {
namespace {

// The payroll windows over a data module whose handles point at company 001 of the payroll fixture.
class PayrollWindows : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // The company row and the pay items are written before loadMasterData and before the data
        // module is bound, so both see them.
        InsertRow(folder, "Cegek",
                  {{"CG_KOD", "001"}, {"CG_NEV", "Minta Kft."}, {"CG_RNEV", "Minta"},
                   {"CG_ADOSZAM", "12345678213"}, {"CG_KIVA", "N"}});
        // 1901 and 1902 serve as added bonus items in the tests; 801 is the only one seeded with
        // JC_NYJKOT set, and the carried-over test later finds its amount in a month's
        // pension-liable total.
        element("1901", "1", {});
        element("1902", "1", {});
        element("801", "1", {{"JC_NYJKOT", "I"}});
        session->context().loadMasterData();
        dm = std::make_unique<TDM1>();
        dm->BindAll(folder);
        // Each base name gets "_001" appended, e.g. the "Dolgozo" handle reads "Dolgozo_001", so
        // every window in these tests works on company 001's tables.
        const std::pair<Table*, const char*> handles[] = {
            {&dm->TableErtekkeszlet, "Ertekkeszlet"}, {&dm->TableMhely, "MHely"},     {&dm->TableDolgozo, "Dolgozo"},
            {&dm->TableJogcim, "Jogcim"},             {&dm->TableRJogcim, "RJogcim"}, {&dm->TableSzamfejt, "Szamfejt"},
            {&dm->TableHozzatartozo, "Hozzatartozo"}};
        for (const auto& [t, base] : handles)
            t->setTableName(QString::fromLatin1(base) + QStringLiteral("_001"));
    }
    void TearDown() override {
        // The member is cleared before the delete so nothing reaches a window being destroyed
        // through it; the window goes before dm because it was built over *dm.
        QWidget* w = window;
        window = nullptr;
        delete w;
        dm.reset();
        SessionTest::TearDown();
    }
    void element(const QString& code, const QString& type, const Values& more) {
        // Default columns for a pay item: its code, a name derived from the code ("Teszt 1901"),
        // the given type and a 100 percent rate; `more` is appended after them.
        Values v = {{"JC_KOD", code},     {"JC_NEV", "Teszt " + code}, {"JC_TIPUS", type},
                    {"JC_SZAMKEP", "00"}, {"JC_KIFIZ", "I"},           {"JC_SZAZ", 100.0}};
        v.insert(v.end(), more.begin(), more.end());
        InsertRow(folder, "Jogcim_001", v);
    }
    // A full-time monthly-paid employee paying every contribution.
    void employee(const QString& emp, const Values& more = {}) {
        // The contribution flags are all "I" and the optional private pension column is null;
        // `more` is appended after these defaults before the row is added.
        Values v = {{"DG_NYUGJAR", "I"}, {"DG_EGBIZJARTERM", "I"}, {"DG_EGBIZJARPENZ", "I"}, {"DG_MPJDOLG", "I"},
                    {"DG_SZHA", "I"},    {"DG_ERDEKTAGD", "N"},    {"DG_MNYP", QVariant()},  {"DG_SZABKER", 20.0},
                    {"DG_BETEGSZABKER", 15.0}};
        v.insert(v.end(), more.begin(), more.end());
        addEmployee(emp, v);
    }
    // SzamfejtBeallit is called before the form is activated; the tests pass 0 for the individual
    // window, where the employee number is typed, and 1 for the group window, which walks a
    // workplace and disables the employee field.
    TSzamfejtForm& payrollWindow(int mode) {
        auto* f = new TSzamfejtForm(*dm);
        f->SzamfejtBeallit(mode);
        window = f;
        Activate(f);
        return *f;
    }
    template <class T>
    T* child(const char* name) {
        // A widget not found is reported by name as a test failure, and the null pointer is
        // returned as is.
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void setPeriod(int month, DateTime date) {
        // The month is written zero-padded, e.g. 3 becomes "03"; both values are set directly,
        // with no Enter, unlike enterInto.
        child<MaskEdit>("CurrencyEdit1")->setValue(QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')));
        child<DateEdit>("DateEdit1")->setDate(date);
    }
    // Types into a header field and confirms it with Enter, as the clerk does.
    void enterInto(const char* name, const QString& text) {
        auto* field = child<MaskEdit>(name);
        field->setFocus();
        // Selecting all first makes the typed text replace whatever the field holds, such as a
        // proposed value.
        field->selectAll();
        TypeText(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // Individual mode: March with its last day as payment date, the employee confirmed by Enter.
    void loadMarchOf(const QString& emp) {
        setPeriod(3, EncodeDate(2016, 3, 31));
        enterInto("MaskEdit4", emp);
    }
    // Clicks a button of the current window found by its object name.
    void click(const char* name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    void key(Qt::Key k) {
        QWidget* focus = QApplication::focusWidget();
        // Keys go to the widget the test focused, e.g. the grid for F2 and Delete; when nothing
        // has focus they go to the window itself.
        QTest::keyClick(focus ? focus : window, k);
    }
    // Runs `answer` on the pay item dialog as soon as it is shown modally.
    void onItemDialog(std::function<void(TUjJogcimForm&)> answer) {
        // The zero timer fires on the next event loop pass, which is the dialog's modal loop once
        // it is shown; that is why the callback can find it as the active modal widget. The
        // callback must be scheduled before the action that opens the dialog.
        QTimer::singleShot(0, [answer] {
            auto* d = qobject_cast<TUjJogcimForm*>(QApplication::activeModalWidget());
            if (!d) {
                ADD_FAILURE() << "the pay item dialog is not shown";
                return;
            }
            Activate(d);
            answer(*d);
        });
    }
    static void typeField(QWidget& dialog, const char* name, const QString& text) {
        auto* e = dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_NE(e, nullptr) << name;
        e->setFocus();
        e->selectAll();
        TypeText(e, text);
        // Tab moves focus on, so the field's leave handling runs as when a clerk moves to the next
        // field.
        QTest::keyClick(e, Qt::Key_Tab);
    }
    static void newItemIn(TUjJogcimForm& d, const QString& code, const QString& amount) {
        typeField(d, "MaskEdit1", code);
        typeField(d, "DBEdit2", amount);
        // BitBtn1 is the dialog's OK button; BitBtn2 is its cancel button in the tests below.
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    }
    void shoot(QWidget* w, const QString& name) {
        // The directory comes from the build's DV_SCREENSHOT_DIR and is created on demand; the
        // grab must save as PNG or the test fails.
        QDir().mkpath(QStringLiteral(DV_SCREENSHOT_DIR));
        ASSERT_TRUE(w->grab().save(QStringLiteral(DV_SCREENSHOT_DIR "/") + name + QStringLiteral(".png")));
    }
    // The compared columns of one payroll row; the defaulted == compares all five members, the
    // amounts exactly as doubles.
    struct Row {
        QString code;
        qint64 number;
        double amount, taxBase, contributionBase;
        bool operator==(const Row&) const = default;
    };
    static std::string Describe(const std::vector<Row>& rows) {
        std::string s;
        for (const Row& r : rows)
            s += QStringLiteral("%1#%2 %3/%4/%5; ")
                     .arg(r.code).arg(r.number).arg(r.amount).arg(r.taxBase).arg(r.contributionBase)
                     .toStdString();
        return s;
    }
    std::vector<Row> copyRows() {
        std::vector<Row> out;
        // Walks the working copy from its first record to eof, in the working copy's own order,
        // and reads the five columns of each record.
        for (wc().first(); !wc().eof(); wc().next())
            out.push_back({wc().fieldByName("SF_JCKOD").asString(), wc().fieldByName("SF_SORSZAM").asInteger(),
                           wc().fieldByName("SF_OSSZEG").asFloat(), wc().fieldByName("SF_ADOALAP").asFloat(),
                           wc().fieldByName("SF_JARALAP").asFloat()});
        return out;
    }
    std::vector<Row> storedRows(const QString& emp) {
        std::vector<Row> out;
        for (const Record& r : storedOf(emp))
            out.push_back({r.text("SF_JCKOD"), r.integer("SF_SORSZAM"), r.number("SF_OSSZEG"), r.number("SF_ADOALAP"),
                           r.number("SF_JARALAP")});
        // Sorted by row number so the stored rows line up with copyRows regardless of the order
        // storedOf returns them in.
        std::sort(out.begin(), out.end(), [](const Row& a, const Row& b) { return a.number < b.number; });
        return out;
    }

    // Records every message text shown and answers questions with the answer preset by
    // answerMessage.
    RecordingPrompter prompter;
    std::unique_ptr<TDM1> dm;
    // The one window under test; tests that build several windows delete the previous one
    // themselves and reset this to null.
    QWidget* window = nullptr;
};

// The payment date used for March 2016, the last day of the month.
const DateTime kMarch = EncodeDate(2016, 3, 31);

TEST_F(PayrollWindows, AMonthEditedInTheWindowIsSavedAsTheEngineComputesTheSameEdits) {
    employee(kEmp1);
    // The engine alone: the month, an added bonus and a second item, the bonus changed, the second deleted.
    ASSERT_TRUE(session->load(kEmp1, 3, kMarch));
    auto add = [&](const QString& code, double amount) {
        // Each added item gets a fresh model in New mode: the code is accepted first, then the
        // amount is written into the working copy's current record and amountEntered recomputes
        // what depends on it before the commit.
        PayItemModel model(session->context());
        model.UjJogcimBeallit(PayItemModel::Mode::New);
        ASSERT_TRUE(model.codeEntered(code));
        wc().fieldByName("SF_OSSZEG").setAsFloat(amount);
        model.amountEntered();
        ASSERT_TRUE(session->commitItem());
    };
    add("1901", 50000);
    add("1902", 10000);
    // locate makes 1901 the current record, which the Modify model then edits.
    ASSERT_TRUE(wc().locate("SF_JCKOD", "1901"));
    {
        PayItemModel model(session->context());
        model.UjJogcimBeallit(PayItemModel::Mode::Modify);
        wc().fieldByName("SF_OSSZEG").setAsFloat(60000);
        model.amountEntered();
        ASSERT_TRUE(session->commitItem());
    }
    ASSERT_TRUE(wc().locate("SF_JCKOD", "1902"));
    ASSERT_TRUE(session->deleteCurrentItem());
    // The rows and the payable total are captured before discard drops the engine's changes; the
    // store must then still be empty so the window starts from the same state.
    const std::vector<Row> expected = copyRows();
    const QString expectedPayable = QString::number(session->totals().payable);
    session->discard();
    ASSERT_TRUE(storedOf(kEmp1).empty());
    // More than three rows shows that the month itself was computed, not just the added items.
    ASSERT_GT(expected.size(), 3u);

    // The same through the window.
    TSzamfejtForm& w = payrollWindow(0);
    // BitBtn11, the save button, is disabled while no month is loaded.
    EXPECT_FALSE(child<QPushButton>("BitBtn11")->isEnabled());
    setPeriod(3, kMarch);
    enterInto("MaskEdit4", kEmp1);
    ASSERT_TRUE(w.loaded()) << prompter.messageTexts().join('|').toStdString();
    EXPECT_EQ(child<QLabel>("Label6")->text(), QStringLiteral("Minta Anna"));
    EXPECT_EQ(child<QLabel>("Label5")->text(), QStringLiteral("Központ"));
    EXPECT_TRUE(child<MaskEdit>("MaskEdit4")->isReadOnly());
    auto* grid = child<DbGrid>("DBGrid1");
    // The grid shows every record of the session's working copy; row 0 is item 100.
    EXPECT_EQ(grid->rowCountShown(), w.session().workingCopy().recordCount());
    EXPECT_EQ(grid->cellText(0, 0), QStringLiteral("100"));
    // The amount through the display format "## ### ##0": the base wage of the month, 200000 × 21 / 23
    // = 182609 (the fixture's March), shows as "182 609".
    EXPECT_EQ(grid->cellText(0, 4), QStringLiteral("182 609"));
    // The payable total label is filled as soon as the month is computed.
    EXPECT_FALSE(child<QLabel>("Label24")->text().isEmpty());
    shoot(window, QStringLiteral("payroll_window_computed"));

    // Insert opens the new item dialog; the second item goes through BitBtn5, which opens the same
    // dialog.
    onItemDialog([this](TUjJogcimForm& d) {
        shoot(&d, QStringLiteral("pay_item_dialog_new"));
        newItemIn(d, "1901", "50000");
    });
    key(Qt::Key_Insert);
    onItemDialog([](TUjJogcimForm& d) { newItemIn(d, "1902", "10000"); });
    click("BitBtn5");
    // The located record is the one that F2 on the grid opens for modification, where the code
    // field can no longer be edited.
    ASSERT_TRUE(w.session().workingCopy().locate("SF_JCKOD", "1901"));
    onItemDialog([](TUjJogcimForm& d) {
        EXPECT_FALSE(d.findChild<QWidget*>(QStringLiteral("MaskEdit1"))->isEnabled());
        typeField(d, "DBEdit2", "60000");
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    });
    grid->setFocus();
    key(Qt::Key_F2);
    ASSERT_TRUE(w.session().workingCopy().locate("SF_JCKOD", "1902"));
    grid->setFocus();
    key(Qt::Key_Delete);
    // Delete asks for confirmation; that the row is really gone is shown by the payable total
    // matching the engine's below.
    EXPECT_TRUE(prompter.messageTexts().contains(QStringLiteral("Valóban törölni szeretné a rekordot?")));
    // Spaces are removed because the label shows grouped digits, like the grid's "182 609".
    EXPECT_EQ(child<QLabel>("Label24")->text().remove(QLatin1Char(' ')), expectedPayable);

    // Saving stores the month and clears the window: nothing stays loaded and the employee field
    // is emptied.
    click("BitBtn11");
    EXPECT_FALSE(w.loaded());
    EXPECT_TRUE(child<MaskEdit>("MaskEdit4")->value().trimmed().isEmpty());
    const std::vector<Row> stored = storedRows(kEmp1);
    // The rows stored by the window must equal the engine's, column by column; both sides are
    // printed on failure.
    EXPECT_EQ(stored, expected) << "stored: " << Describe(stored) << "\nengine: " << Describe(expected);
}

// An amount typed with a letter in it is not taken as the digits before the letter: OK names the
// field and keeps the dialog open until the amount is mended.
TEST_F(PayrollWindows, AnItemAmountHoldingALetterIsNotTaken) {
    employee(kEmp1);
    TSzamfejtForm& w = payrollWindow(0);
    setPeriod(3, kMarch);
    enterInto("MaskEdit4", kEmp1);
    ASSERT_TRUE(w.loaded()) << prompter.messageTexts().join('|').toStdString();
    QStringList seen;
    bool stayedOpen = false;
    onItemDialog([&](TUjJogcimForm& d) {
        typeField(d, "MaskEdit1", "1901");
        // "5o000" holds the letter o among the digits.
        typeField(d, "DBEdit2", "5o000");
        // Cleared just before OK, so `seen` holds only what OK produced.
        prompter.clear();
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
        seen = prompter.messageTexts();
        stayedOpen = d.isVisible();
        // After the refusal the focus is back in the amount field; the mended amount is then
        // accepted and OK closes the dialog.
        EXPECT_EQ(QApplication::focusWidget(), d.findChild<QWidget*>(QStringLiteral("DBEdit2")));
        typeField(d, "DBEdit2", "50000");
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    });
    key(Qt::Key_Insert);
    // Exactly one message, naming the field and quoting the refused text.
    EXPECT_EQ(seen, QStringList{QStringLiteral("Az Összeg mezőben nem érvényes szám: '5o000'")});
    EXPECT_TRUE(stayedOpen);
    ASSERT_TRUE(w.session().workingCopy().locate("SF_JCKOD", "1901"));
    // The stored amount is the mended one, 50000, not the 5 before the letter.
    EXPECT_EQ(w.session().workingCopy().fieldByName("SF_OSSZEG").asFloat(), 50000.0);
}

// Leave entered in the pay item dialog while the earlier months cannot be read for its absence fee (the
// previous year's payroll table of the taken-over company lacks the hours): the dialog says why and
// shows no amount, and the month with that leave is not saved.
TEST_F(PayrollWindows, LeaveWhoseFeeCannotBeComputedIsShownWithoutAmountAndNotSaved) {
    // A 2015 year database whose payroll table Szamfejt_009 has every catalogue field except
    // SF_ORA, registered in the engine configuration under the previous-year alias.
    const QString previous = home.file(QStringLiteral("2015"));
    QDir().mkpath(previous);
    CreateYearDatabaseIfMissing(previous);
    TableDef broken;
    broken.name = "Szamfejt";
    for (const FieldDef& fd : CatalogueTable("Szamfejt").fields)
        if (fd.name != QLatin1String("SF_ORA")) broken.fields.push_back(fd);
    Database::open(previous)->createTable(broken, "Szamfejt_009");
    EngineConfig cfg = EngineConfig::load();
    cfg.addStandardAlias(PreviousAlias(), previous, QStringLiteral("PARADOX"));
    cfg.save();
    // The two company columns point the previous-year lookup at code 009, i.e. at the table
    // created above.
    UpdateRow(folder, "Cegek", "CG_KOD", {"001"}, {{"CG_NYITMOD", "E"}, {"CG_ELOZOEVIKOD", "009"}});
    employee(kEmp1);
    TSzamfejtForm& w = payrollWindow(0);
    loadMarchOf(kEmp1);
    ASSERT_TRUE(w.loaded()) << prompter.messageTexts().join('|').toStdString();
    const QString why = QString::fromUtf8("HIBA történt a távolléti díj korrekció megállapításakor!");
    QStringList seen;
    // Starts as "?" so a callback that never ran cannot pass the isEmpty check below.
    QString amountShown = QStringLiteral("?");
    onItemDialog([&](TUjJogcimForm& d) {
        prompter.clear();
        // Item 111 with 2 days in DBEdit3: each of the two fields triggers the fee lookup and its
        // error message.
        typeField(d, "MaskEdit1", "111");
        typeField(d, "DBEdit3", "2");
        seen = prompter.messageTexts();
        amountShown = d.findChild<QLineEdit*>(QStringLiteral("DBEdit2"))->text().trimmed();
        shoot(&d, QStringLiteral("pay_item_dialog_fee_unread"));
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    });
    key(Qt::Key_Insert);
    // Told at the code and again at the days, each time with the reason.
    ASSERT_EQ(seen.size(), 2) << seen.join('|').toStdString();
    for (const QString& text : seen)
        EXPECT_TRUE(text.startsWith(why)) << text.toStdString();
    EXPECT_TRUE(amountShown.isEmpty()) << amountShown.toStdString();
    prompter.clear();
    click("BitBtn11");
    // Saving is refused with the incomplete computation message, and the month stays loaded and
    // unstored.
    EXPECT_EQ(prompter.messageTexts(), QStringList{kIncompleteComputationText});
    EXPECT_TRUE(w.loaded());
    EXPECT_TRUE(storedOf(kEmp1).empty());
}

TEST_F(PayrollWindows, ChangingAnItemOfAnEmptyMonthSaysTheCopyIsEmpty) {
    employee(kEmp1);
    TSzamfejtForm& w = payrollWindow(0);
    loadMarchOf(kEmp1);
    ASSERT_TRUE(w.loaded());
    // BitBtn12 empties the working copy; the save button stays enabled.
    click("BitBtn12");
    EXPECT_EQ(w.session().workingCopy().recordCount(), 0);
    EXPECT_TRUE(child<QPushButton>("BitBtn11")->isEnabled());  // saving now deletes the stored month
    prompter.clear();
    child<DbGrid>("DBGrid1")->setFocus();
    key(Qt::Key_F2);  // no dialog may open: the watchdog would report it
    EXPECT_EQ(prompter.messageTexts(), QStringList{QStringLiteral("Üres az adatbázis!")});
}

TEST_F(PayrollWindows, AnUnknownEmployeeNumberIsRefusedAndCleared) {
    // No employee is seeded, so any number is unknown.
    TSzamfejtForm& w = payrollWindow(0);
    setPeriod(3, kMarch);
    enterInto("MaskEdit4", QStringLiteral("99999999999"));
    EXPECT_FALSE(w.loaded());
    EXPECT_TRUE(prompter.messageTexts().contains(QStringLiteral("Ilyen törzsszám nem létezik!")));
    // The refused number is cleared from the field.
    EXPECT_TRUE(child<MaskEdit>("MaskEdit4")->value().trimmed().isEmpty());
}

// December paid on 2017.01.16 would be taken into the year as its income: it is refused where it was
// typed, and the month loads once the date is mended to the 10th.
TEST_F(PayrollWindows, APaymentDateAfterTenJanuaryIsRefusedWhereItWasTyped) {
    employee(kEmp1);
    TSzamfejtForm& w = payrollWindow(0);
    child<MaskEdit>("CurrencyEdit1")->setValue(QStringLiteral("12"));
    // The date is typed as digits and confirmed; the check fires only when the employee is
    // confirmed after it.
    enterInto("DateEdit1", QStringLiteral("20170116"));
    enterInto("MaskEdit4", kEmp1);
    EXPECT_FALSE(w.loaded());
    ASSERT_EQ(prompter.messageTexts().size(), 1) << prompter.messageTexts().join('|').toStdString();
    EXPECT_TRUE(prompter.messageTexts()[0].startsWith(
        QStringLiteral("A kifizetés dátuma (2017.01.16) későbbi, mint 2017.01.10: az ekkor kifizetett jövedelem a "
                       "2017. év jövedelme")))
        << prompter.messageTexts()[0].toStdString();
    // The message names both dates and the year the income falls in, and the focus is put back on
    // the date field.
    EXPECT_EQ(QApplication::focusWidget(), child<DateEdit>("DateEdit1"));
    EXPECT_TRUE(storedOf(kEmp1).empty());
    shoot(window, QStringLiteral("payroll_refused_payment_date"));

    prompter.clear();
    // The 10th itself is accepted: the limit in the message is inclusive.
    enterInto("DateEdit1", QStringLiteral("20170110"));
    enterInto("MaskEdit4", kEmp1);
    ASSERT_TRUE(w.loaded()) << prompter.messageTexts().join('|').toStdString();
    click("BitBtn11");
    EXPECT_FALSE(storedOf(kEmp1).empty());
}

TEST_F(PayrollWindows, GroupModeWalksTheWorkplaceSkippingTheOneWhoLeft) {
    // Workplace 000020 holds three employees: one active, one who left on 15 February 2016, and a
    // third.
    InsertRow(folder, "MHely_001", {{"MH_KOD", "000020"}, {"MH_NEV", "Üzem"}, {"MH_KHKOD", "000077"}});
    const QString first = QStringLiteral("30000000001"), left = QStringLiteral("30000000002"),
                  third = QStringLiteral("30000000003");
    employee(first, {{"DG_MHKOD", "000020"}, {"DG_NEV", "Első Ede"}});
    employee(left, {{"DG_MHKOD", "000020"}, {"DG_NEV", "Kilépett Kata"}, {"DG_KILEPDAT", D(2016, 2, 15)}});
    employee(third, {{"DG_MHKOD", "000020"}, {"DG_NEV", "Harmadik Huba"}});
    employee(kEmp1);  // another workplace's employee is not walked

    TSzamfejtForm& w = payrollWindow(1);
    // In group mode the employee field is disabled; confirming the workplace field loads its first
    // employee.
    EXPECT_FALSE(child<MaskEdit>("MaskEdit4")->isEnabled());
    setPeriod(3, kMarch);
    enterInto("MaskEdit3", QStringLiteral("000020"));
    ASSERT_TRUE(w.loaded()) << prompter.messageTexts().join('|').toStdString();
    EXPECT_EQ(child<MaskEdit>("MaskEdit4")->value(), first);
    EXPECT_EQ(child<QLabel>("Label6")->text(), QStringLiteral("Első Ede"));
    EXPECT_EQ(child<QLabel>("Label5")->text(), QStringLiteral("Üzem"));

    prompter.clear();
    // Saving moves on to the next employee of the workplace; the one who left before March is
    // skipped with a single message.
    click("BitBtn11");  // saved; the one who left is skipped, the third comes
    ASSERT_TRUE(w.loaded());
    EXPECT_EQ(child<MaskEdit>("MaskEdit4")->value(), third);
    EXPECT_EQ(prompter.messageTexts(),
              QStringList{QStringLiteral("Kilépett Kata kilépett 2016.02.15-én: a 2016. március hónapban nem állt "
                                         "munkaviszonyban, ezért a csoportos számfejtés kihagyja. A kilépése után "
                                         "kifizetett jövedelme (például jutalom) a „Számfejtés/Egyedi” ablakban "
                                         "számfejthető.")});

    prompter.clear();
    // BitBtn9 discards the third's month; with nobody left the window empties and saving is
    // disabled, so only the first was stored.
    click("BitBtn9");  // discarded; nobody is left
    EXPECT_FALSE(w.loaded());
    EXPECT_EQ(prompter.messageTexts(), QStringList{QStringLiteral("Nincs több dolgozó!")});
    EXPECT_TRUE(child<MaskEdit>("MaskEdit4")->value().trimmed().isEmpty());
    EXPECT_FALSE(child<QPushButton>("BitBtn11")->isEnabled());
    EXPECT_FALSE(storedOf(first).empty());
    EXPECT_TRUE(storedOf(left).empty());
    EXPECT_TRUE(storedOf(third).empty());
}

// The totals panel shows the employer's cost after the allowances. An employee under 25 (born 1995) on
// 180,000 in March: social contribution tax 180,000 x 27 % = 48,600, its allowance 100,000 x 14.5 % =
// 14,500 (the cap of a day of 8 hours), training contribution 180,000 x 1.5 % = 2,700: "Vállalati
// terhek :" 48,600 - 14,500 + 2,700 = 36,800 (formerly 51,300, the tax before its allowance).
TEST_F(PayrollWindows, TheEmployerChargesShownAreThoseAfterTheAllowances) {
    // A 180000 base wage with the DG_IDOSKORU flag set and a 1995 birth date, the case of the
    // worked numbers above.
    employee(kEmp1, {{"DG_ALAPBER", 180000.0}, {"DG_IDOSKORU", "I"}, {"DG_SZULDAT", EncodeDate(1995, 5, 5)}});
    TSzamfejtForm& w = payrollWindow(0);
    loadMarchOf(kEmp1);
    ASSERT_TRUE(w.loaded()) << prompter.messageTexts().join('|').toStdString();
    MemTable& copy = w.session().workingCopy();
    const auto amount = [&](const char* code) {
        // A code that is not found yields -1, so its absence fails the equality instead of reading
        // another row.
        return copy.locate("SF_JCKOD", QString::fromLatin1(code)) ? copy.fieldByName("SF_OSSZEG").asFloat() : -1;
    };
    EXPECT_DOUBLE_EQ(amount("330"), 48600);
    EXPECT_DOUBLE_EQ(amount("328S"), 14500);
    EXPECT_DOUBLE_EQ(amount("351"), 2700);
    // The allowance of the young and the old alike: its items say so, not "55 év felett" of an
    // employee of 20.
    const auto name = [&](const char* code) {
        return copy.locate("SF_JCKOD", QString::fromLatin1(code)) ? copy.fieldByName("SF_JCNEV").asString() : QString();
    };
    EXPECT_EQ(name("327S"), QStringLiteral("Szocho alap életkor szerinti"));
    EXPECT_EQ(name("328S"), QStringLiteral("Szocho kedv. életkor szerinti"));
    // Label22 shows the employer charges unformatted, 48600 - 14500 + 2700 = 36800.
    EXPECT_EQ(child<QLabel>("Label22")->text(), QStringLiteral("36800"));
    shoot(window, QStringLiteral("payroll_window_employer_charges"));
}

TEST_F(PayrollWindows, ThePayItemDialogProposesTheMinimumBaseOfAnEntrepreneur) {
    employee(kEmp1, {{"DG_BERFORM", "0"}, {"DG_ALKMIN", "6"}, {"DG_VALLALKMINBER", 111000.0}});
    TSzamfejtForm& w = payrollWindow(0);
    loadMarchOf(kEmp1);
    ASSERT_TRUE(w.loaded());
    // What the model alone proposes for the same month.
    PayItemModel alone(w.session().context());
    alone.UjJogcimBeallit(PayItemModel::Mode::New);
    const double proposed = alone.proposedBase();
    ASSERT_GT(proposed, 0);
    QString days, base, amount;
    onItemDialog([&](TUjJogcimForm& d) {
        auto* code = d.findChild<QLineEdit*>(QStringLiteral("MaskEdit1"));
        code->setFocus();
        TypeText(code, QStringLiteral("100"));
        // The code is confirmed with Enter, after which the dialog fills its days, base and
        // minimum base.
        QTest::keyClick(code, Qt::Key_Return);
        EXPECT_EQ(d.model().minimumBase(), alone.minimumBase());
        days = d.findChild<QLineEdit*>(QStringLiteral("DBEdit3"))->text();
        base = d.findChild<QLineEdit*>(QStringLiteral("DBEdit13"))->text();
        amount = d.findChild<QLineEdit*>(QStringLiteral("DBEdit2"))->text();
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("Label13"))->text().isEmpty(), false);
        shoot(&d, QStringLiteral("pay_item_dialog_minimum_base"));
        // Cancelled with BitBtn2 after reading the fields; the checks below run once the click
        // returns from the dialog.
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("BitBtn2")), Qt::LeftButton);
    });
    const int before = w.session().workingCopy().recordCount();
    click("BitBtn5");
    // The base field holds the model's proposed base as plain digits, while the amount is left for
    // the user.
    EXPECT_EQ(base, QString::number(proposed));
    EXPECT_EQ(days.toInt(), 21);  // the workdays of March 2016
    EXPECT_TRUE(amount.isEmpty());
    EXPECT_EQ(w.session().workingCopy().recordCount(), before);  // cancelled: nothing left behind
}

TEST_F(PayrollWindows, APeriodWithOnlyItsStartKeepsTheDialogOpenEvenOnCancel) {
    employee(kEmp1);
    TSzamfejtForm& w = payrollWindow(0);
    loadMarchOf(kEmp1);
    ASSERT_TRUE(w.loaded());
    const int before = w.session().workingCopy().recordCount();
    onItemDialog([this](TUjJogcimForm& d) {
        auto* code = d.findChild<QLineEdit*>(QStringLiteral("MaskEdit1"));
        code->setFocus();
        TypeText(code, QStringLiteral("1901"));
        QTest::keyClick(code, Qt::Key_Return);
        // Only the start date is entered; the end date stays empty.
        typeField(d, "DBDateEdit1", QStringLiteral("20160301"));
        prompter.clear();
        // Escape is refused while the period has only its start, with the from/to message, and the
        // dialog stays open.
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(prompter.messageTexts(),
                  QStringList{QStringLiteral("A 'Tól' mezőnek kisebbnek kel lennie mint az 'Ig' mezőnek!")});
        typeField(d, "DBDateEdit2", QStringLiteral("20160310"));
        // With both dates in place, cancel closes the dialog and the working copy keeps its record
        // count.
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("BitBtn2")), Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
    });
    click("BitBtn5");
    EXPECT_EQ(w.session().workingCopy().recordCount(), before);
}

TEST_F(PayrollWindows, CarriedOverDataIsSavedAndCountedByTheNextMonthsTotals) {
    employee(kEmp1);
    auto* f = new THozottAdatokForm(*dm);
    window = f;
    Activate(f);
    // The carried-over window opens with month "01" and payment date 2016-02-03 already set.
    EXPECT_EQ(child<MaskEdit>("CurrencyEdit1")->value(), QStringLiteral("01"));
    EXPECT_EQ(child<DateEdit>("DateEdit1")->date().value_or(0), D(2016, 2, 3));
    enterInto("MaskEdit4", kEmp1);
    ASSERT_TRUE(f->session().loaded()) << prompter.messageTexts().join('|').toStdString();
    auto* grid = child<DbGrid>("DBGrid1");
    int row = -1;
    // Finds the grid row of item 801; a later match would overwrite an earlier one.
    for (int r = 0; r < grid->model().rowCount(); ++r)
        if (grid->cellText(r, 0) == QLatin1String("801")) row = r;
    ASSERT_GE(row, 0);
    grid->setFocus();
    grid->setCurrentIndex(grid->model().index(row, 2));
    // Writes into column 2 through the model with the edit role, as an edit in the grid would.
    ASSERT_TRUE(grid->model().setData(grid->model().index(row, 2), QStringLiteral("12345.4"), Qt::EditRole));
    click("BitBtn11");
    EXPECT_FALSE(f->session().loaded());
    const std::vector<Record> stored = storedOf(kEmp1);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].text("SF_JCKOD"), QStringLiteral("801"));
    // The stored row is the single 801 row, with row number 8001 and the exact amount.
    EXPECT_EQ(stored[0].integer("SF_SORSZAM"), 8001);
    EXPECT_DOUBLE_EQ(stored[0].number("SF_OSSZEG"), 12345.4);

    // The engine's own February load counts the carried amount in the pension-liable total, as
    // item 801 was seeded with JC_NYJKOT set.
    ASSERT_TRUE(session->load(kEmp1, 2, D(2016, 2, 29)));
    EXPECT_DOUBLE_EQ(session->context().totals().pensionLiableAmount, 12345.4);
}

TEST_F(PayrollWindows, TheRepairToolRecodesTheDiscountOfAJanuaryEntrant) {
    // The first employee joined on 15 January 2016 and has a 327L discount stored for January; the
    // second, employed all month, has the same discount.
    employee(kEmp1, {{"DG_BELEPDAT", D(2016, 1, 15)}, {"DG_NEV", "Belépő Béla"}});
    employee(kEmp2);  // employed all January, no absence: kept
    storeRow(kEmp1, 1, D(2016, 1, 31), "327L", 4500, {{"SF_JCNEV", "Kedvezmény L"}, {"SF_DGMHKOD", "000010"}});
    storeRow(kEmp1, 1, D(2016, 1, 31), "100", 200000, {{"SF_DGMHKOD", "000010"}});
    storeRow(kEmp2, 1, D(2016, 1, 31), "327L", 4500, {{"SF_JCNEV", "Kedvezmény L"}, {"SF_DGMHKOD", "000010"}});
    auto* f = new TSzervizJavForm(*dm);
    window = f;
    Activate(f);
    ASSERT_TRUE(child<QPushButton>("BitBtn1")->isEnabled());
    // BitBtn1 starts the repair; the list gets one line per recoded discount and a closing success
    // line.
    click("BitBtn1");
    auto* list = child<QListWidget>("ListBox1");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(),
              QStringLiteral("Törzsszám: 12345678901 / Név: Belépő Béla / Hónap: 1 / Hibás kedvezmény: Kedvezmény L"
                             " / Hibás kedvezmény összege: 4500"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("A javítás sikeresen befejeződött!"));
    EXPECT_EQ(child<QPushButton>("BitBtn1")->text(), QStringLiteral("Javítás"));
    QStringList codes1, codes2;
    for (const Record& r : storedOf(kEmp1)) codes1 << r.text("SF_JCKOD");
    for (const Record& r : storedOf(kEmp2)) codes2 << r.text("SF_JCKOD");
    codes1.sort();
    // The entrant's discount is recoded to 999X while the other employee's 327L is left as it was.
    EXPECT_EQ(codes1, (QStringList{"100", "999X"}));
    EXPECT_EQ(codes2, QStringList{"327L"});
    shoot(window, QStringLiteral("repair_tool"));
}

TEST_F(PayrollWindows, TheRepairToolCannotStartOnAnEmptyPayrollTable) {
    auto* f = new TSzervizJavForm(*dm);
    window = f;
    Activate(f);
    // With no stored payroll row the start button is disabled.
    EXPECT_FALSE(child<QPushButton>("BitBtn1")->isEnabled());
}

// ---- the header fields' pick lists, the close questions, the cut-off day's proposals

// Answers the next pick list of that kind by walking its grid to the row whose first column is `code`.
template <class Pick>
void ChooseRow(const QString& code, QStringList* shown = nullptr) {
    // Scheduled before the key that opens the pick list; `template` is needed since the pick type
    // is a template parameter.
    QTimer::singleShot(0, [code, shown] {
        auto* pick = qobject_cast<Pick*>(QApplication::activeModalWidget());
        ASSERT_NE(pick, nullptr) << "no pick list";
        auto* rows = pick->template findChild<DbGrid*>();
        ASSERT_NE(rows, nullptr);
        // When asked, every shown first-column value is collected, so a test can check what the
        // list offered.
        if (shown)
            for (int r = 0; r < rows->rowCountShown(); ++r)
                shown->append(rows->cellText(r, 0).trimmed());
        rows->setFocus();
        // Moves down at most once per shown row until the current row's first column is `code`,
        // then asserts it was found and chooses it with Enter.
        for (int i = 0; i < rows->rowCountShown() && rows->cellText(rows->currentRowShown(), 0).trimmed() != code; ++i)
            QTest::keyClick(rows, Qt::Key_Down);
        ASSERT_EQ(rows->cellText(rows->currentRowShown(), 0).trimmed(), code);
        QTest::keyClick(rows, Qt::Key_Return);
    });
}

TEST_F(PayrollWindows, F2InTheEmployeeFieldPicksAnEmployeeAndLoadsHisMonth) {
    employee(kEmp1);
    employee(kEmp2, {{"DG_NEV", "Második Márta"}});
    TSzamfejtForm& w = payrollWindow(0);
    setPeriod(3, kMarch);
    auto* number = child<MaskEdit>("MaskEdit4");
    number->setFocus();
    ChooseRow<TKivalasztForm>(kEmp2);
    // F2 in the employee field opens the employee pick list; choosing a row loads the month of
    // that employee.
    QTest::keyClick(number, Qt::Key_F2);
    ASSERT_TRUE(w.loaded()) << prompter.messageTexts().join('|').toStdString();
    EXPECT_EQ(number->value(), kEmp2);
    // The workplace field and its name label are filled from the chosen employee's record.
    EXPECT_EQ(child<MaskEdit>("MaskEdit3")->value(), QStringLiteral("000010"));
    EXPECT_EQ(child<QLabel>("Label6")->text(), QStringLiteral("Második Márta"));
    EXPECT_EQ(child<QLabel>("Label5")->text(), QStringLiteral("Központ"));
    EXPECT_GT(w.session().workingCopy().recordCount(), 0);
    EXPECT_EQ(w.session().workingCopy().fieldByName("SF_DGTORZSSZAM").asString(), kEmp2);
}

TEST_F(PayrollWindows, F2InTheWorkplaceFieldPicksAWorkplaceAndLoadsItsFirstEmployee) {
    InsertRow(folder, "MHely_001", {{"MH_KOD", "000020"}, {"MH_NEV", "Üzem"}, {"MH_KHKOD", "000077"}});
    employee(kEmp1);
    employee(QStringLiteral("30000000001"), {{"DG_MHKOD", "000020"}, {"DG_NEV", "Első Ede"}});
    TSzamfejtForm& w = payrollWindow(1);
    setPeriod(3, kMarch);
    auto* place = child<MaskEdit>("MaskEdit3");
    place->setFocus();
    ChooseRow<TKivalasztForm>(QStringLiteral("000020"));
    // F2 in the workplace field opens the workplace pick list; in group mode choosing one loads
    // its first employee.
    QTest::keyClick(place, Qt::Key_F2);
    ASSERT_TRUE(w.loaded()) << prompter.messageTexts().join('|').toStdString();
    EXPECT_EQ(place->value(), QStringLiteral("000020"));
    EXPECT_EQ(child<QLabel>("Label5")->text(), QStringLiteral("Üzem"));
    EXPECT_EQ(child<MaskEdit>("MaskEdit4")->value(), QStringLiteral("30000000001"));
    EXPECT_EQ(child<QLabel>("Label6")->text(), QStringLiteral("Első Ede"));
}

// F3 lists only the employees without a stored row in the month of the month field.
TEST_F(PayrollWindows, F3OffersTheEmployeesNotYetComputedInTheMonth) {
    employee(kEmp1);
    employee(kEmp2, {{"DG_NEV", "Második Márta"}});
    // The first employee's March is computed and saved through the engine, so only he has stored
    // rows.
    ASSERT_TRUE(session->load(kEmp1, 3, kMarch));
    ASSERT_TRUE(session->save());
    ASSERT_FALSE(storedOf(kEmp1).empty());
    struct Case {
        int month;
        DateTime date;
        QStringList offered;
    };
    // March offers only the second employee; April, where nobody is stored yet, offers both.
    const Case cases[] = {{3, kMarch, {kEmp2}}, {4, EncodeDate(2016, 4, 30), {kEmp2, kEmp1}}};
    for (const Case& c : cases) {
        // A fresh window per case, so each pick list starts from the case's own month.
        delete window;
        window = nullptr;
        prompter.clear();
        TSzamfejtForm& w = payrollWindow(0);
        setPeriod(c.month, c.date);
        auto* number = child<MaskEdit>("MaskEdit4");
        number->setFocus();
        QStringList shown;
        ChooseRow<TKivalasztSQLForm>(kEmp2, &shown);
        QTest::keyClick(number, Qt::Key_F3);
        shown.sort();
        QStringList expected = c.offered;
        expected.sort();
        EXPECT_EQ(shown, expected) << "month " << c.month;
        ASSERT_TRUE(w.loaded()) << "month " << c.month << ": " << prompter.messageTexts().join('|').toStdString();
        EXPECT_EQ(number->value(), kEmp2);
        EXPECT_EQ(child<QLabel>("Label6")->text(), QStringLiteral("Második Márta"));
        EXPECT_EQ(child<MaskEdit>("MaskEdit3")->value(), QStringLiteral("000010"));
    }
}

// The question asked on leaving when no month is loaded, and the one asked when a loaded month
// would be dropped.
const QString kLeaveQuestion = QStringLiteral("Valóban kilép a számfejtésből?");
const QString kUnsavedQuestion =
    QStringLiteral("Valóban rögzítés nélkül szeretne kilépni a számfejtésből?\n\n"
                   "Rögzítés néküli kilépés esetén az aktuális módosításokat nem tárolja el a számítógép!");

TEST_F(PayrollWindows, LeavingWithNothingLoadedAsksWhetherToLeave) {
    // Leaving is tried by button and by Esc; each round starts from a fresh window.
    for (const bool byEsc : {false, true}) {
        delete window;
        window = nullptr;
        prompter.clear();
        TSzamfejtForm& w = payrollWindow(0);
        auto leave = [&] {
            if (byEsc)
                QTest::keyClick(child<MaskEdit>("CurrencyEdit1"), Qt::Key_Escape);
            else
                click("BitBtn10");
        };
        child<MaskEdit>("CurrencyEdit1")->setFocus();
        // No keeps the window open; the Yes preset below lets the same action close it.
        prompter.answerMessage(MbNo);
        leave();
        EXPECT_EQ(prompter.messageTexts(), QStringList{kLeaveQuestion}) << (byEsc ? "Esc" : "button");
        EXPECT_TRUE(w.isVisible());
        prompter.answerMessage(MbYes);
        leave();
        EXPECT_FALSE(w.isVisible()) << (byEsc ? "Esc" : "button");
    }
}

TEST_F(PayrollWindows, LeavingALoadedMonthAsksOnlyWhetherToDropTheChanges) {
    employee(kEmp1);
    TSzamfejtForm& w = payrollWindow(0);
    loadMarchOf(kEmp1);
    ASSERT_TRUE(w.loaded());
    prompter.clear();
    prompter.answerMessage(MbNo);
    click("BitBtn10");
    // With a month loaded only the drop-the-changes question is asked, not the leave question.
    EXPECT_EQ(prompter.messageTexts(), QStringList{kUnsavedQuestion});
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.loaded());
    prompter.clear();
    prompter.answerMessage(MbYes);
    click("BitBtn10");
    EXPECT_EQ(prompter.messageTexts(), QStringList{kUnsavedQuestion});
    EXPECT_FALSE(w.isVisible());
    // Leaving after Yes closes the window without storing the month.
    EXPECT_TRUE(storedOf(kEmp1).empty());
}

// The cut-off day ("0"/"30" of the value sets) gives the payment date proposed when the month is left;
// a cut-off of 10 or more never moves the month shown at the start.
TEST_F(PayrollWindows, TheCutOffDayProposesThePaymentDateOfTheMonth) {
    struct Case {
        const char* cutOff;  // nullptr: no setting row
        int month;
        DateTime proposed;
    };
    // Traced: no row or an empty value acts as 31, giving the month's last day (2016-02-29,
    // 2016-04-30); 5 with month 12 gives 2017-01-05; 15 and 19 land in the next month, 20 in the
    // month itself; 31 with month 6 gives the 30th.
    const Case cases[] = {
        {nullptr, 2, EncodeDate(2016, 2, 29)}, {"31", 4, EncodeDate(2016, 4, 30)}, {"", 4, EncodeDate(2016, 4, 30)},
        {"5", 3, EncodeDate(2016, 4, 5)},      {"15", 3, EncodeDate(2016, 4, 15)}, {"20", 3, EncodeDate(2016, 3, 20)},
        {"19", 1, EncodeDate(2016, 2, 19)},    {"31", 6, EncodeDate(2016, 6, 30)}, {"5", 12, EncodeDate(2017, 1, 5)},
    };
    const auto db = Database::open(folder);
    for (const Case& c : cases) {
        const std::string name = std::string(c.cutOff ? c.cutOff : "none") + "/" + std::to_string(c.month);
        delete window;
        window = nullptr;
        // The setting row is removed each round, so a case without a cut-off has no row at all.
        db->exec(QStringLiteral("DELETE FROM Ertekkeszlet_001 WHERE EK_TIPUS = '0' AND EK_ERTEK = '30'"));
        if (c.cutOff)
            db->exec(QStringLiteral("INSERT INTO Ertekkeszlet_001 (EK_TIPUS, EK_ERTEK, EK_ERTEKNEV, EK_ERTEKCHAR) "
                                    "VALUES ('0', '30', 'Fordulónap', ?)"),
                     {QString::fromLatin1(c.cutOff).isEmpty() ? QVariant() : QVariant(QString::fromLatin1(c.cutOff))});
        payrollWindow(0);
        // The value the window is expected to act on: the number given, or 31 when there is no row
        // or an empty one.
        const int cut = c.cutOff && *c.cutOff ? QString::fromLatin1(c.cutOff).toInt() : 31;
        if (cut >= 10) {
            EXPECT_EQ(child<MaskEdit>("CurrencyEdit1")->value().toInt(), QDate::currentDate().month()) << name;
        }
        // Confirming the month field with Enter is what makes the window propose the payment date.
        enterInto("CurrencyEdit1", QStringLiteral("%1").arg(c.month, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(child<DateEdit>("DateEdit1")->date().value_or(0), c.proposed) << name;
    }
}

}  // namespace
}  // namespace dv::test
