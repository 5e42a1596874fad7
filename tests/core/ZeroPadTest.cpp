#include <gtest/gtest.h>

#include "core/ZeroPad.h"

using namespace dv;

TEST(ZeroPad, Table) {
    struct Case { const char* in; int width; const char* out; };
    const Case cases[] = {
        {"7", 0, "07"}, {"0", 0, "0"}, {"10", 0, "10"}, {"-3", 0, "-3"}, {"05", 0, "005"},
        {"12", 5, "00012"}, {"123", 3, "123"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZeroPadStr(QString::fromUtf8(c.in), static_cast<std::uint8_t>(c.width)), QString::fromUtf8(c.out))
            << c.in << " / " << c.width;
    EXPECT_EQ(ZeroPadInt(4, 0), QStringLiteral("04"));
    EXPECT_EQ(ZeroPadInt(42, 4), QStringLiteral("0042"));
}

TEST(ZeroPad, Errors) {
    EXPECT_THROW(ZeroPadStr(QStringLiteral("1234"), 3), std::out_of_range);
    EXPECT_THROW(ZeroPadStr(QStringLiteral("abc"), 0), std::invalid_argument);
}
