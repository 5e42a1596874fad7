// What the program tells a clerk who does a step too early or types what cannot be kept, from the
// user's seat: the program wired as main wires it, each window opened through the main menu's own
// handler, keys sent to the widgets by their names, every box answered by the recording prompter.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "ModalSteps.h"
#include "ProgramFixture.h"
#include "UiTestSupport.h"
#include "app/ProgramWiring.h"
#include "core/Paths.h"
#include "core/YearDatabase.h"
#include "dataservice/BankiUt.h"
#include "dataservice/EvgyONYPadatszolg.h"
#include "dataservice/MNYPadatszolg.h"
#include "dataservice/NYENYIadatszolg.h"
#include "masterdata/CompanyServices.h"
#include "masterdata/CompanyTables.h"
#include "masterdata/TorzskezDolgozo.h"
#include "masterdata/TorzskezMhely.h"
#include "monthly/MABEVadatsz.h"
#include "monthly/MABOSZosszesites.h"
#include "pickers/Kivalaszt.h"
#include "pickers/KivalasztSQL.h"
#include "platform/base/Dates.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/MasterDataForm.h"
#include "support/RecordingPrompter.h"
#include "support/TempHome.h"

namespace dv::test {
namespace {

// A stored value put there behind the program's back (an outside edit, a database brought from
// elsewhere): past every check of what is typed.
void OutsideEdit(const QString& table, const QString& keyField, const QString& key, const QString& field,
                 const QString& value) {
    Database::forName(YearFolder())
        ->exec(QStringLiteral("UPDATE \"%1\" SET %2 = ? WHERE %3 = ?").arg(table, field, keyField),
               {value, key});
}

QString Stored(const QString& sql) {
    auto st = Database::forName(YearFolder())->prepare(sql);
    return st.step() ? st.value(0).toString() : QStringLiteral("<none>");
}

// The titles of a grid's columns as they are shown (hidden and zero-wide ones left out).
QStringList ShownTitles(DbGrid* grid) {
    QStringList titles;
    for (int c = 0; c < grid->model().columnCount(); ++c)
        if (!grid->isColumnHidden(c) && grid->columnWidth(c) > 0)
            titles << grid->model().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return titles;
}

void Shoot(QWidget* w, const QString& name) {
    QDir().mkpath(QStringLiteral(DV_SCREENSHOT_DIR));
    w->grab().save(QStringLiteral(DV_SCREENSHOT_DIR "/") + name + QStringLiteral(".png"));
}

class GuidingMessages : public ProgramAtCompanyTest {
protected:
    // A company with a payment place, a workplace, three employees, and March's employer's supplement
    // to the pension fund (pay element "333") on each one's payroll rows.
    void addData() override {
        AddCompanyWithWorkplace();
        if (HasFailure()) return;
        const std::pair<QString, QString> employees[] = {
            {kFirst, "Kovács Éva"}, {kSecond, "Szabó Gábor"}, {kThird, "Tóth Ilona"}};
        int row = 0;
        for (const auto& [number, name] : employees) {
            Append("Dolgozo_001", {{"DG_TORZSSZAM", number},
                                   {"DG_NEV", name},
                                   {"DG_BELEPDAT", EncodeDate(2012, 3, 1)},
                                   {"DG_ADOAZ", "8123456780"},
                                   {"DG_MHKOD", "000010"},
                                   {"DG_BERFORM", "1"},
                                   {"DG_ALKMIN", "1"},
                                   {"DG_ALAPBER", 240000.0},
                                   {"DG_NAPIKOTORA", 8.0},
                                   {"DG_HETIKOTORA", 40.0},
                                   {"DG_MUNKAREND", "1"},
                                   {"DG_NAPIATL", 11034.0}});
            Append("Szamfejt_001", {{"SF_DGTORZSSZAM", number},
                                    {"SF_DGNEV", name},
                                    {"SF_DGMHKOD", "000010"},
                                    {"SF_HONAP", 3},
                                    {"SF_KIFIZDAT", EncodeDate(2016, 4, 5)},
                                    {"SF_JCKOD", "333"},
                                    {"SF_SORSZAM", ++row},
                                    {"SF_OSSZEG", 1000.0 * row}});
        }
    }

    // The menu's own action for an entry the menu keeps hidden, and so disabled: it is switched on for the
    // moment of its trigger (its handler is the same).
    void triggerHidden(const QString& entry) {
        auto* action = main().findChild<QAction*>(entry);
        ASSERT_NE(action, nullptr) << entry.toStdString();
        const bool wasEnabled = action->isEnabled();
        action->setEnabled(true);
        action->trigger();
        action->setEnabled(wasEnabled);
        QApplication::processEvents();
    }
    void key(QWidget* window, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == window ? focus : window, k, mods);
    }
    // The window is closed as the user would, with Esc; a question on the way is answered Yes.
    void leave(QWidget* w) {
        prompts.answerMessage(MbYes);
        key(w, Qt::Key_Escape);
        QApplication::processEvents();
    }
    // Runs `inside` on the pick list of class P that F2 in `field` brings up, then closes it with Esc.
    template <class P>
    void pickList(QWidget* field, const std::function<void(P*)>& inside) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* pick = qobject_cast<P*>(QApplication::activeModalWidget());
            if (pick) {
                seen = true;
                inside(pick);
            }
            if (QWidget* still = QApplication::activeModalWidget(); still && still != field->window())
                QTest::keyClick(still, Qt::Key_Escape);
        });
        field->setFocus();
        QTest::keyClick(field, Qt::Key_F2);
        QApplication::processEvents();
        EXPECT_TRUE(seen) << P::staticMetaObject.className() << " did not come up";
    }

    static inline const QString kFirst = QStringLiteral("00000000101");
    static inline const QString kSecond = QStringLiteral("00000000102");
    static inline const QString kThird = QStringLiteral("00000000103");
    static inline const QString kCollectFirst =
        QStringLiteral("Előbb a Lekérdezés gombbal gyűjtse össze az adatokat!");
};

// ÖNYP: "Adatszolg." before a collection says to collect first; the pay element is typed into its field
// after a click into it, and its name comes up beside it; a collection over two employees whose stored names
// hold a control character names both in one box, and keeps the third employee's row to be seen.
TEST_F(GuidingMessages, VoluntaryFundWindowTellsTheNextStepAndEveryFaultyEmployee) {
    OutsideEdit("Dolgozo_001", "DG_TORZSSZAM", kFirst, "DG_NEV", QStringLiteral("Kovács\tÉva"));
    OutsideEdit("Dolgozo_001", "DG_TORZSSZAM", kThird, "DG_NEV", QStringLiteral("Tóth\x7FIlona"));
    bool seen = false;
    InModal<TEvgyONYPadatszolgForm>([&](TEvgyONYPadatszolgForm* f) {
        seen = true;
        // The window opens on the month, March, the latest on the payroll.
        auto* month = Child<MaskEdit>(f, "CurrencyEdit1");
        EXPECT_EQ(month->value(), "03");
        EXPECT_EQ(QApplication::focusWidget(), month);
        QTest::mouseClick(Child<QPushButton>(f, "BitBtn4"), Qt::LeftButton);
        EXPECT_EQ(prompts.messageTexts(), QStringList{kCollectFirst});
        Shoot(f, QStringLiteral("EvgyONYPadatszolgForm_CollectFirst"));
        prompts.clear();

        // The pay element's code, typed after a click into its field (the focus stood on the month):
        // wherever in the empty field the click lands, the code goes in.
        auto* code = Child<MaskEdit>(f, "MaskEdit7");
        QTest::mouseClick(code, Qt::LeftButton, {}, QPoint(code->width() - 4, code->height() / 2));
        ASSERT_EQ(QApplication::focusWidget(), code);
        TypeText(code, QStringLiteral("333"));
        EXPECT_EQ(code->value().trimmed(), "333");
        key(f, Qt::Key_Return);
        EXPECT_EQ(Child<QLabel>(f, "Label2")->text(), "Munkáltatói kieg. pénztári díj");
        auto* collect = Child<QPushButton>(f, "BitBtn1");
        ASSERT_TRUE(collect->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), collect) << "Enter on the code goes on to Lekérdezés";
        Shoot(f, QStringLiteral("EvgyONYPadatszolgForm_TypedCode"));

        key(f, Qt::Key_Return);
        ASSERT_EQ(prompts.messageTexts().size(), 1) << prompts.messageTexts().join('|').toStdString();
        EXPECT_EQ(
            prompts.messageTexts()[0],
            QStringLiteral("00000000101 Kovács Éva: a(z) Név vezérlőkaraktert (#9) tartalmaz, ezért nem "
                           "kerülhet a fájlba. Javítás helye: Törzskezelés/Dolgozó, „Dolgozó neve :” mező.\n"
                           "00000000103 Tóth Ilona: a(z) Név vezérlőkaraktert (#127) tartalmaz, ezért nem "
                           "kerülhet a fájlba. Javítás helye: Törzskezelés/Dolgozó, „Dolgozó neve :” mező."));
        EXPECT_EQ(prompts.lastMessage()->icon, MsgIcon::Error);
        EXPECT_EQ(f->mdONYP.recordCount(), 1);
        EXPECT_EQ(f->mdONYP.fieldByName("ON_DGTORZSSZAM").asString(), kSecond);
        EXPECT_EQ(f->mdONYP.fieldByName("ON_MUNKJ").asInteger(), 2000);
        Shoot(f, QStringLiteral("EvgyONYPadatszolgForm_FaultyEmployees"));
        prompts.clear();
        leave(f);
    });
    trigger(QStringLiteral("MNU_Szerviz_EvgyONYPadatsz"));
    EXPECT_TRUE(seen);
}

// MNYP: "Adatszolg." and "Összesítő" before a collection say to collect first. NYENYI: "Adatszolg." cannot
// be pressed before a collection.
TEST_F(GuidingMessages, FundAndInsuranceWindowsSayToCollectFirst) {
    bool seen = false;
    InModal<TMNYPadatszolgForm>([&](TMNYPadatszolgForm* f) {
        seen = true;
        QTest::mouseClick(Child<QPushButton>(f, "BitBtn4"), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(f, "BitBtn3"), Qt::LeftButton);
        EXPECT_EQ(prompts.messageTexts(), QStringList({kCollectFirst, kCollectFirst}));
        prompts.clear();
        leave(f);
    });
    triggerHidden(QStringLiteral("MNU_Szerviz_MNYPadatszolg"));
    EXPECT_TRUE(seen);

    seen = false;
    InModal<TNYENYIadatszolgForm>([&](TNYENYIadatszolgForm* f) {
        seen = true;
        EXPECT_TRUE(Child<QPushButton>(f, "BitBtn1")->isEnabled());
        EXPECT_FALSE(Child<QPushButton>(f, "BitBtn2")->isEnabled());
        leave(f);
    });
    triggerHidden(QStringLiteral("MNU_Szerviz_NYENYIadatszolg"));
    EXPECT_TRUE(seen);
}

// The pick lists head their columns with the captions the windows show ("Kód", "Név", "Törzsszám"...),
// as those of workplaces and value sets always did; never with a column's name (KH_NEV, JC_NEV, DG_NEV).
TEST_F(GuidingMessages, PickListsHeadTheirColumnsWithCaptions) {
    bool seen = false;
    InModal<TTorzskezMhelyForm>([&](TTorzskezMhelyForm* f) {
        seen = true;
        key(f, Qt::Key_F12);  // modify: the payment place field takes F2
        pickList<TKivalasztForm>(f->edit(QStringLiteral("MH_KHKOD")), [&](TKivalasztForm* pick) {
            EXPECT_EQ(ShownTitles(pick->findChild<DbGrid*>("DBGrid1")), QStringList({"Kód", "Név"}));
            Shoot(pick, QStringLiteral("KivalasztForm_PaymentPlaces"));
        });
        key(f, Qt::Key_Escape);
        leave(f);
    });
    trigger(QStringLiteral("MNU_Torzsk_MH"));
    EXPECT_TRUE(seen);

    seen = false;
    InModal<BankTransferForm>([&](BankTransferForm* f) {
        seen = true;
        pickList<TKivalasztForm>(Child<MaskEdit>(f, "MaskEdit7"), [&](TKivalasztForm* pick) {
            EXPECT_EQ(ShownTitles(pick->findChild<DbGrid*>("DBGrid1")), QStringList({"Kód", "Név"}));
            Shoot(pick, QStringLiteral("KivalasztForm_PayElements"));
        });
        leave(f);
    });
    trigger(QStringLiteral("MNU_Szerviz_BankiUt"));
    EXPECT_TRUE(seen);

    seen = false;
    InModal<TEvgyONYPadatszolgForm>([&](TEvgyONYPadatszolgForm* f) {
        seen = true;
        pickList<TKivalasztSQLForm>(Child<MaskEdit>(f, "MaskEdit7"), [&](TKivalasztSQLForm* pick) {
            EXPECT_EQ(ShownTitles(pick->findChild<DbGrid*>("DBGrid1")), QStringList({"Kód", "Név"}));
            Shoot(pick, QStringLiteral("KivalasztSQLForm_PayElements"));
        });
        leave(f);
    });
    trigger(QStringLiteral("MNU_Szerviz_EvgyONYPadatsz"));
    EXPECT_TRUE(seen);

    // The employees' and the recurring pay elements' pick lists, F2 in their windows.
    const struct {
        const char* entry;
        QStringList titles;
        const char* shot;
    } lists[] = {{"MNU_Torzsk_DG", {"Törzsszám", "Név", "Munkahely"}, "KivalasztForm_Employees"},
                 {"MNU_Torzsk_RJ", {"Törzsszám", "Név", "Jogcím"}, "KivalasztForm_RecurringItems"}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.entry);
        seen = false;
        InModal<MasterDataForm>([&](MasterDataForm* f) {
            seen = true;
            QWidget* focus = QApplication::focusWidget();
            pickList<TKivalasztForm>(focus && focus->window() == f ? focus : f, [&](TKivalasztForm* pick) {
                auto* grid = pick->findChild<DbGrid*>("DBGrid1");
                EXPECT_EQ(ShownTitles(grid), l.titles);
                // The eleven-digit employee number is shown whole, not cut to "000000001...".
                for (int r = 0; r < grid->rowCountShown(); ++r)
                    EXPECT_GT(grid->columnWidth(0),
                              grid->fontMetrics().horizontalAdvance(grid->cellText(r, 0)))
                        << grid->cellText(r, 0).toStdString();
                Shoot(pick, QString::fromLatin1(l.shot));
            });
            leave(f);
        });
        trigger(QString::fromLatin1(l.entry));
        EXPECT_TRUE(seen);
    }
}

// A name pasted into the employee window: a TAB, a DEL or an emoji is refused when the record is saved,
// the message saying what the text holds and which character; the record stays in editing and the
// stored name unchanged. "ő", "ű" (both code pages have them) and "€" (Windows-1250 has it, 852 does
// not: the tables and the XML files carry it, a bank file refuses it when written) are taken.
TEST_F(GuidingMessages, ATextFieldRefusesWhatNoFileCanCarryNamingTheCharacter) {
    struct Case {
        const char* label;
        QString pasted;
        QString message;  // empty: taken and saved
    };
    const Case cases[] = {
        {"tab", QStringLiteral("Kovács\tÉva"),
         QStringLiteral(
             "A Dolgozó neve mezőben nem érvényes szöveg: vezérlőkaraktert tartalmaz (#9, tabulátor).")},
        {"del", QStringLiteral("Kovács Éva\x7F"),
         QStringLiteral(
             "A Dolgozó neve mezőben nem érvényes szöveg: vezérlőkaraktert tartalmaz (#127, DEL).")},
        {"emoji", QString::fromUtf8("Kovács Éva 😀"),
         QString::fromUtf8("A Dolgozó neve mezőben nem érvényes szöveg: a(z) „😀” karaktert (U+1F600) sem a "
                           "Windows-1250, sem a 852-es kódlap nem tudja leírni.")},
        {"hungarian letters", QStringLiteral("Kővári Űrsula"), QString()},
        {"euro sign", QStringLiteral("Kovács € Éva"), QString()},
    };
    bool seen = false;
    InModal<TTorzskezDolgozoForm>([&](TTorzskezDolgozoForm* f) {
        seen = true;
        ValueLineEdit* name = f->edit(QStringLiteral("DG_NEV"));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.label);
            ASSERT_EQ(name->valueText(), "Kovács Éva");
            key(f, Qt::Key_F12);
            ASSERT_EQ(f->EditMode(), MasterDataForm::Modifying);
            f->pages()->setCurrentWidget(name->parentWidget());
            name->setFocus();
            name->selectAll();
            QApplication::clipboard()->setText(c.pasted);
            QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
            ASSERT_EQ(name->valueText(), c.pasted) << "the paste is on show as it came";
            EXPECT_TRUE(prompts.messageTexts().isEmpty()) << "no box while typing";
            prompts.clear();
            // "Valóban módosítani szeretné a rekordot?" comes only for a text that is taken.
            if (c.message.isEmpty()) prompts.answerMessage(MbYes);
            f->button(11)->click();
            const QString stored = Stored(
                QStringLiteral("SELECT DG_NEV FROM Dolgozo_001 WHERE DG_TORZSSZAM = '%1'").arg(kFirst));
            if (c.message.isEmpty()) {
                EXPECT_EQ(prompts.messageTexts(), QStringList{"Valóban módosítani szeretné a rekordot?"});
                EXPECT_EQ(f->EditMode(), MasterDataForm::Browsing);
                EXPECT_EQ(stored, c.pasted);
                // Back to the first name for the next case, typed as a clerk types it.
                key(f, Qt::Key_F12);
                name->setFocus();
                name->selectAll();
                TypeText(name, QStringLiteral("Kovács Éva"));
                prompts.answerMessage(MbYes);
                f->button(11)->click();
                ASSERT_EQ(f->EditMode(), MasterDataForm::Browsing);
            } else {
                EXPECT_EQ(prompts.messageTexts(), QStringList{c.message});
                EXPECT_EQ(f->EditMode(), MasterDataForm::Modifying);
                EXPECT_EQ(QApplication::focusWidget(), name) << "back in the field to mend it";
                EXPECT_EQ(stored, "Kovács Éva");
                if (QLatin1String(c.label) == QLatin1String("emoji"))
                    Shoot(f, QStringLiteral("TorzskezDolgozoForm_EmojiRefused"));
                prompts.clear();
                key(f, Qt::Key_Escape);
                ASSERT_EQ(f->EditMode(), MasterDataForm::Browsing);
            }
            prompts.clear();
        }
        leave(f);
    });
    trigger(QStringLiteral("MNU_Torzsk_DG"));
    EXPECT_TRUE(seen);
}

// "Törzskezelés/Dolgozó": while an employee is added or modified, a grey "Rögzítés" says which required
// fields it waits for, each with its page; filled, the note goes and the button can be pressed.
TEST_F(GuidingMessages, TheEmployeeWindowSaysWhichFieldsRogzitesWaitsFor) {
    bool seen = false;
    InModal<TTorzskezDolgozoForm>([&](TTorzskezDolgozoForm* f) {
        seen = true;
        auto* note = f->findChild<QLabel*>(QStringLiteral("RequiredNote"));
        ASSERT_NE(note, nullptr);
        EXPECT_FALSE(note->isVisible()) << "browsing";
        key(f, Qt::Key_Insert);
        ASSERT_EQ(f->EditMode(), MasterDataForm::Adding);
        EXPECT_FALSE(f->button(11)->isEnabled());
        EXPECT_TRUE(note->isVisible());
        // The fields a new record leaves empty (the hours and the work schedule come filled in).
        EXPECT_EQ(note->text(), QStringLiteral("A rögzítéshez ki kell tölteni: Törzsszám, Dolgozó neve, Belépés dátuma "
                                               "(Személyi adatok), Adóazonosító jel (Személyi adatok), Munkahely "
                                               "(Személyi adatok), Bérforma (Munkaszerződési adatok), Alkalm. min. "
                                               "(Munkaszerződési adatok)."));
        // The number typed where the window puts the cursor, the name after it.
        TypeText(QApplication::focusWidget(), QStringLiteral("00000000104"));
        EXPECT_EQ(note->text(), QStringLiteral("A rögzítéshez ki kell tölteni: Dolgozó neve, Belépés dátuma (Személyi "
                                               "adatok), Adóazonosító jel (Személyi adatok), Munkahely (Személyi "
                                               "adatok), Bérforma (Munkaszerződési adatok), Alkalm. min. "
                                               "(Munkaszerződési adatok)."));
        f->edit(QStringLiteral("DG_NEV"))->setValueText(QStringLiteral("Varga Péter"));
        qobject_cast<ValueLineEdit*>(f->control(QStringLiteral("DG_BELEPDAT")))->setValueText(QStringLiteral("2016.03.01"));
        f->edit(QStringLiteral("DG_ADOAZ"))->setValueText(QStringLiteral("8123456786"));
        f->edit(QStringLiteral("DG_MHKOD"))->setValueText(QStringLiteral("000010"));
        f->edit(QStringLiteral("DG_BERFORM"))->setValueText(QStringLiteral("1"));
        // Only the minimum-wage code left, on the second page: the note names it with its page.
        EXPECT_FALSE(f->button(11)->isEnabled());
        EXPECT_EQ(note->text(), QStringLiteral("A rögzítéshez ki kell tölteni: Alkalm. min. (Munkaszerződési adatok)."));
        Shoot(f, QStringLiteral("TorzskezDolgozoForm_RequiredNote"));
        f->edit(QStringLiteral("DG_ALKMIN"))->setValueText(QStringLiteral(" "));
        EXPECT_TRUE(note->isVisible()) << "a blank does not fill it";
        f->edit(QStringLiteral("DG_ALKMIN"))->setValueText(QStringLiteral("1"));
        EXPECT_TRUE(f->button(11)->isEnabled());
        EXPECT_FALSE(note->isVisible());
        prompts.clear();
        key(f, Qt::Key_Escape);
        if (f->EditMode() != MasterDataForm::Browsing) {
            prompts.answerMessage(MbYes);
            key(f, Qt::Key_Escape);
        }
        ASSERT_EQ(f->EditMode(), MasterDataForm::Browsing);
        EXPECT_FALSE(note->isVisible()) << "browsing again";

        // Modifying a stored employee: a name cleared is named.
        key(f, Qt::Key_F12);
        ASSERT_EQ(f->EditMode(), MasterDataForm::Modifying);
        EXPECT_FALSE(note->isVisible()) << "every required field is filled";
        f->edit(QStringLiteral("DG_NEV"))->setValueText(QString());
        EXPECT_FALSE(f->button(11)->isEnabled());
        EXPECT_EQ(note->text(), QStringLiteral("A rögzítéshez ki kell tölteni: Dolgozó neve."));
        prompts.answerMessage(MbYes);
        key(f, Qt::Key_Escape);
        if (f->EditMode() != MasterDataForm::Browsing) {
            prompts.answerMessage(MbYes);
            key(f, Qt::Key_Escape);
        }
        EXPECT_EQ(Stored(QStringLiteral("SELECT DG_NEV FROM Dolgozo_001 WHERE DG_TORZSSZAM = '%1'").arg(kFirst)),
                  QStringLiteral("Kovács Éva"));
        leave(f);
    });
    trigger(QStringLiteral("MNU_Torzsk_DG"));
    EXPECT_TRUE(seen);
}

// "Rögzítés" grey in a master-data window says what it waits for, whichever window: the record modified,
// one required field cleared as a clerk clears it (all selected, Delete), the note beside the buttons names
// that field by the caption the window shows for it; filled again, the note goes.
TEST_F(GuidingMessages, EveryMasterDataWindowNamesTheFieldRogzitesWaitsFor) {
    const struct {
        const char* entry;
        const char* field;
        const char* caption;
        const char* shot;
    } windows[] = {
        {"MNU_Torzsk_JC", "JC_SZAZ", "Százalék", "TorzskezJogcimForm_RequiredNote"},
        {"MNU_Torzsk_MH", "MH_NEV", "Munkahely neve", "TorzskezMhelyForm_RequiredNote"},
        {"MNU_Torzsk_KH", "KH_NEV", "Kifzetőhely neve", "TorzskezKifhelyForm_RequiredNote"},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.entry);
        bool seen = false;
        InModal<MasterDataForm>([&](MasterDataForm* f) {
            seen = true;
            auto* note = f->findChild<QLabel*>(QStringLiteral("RequiredNote"));
            ASSERT_NE(note, nullptr);
            EXPECT_FALSE(note->isVisible()) << "browsing";
            key(f, Qt::Key_F12);
            ASSERT_EQ(f->EditMode(), MasterDataForm::Modifying);
            auto* field = f->findChild<QLineEdit*>(QString::fromLatin1(w.field));
            ASSERT_NE(field, nullptr) << w.field;
            if (auto* pages = f->findChild<QTabWidget*>())
                for (int i = 0; i < pages->count(); ++i)
                    if (pages->widget(i)->isAncestorOf(field)) pages->setCurrentIndex(i);
            const QString was = field->text();
            field->setFocus();
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Delete);
            EXPECT_FALSE(f->button(11)->isEnabled());
            EXPECT_TRUE(note->isVisible());
            EXPECT_EQ(note->text(),
                      QStringLiteral("A rögzítéshez ki kell tölteni: %1.").arg(QString::fromUtf8(w.caption)));
            Shoot(f, QString::fromLatin1(w.shot));
            TypeText(field, was);
            EXPECT_FALSE(note->isVisible()) << "filled again";
            prompts.answerMessage(MbYes);
            key(f, Qt::Key_Escape);
            if (f->EditMode() != MasterDataForm::Browsing) {
                prompts.answerMessage(MbYes);
                key(f, Qt::Key_Escape);
            }
            ASSERT_EQ(f->EditMode(), MasterDataForm::Browsing);
            prompts.clear();
            leave(f);
        });
        trigger(QString::fromLatin1(w.entry));
        EXPECT_TRUE(seen);
    }
}

// A company with its payment place and workplace and no employee yet.
class FirstEmployees : public GuidingMessages {
protected:
    void addData() override { AddCompanyWithWorkplace(); }
};

// "Törzskezelés/Dolgozó", new employees typed as a clerk types them: on the company's first record and on
// the next alike, "Útlevélsz." greys as soon as "TAJ szám" holds a text, so Tab from the TAJ number goes
// to the sex code and the "1" typed lands there. Cleared, the TAJ number opens the passport field again;
// a record holding both numbers (from before) keeps both open, so neither value is greyed out of reach.
TEST_F(FirstEmployees, TabFromTheTajNumberGoesToTheSexCodeOnEveryRecord) {
    bool seen = false;
    InModal<TTorzskezDolgozoForm>([&](TTorzskezDolgozoForm* f) {
        seen = true;
        const auto show = [&](QWidget* field) {
            for (int i = 0; i < f->pages()->count(); ++i)
                if (f->pages()->widget(i)->isAncestorOf(field)) f->pages()->setCurrentIndex(i);
        };
        // Typed over the field on its own page and left with Tab, so its exit checks run.
        const auto enter = [&](const char* name, const QString& text) {
            QWidget* field = f->control(QString::fromLatin1(name));
            ASSERT_NE(field, nullptr) << name;
            show(field);
            TypeOver(field, text);
            QTest::keyClick(field, Qt::Key_Tab);
            QApplication::processEvents();
        };
        ValueLineEdit* taj = f->edit(QStringLiteral("DG_TAJSZ"));
        ValueLineEdit* passport = f->edit(QStringLiteral("DG_UTLEVELSZ"));
        const std::pair<QString, QString> people[] = {{kFirst, QStringLiteral("Kovács Éva")},
                                                      {kSecond, QStringLiteral("Szabó Gábor")}};
        for (const auto& [number, name] : people) {
            SCOPED_TRACE(number.toStdString());
            key(f, Qt::Key_Insert);
            ASSERT_EQ(f->EditMode(), MasterDataForm::Adding) << prompts.messageTexts().join('|').toStdString();
            enter("DG_TORZSSZAM", number);
            enter("DG_NEV", name);
            enter("DG_BELEPDAT", QStringLiteral("2016.01.04"));
            enter("DG_ADOAZ", QStringLiteral("8123456780"));
            EXPECT_TRUE(passport->isEnabled()) << "both numbers empty: both open";
            show(taj);
            TypeOver(taj, QStringLiteral("123456788"));
            EXPECT_FALSE(passport->isEnabled()) << "a TAJ number typed";
            QTest::keyClick(taj, Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), f->control(QStringLiteral("DG_NEM")));
            TypeText(QApplication::focusWidget(), QStringLiteral("1"));
            EXPECT_EQ(f->edit(QStringLiteral("DG_NEM"))->valueText().trimmed(), QStringLiteral("1"));
            EXPECT_EQ(passport->valueText().trimmed(), QString());
            if (number == kFirst) Shoot(f, QStringLiteral("TorzskezDolgozoForm_TajThenSex"));
            enter("DG_MHKOD", QStringLiteral("000010"));
            enter("DG_BERFORM", QStringLiteral("1"));
            enter("DG_ALKMIN", QStringLiteral("1"));
            enter("DG_ALAPBER", QStringLiteral("240000"));
            ASSERT_TRUE(f->button(11)->isEnabled()) << prompts.messageTexts().join('|').toStdString();
            prompts.answerMessage(MbYes);
            f->button(11)->click();
            ASSERT_EQ(f->EditMode(), MasterDataForm::Browsing) << prompts.messageTexts().join('|').toStdString();
            prompts.clear();
        }
        for (const QString& number : {kFirst, kSecond}) {
            SCOPED_TRACE(number.toStdString());
            const QString row = QStringLiteral("FROM Dolgozo_001 WHERE DG_TORZSSZAM = '%1'").arg(number);
            EXPECT_EQ(Stored(QStringLiteral("SELECT DG_TAJSZ ") + row), QStringLiteral("123456788"));
            EXPECT_EQ(Stored(QStringLiteral("SELECT DG_NEM ") + row), QStringLiteral("1"));
            EXPECT_EQ(Stored(QStringLiteral("SELECT COALESCE(DG_UTLEVELSZ, '') ") + row), QString());
        }

        // Modifying: the TAJ number cleared opens the passport field; a passport number typed greys the
        // empty TAJ field.
        key(f, Qt::Key_F12);
        ASSERT_EQ(f->EditMode(), MasterDataForm::Modifying);
        show(taj);
        taj->setFocus();
        taj->selectAll();
        QTest::keyClick(taj, Qt::Key_Delete);
        EXPECT_TRUE(passport->isEnabled());
        TypeOver(passport, QStringLiteral("AB123456"));
        EXPECT_FALSE(taj->isEnabled());
        prompts.answerMessage(MbYes);
        key(f, Qt::Key_Escape);
        if (f->EditMode() != MasterDataForm::Browsing) {
            prompts.answerMessage(MbYes);
            key(f, Qt::Key_Escape);
        }
        ASSERT_EQ(f->EditMode(), MasterDataForm::Browsing);
        prompts.clear();
        leave(f);
    });
    trigger(QStringLiteral("MNU_Torzsk_DG"));
    EXPECT_TRUE(seen);

    // A record holding both numbers, stored so before: modified, both fields stay open.
    OutsideEdit(QStringLiteral("Dolgozo_001"), QStringLiteral("DG_TORZSSZAM"), kFirst, QStringLiteral("DG_UTLEVELSZ"),
                QStringLiteral("AB123456"));
    seen = false;
    InModal<TTorzskezDolgozoForm>([&](TTorzskezDolgozoForm* f) {
        seen = true;
        key(f, Qt::Key_Home);
        ASSERT_EQ(f->edit(QStringLiteral("DG_TORZSSZAM"))->valueText(), kFirst);
        key(f, Qt::Key_F12);
        ASSERT_EQ(f->EditMode(), MasterDataForm::Modifying);
        EXPECT_EQ(f->edit(QStringLiteral("DG_UTLEVELSZ"))->valueText().trimmed(), QStringLiteral("AB123456"));
        EXPECT_TRUE(f->edit(QStringLiteral("DG_UTLEVELSZ"))->isEnabled()) << "a value is never greyed";
        EXPECT_TRUE(f->edit(QStringLiteral("DG_TAJSZ"))->isEnabled());
        prompts.answerMessage(MbYes);
        key(f, Qt::Key_Escape);
        if (f->EditMode() != MasterDataForm::Browsing) {
            prompts.answerMessage(MbYes);
            key(f, Qt::Key_Escape);
        }
        prompts.clear();
        leave(f);
    });
    trigger(QStringLiteral("MNU_Torzsk_DG"));
    EXPECT_TRUE(seen);
}

// "<yy>08A összesítés" is as wide as its title bar needs: the title whole beside the window's icon and
// close button. The screenshot draws the bar above the window as a desktop would.
TEST_F(GuidingMessages, TheEmployerSheetsWindowShowsItsTitleWhole) {
    bool seen = false;
    InModal<TMABOSZosszesitesForm>([&](TMABOSZosszesitesForm* w) {
        seen = true;
        QFont bold = w->font();
        bold.setBold(true);
        const QFontMetrics fm(bold);
        const int bar = fm.height() + 10;
        // A title bar as a desktop draws it at 100 %: a 16-pixel icon with 8 pixels either side before the
        // text, 8 pixels and a close button 46 pixels wide after it.
        const int icon = 8 + 16 + 8, close = 8 + 46;
        EXPECT_GE(w->width(), fm.horizontalAdvance(w->windowTitle()) + icon + close) << w->windowTitle().toStdString();
        const QPixmap inside = w->grab();
        QPixmap whole(inside.width(), inside.height() + bar);
        whole.fill(Qt::white);
        QPainter p(&whole);
        p.fillRect(QRect(0, 0, whole.width(), bar), QColor(0xDD, 0xE4, 0xEE));
        p.setFont(bold);
        const QRect text(icon, 0, whole.width() - icon - close, bar);
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                   fm.elidedText(w->windowTitle(), Qt::ElideRight, text.width()));
        p.drawText(QRect(whole.width() - 46, 0, 46, bar), Qt::AlignCenter, QStringLiteral("×"));
        p.drawPixmap(0, bar, inside);
        p.end();
        QDir().mkpath(QStringLiteral(DV_SCREENSHOT_DIR));
        whole.save(QStringLiteral(DV_SCREENSHOT_DIR "/MABOSZosszesitesForm_Title.png"));
        leave(w);
    });
    trigger(QStringLiteral("MNU_MAdo_MABOSZosszesites"));
    EXPECT_TRUE(seen);
}

// "Havi adó/EV adatszolgáltatás" of a company without a sole trader: it opens, a month is typed and
// left, and the window is closed, without a single box. Nothing names the owner, and the file cannot be
// written without one.
TEST_F(GuidingMessages, TheSoleTradersReturnWindowOfAnOrdinaryCompanySaysNothing) {
    bool seen = false;
    InModal<TMABEVadatszForm>([&](TMABEVadatszForm* w) {
        seen = true;
        EXPECT_EQ(prompts.messageTexts(), QStringList{});
        EXPECT_TRUE(w->MaskEdit5->value().trimmed().isEmpty());
        EXPECT_TRUE(w->Edit3->text().trimmed().isEmpty());
        TypeAndEnter(w->MaskEdit1, QStringLiteral("03"));
        TypeAndEnter(w->MaskEdit2, QStringLiteral("03"));
        EXPECT_TRUE(w->Edit4->text().endsWith(QStringLiteral("001EV_03_03_E.xml"))) << w->Edit4->text().toStdString();
        EXPECT_FALSE(w->BitBtn1->isEnabled());
        EXPECT_EQ(prompts.messageTexts(), QStringList{});
        QDir().mkpath(QStringLiteral(DV_SCREENSHOT_DIR));
        w->grab().save(QStringLiteral(DV_SCREENSHOT_DIR "/MABEVadatszForm_OrdinaryCompany.png"));
        leave(w);
    });
    trigger(QStringLiteral("MNU_MAdo_MABEVadatsz"));
    EXPECT_TRUE(seen);
    EXPECT_EQ(prompts.messageTexts(), QStringList{});
}

}  // namespace
}  // namespace dv::test
