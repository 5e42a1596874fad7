// Every window of the program, with fixture data, on the screen the test runs on (registered for a
// 1600×1000, a 1366×768 and a 640×480 screen): no caption, code, title, tab or note is cut, and a
// screenshot of each is left under the build folder's screenshots/<width>x<height>/ for looking at.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QToolButton>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <functional>

#include "CompanyFixture.h"
#include "PayrollFixture.h"
#include "UiTestSupport.h"
#include "app/Fomenu.h"
#include "backup/MentesZip.h"
#include "core/Catalogue.h"
#include "core/EngineSetup.h"
#include "dataservice/BankiUt.h"
#include "dataservice/EvgyONYPadatszolg.h"
#include "dataservice/MNYPadatszolg.h"
#include "lists/List_Berlap.h"
#include "lists/List_Cimletjegyz.h"
#include "lists/List_Kifiz.h"
#include "masterdata/CegKival.h"
#include "masterdata/List_Torzs.h"
#include "masterdata/NyugPMod.h"
#include "masterdata/SzervizErtekkeszlet.h"
#include "masterdata/SzervizNaptar.h"
#include "masterdata/TorzskezCegek.h"
#include "masterdata/TorzskezDolgozo.h"
#include "masterdata/TorzskezDolgozoHozzatartozo.h"
#include "masterdata/TorzskezJogcim.h"
#include "masterdata/TorzskezKifhely.h"
#include "masterdata/TorzskezMhely.h"
#include "masterdata/TorzskezRJogcim.h"
#include "masterdata/UtalMod.h"
#include "monthly/MAB.h"
#include "monthly/MABEVadatsz.h"
#include "monthly/MABOSZ.h"
#include "monthly/MABOSZosszesites.h"
#include "monthly/MABadatsz.h"
#include "monthly/MABadatszSzakkepzesi.h"
#include "monthly/MABosszesites.h"
#include "payroll/HozottAdatok.h"
#include "payroll/Szamfejt.h"
#include "payroll/SzervizJav.h"
#include "payroll/UjJogcim.h"
#include "pickers/Kivalaszt.h"
#include "pickers/KivalasztSQL.h"
#include "pickers/VindraSearch.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DesignGeometry.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/MaskEdit.h"
#include "records/List_Torzslap.h"
#include "taxforms/List_AdoelolegElsoHazasNyil.h"
#include "taxforms/List_AdoelolegKedvNyil.h"
#include "taxforms/List_AdoelolegSzamNyil.h"
#include "taxforms/List_CsalkedvNyil.h"
#include "masterdata/CompanyTables.h"
#include "tax/Ado_NyilatRog.h"
#include "tax/List_M30.h"
#include "tax/Ado_Adatszolg.h"
#include "tax/Ado_K30mod.h"
#include "tax/Ado_K30ossz.h"
#include "tax/Ado_M292mod.h"
#include "tax/Ado_M29mod.h"
#include "tax/Ado_M29ossz.h"
#include "tax/List_K30.h"
#include "tax/List_M29.h"
#include "tax/List_Nyilat.h"

namespace dv::test {
namespace {

QString NameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

QString PlainText(QString text) {
    return text.remove(QLatin1Char('&'));
}

// What a window shows cut: a label, button or tab narrower than its text, a grid title or cell that Qt
// would elide, a note line broken in two.
// `tabsMayScroll`: a tab past the bar's edge is reached by the bar's arrows (a window with more pages
// than one line of tabs holds on the screen); each tab must still hold its caption.
QStringList ClippedTexts(QWidget* window, bool tabsMayScroll = false) {
    QStringList found;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->width() <= 0) continue;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->text().isEmpty() || !l->pixmap().isNull() || l->textFormat() == Qt::RichText) continue;
            const QRect room = l->contentsRect();
            bool cut = false;
            if (l->wordWrap())
                cut = l->heightForWidth(l->width()) > l->height();
            else
                for (const QString& line : l->text().split(QLatin1Char('\n')))
                    cut = cut || l->fontMetrics().horizontalAdvance(line) > room.width();
            if (cut) found << NameOf(l) + QStringLiteral(": ") + l->text();
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (b->text().isEmpty() || qobject_cast<QTabBar*>(b->parentWidget())) continue;
            // A tool button drawing its icon alone (a code field's list button) shows no text to cut.
            if (auto* tool = qobject_cast<QToolButton*>(b);
                tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
                continue;
            const int need = b->fontMetrics().horizontalAdvance(PlainText(b->text())) +
                             (b->icon().isNull() ? 0 : b->iconSize().width() + 4) + 8;
            if (need > b->width()) found << NameOf(b) + QStringLiteral(": ") + b->text();
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabVisible(i)) continue;  // a hidden page has no room to lack
                const QRect r = tabs->tabRect(i);
                const bool past = r.right() >= tabs->width() && !(tabsMayScroll && tabs->usesScrollButtons());
                if (r.width() < tabs->fontMetrics().horizontalAdvance(PlainText(tabs->tabText(i))) + 8 || past)
                    found << NameOf(tabs) + QStringLiteral(" tab: ") + tabs->tabText(i);
            }
        } else if (auto* grid = qobject_cast<QTableView*>(w)) {
            QAbstractItemModel* model = grid->model();
            if (!model) continue;
            const QHeaderView* header = grid->horizontalHeader();
            for (int c = 0; c < model->columnCount(); ++c) {
                if (grid->isColumnHidden(c) || grid->columnWidth(c) == 0) continue;
                if (!header->isHidden() && header->sectionSizeHint(c) > header->sectionSize(c))
                    found << NameOf(grid) + QStringLiteral(" title: ") +
                                 model->headerData(c, Qt::Horizontal).toString();
                for (int r = 0; r < std::min(model->rowCount(), 200); ++r) {
                    const QModelIndex index = model->index(r, c);
                    QStyleOptionViewItem option;
                    option.initFrom(grid);
                    option.font = grid->font();
                    option.features = QStyleOptionViewItem::HasDisplay;
                    if (grid->itemDelegateForIndex(index)->sizeHint(option, index).width() > grid->columnWidth(c))
                        found << NameOf(grid) + QStringLiteral(" cell: ") + index.data().toString();
                }
            }
        } else if (auto* note = qobject_cast<QPlainTextEdit*>(w)) {
            if (!note->isReadOnly()) continue;
            for (QTextBlock b = note->document()->begin(); b.isValid(); b = b.next())
                if (b.layout() && b.layout()->lineCount() > 1) found << NameOf(note) + QStringLiteral(": ") + b.text();
        }
    }
    return found;
}

// What a window cuts off: a control reaching past its parent (past the window itself for one placed on
// it), so part of it is not drawn. A control in a scrolled page is not cut: the page scrolls to it.
QStringList CutOffControls(QWidget* window) {
    QStringList found;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(window)) continue;
        QWidget* parent = w->parentWidget();
        bool scrolled = false;
        for (QWidget* p = parent; p && p != window && !scrolled; p = p->parentWidget())
            if (auto* area = qobject_cast<QAbstractScrollArea*>(p->parentWidget())) scrolled = area->viewport() == p;
        if (scrolled) continue;
        if (!parent->rect().contains(w->geometry()))
            found << NameOf(w) + QStringLiteral(" in ") + NameOf(parent);
    }
    return found;
}

// Whether the window, put in a scroll area on this screen, is scrolled sideways.
bool ScrollsSideways(QWidget* window) {
    auto* area = window->findChild<QAbstractScrollArea*>(QStringLiteral("ScrollArea"));
    return area && area->horizontalScrollBar()->isVisible() && area->horizontalScrollBar()->maximum() > 0;
}

class WindowGeometry : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        EnsureParadoxAlias(CurrentAlias(), folder);
        addCompany(QStringLiteral("001"), QStringLiteral("Első Magyar Bérszámfejtő Korlátolt Felelősségű Társaság"));
        addCompany(QStringLiteral("002"), QStringLiteral("Második Bt."));
        const std::pair<Table*, const char*> handles[] = {
            {&dm.TableErtekkeszlet, "Ertekkeszlet"}, {&dm.TableKifhely, "KifHely"}, {&dm.TableMhely, "MHely"},
            {&dm.TableDolgozo, "Dolgozo"},           {&dm.TableJogcim, "Jogcim"},   {&dm.TableUtal, "Utal"}};
        for (const auto& [t, base] : handles)
            t->setTableName(QString::fromLatin1(base) + QStringLiteral("_001"));
        const QSize screen = QGuiApplication::primaryScreen()->size();
        shots = QStringLiteral(DV_SCREENSHOT_DIR "/%1x%2").arg(screen.width()).arg(screen.height());
        QDir().mkpath(shots);
    }
    // Shows the window, leaves its screenshot, and checks it whole on this screen.
    void look(QWidget* window, const QString& name, bool textsWhole = true, bool tabsMayScroll = false) {
        Activate(window);
        QApplication::processEvents();
        window->grab().save(shots + QLatin1Char('/') + name + QStringLiteral(".png"));
        // A window scrolled on this screen: its whole content too, to see what lies past the edge.
        if (auto* page = window->findChild<QWidget*>(QStringLiteral("ScrolledPage")))
            page->grab().save(shots + QLatin1Char('/') + name + QStringLiteral("-content.png"));
        if (textsWhole) {
            EXPECT_EQ(ClippedTexts(window, tabsMayScroll), QStringList()) << name.toStdString();
        }
        // A maximized window's frame is fitted to the screen by the window system; any other window's inside
        // leaves room for its frame.
        const QRect area = window->isMaximized() ? window->screen()->availableGeometry() : ScreenWorkArea(window);
        EXPECT_LE(window->width(), area.width()) << name.toStdString() << " fits the screen";
        EXPECT_LE(window->height(), area.height()) << name.toStdString() << " fits the screen";
        EXPECT_EQ(CutOffControls(window), QStringList()) << name.toStdString();
        // The title whole in its bar beside the buttons a window manager draws there (minimize, maximize,
        // close, at least 46 pixels each) and the window's icon, in the window font made bold; a screen
        // narrower than the windows' design keeps the small-screen layouts.
        QFont titleFont = window->font();
        titleFont.setBold(true);
        const int titleBar = QFontMetrics(titleFont).horizontalAdvance(window->windowTitle()) + 3 * 46 + 32;
        if (window->isWindow() && area.width() >= DesignWidth(800) && titleBar <= area.width()) {
            EXPECT_GE(window->width(), titleBar) << name.toStdString() << " shows its title whole";
        }
    }
    template <class F, class... Args>
    void lookAt(const QString& name, Args&&... args) {
        F window(std::forward<Args>(args)...);
        look(&window, name);
    }
    QString shots;
};

TEST_F(WindowGeometry, MasterDataWindowsShowEveryTextWhole) {
    {
        // Laid out to the screen's width: scrolled up and down on a small one, never sideways.
        TTorzskezCegekForm companies(services);
        look(&companies, "TorzskezCegek");
        EXPECT_FALSE(ScrollsSideways(&companies));
    }
    lookAt<TCegKivalForm>("CegKival", services);
    lookAt<TTorzskezKifhelyForm>("TorzskezKifhely", dm);
    lookAt<TTorzskezMhelyForm>("TorzskezMhely", dm);
    lookAt<TSzervizErtekkeszletForm>("SzervizErtekkeszlet", dm);
    lookAt<TSzervizNaptarForm>("SzervizNaptar", dm);
    lookAt<TUtalModForm>("UtalMod", dm);
    lookAt<TNyugPModForm>("NyugPMod", dm);
}

// The company window after a company is added and saved, as after it is opened: whole on the screen
// (its lowest row, the buttons, in sight), however the note naming the empty required fields came and went.
TEST_F(WindowGeometry, TheCompanyWindowStaysOnTheScreenAfterASave) {
    TTorzskezCegekForm companies(services);
    look(&companies, "TorzskezCegek");
    const QSize opened = companies.size();
    companies.Felvitel();
    QApplication::processEvents();
    companies.edit("CG_NEV")->setValueText("Harmadik Kereskedelmi és Szolgáltató Korlátolt Felelősségű Társaság");
    companies.edit("CG_RNEV")->setValueText("Harmadik");
    companies.edit("CG_ADOSZAM")->setValueText("11111111211");
    prompts.answerMessage(MbYes);
    ASSERT_TRUE(companies.Postazas()) << prompts.messageTexts().join('\n').toStdString();
    QApplication::processEvents();
    look(&companies, "TorzskezCegek-saved");
    // Where the window system put it, frame and all, it stays on the screen: it has not grown.
    const QRect screen = companies.screen()->availableGeometry();
    const QRect frame = companies.frameGeometry();
    EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                        << frame.height() << " on " << screen.width() << "x" << screen.height();
    EXPECT_EQ(companies.size(), opened);
}

// The pay-element and employee windows, their code-range lists and the master sheet's selection, over
// an employee with a dependant, a history row and a payroll row.
TEST_F(WindowGeometry, PayElementAndEmployeeWindowsShowEveryTextWhole) {
    const std::pair<Table*, const char*> handles[] = {{&dm.TableDolgRegi, "DolgRegi"},
                                                      {&dm.TableRJogcim, "RJogcim"},
                                                      {&dm.TableSzamfejt, "Szamfejt"},
                                                      {&dm.TableHozzatartozo, "Hozzatartozo"}};
    for (const auto& [t, base] : handles) t->setTableName(QString::fromLatin1(base) + QStringLiteral("_001"));
    db->exec("INSERT INTO KifHely_001 (KH_KOD, KH_NEV) VALUES ('01', 'Központi kifizetőhely')");
    db->exec("INSERT INTO MHely_001 (MH_KOD, MH_NEV, MH_KHKOD) VALUES ('000001', 'Könyvelési iroda', '01')");
    db->exec("INSERT OR REPLACE INTO FEOR (FE_KOD, FE_NEV) VALUES ('2511', 'Könyvelő')");
    db->exec("INSERT INTO Dolgozo_001 (DG_TORZSSZAM, DG_NEV, DG_ERVENYKEZD, DG_BELEPDAT, DG_ADOAZ, DG_MHKOD, "
             "DG_BERFORM, DG_ALKMIN, DG_ALAPBER, DG_NAPIKOTORA, DG_HETIKOTORA, DG_MUNKAREND, DG_NAPIATL) VALUES "
             "('00000000012', 'Kovácsné Szentgyörgyi Erzsébet', '2016-01-01', '2010-02-01', '8123456789', "
             "'000001', '1', '1', 200000, 8, 40, '1', 0)");
    db->exec("INSERT INTO Hozzatartozo_001 (HT_DGTORZSSZAM, HT_KAPCSOLAT, HT_NEV) VALUES ('00000000012', '1', "
             "'Kovács Bálint')");
    db->exec("INSERT INTO DolgRegi_001 (DG_SORSZAM, DG_TORZSSZAM, DG_NEV) VALUES (1, '00000000012', "
             "'Szentgyörgyi Erzsébet')");
    db->exec("INSERT INTO Szamfejt_001 (SF_DGTORZSSZAM, SF_HONAP) VALUES ('00000000012', 1)");

    {
        // Every page, each laid out to the screen's width.
        TTorzskezJogcimForm elements(dm);
        auto* pages = elements.findChild<QTabWidget*>();
        ASSERT_NE(pages, nullptr);
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            look(&elements, QStringLiteral("TorzskezJogcim-%1").arg(page + 1));
            EXPECT_FALSE(ScrollsSideways(&elements)) << page + 1;
        }
    }
    lookAt<TTorzskezRJogcimForm>("TorzskezRJogcim", dm);
    // Each list window closes, as it ends, what it found closed: the program opens it again for the next.
    const auto opened = [this] {
        for (Table* t : {&dm.TableCegek, &dm.TableErtekkeszlet, &dm.TableKifhely, &dm.TableMhely, &dm.TableJogcim,
                         &dm.TableDolgozo})
            if (!t->active()) t->open();
    };
    opened();
    lookAt<TList_TorzsKifhelyForm>("List_TorzsKifhely", dm);
    opened();
    lookAt<TList_TorzsMhelyForm>("List_TorzsMhely", dm);
    opened();
    lookAt<TList_TorzsJogcimForm>("List_TorzsJogcim", dm);
    opened();
    lookAt<TList_TorzsDolgozoForm>("List_TorzsDolgozo", dm);
    opened();
    lookAt<TList_TorzslapForm>("List_Torzslap", dm);
    // The print-only declaration forms' windows.
    lookAt<TList_CsalkedvNyilForm>("List_CsalkedvNyil", dm);
    lookAt<TList_AdoelolegKedvNyilForm>("List_AdoelolegKedvNyil", dm);
    lookAt<TList_AdoelolegSzamNyilForm>("List_AdoelolegSzamNyil", dm);
    lookAt<TList_AdoelolegElsoHazasNyilForm>("List_AdoelolegElsoHazasNyil", dm);
    {
        TTorzskezDolgozoForm employees(dm);
        auto* pages = employees.findChild<QTabWidget*>();
        ASSERT_NE(pages, nullptr);
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            look(&employees, QStringLiteral("TorzskezDolgozo-%1").arg(page + 1, 2, 10, QLatin1Char('0')));
            EXPECT_FALSE(ScrollsSideways(&employees)) << page + 1;
        }
        // The dependants window and the history and payroll views, each as it opens.
        const struct {
            const char* name;
            std::function<void()> open;
            bool search;
        } modal[] = {{"TorzskezDolgozoHozzatartozo", [&] { employees.BitBtn19Click(); }, false},
                     {"VindraSearch-elozmenyek", [&] { employees.BitBtn16Click(); }, true},
                     {"VindraSearch-szamfejtesek", [&] { employees.BitBtn12Click(); }, true}};
        for (const auto& m : modal) {
            bool shown = false;
            const QString name = QString::fromLatin1(m.name);
            if (m.search)
                WhenModal<TfrmVindraSearch>([&](TfrmVindraSearch* d) {
                    shown = true;
                    look(d, name);
                });
            else
                WhenModal<TTorzskezDolgozoHozzatartozoForm>([&](TTorzskezDolgozoHozzatartozoForm* d) {
                    shown = true;
                    look(d, name);
                });
            m.open();
            EXPECT_TRUE(shown) << m.name;
        }
    }
}

// The payroll window in both modes with its pay item dialog, the carried-over data and repair windows,
// the bank transfer, pension fund and list selection windows, over an employee with a long name paid in
// March: a wage, a private fund member's fee, a voluntary fund's contribution and a transfer.
TEST_F(WindowGeometry, PayrollDataServiceAndListWindowsShowEveryTextWhole) {
    const std::pair<Table*, const char*> handles[] = {
        {&dm.TableDolgRegi, "DolgRegi"}, {&dm.TableRJogcim, "RJogcim"}, {&dm.TableSzamfejt, "Szamfejt"},
        {&dm.TableHozzatartozo, "Hozzatartozo"}};
    for (const auto& [t, base] : handles) t->setTableName(QString::fromLatin1(base) + QStringLiteral("_001"));
    const QString emp = QStringLiteral("12345678901");
    InsertRow(folder, "KifHely_001", {{"KH_KOD", "000077"}, {"KH_NEV", "Központi kifizetőhely"}});
    InsertRow(folder, "MHely_001",
              {{"MH_KOD", "000010"}, {"MH_NEV", "Könyvelési és bérszámfejtési iroda"}, {"MH_KHKOD", "000077"}});
    InsertRow(folder, "NyugP", {{"NP_KOD", "0104"}, {"NP_NEV", "Első Országos Magánnyugdíjpénztár"}});
    InsertRow(folder, "Dolgozo_001",
              {{"DG_TORZSSZAM", emp}, {"DG_NEV", "Kovácsné Szentgyörgyi Erzsébet"}, {"DG_BELEPDAT", D(2010, 1, 1)},
               {"DG_ADOAZ", "8123456789"}, {"DG_TAJSZ", "123456789"}, {"DG_MHKOD", "000010"},
               {"DG_BERFORM", "1"}, {"DG_ALKMIN", "1"}, {"DG_ALAPBER", 1234567.0}, {"DG_NAPIKOTORA", 8.0},
               {"DG_HETIKOTORA", 40.0}, {"DG_MUNKAREND", "1"}, {"DG_NAPIATL", 9000.0}, {"DG_MNYP", "0104"},
               {"DG_MNYPBEDAT", D(2015, 1, 1)}, {"DG_NYUGJAR", "I"}, {"DG_EGBIZJARTERM", "I"},
               {"DG_EGBIZJARPENZ", "I"}, {"DG_MPJDOLG", "I"}, {"DG_SZHA", "I"}, {"DG_SZABKER", 20.0},
               {"DG_BETEGSZABKER", 15.0}});
    db->exec("INSERT OR IGNORE INTO Jogcim_001 (JC_KOD, JC_NEV, JC_TIPUS, JC_SZAMKEP, JC_KIFIZ, JC_SZAZ) "
             "VALUES ('340', 'Évgyűrűk hozzájárulás', '1', '00', 'I', 100)");
    const DateTime paid = D(2016, 4, 5);
    const struct {
        const char* code;
        double amount;
        Values more;
    } rows[] = {{"101", 1234567, {{"SF_JCNEV", "Havi alapbér"}}},
                {"301", 123456.5, {{"SF_DGMNYP", "0104"}, {"SF_JARALAP", 1234567.0}}},
                {"340", 12345.5, {}},
                {"750", 987654.5, {{"SF_SZAMLA", "11773016-98765432-00000000"}}}};
    int n = 0;
    for (const auto& r : rows) {
        Values v = {{"SF_DGTORZSSZAM", emp}, {"SF_HONAP", 3}, {"SF_KIFIZDAT", paid}, {"SF_JCKOD", r.code},
                    {"SF_OSSZEG", r.amount}, {"SF_SORSZAM", ++n}, {"SF_DGMHKOD", "000010"}};
        v.insert(v.end(), r.more.begin(), r.more.end());
        InsertRow(folder, "Szamfejt_001", v);
    }
    const auto enterInto = [](QWidget* window, const char* name, const QString& text) {
        auto* field = window->findChild<MaskEdit*>(QString::fromLatin1(name));
        ASSERT_NE(field, nullptr) << name;
        field->setFocus();
        field->selectAll();
        TypeText(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    };

    // The payroll window in each mode, the pay item dialog over the loaded month.
    for (int mode : {0, 1}) {
        TSzamfejtForm payroll(dm);
        payroll.SzamfejtBeallit(mode);
        Activate(&payroll);
        payroll.findChild<MaskEdit*>(QStringLiteral("CurrencyEdit1"))->setValue(QStringLiteral("03"));
        payroll.findChild<DateEdit*>(QStringLiteral("DateEdit1"))->setDate(paid);
        if (mode == 1) enterInto(&payroll, "MaskEdit3", QStringLiteral("000010"));
        enterInto(&payroll, "MaskEdit4", emp);
        EXPECT_TRUE(payroll.loaded()) << mode << prompts.messageTexts().join('|').toStdString();
        const QString name = mode == 0 ? QStringLiteral("Szamfejt-egyeni") : QStringLiteral("Szamfejt-csoportos");
        look(&payroll, name);
        if (mode != 0) continue;
        bool shown = false;
        WhenModal<TUjJogcimForm>([&](TUjJogcimForm* d) {
            shown = true;
            Activate(d);
            auto* code = d->findChild<MaskEdit*>(QStringLiteral("MaskEdit1"));
            code->setFocus();
            TypeText(code, QStringLiteral("100"));
            QTest::keyClick(code, Qt::Key_Return);
            EXPECT_FALSE(d->findChild<QLabel*>(QStringLiteral("Label13"))->text().isEmpty())
                << prompts.messageTexts().join('|').toStdString();
            look(d, QStringLiteral("UjJogcim"));
            d->reject();
        });
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &payroll, Qt::Key_Insert);
        EXPECT_TRUE(shown) << "the pay item dialog";
    }
    {
        THozottAdatokForm carried(dm);
        Activate(&carried);
        enterInto(&carried, "MaskEdit4", emp);
        look(&carried, QStringLiteral("HozottAdatok"));
    }
    {
        TSzervizJavForm repair(dm);
        Activate(&repair);
        QTest::mouseClick(repair.findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
        look(&repair, QStringLiteral("SzervizJav"));
    }
    // The transfer windows with the transfer's pay element chosen.
    const auto transfer = [&](BankTransferForm& w, const QString& name) {
        Activate(&w);
        w.MaskEdit7->setFocus();
        TypeText(w.MaskEdit7, QStringLiteral("750"));
        QTest::keyClick(w.MaskEdit7, Qt::Key_Tab);
        EXPECT_FALSE(w.Label31->text().isEmpty()) << name.toStdString();
        look(&w, name);
    };
    {
        TBankiUtForm otp(dm);
        transfer(otp, QStringLiteral("BankiUt"));
    }
    {
        TBankiUtMKBForm mkb(dm);
        transfer(mkb, QStringLiteral("BankiUtMKB"));
    }
    {
        TBankiUtBPBForm bpb(dm);
        transfer(bpb, QStringLiteral("BankiUtBPB"));
    }
    // The pension fund windows after their query.
    {
        TMNYPadatszolgForm mnyp(dm);
        mnyp.today = [] { return QDate(2016, 4, 5); };
        Activate(&mnyp);
        QTest::mouseClick(mnyp.findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
        EXPECT_GT(mnyp.mdHaviForg.recordCount(), 0) << prompts.messageTexts().join('|').toStdString();
        look(&mnyp, QStringLiteral("MNYPadatszolg"));
    }
    {
        TEvgyONYPadatszolgForm onyp(dm);
        Activate(&onyp);
        auto* code = onyp.findChild<MaskEdit*>(QStringLiteral("MaskEdit7"));
        code->setValue(QStringLiteral("340"));
        onyp.Frissit();
        QTest::mouseClick(onyp.findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
        look(&onyp, QStringLiteral("EvgyONYPadatszolg"));
    }
    // The payment and denomination lists' selection windows with their defaults from the stored month.
    lookAt<TList_KifizForm>("List_Kifiz", dm);
    lookAt<TList_CimletjegyzForm>("List_Cimletjegyz", dm);
    lookAt<TList_BerlapForm>("List_Berlap", dm);
}

TEST_F(WindowGeometry, PickListsShowEveryCodeWhole) {
    dm.TableCegek.open();
    {
        TKivalasztForm companies(DataModulePickListSources(dm));
        companies.KivalasztBeallit(7, QString(), "CG_KOD", 25, "CG_NEV", 336, "CG_RNEV", 116, 0);
        look(&companies, "Kivalaszt-cegek");
        companies.reject();
    }
    dm.TableErtekkeszlet.open();
    {
        TKivalasztForm values(DataModulePickListSources(dm));
        values.KivalasztBeallit(1, "12", "EK_ERTEK", 35, "EK_ERTEKNEV", 226, "", 0, 0);
        look(&values, "Kivalaszt-ertekkeszlet");
        values.reject();
    }
    {
        TKivalasztSQLForm sql;
        sql.SqlPickListSetup(&dm.TableCegek,
                             {&dm.TableCegek.fieldByName("CG_KOD"), &dm.TableCegek.fieldByName("CG_NEV")}, {25, 300},
                             {}, 0);
        look(&sql, "KivalasztSQL-cegek");
        sql.reject();
    }
    {
        TfrmVindraSearch search;
        search.openTable(folder, "Cegek", &dm.TableCegek);
        search.TableTagBeallit({"CG_KOD", "CG_NEV", "CG_RNEV"}, {25, 300, 100});
        search.KezdetiSQLosszeallit({"CG_KOD", "CG_NEV", "CG_RNEV"}, {});
        search.SzelessegBeallit();
        search.openQuery();
        look(&search, "VindraSearch-cegek");
        search.reject();
    }
}

TEST_F(WindowGeometry, ShellBackupAndHelpShowEveryTextWhole) {
    BackupWindowServices backup;
    backup.alias = CurrentAlias();
    backup.aliasFolder = folder;
    SetBackupWindowServices(backup);
    {
        TMentesZipForm window;
        for (int tab = 0; tab < 3; ++tab) {
            window.findChild<QTabWidget*>("PageControl1")->setCurrentIndex(tab);
            look(&window, QStringLiteral("MentesZip-%1").arg(tab + 1));
        }
    }
    SetBackupWindowServices({});
    lookAt<HelpWindow>("HelpWindow", QStringLiteral(":/nincs-ilyen-sugo.html"));
    TFomenuForm main(dm);
    main.SetCompanyLabels(QStringLiteral("001"), QStringLiteral("Első Magyar Bérszámfejtő Korlátolt Felelősségű Társaság"),
                          QStringLiteral("Első Magyar Kft."));
    main.setWindowState(Qt::WindowMaximized);  // as the program shows it
    look(&main, "Fomenu");
    main.close();
}

// The declarations editor on each of its pages, while a declaration is added, and the selection window
// of the declaration forms; the selection window of the income certificates beside them.
TEST_F(WindowGeometry, DeclarationWindowsShowEveryTextWhole) {
    ASSERT_TRUE(EnsureCompanyTable(*db, QStringLiteral("Nyilat"), QStringLiteral("001")));
    dm.TableNyilat.setTableName(QStringLiteral("Nyilat_001"));
    dm.TableSzamfejt.setTableName(QStringLiteral("Szamfejt_001"));
    db->exec("INSERT INTO Dolgozo_001 (DG_TORZSSZAM, DG_NEV, DG_ERVENYKEZD, DG_BELEPDAT, DG_ADOAZ, DG_MHKOD, "
             "DG_BERFORM, DG_ALKMIN, DG_ALAPBER, DG_NAPIKOTORA, DG_HETIKOTORA, DG_MUNKAREND, DG_NAPIATL) VALUES "
             "('00000000012', 'Kovácsné Szentgyörgyi Erzsébet', '2016-01-01', '2010-02-01', '8123456789', "
             "'000001', '1', '1', 200000, 8, 40, '1', 0)");
    db->exec("INSERT INTO MHely_001 (MH_KOD, MH_NEV, MH_KHKOD) VALUES ('000001', 'Könyvelési iroda', '01')");
    {
        TAdo_NyilatRogForm declarations(dm);
        Activate(&declarations);
        declarations.Felvitel();
        auto* pages = declarations.pages();
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            look(&declarations, QStringLiteral("Ado_NyilatRog-%1").arg(page + 1));
            EXPECT_FALSE(ScrollsSideways(&declarations)) << page + 1;
        }
        declarations.Megsem();
    }
    lookAt<TList_NyilatForm>("List_Nyilat", dm);
    lookAt<TList_M30Form>("List_M30", dm);
    // The range windows of the K30 and K32 forms.
    for (const char* form : {"K30", "K32"})
        ASSERT_TRUE(EnsureCompanyTable(*db, QString::fromLatin1(form), QStringLiteral("001")));
    dm.TableK30.setTableName(QStringLiteral("K30_001"));
    dm.TableK32.setTableName(QStringLiteral("K32_001"));
    lookAt<TAdo_K30osszForm>("Ado_K30ossz", dm);
    lookAt<TList_K30Form>("List_K30", dm);
}

// The monthly return windows: the compilations, the return files and the two sheet editors on each of
// their pages; and the editors and compilation of the yearly tax forms that came with them.
TEST_F(WindowGeometry, MonthlyReturnAndTaxFormWindowsShowEveryTextWhole) {
    for (const QString& base : MonthlyReturnTables())
        ASSERT_TRUE(EnsureCompanyTable(*db, base, QStringLiteral("001"))) << base.toStdString();
    for (const char* form : {"M30", "M29", "M292", "M294", "K30", "K32"})
        ASSERT_TRUE(EnsureCompanyTable(*db, QString::fromLatin1(form), QStringLiteral("001"))) << form;
    const std::pair<Table*, const char*> handles[] = {
        {&dm.TableSzamfejt, "Szamfejt"}, {&dm.TableMAB00, "MAB00"},   {&dm.TableMAB04, "MAB04"},
        {&dm.TableMAB04a, "MAB04a"},     {&dm.TableMAB05, "MAB05"},   {&dm.TableMAB06, "MAB06"},
        {&dm.TableMAB07, "MAB07"},       {&dm.TableMAB08, "MAB08"},   {&dm.TableMAB09, "MAB09"},
        {&dm.TableMAB09a, "MAB09a"},     {&dm.TableMAB10, "MAB10"},   {&dm.TableMAB11, "MAB11"},
        {&dm.TableMAB12, "MAB12"},       {&dm.TableMAB13, "MAB13"},   {&dm.TableMABOSZ, "MABOSZ"},
        {&dm.TableMABOSZ01, "MABOSZ01"}, {&dm.TableMABOSZ01b, "MABOSZ01b"}, {&dm.TableMABOSZ02, "MABOSZ02"},
        {&dm.TableMABOSZ02b, "MABOSZ02b"}, {&dm.TableMABOSZ02c, "MABOSZ02c"}, {&dm.TableM30, "M30"},
        {&dm.TableM29, "M29"},           {&dm.TableM292, "M292"},     {&dm.TableM294, "M294"},
        {&dm.TableK30, "K30"},
        {&dm.TableK32, "K32"}};
    for (const auto& [t, base] : handles)
        t->setTableName(QString::fromLatin1(base) + QStringLiteral("_001"));
    // The sole trader's owner, so its window shows the owner's name and months.
    db->exec("UPDATE Cegek SET CG_EVADOAZ = '8312345670', CG_ALKMINADATSZ = '11', CG_TEAOR = '471100', "
             "CG_FOTEV = 'Élelmiszer-, ital-, dohányáru-kiskereskedelem' WHERE CG_KOD = '001'");
    db->exec("INSERT INTO Dolgozo_001 (DG_TORZSSZAM, DG_NEV, DG_ERVENYKEZD, DG_BELEPDAT, DG_ADOAZ, DG_MHKOD, "
             "DG_BERFORM, DG_ALKMIN, DG_ALAPBER, DG_NAPIKOTORA, DG_HETIKOTORA, DG_MUNKAREND, DG_NAPIATL) VALUES "
             "('00000000007', 'Kovácsné Szentgyörgyi Erzsébet', '2016-01-01', '2010-02-01', '8312345670', "
             "'000001', '1', '1', 200000, 8, 40, '1', 0)");
    InsertRow(folder, "Szamfejt_001",
              {{"SF_DGTORZSSZAM", "00000000007"}, {"SF_HONAP", 3}, {"SF_KIFIZDAT", D(2016, 4, 5)},
               {"SF_JCKOD", "101"}, {"SF_OSSZEG", 200000.0}, {"SF_SORSZAM", 1}, {"SF_DGMHKOD", "000001"}});

    // Each window whole, its buttons on the screen without scrolling sideways.
    const auto whole = [&](QWidget&& window, const QString& name) {
        look(&window, name);
        EXPECT_FALSE(ScrollsSideways(&window)) << name.toStdString();
    };
    whole(TMABosszesitesForm(dm), "MABosszesites");
    whole(TMABOSZosszesitesForm(dm), "MABOSZosszesites");
    whole(TMABadatszForm(dm), "MABadatsz");
    whole(TMABadatszSzakkepzesiForm(dm), "MABadatszSzakkepzesi");
    whole(TMABEVadatszForm(dm), "MABEVadatsz");
    // The sheet editors while a header is added, so every page shows its fields.
    // The person editor's thirteen pages take more than one line of tabs on a 640-pixel screen: there
    // its tab bar scrolls.
    const auto eachPage = [&](QWidget& editor, const QString& name, const std::function<void()>& add) {
        Activate(&editor);
        add();
        auto* pages = editor.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        ASSERT_NE(pages, nullptr) << name.toStdString();
        for (int page = 0; page < pages->count(); ++page) {
            if (!pages->isTabVisible(page)) continue;
            pages->setCurrentIndex(page);
            look(&editor, QStringLiteral("%1-%2").arg(name).arg(page + 1), true, pages->count() > 6);
            EXPECT_FALSE(ScrollsSideways(&editor)) << name.toStdString() << ' ' << page + 1;
        }
    };
    {
        TMABForm persons(dm);
        eachPage(persons, QStringLiteral("MAB"), [] {});
        eachPage(persons, QStringLiteral("MAB-felvitel"), [&] { persons.Felvitel(); });
        persons.Megsem();
    }
    {
        TMABOSZForm employer(dm);
        eachPage(employer, QStringLiteral("MABOSZ"), [] {});
        eachPage(employer, QStringLiteral("MABOSZ-felvitel"), [&] { employer.Felvitel(); });
        employer.Megsem();
    }
    whole(TAdo_M29osszForm(dm), "Ado_M29ossz");
    whole(TAdo_M29modForm(dm), "Ado_M29mod");
    whole(TAdo_M292modForm(dm), "Ado_M292mod");
    whole(TAdo_M294modForm(dm), "Ado_M294mod");
    whole(TList_M29Form(dm), "List_M29");
    whole(TAdo_AdatszolgForm(dm), "Ado_Adatszolg");
    whole(TAdo_K30modForm(dm), "Ado_K30mod");
    whole(TAdo_K32modForm(dm), "Ado_K32mod");
}

}  // namespace
}  // namespace dv::test
