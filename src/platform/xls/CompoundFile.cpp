#include "platform/xls/CompoundFile.h"

#include <QtEndian>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace dv {

namespace {

constexpr int kSectorSize = 512;
constexpr int kEntriesPerFatSector = kSectorSize / 4;
constexpr int kHeaderFatSlots = 109;  // FAT sector numbers held in the header itself
constexpr int kEntriesPerDifatSector = kEntriesPerFatSector - 1;  // the last slot chains to the next one
constexpr int kDirectoryEntrySize = 128;

constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kDifatSector = 0xFFFFFFFC;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;

void put16(QByteArray& out, int offset, std::uint16_t v) {
    qToLittleEndian(v, reinterpret_cast<uchar*>(out.data() + offset));
}
void put32(QByteArray& out, int offset, std::uint32_t v) {
    qToLittleEndian(v, reinterpret_cast<uchar*>(out.data() + offset));
}

// One 128-byte directory entry. Unused entries keep the all-zero name and type with "no sibling" links.
QByteArray directoryEntry(const QString& name, std::uint8_t type, std::uint32_t child, std::uint32_t start,
                          std::uint32_t size) {
    QByteArray e(kDirectoryEntrySize, '\0');
    if (!name.isEmpty()) {
        for (int i = 0; i < name.size(); ++i)
            put16(e, 2 * i, name.at(i).unicode());
        put16(e, 64, static_cast<std::uint16_t>((name.size() + 1) * 2));  // with the terminating zero
        e[67] = 1;                                                        // black node of the red-black tree
    }
    e[66] = static_cast<char>(type);
    put32(e, 68, kNoStream);  // left sibling
    put32(e, 72, kNoStream);  // right sibling
    put32(e, 76, child);
    put32(e, 116, start);
    put32(e, 120, size);
    return e;
}

}  // namespace

QByteArray BuildCompoundFile(const QString& streamName, const QByteArray& stream) {
    if (streamName.isEmpty() || streamName.size() > 31)
        throw std::invalid_argument("compound file stream name must have 1 to 31 characters");

    // A short stream would have to go into the mini stream; zero padding keeps it in regular sectors.
    QByteArray data = stream;
    if (data.size() < kCompoundMiniStreamCutoff) data.append(kCompoundMiniStreamCutoff - data.size(), '\0');
    const std::int64_t streamSize = data.size();
    if (streamSize > 0x7FFFFFFF) throw std::invalid_argument("compound file stream too large");
    const std::uint32_t streamSectors =
        static_cast<std::uint32_t>((streamSize + kSectorSize - 1) / kSectorSize);
    data.append(static_cast<qsizetype>(streamSectors) * kSectorSize - streamSize, '\0');

    // The allocation table must also describe its own sectors and those of its extension, so grow it
    // until it covers everything.
    std::uint32_t fatSectors = 1;
    std::uint32_t difatSectors = 0;
    for (;;) {
        difatSectors =
            fatSectors > kHeaderFatSlots
                ? (fatSectors - kHeaderFatSlots + kEntriesPerDifatSector - 1) / kEntriesPerDifatSector
                : 0;
        const std::uint64_t needed = std::uint64_t(streamSectors) + 1 + fatSectors + difatSectors;
        if (std::uint64_t(fatSectors) * kEntriesPerFatSector >= needed) break;
        ++fatSectors;
    }

    // Layout: the stream from sector 0, then the directory, the allocation table and its extension.
    const std::uint32_t directorySector = streamSectors;
    const std::uint32_t firstFatSector = directorySector + 1;
    const std::uint32_t firstDifatSector = firstFatSector + fatSectors;

    std::vector<std::uint32_t> fat(std::size_t(fatSectors) * kEntriesPerFatSector, kFreeSector);
    for (std::uint32_t s = 0; s < streamSectors; ++s)
        fat[s] = s + 1 < streamSectors ? s + 1 : kEndOfChain;
    fat[directorySector] = kEndOfChain;
    for (std::uint32_t i = 0; i < fatSectors; ++i)
        fat[firstFatSector + i] = kFatSector;
    for (std::uint32_t i = 0; i < difatSectors; ++i)
        fat[firstDifatSector + i] = kDifatSector;

    QByteArray header(kSectorSize, '\0');
    static const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    for (int i = 0; i < 8; ++i)
        header[i] = static_cast<char>(signature[i]);
    put16(header, 24, 0x003E);  // minor version
    put16(header, 26, 0x0003);  // major version: 512-byte sectors
    put16(header, 28, 0xFFFE);  // little-endian
    put16(header, 30, 9);       // sector size 2^9
    put16(header, 32, 6);       // mini sector size 2^6
    put32(header, 44, fatSectors);
    put32(header, 48, directorySector);
    put32(header, 56, kCompoundMiniStreamCutoff);
    put32(header, 60, kEndOfChain);  // no mini allocation table
    put32(header, 64, 0);
    put32(header, 68, difatSectors ? firstDifatSector : kEndOfChain);
    put32(header, 72, difatSectors);
    for (int i = 0; i < kHeaderFatSlots; ++i)
        put32(header, 76 + 4 * i, std::uint32_t(i) < fatSectors ? firstFatSector + i : kFreeSector);

    QByteArray directory;
    directory += directoryEntry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    directory += directoryEntry(streamName, 2, kNoStream, 0, static_cast<std::uint32_t>(streamSize));
    directory += directoryEntry(QString(), 0, kNoStream, 0, 0);
    directory += directoryEntry(QString(), 0, kNoStream, 0, 0);

    QByteArray fatBytes(static_cast<qsizetype>(fat.size()) * 4, '\0');
    for (std::size_t i = 0; i < fat.size(); ++i)
        put32(fatBytes, static_cast<int>(i * 4), fat[i]);

    QByteArray difatBytes(static_cast<qsizetype>(difatSectors) * kSectorSize, '\0');
    for (std::uint32_t d = 0; d < difatSectors; ++d) {
        const int base = static_cast<int>(d) * kSectorSize;
        for (int slot = 0; slot < kEntriesPerDifatSector; ++slot) {
            const std::uint32_t fatIndex = kHeaderFatSlots + d * kEntriesPerDifatSector + slot;
            put32(difatBytes, base + 4 * slot,
                  fatIndex < fatSectors ? firstFatSector + fatIndex : kFreeSector);
        }
        put32(difatBytes, base + 4 * kEntriesPerDifatSector,
              d + 1 < difatSectors ? firstDifatSector + d + 1 : kEndOfChain);
    }

    QByteArray file;
    file.reserve(header.size() + data.size() + directory.size() + fatBytes.size() + difatBytes.size());
    file += header;
    file += data;
    file += directory;
    file += fatBytes;
    file += difatBytes;
    return file;
}

}  // namespace dv
