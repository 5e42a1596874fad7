#pragma once
// Files written for outside parties (ledger posting, tax-form XML, bank transfers, pension fund files) go
// under one tree in the home folder, ADATSZLG/<year>/<kind>/, made level by level on demand, and the
// user confirms or changes the place in a save dialog. Only logic lives here: the dialog is asked for
// through the prompt interface.

#include <QString>
#include <stdexcept>

namespace dv {

// A folder level that could not be made; the text is "<path> mappa nem hozható létre.".
class FolderCreateError : public std::runtime_error {
public:
    explicit FolderCreateError(const QString& path);
    QString path() const { return path_; }
    QString text() const { return QString::fromUtf8(what()); }

private:
    QString path_;
};

// What the save dialog's answer is made into.
enum class ExportAnswer {
    Path,        // the chosen file's path
    XmlPath,     // the chosen file's path, ".xml" added when it has no extension
    Folder,      // the chosen file's folder, with a trailing separator
    KeepFolder,  // as Folder, but cancelling or failing keeps the folder the window shows
};

struct ExportVariant {
    QString kind;  // one level, or two separated by '/'
    QString title;
    QString filter;  // "description|pattern"
    ExportAnswer answer = ExportAnswer::Path;
};

// The dialog filters the exports use.
QString TextFilesFilter();  // "*.txt|*.txt"
QString XmlFilesFilter();   // "xml fájlok|*.xml"
QString AllFilesFilter();   // "Minden fájl|*"
QString FolderFilter();     // "Könyvtár|csak konyvtar.###": shows folders only

// The variants of the export windows.
ExportVariant LedgerPostingExport();                    // FokFel, text files, path
ExportVariant EmployerAssessmentExport();               // M29, XML
ExportVariant IncomeCertificateExport();                // SZJA, XML
ExportVariant BankTransferExport(const QString& bank);  // BankiUt<bank>: the banks' files
// MNYP_<fund code as four digits>/<month as two digits>. Throws std::invalid_argument for a code that is
// not one to four digits or a month outside 1..12.
ExportVariant PrivatePensionFundExport(const QString& fundCode, int month);
ExportVariant PensionInsuranceExport();  // NYENYI, folder
ExportVariant VoluntaryFundExport();     // ONYP, folder kept
ExportVariant MonthlyReturnExport();     // MAB, folder kept

// HomeFolder()/ADATSZLG/<year>/<kind>/ without touching the disk.
QString ExportFolderPath(const QString& kind);
// Makes sure every level exists and returns the folder with a trailing separator. Throws
// FolderCreateError naming the first level that cannot be made, std::invalid_argument for a kind
// whose levels are not plain folder names.
QString EnsureExportFolder(const QString& kind);

// A text from the data or typed in made fit to be part of a proposed file name: path separators,
// reserved and control characters are dropped, and no ".." is left, so the name cannot lead out of
// the chosen folder.
QString SafeFileNamePart(const QString& text);

// Makes the variant's folder, asks the save dialog and returns the answer of the variant's kind. The
// empty text when the user cancels or an error was shown (box "Üzenetkezelő"); for KeepFolder the
// currentFolder in both cases, and the dialog starts there instead of the variant's folder.
QString ChooseExportFileName(const ExportVariant& variant, const QString& proposedName,
                             const QString& currentFolder = QString());

}  // namespace dv
