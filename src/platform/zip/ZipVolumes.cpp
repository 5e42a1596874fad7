#include "platform/zip/ZipVolumes.h"

#include <algorithm>

#include "platform/zip/ZipFormat.h"

namespace dv::zipvol {

namespace {

[[noreturn]] void ioError(const QString& what, const QString& name, const QString& detail) {
    throw ZipError(ZipErrorKind::Io, QStringLiteral("%1: %2 (%3)").arg(what, name, detail));
}

[[noreturn]] void damaged(const QString& name) {
    throw ZipError(ZipErrorKind::Format, QStringLiteral("A zip fájl sérült vagy nem teljes: %1").arg(name));
}

}  // namespace

Writer::Writer(QString path, quint64 volumeSize, ZipNextVolume nextVolume)
    : path_(std::move(path)), volumeSize_(volumeSize), next_(std::move(nextVolume)) {
    openVolume(path_);
}

Writer::~Writer() = default;  // an unfinished volume's temporary file is removed

void Writer::openVolume(const QString& name) {
    try {
        file_ = std::make_unique<WholeFileWriter>(name);
    } catch (const FileWriteError& e) {
        ioError(QStringLiteral("A fájl nem hozható létre"), name, e.reason());
    }
}

// A write error keeps the wording of the archive's other errors and its kind.
template <typename F>
void Writer::checked(F&& step) {
    const QString name = file_->path();
    try {
        step();
    } catch (const FileWriteError& e) {
        ioError(QStringLiteral("Írási hiba"), name, e.reason());
    }
}

void Writer::nextVolume() {
    const QString done = file_->path();
    checked([&] { file_->commit(); });
    completed_ << done;
    file_.reset();
    QString name = ZipVolumeName(path_, int(disk_) + 2);
    if (next_ && (!next_(int(disk_) + 2, name) || name.isEmpty())) throw ZipCancelled();
    ++disk_;
    offset_ = 0;
    openVolume(name);
}

void Writer::write(const char* data, qint64 size) {
    while (size > 0) {
        if (volumeSize_ && offset_ >= volumeSize_) nextVolume();
        const qint64 n = volumeSize_ ? std::min<qint64>(size, qint64(volumeSize_ - offset_)) : size;
        checked([&] { file_->write(data, n); });
        offset_ += quint64(n);
        data += n;
        size -= n;
    }
}

void Writer::keepTogether(qint64 size) {
    if (volumeSize_ && offset_ > 0 && offset_ + quint64(size) > volumeSize_) nextVolume();
}

bool Writer::patch(quint32 disk, quint64 offset, const QByteArray& bytes) {
    if (disk != disk_ || !file_) return false;
    checked([&] { file_->overwrite(qint64(offset), bytes); });
    return true;
}

void Writer::finish() {
    const QString done = file_->path();
    checked([&] { file_->commit(); });
    completed_ << done;
    file_.reset();
    finished_ = true;
}

void Writer::abort() {
    if (file_) file_->cancel();
    file_.reset();
    for (const auto& name : completed_)
        QFile::remove(name);
    completed_.clear();
}

Reader::Reader(const QString& path, const ZipNextVolume& nextVolume) : path_(path) {
    QString name = path;
    for (int disk = 1;; ++disk) {
        if (disk > 1) {
            name = ZipVolumeName(path, disk);
            if (nextVolume) {
                if (!nextVolume(disk, name) || name.isEmpty()) throw ZipCancelled();
            } else if (!QFile::exists(name)) {
                damaged(path);  // no end record and no further volume: cut short
            }
        }
        Volume v;
        v.name = name;
        v.file = std::make_unique<QFile>(name);
        if (!v.file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            ioError(QStringLiteral("A fájl nem nyitható meg"), name, v.file->errorString());
        v.size = quint64(v.file->size());
        QByteArray record;
        const qint64 end = findEnd(*v.file, record);
        volumes_.push_back(std::move(v));
        if (end >= 0) {
            // The end record names its own volume; anything else is a volume out of place.
            if (zipfmt::get16(record.constData() + 4) != disk - 1) damaged(path);
            endRecord_ = record;
            break;
        }
        if (disk >= 999) damaged(path);
    }
    quint64 at = 0;
    for (const auto& v : volumes_) {
        starts_.push_back(at);
        at += v.size;
    }
    starts_.push_back(at);
}

qint64 Reader::findEnd(QFile& f, QByteArray& record) {
    const qint64 size = f.size();
    if (size < zipfmt::kEndSize) return -1;
    const qint64 tail = std::min<qint64>(size, zipfmt::kEndSize + 0xFFFF);
    if (!f.seek(size - tail)) return -1;
    const QByteArray buf = f.read(tail);
    if (buf.size() != tail) return -1;
    for (qint64 i = tail - zipfmt::kEndSize; i >= 0; --i) {
        const char* p = buf.constData() + i;
        if (zipfmt::get32(p) != zipfmt::kEndSig) continue;
        // Only a record whose comment reaches exactly to the end is the real one.
        if (i + zipfmt::kEndSize + zipfmt::get16(p + 20) != tail) continue;
        record = buf.mid(i);
        return size - tail + i;
    }
    return -1;
}

quint64 Reader::position(quint32 disk, quint64 offset) const {
    if (disk >= volumes_.size() || offset > volumes_[disk].size) damaged(path_);
    return starts_[disk] + offset;
}

void Reader::readAt(quint64 pos, char* data, qint64 size) {
    if (size < 0 || pos + quint64(size) > totalSize()) damaged(path_);
    while (size > 0) {
        const auto it = std::upper_bound(starts_.begin(), starts_.end(), pos);
        const size_t i = size_t(it - starts_.begin()) - 1;
        Volume& v = volumes_[i];
        const quint64 off = pos - starts_[i];
        const qint64 n = std::min<qint64>(size, qint64(v.size - off));
        if (!v.file->seek(qint64(off)) || v.file->read(data, n) != n)
            ioError(QStringLiteral("Olvasási hiba"), v.name, v.file->errorString());
        pos += quint64(n);
        data += n;
        size -= n;
    }
}

QByteArray Reader::readAt(quint64 pos, qint64 size) {
    QByteArray b(size, Qt::Uninitialized);
    readAt(pos, b.data(), size);
    return b;
}

}  // namespace dv::zipvol
