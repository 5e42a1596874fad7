#include "core/YearDatabase.h"

#include <QDir>
#include <QFileInfo>

#include "core/Catalogue.h"
#include "core/TemplateData.h"
#include "platform/db/Database.h"
#include "platform/db/Paths.h"
#include "platform/db/Table.h"

namespace dv {

QStringList YearDatabaseTables() {
    QStringList names = CommonTables();
    names += ConversionTables();
    names += CompanyTemplateTables();
    names += TaxFormTables();
    names += MonthlyReturnTables();
    names += ReferenceTables();
    names.removeDuplicates();
    return names;
}

void FillTableFromTemplate(Database& db, const QString& base, const QString& tableName) {
    const TemplateTable data = LoadTemplateRows(base);
    if (data.rows.empty()) return;
    Table table;
    table.setDatabaseName(db.folder());
    table.setTableName(tableName);
    table.open();
    for (const TemplateRow& row : data.rows)
        AppendTemplateRow(table, row);
    table.close();
}

bool CreateYearDatabaseIfMissing(const QString& folder) {
    QDir().mkpath(folder);
    auto db = Database::open(folder);
    // Any table at all means the year's data is there: never touch it.
    for (const QString& name : YearDatabaseTables())
        if (db->tableExists(name)) return false;

    Transaction tx(*db);
    for (const QString& name : YearDatabaseTables()) {
        db->createTable(CatalogueTable(name), name);
        FillTableFromTemplate(*db, name, name);
    }
    tx.commit();
    return true;
}

}  // namespace dv
