#pragma once
// The data module: the one object that owns the program's shared table handles, the shared query, the
// two in-memory tables and their data-source links. Windows and routines of every subsystem reach the
// year database through it. Besides the handles it gives:
//  - PostError: a duplicate key or an empty required field becomes a Hungarian message and a silent
//    abort that leaves the record in editing with the values typed;
//  - the write-through after every post and delete, so a change is on disk when the call returns;
//  - TablaBezar, which flushes and closes every handle before a restore overwrites the files.

#include <QString>
#include <memory>
#include <vector>

#include "platform/db/DataSourceLink.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

namespace dv {

class TDM1 {
public:
    TDM1();
    ~TDM1();
    TDM1(const TDM1&) = delete;
    TDM1& operator=(const TDM1&) = delete;

    // ---- table handles, in the module's order
    Table TableCegek;
    Table TableNaptar;
    Table TableFEOR;
    Table TableNyugP;
    Table TableFokFel;
    Table TableErtekkeszlet;
    Table TableKifhely;
    Table TableMhely;
    Table TableDolgozo;
    Table TableDolgRegi;
    Table TableJogcim;
    Table TableRJogcim;
    Table TableSzamfejt;
    Table TableUtal;
    Table TableHozzatartozo;
    Table TableNyilat;
    Table TableM30;
    Table TableM29;
    Table TableK30;
    Table TableK32;
    Table TableM292;
    Table TableM294;
    Table TableMAB00;
    Table TableMAB04;
    Table TableMAB05;
    Table TableMAB06;
    Table TableMAB07;
    Table TableMAB08;
    Table TableMAB09;
    Table TableMAB09a;
    Table TableMAB10;
    Table TableMAB11;
    Table TableMAB12;
    Table TableMAB13;
    Table TableMAB04a;
    Table TableMABOSZ;
    Table TableMABOSZ01;
    Table TableMABOSZ01b;
    Table TableMABOSZ02;
    Table TableMABOSZ02b;
    Table TableMABOSZ02c;
    Table Table1;

    Query Query1;
    MemTable RxMemory1;
    MemTable RxMemory2;

    // ---- data sources (automatic editing off), one per handle but Table1, and the two memory tables
    DataSourceLink DataSourceCegek, DataSourceNaptar, DataSourceFEOR, DataSourceNyugP, DataSourceFokFel,
        DataSourceErtekkeszlet, DataSourceKifhely, DataSourceMhely, DataSourceDolgozo, DataSourceDolgRegi,
        DataSourceJogcim, DataSourceRJogcim, DataSourceSzamfejt, DataSourceUtal, DataSourceHozzatartozo,
        DataSourceNyilat, DataSourceM30, DataSourceM29, DataSourceK30, DataSourceK32, DataSourceM292,
        DataSourceM294, DataSourceMAB00, DataSourceMAB04, DataSourceMAB05, DataSourceMAB06, DataSourceMAB07,
        DataSourceMAB08, DataSourceMAB09, DataSourceMAB09a, DataSourceMAB10, DataSourceMAB11, DataSourceMAB12,
        DataSourceMAB13, DataSourceMAB04a, DataSourceMABOSZ, DataSourceMABOSZ01, DataSourceMABOSZ01b,
        DataSourceMABOSZ02, DataSourceMABOSZ02b, DataSourceMABOSZ02c, DataSourceRxMemory1,
        DataSourceRxMemory2;

    // ---- lists
    // Every table handle in the module's order (Table1 last), and in the order TablaBezar closes them.
    const std::vector<Table*>& tables() const { return tables_; }
    const std::vector<Table*>& tablesInCloseOrder() const { return closeOrder_; }
    // The handle of that component name ("TableKifhely"), or nullptr.
    Table* tableByName(const QString& handleName) const;
    QString handleName(const Table* table) const;
    const std::vector<DataSourceLink*>& dataSources() const { return sources_; }

    // Sets the database name of every table handle and of Query1. The handles must be closed.
    void BindAll(const QString& alias);

    // ---- shared behaviour
    // The post-error handler of every table handle.
    void PostError(DataSet& dataSet, const EngineError& error, PostErrorAction& action);
    // After every post and delete of a table handle: the change must be on disk, or an engine error
    // reaches the code that posted or deleted. Every handle has it as afterPost and afterDelete; a window
    // that needs an after-post of its own on a module handle calls it from there too.
    void WriteThrough(Table& table);
    // Flushes and closes every open handle in the fixed order; names and settings stay.
    void TablaBezar();
    // Keeps the month working copy in key order; the payroll window attaches it as RxMemory1's afterPost.
    void RxMemory1AfterPost(DataSet& dataSet);
    // No calendar row can be added through the handle; the calendar window attaches it.
    void TableNaptarAfterInsert(DataSet& dataSet);

private:
    void add(Table& table, const QString& handle, const QString& designName, bool declaredFields,
             DataSourceLink* source);

    struct Entry {
        Table* table;
        QString handle;
    };
    std::vector<Entry> entries_;
    std::vector<Table*> tables_;
    std::vector<Table*> closeOrder_;
    std::vector<DataSourceLink*> sources_;
};

// Codes compare as text, byte by byte: a shorter code sorts before its extensions ("327" < "3271").
int CompareCodes(const QString& a, const QString& b);

}  // namespace dv
