#pragma once
// A fresh home with the year database created as on a first start, and a data module bound to it.
// Rows for fixtures are written with plain SQL; required fields left out get a harmless value, so a
// test names only the fields it is about.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QString>
#include <QVariant>
#include <map>
#include <memory>
#include <vector>

#include "core/Catalogue.h"
#include "core/DataModule1.h"
#include "core/Paths.h"
#include "core/YearStartup.h"
#include "platform/db/Database.h"
#include "support/RecordingPrompter.h"
#include "support/TempHome.h"

namespace dv::test {

using Values = std::map<QString, QVariant>;

inline void InsertRow(Database& db, const QString& table, const Values& given) {
    const TableDef& def = CatalogueTable(table);
    QStringList names, marks;
    std::vector<QVariant> binds;
    for (const FieldDef& f : def.fields) {
        auto it = given.find(f.name);
        QVariant v;
        if (it != given.end())
            v = it->second;
        else if (!f.required)
            continue;
        else if (f.type == FieldType::String)
            v = QStringLiteral("0");
        else if (f.type == FieldType::Date)
            v = QStringLiteral("2016-01-01");
        else
            v = 0;
        names << QuoteIdentifier(f.name);
        marks << QStringLiteral("?");
        binds.push_back(v);
    }
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(QuoteIdentifier(table), names.join(','), marks.join(',')),
            binds);
}

// What another workstation sees: a connection of its own, opened for each read.
inline QStringList ReadWithSecondConnection(const QString& sql) {
    const QByteArray path = (YearFolder() + QStringLiteral("/") + QLatin1String(kDatabaseFileName)).toUtf8();
    sqlite3* raw = nullptr;
    QStringList rows;
    if (sqlite3_open_v2(path.constData(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(raw);
        ADD_FAILURE() << "second connection could not open " << path.constData();
        return rows;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(raw, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList cols;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const unsigned char* t = sqlite3_column_text(st, i);
                cols << (t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QStringLiteral("<null>"));
            }
            rows << cols.join('|');
        }
    } else {
        ADD_FAILURE() << sqlite3_errmsg(raw);
    }
    sqlite3_finalize(st);
    sqlite3_close(raw);
    return rows;
}

class DataModuleTest : public HomeTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(PrepareYearDatabase());
        dm.BindAll(CurrentAlias());
        db = Database::forName(CurrentAlias());
    }
    void TearDown() override { db.reset(); }

    RecordingPrompter prompts;
    TDM1 dm;
    std::shared_ptr<Database> db;
};

}  // namespace dv::test
