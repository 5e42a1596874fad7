#include "masterdata/CompanyServices.h"

#include "core/Paths.h"

namespace dv {

CompanyWindowServices& CompanyServices() {
    static CompanyWindowServices services;
    return services;
}

QString CompanyDatabaseName() {
    const QString name = CompanyServices().databaseName;
    return name.isEmpty() ? CurrentAlias() : name;
}

}  // namespace dv
