#pragma once
// Types shared by the zip writer and reader: errors, member descriptions, callbacks, masks.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace dv {

enum class ZipErrorKind {
    Io,           // a file could not be opened, read or written
    Format,       // not a zip archive, or a damaged or incomplete one
    Crc,          // a member's data does not match its CRC-32
    Cancelled,    // the user stopped the operation
    UnsafeName,   // a member name that would leave the destination folder
    Unsupported,  // encryption, an unknown method, or sizes beyond the classic format
    TooLarge,     // unpacks to more than the archive can honestly hold, or than the disk can take
};

class ZipError : public std::runtime_error {
public:
    ZipError(ZipErrorKind kind, const QString& message);
    ZipErrorKind kind() const { return kind_; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    ZipErrorKind kind_;
};

// The distinct error of an operation the user cancelled (next-volume prompt or cancel request).
class ZipCancelled : public ZipError {
public:
    ZipCancelled();
};

// Progress and cancel hooks. Percentages run 0..100; filePercent restarts for every member.
struct ZipProgress {
    std::function<void(int percent)> filePercent;
    std::function<void(int percent)> totalPercent;
    // Asked between blocks; true stops the operation with ZipCancelled.
    std::function<bool()> cancelRequested;
};

// Asked before volume `diskNumber` (1-based; 2, 3 … for the writer) is opened. `fileName` holds the
// proposed name and may be changed; false (or an empty name) cancels with ZipCancelled.
using ZipNextVolume = std::function<bool(int diskNumber, QString& fileName)>;

// Name of volume `diskNumber` of a split archive: the first keeps the name, later ones get ".002", ".003" …
// in place of the extension.
QString ZipVolumeName(const QString& archivePath, int diskNumber);

// `*` matches any run of characters (also none), `?` exactly one; the whole text must match.
bool ZipMaskMatches(const QString& mask, const QString& text, Qt::CaseSensitivity cs = Qt::CaseInsensitive);
bool ZipMaskMatchesAny(const QStringList& masks, const QString& text,
                       Qt::CaseSensitivity cs = Qt::CaseInsensitive);

struct ZipEntry {
    QString name;  // as stored, '/' separated
    quint16 versionMadeBy = 0;
    quint16 flags = 0;
    quint16 method = 0;  // 0 stored, 8 deflate
    quint32 crc = 0;
    quint64 compressedSize = 0;
    quint64 size = 0;
    quint32 disk = 0;  // volume of the local header, 0-based
    quint64 localOffset = 0;
    quint32 externalAttributes = 0;
    QDateTime modified;

    bool isDirectory() const;
    bool isSymlink() const;
    bool isEncrypted() const { return flags & 1; }
    // The member's file name without any folder part.
    QString baseName() const;
    // The base name when the member is safe to write into a folder: a regular file whose stored name
    // has no "..", no absolute or drive path, no control characters. Otherwise ZipError(UnsafeName).
    QString safeBaseName() const;
};

}  // namespace dv
