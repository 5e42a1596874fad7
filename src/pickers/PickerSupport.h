#pragma once
// Small pieces the pick lists and the grid search share.

#include "platform/db/WhereClause.h"

namespace dv {

// A window centred in a work area: the half of each difference, rounded half away from zero.
int CentredOffset(int area, int window);

}  // namespace dv
