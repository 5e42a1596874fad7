/*
 * Connects the company switch to the running program. CompanyHandle supplies the per-company table
 * handle for each base the switch names. It takes the data module's handle when there is one;
 * otherwise it builds one per base, kept in a function-local map and pointed at the company
 * database while inactive. RegisterCompanyWindows must run before ProgramCompanySwitch returns
 * anything. It makes the main-window shell first, because the switch is built over it, and then
 * wires the company selection service, the window registry entries and the start-up steps to that
 * one switch.
 */
#include "masterdata/CompanyWindows.h"

#include <QPushButton>
#include <map>
#include <memory>

#include "app/Fomenu.h"
#include "core/Catalogue.h"
#include "core/DataModule1.h"
#include "core/DataUpgrade.h"
#include "masterdata/CegKival.h"
#include "masterdata/CompanyContext.h"
#include "masterdata/CompanyServices.h"
#include "masterdata/CompanySwitch.h"
#include "masterdata/TorzskezCegek.h"
#include "platform/db/Table.h"
#include "platform/ui/WindowRegistry.h"

namespace dv {

namespace {

// Adapts the main window to the switch's shell interface, forwarding each report to the matching
// TFomenuForm call.
class FomenuShell : public CompanyShell {
public:
    explicit FomenuShell(TFomenuForm& menu) : menu_(menu) {}
    void setCompanyMenuEnabled(bool on) override { menu_.SetCompanyMenuEnabled(on); }
    void setTableMenuEnabled(const QString& table, bool available) override {
        menu_.SetTableMenuEnabled(table, available);
    }
    void setMonthlyReturnMenuEnabled(bool on) override { menu_.SetMonthlyReturnMenuEnabled(on); }
    // Buttons BitBtn2 to BitBtn5 are looked up by object name, and a name with no matching button
    // is passed over.
    void setCompanyButtonsEnabled(bool on) override {
        // "Dolgozó", "Egyedi számfejtés", "Csoportos számfejtés", "Mentés".
        for (int i = 2; i <= 5; ++i)
            if (auto* b = menu_.findChild<QPushButton*>(QStringLiteral("BitBtn%1").arg(i))) b->setEnabled(on);
    }
    void setCompanyLabels(const QString& code, const QString& name, const QString& shortName) override {
        menu_.SetCompanyLabels(code, name, shortName);
    }

private:
    TFomenuForm& menu_;
};

// Function-local statics keep the handles, shell and switch for the program's lifetime and build
// them on first use rather than at static initialisation.
std::map<QString, std::unique_ptr<Table>>& Handles() {
    static std::map<QString, std::unique_ptr<Table>> handles;
    return handles;
}

std::unique_ptr<FomenuShell>& Shell() {
    static std::unique_ptr<FomenuShell> shell;
    return shell;
}

std::unique_ptr<CompanySwitch>& Switch() {
    static std::unique_ptr<CompanySwitch> sw;
    return sw;
}

}  // namespace

Table* CompanyHandle(const QString& base) {
    // A base outside the switch's list gets no handle on either path.
    if (!CompanySwitchBases().contains(base)) return nullptr;
    if (HasDM1()) {
        // The module's handles carry the base in their names ("TableKifhely", "TableMAB04a").
        const QString wanted = QStringLiteral("Table") + base;
        for (Table* t : DM1().tables())
            if (DM1().handleName(t).compare(wanted, Qt::CaseInsensitive) == 0) return t;
        return nullptr;
    }
    // operator[] makes an empty slot on the first request for a base, so each base builds its
    // Table only once and keeps it in the map afterwards.
    auto& slot = Handles()[base];
    if (!slot) {
        slot = std::make_unique<Table>();
        slot->setDeclaredFields(CatalogueTable(base));
    }
    // An inactive handle is pointed at the current company database again, so a switch of company
    // takes effect at its next opening.
    if (!slot->active()) slot->setDatabaseName(CompanyDatabaseName());
    return slot.get();
}

CompanySwitch* ProgramCompanySwitch() {
    return Switch().get();
}

void RegisterCompanyWindows(TFomenuForm& menu) {
    Shell() = std::make_unique<FomenuShell>(menu);
    // The switch holds a reference to the shell, so the shell is created first.
    Switch() =
        std::make_unique<CompanySwitch>(*Shell(), CurrentCompany(), CompanyHandle, CompanyDatabaseName());
    if (HasDM1()) Switch()->upgrade = [] { UpgradeCompanyData(DM1()); };
    CompanyServices().selectCompany = [](const QString& code) { return Switch()->SelectCompany(code); };

    auto& registry = WindowRegistry::instance();
    registry.add(QStringLiteral("TCegKivalForm"), [] { ShowModalForm<TCegKivalForm>(); });
    registry.add(QStringLiteral("TTorzskezCegekForm"), [] { ShowModalForm<TTorzskezCegekForm>(); });

    if (EngineStartupServices* services = menu.engineServices()) {
        services->selectCompanyStep = [](const QString& code) { Switch()->SelectCompany(code); };
        services->companyMaintenanceStep = [] { ShowModalForm<TTorzskezCegekForm>(); };
        // The menu is captured by reference, so this step relies on the main window outliving the
        // start-up services.
        services->companySelectionStep = [&menu] { menu.FormHiv(0); };
    }
}

}  // namespace dv
