#include "platform/bands/Page.h"

#include "platform/bands/TextLayout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

namespace dv {

// ---- the packed records
//
// One record per item: kind and a byte of flags saying which parts follow, each part only when it
// differs from an empty DrawItem's, so any item comes back exactly as it was added:
//   rect (4 doubles), line (4 doubles), style index (u16), pen width (double),
//   lines: count (u32), then per line its length in UTF-16 units (u32), padding to an even offset and
//   the units themselves.

namespace {

enum RecordPart : quint8 { HasRect = 1, HasLine = 2, HasStyle = 4, HasPen = 8, HasLines = 16 };

const double kDefaultPen = DrawItem().penWidth;
// Finished pages are deflated fast: the pages of a long list are made at several a second each.
constexpr int kPackLevel = 1;

template <class T>
void put(QByteArray& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

template <class T>
T take(const char*& p) {
    T value;
    std::memcpy(&value, p, sizeof(T));
    p += sizeof(T);
    return value;
}

}  // namespace

Page::Page(const Page& other)
    : width_(other.width_),
      height_(other.height_),
      data_(other.data_),
      packed_(other.packed_),
      count_(other.count_),
      styles_(other.styles_) {}

Page& Page::operator=(const Page& other) {
    if (this != &other) {
        width_ = other.width_;
        height_ = other.height_;
        data_ = other.data_;
        packed_ = other.packed_;
        count_ = other.count_;
        styles_ = other.styles_;
        unpacked_.reset();
    }
    return *this;
}

Page::~Page() = default;

int Page::styleIndex(const DrawItem& item) {
    const bool plain = item.font == ReportFont() && item.align == Align::Left && item.lineHeight == 0 &&
                       item.ascent == 0;
    if (plain) return -1;
    // A page has a handful of styles, and the items of a band mostly repeat the previous one.
    for (size_t i = styles_.size(); i-- > 0;) {
        const Style& st = styles_[i];
        if (st.align == item.align && st.lineHeight == item.lineHeight && st.ascent == item.ascent &&
            st.font == item.font)
            return static_cast<int>(i);
    }
    styles_.push_back(Style{item.font, item.align, item.lineHeight, item.ascent});
    return static_cast<int>(styles_.size()) - 1;
}

void Page::add(const DrawItem& item) {
    if (packed_) {
        data_ = qUncompress(data_);
        packed_ = false;
    }
    unpacked_.reset();
    const int style = styleIndex(item);
    quint8 flags = 0;
    // Exact comparisons: the rectangle's and line's own operators are approximate.
    const QRectF& r = item.rect;
    if (r.x() != 0 || r.y() != 0 || r.width() != 0 || r.height() != 0) flags |= HasRect;
    const QLineF& l = item.line;
    if (l.x1() != 0 || l.y1() != 0 || l.x2() != 0 || l.y2() != 0) flags |= HasLine;
    if (style >= 0) flags |= HasStyle;
    if (item.penWidth != kDefaultPen) flags |= HasPen;
    if (!item.lines.isEmpty()) flags |= HasLines;
    put<quint8>(data_, static_cast<quint8>(item.kind));
    put<quint8>(data_, flags);
    if (flags & HasRect) {
        put(data_, item.rect.x());
        put(data_, item.rect.y());
        put(data_, item.rect.width());
        put(data_, item.rect.height());
    }
    if (flags & HasLine) {
        put(data_, item.line.x1());
        put(data_, item.line.y1());
        put(data_, item.line.x2());
        put(data_, item.line.y2());
    }
    if (flags & HasStyle) put<quint16>(data_, static_cast<quint16>(style));
    if (flags & HasPen) put(data_, item.penWidth);
    if (flags & HasLines) {
        put<quint32>(data_, static_cast<quint32>(item.lines.size()));
        for (const QString& line : item.lines) {
            put<quint32>(data_, static_cast<quint32>(line.size()));
            if (data_.size() % 2) data_.append('\0');
            data_.append(reinterpret_cast<const char*>(line.constData()), line.size() * 2);
        }
    }
    ++count_;
}

void Page::finish() {
    if (packed_) return;
    data_ = qCompress(data_, kPackLevel);
    // The deflater's buffer was sized for the worst case: keep only what it wrote.
    data_.squeeze();
    styles_.shrink_to_fit();
    packed_ = true;
}

qsizetype Page::storedBytes() const {
    qsizetype n = data_.capacity() + static_cast<qsizetype>(styles_.capacity() * sizeof(Style));
    for (const Style& st : styles_)
        n += st.font.family.capacity() * 2;
    return n;
}

QByteArray Page::plainRecords() const {
    return packed_ ? qUncompress(data_) : data_;
}

template <class F>
void Page::decode(const QByteArray& records, bool borrowTexts, F&& f) const {
    const char* p = records.constData();
    const char* const base = p;
    const char* const end = p + records.size();
    DrawItem item;
    while (p < end) {
        item.kind = static_cast<DrawItem::Kind>(take<quint8>(p));
        const quint8 flags = take<quint8>(p);
        if (flags & HasRect) {
            const double x = take<double>(p), y = take<double>(p), w = take<double>(p), h = take<double>(p);
            item.rect = QRectF(x, y, w, h);
        } else {
            item.rect = QRectF();
        }
        if (flags & HasLine) {
            const double x1 = take<double>(p), y1 = take<double>(p), x2 = take<double>(p), y2 = take<double>(p);
            item.line = QLineF(x1, y1, x2, y2);
        } else {
            item.line = QLineF();
        }
        int style = -1;
        if (flags & HasStyle) {
            style = take<quint16>(p);
            const Style& st = styles_[static_cast<size_t>(style)];
            if (!(item.font == st.font)) item.font = st.font;
            item.align = st.align;
            item.lineHeight = st.lineHeight;
            item.ascent = st.ascent;
        } else {
            if (!(item.font == ReportFont())) item.font = ReportFont();
            item.align = Align::Left;
            item.lineHeight = 0;
            item.ascent = 0;
        }
        item.penWidth = (flags & HasPen) ? take<double>(p) : kDefaultPen;
        const qsizetype lineCount = (flags & HasLines) ? take<quint32>(p) : 0;
        if (item.lines.size() != lineCount) item.lines.resize(lineCount);
        for (qsizetype i = 0; i < lineCount; ++i) {
            const qsizetype length = take<quint32>(p);
            if ((p - base) % 2) ++p;
            const auto* units = reinterpret_cast<const QChar*>(p);
            // Borrowing needs the units at an even address; a copy does not.
            if (borrowTexts && reinterpret_cast<quintptr>(p) % alignof(QChar) == 0)
                item.lines[i] = QString::fromRawData(units, length);
            else
                item.lines[i] = QString(units, length);
            p += length * 2;
        }
        f(std::as_const(item), style);
    }
}

const std::vector<DrawItem>& Page::items() const {
    if (!unpacked_) {
        auto items = std::make_unique<std::vector<DrawItem>>();
        items->reserve(static_cast<size_t>(count_));
        decode(plainRecords(), false, [&](const DrawItem& item, int) {
            items->push_back(item);
            // The next record assigns into the same lists: the copy must not share them.
            items->back().lines.detach();
        });
        unpacked_ = std::move(items);
    }
    return *unpacked_;
}

QStringList Page::texts() const {
    QStringList out;
    decode(plainRecords(), false, [&](const DrawItem& item, int) {
        if (item.kind == DrawItem::Text) out << item.lines.join(QLatin1Char('\n'));
    });
    return out;
}

const DrawItem* Page::findText(const QString& text) const {
    for (const DrawItem& item : items())
        if (item.kind == DrawItem::Text && item.lines.join(QLatin1Char('\n')) == text) return &item;
    return nullptr;
}

int Page::pixelWidth(double dpi) const {
    return static_cast<int>(std::lround(width_ / 25.4 * dpi));
}
int Page::pixelHeight(double dpi) const {
    return static_cast<int>(std::lround(height_ / 25.4 * dpi));
}

void Page::paint(QPainter& painter, double s) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(QRectF(0, 0, width_ * s, height_ * s), Qt::white);
    const double deviceDpi = painter.device() ? painter.device()->logicalDpiY() : 96.0;
    // Most items of a page share one font: it is made, set and measured again only when it changes.
    int current = -2;
    std::optional<QFontMetricsF> fm;
    decode(plainRecords(), true, [&](const DrawItem& item, int style) {
        switch (item.kind) {
            case DrawItem::Line:
            case DrawItem::Frame: {
                QPen pen(Qt::black);
                pen.setWidthF(std::max(1.0, item.penWidth * s));
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                if (item.kind == DrawItem::Line)
                    painter.drawLine(QLineF(item.line.p1() * s, item.line.p2() * s));
                else
                    painter.drawRect(QRectF(item.rect.topLeft() * s, item.rect.size() * s));
                break;
            }
            case DrawItem::Text: {
                if (current != style) {
                    QFont font(ResolveFontFamily(item.font.family));
                    font.setBold(item.font.bold);
                    font.setItalic(item.font.italic);
                    // The size in device pixels the text must have at this scale, expressed in the
                    // device's points so that any paint device (screen image, printer, PDF) agrees.
                    const double pixels = item.font.size / 72.0 * 25.4 * s;
                    font.setPointSizeF(std::max(0.5, pixels * 72.0 / deviceDpi));
                    painter.setFont(font);
                    fm.emplace(font, painter.device());
                    current = style;
                }
                painter.setPen(Qt::black);
                double baseline = (item.rect.top() + item.ascent) * s;
                for (const QString& line : item.lines) {
                    // A left-aligned line needs no width: measuring it would lay it out twice.
                    double x = item.rect.left() * s;
                    if (item.align == Align::Right)
                        x = item.rect.right() * s - fm->horizontalAdvance(line);
                    else if (item.align == Align::Center)
                        x = item.rect.left() * s + (item.rect.width() * s - fm->horizontalAdvance(line)) / 2.0;
                    painter.drawText(QPointF(x, baseline), line);
                    baseline += item.lineHeight * s;
                }
                break;
            }
        }
    });
    painter.restore();
}

bool ReplayPages(QPagedPaintDevice& device, const std::vector<Page>& pages) {
    if (pages.empty()) return true;
    QPageLayout layout(QPageSize(QSizeF(pages[0].widthMm(), pages[0].heightMm()), QPageSize::Millimeter),
                       QPageLayout::Portrait, QMarginsF());
    device.setPageLayout(layout);
    QPainter painter;
    if (!painter.begin(&device)) return false;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) device.newPage();
        const double s = std::min(device.width() / pages[i].widthMm(), device.height() / pages[i].heightMm());
        pages[i].paint(painter, s);
    }
    return painter.end();
}

}  // namespace dv
