// The export window base: the "..." button's question and what it shows, a run that rests the buttons
// and puts the progress back however it ends, and the leaving of a checked field.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <stdexcept>

#include "UiTestSupport.h"
#include "platform/ui/ExportWindow.h"

namespace dv {
namespace {

class ProbaExportForm : public ExportWindow {
public:
    ProbaExportForm() : ExportWindow("ProbaExportForm", QStringLiteral("Próba adatszolgáltatás")) {
        auto* grid = new QGridLayout;
        outer()->addLayout(grid);
        code = new QLineEdit(this);
        code->setObjectName(QStringLiteral("MaskEdit1"));
        grid->addWidget(code, 0, 1);
        lines = new ExportFolderLines(this, grid, 1, 2, true);
        auto* row = new QHBoxLayout;
        outer()->addLayout(row);
        write = addButton(row, "BitBtn1", QStringLiteral("Adatszolg."));
        exit = addButton(row, "BitBtn2", QStringLiteral("Kilépés"));
        phase = addPhaseLabel(row, 60);
        bar = addProgressBar(row, "ProgressBar1", true, 1);
        checkOnLeaving({code});
    }

    // During the run: whether the buttons were enabled, and the bar half way.
    void run(bool fail) {
        Run r(*this, {write, exit});
        phase->setText(QStringLiteral("Fájl létrehozása"));
        stepsOn(bar)(1, 2);
        enabledDuring = write->isEnabled() || exit->isEnabled();
        if (fail) throw std::runtime_error("írási hiba");
    }

    QLineEdit* code;
    ExportFolderLines* lines;
    QPushButton* write;
    QPushButton* exit;
    QLabel* phase;
    QProgressBar* bar;
    bool enabledDuring = true;
    bool keepWriteResting = false;
    std::vector<QWidget*> left;

protected:
    void restButtons(const std::vector<QPushButton*>& buttons) override {
        ExportWindow::restButtons(buttons);
        if (keepWriteResting) write->setEnabled(false);
    }
    void fieldLeft(QWidget* field) override { left.push_back(field); }
};

TEST(ExportWindow, FolderButtonAsksWithTheFolderAndFileNameAndShowsTheAnswerBeforeTheNameIsComposed) {
    ProbaExportForm w;
    w.lines->Edit1->setText(QStringLiteral("/home/bér/ADATSZLG/2016/MAB/"));
    w.lines->setFileName(QStringLiteral("/home/bér/ADATSZLG/2016/MAB/001_03_E.xml"));
    QString askedFolder, askedName;
    w.lines->setQuestion([&](const QString& folder, const QString& name) {
        askedFolder = folder;
        askedName = name;
        return QStringLiteral("/mnt/kozos/");
    });
    QString seenWhenChanged;
    QObject::connect(w.lines, &ExportFolderLines::folderChanged, [&] { seenWhenChanged = w.lines->folder(); });

    // Reached from the keyboard: Enter on the focused "..." presses it.
    test::Activate(&w);
    w.lines->BitBtn5->setFocus();
    QTest::keyClick(w.lines->BitBtn5, Qt::Key_Return);

    EXPECT_EQ(askedFolder, QStringLiteral("/home/bér/ADATSZLG/2016/MAB/"));
    EXPECT_EQ(askedName, QStringLiteral("001_03_E.xml"));
    EXPECT_EQ(seenWhenChanged, QStringLiteral("/mnt/kozos/"));
    EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("Edit1"))->text(), QStringLiteral("/mnt/kozos/"));
    EXPECT_TRUE(w.lines->Edit1->isReadOnly());
    EXPECT_TRUE(w.lines->Edit4->isReadOnly());
}

TEST(ExportWindow, RunRestsTheButtonsAndPutsTheProgressBackEvenWhenTheWriteFails) {
    for (const bool fail : {false, true}) {
        ProbaExportForm w;
        if (fail)
            EXPECT_THROW(w.run(true), std::runtime_error);
        else
            w.run(false);
        EXPECT_FALSE(w.enabledDuring) << fail;
        EXPECT_TRUE(w.write->isEnabled()) << fail;
        EXPECT_TRUE(w.exit->isEnabled()) << fail;
        EXPECT_EQ(w.bar->value(), 0) << fail;
        EXPECT_EQ(w.phase->text(), QString()) << fail;
    }
    // The window decides which of the rested buttons come back (a file name still missing, say).
    ProbaExportForm w;
    w.keepWriteResting = true;
    w.run(false);
    EXPECT_FALSE(w.write->isEnabled());
    EXPECT_TRUE(w.exit->isEnabled());
}

TEST(ExportWindow, LeavingACheckedFieldIsSeenButNotAVisitToAnotherWindow) {
    ProbaExportForm w;
    test::Activate(&w);
    w.code->setFocus();
    QApplication::processEvents();
    // A message box or pick list takes the focus for a while: no leaving.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(w.code, &away);
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(w.code, &popup);
    EXPECT_TRUE(w.left.empty());
    // Tab moves on to the folder line: the field was left, once.
    QTest::keyClick(w.code, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(w.left.size(), 1u);
    EXPECT_EQ(w.left[0], w.code);
    // Leaving a field that is not checked tells nothing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(w.left.size(), 1u);
}

}  // namespace
}  // namespace dv
