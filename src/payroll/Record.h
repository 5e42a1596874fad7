#pragma once
// A row of a master table read into memory: the values of its data fields by the table's own field
// names (DG_MHKOD, JC_JARULKOD, EK_ERTEKNUM ...), so steps read the fields the rules name without
// holding a positioned table handle. Reading a name the table does not have raises MissingFieldError;
// NULL reads as the empty text, 0 or the empty date, as a table field does.
//
// The values sit in column order (a copy shares them until it is changed); the names and their places
// are shared by every row read through the same statement, and a field constant (SF_OSSZEG, DG_ALAPBER ...) finds its place by the address of
// its text after the first look-up, as a computation reads the same fields of the same rows many times.

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "platform/base/Dates.h"
#include "platform/db/FieldName.h"
#include "platform/db/Values.h"

namespace dv {

class DataSet;

class Record {
public:
    // The upper-case names of a row's values and their places, shared by the rows that have them.
    class Columns {
    public:
        Columns() = default;
        explicit Columns(const std::vector<QString>& upperNames);
        int indexOf(const QString& upperName) const { return index_.value(upperName, -1); }
        int indexOf(const FieldName& name) const;

    private:
        friend class Record;
        QHash<QString, int> index_;
        mutable std::unique_ptr<NameMemo<int>> memo_;  // made on first use
    };

    Record() = default;
    explicit Record(QString table) : table_(std::move(table)) {}
    // Values in the order of `columns` (as many as it names).
    Record(QString table, std::shared_ptr<Columns> columns, std::vector<QVariant> values)
        : table_(std::move(table)),
          columns_(std::move(columns)),
          values_(std::make_move_iterator(values.begin()), std::make_move_iterator(values.end())) {}
    // The current row of a dataset (lookup fields left out).
    static Record FromCurrent(const DataSet& data, const QString& table);

    const QString& table() const { return table_; }
    bool empty() const { return values_.empty(); }
    bool has(const QString& field) const;
    bool has(const FieldName& field) const { return find(field) != nullptr; }
    bool isNull(const QString& field) const { return IsNullValue(at(field)); }
    bool isNull(const FieldName& field) const { return IsNullValue(at(field)); }
    QVariant value(const QString& field) const { return at(field); }  // natural type (dates as day serials)
    QVariant value(const FieldName& field) const { return at(field); }
    QString text(const QString& field) const { return Text(at(field)); }
    QString text(const FieldName& field) const { return Text(at(field)); }
    double number(const QString& field) const { return Number(at(field)); }
    double number(const FieldName& field) const { return Number(at(field)); }
    qint64 integer(const QString& field) const { return Integer(at(field)); }
    qint64 integer(const FieldName& field) const { return Integer(at(field)); }
    DateTime date(const QString& field) const { return Number(at(field)); }  // 0 for the empty date
    DateTime date(const FieldName& field) const { return Number(at(field)); }

    // For fixtures and for rows built in code.
    void set(const QString& field, const QVariant& value);

private:
    // A record holds what the database holds: text, whole numbers and floats are read where they lie,
    // anything else as Qt converts it.
    static QString Text(const QVariant& v) {
        if (IsNullValue(v)) return QString();
        if (TypeIdOf(v) == QMetaType::QString) return *static_cast<const QString*>(v.constData());
        return v.toString();
    }
    static double Number(const QVariant& v) {
        if (IsNullValue(v)) return 0.0;
        if (TypeIdOf(v) == QMetaType::Double) return v.data_ptr().get<double>();
        return v.toDouble();
    }
    static qint64 Integer(const QVariant& v) {
        if (IsNullValue(v)) return 0;
        if (TypeIdOf(v) == QMetaType::LongLong) return v.data_ptr().get<qint64>();
        return v.toLongLong();
    }
    const QVariant* find(const QString& field) const;
    const QVariant* find(const FieldName& field) const;
    const QVariant& at(const QString& field) const;
    const QVariant& at(const FieldName& field) const;

    QString table_;
    std::shared_ptr<Columns> columns_;
    QList<QVariant> values_;  // shared by copies until one of them is set
};

}  // namespace dv
