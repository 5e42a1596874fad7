#include "platform/xls/XlsWorkbook.h"

#include "platform/files/WholeFile.h"

#include "platform/text/CodePage.h"
#include "platform/xls/CompoundFile.h"

#include <QDate>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace dv {

XlsError::XlsError(const QString& message) : std::runtime_error(message.toStdString()) {}

namespace {

// Record numbers of the BIFF5 format.
enum Record : std::uint16_t {
    kDimensions = 0x0200,
    kEof = 0x000A,
    kDateMode = 0x0022,
    kFont = 0x0031,
    kWindow1 = 0x003D,
    kCodePage = 0x0042,
    kColInfo = 0x007D,
    kBoundSheet = 0x0085,
    kXf = 0x00E0,
    kBlank = 0x0201,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBoolErr = 0x0205,
    kWindow2 = 0x023E,
    kStyle = 0x0293,
    kFormat = 0x041E,
    kBof = 0x0809,
};

// Number formats of our own start at 164; the lower numbers are the built-in ones.
constexpr std::uint16_t kDateFormat = 164;
constexpr std::uint16_t kDateTimeFormat = 165;
constexpr std::uint16_t kTimeFormat = 166;

// Font index 4 does not exist in this format: the fifth FONT record gets index 5.
constexpr std::uint16_t kBoldFont = 5;

// XF 0..14 are the style records the format requires, 15 the default cell format, then our own.
constexpr std::uint16_t kXfDefault = 15;
constexpr std::uint16_t kXfHeading = 16;
constexpr std::uint16_t kXfDate = 17;
constexpr std::uint16_t kXfDateTime = 18;
constexpr std::uint16_t kXfTime = 19;

// Excel counts 1900 as a leap year, so its serial numbers agree with ours only from 1900-03-01 on.
constexpr double kFirstUnambiguousSerial = 61.0;

class Biff {
public:
    void record(std::uint16_t id, const QByteArray& body) {
        u16(id);
        u16(static_cast<std::uint16_t>(body.size()));
        out_ += body;
    }
    qsizetype size() const { return out_.size(); }
    QByteArray& bytes() { return out_; }

private:
    void u16(std::uint16_t v) {
        char b[2];
        qToLittleEndian(v, b);
        out_.append(b, 2);
    }
    QByteArray out_;
};

// Little builder for record bodies.
class Body {
public:
    Body& u8(std::uint8_t v) {
        data_.append(static_cast<char>(v));
        return *this;
    }
    Body& u16(std::uint16_t v) {
        char b[2];
        qToLittleEndian(v, b);
        data_.append(b, 2);
        return *this;
    }
    Body& u32(std::uint32_t v) {
        char b[4];
        qToLittleEndian(v, b);
        data_.append(b, 4);
        return *this;
    }
    Body& f64(double v) {
        char b[8];
        qToLittleEndian(v, b);
        data_.append(b, 8);
        return *this;
    }
    // A byte string with an 8-bit length.
    Body& str8(const QByteArray& s) {
        u8(static_cast<std::uint8_t>(s.size()));
        data_ += s;
        return *this;
    }
    // A byte string with a 16-bit length.
    Body& str16(const QByteArray& s) {
        u16(static_cast<std::uint16_t>(s.size()));
        data_ += s;
        return *this;
    }
    operator const QByteArray&() const { return data_; }

private:
    QByteArray data_;
};

QByteArray fontRecord(bool bold) {
    return Body()
        .u16(200)  // height in twips: 10 points
        .u16(bold ? 0x0001 : 0x0000)
        .u16(0x7FFF)  // the system's window text colour
        .u16(bold ? 700 : 400)
        .u16(0)   // no super- or subscript
        .u8(0)    // no underline
        .u8(2)    // family: swiss
        .u8(238)  // character set: Central European, matching code page 1250
        .u8(0)
        .str8("Arial");
}

// One XF record. `used` names the attribute groups a cell format sets itself rather than taking
// from its style (0x04 number format, 0x08 font, 0x10 alignment).
QByteArray xfRecord(bool isStyle, std::uint16_t font, std::uint16_t format, std::uint8_t hAlign,
                    std::uint8_t used) {
    return Body()
        .u16(font)
        .u16(format)
        .u16(isStyle ? 0xFFF5 : 0x0001)  // locked; a style has no parent, a cell has style 0 (Normal)
        .u8(static_cast<std::uint8_t>(hAlign | (2 << 4)))  // vertical alignment: bottom
        .u8(used)                                          // horizontal text (orientation 0 in the low bits)
        .u32(0x40 | (0x41 << 7))  // pattern colours: system foreground and background, no fill
        .u32(0);                  // no borders
}

QByteArray globals(const QByteArray& sheetName) {
    Biff b;
    b.record(kBof, Body().u16(0x0500).u16(0x0005).u16(0x096C).u16(0x07C9));
    b.record(kCodePage, Body().u16(1250));
    b.record(kWindow1, Body()
                           .u16(0)
                           .u16(0)
                           .u16(0x25BC)
                           .u16(0x1572)  // window position and size in twips
                           .u16(0x0038)  // horizontal and vertical scroll bars, sheet tabs
                           .u16(0)       // active sheet
                           .u16(0)       // first visible tab
                           .u16(1)       // selected sheets
                           .u16(0x0258));
    b.record(kDateMode, Body().u16(0));  // dates count from 1900
    for (int i = 0; i < 4; ++i)
        b.record(kFont, fontRecord(false));
    b.record(kFont, fontRecord(true));
    b.record(kFormat, Body().u16(kDateFormat).str8("yyyy.mm.dd"));
    b.record(kFormat, Body().u16(kDateTimeFormat).str8("yyyy.mm.dd hh:mm:ss"));
    b.record(kFormat, Body().u16(kTimeFormat).str8("hh:mm:ss"));
    for (int i = 0; i < 15; ++i)
        b.record(kXf, xfRecord(true, 0, 0, 0, 0));
    b.record(kXf, xfRecord(false, 0, 0, 0, 0));
    b.record(kXf, xfRecord(false, kBoldFont, 0, 2, 0x08 | 0x10));
    b.record(kXf, xfRecord(false, 0, kDateFormat, 0, 0x04));
    b.record(kXf, xfRecord(false, 0, kDateTimeFormat, 0, 0x04));
    b.record(kXf, xfRecord(false, 0, kTimeFormat, 0, 0x04));
    b.record(kStyle, Body().u16(0x8000).u8(0).u8(0xFF));  // the built-in Normal style on XF 0
    const qsizetype boundSheetAt = b.size();
    b.record(kBoundSheet, Body().u32(0).u8(0).u8(0).str8(sheetName));
    b.record(kEof, QByteArray());
    // The sheet's position in the stream is known only now: patch it into the sheet record.
    QByteArray out = b.bytes();
    qToLittleEndian(static_cast<std::uint32_t>(out.size()),
                    reinterpret_cast<uchar*>(out.data() + boundSheetAt + 4));
    return out;
}

std::uint16_t xfOf(const XlsSheet::Cell& c) {
    switch (c.kind) {
        case XlsSheet::Kind::Date:
            return kXfDate;
        case XlsSheet::Kind::DateTime:
            return kXfDateTime;
        case XlsSheet::Kind::Time:
            return kXfTime;
        default:
            return c.style == XlsStyle::Heading ? kXfHeading : kXfDefault;
    }
}

QByteArray cellRecord(const XlsSheet::Cell& c, std::uint16_t& id) {
    Body body;
    body.u16(c.row).u16(c.column).u16(xfOf(c));
    switch (c.kind) {
        case XlsSheet::Kind::Blank:
            id = kBlank;
            break;
        case XlsSheet::Kind::Text:
            id = kLabel;
            body.str16(c.text);
            break;
        case XlsSheet::Kind::Boolean:
            id = kBoolErr;
            body.u8(c.number != 0 ? 1 : 0).u8(0);
            break;
        default:
            id = kNumber;
            body.f64(c.number);
            break;
    }
    return body;
}

QString sheetNameProblem(const QString& name) {
    if (name.isEmpty() || name.size() > 31) return QStringLiteral("1 és 31 karakter közötti hosszú");
    static const QString forbidden = QStringLiteral(":\\/?*[]");
    for (QChar ch : name)
        if (forbidden.contains(ch) || ch.unicode() < 0x20)
            return QStringLiteral("nem tartalmaz : \\ / ? * [ ] jelet");
    if (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        return QStringLiteral("nem kezdődik és nem végződik aposztróffal");
    if (!IsWindows1250Encodable(name))
        return QStringLiteral("csak közép-európai (1250-es kódlap) betűket tartalmaz");
    return QString();
}

}  // namespace

XlsSheet::XlsSheet(const QString& name) : name_(name) {
    const QString problem = sheetNameProblem(name);
    if (!problem.isEmpty())
        throw XlsError(QStringLiteral("Érvénytelen munkalapnév: \"%1\". A név %2 lehet.").arg(name, problem));
}

void XlsSheet::put(int row, int column, Cell cell) {
    if (row < 0 || row >= kMaxRows)
        throw XlsError(QStringLiteral("A munkalapnak legfeljebb %1 sora lehet (a kért sor: %2).")
                           .arg(kMaxRows)
                           .arg(row + 1));
    if (column < 0 || column >= kMaxColumns)
        throw XlsError(QStringLiteral("A munkalapnak legfeljebb %1 oszlopa lehet (a kért oszlop: %2).")
                           .arg(kMaxColumns)
                           .arg(column + 1));
    cell.row = static_cast<std::uint16_t>(row);
    cell.column = static_cast<std::uint16_t>(column);
    cells_.push_back(std::move(cell));
}

void XlsSheet::setNumber(int row, int column, double value, XlsStyle style) {
    // The format has no infinity or "not a number"; such a value can only be left empty.
    if (!std::isfinite(value)) return setBlank(row, column, style);
    put(row, column, Cell{0, 0, Kind::Number, style, value, {}});
}

namespace {

QString dateText(double days, bool withTime) {
    const double whole = std::floor(days);
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(whole));
    QString text = date.toString(QStringLiteral("yyyy.MM.dd"));
    if (withTime) {
        const int seconds = std::min(86399, static_cast<int>(std::lround((days - whole) * 86400.0)));
        text += QStringLiteral(" %1:%2:%3")
                    .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                    .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                    .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    }
    return text;
}

}  // namespace

void XlsSheet::setDate(int row, int column, double days) {
    if (days == 0 || !std::isfinite(days)) return setBlank(row, column);
    // Before 1900-03-01 the spreadsheet's calendar is off by a day (or has no date at all): keep the
    // date readable as text rather than showing a wrong one.
    if (days < kFirstUnambiguousSerial) return setText(row, column, dateText(days, false));
    put(row, column, Cell{0, 0, Kind::Date, XlsStyle::Plain, days, {}});
}

void XlsSheet::setDateTime(int row, int column, double days) {
    if (days == 0 || !std::isfinite(days)) return setBlank(row, column);
    if (days < kFirstUnambiguousSerial) return setText(row, column, dateText(days, true));
    put(row, column, Cell{0, 0, Kind::DateTime, XlsStyle::Plain, days, {}});
}

void XlsSheet::setTime(int row, int column, double dayFraction) {
    if (!std::isfinite(dayFraction)) return setBlank(row, column);
    put(row, column, Cell{0, 0, Kind::Time, XlsStyle::Plain, dayFraction, {}});
}

void XlsSheet::setText(int row, int column, const QString& text, XlsStyle style) {
    if (text.isEmpty()) return setBlank(row, column, style);
    QByteArray bytes = EncodeWindows1250(text, Unmappable::Question);
    if (bytes.size() > kMaxTextLength) bytes.truncate(kMaxTextLength);
    put(row, column, Cell{0, 0, Kind::Text, style, 0, bytes});
}

void XlsSheet::setBoolean(int row, int column, bool value) {
    put(row, column, Cell{0, 0, Kind::Boolean, XlsStyle::Plain, value ? 1.0 : 0.0, {}});
}

void XlsSheet::setBlank(int row, int column, XlsStyle style) {
    put(row, column, Cell{0, 0, Kind::Blank, style, 0, {}});
}

void XlsSheet::setColumnWidth(int column, double characters) {
    if (column < 0 || column >= kMaxColumns)
        throw XlsError(QStringLiteral("A munkalapnak legfeljebb %1 oszlopa lehet (a kért oszlop: %2).")
                           .arg(kMaxColumns)
                           .arg(column + 1));
    if (widths_.size() <= std::size_t(column)) widths_.resize(column + 1, 0.0);
    widths_[column] = std::clamp(std::isfinite(characters) ? characters : 0.0, 0.0, 255.0);
}

QByteArray XlsSheet::toXls() const {
    // Cells go out row by row, left to right; of two writes to one cell the later one counts.
    std::vector<std::uint32_t> order(cells_.size());
    std::iota(order.begin(), order.end(), 0u);
    auto key = [this](std::uint32_t i) { return (std::uint32_t(cells_[i].row) << 8) | cells_[i].column; };
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });

    int firstRow = kMaxRows, lastRow = -1, firstColumn = kMaxColumns, lastColumn = -1;
    for (const Cell& c : cells_) {
        firstRow = std::min<int>(firstRow, c.row);
        lastRow = std::max<int>(lastRow, c.row);
        firstColumn = std::min<int>(firstColumn, c.column);
        lastColumn = std::max<int>(lastColumn, c.column);
    }
    if (lastRow < 0) {  // an empty sheet has the range 0..0 of rows and columns
        firstRow = firstColumn = 0;
        lastRow = lastColumn = -1;
    }

    Biff sheet;
    sheet.record(kBof, Body().u16(0x0500).u16(0x0010).u16(0x096C).u16(0x07C9));
    for (std::size_t c = 0; c < widths_.size(); ++c) {
        if (widths_[c] <= 0) continue;
        sheet.record(kColInfo, Body()
                                   .u16(static_cast<std::uint16_t>(c))
                                   .u16(static_cast<std::uint16_t>(c))
                                   .u16(static_cast<std::uint16_t>(std::lround(widths_[c] * 256)))
                                   .u16(kXfDefault)
                                   .u16(0)
                                   .u16(0));
    }
    sheet.record(kDimensions, Body()
                                  .u16(static_cast<std::uint16_t>(firstRow))
                                  .u16(static_cast<std::uint16_t>(lastRow + 1))
                                  .u16(static_cast<std::uint16_t>(firstColumn))
                                  .u16(static_cast<std::uint16_t>(lastColumn + 1))
                                  .u16(0));
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i + 1 < order.size() && key(order[i]) == key(order[i + 1])) continue;  // overwritten later
        std::uint16_t id = 0;
        const QByteArray body = cellRecord(cells_[order[i]], id);
        sheet.record(id, body);
    }
    // Gridlines, headings, zero values, default grid colour, outline symbols; selected and shown.
    sheet.record(kWindow2, Body().u16(0x06B6).u16(0).u16(0).u32(0));
    sheet.record(kEof, QByteArray());

    QByteArray book = globals(EncodeWindows1250(name_));
    book += sheet.bytes();
    return BuildCompoundFile(QStringLiteral("Book"), book);
}

void XlsSheet::save(const QString& path) const {
    const QByteArray bytes = toXls();
    try {
        WriteFileWhole(path, bytes);
    } catch (const FileWriteError& e) {
        throw XlsError(QStringLiteral("A fájl nem írható: %1\n%2").arg(path, e.reason()));
    }
}

}  // namespace dv
