#pragma once
// Rows of a table read whole for a file writer: the table's fields in their stored order with their
// declared types, and the values as stored. A value can be handed to the field formatters of the
// export files as a field of its type.

#include <QString>
#include <QVariant>
#include <vector>

#include "platform/db/FieldType.h"
#include "platform/db/Schema.h"

namespace dv {

class Database;

struct StoredRows {
    std::vector<FieldDef> fields;
    std::vector<std::vector<QVariant>> rows;

    int indexOf(const QString& field) const;  // -1 when the table has no such field
    bool empty() const { return rows.empty(); }
    // The stored value; null when the row or the field is not there.
    QVariant value(size_t row, const QString& field) const;
    // Text as stored, whole numbers in decimal; the empty text for null.
    QString text(size_t row, const QString& field) const;
    // A date field's day number; 0 when empty.
    double date(size_t row, const QString& field) const;
};

// The rows of `table` that the condition keeps ("HONAP = ? AND JELLEG = ?", values bound in order), in
// the given order. Table and field names are checked identifiers.
StoredRows ReadStoredRows(Database& db, const QString& table, const QString& condition,
                          const std::vector<QVariant>& values, const QString& order);

// The same read made again and again with other values (a writer's reads person by person): the
// table's description and the statement's text are made once, not for every read.
class StoredRowsReader {
public:
    StoredRowsReader(Database& db, const QString& table, const QString& condition, const QString& order);
    StoredRows read(const std::vector<QVariant>& values) const;

private:
    Database* db_;
    std::vector<FieldDef> fields_;
    QString sql_;
};

// One stored value seen as a field of its declared type.
class StoredField : public FieldAccess {
public:
    StoredField(const FieldDef& def, const QVariant& value) : def_(def), value_(value) {}
    QString fieldName() const override { return def_.name; }
    FieldType dataType() const override { return def_.type; }
    bool isNull() const override { return value_.isNull() || !value_.isValid(); }
    QString asString() const override;
    std::int64_t asInteger() const override;
    double asFloat() const override;
    double asDateTime() const override;

private:
    const FieldDef& def_;
    QVariant value_;
};

}  // namespace dv
