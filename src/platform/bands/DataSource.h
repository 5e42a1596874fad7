#pragma once
// What a report reads its rows from. The table engine's cursors and queries are adapted to this;
// tests and tools use MemoryDataSet.
//
// Cursor rules follow the navigational tables the lists are written against: next() on the last row
// sets eof() and leaves that last row current, so a footer printed at the end still sees it; prior()
// steps back one row and clears eof().

#include <QString>
#include <QVariant>

namespace dv {

class DataSource {
public:
    virtual ~DataSource() = default;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual void prior() = 0;
    virtual bool eof() const = 0;
    // The current row's value of a field; a null QVariant for NULL (and for an empty source).
    virtual QVariant value(const QString& field) const = 0;
};

}  // namespace dv
