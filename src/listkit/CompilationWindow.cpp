#include "listkit/CompilationWindow.h"

namespace dv {

CompilationWindow::CompilationWindow(TDM1& dm, const QString& caption, QWidget* owner)
    : SelectionForm(dm, caption, owner) {}

}  // namespace dv
