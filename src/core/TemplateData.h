#pragma once
// The rows delivered with a new year database (value sets, calendar, pay elements ...), kept as
// readable tab-separated text files under data/template/ and compiled into the program.
//
// File format: UTF-8; lines starting with '#' and empty lines are ignored; the first other line
// names the fields, separated by tabs; every further line is one row, cells separated by tabs, in the
// header's order. An empty cell (or a missing trailing cell) is an empty value (NULL). Numbers use
// '.' as the decimal point; dates are "YYYY.MM.DD"; times "HH:MM" or "HH:MM:SS".
// Every row is checked against the catalogue; the first fault stops the load with a message that
// names the file and the line.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>
#include <vector>

#include "platform/db/FieldType.h"

namespace dv {

class Table;

class TemplateDataError : public std::runtime_error {
public:
    explicit TemplateDataError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

struct TemplateValue {
    QString field;  // the catalogue's spelling
    FieldType type = FieldType::String;
    // Null for an empty cell. String: QString; SmallInt/Integer: qlonglong; Float: double;
    // Date: double (days since 1899-12-30); Time: double (fraction of a day).
    QVariant value;
};

struct TemplateRow {
    int line = 0;                       // line number in the file, from 1
    std::vector<TemplateValue> values;  // in the header's order

    // The value of a field (case-insensitive), or a null QVariant when the row has no such field.
    QVariant value(const QString& field) const;
    QString text(const QString& field) const { return value(field).toString(); }
};

struct TemplateTable {
    QString base;      // catalogue base name
    QString fileName;  // as named in messages, e.g. "data/template/Jogcim.tsv"
    QStringList fields;
    std::vector<TemplateRow> rows;
};

// Reads the delivered file of a table (":/template/<Base>.tsv"). A table without a delivered file
// starts empty: the result has no fields and no rows. Each file is parsed once a run and kept.
const TemplateTable& LoadTemplateRows(const QString& base);
// The rows of a delivered file whose `field` holds one of `values`, parsed alone: the other lines are
// passed over unread (a step that needs a few rows of a large file). Line numbers are the file's.
TemplateTable LoadTemplateRowsWhere(const QString& base, const QString& field, const QStringList& values);
// Parses the text of one file; the work of LoadTemplateRows, open to tests.
TemplateTable ParseTemplateRows(const QString& base, const QString& fileName, const QByteArray& text);
// Tables that have a delivered file.
QStringList DeliveredTemplateTables();

// Appends the delivered row to the open table and posts it: an empty cell clears its field, a date or
// time goes in as a day number, any other value as it is.
void AppendTemplateRow(Table& table, const TemplateRow& row);

}  // namespace dv
