#pragma once
// Every message box, question, input box and file dialog of the program goes through this interface.
// The window kit installs the real Qt implementation; tests install a recording double with scripted
// answers, so no test ever blocks in a modal loop.

#include <QString>
#include <QStringList>
#include <optional>

namespace dv {

enum class MsgIcon { None, Information, Warning, Error, Question };

// Buttons as bit flags; a box shows the set given, and the answer is one of them.
enum MsgButton : int {
    MbNone = 0,
    MbOk = 1,
    MbCancel = 2,
    MbYes = 4,
    MbNo = 8,
    MbAbort = 16,
    MbRetry = 32,
    MbIgnore = 64,
};

struct MessageRequest {
    QString caption;  // empty: the application title
    QString text;
    MsgIcon icon = MsgIcon::None;
    int buttons = MbOk;
    MsgButton defaultButton = MbNone;  // MbNone: the first button shown
};

struct InputRequest {
    QString caption;
    QString prompt;
    QString defaultText;
};

struct FileDialogRequest {
    QString title;
    QString filter;  // "description|pattern|description|pattern", patterns separated by ';'
    QString initialFolder;
    QString proposedName;
    QString defaultExtension;
    bool pathMustExist = false;
    bool fileMustExist = false;
    bool overwritePrompt = false;  // asked only where a function requires it
};

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual MsgButton message(const MessageRequest& request) = 0;
    // nullopt when the user cancelled.
    virtual std::optional<QString> input(const InputRequest& request) = 0;
    virtual std::optional<QString> openFile(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> saveFile(const FileDialogRequest& request) = 0;
    // The printer set-up dialog; false when cancelled.
    virtual bool printerSetup() = 0;
    // A notice shown while the program waits on its own, taking no input and asking nothing (for another
    // workstation's lock): shown at once without running the event loop (the wait goes on inside a
    // database call), taken away by an empty text. A prompter with no window to show it in (a console
    // tool) shows nothing.
    virtual void waitNotice(const QString& text) { Q_UNUSED(text); }
};

// The program-wide prompter. Without one installed, a prompt is a programming error and throws.
Prompter& Prompts();
// Installs a prompter (not owned); returns the previous one so tests can restore it.
Prompter* SetPrompter(Prompter* prompter);
// Called before every prompt, whatever the prompter: the table engine gives up the shared locks of its
// read groups here, so that a box waiting for the user never keeps other workstations from writing.
void SetBeforePrompt(void (*hook)());

// Shows or takes away (empty text) the wait notice of the installed prompter, if any. Unlike a prompt it
// gives up no lock and runs no event loop: it is called from inside a database call.
void ShowWaitNotice(const QString& text);

// The application title plain boxes are captioned with.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

// Shorthands for the box kinds the program uses.
void ShowMessage(const QString& text);  // plain box, application title, OK
void ShowError(const QString& text, const QString& caption = QString());
void ShowWarning(const QString& text, const QString& caption = QString());
void ShowInformation(const QString& text, const QString& caption = QString());
// Yes/No question captioned "Üzenet"; defaultNo puts the focus on No.
bool AskYesNo(const QString& text, bool defaultNo = false, const QString& caption = QStringLiteral("Üzenet"));

}  // namespace dv
