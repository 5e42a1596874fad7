#pragma once
// Field types of the table engine. The numbers are the type codes that callers pass to the work-table
// creation (string 1, small integer 2, integer 3, float 6, date 9), so they must not change.

#include <QString>
#include <cstdint>

namespace dv {

enum class FieldType : std::uint8_t {
    Unknown = 0,
    String = 1,
    SmallInt = 2,
    Integer = 3,
    Word = 4,
    Boolean = 5,
    Float = 6,
    Currency = 7,  // money
    BCD = 8,
    Date = 9,
    Time = 10,
    DateTime = 11,
    Bytes = 12,
    VarBytes = 13,
    AutoInc = 14,
    Blob = 15,
    Memo = 16,
};

// The types that hold a number: whole numbers, fractions and money. The data module compares them as
// numbers, the grid export writes them as number cells and the grid search totals them. Boolean and
// the date types are stored as numbers too but are not quantities, so they are not listed here.
constexpr bool IsNumericFieldType(FieldType t) {
    switch (t) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::Word:
        case FieldType::Float:
        case FieldType::Currency:
        case FieldType::BCD:
        case FieldType::AutoInc:
            return true;
        default:
            return false;
    }
}

// Read access to one field of the current record, as the export helpers and copy routines need it.
// The table engine's fields, the in-memory table's fields and small test fakes implement it.
class FieldAccess {
public:
    virtual ~FieldAccess() = default;
    virtual QString fieldName() const = 0;
    virtual FieldType dataType() const = 0;
    virtual bool isNull() const = 0;
    // NULL reads as the empty text, 0, 0.0 or the empty date (0).
    virtual QString asString() const = 0;
    virtual std::int64_t asInteger() const = 0;
    virtual double asFloat() const = 0;
    virtual double asDateTime() const = 0;  // days since 1899-12-30, 0 = empty
};

}  // namespace dv
