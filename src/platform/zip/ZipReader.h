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

// What an archive may unpack to. Deflate reaches about 1000:1 on runs of zeros, so a small archive can
// claim gigabytes; real backups stay far below `ratio`. The floor keeps small archives of mostly empty
// database pages restorable; the reserve is left free on the destination's volume.
struct ZipBounds {
    quint64 ratio = 20;
    quint64 floor = 64ull << 20;
    quint64 reserve = 64ull << 20;
};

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

    // Before anything is unpacked: refuses (ZipError TooLarge) members that together unpack to more than
    // max(ratio × archive size, floor), or whose `toWrite` bytes would leave less than the reserve free in
    // `destinationFolder`; refuses (ZipError Format) members whose stored data overlap, which would make
    // one stream count, and be inflated, once per member.
    void checkBounds(const ZipBounds& bounds, const QString& destinationFolder, quint64 toWrite);
    // The members' declared unpacked sizes, summed.
    quint64 unpackedSize() const;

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
