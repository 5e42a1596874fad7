#pragma once
// The progress bar of a window while a work table is filled, when there is one: its maximum set at the
// start, one step per row read, back to 0 at the end whatever happened.

#include <QProgressBar>
#include <algorithm>

namespace dv {

class RowProgress {
public:
    explicit RowProgress(QProgressBar* bar) : bar_(bar) {}
    ~RowProgress() {
        if (bar_) bar_->setValue(0);
    }
    RowProgress(const RowProgress&) = delete;
    RowProgress& operator=(const RowProgress&) = delete;

    void start(int count) {
        if (!bar_) return;
        // A maximum of 0 would turn the bar into a busy indicator.
        bar_->setRange(0, std::max(count, 1));
        bar_->setValue(0);
    }
    void step() {
        if (bar_) bar_->setValue(bar_->value() + 1);
    }

private:
    QProgressBar* bar_;
};

}  // namespace dv
