#pragma once
// A fresh home with one year folder behind the alias "VX16" and a few small tables.

#include <QDir>

#include "platform/db/Database.h"
#include "platform/db/EngineConfig.h"
#include "platform/db/Table.h"
#include "support/TempHome.h"

namespace dv::test {

inline FieldDef Str(const QString& name, int size, bool required = false) {
    FieldDef f;
    f.name = name;
    f.type = FieldType::String;
    f.size = size;
    f.required = required;
    return f;
}
inline FieldDef Typed(const QString& name, FieldType type) {
    FieldDef f;
    f.name = name;
    f.type = type;
    return f;
}

class DbTest : public HomeTest {
protected:
    void SetUp() override {
        folder = home.path() + QStringLiteral("/2016");
        QDir().mkpath(folder);
        EngineConfig cfg = EngineConfig::load();
        cfg.addStandardAlias(QStringLiteral("VX16"), folder, QStringLiteral("PARADOX"));
        cfg.save();
        db = Database::open(folder);
    }
    void TearDown() override { db.reset(); }

    // Pay elements: code (key), name, flag, amount, integer count, date.
    TableDef jogcimDef(const QString& name = QStringLiteral("Jogcim")) {
        TableDef d;
        d.name = name;
        d.fields = {Str("JC_KOD", 4, true),
                    Str("JC_NEV", 10),
                    Str("JC_FLAG", 1),
                    Typed("JC_OSSZEG", FieldType::Float),
                    Typed("JC_DARAB", FieldType::Integer),
                    Typed("JC_DATUM", FieldType::Date)};
        d.primaryKey = {"JC_KOD"};
        return d;
    }

    void openTable(Table& t, const QString& name) {
        t.setDatabaseName(QStringLiteral("VX16"));
        t.setTableName(name);
        t.open();
    }

    void addRow(Table& t, const QString& code, const QString& name = QString()) {
        t.append();
        t.fieldByName("JC_KOD").setAsString(code);
        t.fieldByName("JC_NEV").setAsString(name);
        t.post();
    }

    QStringList codes(Table& t, const QString& field = QStringLiteral("JC_KOD")) {
        QStringList out;
        for (t.first(); !t.eof(); t.next())
            out << t.fieldByName(field).asString();
        return out;
    }

    QString folder;
    std::shared_ptr<Database> db;
};

}  // namespace dv::test
