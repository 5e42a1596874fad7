// Stored texts on the printed page, from the clerk's seat: a fresh home with a company, its workplace and
// payment place, two employees and January computed and saved; each list opened through the main menu's
// own handler, printed with what its window proposes, and the boxes answered by the recording prompter.
// A stored text holding a control character (put there past the windows, as a restore or an outside edit
// would) never reaches a page: the list is refused before a page goes out, naming whose text it is, the
// field, and where it is mended.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "ElsewhereFixture.h"
#include "ProgramFixture.h"
#include "RecordingNotifier.h"
#include "app/ProgramWiring.h"
#include "core/Paths.h"
#include "payroll/PayrollSession.h"
#include "payroll/PayrollStore.h"
#include "platform/base/Dates.h"
#include "platform/db/Database.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/QtPrompter.h"
#include "report/Nyomtatas.h"
#include "support/RecordingPrompter.h"

namespace dv::test {
namespace {

// What printing a list gave: the pages its preview showed (-1: no preview came up) and every box shown.
struct Printed {
    int pages = -1;
    QStringList boxes;
};

class PrintedTexts : public ProgramAtCompanyTest {
protected:
    void addData() override {
        AddCompanyWithWorkplace({{"CG_IRSZ", "9021"}, {"CG_VAROS", "Győr"}, {"CG_KOZTER", "Baross"},
                                 {"CG_KOZTERJEL", "út"}, {"CG_HAZSZ", "7"}});
        if (HasFailure()) return;
        const auto employee = [](const QString& number, const QString& name, double wage) {
            return MonthlyPaidEmployee(number, name, "8123456780", wage,
                                       {{"DG_BELEPDAT", EncodeDate(2012, 3, 1)},
                                        {"DG_TAJSZ", "123456788"},
                                        {"DG_LEANYKNEV", name},
                                        {"DG_ANYJANEV", "Tóth Mária"},
                                        {"DG_SZULHELY", "Pápa"},
                                        {"DG_SZULDAT", EncodeDate(1980, 5, 6)},
                                        {"DG_IRSZ", "9022"},
                                        {"DG_VAROS", "Győr"},
                                        {"DG_KOZTER", "Szent István"},
                                        {"DG_KOZTERJEL", "út"},
                                        {"DG_HAZSZ", "3"},
                                        {"DG_NYENYIJOGVKOD", "20"}});
        };
        Append("Dolgozo_001", employee(kFirst, QStringLiteral("Kovács Éva"), 240000));
        Append("Dolgozo_001", employee(kSecond, QStringLiteral("Szabó Gábor"), 310000));
        RecordingNotifier notifier;
        PayrollStore store(CurrentAlias(), QStringLiteral("001"));
        PayrollSession session(store, notifier);
        for (const QString& number : {kFirst, kSecond}) {
            ASSERT_TRUE(session.load(number, 1, EncodeDate(2016, 1, 29))) << notifier.texts().join('\n').toStdString();
            ASSERT_TRUE(session.save()) << notifier.texts().join('\n').toStdString();
        }
    }

    // A stored text written past the windows, as a restore or an outside edit leaves it; the text it
    // held before is given back.
    static QVariant store(const QString& table, const QString& field, const QString& where, const QVariant& value) {
        const auto db = Database::forName(YearFolder());
        auto st = db->prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(field, table, where));
        const QVariant before = st.step() ? st.value(0) : QVariant();
        db->exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(table, field, where), {value});
        return before;
    }

    // Opens the list through the menu, fills in what `prepare` gives, presses its print button as the
    // window proposes, and takes what came out; every window is closed again.
    Printed print(const QString& entry, const char* button, const std::function<void(QWidget*)>& prepare) {
        Printed out;
        prompts.clear();
        QWidget* selection = nullptr;
        bool pressed = false;
        bool printed = false;  // the print handler has returned
        QTimer poll;
        poll.setInterval(5);
        int idle = 0;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // A preview whose pages are made: they are counted, and it is closed.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* preview = qobject_cast<TNyomtatasForm*>(w); preview && preview->isVisible()) {
                    if (preview->building()) return;
                    out.pages = preview->printer().pageCount();
                    preview->close();
                    return;
                }
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible()) {
                if (++idle > 2000) poll.stop();
                return;
            }
            if (!selection) selection = modal;
            if (modal != selection) return;  // a dialog of the list's own
            if (!pressed) {
                pressed = true;
                if (prepare) prepare(modal);
                auto* b = modal->findChild<QPushButton*>(QString::fromLatin1(button));
                if (b && b->isEnabled()) {
                    // Clicked after this turn: the preview's own loop must not run inside the poll.
                    QTimer::singleShot(0, b, [b, &printed] {
                        b->click();
                        printed = true;
                    });
                    return;
                }
                out.boxes << QStringLiteral("<the print button is not there or not enabled>");
                printed = true;
            }
            // The window closes once its print handler is over, as the clerk closes it.
            if (!printed) return;
            modal->close();
            QApplication::processEvents();
            if (QApplication::activeModalWidget() == modal && modal->isVisible()) modal->hide();
        });
        poll.start();
        trigger(entry);
        poll.stop();
        for (const RecordedPrompt& p : prompts.prompts())
            if (p.kind == RecordedPrompt::Message) out.boxes << p.message.text;
        return out;
    }

    static inline const QString kFirst = QStringLiteral("00000000101");
    static inline const QString kSecond = QStringLiteral("00000000102");
};

// The list windows and how each is printed: its menu entry, its print button, and what the window
// must be given beyond its proposals.
struct ListRun {
    const char* entry;
    const char* button = "BitBtn1";
    std::function<void(QWidget*)> prepare = {};
};

void TypeInto(QWidget* window, const char* field, const QString& text) {
    if (auto* edit = window->findChild<MaskEdit*>(QString::fromLatin1(field))) edit->setValue(text);
}

const ListRun kPaySlips{"MNU_LIST_Kifiz_Berlap"};
const ListRun kByPayElement{"MNU_LIST_Kifiz_Jogcimenkent", "BitBtn1",
                            [](QWidget* w) { TypeInto(w, "MaskEdit7", QStringLiteral("750")); }};
const ListRun kDenominations{"MNU_LIST_Kifiz_Cimletjegyz"};
const ListRun kPaymentList{"MNU_LIST_Kifiz_Kifiz"};
const ListRun kPaymentListWithDeductions{"MNU_LIST_Kifiz_KifizJarul"};
const ListRun kPayElementSummary{"MNU_LIST_Ossz_Jogc"};
const ListRun kContributionSummary{"MNU_LIST_Ossz_Jarul"};
// Itemized, so that each employee's line, with his name, is printed.
const ListRun kContributionSummaryItemized{"MNU_LIST_Ossz_Jarul", "BitBtn1", [](QWidget* w) {
                                               if (auto* box = w->findChild<QCheckBox*>(QStringLiteral("CheckBox1")))
                                                   box->setChecked(true);
                                           }};
const ListRun kReturnAid{"MNU_LIST_Ossz_BevalSeg"};
const ListRun kReturnCheck{"MNU_LIST_Ossz_BevEll"};
const ListRun kAllowanceSummary{"MNU_LIST_Ossz_MunkidoKedvOssz"};
const ListRun kStatistics{"MNU_LIST_Ossz_Stat"};
const ListRun kPayCard{"MNU_LIST_Eseti_Berkart"};
const ListRun kContributionCertificate{"MNU_LIST_Eseti_Foglig"};
const ListRun kLeaveList{"MNU_LIST_Eseti_Szab"};
const ListRun kLeaveUse{"MNU_LIST_Eseti_SzabKeretFelh"};
const ListRun kRecordSheet{"MNU_LIST_Eseti_NYENYI"};
const ListRun kCertificateOnLeaving{"MNU_LIST_Eseti_Munkig", "BitBtn11"};
const ListRun kCourtObligations{"MNU_LIST_Eseti_Munkig", "BitBtn12"};
const ListRun kIncomeCertificate{"MNU_LIST_Eseti_Munkig", "BitBtn14"};
const ListRun kAllowanceCertificate{"MNU_LIST_Eseti_MunkidoKedv", "BitBtn1",
                                    [](QWidget* w) { TypeInto(w, "MaskEdit5", QStringLiteral("00000000101")); }};
const ListRun kEkhoCertificate{"MNU_LIST_Eseti_EKHO", "BitBtn1",
                               [](QWidget* w) { TypeInto(w, "MaskEdit5", QStringLiteral("00000000101")); }};
// The month has no casual work: the certificate is printed of its net pay rows, so that it has a page
// of its own texts.
const ListRun kEfoCertificate{"MNU_LIST_Eseti_EFO", "BitBtn1",
                              [](QWidget* w) { TypeInto(w, "MaskEdit7", QStringLiteral("750")); }};
const ListRun kDeclarations{"MNU_Ado_Nyil"};
const ListRun kFamilyDeclarationForm{"MNU_Szerviz_CsalkedvNyil"};

// Every list prints from its window's proposals while the stored texts are clean: the refusals below
// are the texts', not the lists'.
TEST_F(PrintedTexts, EveryListPrintsItsPagesWhenTheTextsAreClean) {
    for (const ListRun* run : {&kPaySlips, &kByPayElement, &kDenominations, &kPaymentList, &kPaymentListWithDeductions,
                               &kPayElementSummary, &kContributionSummary, &kReturnAid, &kReturnCheck,
                               &kAllowanceSummary, &kStatistics, &kPayCard, &kContributionCertificate, &kLeaveList,
                               &kLeaveUse, &kRecordSheet, &kCertificateOnLeaving, &kCourtObligations,
                               &kIncomeCertificate, &kAllowanceCertificate, &kEkhoCertificate, &kEfoCertificate,
                               &kDeclarations, &kFamilyDeclarationForm}) {
        SCOPED_TRACE(std::string(run->entry) + " " + run->button);
        const Printed p = print(QString::fromLatin1(run->entry), run->button, run->prepare);
        EXPECT_GT(p.pages, 0);
        for (const QString& box : p.boxes)
            EXPECT_FALSE(box.contains(QStringLiteral("vezérlőkarakter"))) << box.toStdString();
    }
}

// One stored text a list prints, holding a line feed: the list, and where the text is mended.
struct StoredCase {
    const ListRun& run;
    const char* table;
    const char* field;
    const char* where;  // the row, as an SQL condition
    const char* owner;
    const char* caption;
    const char* mendAt;
};

// For each list, each stored text it prints with a line feed in it: no page goes out, and the refusal
// names whose text it is, the field and where it is mended: the page header's, the pay slips' and the
// pay card's names, every text of the income certificate, and a text of each other list.
TEST_F(PrintedTexts, EachStoredTextWithALineFeedRefusesItsListNamingWhoseWhatAndWhere) {
    const char* const employee = "DG_TORZSSZAM = '00000000101'";
    const char* const company = "CG_KOD = '001'";
    const char* const kovacs = "00000000101 Kovács Éva";
    // A refused name names its owner by itself, its line feed shown as a blank.
    const char* const renamed = "00000000101 Győr Sziget";
    const StoredCase cases[] = {
        // The page header of every list: the company's name, and the user's.
        {kDenominations, "Cegek", "CG_NEV", company, "A cég", "Cég neve",
         "Törzskezelés/Cégek karbantartása, „Cég neve :” mező"},
        {kReturnCheck, "Ertekkeszlet_001", "EK_ERTEKCHAR", "EK_TIPUS = '0' AND EK_ERTEK = '02'",
         "Az értékkészlet „0” típusú „02” értéke", "Szöveg", "Szerviz/Értékkészlet karbantartás, „Szöveg :” mező"},
        // The pay slips: the company's short name, the workplace's and the payment place's name.
        {kPaySlips, "Cegek", "CG_RNEV", company, "A cég", "Cég rövid neve",
         "Törzskezelés/Cégek karbantartása, „Cég rövid neve :” mező"},
        {kPaySlips, "MHely_001", "MH_NEV", "MH_KOD = '000010'", "A(z) 000010 munkahely", "Munkahely neve",
         "Törzskezelés/Munkahely, „Munkahely neve :” mező"},
        {kPaySlips, "KifHely_001", "KH_NEV", "KH_KOD = '000077'", "A(z) 000077 kifizetőhely", "Kifizetőhely neve",
         "Törzskezelés/Kifizetőhely, „Kifzetőhely neve :” mező"},
        // The pay card: the workplace's name.
        {kPayCard, "MHely_001", "MH_NEV", "MH_KOD = '000010'", "A(z) 000010 munkahely", "Munkahely neve",
         "Törzskezelés/Munkahely, „Munkahely neve :” mező"},
        // The income certificate: the employee's and the employer's data as stored.
        {kIncomeCertificate, "Dolgozo_001", "DG_SZULHELY", employee, kovacs, "Születési hely",
         "Törzskezelés/Dolgozó, „Személyi adatok” lap, „Születési hely :” mező"},
        {kIncomeCertificate, "Dolgozo_001", "DG_LEANYKNEV", employee, kovacs, "Születési név",
         "Törzskezelés/Dolgozó, „Személyi adatok” lap, „Születési név :” mező"},
        {kIncomeCertificate, "Dolgozo_001", "DG_ANYJANEV", employee, kovacs, "Anyja neve",
         "Törzskezelés/Dolgozó, „Személyi adatok” lap, „Anyja neve :” mező"},
        {kIncomeCertificate, "Dolgozo_001", "DG_VAROS", employee, kovacs, "Város",
         "Törzskezelés/Dolgozó, „Elérhetőség” lap, „Város :” mező"},
        {kIncomeCertificate, "Dolgozo_001", "DG_TAJSZ", employee, kovacs, "TAJ szám",
         "Törzskezelés/Dolgozó, „Személyi adatok” lap, „TAJ szám :” mező"},
        {kIncomeCertificate, "Cegek", "CG_NEV", company, "A cég", "Cég neve",
         "Törzskezelés/Cégek karbantartása, „Cég neve :” mező"},
        {kIncomeCertificate, "Cegek", "CG_VAROS", company, "A cég", "Város (Cím)",
         "Törzskezelés/Cégek karbantartása, „Cím” lap, „Város :” mező"},
        // The other lists, each with a text of its own.
        {kByPayElement, "Szamfejt_001", "SF_DGNEV", "SF_DGTORZSSZAM = '00000000101'", renamed, "Dolgozó neve",
         "Törzskezelés/Dolgozó, „Dolgozó neve :” mező, majd a hónap újbóli számfejtése (Számfejtés/Egyedi)"},
        {kPaymentList, "KifHely_001", "KH_NEV", "KH_KOD = '000077'", "A(z) 000077 kifizetőhely", "Kifizetőhely neve",
         "Törzskezelés/Kifizetőhely, „Kifzetőhely neve :” mező"},
        {kPaymentListWithDeductions, "Dolgozo_001", "DG_NEV", employee, renamed, "Dolgozó neve",
         "Törzskezelés/Dolgozó, „Dolgozó neve :” mező"},
        {kPayElementSummary, "Jogcim_001", "JC_NEV", "JC_KOD = '750'", "A(z) 750 jogcím", "Jogcím neve",
         "Törzskezelés/Jogcím, „Jogcím neve :” mező"},
        {kContributionSummaryItemized, "Dolgozo_001", "DG_NEV", employee, renamed, "Dolgozó neve",
         "Törzskezelés/Dolgozó, „Dolgozó neve :” mező"},
        {kReturnAid, "Cegek", "CG_KOZTER", company, "A cég", "Közterület (Cím)",
         "Törzskezelés/Cégek karbantartása, „Cím” lap, „Közterület :” mező"},
        // The month has no allowance: the list prints its page header.
        {kAllowanceSummary, "Cegek", "CG_NEV", company, "A cég", "Cég neve",
         "Törzskezelés/Cégek karbantartása, „Cég neve :” mező"},
        {kStatistics, "Cegek", "CG_RNEV", company, "A cég", "Cég rövid neve",
         "Törzskezelés/Cégek karbantartása, „Cég rövid neve :” mező"},
        {kContributionCertificate, "Cegek", "CG_HAZSZ", company, "A cég", "Házszám (Cím)",
         "Törzskezelés/Cégek karbantartása, „Cím” lap, „Házszám :” mező"},
        {kLeaveList, "Szamfejt_001", "SF_DGNEV", "SF_DGTORZSSZAM = '00000000101'", renamed, "Dolgozó neve",
         "Törzskezelés/Dolgozó, „Dolgozó neve :” mező, majd a hónap újbóli számfejtése (Számfejtés/Egyedi)"},
        {kLeaveUse, "Dolgozo_001", "DG_NEV", employee, renamed, "Dolgozó neve",
         "Törzskezelés/Dolgozó, „Dolgozó neve :” mező"},
        {kRecordSheet, "Dolgozo_001", "DG_SZULHELY", employee, kovacs, "Születési hely",
         "Törzskezelés/Dolgozó, „Személyi adatok” lap, „Születési hely :” mező"},
        {kCertificateOnLeaving, "Dolgozo_001", "DG_LEANYKNEV", employee, kovacs, "Születési név",
         "Törzskezelés/Dolgozó, „Személyi adatok” lap, „Születési név :” mező"},
        {kCourtObligations, "Dolgozo_001", "DG_ANYJANEV", employee, kovacs, "Anyja neve",
         "Törzskezelés/Dolgozó, „Személyi adatok” lap, „Anyja neve :” mező"},
        {kAllowanceCertificate, "Dolgozo_001", "DG_NEV", employee, renamed, "Dolgozó neve",
         "Törzskezelés/Dolgozó, „Dolgozó neve :” mező"},
        {kEkhoCertificate, "Dolgozo_001", "DG_ADOAZ", employee, kovacs, "Adóazonosító jel",
         "Törzskezelés/Dolgozó, „Személyi adatok” lap, „Adóazonosító jel :” mező"},
        {kEfoCertificate, "Cegek", "CG_ADOSZAM", company, "A cég", "Adószám",
         "Törzskezelés/Cégek karbantartása, „Adószám :” mező"},
        {kDeclarations, "Dolgozo_001", "DG_ANYJANEV", employee, kovacs, "Anyja neve",
         "Törzskezelés/Dolgozó, „Személyi adatok” lap, „Anyja neve :” mező"},
        {kFamilyDeclarationForm, "Dolgozo_001", "DG_ADOAZ", employee, kovacs, "Adóazonosító jel",
         "Törzskezelés/Dolgozó, „Személyi adatok” lap, „Adóazonosító jel :” mező"},
    };
    for (const StoredCase& c : cases) {
        const QString name = QStringLiteral("%1 %2: %3").arg(QLatin1String(c.run.entry), QLatin1String(c.run.button),
                                                              QLatin1String(c.field));
        SCOPED_TRACE(name.toStdString());
        const QVariant before = store(QString::fromLatin1(c.table), QString::fromLatin1(c.field),
                                      QString::fromLatin1(c.where), QStringLiteral("Győr\nSziget"));
        const Printed p = print(QString::fromLatin1(c.run.entry), c.run.button, c.run.prepare);
        store(QString::fromLatin1(c.table), QString::fromLatin1(c.field), QString::fromLatin1(c.where), before);
        // No page went out.
        EXPECT_EQ(p.pages, -1);
        const QString line = QStringLiteral("%1: a(z) %2 vezérlőkaraktert (#10) tartalmaz, ezért nem kerülhet a "
                                            "listára. Javítás helye: %3.")
                                 .arg(QString::fromUtf8(c.owner), QString::fromUtf8(c.caption),
                                      QString::fromUtf8(c.mendAt));
        const bool told = std::any_of(p.boxes.begin(), p.boxes.end(), [&](const QString& b) { return b.contains(line); });
        EXPECT_TRUE(told) << "wanted: " << line.toStdString() << "\nshown: " << p.boxes.join(" | ").toStdString();
    }
}

// A refused list closes its preview after the refusal, which opens with what became of the list.
TEST_F(PrintedTexts, TheRefusalSaysTheListWasNotMadeAndShowsNoPage) {
    const QVariant before = store(QStringLiteral("Cegek"), QStringLiteral("CG_NEV"), QStringLiteral("CG_KOD = '001'"),
                                  QStringLiteral("Próba\tKft."));
    const Printed p = print(QString::fromLatin1(kDenominations.entry), kDenominations.button, {});
    store(QStringLiteral("Cegek"), QStringLiteral("CG_NEV"), QStringLiteral("CG_KOD = '001'"), before);
    EXPECT_EQ(p.pages, -1);
    ASSERT_EQ(p.boxes.size(), 1);
    EXPECT_EQ(p.boxes[0], QStringLiteral("A lista nem készült el:\n"
                                         "A cég: a(z) Cég neve vezérlőkaraktert (#9) tartalmaz, ezért nem kerülhet a "
                                         "listára. Javítás helye: Törzskezelés/Cégek karbantartása, „Cég neve :” mező."));
    const RecordedPrompt& box = prompts.prompts().back();
    EXPECT_EQ(box.message.caption, QStringLiteral("Üzenetkezelő"));
    EXPECT_EQ(box.message.icon, MsgIcon::Error);
    {
        // For looking at: the refusal as the clerk sees it.
        auto shown = QtPrompter().buildMessageBox(box.message);
        shown->show();
        QDir().mkpath(DV_SCREENSHOT_DIR);
        shown->grab().save(QStringLiteral(DV_SCREENSHOT_DIR "/PrintedTexts_Refused.png"));
    }
}

}  // namespace
}  // namespace dv::test
