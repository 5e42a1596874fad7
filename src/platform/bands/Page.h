#pragma once
// A finished report page: a display list in millimetres at a known page size. The preview draws it at
// any zoom, the printer replays it, the PDF export rasterises it.

#include <QLineF>
#include <QRectF>
#include <QString>
#include <QStringList>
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

    double widthMm() const { return width_; }
    double heightMm() const { return height_; }
    bool landscape() const { return width_ > height_; }
    const std::vector<DrawItem>& items() const { return items_; }
    void add(DrawItem item) { items_.push_back(std::move(item)); }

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
    double width_ = 210.0;
    double height_ = 297.0;
    std::vector<DrawItem> items_;
};

// Replays pages onto a paged device (a printer, a PDF writer), one page each, each scaled to the
// device's full page. The device's page size follows the first page. False when the device cannot be painted
// on.
bool ReplayPages(QPagedPaintDevice& device, const std::vector<Page>& pages);

}  // namespace dv
