#include "platform/ui/Form.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/ui/DesignGeometry.h"

namespace dv {

namespace {

QPointer<QWidget> gApplicationWindow;
std::vector<Form*>& LiveForms() {
    static std::vector<Form*> forms;
    return forms;
}

const char* const kEnterMovesOn = "dvEnterMovesOn";
const char* const kCodeField = "dvCodeField";

QString WindowName(const QWidget* w) {
    if (!w->objectName().isEmpty()) return w->objectName();
    QString name = QString::fromLatin1(w->metaObject()->className());
    name = name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
    if (name.size() > 1 && name[0] == QLatin1Char('T') && name[1].isUpper()) name.remove(0, 1);
    return name;
}

bool IsEntryField(QWidget* w) {
    const QVariant chosen = w->property(kEnterMovesOn);
    if (chosen.isValid()) return chosen.toBool();
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w) ||
           qobject_cast<QCheckBox*>(w);
}

}  // namespace

bool PressFocusedButton(QWidget* receiver, QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    auto* button = qobject_cast<QAbstractButton*>(receiver);
    if (!button || IsEntryField(button) || !button->isEnabled() || event->isAutoRepeat()) return false;
    button->click();
    return true;
}

QWidget* ApplicationWindow() {
    return gApplicationWindow;
}
void SetApplicationWindow(QWidget* window) {
    gApplicationWindow = window;
}

std::vector<OwnedWindow> OwnedWindows() {
    std::vector<OwnedWindow> result;
    if (gApplicationWindow)
        result.push_back({WindowName(gApplicationWindow), gApplicationWindow->isActiveWindow()});
    for (Form* f : LiveForms())
        result.push_back({WindowName(f), f->isActiveWindow()});
    return result;
}

Form::Form(QWidget* owner) : QDialog(owner ? owner : ApplicationWindow()) {
    LiveForms().push_back(this);
    qApp->installEventFilter(this);
}

Form::~Form() {
    auto& forms = LiveForms();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
}

void Form::dropChildSignals() {
    for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
}

// Kept on the field itself, so that it lives and dies with the field.
void Form::setCodeField(QWidget* field, bool on) {
    field->setProperty(kCodeField, on);
}

bool Form::isCodeField(QWidget* field) const {
    return field->property(kCodeField).toBool();
}

void Form::setEnterMovesOn(QWidget* field, bool on) {
    field->setProperty(kEnterMovesOn, on);
}
bool Form::enterMovesOn(QWidget* field) {
    return IsEntryField(field);
}

void Form::done(int result) {
    // Every way of closing (Esc, the close icon, a button) asks first, once.
    if (closing_) return;
    closing_ = true;
    const bool ok = canClose();
    closing_ = false;
    if (ok) QDialog::done(result);
}

void Form::setVisible(bool visible) {
    if (visible && !fitted_) {
        fitted_ = true;
        fitToScreen();
    }
    QDialog::setVisible(visible);
}

void Form::fitToScreen() {
    const QRect area = ScreenWorkArea(this);
    QLayout* content = layout();
    if (content && !qobject_cast<QScrollArea*>(content->itemAt(0) ? content->itemAt(0)->widget() : nullptr)) {
        content->activate();
        const QSize needed = content->totalMinimumSize().expandedTo(minimumSize());
        if (needed.width() > area.width() || needed.height() > area.height()) {
            // The layout moves, with every control it holds, into the scrolled page; controls placed
            // by hand stay on the window.
            QSize wanted = testAttribute(Qt::WA_Resized) ? size() : content->totalSizeHint();
            // The panel kept in sight leaves the layout before it moves; the page needs the rest.
            QWidget* footer = keptInSight_ && content->indexOf(keptInSight_) >= 0 ? keptInSight_.data() : nullptr;
            QSize pageNeeded = needed;
            if (footer) {
                content->removeWidget(footer);
                content->activate();
                pageNeeded = content->totalMinimumSize();
            }
            auto* page = new QWidget;
            page->setObjectName(QStringLiteral("ScrolledPage"));
            page->setLayout(content);
            page->setMinimumSize(pageNeeded);
            setMinimumSize(0, 0);
            auto* scroll = new QScrollArea(this);
            scroll->setObjectName(QStringLiteral("ScrollArea"));
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidgetResizable(true);
            scroll->setWidget(page);
            auto* outer = new QVBoxLayout(this);
            outer->setContentsMargins(0, 0, 0, 0);
            outer->addWidget(scroll, 1);
            if (footer) outer->addWidget(footer);
            // Room for the scroll bar of the other direction, so a page scrolled up and down whose width
            // fits is not scrolled sideways too.
            if (needed.height() > area.height())
                wanted.setWidth(
                    std::max(wanted.width(), pageNeeded.width() + scroll->verticalScrollBar()->sizeHint().width()));
            if (needed.width() > area.width())
                wanted.setHeight(
                    std::max(wanted.height(), needed.height() + scroll->horizontalScrollBar()->sizeHint().height()));
            resize(wanted);
        }
    }
    // A window given no size takes the one its layout asks for (not the toolkit's default of 640×480,
    // which the bounding below would otherwise fix as its size).
    if (!testAttribute(Qt::WA_Resized)) adjustSize();
    setMinimumSize(minimumSize().boundedTo(area.size()));
    resize(size().boundedTo(area.size()));
}

bool Form::formKeyDown(QKeyEvent*) {
    return false;
}

void Form::enterPressed(QWidget*) {
    focusNextChild();
}

void Form::escapePressed(QWidget*) {
    if (cancelButton_ && cancelButton_->isEnabled() && cancelButton_->isVisible())
        cancelButton_->click();
    else
        reject();
}

bool Form::pickList(QWidget*) {
    return false;
}

bool Form::canClose() {
    return true;
}

bool Form::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* receiver = qobject_cast<QWidget*>(watched);
    // A key climbs from the focus widget to its parents; act on it once, where it starts.
    if (!receiver || receiver->window() != this) return false;
    QWidget* focus = QApplication::focusWidget();
    if (receiver != (focus && focus->window() == this ? focus : static_cast<QWidget*>(this))) return false;
    return handleKey(receiver, static_cast<QKeyEvent*>(event));
}

bool Form::handleKey(QWidget* receiver, QKeyEvent* event) {
    if (keyPreview_ && formKeyDown(event)) return true;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier) return false;
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (PressFocusedButton(receiver, event)) return true;
            if (receiver == this || !IsEntryField(receiver)) return false;
            enterPressed(receiver);
            return true;
        case Qt::Key_Escape:
            escapePressed(receiver);
            return true;
        case Qt::Key_F2:
            if (!isCodeField(receiver)) return false;
            if (pickList(receiver)) emit picked(receiver);
            return true;
        default:
            return false;
    }
}

}  // namespace dv
