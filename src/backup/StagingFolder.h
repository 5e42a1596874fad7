#pragma once
// The private folders a backup or restore works in, inside the alias folder: removed on every way out,
// and, when a program was killed with one open, removed by the next backup or restore. Each folder has
// a lock file beside it held while its owner runs, so a folder another running program (this or another
// workstation) still works in is never taken for a leftover.

#include <QLockFile>
#include <QString>
#include <memory>

namespace dv {

class StagingFolder {
public:
    // Creates the folder and its lock in `parent`. Throws BackupError.
    explicit StagingFolder(const QString& parent);
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    const QString& path() const { return path_; }
    QString filePath(const QString& name) const;

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

// Removes the staging folders (and their locks) in `parent` whose owner is no longer running, also those
// of earlier versions of the program, which had no lock. Returns how many folders were removed.
int RemoveStaleStagingFolders(const QString& parent);

}  // namespace dv
