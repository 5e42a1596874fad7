#include <gtest/gtest.h>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTime>

#include "XlrdReader.h"
#include "platform/xls/GridExport.h"
#include "support/TempHome.h"

using namespace dv;
using dv::test::ReadWithXlrd;
using dv::test::XlrdResult;

namespace {

QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}
double days(int y, int m, int d) {
    return QDate(1899, 12, 30).daysTo(QDate(y, m, d));
}

class GridExportTest : public dv::test::HomeTest {
protected:
    std::optional<XlrdResult> exportAndRead(const GridExport& grid, bool edgesOnly = false) {
        const QString path = WriteGridExport(grid, home.file("Export"));
        EXPECT_EQ(path, home.file("Export.xls"));
        auto r = ReadWithXlrd(path, edgesOnly);
        if (!r) return r;
        EXPECT_FALSE(r->rejected) << r->error.toStdString();
        EXPECT_EQ(r->book.value("log").toString(), QString()) << "reader warnings";
        return r;
    }

    static void expectCell(const XlrdResult& r, int row, int col, const char* type, const QJsonValue& value,
                           bool bold = false) {
        SCOPED_TRACE(testing::Message() << "row " << row + 1 << " column " << col + 1);
        const auto cell = r.cell(row, col);
        ASSERT_TRUE(cell.has_value());
        EXPECT_EQ(cell->value("type").toString(), QString(type));
        EXPECT_EQ(cell->value("value"), value);
        EXPECT_EQ(cell->value("bold").toBool(), bold);
        EXPECT_EQ(cell->value("halign").toInt(), bold ? 2 : 0);
    }

    static bool isEmptyCell(const XlrdResult& r, int row, int col) {
        const auto cell = r.cell(row, col);
        return !cell || cell->value("type").toString() == "blank";
    }

    // Rows (0-based) that hold at least one cell that is not blank.
    static std::vector<int> rowsWithContent(const XlrdResult& r) {
        std::vector<int> rows;
        for (const QJsonValue& v : r.sheet().value("cells").toArray()) {
            const QJsonObject c = v.toObject();
            if (c.value("type").toString() == "blank") continue;
            const int row = c.value("row").toInt();
            if (rows.empty() || rows.back() != row) rows.push_back(row);
        }
        return rows;
    }
};

// A grid of 30 columns of every kind the dialog shows, three rows, a filter and a total.
GridExport thirtyColumnGrid() {
    const FieldType kinds[] = {FieldType::String,   FieldType::Integer, FieldType::Float,
                               FieldType::Currency, FieldType::Date,    FieldType::SmallInt,
                               FieldType::DateTime, FieldType::Boolean, FieldType::Time,
                               FieldType::AutoInc};
    GridExport g;
    for (int c = 0; c < 30; ++c)
        g.columns.push_back({u("Oszlop ő%1").arg(c + 1), kinds[c % 10], 6});
    for (int r = 0; r < 3; ++r) {
        std::vector<QVariant> row;
        for (int c = 0; c < 30; ++c) {
            switch (g.columns[c].type) {
                case FieldType::String:
                    row.push_back(u("Kőműves Űrhajós %1").arg(r));
                    break;
                case FieldType::Integer:
                    row.push_back(r * 100 + c);
                    break;
                case FieldType::Float:
                    row.push_back(r + 0.5);
                    break;
                case FieldType::Currency:
                    row.push_back(-1234.25 * (r + 1));
                    break;
                case FieldType::Date:
                    row.push_back(QDate(2016, 3, 7 + r));
                    break;
                case FieldType::SmallInt:
                    row.push_back(QVariant());
                    break;  // an empty cell
                case FieldType::DateTime:
                    row.push_back(days(2016, 1, 1) + r + 0.25);
                    break;
                case FieldType::Boolean:
                    row.push_back(r % 2 == 0);
                    break;
                case FieldType::Time:
                    row.push_back(QTime(8, 30));
                    break;
                default:
                    row.push_back(qlonglong(r + 1));
                    break;
            }
        }
        g.rows.push_back(row);
    }
    g.filterLines << u("Név >= Kőműves");
    g.totalLines << u("2016.03.07 14:05:09") << u("Szűrő feltételek")
                 << u("Összeg cellák összege: -7 405,50");
    return g;
}

TEST_F(GridExportTest, ThirtyColumnsFillAToZThenAAToAD) {
    auto r = exportAndRead(thirtyColumnGrid());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->sheet().value("ncols").toInt(), 30);
    QStringList names;
    for (int c = 0; c < 30; ++c) {
        expectCell(*r, 0, c, "text", u("Oszlop ő%1").arg(c + 1), true);
        names << r->cell(0, c)->value("colname").toString();
    }
    EXPECT_EQ(names.join(","), "A,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q,R,S,T,U,V,W,X,Y,Z,AA,AB,AC,AD");
}

TEST_F(GridExportTest, DataRowsKeepTheirTypes) {
    auto r = exportAndRead(thirtyColumnGrid());
    ASSERT_TRUE(r);
    // Row 2 of the sheet is the grid's first row; the second grid row is checked at columns K..T.
    struct Case {
        int row, col;
        const char* type;
        QJsonValue value;
        const char* format;
    };
    const Case cases[] = {
        {1, 0, "text", u("Kőműves Űrhajós 0"), "General"},
        {1, 1, "number", 1, "General"},
        {1, 2, "number", 0.5, "General"},
        {1, 3, "number", -1234.25, "General"},
        {1, 4, "date", days(2016, 3, 7), "yyyy.mm.dd"},
        {1, 6, "date", days(2016, 1, 1) + 0.25, "yyyy.mm.dd hh:mm:ss"},
        {1, 7, "boolean", 1, "General"},
        {1, 8, "date", 8.5 / 24, "hh:mm:ss"},
        {1, 9, "number", 1, "General"},
        {2, 10, "text", u("Kőműves Űrhajós 1"), "General"},
        {2, 11, "number", 111, "General"},
        {2, 14, "date", days(2016, 3, 8), "yyyy.mm.dd"},
        {2, 17, "boolean", 0, "General"},
        {3, 29, "number", 3, "General"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row + 1 << " column " << c.col + 1);
        const auto cell = r->cell(c.row, c.col);
        ASSERT_TRUE(cell.has_value());
        EXPECT_EQ(cell->value("type").toString(), QString(c.type));
        EXPECT_EQ(cell->value("value"), c.value);
        EXPECT_EQ(cell->value("format").toString(), QString(c.format));
        EXPECT_FALSE(cell->value("bold").toBool());
    }
    for (int row = 1; row <= 3; ++row)
        for (int col : {5, 15, 25})
            EXPECT_TRUE(isEmptyCell(*r, row, col)) << "an empty value stays empty";
}

TEST_F(GridExportTest, FilterAndTotalBlocksFollowTheDataAfterOneEmptyRow) {
    GridExport g = thirtyColumnGrid();
    g.filterLines << u("Név <> Üres");
    auto r = exportAndRead(g);
    ASSERT_TRUE(r);
    // Three data rows (sheet rows 2..4), empty row 5, filter caption 6 with two lines, empty row 9,
    // totals caption 10 with three lines.
    expectCell(*r, 5, 0, "text", u("Szűrő feltételek"), true);
    expectCell(*r, 6, 0, "text", u("Név >= Kőműves"));
    expectCell(*r, 7, 0, "text", u("Név <> Üres"));
    expectCell(*r, 9, 0, "text", u("Összegek"), true);
    expectCell(*r, 10, 0, "text", u("2016.03.07 14:05:09"));
    expectCell(*r, 11, 0, "text", u("Szűrő feltételek"));
    expectCell(*r, 12, 0, "text", u("Összeg cellák összege: -7 405,50"));
    EXPECT_EQ(rowsWithContent(*r), (std::vector<int>{0, 1, 2, 3, 5, 6, 7, 9, 10, 11, 12}));
    EXPECT_EQ(r->sheet().value("nrows").toInt(), 13);
    for (int row : {5, 6, 9, 12})
        EXPECT_TRUE(isEmptyCell(*r, row, 1)) << "blocks use column A only";
}

TEST_F(GridExportTest, WithoutRowsTheCaptionsAreInRowsThreeAndFive) {
    GridExport g = thirtyColumnGrid();
    g.rows.clear();
    g.filterLines.clear();
    g.totalLines.clear();
    auto r = exportAndRead(g);
    ASSERT_TRUE(r);
    expectCell(*r, 0, 0, "text", u("Oszlop ő1"), true);
    expectCell(*r, 2, 0, "text", u("Szűrő feltételek"), true);
    expectCell(*r, 4, 0, "text", u("Összegek"), true);
    EXPECT_EQ(rowsWithContent(*r), (std::vector<int>{0, 2, 4}));

    // With lines, but still no rows: the lines sit under their captions.
    g.filterLines << "F";
    g.totalLines << "T1"
                 << "T2";
    r = exportAndRead(g);
    ASSERT_TRUE(r);
    expectCell(*r, 2, 0, "text", u("Szűrő feltételek"), true);
    expectCell(*r, 3, 0, "text", "F");
    expectCell(*r, 5, 0, "text", u("Összegek"), true);
    expectCell(*r, 6, 0, "text", "T1");
    expectCell(*r, 7, 0, "text", "T2");
}

TEST_F(GridExportTest, ColumnWidthIsTheLargerOfTitleAndFieldWidth) {
    GridExport g;
    g.columns = {
        {u("Név"), FieldType::String, 30},                 // the field is wider: 30
        {u("Dolgozó törzsszáma"), FieldType::String, 11},  // 18 characters × 1.3 = 23.4
        {u("Kód"), FieldType::Integer, 3},                 // 3 × 1.3 = 3.9
        {QString(), FieldType::String, 0},                 // nothing to size by: default width
    };
    auto r = exportAndRead(g);
    ASSERT_TRUE(r);
    const QJsonObject w = r->sheet().value("widths").toObject();
    EXPECT_EQ(w.value("0").toInt(), 30 * 256);
    EXPECT_EQ(w.value("1").toInt(), 5990);  // 23.4 × 256, rounded
    EXPECT_EQ(w.value("2").toInt(), 998);   // 3.9 × 256, rounded
    EXPECT_FALSE(w.contains("3"));
}

TEST_F(GridExportTest, ValuesThatDoNotMatchTheirColumnTypeAreKeptAsText) {
    GridExport g;
    g.columns = {{"A", FieldType::Integer, 5},
                 {"B", FieldType::Date, 10},
                 {"C", FieldType::String, 5},
                 {"D", FieldType::Date, 10},
                 {"E", FieldType::Float, 5}};
    g.rows = {{u("nincs"), u("2016.13.45"), 42, 0.0, QString("12.5")}};
    auto r = exportAndRead(g);
    ASSERT_TRUE(r);
    expectCell(*r, 1, 0, "text", u("nincs"));
    expectCell(*r, 1, 1, "text", u("2016.13.45"));
    expectCell(*r, 1, 2, "text", "42");  // a text column stays text even when it looks like a number
    EXPECT_TRUE(isEmptyCell(*r, 1, 3)) << "the empty date 0 is an empty cell";
    expectCell(*r, 1, 4, "number", 12.5);
}

TEST_F(GridExportTest, LimitsOfTheFormatAreErrorsAndWriteNothing) {
    struct Case {
        const char* name;
        int columns;
        int rows;
        int filters;
        int totals;
        bool fits;
    };
    const Case cases[] = {
        {"256 columns", 256, 1, 0, 0, true},
        {"257 columns", 257, 1, 0, 0, false},
        {"16384 rows in all", 1, XlsSheet::kMaxRows - 5 - 2 - 1, 2, 1, true},
        {"16385 rows in all", 1, XlsSheet::kMaxRows - 5 - 2 - 1, 2, 2, false},
        {"too many data rows alone", 1, XlsSheet::kMaxRows, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GridExport g;
        for (int i = 0; i < c.columns; ++i)
            g.columns.push_back({QString::number(i), FieldType::Integer, 4});
        g.rows.assign(c.rows, std::vector<QVariant>(c.columns, QVariant(7)));
        for (int i = 0; i < c.filters; ++i)
            g.filterLines << QString("f%1").arg(i);
        for (int i = 0; i < c.totals; ++i)
            g.totalLines << QString("t%1").arg(i);

        const QString path = home.file("Export.xls");
        QFile::remove(path);
        if (c.fits) {
            auto r = exportAndRead(g, true);
            ASSERT_TRUE(r);
            const int lastRow = c.rows + c.filters + c.totals + 4;
            EXPECT_EQ(r->sheet().value("nrows").toInt(), lastRow + 1);
            EXPECT_EQ(r->sheet().value("ncols").toInt(), c.columns);
            const auto last = r->cell(lastRow, 0);
            ASSERT_TRUE(last.has_value());
            EXPECT_EQ(last->value("value").toString(),
                      c.totals ? QString("t%1").arg(c.totals - 1) : u("Összegek"));
            const auto corner = r->cell(0, c.columns - 1);
            ASSERT_TRUE(corner.has_value());
            EXPECT_EQ(corner->value("colname").toString(), XlsColumnName(c.columns - 1));
        } else {
            try {
                WriteGridExport(g, home.file("Export"));
                ADD_FAILURE() << "no error";
            } catch (const XlsError& e) {
                const QString m = e.message();
                EXPECT_TRUE(m.contains(c.columns > 256 ? "256 oszlop" : "16384 sor")) << m.toStdString();
            }
            EXPECT_FALSE(QFile::exists(path));
        }
    }
}

TEST_F(GridExportTest, RowWithWrongNumberOfValuesIsAnError) {
    GridExport g;
    g.columns = {{"A", FieldType::Integer, 5}, {"B", FieldType::Integer, 5}};
    g.rows = {{1, 2}, {3}};
    try {
        BuildGridExportSheet(g);
        FAIL() << "no error";
    } catch (const XlsError& e) {
        EXPECT_EQ(e.message(), u("A(z) 2. sornak 1 értéke van, de a táblázatnak 2 oszlopa."));
    }
}

TEST(XlsColumnName, FollowsThePrefixAndLetterRule) {
    struct Case {
        int column;
        const char* name;
    };
    const Case cases[] = {{0, "A"},    {25, "Z"},   {26, "AA"},  {29, "AD"}, {51, "AZ"}, {52, "BA"},
                          {233, "HZ"}, {234, "IA"}, {255, "IV"}, {256, ""},  {-1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(XlsColumnName(c.column), QString(c.name)) << c.column;
}

TEST(XlsFileNameFor, ReplacesOrAddsTheExtension) {
    struct Case {
        const char* chosen;
        const char* written;
    };
    const Case cases[] = {
        {"/h/Export_2016-03-07_14-05-09", "/h/Export_2016-03-07_14-05-09.xls"},
        {"/h/lista.txt", "/h/lista.xls"},
        {"/h/lista.XLS", "/h/lista.xls"},
        {"/h/lista.2016.csv", "/h/lista.2016.xls"},
        {"/h/mappa.2016/lista", "/h/mappa.2016/lista.xls"},
        {"C:\\mappa.x\\lista", "C:\\mappa.x\\lista.xls"},
        {"lista.", "lista.xls"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XlsFileNameFor(u(c.chosen)), u(c.written)) << c.chosen;
}

TEST_F(GridExportTest, ChosenNameIsSavedAsXlsAndReplacesAnOlderFile) {
    const QString chosen = home.file(u("Bérlista.txt"));
    QFile old(home.file(u("Bérlista.xls")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();

    GridExport g = thirtyColumnGrid();
    EXPECT_EQ(WriteGridExport(g, chosen), home.file(u("Bérlista.xls")));
    EXPECT_FALSE(QFile::exists(chosen));
    auto r = ReadWithXlrd(home.file(u("Bérlista.xls")));
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->rejected) << r->error.toStdString();
    EXPECT_EQ(r->sheet().value("ncols").toInt(), 30);
}

TEST_F(GridExportTest, UnwritableFolderIsAnErrorNamingTheFile) {
    const QString chosen = home.file("nincs/ilyen/mappa/Export");
    try {
        WriteGridExport(thirtyColumnGrid(), chosen);
        FAIL() << "no error";
    } catch (const XlsError& e) {
        EXPECT_TRUE(
            e.message().startsWith(u("A fájl nem írható: ") + home.file("nincs/ilyen/mappa/Export.xls")))
            << e.message().toStdString();
    }
    EXPECT_FALSE(QDir(home.file("nincs")).exists());
}

}  // namespace
