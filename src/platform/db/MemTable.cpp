#include "platform/db/MemTable.h"

#include <cmath>

#include <algorithm>

namespace dv {

MemTable::~MemTable() {
    try {
        close();
    } catch (...) {
    }
}

void MemTable::setFieldDefs(std::vector<FieldDef> defs) {
    if (active())
        throw EngineError(EngineCode::SqlError, QStringLiteral("Nyitott táblán nem végezhető el a művelet."));
    defs_ = std::move(defs);
}

void MemTable::copyStructure(const DataSet& source) {
    std::vector<FieldDef> defs = source.fieldDefs();
    if (defs.empty() && !source.active())
        throw EngineError(EngineCode::Inactive, QStringLiteral("A forrás adathalmaz nincs megnyitva."));
    setFieldDefs(std::move(defs));
}

std::vector<FieldDef> MemTable::openStorage() {
    if (defs_.empty())
        throw EngineError(EngineCode::FieldNotFound, QStringLiteral("A memóriatáblának nincs mezője."));
    clearRows();
    forgetOrder();
    sortLists_.clear();  // the fields are made anew
    return defs_;
}

void MemTable::closeStorage() {
    clearRows();
    forgetOrder();
}

void MemTable::forgetOrder() {
    ordered_ = false;
    othersOrdered_ = false;
    postedId_ = -1;
}

void MemTable::rawPost(Row& buffer, bool inserting, bool appendAtEnd) {
    // The rows in order before the post: all but the one posted still are.
    const bool wasOrdered = ordered_;
    forgetOrder();
    MemoryRows::rawPost(buffer, inserting, appendAtEnd);
    othersOrdered_ = wasOrdered;
    postedId_ = rawId();
}

void MemTable::rawDelete() {
    // Taking a row out leaves the others in their order; the posted row may be the one gone.
    const bool wasOrdered = ordered_;
    forgetOrder();
    MemoryRows::rawDelete();
    ordered_ = wasOrdered;
}

void MemTable::emptyTable() {
    if (!active()) return;
    cancel();
    clearRows();
    forgetOrder();
    first();
    notify(DataEvent::DataChanged);
}

const std::vector<int>& MemTable::sortColumnsOf(const QString& fieldList) {
    // The same string passed again is known by its characters' address before they are compared.
    for (const SortList& known : sortLists_)
        if (known.fields.constData() == fieldList.constData() && known.fields.size() == fieldList.size())
            return known.columns;
    for (const SortList& known : sortLists_)
        if (known.fields == fieldList) return known.columns;
    std::vector<int> named;
    for (const auto& n : fieldList.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const Field& f = fieldByName(n.trimmed());
        if (f.isLookup())
            throw EngineError(EngineCode::FieldNotFound, QStringLiteral("Számított mezőre nem lehet rendezni."));
        named.push_back(f.rowIndex());
    }
    // A few lists are kept; one more replaces them all rather than growing without end.
    if (sortLists_.size() >= 4) sortLists_.clear();
    sortLists_.push_back(SortList{fieldList, std::move(named)});
    return sortLists_.back().columns;
}

void MemTable::sortOnFields(const QString& fieldList, bool caseInsensitive) {
    if (!active()) throw EngineError(EngineCode::Inactive, QStringLiteral("Az adathalmaz nincs megnyitva."));
    checkBrowseMode();
    std::vector<int> cols = sortColumnsOf(fieldList);
    // A field every row holds the same value in decides nothing: left out of each comparison (the
    // month's working copy is sorted with employee, month and payment date first, shared by all rows).
    if (!rows_.empty())
        std::erase_if(cols, [&](int c) {
            const QVariant& first = rows_.front().row[static_cast<size_t>(c)];
            if (TypeIdOf(first) == QMetaType::Double && std::isnan(first.toDouble())) return false;
            for (const MemRow& r : rows_)
                if (CompareValues(r.row[static_cast<size_t>(c)], first, caseInsensitive) != 0) return false;
            return true;
        });
    const qint64 current = rawId();
    std::stable_sort(rows_.begin(), rows_.end(), [&](const MemRow& a, const MemRow& b) {
        for (int c : cols) {
            const int r =
                CompareValues(a.row[static_cast<size_t>(c)], b.row[static_cast<size_t>(c)], caseInsensitive);
            if (r != 0) return r < 0;
        }
        return false;
    });
    if (current >= 0) rawGoto(current);
    forgetOrder();
    ordered_ = true;
    orderedOn_ = fieldList;
    orderedCaseInsensitive_ = caseInsensitive;
    notify(DataEvent::DataChanged);
}

void MemTable::sortCurrentRowIntoPlace(const QString& fieldList, bool caseInsensitive) {
    if (!active()) throw EngineError(EngineCode::Inactive, QStringLiteral("Az adathalmaz nincs megnyitva."));
    checkBrowseMode();
    const std::vector<int>& cols = sortColumnsOf(fieldList);
    if (pos_ < 0) {
        sortOnFields(fieldList, caseInsensitive);
        return;
    }
    const auto before = [&](const Row& a, const Row& b) {
        for (int c : cols) {
            const int r = CompareValues(a[static_cast<size_t>(c)], b[static_cast<size_t>(c)], caseInsensitive);
            if (r != 0) return r < 0;
        }
        return false;
    };
    // Whether the other rows stand in order: known when this row was the last posted after a sort or
    // a placement on the same fields; otherwise looked at, and when they do not, the whole sort puts
    // them there.
    const size_t moved = static_cast<size_t>(pos_);
    const bool known = othersOrdered_ && postedId_ == rawId() && orderedOn_ == fieldList &&
                       orderedCaseInsensitive_ == caseInsensitive;
    bool inOrder = true;
    const Row* last = nullptr;
    for (size_t i = 0; i < rows_.size() && inOrder && !known; ++i) {
        if (i == moved) continue;
        const Row& r = rows_[i].row;
        inOrder = !(last && before(r, *last));
        last = &r;
    }
    if (!inOrder) {
        sortOnFields(fieldList, caseInsensitive);
        return;
    }
    MemRow row = std::move(rows_[moved]);
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(moved));
    // The others in order: the first that does not sort before the row, then past those equal to it
    // that stood before it (a stable sort keeps equal rows in the order they stood).
    size_t place = static_cast<size_t>(
        std::partition_point(rows_.begin(), rows_.end(), [&](const MemRow& r) { return before(r.row, row.row); }) -
        rows_.begin());
    while (place < moved && place < rows_.size() && !before(row.row, rows_[place].row))
        ++place;
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(place), std::move(row));
    pos_ = static_cast<int>(place);
    forgetOrder();
    ordered_ = true;
    orderedOn_ = fieldList;
    orderedCaseInsensitive_ = caseInsensitive;
    notify(DataEvent::DataChanged);
}

void MemTable::setFieldOfRows(const QString& fieldName, const std::vector<QVariant>& values) {
    if (!active()) throw EngineError(EngineCode::Inactive, QStringLiteral("Az adathalmaz nincs megnyitva."));
    checkBrowseMode();
    const Field& f = fieldByName(fieldName);
    if (f.isLookup())
        throw EngineError(EngineCode::NotEditing,
                          QStringLiteral("A számított mező nem írható: %1").arg(f.fieldName()));
    if (values.size() != rows_.size())
        throw EngineError(EngineCode::SqlError, QStringLiteral("Az értékek száma nem egyezik a sorokéval."));
    const size_t c = static_cast<size_t>(f.rowIndex());
    for (size_t i = 0; i < rows_.size(); ++i)
        rows_[i].row[c] = f.toStored(values[i]);
    forgetOrder();
    notify(DataEvent::DataChanged);
}

}  // namespace dv
