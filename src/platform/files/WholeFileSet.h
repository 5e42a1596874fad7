#pragma once
// Files handed over together, which their reader takes as one whole (the item, header and control
// files of a pension fund's monthly data service): a set in which one file is new and another old, or
// missing, is a wrong set. So every file of the set is written and synced to the disk under its
// temporary name first, and only when all of them are there are they renamed over their targets, in
// the order they were added. A failure while writing leaves every target as it was.
//
// What can be checked of the renames is checked before the first one (a target that is a folder is
// refused at once); should the system still refuse a rename, the files renamed before it stay new, and
// replaced() tells which they are.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace dv {

class WholeFileSet {
public:
    void add(const QString& path, const QByteArray& bytes) { files_.emplace_back(path, bytes); }

    // Writes the set. Throws FileWriteError; failedPath() then names the file it is about.
    void commit();

    // The targets the last commit replaced, in order: every one after a success, none after a failure
    // while writing.
    const QStringList& replaced() const { return replaced_; }
    const QString& failedPath() const { return failed_; }

private:
    std::vector<std::pair<QString, QByteArray>> files_;
    QStringList replaced_;
    QString failed_;
};

}  // namespace dv
