#pragma once
// The page view of the preview window: shows one stored page at a zoom, scrolls when larger than the
// window. Page numbers outside 1..page count are ignored.

#include <QScrollArea>
#include <vector>

#include "platform/bands/Page.h"

namespace dv {

class TQRPreview : public QScrollArea {
    Q_OBJECT
public:
    explicit TQRPreview(QWidget* parent = nullptr);

    void setPages(const std::vector<Page>* pages);
    int pageCount() const { return pages_ ? static_cast<int>(pages_->size()) : 0; }
    int pageNumber() const { return pageNumber_; }
    void setPageNumber(int number);
    int zoom() const { return zoom_; }  // percent
    void setZoom(int percent);
    void zoomToFit();
    void zoomToWidth();
    // The pages changed (one more was made): repaint.
    void pagesChanged();

    const Page* currentPage() const;
    // Pixels per millimetre at the current zoom.
    double scale() const;

private:
    void relayout();
    const std::vector<Page>* pages_ = nullptr;
    int pageNumber_ = 1;
    int zoom_ = 100;
    QWidget* canvas_;
};

}  // namespace dv
