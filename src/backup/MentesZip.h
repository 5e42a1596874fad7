#pragma once
// The backup window "Szerviz/Mentés": backup of the year database, restore of one company's or every
// company's tables, and the full restore after which the program ends. The work and every message live
// in BackupArchive; this window wires its tabs, the company code field and the progress bars to it.
//
// What it needs of the rest of the program (the company list, closing every table handle, the company
// pick list, ending the program) comes through BackupWindowServices, so the shell can hand in the data
// module's own handles; without that each has a default over the table engine.

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "backup/BackupArchive.h"
#include "platform/db/Table.h"
#include "platform/ui/Form.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QWidget;

namespace dv {

class MaskEdit;

struct CompanyNames {
    QString name;       // CG_NEV
    QString shortName;  // CG_RNEV
};

// The company list as the window uses it: open read-only while the window is open, looked up by code.
class CompanyDirectory {
public:
    virtual ~CompanyDirectory() = default;
    // Read-only and open for the look-ups. Throws EngineError when the list cannot be opened.
    virtual void open() = 0;
    // Closed and writable again.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // The company with exactly this CG_KOD; nullopt when there is none (or the list is closed). The
    // list's position is left where it was.
    virtual std::optional<CompanyNames> find(const QString& code) = 0;
};

// The default: its own handle on "Cegek" of the given folder.
class TableCompanyDirectory : public CompanyDirectory {
public:
    explicit TableCompanyDirectory(QString folder);
    void open() override;
    void close() override;
    bool isOpen() const override;
    std::optional<CompanyNames> find(const QString& code) override;

private:
    QString folder_;
    Table table_;
};

struct BackupWindowServices {
    // The current alias (the archives' prefix) and its folder. Empty: CurrentAlias() and its folder.
    QString alias;
    QString aliasFolder;
    // The company list. Empty: a TableCompanyDirectory on the alias folder.
    std::function<std::unique_ptr<CompanyDirectory>()> companies;
    // Flushes and closes every table handle of the program before a restore changes the live database.
    // Empty: nothing to close.
    std::function<void()> closeAllTables;
    // The company pick list of F2 in the code field: the chosen CG_KOD, or nullopt after Esc.
    // Empty: F2 does nothing.
    std::function<std::optional<QString>()> pickCompany;
    // Ends the program after a full restore. Empty: the application's event loops are left.
    std::function<void()> endProgram;
    // What a restored database must look like. Empty: the program's catalogue.
    std::optional<RestoreCatalogue> catalogue;
};

// The services every backup window from now on gets.
void SetBackupWindowServices(BackupWindowServices services);
const BackupWindowServices& CurrentBackupWindowServices();

class TMentesZipForm : public Form {
    Q_OBJECT
public:
    explicit TMentesZipForm(QWidget* owner = nullptr);
    ~TMentesZipForm() override;

    // The company name labels follow the code field.
    void Frissit();

    QString alias() const { return services_.alias; }
    QString aliasFolder() const { return services_.aliasFolder; }

protected:
    void enterPressed(QWidget* field) override;
    bool pickList(QWidget* field) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWidgets();
    void fitNotes();
    void BitBtnClick(int tag);
    void MaskEdit1Exit();
    void FormClose();
    void setRunning(bool running);
    void showProgress(QProgressBar* bar, int percent);

    BackupWindowServices services_;
    std::unique_ptr<CompanyDirectory> companies_;
    std::unique_ptr<BackupArchive> archive_;
    bool checkingCode_ = false;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* BitBtn6 = nullptr;
    MaskEdit* MaskEdit1 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QProgressBar* ProgressBar2 = nullptr;
};

// Makes "TMentesZipForm" openable through the window registry.
void RegisterBackupWindows();

}  // namespace dv
