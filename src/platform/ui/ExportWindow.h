#pragma once
// The base of the windows that write a file handed to others: the folder it goes to with its "..."
// button, the file's name, the row of buttons, a progress bar and the line telling the phase. What is
// written, where it goes by default and how the name is composed belong to the window; the base only
// lays the pieces out the same way in every such window, asks the folder through the question the
// window gives (the save dialog of the prompt layer), rests the buttons while a file is being written
// and puts the progress back when the run ends, however it ends.

#include <QObject>
#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/ui/Form.h"

class QBoxLayout;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace dv {

// The caption the export windows' error boxes carry.
inline const QString kExportHandlerCaption = QStringLiteral("Üzenetkezelő");

// A read-only line of a window's grid: the caption in column 0, the edit from column 1 over `span`
// columns (at least `minWidth` design pixels wide when that is given).
QLineEdit* AddReadOnlyLine(QWidget* window, QGridLayout* grid, int row, const QString& caption, const char* name,
                           int span, int minWidth = 0);

// The folder line "Adatszolgáltatás könyvtára :" (read-only, changed only by its "..." button) and,
// when asked for, the line "Fájlnév :" with the full path the window composes. The "..." button asks
// the question the window gives: from the folder shown and the file name it proposes, the folder
// chosen; what it answers is shown (a cancelled dialog answers the folder it kept, or the empty text),
// then folderChanged lets the window compose its file name again.
class ExportFolderLines : public QObject {
    Q_OBJECT
public:
    using FolderQuestion = std::function<QString(const QString& folder, const QString& proposedName)>;

    // The folder line at `row`: the edit from column 1 over `span` columns, the button after it; with
    // `fileLine` the file's line at `row + 1` over the same columns.
    ExportFolderLines(QWidget* window, QGridLayout* grid, int row, int span, bool fileLine, int minWidth = 0);

    QLineEdit* Edit1;             // the folder, with a trailing separator
    QPushButton* BitBtn5;         // "..."
    QLineEdit* Edit4 = nullptr;   // the file's full path (when there is the line)

    QString folder() const;
    QString fileName() const;
    void setFileName(const QString& path);

    void setQuestion(FolderQuestion question) { question_ = std::move(question); }
    // The "..." button's work: asks the question and shows the answer.
    void chooseFolder();

signals:
    void folderChanged();

private:
    FolderQuestion question_;
};

class ExportWindow : public Form {
    Q_OBJECT
public:
    // The window's object name and caption; its content goes into outer(), top to bottom.
    ExportWindow(const char* objectName, const QString& caption, QWidget* owner = nullptr);
    ~ExportWindow() override;

    // Rests the buttons while a file is written. When the run ends (by its end, a return or an
    // exception) the progress bars are back at 0, the phase line is empty and the buttons rested are
    // as the window's restButtons() says.
    class Run {
    public:
        explicit Run(ExportWindow& window, std::initializer_list<QPushButton*> buttons);
        ~Run();
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

    private:
        ExportWindow& window_;
        std::vector<QPushButton*> buttons_;
    };

protected:
    // The window's layout, made when first asked for: a window that places its pieces by coordinates
    // has none.
    QVBoxLayout* outer();

    // Called once, when the window is first shown: the fields are filled from the data then.
    virtual void firstShow() {}
    // After a run: which of the buttons rested during it may be pressed again (all, unless the window
    // says otherwise).
    virtual void restButtons(const std::vector<QPushButton*>& buttons);

    // A button of the window's button row; Enter on a field never presses it for the window.
    QPushButton* addButton(QBoxLayout* row, const char* name, const QString& caption);
    // A progress bar at 0, added to `box` (when given; `stretch` in a row of buttons).
    QProgressBar* addProgressBar(QBoxLayout* box, const char* name, bool textVisible, int stretch = 0);
    // The line telling which phase of the run is under way ("Label3").
    QLabel* addPhaseLabel(QBoxLayout* row, int minWidth);
    // The fields whose leaving the window checks: fieldLeft is called when the focus leaves one of them
    // (but not when it only goes to another window for a while: a pick list, a message box).
    void checkOnLeaving(std::initializer_list<QWidget*> fields);
    virtual void fieldLeft(QWidget*) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

    // A progress report that moves the bar: `done` of `total` steps (a total of 0 is shown as 1).
    static std::function<void(int done, int total)> stepsOn(QProgressBar* bar);

    void showEvent(QShowEvent* event) override;

private:
    QVBoxLayout* outer_ = nullptr;
    std::vector<QProgressBar*> bars_;
    QLabel* phase_ = nullptr;
    std::vector<QWidget*> checked_;
    bool shown_ = false;
};

}  // namespace dv
