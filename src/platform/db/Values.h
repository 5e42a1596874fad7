#pragma once
// How field values are held and stored. A record is a vector of QVariant holding exactly what the
// database holds: null, qint64, double, QString (text, and dates/times as ISO text) or QByteArray.
// The fields convert on reading and writing, so a record moves between the database and a cursor
// without conversion.

#include <QString>
#include <QVariant>
#include <vector>

#include "platform/db/FieldType.h"

namespace dv {

using Row = std::vector<QVariant>;

// Declared SQL type of a field: "CHAR(30)", "SMALLINT", "INT", "FLOAT", "MONEY", "DATE" ...
QString SqlTypeFor(FieldType type, int size);
// The field type and text size a declared SQL type stands for ("CHAR(6)" -> String, 6).
// Unknown types read as String without a size.
FieldType FieldTypeFromSql(const QString& declared, int* size);

bool IsIntegerType(FieldType t);
bool IsFloatType(FieldType t);
bool IsTextType(FieldType t);

// Day serials (days since 1899-12-30, fraction = time of day) and the ISO texts stored for them.
QString IsoDateText(double serial);         // "2016-01-31"
QString IsoTimeText(double serial);         // "08:30:00", from the fraction
QString IsoDateTimeText(double serial);     // "2016-01-31 08:30:00"
double SerialFromIso(const QString& text);  // any of the three forms; 0 for text that is none

// Compares two stored values the way the engine orders them: nulls first, numbers by value, text byte
// by byte (case-insensitively when asked). Returns <0, 0, >0.
int CompareValues(const QVariant& a, const QVariant& b, bool caseInsensitive = false);

// QVariant::isNull and QVariant::typeId as Qt answers them, inline: the working copy and the save ask
// them for every value of every row, and Qt's own are calls into the library.
inline bool IsNullValue(const QVariant& v) {
    const QVariant::DataPtr& d = v.data_ptr();
    if (d.is_null || d.packedType == 0) return true;
    return (d.type().flags() & QMetaType::IsPointer) && *static_cast<void* const*>(d.storage()) == nullptr;
}
inline int TypeIdOf(const QVariant& v) {
    return v.data_ptr().typeId();
}

}  // namespace dv
