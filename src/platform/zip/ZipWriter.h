#pragma once
// Writes zip archives: deflate (level 6 unless told otherwise) or stored members, UTF-8 names flagged
// as such, update mode, split volumes, progress and cancel.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/zip/Zip.h"

namespace dv {

struct ZipWriteOptions {
    int level = 6;             // zlib level; 0 stores the members uncompressed
    bool update = true;        // an existing archive of the name keeps its members unless replaced by name
    quint64 volumeSize = 0;    // bytes per volume; 0 writes one file
    ZipNextVolume nextVolume;  // asked before volume 2, 3 …; may cancel
    ZipProgress progress;
};

// The 3.5" floppy volume size the split archives were made for.
constexpr quint64 kFloppyVolumeSize = 1457600;

// The bytes of one member, read in order. The writer opens the source when it reaches the member and
// destroys it as soon as the member is written or the archive fails, so a source may hold what must not
// change while it is read (a lock) for exactly that long.
class ZipSource {
public:
    virtual ~ZipSource() = default;
    // The bytes the source will give, for the progress bars.
    virtual quint64 size() const = 0;
    // Up to `max` bytes from where the last read ended; 0 at the end. Throws on a failure.
    virtual qint64 read(char* data, qint64 max) = 0;
};
using ZipSourceOpener = std::function<std::unique_ptr<ZipSource>()>;

class ZipWriter {
public:
    explicit ZipWriter(QString archivePath, ZipWriteOptions options = {});

    // Queues a file from the disk under `memberName` ('/' separated, no drive).
    void addFile(const QString& filePath, const QString& memberName);
    void addData(const QString& memberName, const QByteArray& data,
                 const QDateTime& modified = QDateTime::currentDateTime());
    // Queues a member whose source is opened only when the writer reaches it; `expectedSize` weighs it in
    // the overall progress. Whatever the opener or the source throws stops the archive as any failure does.
    void addSource(const QString& memberName, ZipSourceOpener open, quint64 expectedSize,
                   const QDateTime& modified = QDateTime::currentDateTime());

    // Writes the archive. Until it returns nothing of an existing archive of that name is lost: the new
    // archive replaces it only when complete. Returns the number of members added.
    // Throws ZipError (ZipCancelled when the user stopped it); nothing is left behind then.
    int write();

private:
    struct Pending {
        QString name;
        ZipSourceOpener open;
        quint64 expectedSize = 0;
        QDateTime modified;
    };
    QString path_;
    ZipWriteOptions options_;
    std::vector<Pending> pending_;
};

}  // namespace dv
