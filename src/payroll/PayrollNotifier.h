#pragma once
// The one channel through which the payroll engine speaks to the user: notices (information, warning,
// error) and yes/no(/cancel) questions. The engine never opens a box itself; the windows plug in the
// prompt adapter (PromptNotifier.h), tests a recording notifier with scripted answers, and the measurement
// tools one that writes to the console.

#include <QString>

namespace dv {

enum class NoticeKind { Information, Warning, Error };
enum class Answer { Yes, No, Cancel };

struct Question {
    QString text;
    Answer defaultAnswer = Answer::Yes;
    bool withCancel = false;                     // Yes/No/Cancel instead of Yes/No
    QString caption = QStringLiteral("Üzenet");  // the engine's questions are captioned so
};

class PayrollNotifier {
public:
    virtual ~PayrollNotifier() = default;
    // Empty caption: the application title. An information without a caption is the plain box the
    // engine's notices always were.
    virtual void message(const QString& text, NoticeKind kind = NoticeKind::Information,
                         const QString& caption = QString()) = 0;
    virtual Answer ask(const Question& question) = 0;
};

}  // namespace dv
