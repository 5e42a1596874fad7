#pragma once
// The grid search's "Fájlba" export as a spreadsheet: header row, the rows as the grid shows them,
// then the filter conditions and the totals of the dialog's two lists. No widgets: the dialog fills
// the description from its dataset and shows the outcome.
//
// Layout (rows counted from 1): row 1 the column titles, bold and centred; rows 2..n+1 the n rows;
// row n+2 empty; row n+3 the filter caption, bold and centred, in column A, its lines below it;
// one empty row; then the totals caption, bold and centred, in column A, its lines below it.

#include "platform/db/FieldType.h"
#include "platform/xls/XlsWorkbook.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace dv {

struct GridExportColumn {
    QString title;                       // the grid column's title
    FieldType type = FieldType::String;  // the query field's type: decides how values are stored
    int displayWidth = 0;                // the field's display width in characters
};

struct GridExport {
    std::vector<GridExportColumn> columns;  // every grid column in grid order, hidden ones too
    // The query's rows in their current order, one value per column. A null or invalid value is an
    // empty cell. Numbers may come as any numeric QVariant; dates, date-times and times as days since
    // 1899-12-30 (a double, 0 = empty) or as QDate / QDateTime / QTime; Boolean fields as bool.
    std::vector<std::vector<QVariant>> rows;
    QStringList filterLines;  // the filter-condition list's lines, as shown
    QStringList totalLines;   // the totals list's lines, as shown
    QString filterCaption = QStringLiteral("Szűrő feltételek");
    QString totalCaption = QStringLiteral("Összegek");
    QString sheetName = QStringLiteral("Munka1");
};

// The spreadsheet name of a 0-based column: "A".."Z", "AA".."AZ", … "IV"; empty outside 0..255.
QString XlsColumnName(int column);

// The chosen file name with its extension replaced by ".xls" (added when there is none).
QString XlsFileNameFor(const QString& chosen);

// Lays the export out on a sheet. Throws XlsError, before anything is written, for more than 256
// columns, for a layout needing more than 16384 rows, or for a row whose value count differs from
// the column count.
XlsSheet BuildGridExportSheet(const GridExport& grid);

// Builds the sheet and saves it under XlsFileNameFor(chosen); returns the path written. Throws XlsError
// with a Hungarian message on any failure; an existing file is then left as it was.
QString WriteGridExport(const GridExport& grid, const QString& chosen);

}  // namespace dv
