#pragma once
// The window of a monthly return file of one month and kind: "Hónap :", "Jelleg :", the folder and the
// composed file name, "Adatszolg." and "Kilépés", a progress bar. The month starts at the last month of
// the payroll, the kind at "E"; Enter moves on, and from the kind to "Adatszolg." when that is enabled;
// a month outside 1 to 12 is refused when the month is left. A window of this kind names its file and
// writes it.

#include "platform/db/ReadOnlyUse.h"
#include "platform/ui/ExportWindow.h"

class QComboBox;

namespace dv {

class MaskEdit;
class ReturnFileFolder;
class TDM1;

// Enter on the kind moves on to the button that writes the file, when that is enabled; whether the
// key was taken.
bool EnterFromKindToButton(const QKeyEvent* event, const QComboBox* kind, QPushButton* button);

class ReturnFileForm : public ExportWindow {
    Q_OBJECT
public:
    ReturnFileForm(TDM1& dm, const char* objectName, const QString& caption, QWidget* owner = nullptr);
    ~ReturnFileForm() override;

    MaskEdit* MaskEdit1;  // month
    QComboBox* ComboBox1;  // kind
    ReturnFileFolder* folder;
    QPushButton* BitBtn1;  // "Adatszolg."
    QPushButton* BitBtn2;  // "Kilépés"
    QProgressBar* ProgressBar1;

    void FormShow();
    void BuildReturnFileName();
    void UpdateExportButton();
    void SzerkesztesExit();
    void BitBtn1Click();

protected:
    TDM1& dm() const { return dm_; }
    QString companyCode() const;
    int month() const;
    // The file's full path in the folder for the month and kind; empty when something is missing.
    virtual QString composeFileName(const QString& folder, const QString& companyCode, const QString& month,
                                    const QString& kind) const = 0;
    // Writes the file at the path shown; the window shows the completion itself.
    virtual bool writeFile(const QString& path) = 0;

    void firstShow() override { FormShow(); }
    void restButtons(const std::vector<QPushButton*>&) override { UpdateExportButton(); }
    bool formKeyDown(QKeyEvent* event) override;
    void fieldLeft(QWidget*) override { SzerkesztesExit(); }

private:
    TDM1& dm_;
    ReadOnlyUse companies_;  // the current company's row names the file
};

}  // namespace dv
