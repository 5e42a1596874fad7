#include <gtest/gtest.h>

#include "core/AmountInWords.h"
#include "platform/base/Rounding.h"

using namespace dv;

TEST(AmountInWords, HungarianWordsTable) {
    struct Case { std::int32_t amount; const char* text; };
    const Case cases[] = {
        {0, "Nulla"},
        {1, "Egy"},
        {2, "Kettő"},
        {12, "Tizenkettő"},
        {20, "Húsz"},
        {100, "Száz"},
        {200, "Kettőszáz"},
        {1000, "Ezer"},
        {1001, "Ezeregy"},
        {1500, "Ezerötszáz"},
        {1999, "Ezerkilencszázkilencvenkilenc"},
        {2000, "Kettőezer"},
        {2001, "Kettőezer-egy"},
        {5000, "Ötezer"},
        {12345, "Tizenkettőezer-háromszáznegyvenöt"},
        {25000, "Huszonötezer"},
        {100001, "Százezer-egy"},
        {101000, "Százegyezer"},
        {1000000, "Egymillió"},
        {1000005, "Egymillió-öt"},
        {1001500, "Egymillió-ezer-ötszáz"},
        {1234567, "Egymillió-kettőszázharmincnégyezer-ötszázhatvanhét"},
        {21000000, "Huszonegymillió"},
        {1000000005, "Egymilliárd-öt"},
        {2147483647, "Kettőmilliárd-száznegyvenhétmillió-négyszáznyolcvanháromezer-hatszáznegyvenhét"},
        {-15, "Mínusz tizenöt"},
        {-2, "Mínusz kettő"},
        {-2147483647, "Mínusz kettőmilliárd-száznegyvenhétmillió-négyszáznyolcvanháromezer-hatszáznegyvenhét"},
    };
    for (const auto& c : cases) EXPECT_EQ(AmountInWords(c.amount), QString::fromUtf8(c.text)) << c.amount;
}

TEST(AmountInWords, SmallestIntegerOverflows) {
    EXPECT_THROW(AmountInWords(INT32_MIN), IntOverflowError);
}
