#include <gtest/gtest.h>
#include <QFile>
#include <QTextBrowser>

#include "app/help/HelpDocument.h"
#include "platform/ui/HelpWindow.h"

namespace dv {
namespace {

TEST(HelpDocument, NamedAfterTheYearAndShippedInsideTheProgram) {
    EXPECT_EQ(HelpDocumentName(), "DOVRIMA16_FELHASZNALOI_KEZIKONYV.html");
    EXPECT_TRUE(HelpDocumentPath().endsWith("/DOVRIMA16_FELHASZNALOI_KEZIKONYV.html"));
    EXPECT_TRUE(QFile::exists(HelpDocumentPath()));
}

TEST(HelpDocument, HelpMenuShowsTheManualWithItsChapters) {
    HelpWindow* help = ShowHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->loaded());
    EXPECT_EQ(help->windowModality(), Qt::NonModal);
    const QString text = help->browser()->toPlainText();
    for (const char* must :
         {"Mire való a program?", "A főablak", "Csökkentett mód", "Billentyűzet",
          "Törzsadat-karbantartó ablakok", "A számfejtő ablak", "Ilyen dátum nem létezik!"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(must))) << must;
    help->close();
}

}  // namespace
}  // namespace dv
