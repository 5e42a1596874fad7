#include "masterdata/MasterDataHelpers.h"

#include <QInputEvent>

namespace dv {

bool ClickOnce::first(const QEvent* release) {
    const auto* input = dynamic_cast<const QInputEvent*>(release);
    const quint64 time = input ? input->timestamp() : 0;
    if (release == last_ && time == time_) return false;
    last_ = release;
    time_ = time;
    return true;
}

}  // namespace dv
