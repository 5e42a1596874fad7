#include <gtest/gtest.h>
#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QtEndian>
#include <cmath>
#include <functional>
#include <limits>
#include <set>

#include "XlrdReader.h"
#include "platform/xls/CompoundFile.h"
#include "platform/xls/XlsWorkbook.h"
#include "support/TempHome.h"

using namespace dv;
using dv::test::ReadWithXlrd;
using dv::test::XlrdResult;

namespace {

double days(int y, int m, int d) {
    return QDate(1899, 12, 30).daysTo(QDate(y, m, d));
}

QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

class XlsWorkbookTest : public dv::test::HomeTest {
protected:
    // Saves the sheet and reads it back; the reader must accept it without a warning.
    std::optional<XlrdResult> readBack(const XlsSheet& sheet, bool edgesOnly = false) {
        const QString path = home.file("book.xls");
        sheet.save(path);
        auto r = ReadWithXlrd(path, edgesOnly);
        if (!r) return r;
        EXPECT_FALSE(r->rejected) << r->error.toStdString();
        EXPECT_EQ(r->book.value("log").toString(), QString()) << "reader warnings";
        return r;
    }
};

TEST_F(XlsWorkbookTest, CellsReadBackWithTheirTypesAndValues) {
    struct Case {
        const char* name;
        std::function<void(XlsSheet&, int)> write;
        const char* type;  // as the reader classifies the cell
        QJsonValue value;
        std::vector<int> date;  // y, m, d, h, n, s for date cells
        const char* format;
    };
    const QString accented = u("Őrző Űrhajós: ő ű Ő Ű á é í ó ö ú ü");
    const Case cases[] = {
        {"number", [](XlsSheet& s, int r) { s.setNumber(r, 1, 1234.5); }, "number", 1234.5, {}, "General"},
        {"negative fraction",
         [](XlsSheet& s, int r) { s.setNumber(r, 1, -0.25); },
         "number",
         -0.25,
         {},
         "General"},
        {"big integer",
         [](XlsSheet& s, int r) { s.setNumber(r, 1, 12345678901.0); },
         "number",
         12345678901.0,
         {},
         "General"},
        {"date",
         [](XlsSheet& s, int r) { s.setDate(r, 1, days(2016, 3, 7)); },
         "date",
         days(2016, 3, 7),
         {2016, 3, 7, 0, 0, 0},
         "yyyy.mm.dd"},
        {"first unambiguous date",
         [](XlsSheet& s, int r) { s.setDate(r, 1, days(1900, 3, 1)); },
         "date",
         61.0,
         {1900, 3, 1, 0, 0, 0},
         "yyyy.mm.dd"},
        {"date and time",
         [](XlsSheet& s, int r) { s.setDateTime(r, 1, days(2016, 12, 31) + 0.5); },
         "date",
         days(2016, 12, 31) + 0.5,
         {2016, 12, 31, 12, 0, 0},
         "yyyy.mm.dd hh:mm:ss"},
        {"time",
         [](XlsSheet& s, int r) { s.setTime(r, 1, 0.75); },
         "date",
         0.75,
         {0, 0, 0, 18, 0, 0},
         "hh:mm:ss"},
        {"accented text",
         [&](XlsSheet& s, int r) { s.setText(r, 1, accented); },
         "text",
         accented,
         {},
         "General"},
        {"code with leading zeros",
         [](XlsSheet& s, int r) { s.setText(r, 1, "001"); },
         "text",
         "001",
         {},
         "General"},
        {"true", [](XlsSheet& s, int r) { s.setBoolean(r, 1, true); }, "boolean", 1, {}, "General"},
        {"false", [](XlsSheet& s, int r) { s.setBoolean(r, 1, false); }, "boolean", 0, {}, "General"},
        {"blank", [](XlsSheet& s, int r) { s.setBlank(r, 1); }, "blank", "", {}, "General"},
        {"empty date", [](XlsSheet& s, int r) { s.setDate(r, 1, 0); }, "blank", "", {}, "General"},
        {"empty text", [](XlsSheet& s, int r) { s.setText(r, 1, ""); }, "blank", "", {}, "General"},
        {"not a number",
         [](XlsSheet& s, int r) { s.setNumber(r, 1, std::nan("")); },
         "blank",
         "",
         {},
         "General"},
        // The spreadsheet's calendar counts a 29 February 1900: earlier dates are kept as text.
        {"date before March 1900",
         [](XlsSheet& s, int r) { s.setDate(r, 1, days(1900, 1, 15)); },
         "text",
         "1900.01.15",
         {},
         "General"},
        {"character outside the code page",
         [](XlsSheet& s, int r) { s.setText(r, 1, u("Kő 日本")); },
         "text",
         u("Kő ??"),
         {},
         "General"},
        {"text over 255 characters is cut",
         [](XlsSheet& s, int r) { s.setText(r, 1, QString(300, u'ő')); },
         "text",
         QString(255, u'ő'),
         {},
         "General"},
    };

    XlsSheet sheet;
    int row = 0;
    for (const auto& c : cases) {
        sheet.setText(row, 0, c.name);
        c.write(sheet, row);
        ++row;
    }
    auto r = readBack(sheet);
    ASSERT_TRUE(r);
    row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cell = r->cell(row++, 1);
        ASSERT_TRUE(cell.has_value());
        EXPECT_EQ(cell->value("type").toString(), QString(c.type));
        EXPECT_EQ(cell->value("value"), c.value);
        EXPECT_EQ(cell->value("format").toString(), QString(c.format));
        if (!c.date.empty()) {
            std::vector<int> got;
            for (const QJsonValue& v : cell->value("date").toArray())
                got.push_back(v.toInt());
            EXPECT_EQ(got, c.date);
        }
    }
}

TEST_F(XlsWorkbookTest, WorkbookDeclaresCodePage1250AndExcel95Format) {
    XlsSheet sheet(u("Bérek ősszel"));
    sheet.setText(0, 0, "x");
    auto r = readBack(sheet);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->book.value("codepage").toInt(), 1250);
    EXPECT_EQ(r->book.value("encoding").toString(), "cp1250");
    EXPECT_EQ(r->book.value("biff_version").toInt(), 50);
    EXPECT_EQ(r->book.value("datemode").toInt(), 0);
    EXPECT_EQ(r->book.value("sheet_names").toArray(), QJsonArray{u("Bérek ősszel")});
}

TEST_F(XlsWorkbookTest, HeadingCellsAreBoldAndCentredPlainOnesAreNot) {
    XlsSheet sheet;
    sheet.setText(0, 0, u("Név"), XlsStyle::Heading);
    sheet.setBlank(0, 1, XlsStyle::Heading);
    sheet.setNumber(0, 2, 7, XlsStyle::Heading);
    sheet.setText(1, 0, u("Kovács"));
    sheet.setNumber(1, 2, 7);
    auto r = readBack(sheet);
    ASSERT_TRUE(r);
    struct Case {
        int row, col;
        bool bold;
        int halign;
    };
    const Case cases[] = {
        {0, 0, true, 2}, {0, 1, true, 2}, {0, 2, true, 2}, {1, 0, false, 0}, {1, 2, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
        const auto cell = r->cell(c.row, c.col);
        ASSERT_TRUE(cell.has_value());
        EXPECT_EQ(cell->value("bold").toBool(), c.bold);
        EXPECT_EQ(cell->value("halign").toInt(), c.halign);  // 2 = centred, 0 = general
        EXPECT_EQ(cell->value("font").toString(), "Arial");
    }
}

TEST_F(XlsWorkbookTest, ColumnWidthsAreInCharacterUnits) {
    XlsSheet sheet;
    sheet.setText(0, 0, "a");
    sheet.setColumnWidth(0, 12.5);
    sheet.setColumnWidth(3, 1);
    sheet.setColumnWidth(5, 400);  // the format's widest column is 255 characters
    sheet.setColumnWidth(3, 8);    // the last setting counts
    auto r = readBack(sheet);
    ASSERT_TRUE(r);
    const QJsonObject widths = r->sheet().value("widths").toObject();
    EXPECT_EQ(widths.value("0").toInt(), 3200);
    EXPECT_EQ(widths.value("3").toInt(), 2048);
    EXPECT_EQ(widths.value("5").toInt(), 255 * 256);
    EXPECT_FALSE(widths.contains("1")) << "columns without a width keep the default";
}

TEST_F(XlsWorkbookTest, LaterWriteToACellReplacesTheEarlierOne) {
    XlsSheet sheet;
    sheet.setText(2, 1, "first");
    sheet.setNumber(0, 0, 1);
    sheet.setNumber(2, 1, 99);
    auto r = readBack(sheet);
    ASSERT_TRUE(r);
    const auto cell = r->cell(2, 1);
    ASSERT_TRUE(cell.has_value());
    EXPECT_EQ(cell->value("type").toString(), "number");
    EXPECT_EQ(cell->value("value").toDouble(), 99);
    EXPECT_EQ(r->sheet().value("cells").toArray().size(), 2);
}

TEST_F(XlsWorkbookTest, CornersOfTheSheetAreWritableAndOutsideIsAnError) {
    XlsSheet sheet;
    sheet.setNumber(0, 0, 1);
    sheet.setText(XlsSheet::kMaxRows - 1, XlsSheet::kMaxColumns - 1, "IV16384");
    struct Case {
        int row, col;
    };
    const Case outside[] = {{-1, 0}, {0, -1}, {XlsSheet::kMaxRows, 0}, {0, XlsSheet::kMaxColumns}};
    for (const auto& c : outside) {
        EXPECT_THROW(sheet.setNumber(c.row, c.col, 1), XlsError) << c.row << "," << c.col;
        EXPECT_THROW(sheet.setText(c.row, c.col, "x"), XlsError) << c.row << "," << c.col;
    }
    EXPECT_THROW(sheet.setColumnWidth(XlsSheet::kMaxColumns, 5), XlsError);
    auto r = readBack(sheet, true);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->sheet().value("nrows").toInt(), XlsSheet::kMaxRows);
    EXPECT_EQ(r->sheet().value("ncols").toInt(), XlsSheet::kMaxColumns);
    const auto corner = r->cell(XlsSheet::kMaxRows - 1, XlsSheet::kMaxColumns - 1);
    ASSERT_TRUE(corner.has_value());
    EXPECT_EQ(corner->value("colname").toString(), "IV");
    EXPECT_EQ(corner->value("value").toString(), "IV16384");
}

TEST_F(XlsWorkbookTest, UnwritableSheetNamesAreRefused) {
    const QString names[] = {"",    QString(32, 'a'), "a/b", "a\\b", "x[1]", "k:l", "mi?", "x*",
                             "'q'", u("日本")};
    for (const QString& n : names) {
        try {
            XlsSheet sheet(n);
            ADD_FAILURE() << "accepted " << n.toStdString();
        } catch (const XlsError& e) {
            EXPECT_TRUE(e.message().startsWith(u("Érvénytelen munkalapnév"))) << e.message().toStdString();
        }
    }
    EXPECT_NO_THROW(XlsSheet(QString(31, u'ű')));
}

TEST_F(XlsWorkbookTest, EmptySheetOpens) {
    auto r = readBack(XlsSheet());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->sheet().value("nrows").toInt(), 0);
}

// A workbook stream under 4096 bytes, one well over it, and one whose allocation table needs the
// extension sectors (over about 7 MB) must all open.
TEST_F(XlsWorkbookTest, SmallLargeAndVeryLargeWorkbooksOpen) {
    struct Case {
        const char* name;
        int rows;
        int columns;
        bool longTexts;
        qint64 minSize;
        qint64 maxSize;
    };
    const Case cases[] = {
        {"under 4096 bytes", 3, 2, false, 0, 6 * 1024},
        {"over 4096 bytes", 400, 5, false, 20 * 1024, 100 * 1024},
        {"over 7 MB", XlsSheet::kMaxRows, 2, true, 8 * 1024 * 1024, 10 * 1024 * 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XlsSheet sheet;
        for (int row = 0; row < c.rows; ++row)
            for (int col = 0; col < c.columns; ++col) {
                if (c.longTexts)
                    sheet.setText(row, col, QString::number(row) + QString(250, u'ő'));
                else
                    sheet.setNumber(row, col, row * 1000 + col + 0.5);
            }
        auto r = readBack(sheet, c.longTexts);
        ASSERT_TRUE(r);
        const qint64 size = QFile(home.file("book.xls")).size();
        EXPECT_GE(size, c.minSize);
        EXPECT_LE(size, c.maxSize);
        EXPECT_EQ(r->sheet().value("nrows").toInt(), c.rows);
        EXPECT_EQ(r->sheet().value("ncols").toInt(), c.columns);
        const auto last = r->cell(c.rows - 1, c.columns - 1);
        ASSERT_TRUE(last.has_value());
        if (c.longTexts)
            EXPECT_EQ(last->value("value").toString(), QString::number(c.rows - 1) + QString(250, u'ő'));
        else
            EXPECT_EQ(last->value("value").toDouble(), (c.rows - 1) * 1000 + c.columns - 1 + 0.5);
    }
}

// A small reader of the container's structure, enough to follow the allocation table.
struct Container {
    QByteArray bytes;
    quint32 at(qint64 offset) const { return qFromLittleEndian<quint32>(bytes.constData() + offset); }
    qint64 sectorOffset(quint32 s) const { return 512 + qint64(s) * 512; }
    // The FAT sector numbers, from the header and the extension sectors.
    std::vector<quint32> fatSectors() const {
        std::vector<quint32> out;
        const quint32 count = at(44);
        for (int i = 0; i < 109 && out.size() < count; ++i)
            out.push_back(at(76 + 4 * i));
        quint32 ext = at(68);
        for (quint32 n = 0; n < at(72); ++n) {
            for (int i = 0; i < 127 && out.size() < count; ++i)
                out.push_back(at(sectorOffset(ext) + 4 * i));
            ext = at(sectorOffset(ext) + 4 * 127);
        }
        EXPECT_EQ(ext, 0xFFFFFFFEu) << "extension chain ends";
        return out;
    }
    quint32 fatEntry(const std::vector<quint32>& fat, quint32 s) const {
        return at(sectorOffset(fat[s / 128]) + 4 * (s % 128));
    }
};

TEST(CompoundFile, AllocationTableDescribesEverySectorAtItsBoundaries) {
    // Sizes around the points where the table needs a second sector and its first extension sector.
    struct Case {
        qint64 streamBytes;
        quint32 fatSectors;
        quint32 extensionSectors;
    };
    const Case cases[] = {
        {10, 1, 0},  // padded to 4096
        {4096, 1, 0},
        {126 * 512, 1, 0},  // stream + directory + table fill 128 entries exactly
        {126 * 512 + 1, 2, 0},
        {13842 * 512, 109, 0},  // the header's 109 slots exactly
        {13842 * 512 + 1, 110, 1},
        {30000 * 512, 237, 2},  // a chain of two extension sectors
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.streamBytes);
        QByteArray stream(c.streamBytes, '\0');
        for (qint64 i = 0; i < stream.size(); ++i)
            stream[i] = static_cast<char>(i * 7 + 1);
        Container f{BuildCompoundFile("Book", stream)};
        ASSERT_EQ(f.bytes.size() % 512, 0);
        EXPECT_EQ(f.at(44), c.fatSectors);
        EXPECT_EQ(f.at(72), c.extensionSectors);
        const auto fat = f.fatSectors();
        ASSERT_EQ(fat.size(), c.fatSectors);
        const quint32 totalSectors = f.bytes.size() / 512 - 1;
        ASSERT_LE(totalSectors, c.fatSectors * 128);

        // The directory's second entry is the stream; follow its chain and compare the bytes.
        const qint64 dir = f.sectorOffset(f.at(48));
        EXPECT_EQ(f.bytes.mid(dir + 128, 8), QByteArray("B\0o\0o\0k\0", 8));
        const quint32 declared = f.at(dir + 128 + 120);
        EXPECT_EQ(declared, std::max<qint64>(c.streamBytes, 4096));
        QByteArray chained;
        std::set<quint32> seen;
        for (quint32 s = f.at(dir + 128 + 116); s != 0xFFFFFFFE; s = f.fatEntry(fat, s)) {
            ASSERT_LT(s, totalSectors);
            ASSERT_TRUE(seen.insert(s).second) << "loop in the chain";
            chained += f.bytes.mid(f.sectorOffset(s), 512);
        }
        EXPECT_EQ(chained.left(stream.size()), stream);
        EXPECT_EQ(quint32(chained.size()), (declared + 511) / 512 * 512);

        // Table and extension sectors are marked as such, and every sector is accounted for.
        quint32 marked = 0;
        for (quint32 s : fat)
            EXPECT_EQ(f.fatEntry(fat, s), 0xFFFFFFFDu);
        for (quint32 s = 0; s < totalSectors; ++s) {
            const quint32 e = f.fatEntry(fat, s);
            if (e == 0xFFFFFFFC) ++marked;
            EXPECT_NE(e, 0xFFFFFFFFu) << "sector " << s << " in the file but free";
        }
        EXPECT_EQ(marked, c.extensionSectors);
    }
}

}  // namespace
