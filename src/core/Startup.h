#pragma once
// The start-up sequence that runs when the main window is first shown: the engine's LOCAL SHARE
// setting, the year's alias, the year database, the table check (block A), the common value-set table
// with the user name (block B), and the choice of the first company.
//
// The sequence only decides; what it touches goes through two small interfaces, so that it runs and is
// tested without the data module or the windows of other subsystems: StartupServices does the database
// and window work, StartupHost is the main window (reduced mode, ending the program).

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace dv {

class Table;
class TDM1;

class StartupServices {
public:
    virtual ~StartupServices() = default;

    virtual bool localShareOn() = 0;
    virtual void setLocalShareOn() = 0;  // reports its own failures
    virtual bool aliasExists() = 0;
    virtual void ensureAlias() = 0;  // reports its own failures
    // Removes what programs of this workstation killed while writing left behind (temporary copies of
    // exports, staging folders of backups) once their owner is gone; never fails the start.
    virtual void removeLeftovers() {}
    // Creates the year database in the alias folder when it has none. Throws on failure.
    virtual void createYearDatabase() = 0;
    // Block A: binds the tables to the alias, adds missing columns, test-opens the common tables and
    // templates, upgrades them, clears the per-company names. Throws on failure.
    virtual void prepareTables() = 0;
    // Keeps the year database open while the sequence runs, so its tables are not opened on a fresh
    // connection (and their structure read again) one after the other; none by default.
    virtual std::shared_ptr<void> holdYearDatabase() { return nullptr; }
    // Block B: the common value-set table, open and writable. Throws on failure.
    virtual void openValueSets() = 0;
    // The user name row ("0", "02"): its text, nullopt when the row is missing.
    virtual std::optional<QString> readUserName() = 0;
    virtual void storeUserName(const QString& name) = 0;  // throws on failure
    // Closes the value-set table, read-only again, its name cleared.
    virtual void closeValueSets() = 0;

    virtual int companyCount() = 0;
    virtual QString firstCompanyCode() = 0;
    virtual void selectCompany(const QString& code) = 0;
    virtual void showCompanyMaintenance() = 0;
    virtual void showCompanySelection() = 0;
};

// What the sequence asks of the main window.
class StartupHost {
public:
    virtual ~StartupHost() = default;
    virtual void enterReducedMode() = 0;
    virtual bool reducedMode() const = 0;
    // Ends the program; the sequence returns at once after asking for it.
    virtual void endProgram() = 0;
};

enum class StartupOutcome {
    CompanyChoiceMade,  // normal start (a company may or may not be open)
    Reduced,            // reduced mode; no company chosen
    Ended,              // the program was asked to end
};

StartupOutcome RunStartupSequence(StartupServices& services, StartupHost& host);

// The sequence's texts, for the windows and tests that show or check them.
QString LocalShareWarningText();
QString ReducedModeText(const QString& head, const QString& error);

// The services over the table engine as it stands: the engine configuration, the year database and
// table handles opened directly on the alias. Block A, the company switch and the company windows
// are replaceable functions, set by whoever provides them.
class EngineStartupServices : public StartupServices {
public:
    // Block A binds and upgrades the data module's handles; the value sets and the companies are read
    // through its TableErtekkeszlet and TableCegek.
    explicit EngineStartupServices(TDM1& dm);
    ~EngineStartupServices() override;

    // Replaceable steps. Defaults: block A as above; the company switch and the windows do nothing
    // (not there yet).
    std::function<void()> blockA;
    std::function<void(const QString& code)> selectCompanyStep;
    std::function<void()> companyMaintenanceStep;
    std::function<void()> companySelectionStep;
    // Removes the stale staging folders of backups in the alias folder given (the backup's own rule).
    std::function<void(const QString& aliasFolder)> removeStagingStep;

    bool localShareOn() override;
    void setLocalShareOn() override;
    bool aliasExists() override;
    void ensureAlias() override;
    // The temporaries in the home folder's tree and in the alias folder, then removeStagingStep.
    void removeLeftovers() override;
    void createYearDatabase() override;
    void prepareTables() override;
    std::shared_ptr<void> holdYearDatabase() override;
    void openValueSets() override;
    std::optional<QString> readUserName() override;
    void storeUserName(const QString& name) override;
    void closeValueSets() override;
    int companyCount() override;
    QString firstCompanyCode() override;
    void selectCompany(const QString& code) override;
    void showCompanyMaintenance() override;
    void showCompanySelection() override;

private:
    TDM1& dm_;
    Table* valueSets_ = nullptr;
};

}  // namespace dv
