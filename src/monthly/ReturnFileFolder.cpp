#include "monthly/ReturnFileFolder.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/ExportFolder.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/DesignGeometry.h"

namespace dv {

ReturnFileFolder::ReturnFileFolder(QWidget* window, QGridLayout* grid, int row) : QObject(window) {
    auto line = [&](const QString& caption, const char* name, int at) {
        grid->addWidget(new QLabel(caption, window), at, 0);
        auto* edit = new QLineEdit(window);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        edit->setMinimumWidth(DesignWidth(440));
        grid->addWidget(edit, at, 1, 1, 2);
        return edit;
    };
    Edit1 = line(QStringLiteral("Adatszolgáltatás könyvtára :"), "Edit1", row);
    BitBtn5 = new QPushButton(QStringLiteral("..."), window);
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    BitBtn5->setMaximumWidth(DesignWidth(30));
    BitBtn5->setAutoDefault(false);
    grid->addWidget(BitBtn5, row, 3);
    Edit4 = line(QStringLiteral("Fájlnév :"), "Edit4", row + 1);
    connect(BitBtn5, &QPushButton::clicked, this, [this] { chooseFolder(); });
}

QString ReturnFileFolder::folder() const {
    return Edit1->text();
}

QString ReturnFileFolder::fileName() const {
    return Edit4->text();
}

void ReturnFileFolder::setFileName(const QString& path) {
    Edit4->setText(path);
}

void ReturnFileFolder::ensureFolder() {
    try {
        Edit1->setText(EnsureExportFolder(MonthlyReturnExport().kind));
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()), QStringLiteral("Üzenetkezelő"));
        Edit1->clear();
    }
}

void ReturnFileFolder::chooseFolder() {
    Edit1->setText(ChooseExportFileName(MonthlyReturnExport(), QFileInfo(Edit4->text()).fileName(), Edit1->text()));
    emit folderChanged();
}

}  // namespace dv
