#pragma once
// Internal: an archive as a sequence of volumes. The writer cuts the byte stream at the volume size and
// asks for each next volume; the reader joins the volumes back into one logical stream.

#include <QFile>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/files/WholeFile.h"
#include "platform/zip/Zip.h"

namespace dv::zipvol {

class Writer {
public:
    // volumeSize 0: one file. Every volume goes to a temporary file that replaces its target only when
    // complete, so an old archive of the same name stays readable until then.
    Writer(QString path, quint64 volumeSize, ZipNextVolume nextVolume);
    ~Writer();

    void write(const char* data, qint64 size);
    void write(const QByteArray& data) { write(data.constData(), data.size()); }
    // Makes sure the next `size` bytes land in one volume (headers are never cut in two).
    void keepTogether(qint64 size);
    quint32 disk() const { return disk_; }
    quint64 offset() const { return offset_; }
    // Overwrites bytes already written; possible only inside the current volume.
    bool patch(quint32 disk, quint64 offset, const QByteArray& bytes);
    bool split() const { return volumeSize_ != 0; }
    void finish();
    // Removes whatever was written (the volumes already completed included).
    void abort();

private:
    void openVolume(const QString& name);
    void nextVolume();
    template <typename F>
    void checked(F&& step);

    QString path_;
    quint64 volumeSize_;
    ZipNextVolume next_;
    std::unique_ptr<WholeFileWriter> file_;
    QStringList completed_;
    quint32 disk_ = 0;
    quint64 offset_ = 0;
    bool finished_ = false;
};

class Reader {
public:
    // Opens the first volume and, when it does not end with the archive's end record, the next ones.
    Reader(const QString& path, const ZipNextVolume& nextVolume);

    quint32 volumeCount() const { return quint32(volumes_.size()); }
    // End record position in the last volume and the bytes from there on.
    QByteArray endRecord() const { return endRecord_; }
    // Logical position of (volume, offset); throws a format error when outside the archive.
    quint64 position(quint32 disk, quint64 offset) const;
    quint64 totalSize() const { return starts_.back(); }
    // Reads exactly `size` bytes from a logical position, across volume boundaries.
    void readAt(quint64 pos, char* data, qint64 size);
    QByteArray readAt(quint64 pos, qint64 size);
    const QString& path() const { return path_; }

private:
    struct Volume {
        QString name;
        std::unique_ptr<QFile> file;
        quint64 size = 0;
    };
    static qint64 findEnd(QFile& f, QByteArray& record);

    QString path_;
    std::vector<Volume> volumes_;
    std::vector<quint64> starts_;  // logical start of each volume, plus the total at the end
    QByteArray endRecord_;
};

}  // namespace dv::zipvol
