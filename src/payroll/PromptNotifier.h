#pragma once
// The payroll notifier the windows use: each notice and question becomes a box of the prompt layer.
// Kept apart from the engine so that no payroll logic file depends on the prompt layer.

#include "payroll/PayrollNotifier.h"

namespace dv {

class PromptNotifier : public PayrollNotifier {
public:
    void message(const QString& text, NoticeKind kind, const QString& caption) override;
    Answer ask(const Question& question) override;
};

}  // namespace dv
