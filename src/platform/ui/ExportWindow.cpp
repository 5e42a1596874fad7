#include "platform/ui/ExportWindow.h"

#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/ui/DesignGeometry.h"

namespace dv {

QLineEdit* AddReadOnlyLine(QWidget* window, QGridLayout* grid, int row, const QString& caption, const char* name,
                           int span, int minWidth) {
    grid->addWidget(new QLabel(caption, window), row, 0);
    auto* edit = new QLineEdit(window);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    if (minWidth > 0) edit->setMinimumWidth(DesignWidth(minWidth));
    grid->addWidget(edit, row, 1, 1, span);
    return edit;
}

ExportFolderLines::ExportFolderLines(QWidget* window, QGridLayout* grid, int row, int span, bool fileLine,
                                     int minWidth)
    : QObject(window) {
    Edit1 = AddReadOnlyLine(window, grid, row, QStringLiteral("Adatszolgáltatás könyvtára :"), "Edit1", span, minWidth);
    BitBtn5 = new QPushButton(QStringLiteral("..."), window);
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    BitBtn5->setMaximumWidth(DesignWidth(30));
    BitBtn5->setAutoDefault(false);
    grid->addWidget(BitBtn5, row, 1 + span);
    if (fileLine) Edit4 = AddReadOnlyLine(window, grid, row + 1, QStringLiteral("Fájlnév :"), "Edit4", span, minWidth);
    connect(BitBtn5, &QPushButton::clicked, this, [this] { chooseFolder(); });
}

QString ExportFolderLines::folder() const {
    return Edit1->text();
}

QString ExportFolderLines::fileName() const {
    return Edit4 ? Edit4->text() : QString();
}

void ExportFolderLines::setFileName(const QString& path) {
    if (Edit4) Edit4->setText(path);
}

void ExportFolderLines::chooseFolder() {
    if (question_) Edit1->setText(question_(Edit1->text(), QFileInfo(fileName()).fileName()));
    emit folderChanged();
}

ExportWindow::ExportWindow(const char* objectName, const QString& caption, QWidget* owner) : Form(owner) {
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
}

ExportWindow::~ExportWindow() = default;

QVBoxLayout* ExportWindow::outer() {
    if (!outer_) outer_ = new QVBoxLayout(this);
    return outer_;
}

void ExportWindow::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    if (shown_) return;
    shown_ = true;
    firstShow();
}

void ExportWindow::restButtons(const std::vector<QPushButton*>& buttons) {
    for (QPushButton* b : buttons) b->setEnabled(true);
}

QPushButton* ExportWindow::addButton(QBoxLayout* row, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    if (row) row->addWidget(b);
    return b;
}

QProgressBar* ExportWindow::addProgressBar(QBoxLayout* box, const char* name, bool textVisible, int stretch) {
    auto* bar = new QProgressBar(this);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setValue(0);
    if (!textVisible) bar->setTextVisible(false);
    if (box) box->addWidget(bar, stretch);
    bars_.push_back(bar);
    return bar;
}

QLabel* ExportWindow::addPhaseLabel(QBoxLayout* row, int minWidth) {
    phase_ = new QLabel(this);
    phase_->setObjectName(QStringLiteral("Label3"));
    phase_->setMinimumWidth(DesignWidth(minWidth));
    row->addWidget(phase_);
    return phase_;
}

void ExportWindow::checkOnLeaving(std::initializer_list<QWidget*> fields) {
    checked_.insert(checked_.end(), fields);
}

bool ExportWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        const bool leaving = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        const auto it = std::find(checked_.begin(), checked_.end(), watched);
        if (leaving && it != checked_.end()) fieldLeft(*it);
    }
    return Form::eventFilter(watched, event);
}

std::function<void(int, int)> ExportWindow::stepsOn(QProgressBar* bar) {
    return [bar](int done, int total) {
        bar->setMaximum(std::max(total, 1));
        bar->setValue(done);
    };
}

ExportWindow::Run::Run(ExportWindow& window, std::initializer_list<QPushButton*> buttons)
    : window_(window), buttons_(buttons) {
    for (QPushButton* b : buttons_) b->setEnabled(false);
}

ExportWindow::Run::~Run() {
    for (QProgressBar* bar : window_.bars_) bar->setValue(0);
    if (window_.phase_) window_.phase_->clear();
    if (!buttons_.empty()) window_.restButtons(buttons_);
}

}  // namespace dv
