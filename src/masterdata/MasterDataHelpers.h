#pragma once
// A small piece the master-data windows share.

#include <QtGlobal>

class QEvent;

namespace dv {

// A window's application-wide filter may see one mouse release twice: a window made while the filter
// runs (the pick list the click opens) is put first among the application's filters, which moves this
// filter on by one, and it is called again with the same event. The same event keeps its address and
// its time stamp; the next click has a time stamp of its own even when its event sits at the same
// address.
class ClickOnce {
public:
    // True the first time a release is seen.
    bool first(const QEvent* release);

private:
    const QEvent* last_ = nullptr;
    quint64 time_ = 0;
};

}  // namespace dv
