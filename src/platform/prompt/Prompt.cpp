#include "platform/prompt/Prompt.h"

#include <stdexcept>

namespace dv {

namespace {
Prompter* gPrompter = nullptr;
void (*gBeforePrompt)() = nullptr;
QString gTitle = QStringLiteral("Dovrima16");

MsgButton box(const QString& text, const QString& caption, MsgIcon icon, int buttons,
              MsgButton def = MbNone) {
    return Prompts().message(MessageRequest{caption, text, icon, buttons, def});
}
}  // namespace

Prompter& Prompts() {
    if (gBeforePrompt) gBeforePrompt();
    if (!gPrompter) throw std::logic_error("No prompter installed");
    return *gPrompter;
}

Prompter* SetPrompter(Prompter* prompter) {
    Prompter* previous = gPrompter;
    gPrompter = prompter;
    return previous;
}

void SetBeforePrompt(void (*hook)()) { gBeforePrompt = hook; }

void ShowWaitNotice(const QString& text) {
    if (gPrompter) gPrompter->waitNotice(text);
}

QString ApplicationTitle() { return gTitle; }
void SetApplicationTitle(const QString& title) { gTitle = title; }

void ShowMessage(const QString& text) { box(text, QString(), MsgIcon::None, MbOk); }
void ShowError(const QString& text, const QString& caption) { box(text, caption, MsgIcon::Error, MbOk); }
void ShowWarning(const QString& text, const QString& caption) { box(text, caption, MsgIcon::Warning, MbOk); }
void ShowInformation(const QString& text, const QString& caption) {
    box(text, caption, MsgIcon::Information, MbOk);
}

bool AskYesNo(const QString& text, bool defaultNo, const QString& caption) {
    return box(text, caption, MsgIcon::Question, MbYes | MbNo, defaultNo ? MbNo : MbYes) == MbYes;
}

}  // namespace dv
