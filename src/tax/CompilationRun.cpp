#include "tax/CompilationRun.h"

#include "listkit/SelectionForm.h"
#include "listkit/WorkTableList.h"
#include "platform/db/EngineError.h"
#include "platform/prompt/Prompt.h"

namespace dv {

bool RunCompilationOnButton(QPushButton* button, const std::function<void()>& work) {
    bool done = false;
    SelectionForm::RunOnWaitingButton(button, [&] {
        try {
            work();
            done = true;
        } catch (const SilentAbort&) {
            // Told by the data module's post-error handler.
        } catch (const std::exception& e) {
            ShowError(FailureWhat(e), QStringLiteral("Üzenetkezelő"));
        }
    });
    return done;
}

}  // namespace dv
