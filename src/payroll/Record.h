#pragma once
// A row of a master table read into memory: the values of its data fields by the table's own field
// names (DG_MHKOD, JC_JARULKOD, EK_ERTEKNUM ...), so steps read the fields the rules name without
// holding a positioned table handle. Reading a name the table does not have raises MissingFieldError;
// NULL reads as the empty text, 0 or the empty date, as a table field does.

#include <QHash>
#include <QString>
#include <QVariant>

#include "platform/base/Dates.h"

namespace dv {

class DataSet;

class Record {
public:
    Record() = default;
    explicit Record(QString table) : table_(std::move(table)) {}
    // The current row of a dataset (lookup fields left out).
    static Record FromCurrent(const DataSet& data, const QString& table);

    const QString& table() const { return table_; }
    bool empty() const { return values_.isEmpty(); }
    bool has(const QString& field) const { return values_.contains(field.toUpper()); }
    bool isNull(const QString& field) const { return value(field).isNull(); }
    QVariant value(const QString& field) const;  // natural type (dates as day serials); null for NULL
    QString text(const QString& field) const;
    double number(const QString& field) const;
    qint64 integer(const QString& field) const;
    DateTime date(const QString& field) const;  // 0 for the empty date

    // For fixtures and for rows built in code.
    void set(const QString& field, const QVariant& value) { values_.insert(field.toUpper(), value); }
    // For readers that resolved the names once: the name is already upper case.
    void reserve(qsizetype n) { values_.reserve(n); }
    void setUpper(const QString& upperField, QVariant value) { values_.insert(upperField, std::move(value)); }

private:
    QString table_;
    QHash<QString, QVariant> values_;
};

}  // namespace dv
