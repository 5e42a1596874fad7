#pragma once
// Where the monthly-return windows write their files: the folder line "Adatszolgáltatás könyvtára :"
// (read-only, changed only by its "..." button) and the line "Fájlnév :" with the full path the window
// composes. Every return window of the monthly returns puts these lines into its grid and leaves the
// folder handling to this class: the folder ADATSZLG/<year>/MAB/ when the window opens, and the save
// dialog of the "..." button, whose chosen file gives only its folder.

#include <QObject>
#include <QString>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace dv {

class ReturnFileFolder : public QObject {
    Q_OBJECT
public:
    // Adds the two lines to the grid at `row` and `row + 1`: caption in column 0, the edit in columns 1
    // and 2, the button in column 3.
    ReturnFileFolder(QWidget* window, QGridLayout* grid, int row);

    QLineEdit* Edit1;      // the folder, with a trailing separator
    QPushButton* BitBtn5;  // "..."
    QLineEdit* Edit4;      // the file's full path

    QString folder() const;
    QString fileName() const;
    void setFileName(const QString& path);

    // Makes the folder (each level on demand) and shows it. A level that cannot be made is shown in a
    // box "Üzenetkezelő" with the error icon and leaves the folder empty.
    void ensureFolder();
    // The "..." button: the save dialog "Célkönyvtár kiválasztása" in the current folder proposing the
    // current file name; OK makes the chosen file's folder the new folder, Cancel keeps the folder. Then
    // folderChanged, so the window composes its file name again.
    void chooseFolder();

signals:
    void folderChanged();
};

}  // namespace dv
