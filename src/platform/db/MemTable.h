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
    // Writes values[i] into the field of the i-th row in the current order (browse mode, one value
    // per row), each stored as the field stores it; one data-changed notice instead of an edit and a
    // post per row, and no post events. The current row stays current.
    void setFieldOfRows(const QString& field, const std::vector<QVariant>& values);

protected:
    std::vector<FieldDef> openStorage() override;
    void closeStorage() override { clearRows(); }

private:
    std::vector<FieldDef> defs_;
    // The last sort's field list and the row places it named, while the fields stay those opened.
    QString sortedOn_;
    std::vector<int> sortColumns_;
};

}  // namespace dv
