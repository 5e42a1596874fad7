// A new user's first month, from the user's seat: a fresh home, the program wired as main wires it and
// started from a folder outside the home. The first start opens the company window, where the company is
// made; January is computed and saved for two employees in the payroll window, their pay slips are
// exported to PDF from the preview, a backup is made and restored in the backup window. Every window is
// reached through the main menu's own handler; every box is answered by the recording prompter. No error
// or warning box may come up, and nothing may be written in the current folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>

#include "ElsewhereFixture.h"
#include "UiTestSupport.h"
#include "app/ProgramWiring.h"
#include "backup/MentesZip.h"
#include "core/EngineSetup.h"
#include "core/Paths.h"
#include "core/YearDatabase.h"
#include "lists/List_Berlap.h"
#include "masterdata/TorzskezCegek.h"
#include "masterdata/TorzskezDolgozo.h"
#include "masterdata/TorzskezDolgozoHozzatartozo.h"
#include "masterdata/TorzskezKifhely.h"
#include "masterdata/TorzskezMhely.h"
#include "payroll/Szamfejt.h"
#include "platform/base/Dates.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MaskEdit.h"
#include "report/Nyomtatas.h"
#include "report/Varjon.h"
#include "support/RecordingPrompter.h"
#include "support/TempHome.h"

namespace dv::test {
namespace {

// One column of every row of a table of the year database.
QStringList Column(const QString& table, const QString& field) {
    Table t;
    t.setDatabaseName(YearFolder());
    t.setTableName(table);
    t.open();
    QStringList out;
    for (t.first(); !t.eof(); t.next()) out << t.fieldByName(field).asString();
    t.close();
    out.sort();
    return out;
}

// Runs `body` once on the first modal window of that class, as soon as it is the active modal one (it
// may come up inside another window's loop). A window still up after the body is closed; one that never
// comes is reported.
template <class W>
void InModal(std::function<void(W*)> body) {
    auto* poll = new QTimer;
    auto turns = std::make_shared<int>(0);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, turns, body] {
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!w || !w->isVisible()) {
            if (++*turns > 1000) {
                poll->stop();
                poll->deleteLater();
                ADD_FAILURE() << W::staticMetaObject.className() << " never came up";
            }
            return;
        }
        poll->stop();
        poll->deleteLater();
        QPointer<W> window = w;
        Activate(w);
        body(w);
        if (window && window->isVisible()) {
            ADD_FAILURE() << W::staticMetaObject.className() << " was left open";
            window->hide();
        }
    });
    poll->start();
}

template <class T>
T* Child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

void TypeOver(QWidget* field, const QString& text) {
    field->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(field)) e->selectAll();
    TypeText(field, text);
}

class FirstMonth : public ElsewhereTest {
protected:
    void TearDown() override {
        program.reset();
        ElsewhereTest::TearDown();
    }
    TFomenuForm& main() { return program->mainWindow(); }

    void trigger(const QString& entry) {
        auto* action = main().findChild<QAction*>(entry);
        ASSERT_NE(action, nullptr) << entry.toStdString();
        ASSERT_TRUE(action->isEnabled()) << entry.toStdString() << " is not enabled";
        action->trigger();
        QApplication::processEvents();
    }
    void key(QWidget* window, Qt::Key k) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == window ? focus : window, k);
    }
    // Closes a window the way `act` does; when the window asks first, the question is answered Yes.
    void leave(QWidget* w, const std::function<void()>& act) {
        act();
        QApplication::processEvents();
        if (!w->isVisible()) return;
        prompts.answerMessage(MbYes);
        act();
        QApplication::processEvents();
    }
    // Every error or warning box shown so far, one a line.
    QString errorBoxes() const {
        QStringList out;
        for (const RecordedPrompt& p : prompts.prompts())
            if (p.kind == RecordedPrompt::Message &&
                (p.message.icon == MsgIcon::Error || p.message.icon == MsgIcon::Warning))
                out << p.message.text;
        return out.join('\n');
    }

    static inline const QString kFirst = QStringLiteral("00000000101");
    static inline const QString kSecond = QStringLiteral("00000000102");
    RecordingPrompter prompts;
    std::unique_ptr<ProgramWiring> program;
};

TEST_F(FirstMonth, CompanyToRestoredBackupFromAFolderOutsideTheHome) {
    const QStringList before = FolderContents(elsewhere.path());
    ASSERT_EQ(before, QStringList());

    // The first start: the user's name, then the company window over an empty company list.
    prompts.answerInput(QStringLiteral("Kiss Anna"));
    program = std::make_unique<ProgramWiring>();
    main().resize(QGuiApplication::primaryScreen()->availableGeometry().size());
    main().show();
    QApplication::setActiveWindow(&main());
    bool companyWindowSeen = false;
    InModal<TTorzskezCegekForm>([&](TTorzskezCegekForm* f) {
        companyWindowSeen = true;
        key(f, Qt::Key_Insert);
        TypeOver(f->edit(QStringLiteral("CG_NEV")), QStringLiteral("Próba Kereskedelmi Kft."));
        TypeOver(f->edit(QStringLiteral("CG_RNEV")), QStringLiteral("Próba"));
        TypeOver(f->edit(QStringLiteral("CG_ADOSZAM")), QStringLiteral("12345678213"));
        prompts.answerMessage(MbYes);  // "Valóban végrehajtja a rögzítést?"
        ASSERT_TRUE(f->button(11)->isEnabled());
        f->button(11)->click();
        leave(f, [&] { key(f, Qt::Key_Escape); });
    });
    main().runStartup();
    QApplication::processEvents();
    ASSERT_TRUE(companyWindowSeen);
    ASSERT_EQ(main().companyCode(), QStringLiteral("001")) << prompts.messageTexts().join('\n').toStdString();
    EXPECT_EQ(Column("Cegek", "CG_NEV"), QStringList{"Próba Kereskedelmi Kft."});
    EXPECT_EQ(errorBoxes(), QString());

    // A payment place and a workplace in their windows, from the menu.
    InModal<TTorzskezKifhelyForm>([&](TTorzskezKifhelyForm* f) {
        key(f, Qt::Key_Insert);
        TypeText(f->edit(QStringLiteral("KH_KOD")), QStringLiteral("77"));
        key(f, Qt::Key_Return);
        TypeText(f->edit(QStringLiteral("KH_NEV")), QStringLiteral("Központi pénztár"));
        prompts.answerMessage(MbYes);
        f->button(11)->click();
        leave(f, [&] { key(f, Qt::Key_Escape); });
    });
    trigger(QStringLiteral("MNU_Torzsk_KH"));
    EXPECT_EQ(Column("KifHely_001", "KH_KOD"), QStringList{"77"});
    InModal<TTorzskezMhelyForm>([&](TTorzskezMhelyForm* f) {
        key(f, Qt::Key_Insert);
        TypeOver(f->edit(QStringLiteral("MH_KOD")), QStringLiteral("10"));
        TypeOver(f->edit(QStringLiteral("MH_NEV")), QStringLiteral("Központ"));
        TypeOver(f->edit(QStringLiteral("MH_KHKOD")), QStringLiteral("77"));
        key(f, Qt::Key_Return);
        EXPECT_EQ(f->paymentPlaceName()->text(), QStringLiteral("Központi pénztár"));
        prompts.answerMessage(MbYes);
        f->button(11)->click();
        leave(f, [&] { key(f, Qt::Key_Escape); });
    });
    trigger(QStringLiteral("MNU_Torzsk_MH"));
    const QStringList workplaces = Column("MHely_001", "MH_KOD");
    ASSERT_EQ(workplaces, QStringList{"10"});
    EXPECT_EQ(errorBoxes(), QString());

    // Two employees in the employee window, each with a child entered on the dependants page.
    struct NewEmployee {
        QString number, name, wage, child;
    };
    const NewEmployee employees[] = {{kFirst, "Kovács Éva", "240000", "Kovács Bence"},
                                     {kSecond, "Szabó Gábor", "310000", "Szabó Lili"}};
    for (const NewEmployee& e : employees) {
        SCOPED_TRACE(e.name.toStdString());
        InModal<TTorzskezDolgozoForm>([&](TTorzskezDolgozoForm* f) {
            // Types into a field on its own page and leaves it with Tab, so its exit checks run.
            const auto enter = [&](const char* field, const QString& text) {
                ValueLineEdit* edit = f->edit(QString::fromLatin1(field));
                ASSERT_NE(edit, nullptr) << field;
                for (int i = 0; i < f->pages()->count(); ++i)
                    if (f->pages()->widget(i)->isAncestorOf(edit)) f->pages()->setCurrentIndex(i);
                TypeOver(edit, text);
                QTest::keyClick(edit, Qt::Key_Tab);
                QApplication::processEvents();
            };
            key(f, Qt::Key_Insert);
            ASSERT_EQ(f->EditMode(), MasterDataForm::Adding) << prompts.messageTexts().join('|').toStdString();
            enter("DG_TORZSSZAM", e.number);
            enter("DG_NEV", e.name);
            enter("DG_BELEPDAT", "2012.03.01");
            enter("DG_ADOAZ", "8123456780");
            enter("DG_MHKOD", workplaces.first());
            enter("DG_BERFORM", "1");
            enter("DG_ALKMIN", "1");
            enter("DG_ALAPBER", e.wage);
            ASSERT_TRUE(f->button(11)->isEnabled()) << prompts.messageTexts().join('|').toStdString();
            prompts.answerMessage(MbYes);
            f->button(11)->click();
            ASSERT_EQ(f->EditMode(), MasterDataForm::Browsing) << prompts.messageTexts().join('|').toStdString();
            ASSERT_EQ(f->edit(QStringLiteral("DG_TORZSSZAM"))->valueText(), e.number);

            InModal<TTorzskezDolgozoHozzatartozoForm>([&](TTorzskezDolgozoHozzatartozoForm* d) {
                key(d, Qt::Key_Insert);
                ASSERT_EQ(d->EditMode(), MasterDataForm::Adding);
                auto* relation = static_cast<ValueLineEdit*>(d->control(QStringLiteral("HT_KAPCSOLAT")));
                TypeOver(relation, QStringLiteral("1"));
                auto* name = static_cast<ValueLineEdit*>(d->control(QStringLiteral("HT_NEV")));
                name->setFocus();
                QApplication::processEvents();
                TypeText(name, e.child);
                ASSERT_TRUE(d->button(11)->isEnabled());
                prompts.answerMessage(MbYes);
                d->button(11)->click();
                leave(d, [d] { d->button(10)->click(); });
            });
            f->extraButton(19)->click();
            leave(f, [f] { f->button(10)->click(); });
        });
        trigger(QStringLiteral("MNU_Torzsk_DG"));
    }
    EXPECT_EQ(Column("Dolgozo_001", "DG_TORZSSZAM"), (QStringList{kFirst, kSecond}));
    QList<double> wages;
    for (const QString& w : Column("Dolgozo_001", "DG_ALAPBER")) wages << w.toDouble();
    std::sort(wages.begin(), wages.end());
    EXPECT_EQ(wages, (QList<double>{240000, 310000}));
    EXPECT_EQ(Column("Hozzatartozo_001", "HT_DGTORZSSZAM"), (QStringList{kFirst, kSecond}));
    EXPECT_EQ(errorBoxes(), QString());

    // January in "Számfejtés/Egyedi": each employee's month computed, then saved.
    QStringList loadedNames;
    InModal<TSzamfejtForm>([&](TSzamfejtForm* w) {
        for (const QString& number : {kFirst, kSecond}) {
            // The month typed; its last day is proposed as the payment date and kept.
            auto* month = Child<MaskEdit>(w, "CurrencyEdit1");
            TypeOver(month, QStringLiteral("01"));
            QTest::keyClick(month, Qt::Key_Return);
            EXPECT_EQ(Child<DateEdit>(w, "DateEdit1")->date().value_or(0), EncodeDate(2016, 1, 31));
            auto* field = Child<MaskEdit>(w, "MaskEdit4");
            TypeOver(field, number);
            QTest::keyClick(field, Qt::Key_Return);
            ASSERT_TRUE(w->loaded()) << prompts.messageTexts().join('|').toStdString();
            loadedNames << Child<QLabel>(w, "Label6")->text();
            QTest::mouseClick(Child<QPushButton>(w, "BitBtn11"), Qt::LeftButton);
            ASSERT_FALSE(w->loaded()) << prompts.messageTexts().join('|').toStdString();
        }
        leave(w, [&] { QTest::mouseClick(Child<QPushButton>(w, "BitBtn10"), Qt::LeftButton); });
    });
    trigger(QStringLiteral("MNU_Szamf_Egyedi"));
    EXPECT_EQ(loadedNames, (QStringList{"Kovács Éva", "Szabó Gábor"}));
    const QStringList saved = Column("Szamfejt_001", "SF_DGTORZSSZAM");
    EXPECT_TRUE(saved.contains(kFirst) && saved.contains(kSecond)) << saved.join(',').toStdString();
    const QStringList months = Column("Szamfejt_001", "SF_HONAP");
    EXPECT_EQ(QSet<QString>(months.begin(), months.end()), QSet<QString>{"1"});
    const QStringList paid = Column("Szamfejt_001", "SF_KIFIZDAT");
    EXPECT_EQ(QSet<QString>(paid.begin(), paid.end()).size(), 1) << paid.join(',').toStdString();
    EXPECT_EQ(errorBoxes(), QString());

    // The pay slips of the payment date, exported to PDF from the preview.
    const QString pdfFolder = QDir(home.path()).filePath(QStringLiteral("PDF/2016/001"));
    int slipPages = 0;
    InModal<TList_BerlapForm>([&](TList_BerlapForm* w) {
        // The month typed; the window proposes the month's payment date.
        TypeOver(w->CurrencyEdit1, QStringLiteral("01"));
        QTest::keyClick(w->CurrencyEdit1, Qt::Key_Return);
        EXPECT_EQ(w->DateEdit1->valueText(), QStringLiteral("2016.01.31"));
        InModal<TNyomtatasForm>([&](TNyomtatasForm* preview) {
            QTRY_VERIFY_WITH_TIMEOUT(!preview->building(), 20000);
            slipPages = preview->printer().pageCount();
            prompts.answerFile(pdfFolder + QStringLiteral("/Berjegyzek"));
            preview->button(10)->click();
            preview->button(2)->click();
        });
        QTest::mouseClick(Child<QPushButton>(w, "BitBtn1"), Qt::LeftButton);
        leave(w, [&] { key(w, Qt::Key_Escape); });
    });
    trigger(QStringLiteral("MNU_LIST_Kifiz_Berlap"));
    EXPECT_EQ(slipPages, 2);  // one slip a page
    const QFileInfo pdf(pdfFolder + QStringLiteral("/Berjegyzek.PDF"));
    ASSERT_TRUE(pdf.exists()) << QDir(pdfFolder).entryList().join(',').toStdString();
    EXPECT_GT(pdf.size(), 1000);
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
        QDir().mkpath(QStringLiteral(DV_SCREENSHOT_DIR));
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {"-png", "-r", "60", "-f", "1", "-l", "1", pdf.filePath(),
                           QStringLiteral(DV_SCREENSHOT_DIR "/first-month-pay-slip")});
    }
    EXPECT_EQ(errorBoxes(), QString());

    // A backup, the month lost, and the company restored from the backup.
    const QString archive = QDir(YearFolder()).filePath(QStringLiteral("Ment/VX16_16-01-31_17-05-00.zip"));
    bool restored = false;
    InModal<TMentesZipForm>([&](TMentesZipForm* w) {
        auto* tabs = Child<QTabWidget>(w, "PageControl1");
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(0).center());
        prompts.answerFile(archive);
        QTest::mouseClick(Child<QPushButton>(w, "BitBtn1"), Qt::LeftButton);
        ASSERT_TRUE(QFile::exists(archive)) << prompts.messageTexts().join('|').toStdString();

        {
            Table t;
            t.setDatabaseName(YearFolder());
            t.setTableName(QStringLiteral("Szamfejt_001"));
            t.open();
            for (t.first(); !t.eof();) t.remove();
        }
        ASSERT_EQ(Column("Szamfejt_001", "SF_DGTORZSSZAM"), QStringList());

        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
        auto* code = Child<MaskEdit>(w, "MaskEdit1");
        QTest::mouseClick(code, Qt::LeftButton);
        QTest::keyClicks(code, QStringLiteral("001"));
        QTest::keyClick(code, Qt::Key_Return);
        prompts.answerMessage(MbYes);
        prompts.answerFile(archive);
        QTest::mouseClick(Child<QPushButton>(w, "BitBtn6"), Qt::LeftButton);
        restored = true;
        leave(w, [&] { key(w, Qt::Key_Escape); });
    });
    trigger(QStringLiteral("MNU_Szerviz_Ment"));
    ASSERT_TRUE(restored);
    EXPECT_EQ(Column("Szamfejt_001", "SF_DGTORZSSZAM"), saved) << prompts.messageTexts().join('|').toStdString();
    EXPECT_EQ(Column("Hozzatartozo_001", "HT_NEV"), (QStringList{"Kovács Bence", "Szabó Lili"}));
    EXPECT_EQ(errorBoxes(), QString());

    EXPECT_EQ(FolderContents(elsewhere.path()), before) << "written in the current folder";
}

}  // namespace
}  // namespace dv::test
