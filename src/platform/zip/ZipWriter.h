#pragma once
// Writes zip archives: deflate (level 6 unless told otherwise) or stored members, UTF-8 names flagged
// as such, update mode, split volumes, progress and cancel.

#include <QByteArray>
#include <QDateTime>
#include <QString>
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

class ZipWriter {
public:
    explicit ZipWriter(QString archivePath, ZipWriteOptions options = {});

    // Queues a file from the disk under `memberName` ('/' separated, no drive).
    void addFile(const QString& filePath, const QString& memberName);
    void addData(const QString& memberName, const QByteArray& data,
                 const QDateTime& modified = QDateTime::currentDateTime());

    // Writes the archive. Until it returns nothing of an existing archive of that name is lost: the new
    // archive replaces it only when complete. Returns the number of members added.
    // Throws ZipError (ZipCancelled when the user stopped it); nothing is left behind then.
    int write();

private:
    struct Pending {
        QString name;
        QString filePath;  // empty: data
        QByteArray data;
        QDateTime modified;
    };
    QString path_;
    ZipWriteOptions options_;
    std::vector<Pending> pending_;
};

}  // namespace dv
