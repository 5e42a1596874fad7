#include <gtest/gtest.h>

#include "platform/base/Dates.h"
#include "core/TemplateData.h"

using namespace dv;

namespace {

QString parseError(const char* base, const QByteArray& text) {
    try {
        ParseTemplateRows(base, "proba.tsv", text);
    } catch (const TemplateDataError& e) {
        return e.message();
    }
    return {};
}

}  // namespace

TEST(TemplateData, ReadsTypedRowsSkippingCommentsAndBlankLines) {
    const QByteArray text =
        "# megjegyzés\r\n"
        "EK_TIPUS\tEK_ERTEK\tEK_ERTEKNEV\tEK_ERTEKCHAR\tEK_ERTEKNUM\r\n"
        "\r\n"
        "0\t32\tMinimálbér\t\t111000\r\n"
        "# közbenső megjegyzés\n"
        "0\t02\tFelhasználó\n"
        "1\t1\tHavibéres\t\t-2.5\n";
    const TemplateTable t = ParseTemplateRows("ertekkeszlet.db", "proba.tsv", text);
    EXPECT_EQ(t.base, "Ertekkeszlet");
    EXPECT_EQ(t.fields, (QStringList{"EK_TIPUS", "EK_ERTEK", "EK_ERTEKNEV", "EK_ERTEKCHAR", "EK_ERTEKNUM"}));
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(t.rows[0].line, 4);
    EXPECT_EQ(t.rows[0].text("EK_ERTEKNEV"), "Minimálbér");
    EXPECT_TRUE(t.rows[0].value("EK_ERTEKCHAR").isNull());
    EXPECT_EQ(t.rows[0].value("EK_ERTEKNUM").toDouble(), 111000.0);
    // Missing trailing cells are empty values, not an error.
    EXPECT_EQ(t.rows[1].line, 6);
    EXPECT_TRUE(t.rows[1].value("ek_ertekchar").isNull());
    EXPECT_TRUE(t.rows[1].value("EK_ERTEKNUM").isNull());
    EXPECT_EQ(t.rows[2].value("EK_ERTEKNUM").toDouble(), -2.5);
}

TEST(TemplateData, ReadsDatesAndSmallIntegers) {
    const QByteArray text = "NT_HONAP\tNT_NAP\tNT_DATUM\tNT_ERTEK\n3\t5\t2016.03.05\t1\n";
    const TemplateTable t = ParseTemplateRows("Naptar", "proba.tsv", text);
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.rows[0].value("NT_DATUM").toDouble(), EncodeDate(2016, 3, 5));
    EXPECT_EQ(t.rows[0].value("NT_HONAP").toLongLong(), 3);
}

TEST(TemplateData, FaultsNameTheFileTheLineAndTheField) {
    struct Case {
        const char* name;
        const char* table;
        QByteArray text;
        QStringList mustContain;
    };
    const Case cases[] = {
        {"unknown field", "Ertekkeszlet", "EK_TIPUS\tEK_ERTEK\tEK_FOO\n", {"proba.tsv, 1. sor", "EK_FOO"}},
        {"field twice", "Ertekkeszlet", "EK_TIPUS\tEK_ERTEK\tEK_TIPUS\n", {"1. sor", "EK_TIPUS", "kétszer"}},
        {"key missing from header", "Ertekkeszlet", "EK_TIPUS\tEK_ERTEKNEV\n", {"1. sor", "EK_ERTEK"}},
        {"decimal comma",
         "Ertekkeszlet",
         "EK_TIPUS\tEK_ERTEK\tEK_ERTEKNUM\n0\t17\t10,5\n",
         {"proba.tsv, 2. sor", "EK_ERTEKNUM", "10,5"}},
        {"thousands blank",
         "Ertekkeszlet",
         "# x\nEK_TIPUS\tEK_ERTEK\tEK_ERTEKNUM\n0\t32\t111 000\n",
         {"3. sor", "EK_ERTEKNUM"}},
        {"not a number", "Ertekkeszlet", "EK_TIPUS\tEK_ERTEK\tEK_ERTEKNUM\n0\t32\tnan\n", {"2. sor", "nan"}},
        {"day that does not exist", "Naptar", "NT_DATUM\n2016.02.30\n", {"2. sor", "NT_DATUM", "2016.02.30"}},
        {"date in another format", "Naptar", "NT_DATUM\n30/01/2016\n", {"2. sor", "NT_DATUM"}},
        {"small integer out of range",
         "Naptar",
         "NT_DATUM\tNT_HONAP\n2016.01.01\t40000\n",
         {"2. sor", "NT_HONAP"}},
        {"integer with fraction", "Naptar", "NT_DATUM\tNT_NAP\n2016.01.01\t1.5\n", {"2. sor", "NT_NAP"}},
        {"text too long",
         "Ertekkeszlet",
         "EK_TIPUS\tEK_ERTEK\nABC\t1\n",
         {"2. sor", "EK_TIPUS", "2 karakter"}},
        {"accented text counted in characters",
         "Ertekkeszlet",
         "EK_TIPUS\tEK_ERTEK\n0\tŐŐŐŐŐ\n",
         {"2. sor", "EK_ERTEK"}},
        {"more cells than fields", "Ertekkeszlet", "EK_TIPUS\tEK_ERTEK\n0\t1\tx\n", {"2. sor", "3 érték"}},
        {"empty key", "Ertekkeszlet", "EK_TIPUS\tEK_ERTEK\n\t1\n", {"2. sor", "EK_TIPUS", "kötelező"}},
        {"empty required field",
         "Jogcim",
         "JC_KOD\tJC_NEV\tJC_TIPUS\tJC_SZAMKEP\tJC_KIFIZ\tJC_SZAZ\n100\t\t1\t01\tI\t100\n",
         {"2. sor", "JC_NEV"}},
        {"duplicate key",
         "Ertekkeszlet",
         "EK_TIPUS\tEK_ERTEK\n0\t17\n0\t18\n0\t17\n",
         {"4. sor", "2. sor", "0, 17"}},
        {"unknown table", "Nincs", "X\n", {"proba.tsv", "Nincs"}},
    };
    for (const auto& c : cases) {
        const QString message = parseError(c.table, c.text);
        ASSERT_FALSE(message.isEmpty()) << c.name << ": accepted";
        for (const auto& part : c.mustContain)
            EXPECT_TRUE(message.contains(part)) << c.name << ": " << message.toStdString();
    }
}

TEST(TemplateData, KeysDifferingOnlyInCaseAreDistinct) {
    // Codes compare byte by byte, so "b" and "B" are two codes of one value set.
    const TemplateTable t =
        ParseTemplateRows("Ertekkeszlet", "proba.tsv", "EK_TIPUS\tEK_ERTEK\nB\tb\nB\tB\n");
    EXPECT_EQ(t.rows.size(), 2u);
}

TEST(TemplateData, TableWithoutDeliveredFileStartsEmpty) {
    const TemplateTable t = LoadTemplateRows("Dolgozo");
    EXPECT_EQ(t.base, "Dolgozo");
    EXPECT_TRUE(t.rows.empty());
    EXPECT_FALSE(DeliveredTemplateTables().contains("Dolgozo"));
    EXPECT_THROW(LoadTemplateRows("Nincs"), std::out_of_range);
}
