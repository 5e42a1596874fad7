#pragma once
// Rows held in memory behind the common cursor: the base of the query (its result) and the in-memory
// table. Row ids are handed out once per row, so bookmarks stay valid while rows move by sorting.

#include "platform/db/DataSet.h"

namespace dv {

class MemoryRows : public DataSet {
protected:
    struct MemRow {
        qint64 id;
        Row row;
    };

    bool rawFirst() override;
    bool rawLast() override;
    bool rawNext() override;
    bool rawPrior() override;
    const Row* rawCurrent() const override;
    qint64 rawId() const override;
    bool rawGoto(qint64 id) override;
    void rawPost(Row& buffer, bool inserting, bool appendAtEnd) override;
    void rawDelete() override;
    int rawRecordCount() override { return static_cast<int>(rows_.size()); }
    int rawRecNo() override { return pos_ + 1; }
    void rawRefresh() override {}
    // Exact look-ups compare the rows where they lie, without the cursor's per-row work.
    bool rawFindKey(const std::vector<int>& keyRows, const Row& key) override;
    bool rawFindValue(int rowIndex, const QVariant& stored) override;
    bool seekable() const override { return true; }

    void clearRows();
    void addRow(Row row);

    std::vector<MemRow> rows_;
    int pos_ = -1;
    qint64 nextId_ = 1;
};

}  // namespace dv
