#include "masterdata/CompanyServices.h"

#include "core/DataModule1.h"
#include "platform/db/Table.h"

namespace dv {

Table& CompanyWindowServices::companies() const {
    return dataModule.TableCegek;
}

}  // namespace dv
