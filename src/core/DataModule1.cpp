#include "core/DataModule1.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

#include "core/Catalogue.h"
#include "platform/prompt/Prompt.h"

namespace dv {

namespace {

const char* const kRxMemory1Order = "SF_DGTORZSSZAM;SF_HONAP;SF_KIFIZDAT;SF_JCKOD;SF_SORSZAM;SF_RJSORSZAM";

}  // namespace

int CompareCodes(const QString& a, const QString& b) {
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    const auto n = static_cast<size_t>(std::min(x.size(), y.size()));
    const int r = n ? std::memcmp(x.constData(), y.constData(), n) : 0;
    if (r != 0) return r < 0 ? -1 : 1;
    return x.size() < y.size() ? -1 : (x.size() > y.size() ? 1 : 0);
}

// ---- the module ---------------------------------------------------------------------------------------

TDM1::TDM1() {
    add(TableCegek, "TableCegek", "Cegek", true, &DataSourceCegek);
    add(TableNaptar, "TableNaptar", "Naptar", true, &DataSourceNaptar);
    add(TableFEOR, "TableFEOR", "FEOR", true, &DataSourceFEOR);
    add(TableNyugP, "TableNyugP", "NyugP.DB", true, &DataSourceNyugP);
    add(TableFokFel, "TableFokFel", "FokFel", false, &DataSourceFokFel);
    add(TableErtekkeszlet, "TableErtekkeszlet", "Ertekkeszlet", true, &DataSourceErtekkeszlet);
    add(TableKifhely, "TableKifhely", "KifHely", true, &DataSourceKifhely);
    add(TableMhely, "TableMhely", "MHely", true, &DataSourceMhely);
    add(TableDolgozo, "TableDolgozo", "Dolgozo", true, &DataSourceDolgozo);
    add(TableDolgRegi, "TableDolgRegi", QString(), false, &DataSourceDolgRegi);
    add(TableJogcim, "TableJogcim", "Jogcim", true, &DataSourceJogcim);
    add(TableRJogcim, "TableRJogcim", "RJogcim", true, &DataSourceRJogcim);
    add(TableSzamfejt, "TableSzamfejt", "Szamfejt", true, &DataSourceSzamfejt);
    add(TableUtal, "TableUtal", "Utal", true, &DataSourceUtal);
    add(TableHozzatartozo, "TableHozzatartozo", "Hozzatartozo", true, &DataSourceHozzatartozo);
    add(TableNyilat, "TableNyilat", "Nyilat", true, &DataSourceNyilat);
    add(TableM30, "TableM30", "M30", true, &DataSourceM30);
    add(TableM29, "TableM29", "M29", true, &DataSourceM29);
    add(TableK30, "TableK30", "K30", true, &DataSourceK30);
    add(TableK32, "TableK32", "K32", true, &DataSourceK32);
    add(TableM292, "TableM292", "M292", true, &DataSourceM292);
    add(TableM294, "TableM294", "M294", true, &DataSourceM294);
    add(TableMAB00, "TableMAB00", "MAB00", false, &DataSourceMAB00);
    add(TableMAB04, "TableMAB04", "MAB04", false, &DataSourceMAB04);
    add(TableMAB05, "TableMAB05", "MAB05", false, &DataSourceMAB05);
    add(TableMAB06, "TableMAB06", "MAB06", false, &DataSourceMAB06);
    add(TableMAB07, "TableMAB07", "MAB07", false, &DataSourceMAB07);
    add(TableMAB08, "TableMAB08", "MAB08", false, &DataSourceMAB08);
    add(TableMAB09, "TableMAB09", "MAB09", false, &DataSourceMAB09);
    add(TableMAB09a, "TableMAB09a", "MAB09a", false, &DataSourceMAB09a);
    add(TableMAB10, "TableMAB10", "MAB10", false, &DataSourceMAB10);
    add(TableMAB11, "TableMAB11", "MAB11", false, &DataSourceMAB11);
    add(TableMAB12, "TableMAB12", "MAB12", false, &DataSourceMAB12);
    add(TableMAB13, "TableMAB13", "MAB13", false, &DataSourceMAB13);
    // Pointed at "MAB04a_<code>" when a company is opened; until then it shows the MAB04 template.
    add(TableMAB04a, "TableMAB04a", "MAB04", false, &DataSourceMAB04a);
    add(TableMABOSZ, "TableMABOSZ", "MABOSZ", false, &DataSourceMABOSZ);
    add(TableMABOSZ01, "TableMABOSZ01", "MABOSZ01", false, &DataSourceMABOSZ01);
    add(TableMABOSZ01b, "TableMABOSZ01b", "MABOSZ01b", false, &DataSourceMABOSZ01b);
    add(TableMABOSZ02, "TableMABOSZ02", "MABOSZ02", false, &DataSourceMABOSZ02);
    add(TableMABOSZ02b, "TableMABOSZ02b", "MABOSZ02b", false, &DataSourceMABOSZ02b);
    add(TableMABOSZ02c, "TableMABOSZ02c", "MABOSZ02c", false, &DataSourceMABOSZ02c);
    add(Table1, "Table1", QString(), false, nullptr);

    TableNyugP.setReadOnly(true);
    TableErtekkeszlet.setReadOnly(true);

    DataSourceRxMemory1.setDataSet(&RxMemory1);
    DataSourceRxMemory1.setAutoEdit(false);
    sources_.push_back(&DataSourceRxMemory1);
    DataSourceRxMemory2.setDataSet(&RxMemory2);
    DataSourceRxMemory2.setAutoEdit(false);
    sources_.push_back(&DataSourceRxMemory2);

    closeOrder_ = {&TableHozzatartozo, &TableRJogcim,  &TableUtal,     &TableCegek,        &Table1,
                   &TableM30,          &TableM29,      &TableK30,      &TableK32,          &TableM292,
                   &TableM294,         &TableDolgRegi, &TableDolgozo,  &TableErtekkeszlet, &TableNyugP,
                   &TableFEOR,         &TableFokFel,   &TableJogcim,   &TableKifhely,      &TableMhely,
                   &TableNaptar,       &TableSzamfejt, &TableNyilat,   &TableMAB00,        &TableMAB04,
                   &TableMAB04a,       &TableMAB05,    &TableMAB06,    &TableMAB07,        &TableMAB08,
                   &TableMAB09,        &TableMAB09a,   &TableMAB10,    &TableMAB11,        &TableMAB12,
                   &TableMAB13,        &TableMABOSZ,   &TableMABOSZ01, &TableMABOSZ01b,    &TableMABOSZ02,
                   &TableMABOSZ02b,    &TableMABOSZ02c};
}

TDM1::~TDM1() {
    // Closing writes nothing: every post is on disk already. Pending edits are dropped, as the old
    // module dropped them when the application ended.
    for (Table* t : tables_)
        if (t->active()) {
            t->cancel();
            t->close();
        }
    if (Query1.active()) Query1.close();
    RxMemory1.close();
    RxMemory2.close();
}

void TDM1::add(Table& table, const QString& handle, const QString& designName, bool declaredFields,
               DataSourceLink* source) {
    entries_.push_back({&table, handle});
    tables_.push_back(&table);
    if (!designName.isEmpty()) table.setTableName(designName);
    if (declaredFields) {
        const TableDef& def = CatalogueTable(designName);
        table.setDeclaredFields(def);
        std::vector<Table*> sources;
        for (const LookupDef& l : def.lookups) {
            Table* src = nullptr;
            if (l.lookupTable.compare(QLatin1String("Dolgozo"), Qt::CaseInsensitive) == 0)
                src = &TableDolgozo;
            if (l.lookupTable.compare(QLatin1String("Jogcim"), Qt::CaseInsensitive) == 0) src = &TableJogcim;
            if (!src) continue;
            FieldDef f;
            f.name = l.name;
            f.type = FieldType::String;
            f.size = l.size;
            f.displayLabel = l.displayLabel;
            table.addLookupField(f, l.keyField, src, l.lookupKey, l.resultField);
            if (std::find(sources.begin(), sources.end(), src) == sources.end()) sources.push_back(src);
        }
        // A handle with lookup fields opens their source tables with itself, as the old engine did.
        if (!sources.empty())
            table.afterOpen = [sources](DataSet& self) {
                try {
                    for (Table* s : sources)
                        if (!s->active()) s->open();
                } catch (...) {
                    self.close();  // an open that fails leaves the handle closed
                    throw;
                }
            };
    }
    table.onPostError = [this](DataSet& ds, const EngineError& e, PostErrorAction& a) {
        PostError(ds, e, a);
    };
    Table* t = &table;
    table.afterPost = [this, t](DataSet&) { WriteThrough(*t); };
    table.afterDelete = [this, t](DataSet&) { WriteThrough(*t); };
    if (source) {
        source->setDataSet(&table);
        source->setAutoEdit(false);
        sources_.push_back(source);
    }
}

Table* TDM1::tableByName(const QString& handleName) const {
    for (const Entry& e : entries_)
        if (e.handle == handleName) return e.table;
    return nullptr;
}

QString TDM1::handleName(const Table* table) const {
    for (const Entry& e : entries_)
        if (e.table == table) return e.handle;
    return QString();
}

void TDM1::BindAll(const QString& alias) {
    for (Table* t : tables_)
        t->setDatabaseName(alias);
    Query1.setDatabaseName(alias);
}

// ---- shared behaviour -----------------------------------------------------------------------------------

void TDM1::PostError(DataSet&, const EngineError& error, PostErrorAction& action) {
    switch (error.code()) {
        case EngineCode::KeyViolation:
            ShowMessage(QStringLiteral("Ez a rekord már szerepel a nyilvántartásban!"));
            action = PostErrorAction::Abort;
            break;
        case EngineCode::RequiredField:
            ShowMessage(QStringLiteral("Nem adott meg egy mezőt ami kötelező!"));
            action = PostErrorAction::Abort;
            break;
        default:
            break;  // the engine's own error reaches the caller
    }
}

void TDM1::WriteThrough(Table& table) {
    table.flushBuffers();
    const std::shared_ptr<Database> db = table.database();
    // Outside a transaction of ours the engine commits every change before the post returns (with a
    // full sync). A connection found inside a transaction nobody opened would keep the change off the
    // disk and away from the other workstations: that is a failure, not a success.
    if (db->transactionDepth() == 0 && sqlite3_get_autocommit(db->handle()) == 0)
        throw EngineError(
            EngineCode::SqlError,
            QStringLiteral("A(z) %1 tábla módosítása nem került lemezre.").arg(table.tableName()));
}

void TDM1::TablaBezar() {
    for (Table* t : closeOrder_) {
        if (!t->active()) continue;
        t->flushBuffers();
        WriteThrough(*t);
        t->close();
    }
}

void TDM1::RxMemory1AfterPost(DataSet&) {
    RxMemory1.sortOnFields(QLatin1String(kRxMemory1Order), false);
}

void TDM1::TableNaptarAfterInsert(DataSet& dataSet) {
    dataSet.cancel();
}

}  // namespace dv
