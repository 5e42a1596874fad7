#pragma once
// Where the monthly-return windows write their files: the export window's folder and file lines in the
// folder ADATSZLG/<year>/MAB/, made when the window opens; the save dialog of the "..." button starts
// in the folder shown and proposes the file's name, and the chosen file gives only its folder.

#include "platform/ui/ExportWindow.h"

namespace dv {

class ReturnFileFolder : public ExportFolderLines {
    Q_OBJECT
public:
    // Adds the two lines to the grid at `row` and `row + 1`: caption in column 0, the edit in columns 1
    // and 2, the button in column 3.
    ReturnFileFolder(QWidget* window, QGridLayout* grid, int row);

    // Makes the folder (each level on demand) and shows it. A level that cannot be made is shown in a
    // box "Üzenetkezelő" with the error icon and leaves the folder empty.
    void ensureFolder();
};

}  // namespace dv
