/*
 * Turns a GridExport description into an XlsSheet and saves it. The column count, the rows needed
 * and each row's width are checked against the sheet's limits before any cell is set. Titles,
 * data, filter lines and total lines are then written top to bottom with a running row counter.
 * Each data value is stored by its column's field type through writeValue.
 */
#include "platform/xls/GridExport.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QTime>
#include <algorithm>
#include <optional>

namespace dv {

namespace {

// Day 0 of the spreadsheet serial numbers; the following day is day 1.
const QDate kDayZero(1899, 12, 30);

// Rows the layout needs besides the data and the list lines: header, empty row, filter caption,
// empty row, totals caption.
constexpr int kFixedRows = 5;

bool isNull(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

// Days since 1899-12-30 of a date-like value; nullopt when the value is none of the accepted forms.
std::optional<double> asDays(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::QDate:
            // An invalid date gives 0, which setDate leaves blank.
            return v.toDate().isValid() ? double(kDayZero.daysTo(v.toDate())) : 0.0;
        case QMetaType::QDateTime: {
            const QDateTime dt = v.toDateTime();
            if (!dt.isValid()) return 0.0;
            // The time adds its share of a day; noon adds 43200000 / 86400000 = 0.5 to the day
            // count.
            return double(kDayZero.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
        }
        case QMetaType::QTime:
            return v.toTime().isValid() ? v.toTime().msecsSinceStartOfDay() / 86400000.0 : 0.0;
        default: {
            bool ok = false;
            const double d = v.toDouble(&ok);
            // Any value convertible to a number is taken as a day count already; anything else
            // gives nullopt.
            if (ok) return d;
            return std::nullopt;
        }
    }
}

void writeValue(XlsSheet& sheet, int row, int column, FieldType type, const QVariant& value) {
    if (isNull(value)) return;  // an empty grid cell stays empty
    if (IsNumericFieldType(type)) {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (ok) return sheet.setNumber(row, column, d);
        // not a number after all: keep it as text rather than lose it
        sheet.setText(row, column, value.toString());
        return;
    }
    switch (type) {
        case FieldType::Date:
        case FieldType::DateTime:
        case FieldType::Time: {
            const auto days = asDays(value);
            // No usable day count: the value falls through to the text write below.
            if (!days) break;
            if (type == FieldType::Date) return sheet.setDate(row, column, *days);
            if (type == FieldType::DateTime) return sheet.setDateTime(row, column, *days);
            return sheet.setTime(row, column, *days);
        }
        case FieldType::Boolean:
            // Only a real bool becomes a logical cell; numbers or texts in a Boolean column go out
            // as text.
            if (value.typeId() == QMetaType::Bool) return sheet.setBoolean(row, column, value.toBool());
            break;
        default:
            break;
    }
    // Texts stay texts, so codes keep their leading zeros.
    sheet.setText(row, column, value.toString());
}

}  // namespace

QString XlsColumnName(int column) {
    if (column < 0 || column >= XlsSheet::kMaxColumns) return QString();
    QString name;
    // Example: 27 gives 'A' + 0 = A then 'A' + 1 = B, so AB; 255 gives 255 / 26 - 1 = 8, which is
    // I, and 255 % 26 = 21, which is V, so IV.
    if (column >= 26) name += QChar(u'A' + column / 26 - 1);
    name += QChar(u'A' + column % 26);
    return name;
}

QString XlsFileNameFor(const QString& chosen) {
    // Only the last name of the path may carry the extension; a dot in a folder name is not one.
    const qsizetype slash =
        std::max(chosen.lastIndexOf(QLatin1Char('/')), chosen.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = chosen.lastIndexOf(QLatin1Char('.'));
    // Example: dir.v1/report has its last dot before the slash, so it becomes dir.v1/report.xls,
    // while report.txt becomes report.xls.
    const QString stem = dot > slash ? chosen.left(dot) : chosen;
    return stem + QStringLiteral(".xls");
}

XlsSheet BuildGridExportSheet(const GridExport& grid) {
    const int columnCount = static_cast<int>(grid.columns.size());
    if (columnCount > XlsSheet::kMaxColumns)
        throw XlsError(QStringLiteral("Az Excel munkalapra legfeljebb %1 oszlop (A-tól IV-ig) írható, "
                                      "a táblázatnak %2 oszlopa van.")
                           .arg(XlsSheet::kMaxColumns)
                           .arg(columnCount));
    // The sum is 64-bit so long lists cannot overflow before the comparison; e.g. 100 rows, 2
    // filter lines and 1 total line need 108 rows.
    const qint64 rowsNeeded =
        qint64(grid.rows.size()) + grid.filterLines.size() + grid.totalLines.size() + kFixedRows;
    if (rowsNeeded > XlsSheet::kMaxRows)
        throw XlsError(QStringLiteral("Az Excel munkalapra legfeljebb %1 sor írható, az exporthoz %2 sor "
                                      "kellene (%3 adatsor). Szűkítse a sorokat szűrő feltétellel.")
                           .arg(XlsSheet::kMaxRows)
                           .arg(rowsNeeded)
                           .arg(grid.rows.size()));
    // Checked before any cell is written, so a bad row leaves no partly filled sheet.
    for (std::size_t r = 0; r < grid.rows.size(); ++r)
        if (grid.rows[r].size() != grid.columns.size())
            throw XlsError(QStringLiteral("A(z) %1. sornak %2 értéke van, de a táblázatnak %3 oszlopa.")
                               .arg(r + 1)
                               .arg(grid.rows[r].size())
                               .arg(columnCount));

    XlsSheet sheet(grid.sheetName);
    for (int c = 0; c < columnCount; ++c) {
        const GridExportColumn& col = grid.columns[c];
        sheet.setText(0, c, col.title, XlsStyle::Heading);
        // Width is the larger of 1.3 per title character and the field's display width; a
        // 10-character title with width 8 gets 13.
        sheet.setColumnWidth(c, std::max(col.title.size() * 1.3, double(col.displayWidth)));
    }

    int row = 1;
    for (const auto& values : grid.rows) {
        for (int c = 0; c < columnCount; ++c)
            writeValue(sheet, row, c, grid.columns[c].type, values[c]);
        ++row;
    }

    row += 1;  // one empty row after the data
    sheet.setText(row, 0, grid.filterCaption, XlsStyle::Heading);
    for (const QString& line : grid.filterLines)
        sheet.setText(++row, 0, line);

    row += 2;  // one empty row
    sheet.setText(row, 0, grid.totalCaption, XlsStyle::Heading);
    for (const QString& line : grid.totalLines)
        sheet.setText(++row, 0, line);
    return sheet;
}

QString WriteGridExport(const GridExport& grid, const QString& chosen) {
    const QString path = XlsFileNameFor(chosen);
    // The sheet is built, and may throw, before save writes anything.
    BuildGridExportSheet(grid).save(path);
    return path;
}

}  // namespace dv
