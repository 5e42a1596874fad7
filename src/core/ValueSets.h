#pragma once
// Reading the value sets: the name of a code of a type, and the settings of type "0" by key. Windows,
// lists and the payroll engine read them here. Every read is one keyed query with bound values on the
// table it is given (the open company's copy, or the common table), so no reader depends on where
// another left a shared cursor or which filter it set, and a change is seen by the next read.
// Codes compare exactly: "a" is not "A", "01" is not "1".

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

#include "platform/base/Rounding.h"

namespace dv {

class Database;

class ValueSets {
public:
    // table: "Ertekkeszlet_<company code>" or "Ertekkeszlet"; checked as an identifier.
    ValueSets(std::shared_ptr<Database> db, QString table);
    // The company's copy in a year's database (its alias or its folder's full path).
    static ValueSets ForCompany(const QString& folder, const QString& companyCode);

    const QString& table() const { return table_; }
    // EK_ERTEKNEV of (type, code); nullopt when the type has no such code.
    std::optional<QString> codeName(const QString& type, const QString& code) const;
    // The name, or the empty text when the code does not exist (what a name label shows).
    QString codeNameOrEmpty(const QString& type, const QString& code) const {
        return codeName(type, code).value_or(QString());
    }
    bool hasCode(const QString& type, const QString& code) const { return codeName(type, code).has_value(); }
    // EK_ERTEKNUM / EK_ERTEKCHAR of ("0", key); nullopt when the row or its value is missing.
    std::optional<double> settingNumber(const QString& key) const;
    std::optional<QString> settingText(const QString& key) const;
    // A percent setting as the rate the payroll computes with: a row without a number is 0 %, a missing
    // row is nullopt (the payroll refuses to compute without it).
    std::optional<Rate> settingRate(const QString& key) const;

private:
    std::optional<QVariant> read(const QString& column, const QString& type, const QString& code) const;

    std::shared_ptr<Database> db_;
    QString table_;
};

}  // namespace dv
