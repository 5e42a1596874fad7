/*
 * Keeps a name-to-opener table in one shared registry and ties menu actions to it. Each bound
 * action gets a hidden child object holding its window name and extra condition. The action's
 * triggered signal opens that name. The registry's registered and unregistered signals re-run
 * refresh, so the action's enabled state follows the table. Binding an action again reuses its
 * existing wiring.
 */
#include "platform/ui/WindowRegistry.h"

#include <QAction>

namespace dv {

namespace {
// Lives as a child of a bound action: the window it opens and the caller's extra condition.
class ActionBinding : public QObject {
public:
    ActionBinding(QAction* action, QString name, std::function<bool()> allowed)
        : QObject(action), name(std::move(name)), allowed(std::move(allowed)) {
        // The fixed object name is how BindingOf finds the binding again, searching direct
        // children only.
        setObjectName(QStringLiteral("dvActionBinding"));
    }
    QString name;
    std::function<bool()> allowed;
};

ActionBinding* BindingOf(QAction* action) {
    return action->findChild<ActionBinding*>(QStringLiteral("dvActionBinding"), Qt::FindDirectChildrenOnly);
}
}  // namespace

WindowRegistry& WindowRegistry::instance() {
    static WindowRegistry registry;
    return registry;
}

void WindowRegistry::add(const QString& name, Opener opener) {
    // insert replaces an opener already stored under the same name, and the signal fires in both
    // cases.
    openers_.insert(name, std::move(opener));
    emit registered(name);
}

void WindowRegistry::remove(const QString& name) {
    if (openers_.remove(name) > 0) emit unregistered(name);
}

bool WindowRegistry::has(const QString& name) const {
    return openers_.contains(name);
}

bool WindowRegistry::open(const QString& name) const {
    const auto it = openers_.constFind(name);
    if (it == openers_.constEnd() || !*it) return false;
    // A copy: the opener may register or remove windows while it runs.
    const Opener opener = *it;
    opener();
    return true;
}

QStringList WindowRegistry::names() const {
    return openers_.keys();
}

void WindowRegistry::bind(QAction* action, const QString& name, std::function<bool()> allowed) {
    if (ActionBinding* b = BindingOf(action)) {  // bound again: new name and condition, same wiring
        b->name = name;
        b->allowed = std::move(allowed);
        refresh(action);
        return;
    }
    new ActionBinding(action, name, std::move(allowed));
    // The binding is looked up at each trigger, so a later rebinding's name takes effect without
    // reconnecting.
    connect(action, &QAction::triggered, this, [this, action] {
        if (ActionBinding* b = BindingOf(action)) open(b->name);
    });
    auto update = [this, action](const QString& changed) {
        ActionBinding* b = BindingOf(action);
        if (b && changed == b->name) refresh(action);
    };
    connect(this, &WindowRegistry::registered, action, update);
    connect(this, &WindowRegistry::unregistered, action, update);
    refresh(action);
}

void WindowRegistry::refresh(QAction* action) const {
    ActionBinding* b = BindingOf(action);
    if (!b) return;
    action->setEnabled(has(b->name) && (!b->allowed || b->allowed()));
}

}  // namespace dv
