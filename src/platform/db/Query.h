#pragma once
// The SQL query: text as a list of lines, named parameters (":datum") with types, Open for a result
// with the common cursor and fields, ExecSQL for statements that change data or structure. The text is
// the old engine's local SQL (see SqlTranslate.h); values are always bound, never pasted into the text.
// The result is read whole on Open, so RecordCount is exact and no lock is held while a list walks it.

#include <QString>
#include <QStringList>
#include <map>
#include <memory>

#include "platform/db/Database.h"
#include "platform/db/MemoryRows.h"

namespace dv {

class Param {
public:
    Param() = default;
    explicit Param(QString name) : name_(std::move(name)) {}
    QString name() const { return name_; }
    FieldType dataType() const { return type_; }
    bool isNull() const { return value_.isNull(); }
    bool bound() const { return bound_; }
    QVariant value() const { return value_; }

    void setAsString(const QString& v);  // empty text binds NULL, as empty text is stored
    void setAsInteger(qint64 v);
    void setAsFloat(double v);
    void setAsCurrency(double v);
    void setAsDate(double serial);      // binds "YYYY-MM-DD"; 0 binds NULL
    void setAsDateTime(double serial);  // a whole day binds as a date, so it compares with date fields
    void setAsBoolean(bool v);
    void clear();  // NULL

    // The value as SQLite receives it.
    QVariant boundValue() const;

private:
    void set(FieldType t, QVariant v);
    QString name_;
    FieldType type_ = FieldType::Unknown;
    QVariant value_;
    bool bound_ = false;
};

class Query : public MemoryRows {
public:
    Query();
    ~Query() override;

    // An alias name or a folder. Only while closed.
    void setDatabaseName(const QString& name);
    QString databaseName() const { return databaseName_; }
    void setDatabase(std::shared_ptr<Database> db);
    std::shared_ptr<Database> database();

    // The SQL text, line by line: add, insert, replace and remove lines through the list.
    QStringList& sql() { return sql_; }
    const QStringList& sql() const { return sql_; }
    QString sqlText() const { return sql_.join(QLatin1Char('\n')); }

    // The parameter of that name in the current text. Throws EngineError when the text has none.
    Param& paramByName(const QString& name);
    QStringList paramNames() const;

    void execSQL();
    int rowsAffected() const { return rowsAffected_; }

protected:
    std::vector<FieldDef> openStorage() override;
    void closeStorage() override;
    bool storageReadOnly() const override { return true; }
    void rawRefresh() override;

private:
    Statement prepareStatement();
    std::shared_ptr<Database> db_;
    bool dbGiven_ = false;  // set by setDatabase: kept; found by name: let go on close
    QString databaseName_;
    QStringList sql_;
    std::map<QString, Param> params_;  // by lower-case name
    int rowsAffected_ = 0;
};

}  // namespace dv
