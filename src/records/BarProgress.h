#pragma once
// A window's progress bar as the progress callback of a fill: its maximum the rows in all (never 0,
// which would turn the bar into a busy indicator), its value the rows done.

#include <QProgressBar>
#include <algorithm>

#include "records/RowsProgress.h"

namespace dv {

inline RowsProgress ProgressOnBar(QProgressBar* bar) {
    if (!bar) return {};
    return [bar](int done, int total) {
        bar->setRange(0, std::max(total, 1));
        bar->setValue(done);
    };
}

}  // namespace dv
