#include "report/QRPreview.h"

#include <QPainter>
#include <QScrollBar>
#include <cmath>

namespace dv {

namespace {
class Canvas : public QWidget {
public:
    explicit Canvas(TQRPreview* owner) : QWidget(nullptr), owner_(owner) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        if (const Page* page = owner_->currentPage()) page->paint(p, owner_->scale());
    }

private:
    TQRPreview* owner_;
};

// Paper size when nothing has been made yet.
const Page kBlankA4(210.0, 297.0);
}  // namespace

TQRPreview::TQRPreview(QWidget* parent) : QScrollArea(parent), canvas_(new Canvas(this)) {
    setObjectName(QStringLiteral("QRPreview1"));
    canvas_->setObjectName(QStringLiteral("PreviewPage"));
    setWidget(canvas_);
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    relayout();
}

void TQRPreview::setPages(const std::vector<Page>* pages) {
    pages_ = pages;
    pageNumber_ = 1;
    relayout();
}

const Page* TQRPreview::currentPage() const {
    if (!pages_ || pageNumber_ < 1 || pageNumber_ > pageCount()) return nullptr;
    return &(*pages_)[static_cast<size_t>(pageNumber_ - 1)];
}

double TQRPreview::scale() const {
    return zoom_ / 100.0 * logicalDpiX() / 25.4;
}

void TQRPreview::setPageNumber(int number) {
    if (number < 1 || number > pageCount()) return;
    pageNumber_ = number;
    relayout();
}

void TQRPreview::setZoom(int percent) {
    zoom_ = std::clamp(percent, 5, 800);
    relayout();
}

void TQRPreview::zoomToFit() {
    const Page& page = currentPage() ? *currentPage() : kBlankA4;
    const QSize view = maximumViewportSize();
    const double perMm = logicalDpiX() / 25.4;
    const double z =
        std::min(view.width() / (page.widthMm() * perMm), view.height() / (page.heightMm() * perMm));
    setZoom(static_cast<int>(std::floor(z * 100)));
}

void TQRPreview::zoomToWidth() {
    const Page& page = currentPage() ? *currentPage() : kBlankA4;
    const int width = maximumViewportSize().width() - verticalScrollBar()->sizeHint().width();
    setZoom(static_cast<int>(std::floor(width / (page.widthMm() * logicalDpiX() / 25.4) * 100)));
}

void TQRPreview::pagesChanged() {
    relayout();
}

void TQRPreview::relayout() {
    const Page& page = currentPage() ? *currentPage() : kBlankA4;
    const double s = scale();
    canvas_->resize(static_cast<int>(std::ceil(page.widthMm() * s)),
                    static_cast<int>(std::ceil(page.heightMm() * s)));
    canvas_->update();
}

}  // namespace dv
