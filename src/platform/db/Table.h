#pragma once
// The navigational table handle. Names are set at run time (cleared = no table reachable); rows come in
// primary-key order (row id order without a key). The cursor keeps a page of rows in key order and
// fetches the next page by key (keyset paging), so walking a large table costs one indexed query per
// page and no lock is held between moves. Changes made through any handle of the same database make
// the other handles continue from their current key; changes of other processes are seen on Refresh
// and on every newly fetched page.

#include <QString>
#include <memory>
#include <optional>

#include "platform/db/DataSet.h"
#include "platform/db/Database.h"

namespace dv {

class Table : public DataSet {
public:
    Table();
    ~Table() override;

    // An alias name or a folder; empty: none. Only while closed.
    void setDatabaseName(const QString& name);
    QString databaseName() const { return databaseName_; }
    // "Szamfejt_001", "Szamfejt_001.DB", or a path into another folder. Only while closed.
    void setTableName(const QString& name);
    QString tableName() const { return tableName_; }
    // Declared (persistent) fields: the handle exposes exactly these, and opening a table that lacks
    // one or has it with another type fails. Empty: every field of the table. Only while closed.
    void setDeclaredFields(std::vector<FieldDef> fields);
    void setDeclaredFields(const TableDef& catalogue) { setDeclaredFields(catalogue.fields); }

    // True when the named table exists (does not open it).
    bool exists();
    // The database the names lead to (opened on demand). Throws EngineError when no name is set.
    std::shared_ptr<Database> database();
    // Deletes every row (the table stays).
    void emptyTable();
    // Every post and delete is already on disk when it returns; kept for the callers that ask for it.
    void flushBuffers() { checkBrowseMode(); }

    static constexpr int kPageSize = 512;
    static constexpr int kFirstPage = 16;
    static constexpr int kFirstPageAfterChange = 16;

protected:
    std::vector<FieldDef> openStorage() override;
    void closeStorage() override;
    bool rawFirst() override;
    bool rawLast() override;
    bool rawNext() override;
    bool rawPrior() override;
    const Row* rawCurrent() const override;
    qint64 rawId() const override;
    bool rawGoto(qint64 id) override;
    // An edited row is written only while the stored row is still the one read when editing began
    // (checked and written in one write transaction): a row another workstation changed or deleted
    // meanwhile is not overwritten, EngineError RecordChanged.
    void rawPost(Row& buffer, bool inserting, bool appendAtEnd) override;
    void rawEditStarted() override;
    void rawDelete() override;
    int rawRecordCount() override;
    int rawRecNo() override;
    void rawRefresh() override;
    bool rawFindKey(const std::vector<int>& keyRows, const Row& key) override;
    std::vector<int> keyRowIndexes() const override { return keyCols_; }
    bool seekable() const override { return true; }

private:
    struct PageRow {
        qint64 id;
        Row row;
    };
    void resolve(QString* folder, QString* table) const;
    std::vector<PageRow> fetch(const QString& sql, const std::vector<QVariant>& binds);
    std::vector<PageRow> fetchBeyond(const PageRow& from, bool forward);
    QString keysetCondition(const PageRow& from, bool forward, std::vector<QVariant>* binds) const;
    void syncStamp();
    void requireClosed() const;

    QString databaseName_;
    QString tableName_;
    std::shared_ptr<Database> db_;
    QString qtable_;
    QString name_;  // as stored
    int pageSize_ = kPageSize;
    QStringList columns_;
    std::vector<FieldType> types_;
    std::vector<int> keyCols_;
    struct SqlTexts {
        QString select;  // SELECT rowid, columns FROM table
        QString insert, update;
        QString orderAsc, orderDesc;
    };
    const SqlTexts& sql();
    std::optional<SqlTexts> sql_;
    std::vector<PageRow> page_;
    int pos_ = -1;
    std::optional<PageRow> readForEdit_;  // the row as it was when editing began
    quint64 stamp_ = 0;
};

}  // namespace dv
