#pragma once
// A window's progress bar as the progress callback of a fill or a compilation: its maximum the rows in
// all (never 0, which would turn the bar into a busy indicator), its value the rows done; a count past
// the maximum fills the bar (the bar itself would ignore it). The callback is the (rows done, rows in
// all) function the engines take.

#include <QProgressBar>
#include <algorithm>
#include <functional>

namespace dv {

inline std::function<void(int done, int total)> ProgressOnBar(QProgressBar* bar) {
    if (!bar) return {};
    return [bar](int done, int total) {
        const int maximum = std::max(total, 1);
        bar->setRange(0, maximum);
        bar->setValue(std::min(done, maximum));
    };
}

}  // namespace dv
