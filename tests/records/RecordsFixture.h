#pragma once
// Company "001" with an address, the value sets the sheets read, and employees written with plain SQL;
// the data module's handles point at the company as the company switch leaves them, and the report
// clock stands still. Helpers read a page as a reader does: the value printed beside a label, and
// whether any text is wider or taller than its box.

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "core/DataModuleFixture.h"
#include "masterdata/MasterDataWindowFixture.h"
#include "pickers/Kivalaszt.h"
#include "platform/bands/Page.h"
#include "platform/bands/TextLayout.h"
#include "platform/ui/WindowRegistry.h"
#include "report/ExportQR.h"
#include "report/Nyomtatas.h"
#include "report/Varjon.h"
#include "report/ReportContext.h"
#include "support/PageText.h"

namespace dv::test {

class RecordsTest : public MasterDataWindowTest {
protected:
    void SetUp() override {
        MasterDataWindowTest::SetUp();
        dm->TableSzamfejt.setTableName(QStringLiteral("Szamfejt_001"));
        SetReportClock([] { return QDateTime(QDate(2016, 5, 31), QTime(10, 0)); });
        db->exec(QStringLiteral("UPDATE Cegek SET CG_NEV = ?, CG_ADOSZAM = ?, CG_IRSZ = ?, CG_VAROS = ?, "
                                "CG_KOZTER = ?, CG_KOZTERJEL = ?, CG_HAZSZ = ?, CG_EPULET = ?, CG_LEPCSOHAZ = ?, "
                                "CG_EMELET = ?, CG_AJTO = ? WHERE CG_KOD = '001'"),
                 {QStringLiteral("Példa Kereskedelmi Kft."), QStringLiteral("12345678211"), QStringLiteral("9021"),
                  QStringLiteral("Győr"), QStringLiteral("Baross"), QStringLiteral("út"), QStringLiteral("7"),
                  QStringLiteral("A"), QStringLiteral("II"), QStringLiteral("3"), QStringLiteral("12")});
        setValueSet("0", "02", QString(), QStringLiteral("Kiss Mária"));
        setValueSet("0", "04", QString(), QStringLiteral("2016"));
        setValueSet("N", "1", QStringLiteral("Férfi"));
        setValueSet("N", "2", QStringLiteral("Nő"));
        setValueSet("2", "1", QStringLiteral("Teljes munkaidős"));
        setValueSet("1", "1", QStringLiteral("Havibéres"));
    }
    void TearDown() override {
        SetReportClock({});
        SetCompanyCodeSource({});
        MasterDataWindowTest::TearDown();
    }

    void setValueSet(const char* type, const char* code, const QString& name, const QString& text = QString()) {
        db->exec(QStringLiteral("INSERT OR REPLACE INTO Ertekkeszlet_001 (EK_TIPUS, EK_ERTEK, EK_ERTEKNEV, "
                                "EK_ERTEKCHAR) VALUES (?, ?, ?, ?)"),
                 {QString::fromLatin1(type), QString::fromLatin1(code), name.isEmpty() ? QVariant() : QVariant(name),
                  text.isEmpty() ? QVariant() : QVariant(text)});
    }
    void deleteValueSet(const char* type, const char* code) {
        db->exec(QStringLiteral("DELETE FROM Ertekkeszlet_001 WHERE EK_TIPUS = ? AND EK_ERTEK = ?"),
                 {QString::fromLatin1(type), QString::fromLatin1(code)});
    }
    void addEmployee(const Values& values) { InsertRow(*db, QStringLiteral("Dolgozo_001"), values); }

    // The first text printed right of the label on the same line; "<none>" when there is none.
    static QString beside(const Page& page, const QString& label, int occurrence = 0) {
        return TextBeside(page, label, occurrence);
    }
    // The texts right of the label (its n-th occurrence), `down` mm lower, left to right.
    static QStringList lineRightOf(const Page& page, const QString& label, int occurrence = 0, double down = 0) {
        const DrawItem* found = nullptr;
        for (const DrawItem& item : page.items())
            if (item.kind == DrawItem::Text && item.lines.join('\n') == label && occurrence-- == 0) {
                found = &item;
                break;
            }
        if (!found) return {QStringLiteral("<no label>")};
        std::vector<const DrawItem*> line;
        for (const DrawItem& item : page.items())
            if (item.kind == DrawItem::Text && std::abs(item.rect.top() - found->rect.top() - down) < 0.01 &&
                item.rect.left() > found->rect.left())
                line.push_back(&item);
        std::sort(line.begin(), line.end(), [](auto* a, auto* b) { return a->rect.left() < b->rect.left(); });
        QStringList texts;
        for (const DrawItem* item : line) texts << item->lines.join('\n');
        return texts;
    }
    // The text on the line below the item holding the text, in the same column.
    static QString below(const Page& page, const QString& text) {
        const DrawItem* found = page.findText(text);
        if (!found) return QStringLiteral("<no text>");
        const DrawItem* best = nullptr;
        for (const DrawItem& item : page.items())
            if (item.kind == DrawItem::Text && std::abs(item.rect.left() - found->rect.left()) < 0.01 &&
                item.rect.top() > found->rect.top() + 0.01 && (!best || item.rect.top() < best->rect.top()))
                best = &item;
        return best ? best->lines.join('\n') : QStringLiteral("<none>");
    }
    // Every text fits its box, and every box lies inside the margins (10 mm, or the given side margins).
    static void expectNothingClipped(const Page& page, double sideMargin = 10) {
        for (const DrawItem& item : page.items()) {
            if (item.kind != DrawItem::Text) continue;
            for (const QString& line : item.lines)
                EXPECT_LE(TextWidthMm(item.font, line), item.rect.width() + 0.01) << line.toStdString();
            EXPECT_LE(item.lines.size() * item.lineHeight, item.rect.height() + 0.01)
                << item.lines.join('|').toStdString();
            EXPECT_GE(item.rect.left(), sideMargin - 0.01);
            EXPECT_LE(item.rect.right(), page.widthMm() - sideMargin + 0.01) << item.lines.join('|').toStdString();
            EXPECT_LE(item.rect.bottom(), page.heightMm() - 10 + 0.01) << item.lines.join('|').toStdString();
        }
    }
    // The printed extent of each line of a text item (left and right, mm), as its alignment places it.
    static std::pair<double, double> InkOf(const DrawItem& item, const QString& line) {
        const double w = TextWidthMm(item.font, line);
        switch (item.align) {
            case Align::Right: return {item.rect.right() - w, item.rect.right()};
            case Align::Center: return {item.rect.center().x() - w / 2, item.rect.center().x() + w / 2};
            case Align::Left: break;
        }
        return {item.rect.left(), item.rect.left() + w};
    }
    // On the line of the text (its n-th occurrence) no two printed texts touch: each stands at least
    // `gap` mm from its neighbour, so that headings made of several words still read as separate ones.
    static void expectLineSpaced(const Page& page, const QString& text, double gap, int occurrence = 0) {
        const DrawItem* found = nullptr;
        for (const DrawItem& item : page.items())
            if (item.kind == DrawItem::Text && item.lines.join('\n') == text && occurrence-- == 0) {
                found = &item;
                break;
            }
        ASSERT_NE(found, nullptr) << text.toStdString();
        std::vector<std::pair<std::pair<double, double>, QString>> inks;
        for (const DrawItem& item : page.items())
            if (item.kind == DrawItem::Text && std::abs(item.rect.top() - found->rect.top()) < 0.01)
                for (const QString& line : item.lines)
                    if (!line.trimmed().isEmpty()) inks.push_back({InkOf(item, line), line});
        std::sort(inks.begin(), inks.end());
        for (size_t i = 1; i < inks.size(); ++i)
            EXPECT_GE(inks[i].first.first - inks[i - 1].first.second, gap - 0.01)
                << inks[i - 1].second.toStdString() << " | " << inks[i].second.toStdString();
    }
    // Every non-empty text on the line of the text (its n-th occurrence), itself included, left to right.
    static QStringList lineOf(const Page& page, const QString& text, int occurrence = 0) {
        const DrawItem* found = nullptr;
        for (const DrawItem& item : page.items())
            if (item.kind == DrawItem::Text && item.lines.join('\n') == text && occurrence-- == 0) {
                found = &item;
                break;
            }
        if (!found) return {"<no text>"};
        std::vector<const DrawItem*> line;
        for (const DrawItem& item : page.items())
            if (item.kind == DrawItem::Text && std::abs(item.rect.top() - found->rect.top()) < 0.01 &&
                !item.lines.join('\n').isEmpty())
                line.push_back(&item);
        std::sort(line.begin(), line.end(), [](auto* a, auto* b) { return a->rect.left() < b->rect.left(); });
        QStringList texts;
        for (const DrawItem* item : line) texts << item->lines.join('\n');
        return texts;
    }
    // The top of the first box holding the text; -1 when there is none.
    static double topOf(const Page& page, const QString& text) {
        const DrawItem* found = page.findText(text);
        return found ? found->rect.top() : -1;
    }
    // The caption of the window the registry opens under the name (modally; closed again at once).
    template <class F>
    static QString titleOpenedAs(const char* name) {
        QString title = QStringLiteral("<not opened>");
        WhenModal<F>([&](F* w) { title = w->windowTitle(); });
        EXPECT_TRUE(WindowRegistry::instance().open(QString::fromLatin1(name)));
        return title;
    }

    struct Preview {
        std::vector<Page> pages;
        QString title;
        int count = 0;
    };
    // Runs `open`, which shows the preview window modally; once its pages are made they are taken, `inside`
    // may use the window, and the window is closed.
    static Preview capturePreview(const std::function<void()>& open,
                                  const std::function<void(TNyomtatasForm&)>& inside = {}) {
        Preview seen;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* preview = qobject_cast<TNyomtatasForm*>(w);
                if (!preview || !preview->isVisible() || preview->building()) continue;
                if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != preview) continue;
                seen.pages = preview->printer().pages();
                seen.title = preview->report() ? preview->report()->title : QString();
                ++seen.count;
                if (inside) inside(*preview);
                preview->close();
                return;  // closing frees the window's wait dialog: the list of windows is stale now
            }
        });
        poll.start();
        open();
        poll.stop();
        return seen;
    }

    // Answers the next pick list by choosing the row (0-based) with the keyboard.
    static void ChooseInPicker(int row) {
        WhenModal<TKivalasztForm>([row](TKivalasztForm* picker) {
            QWidget* grid = picker->findChild<QWidget*>("DBGrid1");
            for (int i = 0; i < row; ++i)
                QTest::keyClick(grid, Qt::Key_Down);
            QTest::keyClick(grid, Qt::Key_Return);
        });
    }

    // Saves the pages as a PDF under the build folder's screenshots/ and returns its path.
    static QString savePdf(const std::vector<Page>& pages, const QString& name) {
        QDir().mkpath(QStringLiteral(DV_SCREENSHOT_DIR));
        const QString stem = QStringLiteral(DV_SCREENSHOT_DIR "/") + name;
        TExportQR exporter;
        EXPECT_TRUE(exporter.ExportToPDF(stem, true, pages));
        return stem + QStringLiteral(".PDF");
    }
};

}  // namespace dv::test
