#include "platform/zip/ZipWriter.h"

#include <zlib.h>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <set>

#include "platform/zip/ZipFormat.h"
#include "platform/zip/ZipMeter.h"
#include "platform/zip/ZipReader.h"
#include "platform/zip/ZipVolumes.h"

namespace dv {

using namespace zipfmt;

namespace {

constexpr qint64 kChunk = 256 * 1024;

bool isAscii(const QString& s) {
    for (QChar c : s)
        if (c.unicode() >= 0x80) return false;
    return true;
}

QByteArray localHeader(const ZipEntry& e, const QByteArray& name) {
    QByteArray h;
    h.reserve(kLocalHeaderSize + name.size());
    quint16 t, d;
    toDos(e.modified, t, d);
    put32(h, kLocalSig);
    put16(h, kVersionNeeded);
    put16(h, e.flags);
    put16(h, e.method);
    put16(h, t);
    put16(h, d);
    const bool descriptor = e.flags & kFlagDescriptor;
    put32(h, descriptor ? 0 : e.crc);
    put32(h, descriptor ? 0 : quint32(e.compressedSize));
    put32(h, descriptor ? 0 : quint32(e.size));
    put16(h, quint16(name.size()));
    put16(h, 0);
    h.append(name);
    return h;
}

QByteArray centralHeader(const ZipEntry& e, const QByteArray& name) {
    QByteArray h;
    h.reserve(kCentralHeaderSize + name.size());
    quint16 t, d;
    toDos(e.modified, t, d);
    put32(h, kCentralSig);
    put16(h, e.versionMadeBy);
    put16(h, kVersionNeeded);
    put16(h, e.flags);
    put16(h, e.method);
    put16(h, t);
    put16(h, d);
    put32(h, e.crc);
    put32(h, quint32(e.compressedSize));
    put32(h, quint32(e.size));
    put16(h, quint16(name.size()));
    put16(h, 0);  // extra
    put16(h, 0);  // comment
    put16(h, quint16(e.disk));
    put16(h, 0);  // internal attributes
    put32(h, e.externalAttributes);
    put32(h, quint32(e.localOffset));
    h.append(name);
    return h;
}

[[noreturn]] void tooLarge(const QString& name) {
    throw ZipError(ZipErrorKind::Unsupported,
                   QStringLiteral("A fájl túl nagy a zip formátumhoz: %1").arg(name));
}

// Compresses (or stores) one source into the volumes, keeping CRC and sizes in the entry.
class MemberSink {
public:
    MemberSink(zipvol::Writer& out, ZipEntry& e, int level)
        : out_(out), e_(e), buf_(std::make_unique<char[]>(kChunk)) {
        if (e_.method == 8) {
            zs_.zalloc = Z_NULL;
            zs_.zfree = Z_NULL;
            zs_.opaque = Z_NULL;
            if (deflateInit2(&zs_, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
                throw ZipError(ZipErrorKind::Io, QStringLiteral("A tömörítő nem indítható."));
            active_ = true;
        }
    }
    ~MemberSink() {
        if (active_) deflateEnd(&zs_);
    }
    void feed(const char* data, qint64 size, bool last) {
        crc_ = crc32_z(crc_, reinterpret_cast<const Bytef*>(data), size_t(size));
        e_.size += quint64(size);
        if (e_.method == 0) {
            out_.write(data, size);
            e_.compressedSize += quint64(size);
            return;
        }
        zs_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        zs_.avail_in = uInt(size);
        int rc;
        do {
            zs_.next_out = reinterpret_cast<Bytef*>(buf_.get());
            zs_.avail_out = uInt(kChunk);
            rc = deflate(&zs_, last ? Z_FINISH : Z_NO_FLUSH);
            if (rc == Z_STREAM_ERROR) throw ZipError(ZipErrorKind::Io, QStringLiteral("Tömörítési hiba."));
            const qint64 n = kChunk - qint64(zs_.avail_out);
            out_.write(buf_.get(), n);
            e_.compressedSize += quint64(n);
        } while (zs_.avail_out == 0 || (last && rc != Z_STREAM_END));
    }
    void close() {
        e_.crc = quint32(crc_);
        if (e_.size > kMax32 || e_.compressedSize > kMax32) tooLarge(e_.name);
    }

private:
    zipvol::Writer& out_;
    ZipEntry& e_;
    z_stream zs_{};
    bool active_ = false;
    uLong crc_ = crc32(0, Z_NULL, 0);
    std::unique_ptr<char[]> buf_;
};

}  // namespace

ZipWriter::ZipWriter(QString archivePath, ZipWriteOptions options)
    : path_(std::move(archivePath)), options_(std::move(options)) {}

namespace {

// A file of the disk, opened when its member is written.
class FileSource : public ZipSource {
public:
    explicit FileSource(const QString& path) : file_(path) {
        if (!file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            throw ZipError(ZipErrorKind::Io,
                           QStringLiteral("A fájl nem nyitható meg: %1 (%2)").arg(path, file_.errorString()));
    }
    quint64 size() const override { return quint64(file_.size()); }
    qint64 read(char* data, qint64 max) override {
        const qint64 n = file_.read(data, max);
        if (n < 0)
            throw ZipError(ZipErrorKind::Io,
                           QStringLiteral("Olvasási hiba: %1 (%2)").arg(file_.fileName(), file_.errorString()));
        return n;
    }

private:
    QFile file_;
};

class DataSource : public ZipSource {
public:
    explicit DataSource(QByteArray data) : data_(std::move(data)) {}
    quint64 size() const override { return quint64(data_.size()); }
    qint64 read(char* data, qint64 max) override {
        const qint64 n = std::min<qint64>(max, data_.size() - at_);
        std::memcpy(data, data_.constData() + at_, size_t(n));
        at_ += n;
        return n;
    }

private:
    QByteArray data_;
    qint64 at_ = 0;
};

}  // namespace

void ZipWriter::addFile(const QString& filePath, const QString& memberName) {
    const QFileInfo info(filePath);
    pending_.push_back({memberName, [filePath] { return std::make_unique<FileSource>(filePath); },
                        quint64(info.size()), info.lastModified()});
}

void ZipWriter::addData(const QString& memberName, const QByteArray& data, const QDateTime& modified) {
    pending_.push_back(
        {memberName, [data] { return std::make_unique<DataSource>(data); }, quint64(data.size()), modified});
}

void ZipWriter::addSource(const QString& memberName, ZipSourceOpener open, quint64 expectedSize,
                          const QDateTime& modified) {
    pending_.push_back({memberName, std::move(open), expectedSize, modified});
}

int ZipWriter::write() {
    // Later additions of the same name win, as a replacement in update mode would.
    std::set<QString> newNames;
    for (const auto& p : pending_)
        newNames.insert(p.name);

    std::optional<ZipReader> old;
    std::vector<ZipEntry> kept;
    if (options_.update && QFile::exists(path_)) {
        old.emplace(path_);
        for (const auto& e : old->entries())
            if (!newNames.count(e.name)) kept.push_back(e);
    }

    quint64 total = 0;
    for (const auto& e : kept)
        total += e.compressedSize;
    for (const auto& p : pending_)
        total += p.expectedSize;
    zipfmt::Meter meter(options_.progress, total);

    const bool split = options_.volumeSize != 0;
    zipvol::Writer out(path_, options_.volumeSize, options_.nextVolume);
    std::vector<ZipEntry> written;
    std::vector<QByteArray> writtenNames;  // as stored: kept members keep their original bytes
    int added = 0;
    try {
        auto buffer = std::make_unique<char[]>(kChunk);
        for (const auto& k : kept) {
            ZipEntry e = k;
            e.flags &= quint16(~kFlagDescriptor);
            // Names are rewritten as flagged UTF-8 from what the reader decoded (its Unicode path field
            // included), so a kept member never loses its real name with the extra fields left behind.
            e.flags = isAscii(e.name) ? quint16(e.flags & ~kFlagUtf8) : quint16(e.flags | kFlagUtf8);
            const QByteArray name = e.name.toUtf8();
            const QByteArray header = localHeader(e, name);
            out.keepTogether(header.size());
            e.disk = out.disk();
            e.localOffset = out.offset();
            out.write(header);
            meter.startFile(e.compressedSize);
            quint64 pos = old->dataPosition(k);
            for (quint64 left = e.compressedSize; left > 0;) {
                const qint64 n = qint64(std::min<quint64>(left, kChunk));
                old->readRaw(pos, buffer.get(), n);
                out.write(buffer.get(), n);
                pos += quint64(n);
                left -= quint64(n);
                meter.advance(quint64(n));
            }
            meter.endFile();
            written.push_back(e);
            writtenNames.push_back(name);
        }
        for (size_t i = 0; i < pending_.size(); ++i) {
            const Pending& p = pending_[i];
            bool later = false;  // a later addition of the same name replaces this one
            for (size_t j = i + 1; j < pending_.size() && !later; ++j)
                later = pending_[j].name == p.name;
            if (later) continue;

            ZipEntry e;
            e.name = p.name;
            // Unix host with a plain rw-r--r-- file: unzip then takes the names as they are (a DOS host
            // would make it translate them from an OEM code page) and creates readable files.
            e.versionMadeBy = (3 << 8) | kVersionNeeded;
            e.externalAttributes = (0100644u << 16) | 0x20;
            e.method = options_.level == 0 ? 0 : 8;
            e.flags = isAscii(p.name) ? 0 : kFlagUtf8;
            if (split) e.flags |= kFlagDescriptor;
            e.modified = p.modified;
            const QByteArray name = p.name.toUtf8();
            if (name.size() > 0xFFFF) tooLarge(p.name);

            const QByteArray header = localHeader(e, name);
            out.keepTogether(header.size());
            e.disk = out.disk();
            e.localOffset = out.offset();
            out.write(header);
            {
                // Opened only now and closed before the next member: what it holds is held no longer.
                const std::unique_ptr<ZipSource> source = p.open();
                meter.startFile(source->size());
                MemberSink sink(out, e, options_.level);
                for (;;) {
                    const qint64 n = source->read(buffer.get(), kChunk);
                    sink.feed(buffer.get(), n, n == 0);
                    meter.advance(quint64(n));
                    if (n == 0) break;
                }
                sink.close();
            }
            meter.endFile();
            if (split) {
                QByteArray d;
                put32(d, kDescriptorSig);
                put32(d, e.crc);
                put32(d, quint32(e.compressedSize));
                put32(d, quint32(e.size));
                out.write(d);
            } else {
                QByteArray fix;
                put32(fix, e.crc);
                put32(fix, quint32(e.compressedSize));
                put32(fix, quint32(e.size));
                out.patch(e.disk, e.localOffset + 14, fix);
            }
            if (e.localOffset > kMax32) tooLarge(path_);
            written.push_back(e);
            writtenNames.push_back(name);
            ++added;
        }
        if (written.size() > 0xFFFF) tooLarge(path_);

        // The directory goes after the members; only its first header must start a volume's run.
        QByteArray dir;
        for (size_t i = 0; i < written.size(); ++i)
            dir.append(centralHeader(written[i], writtenNames[i]));
        const quint32 dirDisk = [&] {
            out.keepTogether(std::min<qint64>(dir.size(), kCentralHeaderSize + 0xFFFF));
            return out.disk();
        }();
        const quint64 dirOffset = out.offset();
        if (dirOffset > kMax32) tooLarge(path_);
        out.write(dir);
        out.keepTogether(kEndSize);
        QByteArray end;
        put32(end, kEndSig);
        put16(end, quint16(out.disk()));
        put16(end, quint16(dirDisk));
        // Entries whose directory record lies on the last volume; all of them unless the directory spans.
        put16(end, dirDisk == out.disk() ? quint16(written.size()) : 0);
        put16(end, quint16(written.size()));
        put32(end, quint32(dir.size()));
        put32(end, quint32(dirOffset));
        put16(end, 0);
        out.write(end);
        old.reset();
        out.finish();
    } catch (...) {
        out.abort();
        throw;
    }
    return added;
}

}  // namespace dv
