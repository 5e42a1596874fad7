#include "pickers/PickerSupport.h"

#include "platform/base/Rounding.h"

namespace dv {

int CentredOffset(int area, int window) {
    return static_cast<int>(RoundHalfAway(area / 2.0L - window / 2.0L));
}

}  // namespace dv
