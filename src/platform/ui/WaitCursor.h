#pragma once
// The hourglass while a long step runs (a compilation, a file being written), restored however the
// step ends: by its end, a return or an exception.

#include <QApplication>

namespace dv {

struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace dv
