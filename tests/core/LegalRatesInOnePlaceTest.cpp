// A change of a rate of the law is made in one table, src/core/LegalRates.h. A rate written as numbers
// anywhere else in the program is one such a change would miss, so the sources are searched for them.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

// A line that names the Rate type and writes two numbers as a fraction (Rate{15, 100}, Rate(85, 1000),
// const Rate kTax{15, 100}, const Rate kOne(1), kFifth(2, 10)); a comment does not count.
bool WritesARate(const QString& line) {
    static const QRegularExpression type(QStringLiteral(R"(\bRate\b)"));
    static const QRegularExpression fraction(QStringLiteral(R"([({]\s*\d+\s*,\s*\d+\s*[)}])"));
    const qsizetype comment = line.indexOf(QLatin1String("//"));
    const QString code = comment < 0 ? line : line.left(comment);
    return type.match(code).hasMatch() && fraction.match(code).hasMatch();
}

TEST(LegalRatesInOnePlace, TheSearchKnowsARateWhenItSeesOne) {
    struct Case {
        const char* line;
        bool rate;
    };
    const Case cases[] = {
        {"const Rate kSeparateTax{15, 100};", true},
        {"    const Rate separateTax{15, 100};", true},
        {"ApplyRate(base, isMember ? Rate(15, 1000) : Rate(85, 1000));", true},
        {"allowance + ApplyRate(Fraction(x), Rate{1, 2});", true},
        {"const Rate kOne(1), kFifth(2, 10);", true},
        {"ApplyRate(monthly, Rate(1) - law::kJobSeekerCertificateDeductions)", false},
        {"constexpr Rate kTax = law::kIncomeTax;", false},
        {"// 3.9 % is Rate{39, 1000}", false},
        {"ApplyRate(base, SettingRate(ctx, \"20\"));", false},
    };
    for (const Case& c : cases) EXPECT_EQ(WritesARate(QString::fromUtf8(c.line)), c.rate) << c.line;
}

TEST(LegalRatesInOnePlace, NoRateOfTheLawIsWrittenOutsideTheTable) {
    const QString root = QStringLiteral(DV_SOURCE_DIR);
    QStringList found;
    int files = 0;
    QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(root.size() + 1);
        // The table itself, and the platform layers, whose rates are examples of the arithmetic.
        if (relative == QLatin1String("core/LegalRates.h") || relative.startsWith(QLatin1String("platform/"))) continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        ++files;
        int number = 0;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            ++number;
            if (WritesARate(line)) found << QStringLiteral("%1:%2: %3").arg(relative).arg(number).arg(line.trimmed());
        }
    }
    EXPECT_GT(files, 100) << "the program's sources were not found under " << root.toStdString();
    EXPECT_TRUE(found.isEmpty()) << "rates of the law written outside core/LegalRates.h:\n"
                                 << found.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
