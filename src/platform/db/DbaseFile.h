#pragma once
// A reader of dBase III and IV table files (.dbf), the data files of the other payroll program that a
// new user's companies are imported from. The whole file is read and checked before a single value is
// handed out: these files come from outside, so every count and length of the header is checked
// against the file's own size, and a damaged file is refused with a Hungarian message instead of being
// half read. Only a regular file is read (a device or a pipe behind the name is refused), and never more
// of it than its header announces. Texts are code page 852, or Windows-1250 when the header's language
// driver byte says so; a file whose byte names another code page is refused rather than read into wrong
// letters. A byte that names none, and 0x00 to 0x03, which DOS-era tools wrote whatever the texts were
// in, leave the texts code page 852.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <stdexcept>
#include <vector>

namespace dv {

// A file that is no dBase table or is damaged; the message names the file and the fault.
class DbaseError : public std::runtime_error {
public:
    explicit DbaseError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

struct DbaseField {
    QString name;    // upper case as stored, at most 10 characters
    char type = 0;   // 'C' character, 'N' / 'F' number, 'D' date, 'L' logical, 'M' memo (not read)
    int length = 0;  // bytes in the record
    int decimals = 0;
    int offset = 0;  // from the record's start (the deletion flag is byte 0)
    bool isText() const { return type == 'C'; }
};

class DbaseFile {
public:
    static constexpr qint64 kMaxFileSize = 256LL * 1024 * 1024;

    // Reads and checks a file. Throws DbaseError.
    static DbaseFile read(const QString& path);
    // Checks bytes already in memory; Name only labels the messages. Throws DbaseError.
    static DbaseFile parse(const QByteArray& bytes, const QString& name);

    const std::vector<DbaseField>& fields() const { return fields_; }
    // The field's index by name (any letter case), or -1.
    int fieldIndex(const QString& name) const;
    // Every record the header announces, deleted ones included.
    int recordCount() const { return recordCount_; }
    bool isDeleted(int record) const;

    // The field's bytes as stored.
    QByteArray raw(int record, int field) const;
    // Character fields: the text decoded from the file's code page with its blanks kept. Other fields: their
    // bytes as text, blanks trimmed.
    QString text(int record, int field) const;
    // By type: text (QString, blanks kept); number (double), null when blank or no number; date as
    // days since 1899-12-30 (double), null when blank or no date; logical (bool), null when unknown.
    // Memo fields give null: their texts live in another file that is not read.
    QVariant value(int record, int field) const;

private:
    const char* recordStart(int record) const;

    QString name_;
    QByteArray data_;
    std::vector<DbaseField> fields_;
    int recordCount_ = 0;
    int headerLength_ = 0;
    int recordLength_ = 0;
    bool windows1250_ = false;  // else code page 852
};

// The numbers of a dBase numeric field: blanks around it, "." or "," as the decimal sign. nullopt-like
// invalid QVariant when there is no number.
QVariant ParseDbaseNumber(const QString& text);

}  // namespace dv
