#pragma once
// The window of a compilation: the user narrows what is compiled by ranges of codes and presses the run
// button (BitBtn1, named by the window). A compilation prints nothing, so unlike a list's window it has
// no print options and leaves the lists' work tables alone when it closes. What the compilation windows
// share beside that: the run with its failure told in one box, the run button waiting while it lasts,
// and the tables the compilation writes closed with the window (a progress bar follows a run through
// ProgressOnBar of the window kit).

#include <functional>

#include "listkit/SelectionForm.h"

namespace dv {

class CompilationWindow : public SelectionForm {
    Q_OBJECT
public:
    ~CompilationWindow() override;

    // Runs a compilation; true when it ended normally. A failure is shown with the error icon in a box
    // captioned "Üzenetkezelő", its text after `failureLine` (a post the data module refused has been
    // told already). `ended` runs first however the run ended, before any box of the failure. The
    // compilations roll back what they did before a failure reaches here.
    static bool RunCompilation(const std::function<void()>& work, const QString& failureLine = QString(),
                               const std::function<void()>& ended = {});
    // The same while the button reads "Várjon" and is disabled; it comes back however the run ended.
    static bool RunCompilationOnButton(QPushButton* button, const std::function<void()>& work);

protected:
    CompilationWindow(TDM1& dm, const QString& caption, QWidget* owner = nullptr);
    CompilationWindow(TDM1& dm, const QString& caption, const QString& objectName,
                      std::initializer_list<Table*> tables, QWidget* owner = nullptr);
    // A table the compilation writes: closed when the window goes, before the tables it read are given
    // back.
    void closeWithWindow(Table& table) { written_.push_back(&table); }

private:
    std::vector<Table*> written_;
};

}  // namespace dv
