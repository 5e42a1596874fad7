#include "payroll/PromptNotifier.h"

#include "platform/prompt/Prompt.h"

namespace dv {

void PromptNotifier::message(const QString& text, NoticeKind kind, const QString& caption) {
    switch (kind) {
    case NoticeKind::Information:
        if (caption.isEmpty())
            ShowMessage(text);
        else
            ShowInformation(text, caption);
        return;
    case NoticeKind::Warning:
        ShowWarning(text, caption);
        return;
    case NoticeKind::Error:
        ShowError(text, caption);
        return;
    }
}

Answer PromptNotifier::ask(const Question& question) {
    MessageRequest r;
    r.caption = question.caption;
    r.text = question.text;
    r.icon = MsgIcon::Question;
    r.buttons = MbYes | MbNo | (question.withCancel ? MbCancel : MbNone);
    r.defaultButton = question.defaultAnswer == Answer::No       ? MbNo
                      : question.defaultAnswer == Answer::Cancel ? MbCancel
                                                                 : MbYes;
    switch (Prompts().message(r)) {
    case MbYes:
        return Answer::Yes;
    case MbNo:
        return Answer::No;
    default:
        // A closed box is a cancel where one is offered, otherwise the safe "No".
        return question.withCancel ? Answer::Cancel : Answer::No;
    }
}

}  // namespace dv
