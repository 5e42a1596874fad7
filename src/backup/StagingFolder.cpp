#include "backup/StagingFolder.h"

#include <QDir>
#include <QRandomGenerator>

#include "backup/BackupDatabase.h"

namespace dv {

namespace {

const QString kPrefix = QStringLiteral(".dovrima-munka-");
const QString kLockSuffix = QStringLiteral(".zar");
// The names earlier versions gave their staging folders; they never had a lock.
const QStringList kUnlockedPatterns = {QStringLiteral(".visszatoltes-*"), QStringLiteral(".mentes-*")};

std::unique_ptr<QLockFile> lockOf(const QString& folderPath) {
    auto lock = std::make_unique<QLockFile>(folderPath + kLockSuffix);
    // Only a dead owner on this machine makes a lock stale: a long restore is not a crash, and another
    // workstation's owner cannot be seen.
    lock->setStaleLockTime(0);
    return lock;
}

}  // namespace

StagingFolder::StagingFolder(const QString& parent) {
    const QDir dir(parent);
    for (int attempt = 0; attempt < 16 && path_.isEmpty(); ++attempt) {
        const QString candidate =
            dir.filePath(kPrefix + QString::number(QRandomGenerator::global()->generate64(), 36));
        auto lock = lockOf(candidate);
        // The lock comes first: a folder without a live lock is a leftover to whoever looks.
        if (!lock->tryLock(0)) continue;
        if (!QDir().mkdir(candidate)) {
            lock->unlock();
            continue;
        }
        path_ = candidate;
        lock_ = std::move(lock);
    }
    if (path_.isEmpty())
        throw BackupError(QStringLiteral("Az ideiglenes könyvtár nem hozható létre: %1").arg(parent));
}

StagingFolder::~StagingFolder() {
    QDir(path_).removeRecursively();
    lock_->unlock();
}

QString StagingFolder::filePath(const QString& name) const {
    return QDir(path_).filePath(name);
}

int RemoveStaleStagingFolders(const QString& parent) {
    const QDir dir(parent);
    int removed = 0;
    QStringList seen;
    for (const QString& name :
         dir.entryList({kPrefix + QLatin1Char('*')}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString base = name.endsWith(kLockSuffix) ? name.chopped(kLockSuffix.size()) : name;
        if (seen.contains(base)) continue;
        seen << base;
        auto lock = lockOf(dir.filePath(base));
        if (!lock->tryLock(0)) continue;  // its owner still works in it
        if (QDir(dir.filePath(base)).exists() && QDir(dir.filePath(base)).removeRecursively()) ++removed;
        lock->unlock();
    }
    for (const QString& name : dir.entryList(kUnlockedPatterns, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        if (QDir(dir.filePath(name)).removeRecursively()) ++removed;
    return removed;
}

}  // namespace dv
