#include "masterdata/CompanyServices.h"

#include "core/Catalogue.h"
#include "core/DataModule1.h"
#include "core/Paths.h"
#include "pickers/Kivalaszt.h"
#include "masterdata/MasterDataForm.h"
#include "platform/db/Table.h"

namespace dv {

CompanyWindowServices& CompanyServices() {
    static CompanyWindowServices services;
    return services;
}

QString CompanyDatabaseName() {
    const QString name = CompanyServices().databaseName;
    return name.isEmpty() ? CurrentAlias() : name;
}

Table* SharedCompanyList() {
    return HasDM1() ? &DM1().TableCegek : nullptr;
}

Table* CompanyListOrOwn(std::unique_ptr<Table>& own) {
    if (Table* shared = SharedCompanyList()) return shared;
    own = std::make_unique<Table>();
    own->setDatabaseName(CompanyDatabaseName());
    own->setTableName(QStringLiteral("Cegek"));
    own->setDeclaredFields(CatalogueTable(QStringLiteral("Cegek")));
    InstallPostErrorMessages(*own);
    return own.get();
}

bool PickCompanyInto(Table& companies, QWidget* owner) {
    if (const auto& pick = CompanyServices().pickCompany) return pick(companies);
    if (!HasDM1()) return false;
    const auto code = PickCompanyCode(owner);
    if (!code) return false;
    // The pick list moves the data module's handle; a window's own handle follows by the code.
    return companies.locate(QStringLiteral("CG_KOD"), QVariant(*code));
}

}  // namespace dv
