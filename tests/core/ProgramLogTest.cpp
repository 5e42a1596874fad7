// The program log's entry layout line by line, and the file it goes into.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/EngineSetup.h"
#include "core/Paths.h"
#include "core/ProgramLog.h"
#include "core/ProgramParameters.h"
#include "platform/db/MemTable.h"
#include "platform/text/CodePage.h"
#include "support/RecordingPrompter.h"
#include "support/TempHome.h"

using namespace dv;

namespace {

const QDateTime kWhen(QDate(2016, 3, 5), QTime(9, 7, 3));

FieldDef Def(const char* name, FieldType type, int size = 0) {
    FieldDef d;
    d.name = QString::fromLatin1(name);
    d.type = type;
    d.size = size;
    return d;
}

std::unique_ptr<MemTable> People() {
    auto t = std::make_unique<MemTable>();
    t->setFieldDefs({Def("DG_TORZSSZAM", FieldType::String, 11), Def("DG_NEV", FieldType::String, 40),
                     Def("DG_GYERMEK", FieldType::Integer)});
    t->open();
    const struct {
        const char* no;
        const char* name;
        int kids;
    } rows[] = {
        {"00000000001", "Kovács Éva", 2}, {"00000000002", "Nagy Ödön", 0}, {"00000000003", "Tóth Ákos", 1}};
    for (const auto& r : rows) {
        t->append();
        t->fieldByName(QStringLiteral("DG_TORZSSZAM")).setAsString(QString::fromUtf8(r.no));
        t->fieldByName(QStringLiteral("DG_NEV")).setAsString(QString::fromUtf8(r.name));
        t->fieldByName(QStringLiteral("DG_GYERMEK")).setAsInteger(r.kids);
        t->post();
    }
    return t;
}

// Line by line, so that a failure names the line and shows both texts.
void ExpectLines(const QStringList& actual, const QStringList& expected) {
    for (qsizetype i = 0; i < std::max(actual.size(), expected.size()); ++i)
        EXPECT_EQ(i < actual.size() ? actual[i].toStdString() : "<none>",
                  i < expected.size() ? expected[i].toStdString() : "<none>")
            << "line " << i + 1;
}

class ProgramLogTest : public test::HomeTest {
protected:
    void TearDown() override { SetProgramLogSources({}); }
};

}  // namespace

TEST_F(ProgramLogTest, EntryWithoutCompanyOrTables) {
    const QStringList lines = FormatProgramLogEntry(
        QStringLiteral("Hiba történt-->TSzamfejtForm"), kWhen, QString(),
        {{QStringLiteral("FomenuForm"), false}, {QStringLiteral("SzamfejtForm"), true}}, {});
    const QStringList expected = {
        QStringLiteral("2016.03.05 9:07:03 Hiba történt-->TSzamfejtForm"),
        QStringLiteral("   Cég"),
        QStringLiteral("      "),  // no company: six blanks and nothing else
        QStringLiteral("   Ablakok"),
        QStringLiteral("      FomenuForm"),
        QStringLiteral("      SzamfejtForm-->Active"),
        QStringLiteral("   Táblák"),
        QString(),
    };
    ExpectLines(lines, expected);
}

TEST_F(ProgramLogTest, OpenTablesWithStateRecordFilterAndFields) {
    auto editing = People();
    editing->first();
    editing->next();
    editing->edit();
    editing->fieldByName(QStringLiteral("DG_NEV")).setAsString(QStringLiteral("Nagy Ödönné"));

    auto filteredByText = People();
    filteredByText->setFilter(QStringLiteral("DG_GYERMEK>0"));
    filteredByText->setFiltered(true);
    filteredByText->first();

    auto filteredByHandler = People();
    filteredByHandler->setFilterRecord(
        [](DataSet& d) { return d.fieldByName(QStringLiteral("DG_GYERMEK")).asInteger() == 1; });
    filteredByHandler->setFiltered(true);
    filteredByHandler->first();

    MemTable closed;
    closed.setFieldDefs({Def("X", FieldType::String, 1)});

    // Record number and count are what the handle itself reports (under its filter).
    const QStringList lines = FormatProgramLogEntry(QStringLiteral("m"), kWhen, QStringLiteral("007"), {},
                                                    {{QStringLiteral("Dolgozo_007"), editing.get()},
                                                     {QStringLiteral("Zart"), &closed},
                                                     {QStringLiteral("Szuro"), filteredByText.get()},
                                                     {QStringLiteral("Kezelo"), filteredByHandler.get()}});
    const QStringList expected = {
        QStringLiteral("2016.03.05 9:07:03 m"),
        QStringLiteral("   Cég"),
        QStringLiteral("      007"),
        QStringLiteral("   Ablakok"),
        QStringLiteral("   Táblák"),
        QStringLiteral("      Dolgozo_007-->dsEdit; RecNo/RecordCount (2/3); "),
        QStringLiteral("         DG_TORZSSZAM=00000000002; "),
        QStringLiteral("         DG_NEV=Nagy Ödönné; "),  // the value being edited
        QStringLiteral("         DG_GYERMEK=0; "),
        QStringLiteral("      Szuro-->dsBrowse; RecNo/RecordCount (1/2); Filtered (DG_GYERMEK>0); "),
        QStringLiteral("         DG_TORZSSZAM=00000000001; "),
        QStringLiteral("         DG_NEV=Kovács Éva; "),
        QStringLiteral("         DG_GYERMEK=2; "),
        QStringLiteral("      Kezelo-->dsBrowse; RecNo/RecordCount (1/1); Filtered (); "),
        QStringLiteral("         DG_TORZSSZAM=00000000003; "),
        QStringLiteral("         DG_NEV=Tóth Ákos; "),
        QStringLiteral("         DG_GYERMEK=1; "),
        QString(),
    };
    ExpectLines(lines, expected);
}

TEST_F(ProgramLogTest, FileIsWindows1250WithCrLfAppendedAndOwnerOnly) {
    const QString path = home.file(QStringLiteral("Dovrima.log"));
    SetProgramLogCompany([] { return QStringLiteral("012"); });
    WriteProgramLogTo(path, QStringLiteral("első"));
    WriteProgramLogTo(path, QStringLiteral("második ő"));

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QString text = DecodeWindows1250(bytes);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Two entries of six lines each (no windows, no tables), then the split's empty tail.
    ASSERT_EQ(lines.size(), 13);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" első")));
    EXPECT_EQ(lines[2], QStringLiteral("      012"));
    EXPECT_EQ(lines[5], QString());
    EXPECT_TRUE(lines[6].endsWith(QStringLiteral(" második ő")));
    EXPECT_FALSE(QString(text).remove(QStringLiteral("\r\n")).contains(QLatin1Char('\n')))
        << "bare line feeds";
    // "ő" is 0xF5 in Windows-1250, not UTF-8.
    EXPECT_TRUE(bytes.contains(QByteArray("m\xe1sodik \xf5")));
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                               QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
}

TEST_F(ProgramLogTest, UnwritableLogRaisesToTheCaller) {
    // A folder where the file should be: it cannot be opened for writing.
    const QString path = home.file(QStringLiteral("Dovrima.log"));
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_THROW(WriteProgramLogTo(path, QStringLiteral("x")), std::runtime_error);
}

TEST_F(ProgramLogTest, LogLivesInTheAliasFolderAndTheRemarkEntryIsWrittenEvenWhenCancelled) {
    test::RecordingPrompter prompts;
    QDir().mkpath(YearFolder());
    EnsureParadoxAlias(CurrentAlias(), YearFolder());
    ASSERT_EQ(ProgramLogPath(), YearFolder() + QStringLiteral("/Dovrima.log"));

    prompts.answerInput(std::nullopt);
    prompts.answerInput(QStringLiteral("bérszámfejtés után"));
    WriteUserRequestedLog();
    WriteUserRequestedLog();
    ASSERT_EQ(prompts.prompts().size(), 2u);
    EXPECT_EQ(prompts.prompts()[0].input.caption, QStringLiteral("Adatbekérő"));
    EXPECT_EQ(prompts.prompts()[0].input.prompt, QStringLiteral("Megjegyzés: "));

    QFile f(ProgramLogPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = DecodeWindows1250(f.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 12);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" Felhasználó által kért naplózás. ")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[6].endsWith(QStringLiteral(" Felhasználó által kért naplózás. bérszámfejtés után")));
}

TEST_F(ProgramLogTest, ParameterDisplayReportsUnreadableItems) {
    test::RecordingPrompter prompts;
    QDir().mkpath(YearFolder());
    EnsureParadoxAlias(CurrentAlias(), YearFolder());
    prompts.clear();

    ShowProgramParameters();
    // One failure box (item 8: the previous year's alias has no folder), then the display.
    ASSERT_EQ(prompts.prompts().size(), 2u);
    const MessageRequest& failure = prompts.prompts()[0].message;
    EXPECT_EQ(failure.caption, QStringLiteral("Üzenetkezelő"));
    EXPECT_EQ(failure.icon, MsgIcon::Error);
    EXPECT_TRUE(
        failure.text.startsWith(QStringLiteral("\"8. Előző évi Alias PATH\" paraméter nem hozzáférhető\n")))
        << failure.text.toStdString();
    EXPECT_GT(failure.text.size(),
              QStringLiteral("\"8. Előző évi Alias PATH\" paraméter nem hozzáférhető\n").size())
        << "the error's own message follows";

    const QStringList items = prompts.prompts()[1].message.text.split(QStringLiteral("\n\n"));
    const QStringList expected = {
        QStringLiteral("2. BDE verzió : %1").arg(kEngineVersion),
        QStringLiteral("3. Alias : VX16"),
        QStringLiteral("4. Alias létezik : IGEN"),
        QStringLiteral("5. Alias PATH : ") + YearFolder(),
        QStringLiteral("6. Előző évi Alias : VX15"),
        QStringLiteral("7. Előző évi Alias létezik : NEM"),
        QStringLiteral("8. Előző évi Alias PATH : nem hozzáférhető"),
        QStringLiteral("9. PrivateDir : ") + HomeFolder(),
        QStringLiteral("10. NetFileDir : ") + QFileInfo(EngineConfigPath()).absolutePath(),
    };
    ExpectLines(items, expected);
}

TEST_F(ProgramLogTest, ParameterDisplayWithBothAliases) {
    test::RecordingPrompter prompts;
    EnsureParadoxAlias(CurrentAlias(), YearFolder());
    EnsureParadoxAlias(PreviousAlias(), home.file(QStringLiteral("2015")));
    const std::vector<ParameterItem> items = ReadProgramParameters();
    ASSERT_EQ(items.size(), 9u);
    for (const auto& item : items)
        EXPECT_TRUE(item.readable) << item.label.toStdString();
    EXPECT_EQ(items[5].value, QStringLiteral("IGEN"));
    EXPECT_EQ(items[6].value, home.file(QStringLiteral("2015")));
}
