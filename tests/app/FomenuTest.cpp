// The main window driven for real (offscreen): the start-up sequence on a fresh, a damaged and an
// unreachable database, the menu's states, the large buttons, the log entry and the layout.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QPushButton>
#include <QStyle>
#include <QSet>
#include <QTemporaryFile>

#include "platform/ui/DesignGeometry.h"
#include "app/Fomenu.h"
#include "app/MainButtonIcons.h"
#include "backup/StagingFolder.h"
#include "core/Catalogue.h"
#include "core/DataModule1.h"
#include "core/EngineSetup.h"
#include "core/Paths.h"
#include "core/ProgramLog.h"
#include "core/YearDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/Paths.h"
#include "platform/db/Table.h"
#include "platform/files/WholeFile.h"
#include "platform/text/CodePage.h"
#include "platform/ui/Application.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/WindowRegistry.h"
#include "support/ChildProcess.h"
#include "support/RecordingPrompter.h"
#include "support/TempHome.h"

using namespace dv;

namespace {

// Every window a menu entry or a large button can open.
const QStringList kWindows = {
    "TCegKivalForm",
    "TTorzskezCegekForm",
    "TTorzskezKifhelyForm",
    "TTorzskezMhelyForm",
    "TTorzskezDolgozoForm",
    "TTorzskezJogcimForm",
    "TTorzskezRJogcimForm",
    "THozottAdatokForm",
    "TSzamfejtForm(0)",
    "TSzamfejtForm(1)",
    "TList_BerlapForm",
    "TList_JogcimForm",
    "TList_MNYPForm",
    "TList_CimletjegyzForm",
    "TList_MNYPbevallForm",
    "TList_EVMNYPbevallForm",
    "TList_KifizForm",
    "TList_KifizJarulForm",
    "TList_JogcimOsszForm",
    "TList_JarulOsszForm",
    "TList_KoltsFelosztForm",
    "TList_BevalSegForm",
    "TList_BevEllForm",
    "TList_FokfelForm",
    "TList_UtalTetelForm",
    "TList_MunkidoKedvOsszForm",
    "TList_StatForm",
    "TList_AdatlapForm",
    "TList_BerkartonForm",
    "TList_FogligForm",
    "TList_SzabForm",
    "TList_SzabKerFelhForm",
    "TList_NYENYIForm",
    "TList_MunkigForm",
    "TList_MunkidoKedvForm",
    "TList_PenztarAdatszForm",
    "TList_EKHOigazolasForm",
    "TList_EFOigazolasForm",
    "TSzervizNaptarForm",
    "TSzervizErtekkeszletForm",
    "TList_CsalkedvNyilForm",
    "TList_AdoelolegElsoHazasNyilForm",
    "TList_AdoelolegSzamNyilForm",
    "TList_AdoelolegKedvNyilForm",
    "TUtalModForm",
    "TNyugPModForm",
    "TBankiUtForm",
    "TBankiUtMKBForm",
    "TBankiUtBPBForm",
    "TEvgyONYPadatszolgForm",
    "TMNYPadatszolgForm",
    "TNYENYIadatszolgForm",
    "TSzervizJavForm",
    "TMentesZipForm",
    "TList_NyilatForm",
    "TAdo_M30osszForm",
    "TAdo_M30modForm",
    "TAdo_K30osszForm",
    "TAdo_K30modForm",
    "TAdo_K32modForm",
    "TList_M30Form",
    "TList_K30Form",
    "TAdo_AdatszolgForm",
    "TAdo_NyilatRogForm",
    "TAdo_M292modForm",
    "TAdo_M294modForm",
    "TAdo_M29osszForm",
    "TAdo_M29modForm",
    "TList_M29Form",
    "TMABosszesitesForm",
    "TMABForm",
    "TMABOSZosszesitesForm",
    "TMABOSZForm",
    "TMABadatszForm",
    "TMABEVadatszForm",
    "TMABadatszSzakkepzesiForm",
};

// Every named menu entry expected to be invisible on a new window; MenuStartingStatesAndCaptions
// compares the window's hidden entries with exactly this set, so an entry shown or hidden in the
// window must be moved in or out of this list too.
const QStringList kHidden = {
    "MNU_LIST_Kifiz_MNYP",
    "MNU_LIST_Kifiz_MNYPbevall",
    "MNU_LIST_Kifiz_EVMNYPbevall",
    "MNU_LIST_Ossz_KoltsFel",
    "MNU_LIST_Ossz_UtalTetel",
    "MNU_LIST_Eseti_PenztarVal",
    "MNU_Szerviz_MNYPadatszolg",
    "MNU_Szerviz_NYENYIadatszolg",
    "MNU_Szerviz_Jav",
    "MNU_Ado_K30ossz",
    "MNU_Ado_K30mod",
    "MNU_Ado_K32mod",
    "MNU_Ado_LIST_K30",
    "MNU_Ado_AdatszolgK",
    "MNU_Ado_Adost",
    "MNU_MAdo_MABadatszSzakkepzesi",
};

// Turns a list into a set so an expected group of entry names can be compared with what the window
// reports without regard to order; duplicate names collapse into one.
QSet<QString> Set(const QStringList& l) {
    return QSet<QString>(l.begin(), l.end());
}

// Renders a set for failure messages: the names are sorted before joining because a QSet's
// iteration order is unspecified, so the same set always prints the same way, for example {"b",
// "a"} as "a, b".
std::string Str(const QSet<QString>& s) {
    QStringList l(s.begin(), s.end());
    l.sort();
    return l.join(", ").toStdString();
}

// Fixture for the main window: HomeTest provides the home and year folders each test works in, and
// every window in kWindows is registered to a recorder, so triggering an entry or button never
// opens a real window but adds the window's name to opened, which the tests then compare.
class FomenuTest : public test::HomeTest {
protected:
    // Each registered callback captures this fixture and the name it stands for; a test that
    // registers a name again, or removes one, does so after this has run.
    void SetUp() override {
        for (const QString& name : kWindows)
            WindowRegistry::instance().add(name, [this, name] { opened << name; });
    }
    // The window is destroyed before the registry is emptied, and every registered name is
    // removed, those a test added as well, so no callback holding this fixture or a test's local
    // variable is left registered and the next SetUp starts from the kWindows names alone.
    void TearDown() override {
        window.reset();
        for (const QString& name : WindowRegistry::instance().names())
            WindowRegistry::instance().remove(name);
    }

    // Creates the window, shows it and lets the queued start-up run.
    TFomenuForm& start(StartupServices* services = nullptr) {
        // The new window is constructed before the assignment destroys any earlier one;
        // NoUserNameEndsTheProgram resets window itself between its rounds.
        window = std::make_unique<TFomenuForm>(dm, services);
        window->resize(1024, 768);
        window->show();
        // The tests read startupRan, endRequested, the recorded prompts and opened right after
        // this one pass of the event loop.
        QApplication::processEvents();
        return *window;
    }
    // Builds the window without showing it or running the event loop, for tests of menus, buttons,
    // captions and layout; SingleCompanyIsOpenedDirectly and
    // CompanyMadeInTheMaintenanceWindowIsOpened show it themselves once they have replaced
    // selectCompanyStep.
    TFomenuForm& create() {
        window = std::make_unique<TFomenuForm>(dm);
        return *window;
    }

    // A missing name is recorded as a non-fatal failure carrying the name, and nullptr is still
    // handed back to the caller.
    QAction* action(const QString& name) const {
        QAction* a = window->findChild<QAction*>(name);
        EXPECT_NE(a, nullptr) << name.toStdString();
        return a;
    }
    // Unlike action, a missing menu is not reported here; the caller simply receives nullptr.
    QMenu* menu(const QString& name) const { return window->findChild<QMenu*>(name); }
    // Entries the user can choose: visible, enabled, under an enabled top-level item.
    QSet<QString> choosable() const {
        QSet<QString> result;
        // A menu whose own item is disabled is skipped whole, so an entry enabled under a disabled
        // item is left out: MNU_MAdo_MABosszesites is enabled on a new window but absent from this
        // set while MNU_MAdo is off.
        for (QMenu* m : window->findChildren<QMenu*>()) {
            if (!m->menuAction()->isEnabled()) continue;
            for (QAction* a : m->actions())
                if (!a->isSeparator() && a->isVisible() && a->isEnabled()) result << a->objectName();
        }
        return result;
    }
    // Collects every enabled entry that opens no submenu, whatever the state of the item above it;
    // the reduced-mode and company-switch tests compare this set, and hidden entries drop out of
    // it because Qt reports invisible actions as disabled.
    QSet<QString> enabledEntries() const {
        QSet<QString> result;
        for (QMenu* m : window->findChildren<QMenu*>())
            for (QAction* a : m->actions())
                if (!a->menu() && a->isEnabled()) result << a->objectName();
        return result;
    }

    // Reads the stored user name straight from the year database: the Ertekkeszlet row whose
    // EK_TIPUS is "0" and EK_ERTEK is "02", field EK_ERTEKCHAR. A failed locate is only a
    // non-fatal expectation, so the read still runs and the test goes on.
    QString storedUserName() const {
        Table t;
        t.setDatabaseName(YearFolder());
        t.setTableName(QStringLiteral("Ertekkeszlet"));
        t.open();
        EXPECT_TRUE(
            t.locate(QStringLiteral("EK_TIPUS;EK_ERTEK"), {QStringLiteral("0"), QStringLiteral("02")}));
        const QString name = t.fieldByName(QStringLiteral("EK_ERTEKCHAR")).asString();
        t.close();
        return name;
    }
    // Does ahead of the window what its first start does, the alias and the year database, so a
    // test can write rows before start. The ASSERT only returns from this helper; Google Test lets
    // the calling test continue after a fatal failure inside a subroutine.
    void prepareYear() {
        EnsureParadoxAlias(CurrentAlias(), YearFolder());
        ASSERT_TRUE(CreateYearDatabaseIfMissing(YearFolder()));
    }
    // Writes the same row storedUserName reads; with a name stored here the start asks no name, as
    // StoredNameWithBlanksIsUsedUnchanged checks.
    void setUserName(const QString& name) {
        Table t;
        t.setDatabaseName(YearFolder());
        t.setTableName(QStringLiteral("Ertekkeszlet"));
        t.open();
        ASSERT_TRUE(
            t.locate(QStringLiteral("EK_TIPUS;EK_ERTEK"), {QStringLiteral("0"), QStringLiteral("02")}));
        t.edit();
        t.fieldByName(QStringLiteral("EK_ERTEKCHAR")).setAsString(name);
        t.post();
        t.close();
    }
    // Appends one company with the given code, fixed names and a fixed tax number. In these tests
    // the number of companies decides the start-up's next step: none opens TTorzskezCegekForm, one
    // goes straight to selectCompanyStep with its code, two or more open TCegKivalForm.
    void addCompany(const QString& code) {
        Table t;
        t.setDatabaseName(YearFolder());
        t.setTableName(QStringLiteral("Cegek"));
        t.open();
        t.append();
        t.fieldByName(QStringLiteral("CG_KOD")).setAsString(code);
        t.fieldByName(QStringLiteral("CG_NEV")).setAsString(QStringLiteral("Próba Kft. ") + code);
        t.fieldByName(QStringLiteral("CG_RNEV")).setAsString(QStringLiteral("Próba"));
        t.fieldByName(QStringLiteral("CG_ADOSZAM")).setAsString(QStringLiteral("12345678211"));
        t.post();
        t.close();
    }

    TDM1 dm;  // the program's data module, as main hands it to the window
    // Holds the answers queued with answerInput and the requests the window made, read back
    // through prompts(), messageTexts() and lastMessage(); an answer must be queued before the
    // step that asks for it.
    test::RecordingPrompter prompts;
    // Owned here so TearDown can destroy the window before the registry is cleared; a test that
    // needs a fresh window within one test resets it.
    std::unique_ptr<TFomenuForm> window;
    // Window names in the order their registered callbacks ran; tests clear it before each case
    // they compare.
    QStringList opened;
};

}  // namespace

TEST_F(FomenuTest, FreshHomeCreatesTheYearDatabaseAndStoresTheTypedNameUntrimmed) {
    // The name is answered before start because it is asked while start runs the event loop; the
    // blanks around it must reach the database untouched.
    prompts.answerInput(QStringLiteral("  Kiss Anna "));
    TFomenuForm& w = start();
    EXPECT_TRUE(w.startupRan());
    EXPECT_TRUE(QFile::exists(YearFolder() + QLatin1Char('/') + QLatin1String(kDatabaseFileName)));
    // The name question must be the last request recorded, with its caption and prompt text as
    // checked below.
    ASSERT_FALSE(prompts.prompts().empty());
    const auto& asked = prompts.prompts().back();
    ASSERT_EQ(asked.kind, test::RecordedPrompt::Input);
    EXPECT_EQ(asked.input.caption, QStringLiteral("Felhasználó"));
    EXPECT_EQ(asked.input.prompt, QStringLiteral("Felhasználó neve :"));
    EXPECT_EQ(storedUserName(), QStringLiteral("  Kiss Anna "));
    EXPECT_FALSE(w.endRequested());
    EXPECT_FALSE(w.isReducedMode());
    EXPECT_TRUE(w.isVisible());
    // No company yet: the company maintenance window is offered.
    EXPECT_EQ(opened, QStringList{QStringLiteral("TTorzskezCegekForm")});
    // The first start also switched LOCAL SHARE on and made the alias.
    EXPECT_TRUE(BdeLocalShareOn());
    EXPECT_EQ(AliasPath(CurrentAlias()), YearFolder());
}

TEST_F(FomenuTest, NoUserNameEndsTheProgram) {
    // Three ways of giving no name: cancelling, an empty answer and an answer made only of blanks.
    // Blanks alone count as no name, while blanks around a name are kept, as the test above shows.
    const std::optional<QString> answers[] = {std::nullopt, QString(), QStringLiteral("    ")};
    for (const auto& answer : answers) {
        // Each round starts with no recorded requests and only its own answer queued.
        prompts.clear();
        prompts.answerInput(answer);
        TFomenuForm& w = start();
        // Labels each failure with the answer in quotes, or with the word cancel.
        const QString label =
            answer ? QStringLiteral("'") + *answer + QStringLiteral("'") : QStringLiteral("cancel");
        EXPECT_TRUE(w.endRequested()) << label.toStdString();
        EXPECT_FALSE(w.isVisible()) << label.toStdString();
        // The row must still be readable and its name empty after the program has ended.
        EXPECT_EQ(storedUserName(), QString()) << label.toStdString();
        EXPECT_TRUE(opened.isEmpty()) << label.toStdString() << ": no company choice after the end";
        // Destroyed here so each round's window is gone before the next start builds another.
        window.reset();
    }
}

// Programs of this workstation killed while exporting or backing up left their temporary copy and their
// staging folder behind; the start removes those, and keeps what a running program still works on.
TEST_F(FomenuTest, StartRemovesWhatKilledProgramsLeftAndKeepsWhatRunningOnesWrite) {
    // A year with a stored name and one company, so the start asks nothing.
    prepareYear();
    setUserName(QStringLiteral("Nagy Béla"));
    addCompany(QStringLiteral("001"));
    const QString exports = home.file(QStringLiteral("ADATSZLG/2016/BankiUtOTP"));
    ASSERT_TRUE(QDir().mkpath(exports));
    // A finished earlier export at the path the killed writer was replacing: after the cleanup it
    // must still hold its old bytes, so only the writer's temporary goes.
    const QString transfer = exports + QStringLiteral("/M1234567.051");
    {
        QFile old(transfer);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("korabbi");
    }
    // Builds the job run in a child process: a WholeFileWriter for the given path writes 20000
    // bytes and overwrites the first, then the child reports the writer's temporary path and keeps
    // the writer unfinished.
    auto exporting = [](const QString& path) {
        return [path] {
            auto* w = new WholeFileWriter(path);  // killed before it finishes
            w->write(QByteArray(20000, 'x'));
            w->overwrite(0, "y");
            return w->temporaryPath();
        };
    };
    // The child makes a staging folder under the year folder, puts a 20000-byte file in it and
    // reports the folder; an empty answer means the file could not be made.
    auto backingUp = [] {
        auto* staging = new StagingFolder(YearFolder());
        QFile f(staging->filePath(QStringLiteral("Dovrima.db")));
        if (!f.open(QIODevice::WriteOnly)) return QString();
        f.write(QByteArray(20000, 'x'));
        return staging->path();
    };
    // Each StoppedChild runs its job in a separate process and keeps it alive; killing two of them
    // leaves their files behind with no live owner, while the other two remain as programs still
    // at work.
    test::StoppedChild killedExport(exporting(transfer));
    test::StoppedChild runningExport(exporting(home.file(QStringLiteral("ADATSZLG/2016/NY001.xml"))));
    test::StoppedChild killedBackup(backingUp);
    test::StoppedChild runningBackup(backingUp);
    killedExport.kill();
    killedBackup.kill();
    // All four leftovers must exist before the start, or the checks after it would prove nothing.
    for (const auto* c : {&killedExport, &runningExport})
        ASSERT_TRUE(QFile::exists(c->answer())) << c->answer().toStdString();
    for (const auto* c : {&killedBackup, &runningBackup})
        ASSERT_TRUE(QDir(c->answer()).exists()) << c->answer().toStdString();
    // Left a while ago: a temporary only just made is given a minute, since a machine cloned from this one
    // (the same host name) may be writing it under a process id this one cannot see.
    {
        // Setting the time needs the file open; it is moved back an hour, well past the minute a
        // fresh temporary is given. The killed backup's staging folder is not backdated and is
        // still expected to go.
        QFile left(killedExport.answer());
        ASSERT_TRUE(left.open(QIODevice::ReadWrite));
        ASSERT_TRUE(left.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }

    // The cleanup runs during the start-up.
    start();
    EXPECT_FALSE(QFile::exists(killedExport.answer()));
    EXPECT_FALSE(QDir(killedBackup.answer()).exists());
    EXPECT_TRUE(QFile::exists(runningExport.answer()));
    EXPECT_TRUE(QDir(runningBackup.answer()).exists());
    // The finished export keeps its earlier content, "korabbi", byte for byte.
    QFile kept(transfer);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "korabbi");
}

TEST_F(FomenuTest, StoredNameWithBlanksIsUsedUnchanged) {
    prepareYear();
    // Blanks before and after the stored name must survive the start, and no name is asked since
    // one is stored.
    setUserName(QStringLiteral(" Nagy Béla  "));
    addCompany(QStringLiteral("001"));
    addCompany(QStringLiteral("002"));
    TFomenuForm& w = start();
    for (const auto& p : prompts.prompts())
        EXPECT_NE(p.kind, test::RecordedPrompt::Input);
    EXPECT_EQ(storedUserName(), QStringLiteral(" Nagy Béla  "));
    EXPECT_FALSE(w.endRequested());
    // Two companies: the company selection window.
    EXPECT_EQ(opened, QStringList{QStringLiteral("TCegKivalForm")});
}

TEST_F(FomenuTest, SingleCompanyIsOpenedDirectly) {
    prepareYear();
    setUserName(QStringLiteral("Nagy Béla"));
    addCompany(QStringLiteral("004"));
    // create rather than start, so the company step can be replaced before show lets the start-up
    // run; with one company the step receives that company's code and no window is opened.
    TFomenuForm& w = create();
    QStringList selected;
    w.engineServices()->selectCompanyStep = [&](const QString& code) { selected << code; };
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(selected, QStringList{QStringLiteral("004")});
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(FomenuTest, CompanyMadeInTheMaintenanceWindowIsOpened) {
    prepareYear();
    setUserName(QStringLiteral("Nagy Béla"));
    // The callback registered for the maintenance window adds company 009 while it runs; the
    // start-up then selects that company, so the companies are looked at again after the window
    // returns.
    WindowRegistry::instance().add(QStringLiteral("TTorzskezCegekForm"),
                                   [this] { addCompany(QStringLiteral("009")); });
    TFomenuForm& w = create();
    QStringList selected;
    w.engineServices()->selectCompanyStep = [&](const QString& code) { selected << code; };
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(selected, QStringList{QStringLiteral("009")});
}

TEST_F(FomenuTest, DamagedTemplateTableGivesReducedMode) {
    prepareYear();
    // Dropping one column of Dolgozo damages that table while the value-set table stays readable.
    Database::open(YearFolder())->exec(QStringLiteral("ALTER TABLE Dolgozo DROP COLUMN DG_TAJSZ"));
    prompts.answerInput(QStringLiteral("Kiss Anna"));
    TFomenuForm& w = start();

    // The first request is the error box, the second the name question.
    ASSERT_GE(prompts.prompts().size(), 2u);
    const MessageRequest& box = prompts.prompts()[0].message;
    EXPECT_EQ(prompts.prompts()[0].kind, test::RecordedPrompt::Message);
    EXPECT_EQ(box.caption, QStringLiteral("Üzenet"));
    EXPECT_EQ(box.icon, MsgIcon::Error);
    const QString head =
        QStringLiteral("Hiba az adatállományban!\nA program csökkentett módban fog elindulni!\n");
    EXPECT_TRUE(box.text.startsWith(head)) << box.text.toStdString();
    EXPECT_GT(box.text.size(), head.size()) << "the error's own message follows";
    // The value-set table was fine: the user name is still asked, and stored.
    EXPECT_EQ(prompts.prompts()[1].kind, test::RecordedPrompt::Input);
    EXPECT_EQ(storedUserName(), QStringLiteral("Kiss Anna"));

    EXPECT_TRUE(w.isReducedMode());
    EXPECT_FALSE(w.endRequested());
    // Reduced mode shows Label16 with its caption and hides all six large buttons.
    EXPECT_TRUE(w.findChild<QLabel*>(QStringLiteral("Label16"))->isVisible());
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label16"))->text(), QStringLiteral("Csökkentett mód"));
    for (int i = 1; i <= 6; ++i)
        EXPECT_FALSE(w.findChild<QPushButton*>(QStringLiteral("BitBtn%1").arg(i))->isVisible()) << i;
    // Only four entries stay enabled in reduced mode; the top-level items other than MNU_MAdo are
    // still enabled, with nothing choosable beneath most of them.
    EXPECT_EQ(enabledEntries(),
              Set({"MNU_Torzsk_Kilep", "MNU_Szerviz_Ment", "MNU_Segits_Sugo", "MNU_ProgParam"}))
        << Str(enabledEntries());
    for (const char* m : {"MNU_Torzsk", "MNU_Szerviz", "MNU_Segitseg", "MNU_Szamf", "MNU_Ado"})
        EXPECT_TRUE(menu(m)->menuAction()->isEnabled()) << m;
    EXPECT_FALSE(menu("MNU_MAdo")->menuAction()->isEnabled());
    // No company in reduced mode.
    EXPECT_TRUE(opened.isEmpty());

    // Nothing brings the company entries back, and a second call changes nothing.
    w.SetCompanyMenuEnabled(true);
    w.SetTableMenuEnabled(QStringLiteral("M30"), true);
    w.SetMonthlyReturnMenuEnabled(true);
    w.EnterReducedMode();
    EXPECT_EQ(enabledEntries(),
              Set({"MNU_Torzsk_Kilep", "MNU_Szerviz_Ment", "MNU_Segits_Sugo", "MNU_ProgParam"}));
    EXPECT_FALSE(menu("MNU_MAdo")->menuAction()->isEnabled());
}

// Another tool (the sqlite3 shell) switched the year's database to a write-ahead log and keeps it open:
// the start-up says what mode the file is in and what to do, never that another workstation locks it,
// and goes on in reduced mode. Once the tool is gone the file opens again, back in the rollback journal.
TEST_F(FomenuTest, AYearDatabaseHeldInWriteAheadModeIsSaidSoAtTheStart) {
    prepareYear();
    // The path of the year's database file, handed to the child and used in the expected message.
    const QString file = QDir(YearFolder()).filePath(QLatin1String(kDatabaseFileName));
    // The child opens the file with the SQLite library itself, not through Database, switches it
    // to WAL and then stays stopped with the connection open.
    test::StoppedChild tool([file] {
        sqlite3* h = nullptr;
        // A failed open answers "no open", which the ASSERT below then shows instead of "wal".
        if (sqlite3_open_v2(file.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return QStringLiteral("no open");
        QString mode;
        const auto first = [](void* out, int, char** values, char**) {
            *static_cast<QString*>(out) = QString::fromUtf8(values[0]);
            return 0;
        };
        sqlite3_exec(h, "PRAGMA journal_mode=WAL", first, &mode, nullptr);
        sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);  // and keeps it open
        return mode;
    });
    // The switch must have taken before the window starts, or the test would not be about WAL at
    // all.
    ASSERT_EQ(tool.answer(), QStringLiteral("wal"));
    prompts.answerInput(QStringLiteral("Kiss Anna"));
    TFomenuForm& w = start();

    ASSERT_GE(prompts.prompts().size(), 1u);
    // The message is matched whole: the reduced-mode heading followed by WriteAheadLogText with
    // the file's path in native separators.
    EXPECT_EQ(prompts.prompts()[0].message.text,
              QStringLiteral("Hiba az adatállományban!\nA program csökkentett módban fog elindulni!\n") +
                  WriteAheadLogText().arg(QDir::toNativeSeparators(file)));
    // No message may use the wording about another workstation holding a lock.
    for (const QString& text : prompts.messageTexts())
        EXPECT_FALSE(text.contains(QStringLiteral("zárolja"))) << text.toStdString();
    EXPECT_TRUE(w.isReducedMode());

    // Both the tool and the window are gone before the mode is read back through a new connection.
    tool.kill();
    window.reset();
    std::shared_ptr<Database> db = Database::open(YearFolder());
    Statement mode = db->prepare(QStringLiteral("PRAGMA journal_mode"));
    ASSERT_TRUE(mode.step());
    EXPECT_EQ(mode.value(0).toString(), QStringLiteral("delete"));
}

TEST_F(FomenuTest, UnreadableValueSetTableEndsTheStartupInReducedMode) {
    prepareYear();
    // Dropping the value-set table makes both start-up blocks fail, and no user name is asked.
    Database::open(YearFolder())->dropTable(QStringLiteral("Ertekkeszlet"));
    TFomenuForm& w = start();
    // Block A fails on it first, then block B; nothing reads the missing table afterwards.
    const QStringList texts = prompts.messageTexts();
    // Exactly two messages, in this order: the data-file error, then the value-set error.
    ASSERT_EQ(texts.size(), 2) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Hiba az adatállományban!\n")));
    EXPECT_TRUE(texts[1].startsWith(
        QStringLiteral("Hiba az Ertekkeszlet-ben!\nA program csökkentett módban fog elindulni!\n")));
    for (const auto& p : prompts.prompts())
        EXPECT_NE(p.kind, test::RecordedPrompt::Input);
    EXPECT_TRUE(w.isReducedMode());
    EXPECT_FALSE(w.endRequested());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(FomenuTest, AliasThatCannotBeCreatedEndsTheProgram) {
    // The engine configuration cannot be read or written: a folder stands in its place.
    ASSERT_TRUE(QDir().mkpath(EngineConfigPath()));
    // The start must fail before the year database is made and before any name is asked.
    TFomenuForm& w = start();
    const QStringList texts = prompts.messageTexts();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.back(), QStringLiteral("Nem létező Alias!"));
    EXPECT_TRUE(w.endRequested());
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(QFile::exists(YearFolder() + QLatin1Char('/') + QLatin1String(kDatabaseFileName)));
    for (const auto& p : prompts.prompts())
        EXPECT_NE(p.kind, test::RecordedPrompt::Input);
}

TEST_F(FomenuTest, MenuStartingStatesAndCaptions) {
    TFomenuForm& w = create();
    // The title is the program name and year, five blanks, MakerLine(), five blanks and the
    // version.
    EXPECT_EQ(w.windowTitle(),
              QStringLiteral("Dovrima 2016     ") + MakerLine() + QStringLiteral("     v.: 16.062"));
    // Without a company only these nine entries can be chosen.
    EXPECT_EQ(choosable(),
              Set({"MNU_Torzsk_CegKival", "MNU_Torzsk_CG", "MNU_Torzsk_Kilep", "MNU_Szerviz_Naptar",
                   "MNU_Szerviz_NyugPKarb", "MNU_ProgParam", "MNU_ProgNaploz", "MNU_Szerviz_Ment",
                   "MNU_Segits_Sugo"}))
        << Str(choosable());
    EXPECT_FALSE(menu("MNU_MAdo")->menuAction()->isEnabled());
    for (const char* m : {"MNU_Torzsk", "MNU_Szamf", "MNU_LIST_Kifiz", "MNU_LIST_Ossz", "MNU_LIST_Eseti",
                          "MNU_Szerviz", "MNU_Ado", "MNU_Segitseg"}) {
        EXPECT_TRUE(menu(m)->menuAction()->isEnabled()) << m;
        EXPECT_TRUE(menu(m)->menuAction()->isVisible()) << m;
    }
    QSet<QString> hidden;
    // Collects named entries that are hidden and open no submenu; unnamed actions are left out.
    for (QAction* a : w.findChildren<QAction*>())
        if (!a->isVisible() && !a->objectName().isEmpty() && !a->menu()) hidden << a->objectName();
    EXPECT_EQ(hidden, Set(kHidden)) << Str(hidden);
    // Qt disables what it hides; the entry's own state is kept beside it.
    EXPECT_TRUE(action("MNU_Szerviz_Jav")->property("dvAllowed").toBool()) << "hidden, but enabled";
    // dvAllowed is false here but true on MNU_Szerviz_Jav: two hidden entries, one allowed and one
    // not.
    EXPECT_FALSE(action("MNU_LIST_Kifiz_MNYP")->property("dvAllowed").toBool());
    EXPECT_TRUE(action("MNU_MAdo_MABosszesites")->isEnabled()) << "entries enabled under a disabled item";

    const struct {
        const char* name;
        const char* caption;
    } captions[] = {
        {"MNU_LIST_Ossz_BevalSeg", "Bevallás 2016. segédlet"}, {"MNU_LIST_Eseti_NYENYI", "NYENYI 2016"},
        {"MNU_MAdo_MABosszesites", "1608M összesítés"},        {"MNU_MAdo_MABmod", "1608M módosítás"},
        {"MNU_MAdo_MABOSZosszesites", "1608A összesítés"},     {"MNU_MAdo_MABOSZmod", "1608A módosítás"},
        {"MNU_Torzskez_HozottAdatok", "Hozott Adatok"},        {"MNU_Szerviz_BankiUt", "Banki utalás - OTP"},
    };
    // Captions that carry the year or a form number, and two more whose wording is checked.
    for (const auto& c : captions)
        EXPECT_EQ(action(c.name)->text(), QString::fromUtf8(c.caption)) << c.name;
    const struct {
        const char* name;
        const char* caption;
    } tops[] = {{"MNU_Torzsk", "Törzskezelés"},
                {"MNU_Szamf", "Számfejtés"},
                {"MNU_LIST_Kifiz", "Kifizetési listák"},
                {"MNU_LIST_Ossz", "Összesítő listák"},
                {"MNU_LIST_Eseti", "Eseti listák"},
                {"MNU_Szerviz", "Szerviz"},
                {"MNU_Ado", "Adó"},
                {"MNU_MAdo", "Havi adó"},
                {"MNU_Segitseg", "Segítség"}};
    // The top-level items on MainMenu1 must come in exactly the order of tops, and each menu's
    // title must match its caption.
    QStringList order;
    for (QAction* a : w.findChild<QWidget*>(QStringLiteral("MainMenu1"))->actions())
        order << a->objectName();
    QStringList expectedOrder;
    for (const auto& t : tops) {
        expectedOrder << QString::fromLatin1(t.name);
        EXPECT_EQ(menu(t.name)->title(), QString::fromUtf8(t.caption)) << t.name;
    }
    EXPECT_EQ(order, expectedOrder);
    // The named separators between entry groups must exist and be separators.
    for (const char* sep : {"N1", "N8", "N3", "N5", "N4", "N9", "N6", "N7"})
        EXPECT_TRUE(action(sep)->isSeparator()) << sep;
}

TEST_F(FomenuTest, EntryIsLiveOnlyWhileItsWindowIsRegistered) {
    TFomenuForm& w = create();
    (void)w;
    // Removing the registration disables the entry at once, with no call on the window, and
    // triggering it then reaches no callback.
    WindowRegistry::instance().remove(QStringLiteral("TSzervizNaptarForm"));
    EXPECT_FALSE(action("MNU_Szerviz_Naptar")->isEnabled());
    action("MNU_Szerviz_Naptar")->trigger();
    EXPECT_TRUE(opened.isEmpty());

    int runs = 0;
    // Registering again enables it at once; each trigger runs the new callback once, so two
    // triggers make two runs.
    WindowRegistry::instance().add(QStringLiteral("TSzervizNaptarForm"), [&] { ++runs; });
    EXPECT_TRUE(action("MNU_Szerviz_Naptar")->isEnabled());
    action("MNU_Szerviz_Naptar")->trigger();
    action("MNU_Szerviz_Naptar")->trigger();
    EXPECT_EQ(runs, 2);

    // A registered window does not lift the company rule.
    EXPECT_TRUE(WindowRegistry::instance().has(QStringLiteral("TList_BerlapForm")));
    EXPECT_FALSE(action("MNU_LIST_Kifiz_Berlap")->isEnabled());
}

TEST_F(FomenuTest, EntriesAndButtonsOpenTheirWindows) {
    TFomenuForm& w = create();
    // Company entries are switched on first so every case below can be triggered.
    w.SetCompanyMenuEnabled(true);
    const struct {
        const char* entry;
        const char* window;
    } cases[] = {
        {"MNU_Torzsk_CegKival", "TCegKivalForm"}, {"MNU_Torzsk_DG", "TTorzskezDolgozoForm"},
        {"MNU_Szamf_Egyedi", "TSzamfejtForm(0)"}, {"MNU_Szamf_Csop", "TSzamfejtForm(1)"},
        {"MNU_Szerviz_Ment", "TMentesZipForm"},   {"MNU_Ado_AdatszolgM", "TAdo_AdatszolgForm"},
        {"MNU_Torzsk_CG", "TTorzskezCegekForm"},  {"MNU_LIST_Eseti_EFO", "TList_EFOigazolasForm"},
        // The pension funds are common to every company and start empty: their entry is the only way in.
        {"MNU_Szerviz_NyugPKarb", "TNyugPModForm"},
    };
    // Each entry must open exactly one window, its own.
    for (const auto& c : cases) {
        opened.clear();
        action(c.entry)->trigger();
        EXPECT_EQ(opened, QStringList{QString::fromLatin1(c.window)}) << c.entry;
    }
    const char* buttons[] = {"TCegKivalForm", "TTorzskezDolgozoForm", "TSzamfejtForm(0)", "TSzamfejtForm(1)",
                             "TMentesZipForm"};
    // The first five large buttons carry Tag 1 to 5 and open the same windows as the matching
    // entries.
    for (int i = 0; i < 5; ++i) {
        opened.clear();
        auto* b = w.findChild<QPushButton*>(QStringLiteral("BitBtn%1").arg(i + 1));
        EXPECT_EQ(b->property("Tag").toInt(), i + 1);
        b->click();
        EXPECT_EQ(opened, QStringList{QString::fromLatin1(buttons[i])}) << i + 1;
    }
    const char* hints[] = {"Cég kiválasztás",      "Dolgozó", "Egyedi számfejtés",
                           "Csoportos számfejtés", "Mentés",  "Kilépés"};
    // All six buttons, the exit button included, carry their tooltips.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(w.findChild<QPushButton*>(QStringLiteral("BitBtn%1").arg(i + 1))->toolTip(),
                  QString::fromUtf8(hints[i]));
    // The window is shown before the exit button is clicked, so the hidden state afterwards comes
    // from the click.
    w.show();
    QApplication::processEvents();
    w.findChild<QPushButton*>(QStringLiteral("BitBtn6"))->click();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(FomenuTest, F10AndALoneAltOpenTheMainMenu) {
    using Keys = std::vector<std::pair<QEvent::Type, std::pair<int, Qt::KeyboardModifiers>>>;
    const QEvent::Type press = QEvent::KeyPress, release = QEvent::KeyRelease;
    // Each case is a key sequence and whether it must open the menu bar. The lone Alt press
    // carries AltModifier and its release none, as a keyboard reports the modifier key itself; in
    // Alt+F4 a second key comes between press and release, so the Alt is not alone.
    const struct {
        const char* name;
        Keys keys;
        bool opens;
    } cases[] = {
        {"F10", {{press, {Qt::Key_F10, Qt::NoModifier}}, {release, {Qt::Key_F10, Qt::NoModifier}}}, true},
        {"Alt", {{press, {Qt::Key_Alt, Qt::AltModifier}}, {release, {Qt::Key_Alt, Qt::NoModifier}}}, true},
        {"Alt+F4",
         {{press, {Qt::Key_Alt, Qt::AltModifier}},
          {press, {Qt::Key_F4, Qt::AltModifier}},
          {release, {Qt::Key_F4, Qt::AltModifier}},
          {release, {Qt::Key_Alt, Qt::NoModifier}}},
         false},
        {"Shift+F10", {{press, {Qt::Key_F10, Qt::ShiftModifier}}, {release, {Qt::Key_F10, Qt::ShiftModifier}}}, false},
    };
    // Focus on a large button and an active window, so the keys reach a child widget rather than
    // the menu bar.
    TFomenuForm& w = create();
    w.SetCompanyMenuEnabled(true);
    w.show();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
    for (const auto& c : cases) {
        auto* button = w.findChild<QPushButton*>(QStringLiteral("BitBtn1"));
        button->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), button) << c.name;
        for (const auto& [type, key] : c.keys) {
            QKeyEvent e(type, key.first, key.second);
            // Events are sent straight to the focused widget, bypassing the platform's key
            // handling.
            QApplication::sendEvent(QApplication::focusWidget(), &e);
        }
        QApplication::processEvents();
        QMenuBar* bar = w.menuBar();
        // An opened menu bar has its first item active and holds the keyboard focus; otherwise
        // nothing is active and the focus stays on the button.
        if (c.opens) {
            ASSERT_NE(bar->activeAction(), nullptr) << c.name;
            EXPECT_EQ(bar->activeAction()->text(), QStringLiteral("Törzskezelés")) << c.name;
            EXPECT_TRUE(bar->hasFocus()) << c.name;
        } else {
            EXPECT_EQ(bar->activeAction(), nullptr) << c.name;
            EXPECT_EQ(QApplication::focusWidget(), button) << c.name;
        }
        EXPECT_TRUE(opened.isEmpty()) << c.name;
        // Esc leaves the menu, the keyboard back with the window.
        QTest::keyClick(bar, Qt::Key_Escape);
        QApplication::processEvents();
    }
}

TEST_F(FomenuTest, EnterPressesTheFocusedLargeButton) {
    TFomenuForm& w = create();
    w.SetCompanyMenuEnabled(true);
    w.show();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
    // Return, and Enter from the keypad, both press the focused button.
    const struct {
        const char* button;
        int key;
        const char* window;
    } cases[] = {{"BitBtn1", Qt::Key_Return, "TCegKivalForm"},
                 {"BitBtn2", Qt::Key_Enter, "TTorzskezDolgozoForm"},
                 {"BitBtn5", Qt::Key_Return, "TMentesZipForm"}};
    for (const auto& c : cases) {
        opened.clear();
        auto* button = w.findChild<QPushButton*>(QString::fromLatin1(c.button));
        button->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), button) << c.button;
        // Key_Enter is sent with KeypadModifier, as the numeric keypad's Enter key arrives.
        QTest::keyClick(button, Qt::Key(c.key), c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(opened, QStringList{QString::fromLatin1(c.window)}) << c.button;
    }
}

TEST_F(FomenuTest, CompanyAndTablesSwitchTheirEntries) {
    TFomenuForm& w = create();
    // Snapshot of the entries enabled before any switch, compared again after
    // SetCompanyMenuEnabled(false).
    const QSet<QString> atStart = enabledEntries();
    EXPECT_FALSE(action("MNU_Torzsk_KH")->property("dvAllowed").toBool());
    w.SetCompanyMenuEnabled(true);
    // The entry's own state beside the action follows every change, not only the first.
    EXPECT_TRUE(action("MNU_Torzsk_KH")->property("dvAllowed").toBool());
    // Each table name switches its own group of tax entries; M30 is switched off and stays off.
    for (const char* t : {"Nyilat", "M29", "K30", "K32", "M292", "M294"})
        w.SetTableMenuEnabled(t, true);
    w.SetTableMenuEnabled(QStringLiteral("M30"), false);

    for (const char* on : {"MNU_Torzsk_KH", "MNU_Szamf_Egyedi", "MNU_LIST_Ossz_BevalSeg", "MNU_Szerviz_EK",
                           "MNU_Ado_Nyil", "MNU_Ado_NyilRog", "MNU_Ado_Gyerm", "MNU_Ado_M29ossz",
                           "MNU_Ado_M29mod", "MNU_Ado_LIST_M29", "MNU_Ado_AdatszolgM"})
        EXPECT_TRUE(action(on)->isEnabled()) << on;
    // MNU_Ado_AdatszolgK, MNU_Ado_K30ossz, MNU_Ado_Adost and MNU_LIST_Kifiz_MNYP stay disabled
    // even with K30 and the company on: they are among kHidden, and Qt disables what it hides.
    for (const char* off :
         {"MNU_Ado_M30ossz", "MNU_Ado_M30mod", "MNU_Ado_LIST_M30", "MNU_Ado_AdatszolgK", "MNU_Ado_K30ossz",
          "MNU_Ado_Adost", "MNU_LIST_Kifiz_MNYP"})
        EXPECT_FALSE(action(off)->isEnabled()) << off;
    // The monthly item follows only SetMonthlyReturnMenuEnabled, not the company or table
    // switches.
    EXPECT_FALSE(menu("MNU_MAdo")->menuAction()->isEnabled());
    w.SetMonthlyReturnMenuEnabled(true);
    EXPECT_TRUE(menu("MNU_MAdo")->menuAction()->isEnabled());
    // Switching M30 on later enables its entries at once.
    w.SetTableMenuEnabled(QStringLiteral("M30"), true);
    EXPECT_TRUE(action("MNU_Ado_M30ossz")->isEnabled());

    // A failed switch: back to the starting state.
    w.SetCompanyMenuEnabled(false);
    // Switching the company off undoes the table and monthly switches too: the enabled set is
    // again the one taken at the start.
    EXPECT_EQ(enabledEntries(), atStart) << Str(enabledEntries());
    EXPECT_FALSE(action("MNU_Torzsk_KH")->property("dvAllowed").toBool());
    EXPECT_FALSE(menu("MNU_MAdo")->menuAction()->isEnabled());

    // The labels are set independently of the menu state; companyCode returns the code given.
    w.SetCompanyLabels(QStringLiteral("003"), QStringLiteral("Minta Bt."), QStringLiteral("Minta"));
    EXPECT_EQ(w.companyCode(), QStringLiteral("003"));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label4"))->text(), QStringLiteral("Minta Bt."));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label6"))->text(), QStringLiteral("Minta"));
}

TEST_F(FomenuTest, LogEntryFromTheMenuNamesCompanyAndWindows) {
    prepareYear();
    setUserName(QStringLiteral("Kiss Anna"));
    // A stored name, so the start asks nothing and the log entry's answers are the only input
    // requests.
    TFomenuForm& w = start();
    ASSERT_FALSE(w.endRequested());
    // The first entry is cancelled: it is still written, with nothing after the fixed text and
    // with no company set.
    prompts.answerInput(std::nullopt);
    action("MNU_ProgNaploz")->trigger();
    w.SetCompanyLabels(QStringLiteral("005"), QStringLiteral("Cég"), QStringLiteral("C"));
    prompts.answerInput(QStringLiteral("második"));
    action("MNU_ProgNaploz")->trigger();

    QFile f(YearFolder() + QStringLiteral("/Dovrima.log"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The log is stored in Windows-1250 with CRLF line ends.
    const QStringList lines = DecodeWindows1250(f.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 15) << lines.join(" | ").toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" Felhasználó által kért naplózás. ")));
    EXPECT_EQ(lines[1], QStringLiteral("   Cég"));
    // No company yet: the company line is six blanks and nothing else.
    EXPECT_EQ(lines[2], QStringLiteral("      "));
    EXPECT_EQ(lines[3], QStringLiteral("   Ablakok"));
    // The window line may carry -->Active, depending on whether the window is active when the
    // entry is written.
    EXPECT_TRUE(lines[4] == QStringLiteral("      FomenuForm") ||
                lines[4] == QStringLiteral("      FomenuForm-->Active"))
        << lines[4].toStdString();
    EXPECT_EQ(lines[5], QStringLiteral("   Táblák"));
    EXPECT_EQ(lines[6], QString());
    EXPECT_TRUE(lines[7].endsWith(QStringLiteral(" Felhasználó által kért naplózás. második")));
    // The second entry names the company set between the two entries.
    EXPECT_EQ(lines[9], QStringLiteral("      005"));
}

TEST_F(FomenuTest, ParameterDisplayFromTheMenu) {
    prepareYear();
    // The parameter display needs no start-up: in a fresh home no previous year's alias exists, so
    // items 7 and 8 report it missing and its path not reachable.
    TFomenuForm& w = create();
    (void)w;
    action("MNU_ProgParam")->trigger();
    // Two message boxes: the first with its caption checked, the second holding the parameter
    // list.
    ASSERT_EQ(prompts.prompts().size(), 2u);
    EXPECT_EQ(prompts.prompts()[0].message.caption, QStringLiteral("Üzenetkezelő"));
    EXPECT_TRUE(
        prompts.prompts()[1].message.text.contains(QStringLiteral("7. Előző évi Alias létezik : NEM")));
    EXPECT_TRUE(prompts.prompts()[1].message.text.contains(
        QStringLiteral("8. Előző évi Alias PATH : nem hozzáférhető")));
}

TEST_F(FomenuTest, LayoutFollowsTheWindowSize) {
    TFomenuForm& w = create();
    // The window cannot be made smaller than 640 by 480.
    EXPECT_EQ(w.minimumSize(), QSize(640, 480));
    w.show();
    const struct { int width, height; } sizes[] = {{1280, 1000}, {800, 600}, {640, 480}};
    for (const auto& s : sizes) {
        w.resize(s.width, s.height);
        QApplication::processEvents();
        auto* panel3 = w.findChild<QWidget*>(QStringLiteral("Panel3"));
        auto* panel4 = w.findChild<QWidget*>(QStringLiteral("Panel4"));
        auto* exit = w.findChild<QPushButton*>(QStringLiteral("BitBtn6"));
        auto* logo = w.findChild<QLabel*>(QStringLiteral("Image3"));
        // The exit button stays whole at the right edge, the row never overlapping it.
        EXPECT_EQ(exit->x(), panel3->width() - 108) << s.width;
        EXPECT_LE(exit->geometry().right(), panel3->width() - 1) << s.width;
        EXPECT_LT(w.findChild<QPushButton*>(QStringLiteral("BitBtn5"))->geometry().right(), exit->x()) << s.width;
        EXPECT_EQ(exit->y(), 7);
        // Panel3's height and Panel1's, through DesignHeight, do not follow the window size.
        EXPECT_EQ(panel3->height(), 115);
        EXPECT_EQ(w.findChild<QWidget*>(QStringLiteral("Panel1"))->height(), DesignHeight(62));
        // The logo side is panel4's height capped at 600, centred both ways: a panel4 800 wide and
        // 500 high gives side 500, x (800 - 500) / 2 = 150 and y 0.
        const int side = std::min(panel4->height(), 600);
        EXPECT_EQ(logo->size(), QSize(side, side)) << s.width;
        EXPECT_EQ(logo->x(), (panel4->width() - side) / 2);
        EXPECT_EQ(logo->y(), (panel4->height() - side) / 2);
    }
    // A wide window puts the exit button at its right edge; the others stay at their design places.
    w.resize(1280, 1000);
    QApplication::processEvents();
    EXPECT_EQ(w.findChild<QPushButton*>(QStringLiteral("BitBtn6"))->x(),
              w.findChild<QWidget*>(QStringLiteral("Panel3"))->width() - 108);
    // The fifth button stays at its design position, 456, however wide the window.
    EXPECT_EQ(w.findChild<QPushButton*>(QStringLiteral("BitBtn5"))->x(), 456);
}

// The large buttons show the style's own icons, pixel for pixel, in every mode and at a high
// resolution too (the test platform has no icon theme, so the pictures drawn at build time are used).
TEST_F(FomenuTest, LargeButtonsShowTheStylesIcons) {
    TFomenuForm& w = create();
    ASSERT_TRUE(MainButtonIconsPreDrawn(*w.style()));
    // Expected glyph for each button in order, BitBtn1 to BitBtn6.
    const QStyle::StandardPixmap glyphs[] = {
        QStyle::SP_DirHomeIcon,        QStyle::SP_FileDialogDetailedView, QStyle::SP_FileDialogContentsView,
        QStyle::SP_FileDialogListView, QStyle::SP_DialogSaveButton,       QStyle::SP_DialogCloseButton};
    const QIcon::Mode modes[] = {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected};
    for (int i = 0; i < 6; ++i) {
        auto* b = w.findChild<QPushButton*>(QStringLiteral("BitBtn%1").arg(i + 1));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->iconSize(), QSize(48, 48));
        EXPECT_FALSE(b->icon().isNull());
        const QIcon expected = w.style()->standardIcon(glyphs[i]);
        for (const QIcon::Mode mode : modes)
            for (const qreal dpr : {1.0, 2.0}) {
                // Each mode is drawn at 48 pixels and at device pixel ratios 1 and 2, and must
                // match the style's own icon in size, ratio and pixels.
                const QPixmap shown = b->icon().pixmap(QSize(48, 48), dpr, mode);
                const QPixmap style = expected.pixmap(QSize(48, 48), dpr, mode);
                EXPECT_EQ(shown.size(), style.size()) << i << " " << mode << " " << dpr;
                EXPECT_EQ(shown.devicePixelRatio(), style.devicePixelRatio()) << i << " " << mode << " " << dpr;
                // Both images are converted to one format first, so only the pixels are compared,
                // not how they are stored.
                EXPECT_TRUE(shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) ==
                            style.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied))
                    << i << " " << mode << " " << dpr;
            }
        // The sizes the icon offers and a 20-pixel picture must match too, so a smaller request is
        // served as the style serves it.
        EXPECT_EQ(b->icon().actualSize(QSize(48, 48)), expected.actualSize(QSize(48, 48))) << i;
        EXPECT_EQ(b->icon().actualSize(QSize(20, 20)), expected.actualSize(QSize(20, 20))) << i;
        EXPECT_TRUE(b->icon().pixmap(QSize(20, 20)).toImage() == expected.pixmap(QSize(20, 20)).toImage()) << i;
    }
}

// After a start-up the window shows its six large buttons and the company panel whole: the captions
// and the company's code and names, none cut off, none outside the window. The picture is kept in
// the temporary folder for looking at.
TEST_F(FomenuTest, AfterStartupTheButtonsAndTheCompanyPanelShowWhole) {
    prepareYear();
    setUserName(QStringLiteral("Kiss Anna"));
    addCompany(QStringLiteral("001"));
    TFomenuForm& w = start();
    ASSERT_FALSE(w.endRequested());
    w.SetCompanyLabels(QStringLiteral("001"), QStringLiteral("Próba Kft. 001"), QStringLiteral("Próba"));
    QApplication::processEvents();

    // True when the widget's whole rectangle, mapped into the window's coordinates from its
    // top-left corner, lies inside the window.
    auto inside = [&w](QWidget* widget) {
        return w.rect().contains(QRect(widget->mapTo(&w, QPoint(0, 0)), widget->size()));
    };
    EXPECT_FALSE(w.findChild<QLabel*>(QStringLiteral("Label16"))->isVisible());  // not in reduced mode
    for (int i = 1; i <= 6; ++i) {
        auto* button = w.findChild<QPushButton*>(QStringLiteral("BitBtn%1").arg(i));
        ASSERT_NE(button, nullptr) << i;
        EXPECT_TRUE(button->isVisible()) << i;
        EXPECT_TRUE(inside(button)) << i;
    }
    const struct {
        const char* name;
        const char* text;
    } labels[] = {{"Label1", "Cég kódja :"},     {"Label2", "001"},
                  {"Label3", "Cég neve :"},      {"Label4", "Próba Kft. 001"},
                  {"Label5", "Cég rövid neve :"}, {"Label6", "Próba"}};
    for (const auto& l : labels) {
        auto* label = w.findChild<QLabel*>(QString::fromLatin1(l.name));
        ASSERT_NE(label, nullptr) << l.name;
        EXPECT_EQ(label->text(), QString::fromUtf8(l.text));
        EXPECT_TRUE(label->isVisible()) << l.name;
        EXPECT_TRUE(inside(label)) << l.name;
        // A label at least as wide as its size hint and as tall as one text line shows its text
        // uncut.
        EXPECT_GE(label->width(), label->sizeHint().width()) << l.name;
        EXPECT_GE(label->height(), label->fontMetrics().height()) << l.name;
    }

    // A name of its own: parallel runs of the suite share the temporary folder.
    const QPixmap shot = w.grab();
    // The XXXXXX part is replaced with a unique name; auto-removal is off so the picture stays
    // after the test, and its path is printed.
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("dovrima-fomenu-XXXXXX.png")));
    file.setAutoRemove(false);
    ASSERT_TRUE(file.open());
    const QString path = file.fileName();
    ASSERT_TRUE(shot.save(&file, "PNG"));
    file.close();
    std::printf("Screenshot of the main window: %s\n", path.toLocal8Bit().constData());
}

TEST_F(FomenuTest, HelpOpensBesideTheMainWindow) {
    TFomenuForm& w = create();
    w.show();
    action("MNU_Segits_Sugo")->trigger();
    // HelpWindow::current gives the help window the entry opened.
    HelpWindow* help = HelpWindow::current();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->loaded());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the help must not block the main window";
    // The menu still works while the help is open.
    opened.clear();
    action("MNU_Torzsk_CG")->trigger();
    EXPECT_EQ(opened, QStringList{QStringLiteral("TTorzskezCegekForm")});
    // Closed before the test ends, with the event loop run once so the close is processed.
    help->close();
    QApplication::processEvents();
}

TEST_F(FomenuTest, ExceptionHookLogsWithTheSenderClassAndShowsTheError) {
    prepareYear();
    TFomenuForm& w = create();
    // The writer is installed only around the report and cleared right after, before any
    // assertion, so a failure cannot leave it in place for later tests.
    Application::setLogWriter([](const QString& entry) { WriteProgramLog(entry); });
    // The window is passed as the sender; its class name follows the logged text after an arrow.
    Application::reportException(&w, QStringLiteral("Váratlan hiba"));
    Application::setLogWriter({});
    ASSERT_FALSE(prompts.prompts().empty());
    EXPECT_EQ(prompts.lastMessage()->text, QStringLiteral("Váratlan hiba"));
    EXPECT_EQ(prompts.lastMessage()->icon, MsgIcon::Error);
    QFile f(YearFolder() + QStringLiteral("/Dovrima.log"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Only the first line of the decoded log, the entry's heading, is checked.
    const QString first = DecodeWindows1250(f.readAll()).section(QStringLiteral("\r\n"), 0, 0);
    EXPECT_TRUE(first.endsWith(QStringLiteral(" Váratlan hiba-->TFomenuForm"))) << first.toStdString();
}
