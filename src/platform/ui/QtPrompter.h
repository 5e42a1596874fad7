#pragma once
// The real prompt interface: Qt dialogs with the program's own Hungarian texts, whatever translations
// are installed. Each dialog is built by a factory method and only then run, so tests can inspect what
// would be shown without entering a modal loop.

#include <QPointer>
#include <QPrinter>
#include <QString>
#include <memory>

#include "platform/prompt/Prompt.h"

class QFileDialog;
class QInputDialog;
class QLabel;
class QMessageBox;
class QPrintDialog;
class QWidget;

namespace dv {

// The one printer of the run: the set-up dialog configures it and every print goes to it, so the
// printer, copies and page range chosen there are the ones used.
QPrinter& ApplicationPrinter();

class QtPrompter : public Prompter {
public:
    // parent: the window the dialogs are centred on; nullptr uses the active window.
    explicit QtPrompter(QWidget* parent = nullptr);
    ~QtPrompter() override;

    MsgButton message(const MessageRequest& request) override;
    std::optional<QString> input(const InputRequest& request) override;
    std::optional<QString> openFile(const FileDialogRequest& request) override;
    std::optional<QString> saveFile(const FileDialogRequest& request) override;
    bool printerSetup() override;
    // A framed line at the top of the active window ("VarakozasJelzes"), painted at once.
    void waitNotice(const QString& text) override;

    std::unique_ptr<QMessageBox> buildMessageBox(const MessageRequest& request) const;
    std::unique_ptr<QInputDialog> buildInputDialog(const InputRequest& request) const;
    std::unique_ptr<QFileDialog> buildFileDialog(const FileDialogRequest& request, bool save) const;
    std::unique_ptr<QPrintDialog> buildPrintDialog();

    // The printer the set-up dialog configures (the application's printer).
    QPrinter& printer() { return ApplicationPrinter(); }

    // The answer of a finished message box: the button clicked, or for Esc/close the escape button.
    static MsgButton answerOf(const QMessageBox& box);

private:
    QWidget* dialogParent() const;
    QWidget* parent_;
    QPointer<QLabel> notice_;
};

// "description|pattern|description|pattern" with patterns separated by ';' as Qt name filters,
// e.g. "xml fájlok|*.xml" -> "xml fájlok (*.xml)".
QStringList NameFiltersFromFilter(const QString& filter);
// The Hungarian caption of a message box button.
QString ButtonText(MsgButton button);

}  // namespace dv
