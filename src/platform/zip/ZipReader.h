#pragma once
// Reads zip archives, single or split: the directory, members to memory or to files, every read checked
// against the member's CRC-32 before anything is handed on or replaces a file.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/zip/Zip.h"

namespace dv {

namespace zipvol {
class Reader;
}

struct ZipReadOptions {
    ZipNextVolume nextVolume;  // asked for volumes 2, 3 … of a split archive; default: the ".002" … files
    ZipProgress progress;
};

class ZipReader {
public:
    // Opens the archive and reads its directory. Throws ZipError.
    explicit ZipReader(const QString& archivePath, ZipReadOptions options = {});
    ~ZipReader();
    ZipReader(ZipReader&&) noexcept;

    const std::vector<ZipEntry>& entries() const { return entries_; }
    // The member stored under exactly this name, or null.
    const ZipEntry* find(const QString& name) const;
    int volumeCount() const;

    // The member's data; a CRC or size mismatch throws ZipError(Crc).
    QByteArray read(const ZipEntry& entry);
    // Writes the member to `filePath`; an existing file there is replaced only by data that passed its CRC.
    void extractTo(const ZipEntry& entry, const QString& filePath);
    // Extracts the members matching a mask into `folder`, without their stored folders, always overwriting.
    // A mask with a '/' is matched against the whole stored name, others against the file name alone.
    // Every selected name is checked (ZipEntry::safeBaseName) before the first file is written.
    // Returns the number of files extracted.
    int extract(const QStringList& masks, const QString& folder);
    // Reads every member once and checks its CRC; throws at the first bad one. The members paired with a
    // path are written there on the way (each file replaced only after its own check passed).
    void verify(const std::vector<std::pair<const ZipEntry*, QString>>& writeAlongside = {});

    // For the writer's update mode and for tests: the position of a member's data and raw reads.
    quint64 dataPosition(const ZipEntry& entry);
    void readRaw(quint64 position, char* data, qint64 size);

    // The members a mask list selects (as `extract` matches them).
    std::vector<const ZipEntry*> select(const QStringList& masks) const;

private:
    void stream(const ZipEntry& entry, const std::function<void(const char*, qint64)>& sink, void* meter);
    void streamToFile(const ZipEntry& entry, const QString& filePath, void* meter);

    QString path_;
    ZipReadOptions options_;
    std::unique_ptr<zipvol::Reader> volumes_;
    std::vector<ZipEntry> entries_;
};

}  // namespace dv
