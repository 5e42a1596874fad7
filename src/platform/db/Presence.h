#pragma once
// Every program that has a folder's database open announces itself with a shared lock on a small file
// beside it, so a full restore can tell whether another workstation still uses the folder, idle or not:
// SQLite's own locks only show a workstation while it reads or writes. The locks are held per open file
// (not per process), so two presences in one process are two workstations to each other; the lock is
// released by the system when a program ends in any way, a crash included.

#include <QString>

namespace dv {

// The presence file beside the database of a folder; never archived or restored.
inline const QString kPresenceFileName = QStringLiteral("Dovrima.db-jelenlet");

class Presence {
public:
    // Announces this program in the folder. A file system without locks announces nothing.
    explicit Presence(const QString& folder);
    ~Presence();
    Presence(const Presence&) = delete;
    Presence& operator=(const Presence&) = delete;

    bool announced() const { return fd_ >= 0; }

private:
    friend bool OtherPresenceIn(const QString& folder, Presence* own);
    int fd_ = -1;
};

// True when a presence other than `own` (this program's, may be null) is announced in the folder.
bool OtherPresenceIn(const QString& folder, Presence* own = nullptr);

}  // namespace dv
