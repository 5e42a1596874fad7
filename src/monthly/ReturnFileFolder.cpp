#include "monthly/ReturnFileFolder.h"

#include <QLineEdit>

#include "core/ExportFolder.h"
#include "platform/prompt/Prompt.h"

namespace dv {

ReturnFileFolder::ReturnFileFolder(QWidget* window, QGridLayout* grid, int row)
    : ExportFolderLines(window, grid, row, 2, true, 300) {
    // Cancelling the dialog keeps the folder shown.
    setQuestion([](const QString& folder, const QString& proposedName) {
        return ChooseExportFileName(MonthlyReturnExport(), proposedName, folder);
    });
}

void ReturnFileFolder::ensureFolder() {
    try {
        Edit1->setText(EnsureExportFolder(MonthlyReturnExport().kind));
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()), kExportHandlerCaption);
        Edit1->clear();
    }
}

}  // namespace dv
