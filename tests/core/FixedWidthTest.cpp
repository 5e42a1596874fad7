#include <gtest/gtest.h>

#include "platform/base/Dates.h"
#include "core/FixedWidth.h"
#include "platform/text/CodePage.h"
#include "support/FakeField.h"
#include "support/RecordingPrompter.h"

using namespace dv;

namespace {

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray r;
    for (int v : values) r.append(static_cast<char>(v));
    return r;
}

using test::FakeField;

}  // namespace

TEST(FixedWidth, Text852CutsPadsAndRecodes) {
    const QString word = QString::fromUtf8("Árvíztűrő");
    const QByteArray recoded = bytes({181, 114, 118, 161, 122, 116, 251, 114, 139});
    EXPECT_EQ(FixWidthText852(word, 12, " ", 0), recoded + "   ");
    EXPECT_EQ(FixWidthText852(word, 4, " ", 0), recoded.left(4));
    EXPECT_EQ(FixWidthText852(word, 12, " ", 1), "   " + recoded);
}

TEST(FixedWidth, PlainAlignTable) {
    struct Case { const char* text; int width; const char* pad; int align; QByteArray out; };
    const Case cases[] = {
        {"ABC", 5, "0", 1, "00ABC"}, {"ABC", 5, "0", 2, "ABC"}, {"ABC", 5, " ", 0, "ABC  "},
        {"ABCDEF", 3, " ", 0, "ABC"}, {"ABC", 5, "", 0, "ABC"},  // an empty pad stops padding
    };
    for (const auto& c : cases)
        EXPECT_EQ(FixWidthPlain(QString::fromUtf8(c.text), c.width, QString::fromUtf8(c.pad), c.align), c.out)
            << c.text << " " << c.width << " " << c.align;
    // The plain form keeps Windows-1250 letters.
    EXPECT_EQ(FixWidthPlain(QString::fromUtf8("ő"), 2, " ", 0), bytes({0xF5, ' '}));
}

TEST(FixedWidth, UnencodableTextIsRefused) {
    EXPECT_THROW(FixWidthText852(QString::fromUtf8("Név: 名"), 10, " ", 0), EncodingError);
}

// The letters of other languages go through the whole code page 852, not as their Windows-1250 bytes;
// what 852 lacks (even where Windows-1250 has it) is refused.
TEST(FixedWidth, Text852RecodesEveryLetterOfTheCodePage) {
    struct Case {
        const char* text;
        QByteArray out;  // empty: refused
    };
    const Case cases[] = {
        {"Äbel", bytes({0x8E, 'b', 'e', 'l'})},        // Windows-1250 would give 0xC4, a box line in 852
        {"Müller", bytes({'M', 0x81, 'l', 'l', 'e', 'r'})},
        {"Straße", bytes({'S', 't', 'r', 'a', 0xE1, 'e'})},
        {"Čapek", bytes({0xAC, 'a', 'p', 'e', 'k'})},
        {"Łódź", bytes({0x9D, 0xA2, 'd', 0xAB})},
        {"Ő ű", bytes({0x8A, ' ', 0xFB})},
        {"€ 5", {}},    // 0x80 in Windows-1250, absent from 852
        {"„A”", {}},    // the Hungarian quotation marks, likewise
        {"Renée", bytes({'R', 'e', 'n', 0x82, 'e'})},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        if (c.out.isEmpty())
            EXPECT_THROW(FixWidthText852(text, 8, " ", 0), EncodingError) << c.text;
        else
            EXPECT_EQ(FixWidthText852(text, 8, " ", 0), c.out + QByteArray(8 - c.out.size(), ' ')) << c.text;
    }
}

TEST(FixedWidth, NumbersTable) {
    EXPECT_EQ(FixWidthNumber(8, 1234.5), "00001235");
    EXPECT_EQ(FixWidthNumber(3, 98765), "987");
    EXPECT_EQ(FixWidthNumber(4, 0), "0000");
    EXPECT_EQ(FixWidthNumber(5, -42), "00-42");
    EXPECT_EQ(FixWidthNumberBlank(6, 12.4), "    12");
    EXPECT_EQ(FixWidthNumberBlank(5, 7), "    7");
    EXPECT_EQ(FixWidthNumberBlank(0, 5), "0");
    EXPECT_EQ(FixWidthCardinal(42, 5), "00042");
    EXPECT_EQ(FixWidthCardinal(123456, 4), "1234");
}

TEST(FixedWidth, DatesAndFlags) {
    const double d = EncodeDate(2016, 3, 7);
    EXPECT_EQ(FixWidthDate(8, d), "20160307");
    EXPECT_EQ(FixWidthDate(6, d), "160307");
    EXPECT_EQ(FixWidthDate(10, d), "20160307");
    // A year below 1000 still fills its four places: the field keeps its width.
    EXPECT_EQ(FixWidthDate(8, EncodeDate(216, 3, 1)), "02160301");
    EXPECT_EQ(FlagToX(QStringLiteral("I")), "X");
    for (const char* f : {"N", "i", ""}) EXPECT_EQ(FlagToX(QString::fromUtf8(f)), " ") << f;
}

TEST(FixedWidth, FieldToFixWidthByType) {
    test::RecordingPrompter prompts;
    EXPECT_EQ(FieldToFixWidth(FakeField(FieldType::Date, QVariant()), 8, " ", 0), "        ");
    EXPECT_EQ(FieldToFixWidth(FakeField(FieldType::Date, EncodeDate(2016, 3, 7)), 8, " ", 0), "20160307");
    EXPECT_EQ(FieldToFixWidth(FakeField(FieldType::String, QStringLiteral("  Kiss ")), 6, " ", 0), "Kiss  ");
    EXPECT_EQ(FieldToFixWidth(FakeField(FieldType::String, QStringLiteral("I")), 0, " ", 0), "X");
    EXPECT_EQ(FieldToFixWidth(FakeField(FieldType::String, QVariant()), 0, " ", 0), " ");
    EXPECT_EQ(FieldToFixWidth(FakeField(FieldType::String, QVariant()), 3, " ", 0), "   ");
    EXPECT_EQ(FieldToFixWidth(FakeField(FieldType::Integer, QVariant()), 3, " ", 0), "000");
    EXPECT_EQ(FieldToFixWidth(FakeField(FieldType::Float, 12.5), 4, " ", 0), "0013");
    EXPECT_TRUE(prompts.messageTexts().isEmpty());

    EXPECT_EQ(FieldToFixWidth(FakeField(FieldType::Currency, 5.0), 4, " ", 0), QByteArray());
    ASSERT_EQ(prompts.messageTexts().size(), 1);
    EXPECT_EQ(prompts.messageTexts()[0], QString::fromUtf8("Nem található a mező típusa: PROBA_MEZO"));
}

TEST(FixedWidth, DigitsOnly) {
    EXPECT_EQ(DigitsOnly(QStringLiteral("8123-45 67/a")), QStringLiteral("81234567"));
    EXPECT_EQ(DigitsOnlyText(QStringLiteral("x1y2")), QStringLiteral("12"));
}

TEST(FixedWidth, AddressSplitting) {
    const QString a = QString::fromUtf8("Petőfi Sándor utca 12.");
    EXPECT_EQ(SplitAddressAtStreetType(a, 0), QString::fromUtf8("Petőfi Sándor"));
    EXPECT_EQ(SplitAddressAtStreetType(a, 1), QStringLiteral("utca"));
    EXPECT_EQ(SplitAddressAtStreetType(a, 2), QStringLiteral("12."));
    EXPECT_EQ(SplitAddressAtStreetType(QString::fromUtf8("KOSSUTH TÉR 1"), 1), QString::fromUtf8("tÉr"));
    for (int part = 0; part < 3; ++part)
        EXPECT_EQ(SplitAddressAtStreetType(QStringLiteral("Fő utca"), part), QString()) << part;
    // The first word of the list wins, not the leftmost occurrence.
    EXPECT_EQ(SplitAddressAtStreetType(QString::fromUtf8("Rákóczi út 3 utca 5"), 1), QStringLiteral("utca"));
    // An address that starts with the word has no Part 0 there; the search goes on.
    EXPECT_EQ(SplitAddressAtStreetType(QString::fromUtf8(" utca 2 Kossuth tér 1"), 0), QStringLiteral("utca 2 Kossuth"));
    EXPECT_EQ(SplitAddressAtStreetType(QString(), 0), QString());
    EXPECT_EQ(SplitAddressAtStreetType(a, 3), QString());
}

TEST(FixedWidth, NameSplitting) {
    const QString name = QString::fromUtf8("  Kiss Anna Mária");
    EXPECT_EQ(FamilyNamePart(name), QStringLiteral("Kiss"));
    EXPECT_EQ(GivenNamePart(name), QString::fromUtf8("Anna Mária"));
    EXPECT_EQ(GivenNamePart(QStringLiteral("Kiss  Anna")), QStringLiteral(" Anna"));
    // A name of one word is the family name, with no given name.
    EXPECT_EQ(FamilyNamePart(QStringLiteral(" Kiss ")), QStringLiteral("Kiss"));
    EXPECT_EQ(GivenNamePart(QStringLiteral("Kiss")), QString());
    EXPECT_EQ(SplitAtFirstBlank(QStringLiteral("Kiss Anna"), 0), QStringLiteral("Kiss"));
    EXPECT_EQ(SplitAtFirstBlank(QStringLiteral("Kiss Anna"), 1), QStringLiteral("Anna"));
    EXPECT_EQ(SplitAtFirstBlank(QStringLiteral("Kiss"), 0), QStringLiteral("Kiss"));
    EXPECT_EQ(SplitAtFirstBlank(QStringLiteral("Kiss"), 1), QString());
    EXPECT_EQ(SplitAtFirstBlank(QStringLiteral("Kiss Anna"), 2), QString());
}
