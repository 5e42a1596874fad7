#include "monthly/PersonSheets.h"

#include <QStringList>
#include <limits>

#include "core/Catalogue.h"
#include "platform/base/Rounding.h"
#include "platform/db/Database.h"
#include "platform/db/Values.h"

namespace dv {

const std::array<QString, kSheetCount>& SheetBases() {
    static const std::array<QString, kSheetCount> bases = {
        QStringLiteral("MAB04"), QStringLiteral("MAB04a"), QStringLiteral("MAB05"),  QStringLiteral("MAB06"),
        QStringLiteral("MAB07"), QStringLiteral("MAB08"),  QStringLiteral("MAB09"),  QStringLiteral("MAB09a"),
        QStringLiteral("MAB10"), QStringLiteral("MAB11"),  QStringLiteral("MAB12"),  QStringLiteral("MAB13")};
    return bases;
}

int SheetIndex(const QString& base) {
    const auto& bases = SheetBases();
    for (size_t i = 0; i < bases.size(); ++i)
        if (bases[i] == base) return int(i);
    return -1;
}

SheetSchema DescribeSheetTable(Database& db, const QString& base, const QString& companyCode) {
    SheetSchema s;
    s.base = base;
    s.table = CompanyTableName(base, companyCode);
    s.fields = db.describeTable(s.table).fields;
    QStringList names, marks;
    for (size_t i = 0; i < s.fields.size(); ++i) {
        s.byName.insert(s.fields[i].name, int(i));
        names << QuoteIdentifier(s.fields[i].name);
        marks << QStringLiteral("?");
    }
    s.insertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(QuoteIdentifier(s.table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    return s;
}

SheetRow& SheetRows::appendKeyed(const SheetKey& key) {
    SheetRow row(schema->fields.size());
    const auto put = [&](const char* name, const QVariant& v) {
        if (const int i = schema->indexOf(QLatin1String(name)); i >= 0) row[size_t(i)] = v;
    };
    put("TORZSSZAM", key.torzsszam);
    put("ADOSZAM", key.adoszam.isEmpty() ? QVariant() : QVariant(key.adoszam));
    put("HONAP", key.month);
    put("JELLEG", key.kind);
    put("TOL", key.tol);
    put("IG", key.ig);
    rows.push_back(std::move(row));
    return rows.back();
}

QVariant SheetRows::value(size_t row, const QString& field) const {
    const int i = schema->indexOf(field);
    if (i < 0 || row >= rows.size()) return {};
    return rows[row][size_t(i)];
}

long long SheetNumber(const FieldDef& def, const QVariant& stored) {
    if (stored.isNull()) return 0;
    if (def.type == FieldType::Date) return static_cast<long long>(SerialFromIso(stored.toString()));
    if (def.type == FieldType::Float) return RoundHalfAway(stored.toDouble());
    return stored.toString().trimmed().toLongLong();
}

QVariant StoredNumber(const FieldDef& def, long long value) {
    switch (def.type) {
        case FieldType::Date:
            return value == 0 ? QVariant() : QVariant(IsoDateText(double(value)));
        case FieldType::Float:
            return double(value);
        case FieldType::SmallInt:
            if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
                throw IntOverflowError();
            return value;
        case FieldType::String:
            return QString::number(value).left(def.size > 0 ? def.size : 255);
        default:
            // The sheets' whole amounts are 32-bit integers; a sum beyond them ends the run.
            if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
                throw IntOverflowError();
            return value;
    }
}

namespace {

bool IsEmptyValue(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

}  // namespace

void AddSheetValue(const QString& field, SheetRows& table, const SheetKey& key, RowMode mode, long double factor,
                   SheetOp op, SourceType source, const QVariant& value) {
    if (IsEmptyValue(value)) return;
    const int column = table.schema->indexOf(field);
    if (column < 0) return;
    SheetRow* row = nullptr;
    if (mode == RowMode::FirstRow) {
        if (!table.rows.empty()) row = &table.rows.front();
    } else {
        for (SheetRow& r : table.rows)
            if (r[size_t(column)].isNull()) {
                row = &r;
                break;
            }
    }
    if (!row) row = &table.appendKeyed(key);
    const FieldDef& def = table.schema->fields[size_t(column)];
    QVariant& target = (*row)[size_t(column)];
    if (source == SourceType::Text) {
        const QString text = value.toString();
        target = text.isEmpty() ? QVariant() : QVariant(def.size > 0 ? text.left(def.size) : text);
        return;
    }
    const long long rounded = RoundHalfAway(value.toDouble() * factor);
    long long result = rounded;
    if (op == SheetOp::Add) result = SheetNumber(def, target) + rounded;
    if (op == SheetOp::Subtract) result = SheetNumber(def, target) - rounded;
    if (def.type == FieldType::Date && result == 0) {
        target = QVariant();
        return;
    }
    target = StoredNumber(def, result);
}

}  // namespace dv
