#include "listkit/CompilationWindow.h"

#include "listkit/WorkTableList.h"
#include "platform/db/EngineError.h"
#include "platform/db/Table.h"
#include "platform/prompt/Prompt.h"

namespace dv {

CompilationWindow::CompilationWindow(TDM1& dm, const QString& caption, QWidget* owner)
    : SelectionForm(dm, caption, owner) {}

CompilationWindow::CompilationWindow(TDM1& dm, const QString& caption, const QString& objectName,
                                     std::initializer_list<Table*> tables, QWidget* owner)
    : SelectionForm(dm, caption, objectName, tables, owner) {}

CompilationWindow::~CompilationWindow() {
    for (Table* table : written_)
        table->close();
}

bool CompilationWindow::RunCompilation(const std::function<void()>& work, const QString& failureLine,
                                       const std::function<void()>& ended) {
    try {
        work();
    } catch (const SilentAbort&) {
        // Told by the data module's post-error handler, or by the run's own box.
        if (ended) ended();
        return false;
    } catch (const std::exception& e) {
        if (ended) ended();
        ShowError(failureLine + FailureWhat(e), QStringLiteral("Üzenetkezelő"));
        return false;
    }
    if (ended) ended();
    return true;
}

bool CompilationWindow::RunCompilationOnButton(QPushButton* button, const std::function<void()>& work) {
    bool done = false;
    RunOnWaitingButton(button, [&] { done = RunCompilation(work); });
    return done;
}

}  // namespace dv
