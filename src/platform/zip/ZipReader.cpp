/*
 * Reads a classic zip archive that may be split over volumes. The constructor gets the end record
 * from zipvol::Reader, parses the central directory into entries_, and refuses ZIP64 archives.
 * read, extractTo, extract and verify all go through stream(): it finds the member's data behind
 * its local header, copies or inflates it in 256 KiB blocks, checks size and CRC-32, and drives a
 * Meter for progress and cancellation. checkBounds is a separate check on total unpacked size,
 * overlapping members and free disk space.
 */
#include "platform/zip/ZipReader.h"

#include <zlib.h>
#include <QDir>
#include <QStorageInfo>
#include <algorithm>
#include <QStringDecoder>
#include <optional>

#include "platform/zip/ZipFormat.h"
#include "platform/zip/ZipMeter.h"
#include "platform/zip/ZipVolumes.h"

namespace dv {

using namespace zipfmt;

namespace {

constexpr qint64 kChunk = 256 * 1024;

[[noreturn]] void damaged(const QString& path) {
    throw ZipError(ZipErrorKind::Format, QStringLiteral("A zip fájl sérült vagy nem teljes: %1").arg(path));
}

[[noreturn]] void corrupt(const QString& name) {
    throw ZipError(ZipErrorKind::Crc, QStringLiteral("CRC hiba, a(z) %1 sérült a mentésben!").arg(name));
}

// Bit 11 of the flags declares the name to be UTF-8.
QString decodeName(const QByteArray& raw, quint16 flags, const QByteArray& extra) {
    if (flags & kFlagUtf8) return QString::fromUtf8(raw);
    // Info-ZIP's Unicode path field, valid only while the plain name it was made for is unchanged.
    for (qsizetype i = 0; i + 4 <= extra.size();) {
        const quint16 id = get16(extra.constData() + i), len = get16(extra.constData() + i + 2);
        if (i + 4 + len > extra.size()) break;
        // After the 4-byte header come version 1, the CRC-32 of the plain name, and then the UTF-8
        // name. That is why the name starts at i + 9 and is len - 5 bytes long.
        if (id == 0x7075 && len >= 5 && extra[i + 4] == 1) {
            const quint32 crc = get32(extra.constData() + i + 5);
            if (crc == crc32(0, reinterpret_cast<const Bytef*>(raw.constData()), uInt(raw.size())))
                return QString::fromUtf8(extra.mid(i + 9, len - 5));
        }
        i += 4 + len;
    }
    // Unflagged names from Unix tools are UTF-8 in practice; anything else is read as Latin-1.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // A stateless decoder flags any invalid sequence; in that case the whole raw name is read as
    // Latin-1 instead.
    QString s = utf8(raw);
    return utf8.hasError() ? QString::fromLatin1(raw) : s;
}

}  // namespace

ZipReader::ZipReader(const QString& archivePath, ZipReadOptions options)
    : path_(archivePath), options_(std::move(options)) {
    volumes_ = std::make_unique<zipvol::Reader>(path_, options_.nextVolume);
    // End record offsets: 6 is the disk holding the directory, 10 the total entry count, 12 the
    // directory's size and 16 its offset on that disk.
    const QByteArray end = volumes_->endRecord();
    const quint16 dirDisk = get16(end.constData() + 6);
    const quint16 total = get16(end.constData() + 10);
    const quint32 dirSize = get32(end.constData() + 12);
    const quint32 dirOffset = get32(end.constData() + 16);
    // All-ones values in these fields mean the real values are kept in a ZIP64 record.
    if (total == 0xFFFF || dirOffset == 0xFFFFFFFF || dirSize == 0xFFFFFFFF)
        throw ZipError(ZipErrorKind::Unsupported,
                       QStringLiteral("A ZIP64 formátum nem támogatott: %1").arg(path_));
    // The directory offset is relative to its own disk; position() maps disk and offset to one
    // position across all volumes.
    const quint64 dirPos = volumes_->position(dirDisk, dirOffset);
    const QByteArray dir = volumes_->readAt(dirPos, dirSize);
    qsizetype at = 0;
    // Each header must fit in the directory bytes before its fixed fields are read, and again with
    // its name, extra and comment parts. A short directory therefore ends in a Format error rather
    // than a read past the buffer.
    for (int i = 0; i < total; ++i) {
        if (at + kCentralHeaderSize > dir.size()) damaged(path_);
        const char* p = dir.constData() + at;
        if (get32(p) != kCentralSig) damaged(path_);
        ZipEntry e;
        e.versionMadeBy = get16(p + 4);
        e.flags = get16(p + 8);
        e.method = get16(p + 10);
        e.modified = fromDos(get16(p + 12), get16(p + 14));
        e.crc = get32(p + 16);
        e.compressedSize = get32(p + 20);
        e.size = get32(p + 24);
        const quint16 nameLen = get16(p + 28), extraLen = get16(p + 30), commentLen = get16(p + 32);
        e.disk = get16(p + 34);
        e.externalAttributes = get32(p + 38);
        e.localOffset = get32(p + 42);
        if (at + kCentralHeaderSize + nameLen + extraLen + commentLen > dir.size()) damaged(path_);
        const QByteArray raw = dir.mid(at + kCentralHeaderSize, nameLen);
        const QByteArray extra = dir.mid(at + kCentralHeaderSize + nameLen, extraLen);
        e.name = decodeName(raw, e.flags, extra);
        // The same ZIP64 sentinel, checked for each member.
        if (e.compressedSize == kMax32 || e.size == kMax32 || e.localOffset == kMax32)
            throw ZipError(ZipErrorKind::Unsupported,
                           QStringLiteral("A ZIP64 formátum nem támogatott: %1").arg(path_));
        entries_.push_back(e);
        // Records vary in length: 46 bytes plus the name, extra and comment.
        at += kCentralHeaderSize + nameLen + extraLen + commentLen;
    }
}

ZipReader::~ZipReader() = default;
ZipReader::ZipReader(ZipReader&&) noexcept = default;

// Searches linearly for an exact, case-sensitive name; the first of several equal names wins.
const ZipEntry* ZipReader::find(const QString& name) const {
    for (const auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

int ZipReader::volumeCount() const {
    return int(volumes_->volumeCount());
}

quint64 ZipReader::dataPosition(const ZipEntry& entry) {
    const quint64 pos = volumes_->position(entry.disk, entry.localOffset);
    const QByteArray h = volumes_->readAt(pos, kLocalHeaderSize);
    if (get32(h.constData()) != kLocalSig) damaged(path_);
    // The name and extra lengths at offsets 26 and 28 of the local header can differ from the
    // central copy, so the local values decide where the data begins.
    const quint64 data = pos + kLocalHeaderSize + get16(h.constData() + 26) + get16(h.constData() + 28);
    // Data that would run past the end of the archive is refused.
    if (data + entry.compressedSize > volumes_->totalSize()) damaged(path_);
    return data;
}

void ZipReader::readRaw(quint64 position, char* data, qint64 size) {
    volumes_->readAt(position, data, size);
}

// m is the caller's Meter, shared so that several members add up to one total percentage.
void ZipReader::stream(const ZipEntry& entry, const std::function<void(const char*, qint64)>& sink, void* m) {
    auto& meter = *static_cast<Meter*>(m);
    if (entry.isEncrypted())
        throw ZipError(ZipErrorKind::Unsupported, QStringLiteral("Titkosított tag: %1").arg(entry.name));
    if (entry.method != 0 && entry.method != 8)
        throw ZipError(
            ZipErrorKind::Unsupported,
            QStringLiteral("Nem támogatott tömörítési mód (%1): %2").arg(entry.method).arg(entry.name));
    // Encryption and method are checked before any data is read.
    quint64 pos = dataPosition(entry);
    meter.startFile(entry.size);
    uLong crc = crc32(0, Z_NULL, 0);
    quint64 produced = 0;
    auto in = std::make_unique<char[]>(kChunk);
    quint64 left = entry.compressedSize;
    // Stored data is copied block by block, and the CRC covers exactly compressedSize bytes.
    if (entry.method == 0) {
        while (left > 0) {
            const qint64 n = qint64(std::min<quint64>(left, kChunk));
            volumes_->readAt(pos, in.get(), n);
            crc = crc32_z(crc, reinterpret_cast<const Bytef*>(in.get()), size_t(n));
            sink(in.get(), n);
            pos += quint64(n);
            left -= quint64(n);
            produced += quint64(n);
            meter.advance(quint64(n));
        }
    } else {
        auto out = std::make_unique<char[]>(kChunk);
        z_stream zs{};
        // Negative window bits select raw deflate without a zlib header, which is how zip members
        // store it.
        if (inflateInit2(&zs, -MAX_WBITS) != Z_OK)
            throw ZipError(ZipErrorKind::Io, QStringLiteral("A kitömörítő nem indítható."));
        // The guard releases the inflate state on every exit, including a thrown CRC or cancel
        // error.
        struct End {
            z_stream* z;
            ~End() { inflateEnd(z); }
        } guard{&zs};
        int rc = Z_OK;
        while (rc != Z_STREAM_END) {
            // New input is read only once the previous block is used up. A stream that still wants
            // input after compressedSize bytes counts as damaged.
            if (zs.avail_in == 0) {
                if (left == 0) corrupt(entry.name);  // the stream needs more than the member holds
                const qint64 n = qint64(std::min<quint64>(left, kChunk));
                volumes_->readAt(pos, in.get(), n);
                pos += quint64(n);
                left -= quint64(n);
                zs.next_in = reinterpret_cast<Bytef*>(in.get());
                zs.avail_in = uInt(n);
            }
            zs.next_out = reinterpret_cast<Bytef*>(out.get());
            zs.avail_out = uInt(kChunk);
            rc = inflate(&zs, Z_NO_FLUSH);
            // Z_BUF_ERROR only means no progress in this call and is let through; any other code
            // marks a damaged stream.
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) corrupt(entry.name);
            const qint64 n = kChunk - qint64(zs.avail_out);
            // Output beyond the declared size stops at once, before it reaches the sink, so a
            // member never yields more than entry.size bytes.
            if (produced + quint64(n) > entry.size) corrupt(entry.name);
            crc = crc32_z(crc, reinterpret_cast<const Bytef*>(out.get()), size_t(n));
            sink(out.get(), n);
            produced += quint64(n);
            meter.advance(quint64(n));
        }
    }
    // This final check also catches a stream that ended early, or a stored member whose size
    // fields disagree.
    if (produced != entry.size || quint32(crc) != entry.crc) corrupt(entry.name);
    meter.endFile();
}

QByteArray ZipReader::read(const ZipEntry& entry) {
    Meter meter(options_.progress, entry.size);
    QByteArray data;
    // Reserving the declared size avoids regrowing the array; stream() never delivers more than
    // that.
    data.reserve(qsizetype(entry.size));
    stream(
        entry, [&](const char* p, qint64 n) { data.append(p, n); }, &meter);
    return data;
}

void ZipReader::streamToFile(const ZipEntry& entry, const QString& filePath, void* meter) {
    std::optional<WholeFileWriter> out;
    try {
        out.emplace(filePath);
    } catch (const FileWriteError& e) {
        // A failure to create the file becomes an Io error that names it.
        throw ZipError(ZipErrorKind::Io, QStringLiteral("A fájl nem hozható létre: %1 (%2)").arg(filePath, e.reason()));
    }
    try {
        stream(
            entry, [&](const char* p, qint64 n) { out->write(p, n); }, meter);
        // Until here the old file is untouched: a failed check discards the temporary copy.
        out->commit();
    } catch (const FileWriteError& e) {
        // Only write failures are translated here; CRC, format and cancel errors from stream()
        // pass through unchanged.
        throw ZipError(ZipErrorKind::Io, QStringLiteral("Írási hiba: %1 (%2)").arg(filePath, e.reason()));
    }
}

void ZipReader::extractTo(const ZipEntry& entry, const QString& filePath) {
    // There is a single member, so its own size is the whole operation's total.
    Meter meter(options_.progress, entry.size);
    streamToFile(entry, filePath, &meter);
}

// Sums the declared sizes, not the bytes actually unpacked.
quint64 ZipReader::unpackedSize() const {
    quint64 total = 0;
    for (const auto& e : entries_)
        total += e.size;
    return total;
}

void ZipReader::checkBounds(const ZipBounds& bounds, const QString& destinationFolder, quint64 toWrite) {
    const quint64 archiveSize = volumes_->totalSize();
    // Example: a 50,000,000-byte archive with ratio 20 allows 1,000,000,000 bytes unless floor is
    // larger, so small archives still get floor as their allowance.
    const quint64 limit = std::max(archiveSize * bounds.ratio, bounds.floor);
    const quint64 unpacked = unpackedSize();
    if (unpacked > limit)
        throw ZipError(ZipErrorKind::TooLarge,
                       QStringLiteral("A mentés kibontva túl nagy lenne: %1 bájt (legfeljebb %2 bájt): %3")
                           .arg(unpacked)
                           .arg(limit)
                           .arg(path_));

    // Each member's bytes, from its local header to the end of its data, belong to it alone.
    struct Span {
        quint64 begin, end;
        const ZipEntry* entry;
    };
    std::vector<Span> spans;
    spans.reserve(entries_.size());
    for (const auto& e : entries_)
        spans.push_back({volumes_->position(e.disk, e.localOffset), dataPosition(e) + e.compressedSize, &e});
    // After sorting by start, any overlap also shows between two neighbours, so comparing
    // neighbours is enough.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
    for (size_t i = 1; i < spans.size(); ++i)
        if (spans[i].begin < spans[i - 1].end)
            throw ZipError(ZipErrorKind::Format, QStringLiteral("A mentés tagjai átfedik egymást: %1, %2")
                                                     .arg(spans[i - 1].entry->name, spans[i].entry->name));

    QStorageInfo volume(destinationFolder);
    volume.refresh();
    // When free space cannot be read, the disk check is skipped. toWrite is the caller's byte
    // count, and bounds.reserve is added as a margin.
    if (volume.isValid() && volume.bytesAvailable() >= 0) {
        const quint64 free = quint64(volume.bytesAvailable());
        if (toWrite + bounds.reserve > free)
            throw ZipError(ZipErrorKind::TooLarge,
                           QStringLiteral("Nincs elég szabad hely: %1 bájt kellene, %2 bájt szabad (%3).")
                               .arg(toWrite + bounds.reserve)
                               .arg(free)
                               .arg(destinationFolder));
    }
}

std::vector<const ZipEntry*> ZipReader::select(const QStringList& masks) const {
    std::vector<const ZipEntry*> chosen;
    for (const auto& e : entries_) {
        QString full = e.name;
        full.replace(QLatin1Char('\\'), QLatin1Char('/'));
        for (const auto& mask : masks) {
            const QString subject = mask.contains(QLatin1Char('/')) ? full : e.baseName();
            if (ZipMaskMatches(mask, subject)) {
                chosen.push_back(&e);
                // Each member is chosen at most once, in directory order, whichever mask matched
                // first.
                break;
            }
        }
    }
    return chosen;
}

int ZipReader::extract(const QStringList& masks, const QString& folder) {
    std::vector<std::pair<const ZipEntry*, QString>> work;
    quint64 total = 0;
    for (const ZipEntry* e : select(masks)) {
        // Symlinks are not skipped here; they reach safeBaseName, which refuses them.
        if (e->isDirectory() && !e->isSymlink()) continue;  // folders are not recreated
        // Every name is checked before the first file is written, so one unsafe name stops the
        // extraction with nothing written.
        work.emplace_back(e, e->safeBaseName());
        total += e->size;
    }
    Meter meter(options_.progress, total);
    const QDir dir(folder);
    for (const auto& [e, base] : work)
        streamToFile(*e, dir.filePath(base), &meter);
    // Returns the number of files written, folders excluded.
    return int(work.size());
}

// Every member is read and its size and CRC checked. A member listed in writeAlongside is also
// written to its path, where the last pair naming it wins; the rest go to a sink that drops the
// bytes.
void ZipReader::verify(const std::vector<std::pair<const ZipEntry*, QString>>& writeAlongside) {
    quint64 total = 0;
    for (const auto& e : entries_)
        total += e.size;
    // One meter covers all members, so totalPercent spans the whole archive.
    Meter meter(options_.progress, total);
    for (const auto& e : entries_) {
        QString target;
        for (const auto& [which, path] : writeAlongside)
            if (which == &e) target = path;
        if (target.isEmpty()) {
            stream(
                e, [](const char*, qint64) {}, &meter);
            continue;
        }
        streamToFile(e, target, &meter);
    }
}

}  // namespace dv
