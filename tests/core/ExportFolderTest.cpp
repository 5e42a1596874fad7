#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/ExportFolder.h"
#include "support/RecordingPrompter.h"
#include "support/TempHome.h"

namespace dv {
namespace {

using test::RecordedPrompt;
using test::RecordingPrompter;

class ExportFolderTest : public test::HomeTest {
protected:
    QString root() const { return home.path() + "/ADATSZLG/2016/"; }
};

TEST_F(ExportFolderTest, MakesEveryMissingLevel) {
    const QString folder = EnsureExportFolder(BankTransferExport("OTP").kind);
    EXPECT_EQ(folder, root() + "BankiUtOTP/");
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(ExportFolderTest, SecondRunFindsTheFoldersAndKeepsTheirContents) {
    const QString folder = EnsureExportFolder("FokFel");
    QFile marker(folder + "x.txt");
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    EXPECT_EQ(EnsureExportFolder("FokFel"), folder);
    EXPECT_TRUE(QFileInfo::exists(folder + "x.txt"));
}

TEST_F(ExportFolderTest, PensionFundKindHasTwoLevels) {
    struct Case {
        QString code;
        int month;
        const char* folder;
    };
    const Case cases[] = {
        {"12", 3, "MNYP_0012/03/"}, {"1234", 12, "MNYP_1234/12/"}, {"7", 1, "MNYP_0007/01/"}};
    for (const auto& c : cases) {
        const QString folder = EnsureExportFolder(PrivatePensionFundExport(c.code, c.month).kind);
        EXPECT_EQ(folder, root() + c.folder) << c.code.toStdString();
        EXPECT_TRUE(QFileInfo(folder).isDir());
    }
}

TEST_F(ExportFolderTest, PensionFundCodeAndMonthAreChecked) {
    struct Case {
        QString code;
        int month;
    };
    const Case cases[] = {{"../x", 3}, {"12345", 3}, {"", 3}, {"1a", 3}, {"12", 0}, {"12", 13}};
    for (const auto& c : cases)
        EXPECT_THROW(PrivatePensionFundExport(c.code, c.month), std::invalid_argument)
            << c.code.toStdString();
}

TEST_F(ExportFolderTest, KindMustNotLeaveTheExportTree) {
    for (const char* kind : {"..", "a/../..", "", "a//b", "C:x", "a\\b"})
        EXPECT_THROW(EnsureExportFolder(kind), std::invalid_argument) << kind;
    EXPECT_FALSE(QFileInfo::exists(home.path() + "/ADATSZLG"));
}

TEST_F(ExportFolderTest, LevelBlockedByAFileNamesThatLevel) {
    ASSERT_TRUE(QDir().mkpath(root()));
    QFile blocker(root() + "M29");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        EnsureExportFolder("M29");
        FAIL() << "no error";
    } catch (const FolderCreateError& e) {
        EXPECT_EQ(e.text(), root() + "M29 mappa nem hozható létre.");
    }
}

TEST_F(ExportFolderTest, DialogIsAskedWithTheVariantsSettings) {
    RecordingPrompter prompts;
    prompts.answerFile(std::nullopt);
    EXPECT_EQ(ChooseExportFileName(LedgerPostingExport(), "C:\\regi\\FokFel_001.txt"), QString());
    ASSERT_EQ(prompts.prompts().size(), 1u);
    const auto& p = prompts.prompts()[0];
    EXPECT_EQ(p.kind, RecordedPrompt::SaveFile);
    EXPECT_EQ(p.file.title, "Célkönyvtár kiválasztása");
    EXPECT_EQ(p.file.filter, "*.txt|*.txt");
    EXPECT_EQ(p.file.initialFolder, root() + "FokFel/");
    EXPECT_EQ(p.file.proposedName, "FokFel_001.txt");
    EXPECT_TRUE(p.file.pathMustExist);
    EXPECT_FALSE(p.file.overwritePrompt);
    EXPECT_FALSE(p.file.fileMustExist);
}

TEST_F(ExportFolderTest, AnswerDependsOnTheVariantKind) {
    const QString other = home.path() + "/mas/";
    ASSERT_TRUE(QDir().mkpath(other));
    struct Case {
        const char* name;
        ExportVariant variant;
        QString chosen;
        QString expected;
    };
    const Case cases[] = {
        {"path", BankTransferExport("MKB"), other + "ut.dat", other + "ut.dat"},
        {"xml without extension", EmployerAssessmentExport(), other + "m29", other + "m29.xml"},
        {"xml with other extension", IncomeCertificateExport(), other + "m30.txt", other + "m30.txt"},
        {"xml with xml", IncomeCertificateExport(), other + "m30.xml", other + "m30.xml"},
        {"folder", PensionInsuranceExport(), other + "akarmi", other},
        {"folder of fund", PrivatePensionFundExport("12", 3), other + "x.###", other},
        {"kept folder", MonthlyReturnExport(), other + "nev", other},
    };
    for (const auto& c : cases) {
        RecordingPrompter prompts;
        prompts.answerFile(c.chosen);
        EXPECT_EQ(ChooseExportFileName(c.variant, "javaslat", home.path() + "/most/"), c.expected) << c.name;
        EXPECT_TRUE(prompts.messageTexts().isEmpty()) << c.name;
    }
}

TEST_F(ExportFolderTest, KeepFolderKindStartsInTheShownFolderAndKeepsItOnCancel) {
    RecordingPrompter prompts;
    prompts.answerFile(std::nullopt);
    const QString shown = EnsureExportFolder("ONYP");
    EXPECT_EQ(ChooseExportFileName(VoluntaryFundExport(), "onyp.txt", shown), shown);
    ASSERT_EQ(prompts.prompts().size(), 1u);
    EXPECT_EQ(prompts.prompts()[0].file.initialFolder, shown);
}

TEST_F(ExportFolderTest, FolderThatCannotBeMadeIsReportedAndAnswersEmpty) {
    ASSERT_TRUE(QDir().mkpath(home.path() + "/ADATSZLG"));
    QFile blocker(home.path() + "/ADATSZLG/2016");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    RecordingPrompter prompts;
    EXPECT_EQ(ChooseExportFileName(EmployerAssessmentExport(), "m29.xml"), QString());
    ASSERT_EQ(prompts.prompts().size(), 1u) << "no dialog after the error";
    const MessageRequest* m = prompts.lastMessage();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->caption, "Üzenetkezelő");
    EXPECT_EQ(m->icon, MsgIcon::Error);
    EXPECT_EQ(m->text, home.path() + "/ADATSZLG/2016 mappa nem hozható létre.");
}

}  // namespace
}  // namespace dv
