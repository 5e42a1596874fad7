// What the list kit gives the windows of the lists and the compilations: a list's report form made with
// its window and freed when the window closes; a compilation's failure told once, after what the window
// shows of the run; the run button waiting while it lasts; a progress bar following a run; the tables a
// compilation writes closed with its window.
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <stdexcept>

#include "RecordsFixture.h"
#include "core/DataModule1.h"
#include "listkit/CompilationWindow.h"
#include "lists/List_JarulOssz.h"
#include "lists/List_JogcimOssz.h"
#include "platform/ui/BarProgress.h"
#include "lists/List_KifizJarul.h"
#include "lists/List_UtalTetel.h"
#include "platform/db/EngineError.h"

namespace dv::test {
namespace {

class ListKitWindowsTest : public RecordsTest {
protected:
    // The window made, shown and closed with "Kilépés": its report form lives exactly as long as it is open.
    template <class W>
    void expectReportLivesWhileOpen(const char* name) {
        auto window = std::make_unique<W>(*dm);
        Activate(window.get());
        EXPECT_EQ(window->objectName(), QString::fromLatin1(name));
        EXPECT_NE(window->report(), nullptr) << name;
        QTest::mouseClick(window->BitBtn2, Qt::LeftButton);
        EXPECT_EQ(window->report(), nullptr) << name;
        EXPECT_TRUE(prompts.messageTexts().isEmpty()) << name;
    }
};

// A compilation window with nothing of its own but the table it writes.
class WritingWindow : public CompilationWindow {
public:
    WritingWindow(TDM1& dm, Table& written)
        : CompilationWindow(dm, QStringLiteral("Próba"), QStringLiteral("WritingWindow"), {&dm.TableCegek}) {
        closeWithWindow(written);
    }

protected:
    void BitBtn1Click() override {}
};

TEST_F(ListKitWindowsTest, AListsReportFormIsMadeWithItsWindowAndFreedWhenItCloses) {
    expectReportLivesWhileOpen<TList_JarulOsszForm>("List_JarulOsszForm");
    expectReportLivesWhileOpen<TList_KifizJarulForm>("List_KifizJarulForm");
    expectReportLivesWhileOpen<TList_JogcimOsszForm>("List_JogcimOsszForm");
    expectReportLivesWhileOpen<TList_UtalTetelForm>("List_UtalTetelForm");
}

TEST_F(ListKitWindowsTest, ACompilationsFailureIsToldOnceAfterTheWindowHasShownTheRun) {
    struct Case {
        const char* name;
        std::function<void()> work;
        bool done;
        const char* box;  // the failure's box, none when empty
    };
    const Case cases[] = {
        {"ends normally", [] {}, true, ""},
        {"refused and told already", [] { throw SilentAbort(); }, false, ""},
        {"fails", [] { throw std::runtime_error("Nincs hely a lemezen."); }, false,
         "HIBA történt az összesítéskor! \rNincs hely a lemezen."},
    };
    for (const Case& c : cases) {
        prompts.clear();
        int endedAfterBoxes = -1;
        const bool done = CompilationWindow::RunCompilation(c.work, QStringLiteral("HIBA történt az összesítéskor! \r"),
                                                            [&] { endedAfterBoxes = int(prompts.prompts().size()); });
        EXPECT_EQ(done, c.done) << c.name;
        EXPECT_EQ(endedAfterBoxes, 0) << c.name;
        if (!*c.box) {
            EXPECT_TRUE(prompts.prompts().empty()) << c.name;
            continue;
        }
        ASSERT_EQ(prompts.prompts().size(), 1u) << c.name;
        const MessageRequest& box = prompts.prompts()[0].message;
        EXPECT_EQ(box.text, QString::fromUtf8(c.box)) << c.name;
        EXPECT_EQ(box.caption, "Üzenetkezelő") << c.name;
        EXPECT_EQ(box.icon, MsgIcon::Error) << c.name;
    }
}

TEST_F(ListKitWindowsTest, TheRunButtonWaitsWhileTheCompilationLastsAndComesBackAfterAFailure) {
    QPushButton button(QStringLiteral("Összesít"));
    QString captionDuringRun;
    bool enabledDuringRun = true;
    const bool done = CompilationWindow::RunCompilationOnButton(&button, [&] {
        captionDuringRun = button.text();
        enabledDuringRun = button.isEnabled();
        throw std::runtime_error("Nincs hely a lemezen.");
    });
    EXPECT_FALSE(done);
    EXPECT_EQ(captionDuringRun, "Várjon");
    EXPECT_FALSE(enabledDuringRun);
    EXPECT_EQ(button.text(), "Összesít");
    EXPECT_TRUE(button.isEnabled());
    // Without a first line of its own the failure's text stands alone.
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Nincs hely a lemezen."});
}

TEST_F(ListKitWindowsTest, TheProgressBarIsNeverBusyAndFillsPastItsMaximum) {
    struct Case {
        int position, maximum;
        int shownMaximum, shownValue;
    };
    // A maximum of 0 would make a busy indicator: 1 stands for it. A position past the maximum would be
    // ignored by the bar: it fills the bar instead.
    const Case cases[] = {{0, 0, 1, 0}, {3, 0, 1, 1}, {2, 5, 5, 2}, {7, 5, 5, 5}};
    for (const Case& c : cases) {
        QProgressBar bar;
        ProgressOnBar(&bar)(c.position, c.maximum);
        EXPECT_EQ(bar.maximum(), c.shownMaximum) << c.position << "/" << c.maximum;
        EXPECT_EQ(bar.value(), c.shownValue) << c.position << "/" << c.maximum;
    }
}

TEST_F(ListKitWindowsTest, TheTableACompilationWritesIsClosedWithItsWindow) {
    dm->TableMhely.open();
    ASSERT_TRUE(dm->TableMhely.active());
    {
        WritingWindow window(*dm, dm->TableMhely);
        EXPECT_EQ(window.objectName(), "WritingWindow");
        EXPECT_TRUE(dm->TableMhely.active());
    }
    EXPECT_FALSE(dm->TableMhely.active());
}

}  // namespace
}  // namespace dv::test
