#include "platform/db/WhereClause.h"

#include <QDate>

#include "platform/base/Dates.h"
#include "platform/db/EngineError.h"
#include "platform/db/Query.h"

namespace dv {

void BindTyped(Param& p, FieldType type, const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        p.clear();
        return;
    }
    switch (type) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::Word:
        case FieldType::AutoInc:
            p.setAsInteger(value.toLongLong());
            break;
        case FieldType::Float:
        case FieldType::BCD:
            p.setAsFloat(value.toDouble());
            break;
        case FieldType::Currency:
            p.setAsCurrency(value.toDouble());
            break;
        case FieldType::Boolean:
            p.setAsBoolean(value.toBool());
            break;
        case FieldType::Date:
            p.setAsDate(value.toDouble());
            break;
        case FieldType::Time:
        case FieldType::DateTime:
            p.setAsDateTime(value.toDouble());
            break;
        default:
            p.setAsString(value.toString());
            break;
    }
}

void BindVariant(Param& p, const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Bool:
            p.setAsBoolean(value.toBool());
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Short:
            p.setAsInteger(value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            p.setAsFloat(value.toDouble());
            break;
        case QMetaType::QDate: {
            const QDate d = value.toDate();
            p.setAsDate(EncodeDate(d.year(), d.month(), d.day()));
            break;
        }
        default:
            if (!value.isValid() || value.isNull())
                p.clear();
            else
                p.setAsString(value.toString());
            break;
    }
}

PrefixSearch FindPrefix(DataSet& data, const QString& field, const QString& text) {
    try {
        return data.locate(field, QVariant(text), LocateOptions{.caseInsensitive = true, .partialKey = true})
                   ? PrefixSearch::Found
                   : PrefixSearch::NotFound;
    } catch (const EngineError& e) {
        if (e.code() == EngineCode::ConvertError) return PrefixSearch::NotAValue;
        throw;
    }
}

}  // namespace dv
