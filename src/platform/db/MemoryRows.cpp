/*
 * Keeps the rows in a vector with a cursor index pos_, which is -1 when no row is current, and
 * serves the raw navigation, posting, deleting and exact look-ups from it. Each row carries an id
 * taken from nextId_, which only grows, so rawId and rawGoto find a row by its id wherever sorting
 * has moved it.
 */
#include "platform/db/MemoryRows.h"

namespace dv {

bool MemoryRows::rawFirst() {
    pos_ = rows_.empty() ? -1 : 0;
    return pos_ >= 0;
}

bool MemoryRows::rawLast() {
    pos_ = static_cast<int>(rows_.size()) - 1;
    return pos_ >= 0;
}

bool MemoryRows::rawNext() {
    // At the last row the cursor stays put and false reports the end; with no current row nothing
    // moves.
    if (pos_ < 0 || pos_ + 1 >= static_cast<int>(rows_.size())) return false;
    ++pos_;
    return true;
}

bool MemoryRows::rawPrior() {
    if (pos_ <= 0) return false;
    --pos_;
    return true;
}

const Row* MemoryRows::rawCurrent() const {
    return pos_ >= 0 ? &rows_[static_cast<size_t>(pos_)].row : nullptr;
}

qint64 MemoryRows::rawId() const {
    return pos_ >= 0 ? rows_[static_cast<size_t>(pos_)].id : -1;
}

// A linear scan by id, since a row's index changes when rows are sorted or inserted before it.
bool MemoryRows::rawGoto(qint64 id) {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].id == id) {
            pos_ = static_cast<int>(i);
            return true;
        }
    return false;
}

void MemoryRows::rawPost(Row& buffer, bool inserting, bool appendAtEnd) {
    // The buffer is dropped once posted: its values move into the row instead of being copied.
    if (!inserting) {
        rows_[static_cast<size_t>(pos_)].row = std::move(buffer);
        return;
    }
    MemRow r{nextId_++, std::move(buffer)};
    // With no current row, or when asked, the new row goes last and becomes current. Otherwise it
    // takes the current index, so pos_ names the new row and the old current row moves down one
    // place.
    if (appendAtEnd || pos_ < 0) {
        rows_.push_back(std::move(r));
        pos_ = static_cast<int>(rows_.size()) - 1;
    } else {
        rows_.insert(rows_.begin() + pos_, std::move(r));  // before the current row
    }
}

void MemoryRows::rawDelete() {
    rows_.erase(rows_.begin() + pos_);
    // The following row slides into pos_. Deleting the last row steps back to the new last row, or
    // to -1 when the table is now empty.
    if (pos_ >= static_cast<int>(rows_.size())) pos_ = static_cast<int>(rows_.size()) - 1;
}

bool MemoryRows::rawFindKey(const std::vector<int>& keyRows, const Row& key) {
    for (size_t i = 0; i < rows_.size(); ++i) {
        const Row& r = rows_[i].row;
        bool same = true;
        // The first row whose every key column compares equal is chosen; an empty keyRows matches
        // the first row.
        for (int k : keyRows)
            if (CompareValues(r[static_cast<size_t>(k)], key[static_cast<size_t>(k)]) != 0) {
                same = false;
                break;
            }
        if (same) {
            pos_ = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

bool MemoryRows::rawFindValue(int rowIndex, const QVariant& stored) {
    const size_t c = static_cast<size_t>(rowIndex);
    // A code sought among codes: text beside text is the same exactly when it is equal, which needs
    // no ordering of the two.
    if (!IsNullValue(stored) && TypeIdOf(stored) == QMetaType::QString) {
        const QString& wanted = *static_cast<const QString*>(stored.constData());
        for (size_t i = 0; i < rows_.size(); ++i) {
            const QVariant& v = rows_[i].row[c];
            // A row holding non-null text is compared by plain string equality; any other value
            // falls back to CompareValues.
            const bool same = !IsNullValue(v) && TypeIdOf(v) == QMetaType::QString
                                  ? *static_cast<const QString*>(v.constData()) == wanted
                                  : CompareValues(v, stored) == 0;
            if (same) {
                pos_ = static_cast<int>(i);
                return true;
            }
        }
        return false;
    }
    for (size_t i = 0; i < rows_.size(); ++i)
        if (CompareValues(rows_[i].row[c], stored) == 0) {
            pos_ = static_cast<int>(i);
            return true;
        }
    return false;
}

void MemoryRows::clearRows() {
    rows_.clear();
    // nextId_ is not reset, so ids given out before the clear are not handed out again.
    pos_ = -1;
}

void MemoryRows::addRow(Row row) {
    rows_.push_back({nextId_++, std::move(row)});
}

}  // namespace dv
