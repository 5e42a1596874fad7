#pragma once
// A finished report page: a display list in millimetres at a known page size. The preview draws it at
// any zoom, the printer replays it, the PDF export rasterises it.
//
// A long list keeps thousands of pages, so a page keeps its items packed: one byte string of records
// (the page's texts in it as UTF-16), the fonts in a small table of their own, and once the page is
// finished the whole string deflated. Painting reads the records straight from the string, one page at a
// time; items() unpacks into a copy kept on that page only, for callers that look items up.

#include <QByteArray>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace dv {

enum class Align { Left, Center, Right };

struct ReportFont {
    QString family = QStringLiteral("Liberation Sans");
    double size = 10.0;  // points
    bool bold = false;
    bool italic = false;
    bool operator==(const ReportFont&) const = default;
};

struct DrawItem {
    enum Kind { Text, Line, Frame } kind = Text;
    QRectF rect;        // Text and Frame: the box on the page (mm)
    QLineF line;        // Line: the two ends (mm)
    QStringList lines;  // Text: the laid-out lines, top to bottom
    ReportFont font;
    Align align = Align::Left;
    double lineHeight = 0;  // Text: mm between baselines
    double ascent = 0;      // Text: mm from the box top to the first baseline
    double penWidth = 0.2;  // Line and Frame (mm)
};

class Page {
public:
    Page() = default;
    Page(double widthMm, double heightMm) : width_(widthMm), height_(heightMm) {}
    Page(const Page& other);
    Page& operator=(const Page& other);
    Page(Page&&) noexcept = default;
    Page& operator=(Page&&) noexcept = default;
    ~Page();

    double widthMm() const { return width_; }
    double heightMm() const { return height_; }
    bool landscape() const { return width_ > height_; }
    // The items in drawing order, unpacked on first use and kept until the page changes.
    const std::vector<DrawItem>& items() const;
    int itemCount() const { return count_; }
    void add(const DrawItem& item);
    // The page is complete: its records are deflated. Adding to it afterwards still works.
    void finish();
    bool finished() const { return packed_; }
    // Bytes the page holds for its items (records and font table, not the unpacked copy).
    qsizetype storedBytes() const;

    // Every text item's lines joined with '\n', in drawing order.
    QStringList texts() const;
    // The first text item whose text equals the given one; nullptr when none does.
    const DrawItem* findText(const QString& text) const;

    // Draws the page with its top-left corner at the painter's origin, scale pixels per millimetre.
    // White background included.
    void paint(QPainter& painter, double pixelsPerMm) const;
    // The page's size in pixels at a given resolution.
    int pixelWidth(double dpi) const;
    int pixelHeight(double dpi) const;

private:
    // The font, alignment and line measures text items share; an item names its style by index.
    struct Style {
        ReportFont font;
        Align align = Align::Left;
        double lineHeight = 0;
        double ascent = 0;
    };
    int styleIndex(const DrawItem& item);
    QByteArray plainRecords() const;
    // Calls f(item, style index or -1) for each item in drawing order. With borrowTexts the item's texts
    // point into `records` and live only for the call.
    template <class F>
    void decode(const QByteArray& records, bool borrowTexts, F&& f) const;

    double width_ = 210.0;
    double height_ = 297.0;
    QByteArray data_;  // the records; deflated when packed_
    bool packed_ = false;
    int count_ = 0;
    std::vector<Style> styles_;
    mutable std::unique_ptr<std::vector<DrawItem>> unpacked_;
};

// Replays pages onto a paged device (a printer, a PDF writer), one page each, each scaled to the
// device's full page. The device's page size follows the first page. False when the device cannot be painted
// on.
bool ReplayPages(QPagedPaintDevice& device, const std::vector<Page>& pages);

}  // namespace dv
