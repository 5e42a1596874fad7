#pragma once
// Windows of other subsystems by name. The main menu opens windows through this registry, so the shell
// does not depend on the subsystems that build them: an entry whose window is not registered stays
// disabled, and comes alive when the window registers.

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

class QAction;

namespace dv {

class WindowRegistry : public QObject {
    Q_OBJECT
public:
    // Opens the window (as a rule: creates it, shows it modally, frees it).
    using Opener = std::function<void()>;

    static WindowRegistry& instance();

    // Registers or replaces a window; listeners hear of it.
    void add(const QString& name, Opener opener);
    void remove(const QString& name);
    bool has(const QString& name) const;
    // Opens a registered window; false (and nothing happens) when the name is not registered.
    bool open(const QString& name) const;
    QStringList names() const;

    // The action opens the named window; it is enabled only while the window is registered.
    // `allowed` adds the caller's own condition (a company is open, not in reduced mode...):
    // refresh(action) re-evaluates it.
    void bind(QAction* action, const QString& name, std::function<bool()> allowed = {});
    void refresh(QAction* action) const;

signals:
    void registered(const QString& name);
    void unregistered(const QString& name);

private:
    QHash<QString, Opener> openers_;
};

}  // namespace dv
