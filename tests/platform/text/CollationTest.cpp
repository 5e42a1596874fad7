#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>

#include "platform/text/Collation.h"

using namespace dv;

TEST(HungarianCollation, PairsInOrder) {
    // Each pair: the first sorts before the second.
    struct Case { const char* before; const char* after; };
    const Case cases[] = {
        {"Zoltán", "Zsolt"},        // z < zs
        {"Ábel", "Béla"},           // accented capital is still an a
        {"Abonyi", "Ábrahám"},      // a = á at the first level: b < b, o < r
        {"Czakó", "Csaba"},         // c < cs, whatever follows
        {"Csuka", "Dénes"},
        {"Nagy", "Nyári"},          // n < ny
        {"Olga", "Ödön"},           // o < ö
        {"Ödön", "Ötvös"},          // ö = ő at the first level: d < t
        {"Ugron", "Üveges"},        // u < ü
        {"Szabó", "Takács"},        // sz < t
        {"Sebő", "Szabó"},          // s < sz
        {"Kis Zoltán", "Kiss Anna"},  // word by word: the blank sorts before every letter
        {"Tóth", "Tyukodi"},        // t < ty
        {"Kasza", "Kassza"},        // k a sz a  <  k a sz sz a
        {"kerek", "kerék"},         // only the accent differs: short first
        {"Kerek", "kerék"},         // first level equal; the accent decides before the case
        {"alma", "Alma"},           // lower case before upper case
        {"1. sz", "Aladár"},        // digits before letters
        {"Zs", "Zsa"},              // a prefix first
    };
    for (const auto& c : cases) {
        const QString a = QString::fromUtf8(c.before), b = QString::fromUtf8(c.after);
        EXPECT_LT(HungarianCompare(a, b), 0) << c.before << " < " << c.after;
        EXPECT_GT(HungarianCompare(b, a), 0) << c.after << " > " << c.before;
    }
}

TEST(HungarianCollation, OnlyIdenticalTextsAreEqual) {
    EXPECT_EQ(HungarianCompare(QStringLiteral("Kovács"), QStringLiteral("Kovács")), 0);
    EXPECT_NE(HungarianCompare(QStringLiteral("Kovacs"), QStringLiteral("Kovács")), 0);
    EXPECT_NE(HungarianCompare(QStringLiteral("kovács"), QStringLiteral("Kovács")), 0);
}

TEST(HungarianCollation, SortsAListOfNames) {
    QStringList names;
    for (const char* n : {"Zsigmond Éva", "Ábrahám Péter", "Csányi Ottó", "Czigány Ilona", "Oláh Béla",
                          "Ördög Gyula", "Szabó Anna", "Sárközi Ede", "Éles Ákos", "Erdős Ida"})
        names << QString::fromUtf8(n);
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return HungarianCompare(a, b) < 0; });
    QStringList expected;
    for (const char* n : {"Ábrahám Péter", "Czigány Ilona", "Csányi Ottó", "Éles Ákos", "Erdős Ida",
                          "Oláh Béla", "Ördög Gyula", "Sárközi Ede", "Szabó Anna", "Zsigmond Éva"})
        expected << QString::fromUtf8(n);
    EXPECT_EQ(names, expected);
}
