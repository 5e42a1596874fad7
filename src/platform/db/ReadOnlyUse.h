#pragma once
// A table a list reads for a while: opened read-only when it was closed, and closed and made writable
// again at the end. A table that was already open (a window behind the list keeps it) is left open and
// as it was, so the window behind finds it as it left it.

#include "platform/db/Table.h"

namespace dv {

class ReadOnlyUse {
public:
    explicit ReadOnlyUse(Table& table) : table_(table) {
        if (table_.active()) return;
        table_.setReadOnly(true);
        table_.open();
        opened_ = true;
    }
    ~ReadOnlyUse() {
        if (!opened_) return;
        table_.close();
        table_.setReadOnly(false);
    }
    ReadOnlyUse(const ReadOnlyUse&) = delete;
    ReadOnlyUse& operator=(const ReadOnlyUse&) = delete;

private:
    Table& table_;
    bool opened_ = false;
};

}  // namespace dv
