#pragma once
// A window's progress bar as the progress callback of a fill: its maximum the rows in all (never 0,
// which would turn the bar into a busy indicator), its value the rows done. The callback is the
// (rows done, rows in all) function the engines' fills take.

#include <QProgressBar>
#include <algorithm>
#include <functional>

namespace dv {

inline std::function<void(int done, int total)> ProgressOnBar(QProgressBar* bar) {
    if (!bar) return {};
    return [bar](int done, int total) {
        bar->setRange(0, std::max(total, 1));
        bar->setValue(done);
    };
}

}  // namespace dv
