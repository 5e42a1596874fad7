// F2 on a company code field: the company pick list over the program's data module.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "core/DataModule1.h"
#include "core/YearDatabase.h"
#include "pickers/Kivalaszt.h"
#include "platform/ui/DbGrid.h"
#include "support/RecordingPrompter.h"
#include "support/TempHome.h"

using namespace dv;

namespace {

// Each test gets a fresh year database under a temporary home, seeded with companies 001, 002 and
// 003, and a helper that schedules key presses into the modal pick list.
class CompanyPickTest : public test::HomeTest {
protected:
    void SetUp() override {
        const QString folder = home.file(QStringLiteral("2016"));
        ASSERT_TRUE(CreateYearDatabaseIfMissing(folder));
        dm.BindAll(folder);
        Table& t = dm.TableCegek;
        t.open();
        for (const char* code : {"001", "002", "003"}) {
            t.append();
            t.fieldByName(QStringLiteral("CG_KOD")).setAsString(QString::fromLatin1(code));
            t.fieldByName(QStringLiteral("CG_NEV")).setAsString(QStringLiteral("Cég ") + QString::fromLatin1(code));
            t.fieldByName(QStringLiteral("CG_RNEV")).setAsString(QStringLiteral("C") + QString::fromLatin1(code));
            t.fieldByName(QStringLiteral("CG_ADOSZAM")).setAsString(QStringLiteral("12345678211"));
            t.post();
        }
        // Closing the table after seeding means each test starts with TableCegek inactive, which
        // the first test expects the pick list to restore.
        t.close();
    }
    // Presses the keys in the pick list once it is up.
    void pressInPickList(std::vector<Qt::Key> keys) {
        // The zero-delay timer fires only once the event loop runs, which is after the call that
        // opens the pick list, so the keys reach its grid while that call is still waiting. An
        // ASSERT failing inside the lambda returns only from the lambda.
        QTimer::singleShot(0, [keys] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            DbGrid* grid = dialog->findChild<DbGrid*>();
            ASSERT_NE(grid, nullptr);
            for (Qt::Key k : keys) QTest::keyClick(grid, k);
        });
    }
    test::RecordingPrompter prompts;
    TDM1 dm;
};

}  // namespace

TEST_F(CompanyPickTest, ChosenCompanyCodeIsReturnedAndTheTableLeftClosed) {
    // Down from the first row lands on 002, and Return chooses it.
    pressInPickList({Qt::Key_Down, Qt::Key_Return});
    EXPECT_EQ(PickCompanyCode(dm), std::optional<QString>(QStringLiteral("002")));
    EXPECT_FALSE(dm.TableCegek.active());
}

TEST_F(CompanyPickTest, EscapeGivesNoCodeAndKeepsAnOpenTableWhereItWas) {
    // Opening the table and moving to its last row first checks that an already open table stays
    // open and on its own row after Escape, even though the grid cursor moved.
    dm.TableCegek.open();
    dm.TableCegek.last();
    pressInPickList({Qt::Key_Up, Qt::Key_Escape});
    EXPECT_EQ(PickCompanyCode(dm), std::nullopt);
    ASSERT_TRUE(dm.TableCegek.active());
    EXPECT_EQ(dm.TableCegek.fieldByName(QStringLiteral("CG_KOD")).asString(), QStringLiteral("003"));
}
