#pragma once
// An Excel 5.0/95 workbook (.xls) of one worksheet, written by ourselves: BIFF5 records in a compound
// document, texts in code page 1250. Numbers and dates are stored as values, texts as text.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace dv {

// A workbook that cannot be written as asked (a sheet limit, a bad sheet name, a file that cannot be
// saved). The message is Hungarian and meant for the user.
class XlsError : public std::runtime_error {
public:
    explicit XlsError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

enum class XlsStyle : std::uint8_t {
    Plain,
    Heading,  // bold, centred horizontally
};

// The worksheet's contents. Rows and columns count from 0. Writing a cell twice keeps the last value.
class XlsSheet {
public:
    // The file format's limits: rows 1..16384, columns A..IV.
    static constexpr int kMaxRows = 16384;
    static constexpr int kMaxColumns = 256;
    // The longest text a cell of this format holds; longer texts are cut.
    static constexpr int kMaxTextLength = 255;

    // Throws XlsError for a name the format cannot hold: 1 to 31 characters of code page 1250,
    // none of : \ / ? * [ ], not starting or ending with an apostrophe.
    explicit XlsSheet(const QString& name = QStringLiteral("Munka1"));

    const QString& name() const { return name_; }

    // Every setter throws XlsError for a row or column outside the limits.
    void setNumber(int row, int column, double value, XlsStyle style = XlsStyle::Plain);
    // Dates are days since 1899-12-30 with the time of day as the fraction; 0 is the empty date and
    // leaves a blank cell. Shown as "yyyy.mm.dd", "yyyy.mm.dd hh:mm:ss" and "hh:mm:ss".
    void setDate(int row, int column, double days);
    void setDateTime(int row, int column, double days);
    void setTime(int row, int column, double dayFraction);
    // Characters the code page lacks become '?'; the empty text leaves a blank cell.
    void setText(int row, int column, const QString& text, XlsStyle style = XlsStyle::Plain);
    void setBoolean(int row, int column, bool value);
    void setBlank(int row, int column, XlsStyle style = XlsStyle::Plain);
    // Width in characters of the default font (Excel's column width unit), at most 255.
    void setColumnWidth(int column, double characters);

    // The file's bytes.
    QByteArray toXls() const;
    // Writes the file; an existing file is replaced only once the new one is completely written.
    // Throws XlsError naming the file when it cannot be written.
    void save(const QString& path) const;

    enum class Kind : std::uint8_t { Blank, Number, Date, DateTime, Time, Text, Boolean };
    struct Cell {
        std::uint16_t row = 0;
        std::uint16_t column = 0;
        Kind kind = Kind::Blank;
        XlsStyle style = XlsStyle::Plain;
        double number = 0;
        QByteArray text;  // already in code page 1250
    };

private:
    void put(int row, int column, Cell cell);

    QString name_;
    std::vector<Cell> cells_;     // in writing order; ordered by row and column when the file is built
    std::vector<double> widths_;  // per column, 0 = the default width
};

}  // namespace dv
