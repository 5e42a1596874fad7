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
    // After a post of the current row, the order sortOnFields gives: when every other row stands in
    // that order already, the row is moved to where the stable sort would put it (after the rows
    // that sort before it or equal to it and stood before it), without sorting them all again;
    // otherwise they are all sorted. The current row stays current.
    void sortCurrentRowIntoPlace(const QString& fields, bool caseInsensitive = false);
    // Writes values[i] into the field of the i-th row in the current order (browse mode, one value
    // per row), each stored as the field stores it; one data-changed notice instead of an edit and a
    // post per row, and no post events. The current row stays current.
    void setFieldOfRows(const QString& field, const std::vector<QVariant>& values);

protected:
    std::vector<FieldDef> openStorage() override;
    void closeStorage() override;
    void rawPost(Row& buffer, bool inserting, bool appendAtEnd) override;
    void rawDelete() override;

private:
    // The row places the list names, resolved once while the fields stay those opened.
    const std::vector<int>& sortColumnsOf(const QString& fieldList);
    // Which order the rows are known to stand in: that of a sort or a placement on orderedOn_, kept
    // while only rows are deleted. A post leaves the others in it (othersOrdered_, for the row it
    // posted); any other change forgets it, and the placement then looks at every row.
    void forgetOrder();
    QString orderedOn_;
    bool orderedCaseInsensitive_ = false;
    bool ordered_ = false;
    bool othersOrdered_ = false;
    qint64 postedId_ = -1;
    std::vector<FieldDef> defs_;
    // The field lists sorted on and the row places each named, while the fields stay those opened: a
    // working copy alternates between two lists, and its caller passes the same string each time.
    struct SortList {
        QString fields;
        std::vector<int> columns;
    };
    std::vector<SortList> sortLists_;
};

}  // namespace dv
