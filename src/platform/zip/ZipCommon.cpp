#include <QFileInfo>
#include <QRegularExpression>

#include "platform/zip/Zip.h"
#include "platform/zip/ZipFormat.h"

namespace dv {

// The message is kept as UTF-8 inside std::runtime_error, and message() decodes it back, so
// accented texts survive the round trip.
ZipError::ZipError(ZipErrorKind kind, const QString& message)
    : std::runtime_error(message.toStdString()), kind_(kind) {}

ZipCancelled::ZipCancelled()
    : ZipError(ZipErrorKind::Cancelled, QStringLiteral("A műveletet a felhasználó megszakította.")) {}

// Example: ("d/save.zip", 3) gives suffix "zip", stem "d/save" and "d/save.003". A path without a
// suffix just gains ".002" and so on, and disk 1 or less returns the path unchanged. QFileInfo's
// suffix is only the part after the last dot, so "a.tar.gz" becomes "a.tar.002".
QString ZipVolumeName(const QString& archivePath, int diskNumber) {
    if (diskNumber <= 1) return archivePath;
    const QString suffix = QFileInfo(archivePath).suffix();
    const QString stem =
        suffix.isEmpty() ? archivePath : archivePath.left(archivePath.size() - suffix.size() - 1);
    return stem + QStringLiteral(".%1").arg(diskNumber, 3, 10, QLatin1Char('0'));
}

namespace {

// Iterative matcher with back-tracking to the last star: linear in practice, no recursion blow-up.
bool matchChars(const QString& mask, const QString& text, Qt::CaseSensitivity cs) {
    // m and t walk the mask and the text. starM and starT remember the last star and where its
    // match currently ends in the text, so a failed match resumes from there instead of recursing.
    qsizetype m = 0, t = 0, starM = -1, starT = 0;
    auto same = [cs](QChar a, QChar b) {
        // Case-insensitive mode compares case-folded characters.
        return cs == Qt::CaseSensitive ? a == b : a.toCaseFolded() == b.toCaseFolded();
    };
    while (t < text.size()) {
        if (m < mask.size() &&
            (mask[m] == QLatin1Char('?') || (mask[m] != QLatin1Char('*') && same(mask[m], text[t])))) {
            ++m;
            ++t;
        } else if (m < mask.size() && mask[m] == QLatin1Char('*')) {
            // A star first matches nothing: it is remembered, and the next mask character is tried
            // at the same text position.
            starM = m++;
            starT = t;
        } else if (starM >= 0) {
            // On a mismatch after a star, the star takes one more text character and the rest is
            // retried. Example: mask "*.txt", text "a.txt": '.' fails against 'a', so the star
            // takes "a" and ".txt" then matches.
            m = starM + 1;
            t = ++starT;
        } else {
            // There is no star to fall back on, so the text cannot match.
            return false;
        }
    }
    // Once the text is used up, only trailing stars may remain; for example, "ab*" matches "ab".
    while (m < mask.size() && mask[m] == QLatin1Char('*'))
        ++m;
    return m == mask.size();
}

}  // namespace

bool ZipMaskMatches(const QString& mask, const QString& text, Qt::CaseSensitivity cs) {
    return matchChars(mask, text, cs);
}

bool ZipMaskMatchesAny(const QStringList& masks, const QString& text, Qt::CaseSensitivity cs) {
    for (const auto& m : masks)
        if (ZipMaskMatches(m, text, cs)) return true;
    return false;
}

bool ZipEntry::isDirectory() const {
    // Bit 0x10 is the MS-DOS directory attribute in the low byte of the external attributes.
    const bool dosDir = (externalAttributes & 0x10) != 0;
    return name.endsWith(QLatin1Char('/')) || dosDir;
}

bool ZipEntry::isSymlink() const {
    // The high byte of versionMadeBy is the host system. Under the 0170000 file-type mask, the
    // mode value 0120000 marks a symbolic link.
    const int host = versionMadeBy >> 8;
    const quint32 mode = externalAttributes >> 16;
    // Unix (3) and macOS (19) keep the file mode in the high half.
    return (host == 3 || host == 19) && (mode & 0170000) == 0120000;
}

QString ZipEntry::baseName() const {
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Backslashes count as separators too. With no separator, lastIndexOf gives -1 and the whole
    // name is returned.
    return n.mid(n.lastIndexOf(QLatin1Char('/')) + 1);
}

QString ZipEntry::safeBaseName() const {
    // refuse always throws; its QString return type only lets each check read as a return
    // statement.
    auto refuse = [this](const char* why) -> QString {
        throw ZipError(
            ZipErrorKind::UnsafeName,
            QStringLiteral("Nem biztonságos név a mentésben (%1): %2").arg(QString::fromUtf8(why), name));
    };
    if (isSymlink()) return refuse("hivatkozás");
    if (isDirectory()) return refuse("könyvtár");
    QString n = name;
    // The checks run on a copy with backslashes turned into slashes, so "..\a" is caught like
    // "../a".
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (n.startsWith(QLatin1Char('/'))) return refuse("abszolút útvonal");
    // A second character ':' means a drive path such as "C:x".
    if (n.size() >= 2 && n[1] == QLatin1Char(':')) return refuse("meghajtó");
    // Only a whole ".." component is refused; "a..b" passes.
    for (const auto& part : n.split(QLatin1Char('/')))
        if (part == QLatin1String("..")) return refuse("..");
    for (QChar c : n)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return refuse("vezérlőkarakter");
    const QString base = baseName();
    // A base name of "" or "." would name the folder itself.
    if (base.isEmpty() || base == QLatin1String(".")) return refuse("üres név");
    return base;
}

namespace zipfmt {

void toDos(const QDateTime& t, quint16& dosTime, quint16& dosDate) {
    // An invalid time stamp is written as the earliest DOS date.
    QDateTime local = t.isValid() ? t.toLocalTime() : QDateTime(QDate(1980, 1, 1), QTime(0, 0));
    QDate d = local.date();
    QTime tm = local.time();
    // The year is stored in seven bits counted from 1980, so it can only hold 1980..2107; outside
    // that range the earliest or latest stamp is used.
    if (d.year() < 1980) {
        d = QDate(1980, 1, 1);
        tm = QTime(0, 0);
    } else if (d.year() > 2107) {
        d = QDate(2107, 12, 31);
        tm = QTime(23, 59, 58);
    }
    dosDate = quint16(((d.year() - 1980) << 9) | (d.month() << 5) | d.day());
    // Seconds are halved: 13:45:31 stores 15 and reads back as 13:45:30.
    dosTime = quint16((tm.hour() << 11) | (tm.minute() << 5) | (tm.second() / 2));
}

QDateTime fromDos(quint16 dosTime, quint16 dosDate) {
    QDate d(1980 + (dosDate >> 9), (dosDate >> 5) & 0x0F, dosDate & 0x1F);
    QTime t((dosTime >> 11) & 0x1F, (dosTime >> 5) & 0x3F, (dosTime & 0x1F) * 2);
    // A zero or out-of-range month or day gives an invalid date, which is returned as a null
    // QDateTime. A bad time, such as a seconds field of 30 (60 s), falls back to midnight.
    if (!d.isValid()) return {};
    return QDateTime(d, t.isValid() ? t : QTime(0, 0));
}

}  // namespace zipfmt
}  // namespace dv
