#pragma once
// The in-memory table: fields given or copied from another dataset (labels included), rows appended,
// edited and deleted through the common cursor, sorted on demand. Closing it empties it.

#include "platform/db/MemoryRows.h"

namespace dv {

class MemTable : public MemoryRows {
public:
    ~MemTable() override;
    // Only while closed.
    void setFieldDefs(std::vector<FieldDef> defs);
    // The source's fields in its order, with their labels, widths, masks and tags. Only while closed.
    void copyStructure(const DataSet& source);
    const std::vector<FieldDef>& fieldDefsGiven() const { return defs_; }
    void emptyTable();
    // Ascending on the fields ("A;B;C"); equal rows keep their order; the current row stays current.
    void sortOnFields(const QString& fields, bool caseInsensitive = false);

protected:
    std::vector<FieldDef> openStorage() override;
    void closeStorage() override { clearRows(); }

private:
    std::vector<FieldDef> defs_;
};

}  // namespace dv
