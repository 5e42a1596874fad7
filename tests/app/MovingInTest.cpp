// A clerk's moving-in day from the user's seat, on a 1366×768 screen: two companies imported from the
// other payroll program's folder through the company window reached from the main menu (a first try
// with the README's three-row mapping, the same company refused a second time, the first try's company
// deleted and the import run again with the mapping completed), January computed for the imported
// parents, and a company of last year's database, found in the home without an alias, taken over with
// its dependants. Every box is answered by the recording prompter and its text read.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <functional>
#include <memory>

#include "ElsewhereFixture.h"
#include "ModalSteps.h"
#include "ProgramFixture.h"
#include "UiTestSupport.h"
#include "app/ProgramWiring.h"
#include "core/EngineSetup.h"
#include "core/Paths.h"
#include "core/YearDatabase.h"
#include "masterdata/CompanyTables.h"
#include "masterdata/OstrelImport.h"
#include "masterdata/PreviousYearTakeOver.h"
#include "masterdata/TorzskezCegek.h"
#include "payroll/Szamfejt.h"
#include "pickers/KivalasztSQL.h"
#include "platform/base/Dates.h"
#include "platform/db/Database.h"
#include "platform/db/EngineConfig.h"
#include "platform/db/Table.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/QtPrompter.h"
#include "support/DbaseWriter.h"
#include "support/RecordingPrompter.h"

namespace dv::test {
namespace {

// The recording prompter that also lets the test look at the program when a box comes up.
class WatchingPrompter : public RecordingPrompter {
public:
    std::function<void(const MessageRequest&)> onMessage;
    MsgButton message(const MessageRequest& request) override {
        if (onMessage) onMessage(request);
        return RecordingPrompter::message(request);
    }
};

const QString kPostQuestion = QStringLiteral("Valóban végrehajtja a rögzítést?");

void Shoot(const QPixmap& shot, const char* name) {
    QDir().mkpath(QStringLiteral(DV_SCREENSHOT_DIR));
    shot.save(QStringLiteral(DV_SCREENSHOT_DIR "/%1.png").arg(QString::fromLatin1(name)));
}

// The window with the program's own box drawn over its middle, as the clerk sees the question.
QPixmap WithBox(QWidget* window, const MessageRequest& request) {
    QPixmap shot = window->grab();
    QtPrompter real;
    std::unique_ptr<QMessageBox> box = real.buildMessageBox(request);
    box->adjustSize();
    const QPixmap boxShot = box->grab();
    QPainter p(&shot);
    p.drawPixmap((shot.width() - boxShot.width()) / 2, (shot.height() - boxShot.height()) / 2, boxShot);
    p.setPen(Qt::darkGray);
    p.drawRect((shot.width() - boxShot.width()) / 2, (shot.height() - boxShot.height()) / 2, boxShot.width() - 1,
               boxShot.height() - 1);
    return shot;
}

// One amount of the stored payroll of a company's employee, in forints; -1 when there is no such row.
qint64 Stored(const QString& code, const QString& employee, const QString& payElement) {
    const auto db = Database::forName(YearFolder());
    auto st = db->prepare(QStringLiteral("SELECT SF_OSSZEG FROM \"Szamfejt_%1\" WHERE SF_DGTORZSSZAM = ? AND "
                                           "SF_JCKOD = ? AND SF_HONAP = 1")
                                .arg(code));
    st.bind(1, employee);
    st.bind(2, payElement);
    return st.step() ? qRound64(st.value(0).toDouble()) : -1;
}

int Rows(const QString& table) {
    const auto db = Database::forName(YearFolder());
    auto st = db->prepare(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table));
    st.step();
    return int(st.int64(0));
}

void Dbf(const QString& path, const std::vector<DbfField>& fields, const std::vector<std::vector<QByteArray>>& rows) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(WriteFile(path, DbfBytes(fields, rows)));
}

class MovingIn : public ElsewhereTest {
protected:
    void SetUp() override {
        ElsewhereTest::SetUp();
        if (HasFatalFailure()) return;
        writeOtherProgramsFolder();
        if (HasFatalFailure()) return;
        writeLastYear();
        if (HasFatalFailure()) return;
        // The mapping as the README's example gives it: number, name and the work schedule.
        map({{"Dolgozo", "DG_TORZSSZAM", "dolgozo", "TORZS", ""},
             {"Dolgozo", "DG_NEV", "dolgozo", "NEV", ""},
             {"Dolgozo", "DG_MUNKAREND", "dolgozo", "", "1"}});
    }
    void TearDown() override {
        program.reset();
        ElsewhereTest::TearDown();
    }
    TFomenuForm& main() { return program->mainWindow(); }

    // The other program's folder where the window proposes it, its texts in code page 852: two
    // companies; the first with four employees (two parents, one who left in 2015, one whose
    // contribution flags are blank), their dependants, a workplace, a payment place and a recurring
    // pay element; the second with one employee.
    void writeOtherProgramsFolder() {
        ostrel = DataFolder() + QStringLiteral("/Ostrel/2015");
        Dbf(ostrel + "/CEGEK.DBF", {{"SORSZAM", 'C', 5}, {"D_CEGNEV", 'C', 30}, {"D_UGYINTEZ", 'C', 20}, {"D_TELEFON", 'C', 12}},
            {{"    1", "Alfa Kereskedelmi Kft.", "Kiss \x90va", "06-1-111"},
             {"    2", "B\x82ta Szolg\xa0ltat\xa2 Bt.", "", ""}});
        const std::vector<DbfField> params = {
            {"CEG1", 'C', 40},     {"ADOSZAM", 'C', 13},   {"TBTORZS", 'C', 12}, {"BANK", 'C', 26}, {"KSH", 'C', 20},
            {"CIRSZ", 'C', 4},     {"CCIM", 'C', 20},      {"CUTCA", 'C', 30},   {"ASZOLGNEV", 'C', 20},
            {"ASZOLGTEL", 'C', 12}, {"EVAZON", 'C', 12},   {"TEAOR", 'C', 6},    {"FOTEV", 'C', 20}};
        Dbf(ostrel + "/1/KPARAM.DBF", params,
            {{"Alfa Kereskedelmi Kft.", "11111111-2-13", "", "11773016-11111111", "", "7621", "P\x82" "cs",
              "Kir\xa0ly utca 1.", "", "", "", "", ""}});
        Dbf(ostrel + "/2/KPARAM.DBF", params,
            {{"B\x82ta Szolg\xa0ltat\xa2 Bt.", "22222222-2-42", "", "", "", "1011", "Budapest", "F\x8b utca 2.", "",
              "", "", "", ""}});
        const std::vector<DbfField> employees = {
            {"TORZS", 'C', 11}, {"NEV", 'C', 30},    {"BELEP", 'D', 8},  {"KILEP", 'D', 8},  {"SZULDAT", 'D', 8},
            {"ADOAZ", 'C', 10}, {"MHKOD", 'C', 6},   {"ALKMIN", 'C', 1}, {"ALAPBER", 'N', 9}, {"GYERM", 'N', 2},
            {"NYUGJAR", 'C', 1}, {"EGTERM", 'C', 1}, {"EGPENZ", 'C', 1}, {"MPJ", 'C', 1}};
        Dbf(ostrel + "/1/DOLGOZO.DBF", employees,
            {{"00000000001", "Kov\xa0" "cs Anna", "20120301", "", "19800512", "8123456780", "000010", "1", "250000",
              "2", "I", "I", "I", "I"},
             {"00000000002", "Szab\xa2 P\x82ter", "20130101", "", "19851120", "8234567891", "000010", "1", "320000",
              "1", "I", "I", "I", "I"},
             {"00000000003", "Nagy \x90va", "20100101", "20150630", "19700101", "8345678902", "000010", "1", "200000",
              "", "I", "I", "I", "I"},
             {"00000000004", "T\xa2th G\xa0" "bor", "20140201", "", "19900303", "8456789013", "000010", "1", "200000",
              "", "", "", "", ""}});
        Dbf(ostrel + "/2/DOLGOZO.DBF", employees,
            {{"00000000001", "Feh\x82r Zolt\xa0n", "20150301", "", "19750101", "8567890124", "000020", "1", "280000", "",
              "I", "I", "I", "I"}});
        const std::vector<DbfField> workplaces = {{"KOD", 'C', 6}, {"NEV", 'C', 30}, {"KHKOD", 'C', 6}};
        Dbf(ostrel + "/1/MHELY.DBF", workplaces, {{"000010", "K\x94zpont", "000077"}});
        Dbf(ostrel + "/2/MHELY.DBF", workplaces, {{"000020", "Iroda", "000088"}});
        const std::vector<DbfField> payPlaces = {{"KOD", 'C', 6}, {"NEV", 'C', 30}};
        Dbf(ostrel + "/1/KIFHELY.DBF", payPlaces, {{"000077", "K\x94zponti p\x82nzt\xa0r"}});
        Dbf(ostrel + "/2/KIFHELY.DBF", payPlaces, {{"000088", "P\x82nzt\xa0r"}});
        const std::vector<DbfField> dependants = {{"TORZS", 'C', 11}, {"KAPCS", 'C', 1}, {"NEV", 'C', 30}};
        Dbf(ostrel + "/1/HOZZATAR.DBF", dependants,
            {{"00000000001", "1", "Kov\xa0" "cs Bence"},
             {"00000000001", "1", "Kov\xa0" "cs Lili"},
             {"00000000002", "1", "Szab\xa2 Lilla"}});
        Dbf(ostrel + "/2/HOZZATAR.DBF", dependants, {});
        const std::vector<DbfField> recurring = {{"TORZS", 'C', 11}, {"JCKOD", 'C', 4}, {"NEV", 'C', 30}, {"SZAMLA", 'C', 26}};
        Dbf(ostrel + "/1/RJOGCIM.DBF", recurring, {{"00000000001", "750", "Kov\xa0" "cs Anna", "11773016-22222222"}});
        Dbf(ostrel + "/2/RJOGCIM.DBF", recurring, {});
    }

    // Last year's database in the home's folder of last year, without an alias: company "001" with an
    // employee who had a family allowance and two children among her dependants.
    void writeLastYear() {
        const QString folder = DataFolder() + QStringLiteral("/2015");
        ASSERT_TRUE(CreateYearDatabaseIfMissing(folder));
        Table companies;
        companies.setDatabaseName(folder);
        companies.setTableName(QStringLiteral("Cegek"));
        companies.open();
        companies.append();
        companies.fieldByName(QStringLiteral("CG_KOD")).setAsString(QStringLiteral("001"));
        companies.fieldByName(QStringLiteral("CG_NEV")).setAsString(QStringLiteral("Régi Gamma Kft."));
        companies.fieldByName(QStringLiteral("CG_RNEV")).setAsString(QStringLiteral("Gamma"));
        companies.fieldByName(QStringLiteral("CG_ADOSZAM")).setAsString(QStringLiteral("33333333233"));
        companies.fieldByName(QStringLiteral("CG_VAROS")).setAsString(QStringLiteral("Szeged"));
        ASSERT_EQ(PostCompany(companies), CompanyPostResult::Created);
        companies.close();
        auto db = Database::open(folder);
        db->exec(QStringLiteral(
            "INSERT INTO Dolgozo_001 (DG_TORZSSZAM, DG_NEV, DG_BELEPDAT, DG_ADOAZ, DG_MHKOD, DG_BERFORM, DG_ALKMIN, "
            "DG_ALAPBER, DG_NAPIKOTORA, DG_HETIKOTORA, DG_MUNKAREND, DG_NAPIATL, DG_SZULDAT, DG_GYERMSZAM, "
            "DG_CSALKEDV) VALUES ('00000000011', 'Gamma Gizella', '2011-04-01', '8678901235', '000001', '1', '1', "
            "300000, 8, 40, '1', 0, '1982-02-02', 2, 125000)"));
        db->exec(QStringLiteral("INSERT INTO Hozzatartozo_001 (HT_DGTORZSSZAM, HT_KAPCSOLAT, HT_NEV) VALUES "
                                "('00000000011', '1', 'Gamma Gergő'), ('00000000011', '1', 'Gamma Gréta')"));
    }

    void map(const std::vector<std::vector<const char*>>& rows) {
        auto db = Database::forName(YearFolder());
        for (const auto& r : rows)
            db->exec(QStringLiteral("INSERT INTO KonOV (KON_VEXOTABLA, KON_VEXOMEZO, KON_OSTRTABLA, KON_OSTRMEZO, "
                                    "KON_VEXOALAPERT) VALUES (?, ?, ?, ?, ?)"),
                     {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]),
                      *r[3] ? QVariant(QString::fromUtf8(r[3])) : QVariant(),
                      *r[4] ? QVariant(QString::fromUtf8(r[4])) : QVariant()});
    }
    // The rest of the mapping, field by field from the headers of the other program's files.
    void completeTheMapping() {
        map({{"Dolgozo", "DG_BELEPDAT", "dolgozo", "BELEP", ""},     {"Dolgozo", "DG_KILEPDAT", "dolgozo", "KILEP", ""},
             {"Dolgozo", "DG_SZULDAT", "dolgozo", "SZULDAT", ""},   {"Dolgozo", "DG_ADOAZ", "dolgozo", "ADOAZ", ""},
             {"Dolgozo", "DG_MHKOD", "dolgozo", "MHKOD", ""},       {"Dolgozo", "DG_BERFORM", "dolgozo", "", "1"},
             {"Dolgozo", "DG_ALKMIN", "dolgozo", "ALKMIN", ""},     {"Dolgozo", "DG_ALAPBER", "dolgozo", "ALAPBER", ""},
             {"Dolgozo", "DG_NAPIKOTORA", "dolgozo", "", "8"},      {"Dolgozo", "DG_HETIKOTORA", "dolgozo", "", "40"},
             {"Dolgozo", "DG_NAPIATL", "dolgozo", "", "0"},         {"Dolgozo", "DG_GYERMSZAM", "dolgozo", "GYERM", ""},
             {"Dolgozo", "DG_NYUGJAR", "dolgozo", "NYUGJAR", ""},   {"Dolgozo", "DG_EGBIZJARTERM", "dolgozo", "EGTERM", ""},
             {"Dolgozo", "DG_EGBIZJARPENZ", "dolgozo", "EGPENZ", ""}, {"Dolgozo", "DG_MPJDOLG", "dolgozo", "MPJ", ""},
             {"MHely", "MH_KOD", "mhely", "KOD", ""},               {"MHely", "MH_NEV", "mhely", "NEV", ""},
             {"MHely", "MH_KHKOD", "mhely", "KHKOD", ""},           {"KifHely", "KH_KOD", "kifhely", "KOD", ""},
             {"KifHely", "KH_NEV", "kifhely", "NEV", ""},           {"Hozzatartozo", "HT_DGTORZSSZAM", "hozzatar", "TORZS", ""},
             {"Hozzatartozo", "HT_KAPCSOLAT", "hozzatar", "KAPCS", ""}, {"Hozzatartozo", "HT_NEV", "hozzatar", "NEV", ""},
             {"RJogcim", "RJ_DGTORZSSZAM", "rjogcim", "TORZS", ""}, {"RJogcim", "RJ_JCKOD", "rjogcim", "JCKOD", ""},
             {"RJogcim", "RJ_SORSZAM", "rjogcim", "", "1"},         {"RJogcim", "RJ_DGNEV", "rjogcim", "NEV", ""},
             {"RJogcim", "RJ_SZAMLASZ", "rjogcim", "SZAMLA", ""}});
    }

    void trigger(const QString& entry) { TriggerMenu(main(), entry); }
    bool enabled(const char* entry) { return main().findChild<QAction*>(QString::fromLatin1(entry))->isEnabled(); }
    void key(QWidget* window, Qt::Key k) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == window ? focus : window, k);
    }
    // Leaves the company window with Esc, its question answered Yes.
    void leave(QWidget* w) {
        prompts.answerMessage(MbYes);
        key(w, Qt::Key_Escape);
        QApplication::processEvents();
    }
    // "Cégek karbantartása" from the menu: `work` on the window, then left.
    void inCompanyWindow(const std::function<void(TTorzskezCegekForm*)>& work) {
        bool seen = false;
        InModal<TTorzskezCegekForm>([&](TTorzskezCegekForm* f) {
            seen = true;
            work(f);
            leave(f);
        });
        trigger(QStringLiteral("MNU_Torzsk_CG"));
        EXPECT_TRUE(seen);
    }
    // "Adatátvitel" on the company list's entry; the question, when it comes, answered Yes, and the
    // window's fields it stood over read then ("CG_KOD", "CG_NEV", "CG_ADOSZAM").
    QStringList transfer(TTorzskezCegekForm* f, int entry, const char* shot = nullptr) {
        Child<QComboBox>(f, "ComboBox1")->setCurrentIndex(entry);
        QStringList shown;
        prompts.onMessage = [&](const MessageRequest& r) {
            if (r.text != kPostQuestion) return;
            for (const char* field : {"CG_KOD", "CG_NEV", "CG_ADOSZAM"})
                shown << f->edit(QString::fromLatin1(field))->text();
            if (shot) Shoot(WithBox(f, r), shot);
        };
        prompts.answerMessage(MbYes);
        Click(f, "BitBtn15");
        prompts.onMessage = nullptr;
        return shown;
    }
    QString lastBox() const { return prompts.messageTexts().value(prompts.messageTexts().size() - 1); }
    // January computed in "Számfejtés/Egyedi" for each employee, one after the other.
    void computeJanuary(const QStringList& numbers) {
        InModal<TSzamfejtForm>([&](TSzamfejtForm* w) {
            for (const QString& number : numbers) {
                auto* month = Child<MaskEdit>(w, "CurrencyEdit1");
                TypeOver(month, QStringLiteral("01"));
                QTest::keyClick(month, Qt::Key_Return);
                auto* field = Child<MaskEdit>(w, "MaskEdit4");
                TypeOver(field, number);
                QTest::keyClick(field, Qt::Key_Return);
                ASSERT_TRUE(w->loaded()) << prompts.messageTexts().join('|').toStdString();
                QTest::mouseClick(Child<QPushButton>(w, "BitBtn11"), Qt::LeftButton);
                ASSERT_FALSE(w->loaded()) << prompts.messageTexts().join('|').toStdString();
            }
            QTest::mouseClick(Child<QPushButton>(w, "BitBtn10"), Qt::LeftButton);
            QApplication::processEvents();
            if (w->isVisible()) {
                prompts.answerMessage(MbYes);
                QTest::mouseClick(Child<QPushButton>(w, "BitBtn10"), Qt::LeftButton);
            }
        });
        trigger(QStringLiteral("MNU_Szamf_Egyedi"));
    }

    QString ostrel;
    WatchingPrompter prompts;
    std::unique_ptr<ProgramWiring> program;
};

TEST_F(MovingIn, TwoCompaniesImportedTriedAgainComputedAndOneTakenOverFromLastYear) {
    // Last year's database lies in the home without an alias in the configuration.
    ASSERT_FALSE(EngineConfig::load().isAlias(PreviousAlias()));
    // The first start opens the company window over the empty list; the clerk leaves it and no company
    // is open.
    prompts.answerInput(QStringLiteral("Kiss Anna"));
    program = ShownProgram();
    bool startWindow = false;
    InModal<TTorzskezCegekForm>([&](TTorzskezCegekForm* f) {
        startWindow = true;
        leave(f);
    });
    main().runStartup();
    QApplication::processEvents();
    ASSERT_TRUE(startWindow);
    ASSERT_EQ(main().companyCode(), QString());
    EXPECT_FALSE(enabled("MNU_Szamf_Egyedi"));

    // The first try with the README's three rows: the company comes, its employees do not, each named
    // with the fields it lacks. Closing the window chooses the company.
    inCompanyWindow([&](TTorzskezCegekForm* f) {
        auto* folder = Child<QLineEdit>(f, "Edit1");
        EXPECT_EQ(folder->text(), QDir::toNativeSeparators(ostrel));
        // Last year's database lies in the home's folder of last year: found, the buttons live.
        EXPECT_TRUE(Child<QPushButton>(f, "BitBtn12")->isEnabled());
        EXPECT_FALSE(Child<QLabel>(f, "PreviousYearNote")->isVisibleTo(f));
        folder->setFocus();
        QTest::keyClick(folder, Qt::Key_Return);
        ASSERT_EQ(Child<QComboBox>(f, "ComboBox1")->count(), 2) << prompts.messageTexts().join('\n').toStdString();
        prompts.clear();
        EXPECT_EQ(transfer(f, 0), (QStringList{"001", "Alfa Kereskedelmi Kft.", "11111111-2-13"}));
        const QStringList lines = lastBox().split(QLatin1Char('\n'));
        EXPECT_EQ(prompts.lastMessage()->icon, MsgIcon::Warning);
        EXPECT_EQ(lines.value(0), QStringLiteral("Az adatátvitel befejeződött, de nem minden adat került át."));
        EXPECT_EQ(lines.value(1), QStringLiteral("Átkerült: a cég adatai; Dolgozo_001: 0 sor."));
        EXPECT_EQ(lines.value(2), QStringLiteral("Nem menthető, ezért kimaradt: Dolgozo_001: 4 sor."));
        EXPECT_TRUE(lines.value(3).startsWith(
            QStringLiteral("- dolgozó 00000000001 Kovács Anna (DOLGOZO.DBF 1. rekord): nincsenek kitöltve a kötelező "
                           "mezők: ")))
            << lastBox().toStdString();
        EXPECT_TRUE(lastBox().contains(QStringLiteral("munkahelyek (MHely), kifizetőhelyek (KifHely)")));
    });
    ASSERT_EQ(main().companyCode(), QStringLiteral("001")) << prompts.messageTexts().join('\n').toStdString();
    EXPECT_TRUE(enabled("MNU_Szamf_Egyedi"));

    // The mapping completed, the same company is refused by its tax number; the company the first try
    // made is deleted (it is the open one: it closes), and the import runs again, then the second company's.
    completeTheMapping();
    inCompanyWindow([&](TTorzskezCegekForm* f) {
        Click(f, "BitBtn14");
        ASSERT_EQ(Child<QComboBox>(f, "ComboBox1")->count(), 2);
        prompts.clear();
        EXPECT_EQ(transfer(f, 0), QStringList());
        EXPECT_EQ(prompts.messageTexts(), QStringList{SameTaxNumberText()});
        EXPECT_EQ(Rows(QStringLiteral("Cegek")), 1);

        prompts.clear();
        prompts.answerMessage(MbYes);
        key(f, Qt::Key_Delete);
        EXPECT_EQ(prompts.messageTexts(),
                  QStringList{TTorzskezCegekForm::DeleteImportedQuestionText("001", "Alfa Kereskedelmi Kft.")});
        EXPECT_EQ(prompts.lastMessage()->defaultButton, MbNo);
        EXPECT_EQ(Rows(QStringLiteral("Cegek")), 0);
        EXPECT_FALSE(Database::forName(YearFolder())->tableExists(QStringLiteral("Dolgozo_001")));
        EXPECT_EQ(main().companyCode(), QString());
        EXPECT_FALSE(enabled("MNU_Szamf_Egyedi"));

        prompts.clear();
        EXPECT_EQ(transfer(f, 0, "MovingIn-import-question"),
                  (QStringList{"001", "Alfa Kereskedelmi Kft.", "11111111-2-13"}));
        EXPECT_EQ(prompts.lastMessage()->icon, MsgIcon::Warning);
        EXPECT_EQ(lastBox().toStdString(),
                  QStringLiteral(
                      "Az adatátvitel sikeresen befejeződött!\n"
                      "Átkerült: a cég adatai; Dolgozo_001: 3 sor; Hozzatartozo_001: 3 sor; KifHely_001: 1 sor; "
                      "MHely_001: 1 sor; RJogcim_001: 1 sor.\n"
                      "Nincs megadva, ezért a bérszámfejtés ilyen járulékot nem von le; a Törzskezelés/Dolgozó ablak "
                      "\"Kötelezettségek\" lapján adható meg:\n"
                      "- dolgozó 00000000004 Tóth Gábor: Nyugdíjjárulék, Eg. bizt. járulék term., Eg. bizt. járulék "
                      "pénz, Munkaerő piaci jár. d.\n"
                      "A családi kedvezmény a gyermekek száma szerint kiszámítva: 2 dolgozó.\n"
                      "A \"Családi járulékkedv.\" értékét a KonOV nem adja meg, ezért \"I\" lett, mint a "
                      "Törzskezelés/Dolgozó ablakban felvett új dolgozónál: 3 dolgozó.\n"
                      "Az év előtt kilépett, ezért törölt dolgozók: 1.\n"
                      "- dolgozó 00000000003 Nagy Éva (DOLGOZO.DBF 3. rekord): kilépett: 2015.06.30")
                      .toStdString());

        prompts.clear();
        EXPECT_EQ(transfer(f, 1), (QStringList{"002", "Béta Szolgáltató Bt.", "22222222-2-42"}));
        EXPECT_EQ(prompts.lastMessage()->icon, MsgIcon::Information);
        EXPECT_EQ(lastBox().toStdString(),
                  QStringLiteral("Az adatátvitel sikeresen befejeződött!\n"
                                 "Átkerült: a cég adatai; Dolgozo_002: 1 sor; Hozzatartozo_002: 0 sor; KifHely_002: 1 "
                                 "sor; MHely_002: 1 sor; RJogcim_002: 0 sor.\n"
                                 "A \"Családi járulékkedv.\" értékét a KonOV nem adja meg, ezért \"I\" lett, mint a "
                                 "Törzskezelés/Dolgozó ablakban felvett új dolgozónál: 1 dolgozó.")
                      .toStdString());
        // The window as it is on the laptop's screen: whole, its progress bars in sight.
        Shoot(f->grab(), "MovingIn-company-window");
        EXPECT_LE(f->frameGeometry().height(), f->screen()->availableGeometry().height());
        EXPECT_EQ(f->findChild<QScrollArea*>(QStringLiteral("ScrollArea")), nullptr);
        for (const char* bar : {"ProgressBar1", "ProgressBar2"}) {
            auto* b = Child<QProgressBar>(f, bar);
            const QRect inWindow(b->mapTo(f, QPoint(0, 0)), b->size());
            EXPECT_TRUE(b->isVisible() && f->rect().contains(inWindow)) << bar;
        }
    });
    // None open when the window closed: the first company is chosen.
    ASSERT_EQ(main().companyCode(), QStringLiteral("001")) << prompts.messageTexts().join('\n').toStdString();
    EXPECT_EQ(Rows(QStringLiteral("Hozzatartozo_001")), 3);

    // January for the two parents in "Számfejtés/Egyedi". The allowance came from the child count:
    // two children: 2 × 83,330 = 166,660 of the base; tax 250,000 × 15 % = 37,500; advance
    // (250,000 − 166,660) × 15 % = 83,340 × 15 % = 12,501.
    // One child: 66,670 of the base; tax 320,000 × 15 % = 48,000; advance (320,000 − 66,670) × 15 % =
    // 253,330 × 15 % = 37,999.5, rounded half away from zero: 38,000.
    computeJanuary({QStringLiteral("00000000001"), QStringLiteral("00000000002")});
    struct Amount {
        const char* employee;
        const char* payElement;
        qint64 expected;
    };
    const Amount amounts[] = {
        {"00000000001", "309", 37500}, {"00000000001", "314A", 166660}, {"00000000001", "320", 12501},
        {"00000000002", "309", 48000}, {"00000000002", "314A", 66670},  {"00000000002", "320", 38000},
    };
    for (const Amount& a : amounts)
        EXPECT_EQ(Stored("001", a.employee, a.payElement), a.expected) << a.employee << " " << a.payElement;

    // Last year's company taken over: the pick list headed by captions, the question over the company's
    // data, and the closing message naming the allowance cleared and the dependants left behind.
    inCompanyWindow([&](TTorzskezCegekForm* f) {
        InModal<TKivalasztSQLForm>([&](TKivalasztSQLForm* pick) {
            auto* grid = pick->findChild<DbGrid*>(QStringLiteral("DBGrid1"));
            ASSERT_NE(grid, nullptr);
            QStringList titles;
            for (int c = 0; c < grid->model().columnCount(); ++c)
                if (!grid->isColumnHidden(c) && grid->columnWidth(c) > 0)
                    titles << grid->model().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            EXPECT_EQ(titles, (QStringList{"Kód", "Név"}));
            Shoot(pick->grab(), "MovingIn-takeover-picklist");
            QTest::keyClick(grid, Qt::Key_Return);
        });
        QStringList shown;
        prompts.onMessage = [&](const MessageRequest& r) {
            if (r.text != kPostQuestion) return;
            for (const char* field : {"CG_KOD", "CG_NEV", "CG_VAROS"})
                shown << f->edit(QString::fromLatin1(field))->text();
            Shoot(WithBox(f, r), "MovingIn-takeover-question");
        };
        prompts.clear();
        prompts.answerMessage(MbYes);
        Click(f, "BitBtn12");
        prompts.onMessage = nullptr;
        EXPECT_EQ(shown, (QStringList{"003", "Régi Gamma Kft.", "Szeged"}));
        EXPECT_EQ(lastBox().toStdString(),
                  QStringLiteral("Cég létrehozva...\n"
                                 "A kedvezményekről minden évben új nyilatkozat szól, ezért az előző évi összegük nem "
                                 "került át; a Törzskezelés/Dolgozó ablak \"Kedvezmények\" lapján adhatók meg újra "
                                 "(\"Családi kedvezmény :\", \"Első házas kedv. össz.:\"):\n"
                                 "- dolgozó 00000000011 Gamma Gizella: családi kedvezmény 125000 Ft\n"
                                 "A hozzátartozók nem kerültek át; a Törzskezelés/Dolgozó ablak \"Hozzátartozók\" "
                                 "gombjával vehetők fel újra:\n"
                                 "- dolgozó 00000000011 Gamma Gizella: 2 hozzátartozó (Gamma Gergő, Gamma Gréta)")
                      .toStdString());
    });
    EXPECT_EQ(Rows(QStringLiteral("Dolgozo_003")), 1);
    EXPECT_EQ(Rows(QStringLiteral("Hozzatartozo_003")), 0);
    // Found without an alias, last year's database has one now, for the payroll of the company taken over.
    EXPECT_TRUE(EngineConfig::load().isAlias(PreviousAlias()));
    EXPECT_EQ(QDir(AliasPath(PreviousAlias())).canonicalPath(), QDir(DataFolder() + QStringLiteral("/2015")).canonicalPath());
    EXPECT_EQ(main().companyCode(), QStringLiteral("001"));
}

// Two parents of three children on 160,000 Ft a month moved in: the other program's "CSJAR" of the first is
// empty, of the second "N", and the mapping takes "Családi járulékkedv." from it. The first gets what the
// employee window gives a new employee ("I"), the second keeps the "N" the mapping gave; the box says which
// was done for how many. January shows what it is worth.
TEST_F(MovingIn, AnImportedParentKeepsTheFamilyAllowanceAgainstContributions) {
    Dbf(ostrel + "/1/DOLGOZO.DBF",
        {{"TORZS", 'C', 11}, {"NEV", 'C', 30},    {"BELEP", 'D', 8},   {"KILEP", 'D', 8},  {"SZULDAT", 'D', 8},
         {"ADOAZ", 'C', 10}, {"MHKOD", 'C', 6},   {"ALKMIN", 'C', 1},  {"ALAPBER", 'N', 9}, {"GYERM", 'N', 2},
         {"NYUGJAR", 'C', 1}, {"EGTERM", 'C', 1}, {"EGPENZ", 'C', 1},  {"MPJ", 'C', 1},    {"CSJAR", 'C', 1}},
        {{"00000000001", "Kov\xa0" "cs Anna", "20120301", "", "19800512", "8123456780", "000010", "1", "160000", "3",
          "I", "I", "I", "I", ""},
         {"00000000002", "Szab\xa2 P\x82ter", "20130101", "", "19851120", "8234567891", "000010", "1", "160000", "3",
          "I", "I", "I", "I", "N"}});
    Dbf(ostrel + "/1/RJOGCIM.DBF", {{"TORZS", 'C', 11}, {"JCKOD", 'C', 4}, {"NEV", 'C', 30}, {"SZAMLA", 'C', 26}}, {});
    completeTheMapping();
    map({{"Dolgozo", "DG_CSJARKEDVERV", "dolgozo", "CSJAR", ""}});
    prompts.answerInput(QStringLiteral("Kiss Anna"));
    program = ShownProgram();
    InModal<TTorzskezCegekForm>([&](TTorzskezCegekForm* f) { leave(f); });
    main().runStartup();
    QApplication::processEvents();

    inCompanyWindow([&](TTorzskezCegekForm* f) {
        Click(f, "BitBtn14");  // "Felgyűjtés"
        ASSERT_EQ(Child<QComboBox>(f, "ComboBox1")->count(), 2);
        prompts.clear();
        EXPECT_EQ(transfer(f, 0), (QStringList{"001", "Alfa Kereskedelmi Kft.", "11111111-2-13"}));
        EXPECT_EQ(prompts.lastMessage()->icon, MsgIcon::Information);
        EXPECT_EQ(lastBox().toStdString(),
                  QStringLiteral("Az adatátvitel sikeresen befejeződött!\n"
                                 "Átkerült: a cég adatai; Dolgozo_001: 2 sor; Hozzatartozo_001: 3 sor; KifHely_001: 1 "
                                 "sor; MHely_001: 1 sor; RJogcim_001: 0 sor.\n"
                                 "A családi kedvezmény a gyermekek száma szerint kiszámítva: 2 dolgozó.\n"
                                 "A \"Családi járulékkedv.\" a KonOV szerint került át: 1 dolgozó.\n"
                                 "A \"Családi járulékkedv.\" értékét a KonOV nem adja meg, ezért \"I\" lett, mint a "
                                 "Törzskezelés/Dolgozó ablakban felvett új dolgozónál: 1 dolgozó.")
                      .toStdString());
    });
    ASSERT_EQ(main().companyCode(), QStringLiteral("001")) << prompts.messageTexts().join('\n').toStdString();
    computeJanuary({QStringLiteral("00000000001"), QStringLiteral("00000000002")});

    // By the 2016 law, each on 160,000 Ft with three children: the family allowance is 3 × 220,000 =
    // 660,000 Ft of the base, worth 660,000 × 15 % = 99,000 Ft of tax. The tax is 160,000 × 15 % = 24,000
    // (309), so 99,000 − 24,000 = 75,000 is left over. The contributions it may take: health in kind 4 % =
    // 6,400 (306), in cash 3 % = 4,800 (307), pension 10 % = 16,000 (300), 27,200 in all, fewer than the
    // 75,000: all three come to 0, and the allowance used is (24,000 + 27,200) / 15 % = 341,333.33, written
    // 341,333 (314A). The advance is 0 (320).
    // With "N" the allowance reaches the tax only: 24,000 / 15 % = 160,000 of the base (314A), the advance 0,
    // and the contributions are deducted whole: 16,000 + 6,400 + 4,800 = 27,200 Ft a month more.
    struct Amount {
        const char* employee;
        const char* payElement;
        qint64 expected;
    };
    const Amount amounts[] = {
        {"00000000001", "309", 24000}, {"00000000001", "314A", 341333}, {"00000000001", "320", 0},
        {"00000000001", "300", 0},     {"00000000001", "306", 0},       {"00000000001", "307", 0},
        {"00000000002", "309", 24000}, {"00000000002", "314A", 160000}, {"00000000002", "320", 0},
        {"00000000002", "300", 16000}, {"00000000002", "306", 6400},    {"00000000002", "307", 4800},
    };
    for (const Amount& a : amounts)
        EXPECT_EQ(Stored("001", a.employee, a.payElement), a.expected) << a.employee << " " << a.payElement;
    // What the "N" of the mapping costs the second parent a month.
    qint64 deducted[2] = {0, 0};
    for (int i = 0; i < 2; ++i)
        for (const char* code : {"300", "306", "307"})
            deducted[i] += Stored("001", QStringLiteral("0000000000%1").arg(i + 1), QString::fromLatin1(code));
    EXPECT_EQ(deducted[1] - deducted[0], 27200);
}

}  // namespace
}  // namespace dv::test
