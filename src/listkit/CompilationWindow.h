#pragma once
// The window of a compilation: the user narrows what is compiled by ranges of codes and presses the run
// button (BitBtn1, named by the window). A compilation prints nothing, so unlike a list's window it has
// no print options and leaves the lists' work tables alone when it closes.

#include "listkit/SelectionForm.h"

namespace dv {

class CompilationWindow : public SelectionForm {
    Q_OBJECT
protected:
    CompilationWindow(TDM1& dm, const QString& caption, QWidget* owner = nullptr);
};

}  // namespace dv
