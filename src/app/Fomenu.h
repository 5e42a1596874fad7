#pragma once
// The main window: the menu, the six large buttons, the company panel and the reduced-mode label.
// Showing it the first time runs the start-up sequence. Every menu entry opens its window through the
// window registry by the window's class name; an entry is live only while its window is registered and
// its own rules (company open, table there, not in reduced mode) allow it.

#include <QHash>
#include <QMainWindow>
#include <QSet>
#include <QStringList>
#include <memory>
#include <vector>

#include "core/Startup.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace dv {

class EngineStartupServices;
class TDM1;

// The registry names FormHiv opens, by kind. The payroll window registers itself twice, once per mode
// ("TSzamfejtForm(0)" single employee, "TSzamfejtForm(1)" a workplace's employees).
QString FormHivWindowName(int kind);

class TFomenuForm : public QMainWindow, private StartupHost {
    Q_OBJECT
public:
    // dm: the program's data module, which the start-up binds and checks. services: the start-up steps
    // (not owned); nullptr: the engine's own over dm, with the company windows opened through the
    // registry.
    explicit TFomenuForm(TDM1& dm, StartupServices* services = nullptr, QWidget* parent = nullptr);
    ~TFomenuForm() override;

    // The start-up sequence; runs once, queued after the window is first shown. Public so that a
    // caller without an event loop can run it.
    void runStartup();
    bool startupRan() const { return startupRan_; }
    StartupOutcome startupOutcome() const { return outcome_; }
    // True once the program was asked to end (also announced by programEndRequested).
    bool endRequested() const { return endRequested_; }

    // The large buttons and the menu: 0 company selection, 1 employees, 2 single payroll, 3 group
    // payroll, 4 backup and restore; other kinds do nothing.
    void FormHiv(int kind);
    void EnterReducedMode();
    bool isReducedMode() const;

    // For the company switch.
    void SetCompanyMenuEnabled(bool on);
    // A tax-form table of the company (M30, M29, K30, K32, Nyilat, M292, M294) exists or could be made.
    void SetTableMenuEnabled(const QString& table, bool available);
    // All monthly-return tables of the company are there: the top-level "Havi adó".
    void SetMonthlyReturnMenuEnabled(bool on);
    void SetCompanyLabels(const QString& code, const QString& name, const QString& shortName);
    // The open company's code as Label2 shows it; empty when none is open.
    QString companyCode() const;

    EngineStartupServices* engineServices() const { return ownServices_.get(); }

    // The menu as one table: each row a top-level menu, an entry or a separator.
    enum class Start { Enabled, Disabled, Hidden, HiddenEnabled };
    // When an entry is live beyond its start: always, with a company open, with its tax-form tables
    // there, never.
    enum class Rule { None, Company, Tables, Never };
    enum class Does { Menu, Window, FormHiv, Exit, Params, Log, Help, Separator };
    struct MenuRow {
        const char* name;     // component name
        const char* caption;  // UTF-8
        Does does;
        Start start = Start::Enabled;
        Rule rule = Rule::None;
        const char* window = nullptr;  // registry name of a window entry
        int kind = -1;                 // FormHiv kind
        const char* tables = nullptr;  // the tax-form tables of a Tables entry, comma separated
    };
    static const std::vector<MenuRow>& menuTable();

    // Every menu entry but the separators, in menu order: its component name, whether it is shown and
    // live, and the registry name of the window it opens (empty for an entry that opens none).
    struct MenuEntryInfo {
        QString name;
        bool visible = true;
        bool enabled = true;
        QString window;
    };
    std::vector<MenuEntryInfo> menuEntries() const;

signals:
    void programEndRequested();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QAction* action = nullptr;
        QString name;
        Start start = Start::Enabled;
        Rule rule = Rule::None;
        QStringList tables;
        Does does = Does::Window;
        QString window;         // registry name
        int kind = -1;          // FormHiv
        bool allowed = true;    // the entry's own rules; the registry comes on top
        int allowedShown = -1;  // what the action's property last said (-1: nothing yet)
    };

    void buildPanels();
    void buildMenu();
    void triggered(const Entry& entry);
    void refreshEntry(Entry& entry);
    void refreshAll();
    Entry* entry(const QString& name);
    void formResize();
    // F10, or Alt pressed and let go alone: the first menu opens, as on the platform the users come from.
    bool menuKey(QWidget* receiver, QEvent* event);
    void openMenuFromKeyboard();
    // After a window over this one has closed: this window is made the active one again with its focus,
    // unless another window of the program is still up and active.
    void takeFocusBack();
    bool altAlone_ = false;

    // StartupHost
    void enterReducedMode() override { EnterReducedMode(); }
    bool reducedMode() const override { return isReducedMode(); }
    void endProgram() override;

    StartupServices* services_ = nullptr;
    std::unique_ptr<EngineStartupServices> ownServices_;
    std::vector<Entry> entries_;
    QHash<QString, QMenu*> menus_;
    QHash<QString, bool> tablesAvailable_;
    bool reduced_ = false;
    bool startupQueued_ = false;
    bool startupRan_ = false;
    bool endRequested_ = false;
    StartupOutcome outcome_ = StartupOutcome::CompanyChoiceMade;

    QWidget* panel1_ = nullptr;
    QWidget* panel2_ = nullptr;
    QWidget* panel3_ = nullptr;
    QWidget* panel4_ = nullptr;
    QLabel* label2_ = nullptr;
    QLabel* label4_ = nullptr;
    QLabel* label6_ = nullptr;
    QLabel* label16_ = nullptr;
    QLabel* image3_ = nullptr;
    std::vector<QPushButton*> buttons_;
};

}  // namespace dv
