#include "masterdata/CompanyPick.h"

#include "core/DataModule1.h"
#include "masterdata/CompanyServices.h"
#include "pickers/Kivalaszt.h"
#include "platform/db/Table.h"

namespace dv {

bool PickCompanyInto(const CompanyWindowServices& services, QWidget* owner) {
    if (services.pickCompany) return services.pickCompany(services.companies());
    const auto code = PickCompanyCode(services.dataModule, owner);
    if (!code) return false;
    // A window's filter or a refresh may have moved the list since: it is set on the code chosen.
    return services.companies().locate(QStringLiteral("CG_KOD"), QVariant(*code));
}

}  // namespace dv
