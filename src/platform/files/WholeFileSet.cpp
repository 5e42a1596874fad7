#include "platform/files/WholeFileSet.h"

#include <QFileInfo>
#include <memory>

#include "platform/files/WholeFile.h"

namespace dv {

void WholeFileSet::commit() {
    replaced_.clear();
    failed_.clear();
    // A folder under a target's name would refuse only the rename, after earlier files were renamed.
    for (const auto& [path, bytes] : files_) {
        if (QFileInfo(path).isDir()) {
            failed_ = path;
            const QString reason = QStringLiteral("ilyen nevű mappa létezik");
            throw FileWriteError(QStringLiteral("A fájl nem menthető: %1 (%2)").arg(path, reason), reason);
        }
    }
    std::vector<std::unique_ptr<WholeFileWriter>> writers;
    for (const auto& [path, bytes] : files_) {
        failed_ = path;
        writers.push_back(std::make_unique<WholeFileWriter>(path));
        writers.back()->write(bytes);
        writers.back()->sync();
    }
    for (size_t i = 0; i < writers.size(); ++i) {
        failed_ = files_[i].first;
        writers[i]->commit();
        replaced_ << files_[i].first;
    }
    failed_.clear();
}

}  // namespace dv
