#pragma once
// Reading and writing the fields of one sheet row by name, as the derived rows do: an empty number
// reads 0, a date reads as its day number, and a field the company's table does not carry reads empty
// and takes nothing. Shared by the derived rows' sources only.

#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>
#include <stdexcept>

#include "core/LegalRates.h"
#include "monthly/DerivedRows.h"
#include "platform/base/Rounding.h"
#include "platform/db/Values.h"

namespace dv::derived {

// "S" + row + column: S(301, 'B') is "S301B".
inline QString S(int row, char column) {
    // Each name is built once: the derived rows of every person ask for the same few hundred fields.
    thread_local QHash<int, QString> names;
    const int key = row * 256 + static_cast<unsigned char>(column);
    auto it = names.constFind(key);
    if (it == names.constEnd()) it = names.insert(key, QStringLiteral("S%1%2").arg(row).arg(QLatin1Char(column)));
    return *it;
}

class RowView {
public:
    RowView(SheetRows& table, size_t row) : table_(&table), row_(row) {}

    bool has(const QString& f) const { return table_->schema->has(f); }
    QVariant raw(const QString& f) const { return table_->value(row_, f); }
    bool isEmpty(const QString& f) const {
        const QVariant v = raw(f);
        return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
    }
    long long num(const QString& f) const {
        const int i = table_->schema->indexOf(f);
        return i < 0 ? 0 : SheetNumber(table_->schema->fields[size_t(i)], cells()[size_t(i)]);
    }
    QString text(const QString& f) const { return raw(f).toString(); }

    void setNum(const QString& f, long long value) {
        const int i = table_->schema->indexOf(f);
        if (i < 0) return;
        cells()[size_t(i)] = StoredNumber(table_->schema->fields[size_t(i)], value);
    }
    // A date by its day number; 0 empties the field.
    void setDate(const QString& f, DateTime day) {
        const int i = table_->schema->indexOf(f);
        if (i < 0) return;
        const FieldDef& def = table_->schema->fields[size_t(i)];
        if (day == 0) {
            cells()[size_t(i)] = QVariant();
        } else if (def.type == FieldType::Date || def.type == FieldType::String) {
            cells()[size_t(i)] = IsoDateText(day);
        } else {
            cells()[size_t(i)] = StoredNumber(def, static_cast<long long>(day));
        }
    }
    // Text as it is; into a number field it goes as the number it spells. Empty text empties the field.
    void setText(const QString& f, const QString& value) {
        const int i = table_->schema->indexOf(f);
        if (i < 0) return;
        const FieldDef& def = table_->schema->fields[size_t(i)];
        if (value.trimmed().isEmpty())
            cells()[size_t(i)] = QVariant();
        else if (def.type == FieldType::String)
            cells()[size_t(i)] = def.size > 0 ? value.left(def.size) : value;
        else
            cells()[size_t(i)] = StoredNumber(def, value.trimmed().toLongLong());
    }
    void copy(const QString& f, const QVariant& value) {
        const int i = table_->schema->indexOf(f);
        if (i < 0) return;
        cells()[size_t(i)] = value;
    }
    void clear(const QString& f) { copy(f, QVariant()); }

private:
    SheetRow& cells() const { return table_->rows[row_]; }
    SheetRows* table_;
    size_t row_;
};

// The first row of a sheet, when the person has one.
inline std::optional<RowView> FirstRow(SheetRows& table) {
    if (table.rows.empty()) return std::nullopt;
    return RowView(table, 0);
}

// Amount × rate, in whole forints, halves away from zero.
inline long long Rated(long long amount, const Fraction& rate) {
    return (Fraction(amount) * rate).roundHalfAway();
}
inline long long Divided(long long amount, const Fraction& divisor) {
    if (divisor == Fraction(0)) throw std::runtime_error("Nullával való osztás!");
    return (Fraction(amount) / divisor).roundHalfAway();
}

// A percentage of the value sets as an exact rate, or the failure that ends the run.
inline Fraction PercentEntry(const std::optional<double>& entry, const char* code) {
    if (!entry)
        throw std::runtime_error(
            QStringLiteral("Az értékkészletben nincs \"0\" típusú \"%1\" érték!").arg(QLatin1String(code)).toStdString());
    return Fraction::FromDouble(*entry) / Fraction(100);
}

inline QString Text(const FieldValues& record, const char* field) {
    return record.value(QLatin1String(field)).toString();
}
inline bool Flag(const FieldValues& record, const char* field) {
    return Text(record, field) == QLatin1String("I");
}
inline double Number(const FieldValues& record, const char* field) {
    return record.value(QLatin1String(field)).toDouble();
}
inline DateTime Day(const FieldValues& record, const char* field) {
    const QVariant v = record.value(QLatin1String(field));
    return v.isNull() ? 0 : SerialFromIso(v.toString());
}

// The insurance relation codes whose persons file sheet 09 whatever their amounts.
inline bool InsuredEmployment(const QString& code) {
    static const QStringList codes = {"30", "34", "35", "37", "39", "53"};
    return codes.contains(code);
}

// ALKMIN1 to ALKMIN4 of a row of sheets 08 to 12.
void PutCommonFields(RowView& row, const FieldValues& employee);
// The row's period (BIZTOL, BIZIG) and the common fields.
void PutPeriodAndCommonFields(RowView& row, DateTime from, DateTime to, const FieldValues& employee);

inline constexpr Fraction kTaxRate = law::kIncomeTax;

}  // namespace dv::derived
