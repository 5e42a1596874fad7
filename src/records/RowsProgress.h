#pragma once
// The progress of a fill that walks rows, told to the caller as (rows done, rows in all): the count
// before the first row, each row as it is done, and 0 again when the pass ends, whatever happened. No
// widgets here: a window hands in a callback that sets its bar.

#include <functional>

namespace dv {

using RowsProgress = std::function<void(int done, int total)>;

// One pass over the rows; the end of its scope tells the caller the pass is over.
class RowsProgressPass {
public:
    explicit RowsProgressPass(const RowsProgress& progress) : progress_(progress) {}
    ~RowsProgressPass() {
        if (progress_) progress_(0, total_);
    }
    RowsProgressPass(const RowsProgressPass&) = delete;
    RowsProgressPass& operator=(const RowsProgressPass&) = delete;

    void start(int total) {
        total_ = total;
        done_ = 0;
        if (progress_) progress_(0, total_);
    }
    void step() {
        ++done_;
        if (progress_) progress_(done_, total_);
    }

private:
    const RowsProgress& progress_;
    int total_ = 0;
    int done_ = 0;
};

}  // namespace dv
