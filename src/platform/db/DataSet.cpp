#include "platform/db/DataSet.h"

#include <algorithm>

#include <exception>

#include "platform/db/FilterExpression.h"

namespace dv {

QString StateName(DataSetState state) {
    switch (state) {
        case DataSetState::Inactive:
            return QStringLiteral("dsInactive");
        case DataSetState::Browse:
            return QStringLiteral("dsBrowse");
        case DataSetState::Edit:
            return QStringLiteral("dsEdit");
        case DataSetState::Insert:
            return QStringLiteral("dsInsert");
        case DataSetState::SetKey:
            return QStringLiteral("dsSetKey");
        case DataSetState::CalcFields:
            return QStringLiteral("dsCalcFields");
        case DataSetState::Filter:
            return QStringLiteral("dsFilter");
        case DataSetState::NewValue:
            return QStringLiteral("dsNewValue");
        case DataSetState::OldValue:
            return QStringLiteral("dsOldValue");
        case DataSetState::CurValue:
            return QStringLiteral("dsCurValue");
        case DataSetState::BlockRead:
            return QStringLiteral("dsBlockRead");
        case DataSetState::InternalCalc:
            return QStringLiteral("dsInternalCalc");
        case DataSetState::Opening:
            return QStringLiteral("dsOpening");
    }
    return QString();
}

namespace {
// Internal moves fire no scroll events.
struct Silent {
    explicit Silent(int& counter) : c(counter) { ++c; }
    ~Silent() { --c; }
    int& c;
};

// Restores the raw cursor of a dataset after an internal walk (locate, lookup, counting).
// Going back reads the database, which may fail (busy, table gone). Such a failure reaches the
// caller when the walk itself ended well; when the walk is already unwinding with its own error, that
// first error is the one reported, and throwing a second one would end the program.
class WalkGuard {
public:
    WalkGuard(bool onRow, qint64 id, std::function<bool(qint64)> back)
        : onRow_(onRow), id_(id), back_(std::move(back)), unwinding_(std::uncaught_exceptions()) {}
    ~WalkGuard() noexcept(false) {
        if (!armed_ || !onRow_) return;
        if (std::uncaught_exceptions() == unwinding_) {
            back_(id_);
            return;
        }
        try {
            back_(id_);
        } catch (const EngineError&) {
        }
    }
    void release() { armed_ = false; }

private:
    bool onRow_;
    qint64 id_;
    std::function<bool(qint64)> back_;
    int unwinding_;
    bool armed_ = true;
};
}  // namespace

DataSet::DataSet() = default;
DataSet::~DataSet() = default;

// ---- life -------------------------------------------------------------------------------------------

std::vector<int> DataSet::matchDeclaredFields(const std::vector<FieldDef>& storage) const {
    std::vector<int> columns;
    columns.reserve(declaredFields_.size());
    // Declared fields nearly always come in the table's own order: try the same place first, and look
    // the others up in a map made once, so a wide table does not cost a search per field.
    QHash<QString, int> byName;
    auto storageIndex = [&](const QString& name, size_t guess) -> int {
        if (guess < storage.size() && storage[guess].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(guess);
        if (byName.isEmpty())
            for (size_t i = storage.size(); i-- > 0;)
                byName.insert(storage[i].name.toUpper(), static_cast<int>(i));
        return byName.value(name.toUpper(), -1);
    };
    for (const auto& d : declaredFields_) {
        const int i = storageIndex(d.name, columns.size());
        if (i < 0)
            throw EngineError(EngineCode::FieldNotFound,
                              QStringLiteral("A táblából hiányzik a(z) %1 mező.").arg(d.name));
        const FieldDef& s = storage[static_cast<size_t>(i)];
        const bool sameType =
            s.type == d.type || (IsTextType(s.type) && IsTextType(d.type) && d.type == s.type);
        if (!sameType)
            throw EngineError(EngineCode::TypeMismatch,
                              QStringLiteral("A(z) %1 mező típusa eltér a várttól.").arg(d.name));
        columns.push_back(i);
    }
    return columns;
}

void DataSet::buildFields(const std::vector<FieldDef>& storage) {
    fields_.clear();
    columnCount_ = static_cast<int>(storage.size());
    if (declaredFields_.empty()) {
        for (size_t i = 0; i < storage.size(); ++i)
            fields_.push_back(
                std::make_unique<Field>(this, storage[i], static_cast<int>(i), static_cast<int>(i)));
    } else {
        const std::vector<int> columns = matchDeclaredFields(storage);
        for (size_t k = 0; k < declaredFields_.size(); ++k) {
            const FieldDef& d = declaredFields_[k];
            const int i = columns[k];
            const FieldDef& s = storage[static_cast<size_t>(i)];
            FieldDef f = d;
            f.name = s.name;
            f.size = s.size;
            f.required = s.required || d.required;
            fields_.push_back(std::make_unique<Field>(this, f, i, static_cast<int>(fields_.size())));
        }
    }
    for (const auto& l : lookups_) {
        auto f = std::make_unique<Field>(this, l.def, -1, static_cast<int>(fields_.size()));
        const LookupSpec lookup = l;
        f->lookup_ = [this, lookup]() -> QVariant {
            std::vector<QVariant> keys;
            for (const auto& k : lookup.keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                const Field& kf = fieldByName(k.trimmed());
                if (kf.isNull()) return QVariant();
                keys.push_back(kf.value());
            }
            if (!lookup.source || !lookup.source->active()) return QVariant();
            const QVariant v = lookup.source->lookup(lookup.lookupKeyFields, keys, lookup.resultField);
            return v.isNull() ? QVariant() : QVariant(v.toString());
        };
        fields_.push_back(std::move(f));
    }
    forgetFieldIndex();
}

void DataSet::openFields() {
    std::vector<FieldDef> storage = openStorage();
    try {
        buildFields(storage);
    } catch (...) {
        dropFields();
        throw;
    }
}

void DataSet::dropFields() {
    closeStorage();
    fields_.clear();
}

void DataSet::open() {
    if (active()) return;
    openFields();
    state_ = DataSetState::Browse;
    onRow_ = false;
    eof_ = bof_ = true;
    try {
        Silent quiet(silent_);
        first();
    } catch (...) {
        state_ = DataSetState::Inactive;
        dropFields();
        throw;
    }
    if (afterOpen) afterOpen(*this);
    notify(DataEvent::Opened);
    if (onRow_) afterMove();  // standing on the first row counts as a scroll, as after any move
}

void DataSet::checkOpen() {
    if (active())
        throw EngineError(EngineCode::SqlError, QStringLiteral("Nyitott táblán nem végezhető el a művelet."));
    // The checks of the fields only: the start-up checks dozens of tables, and fields made for each
    // column only to be dropped again cost it more than the checks.
    const std::vector<FieldDef> storage = openStorage();
    try {
        matchDeclaredFields(storage);
    } catch (...) {
        dropFields();
        throw;
    }
    dropFields();
}

void DataSet::close() {
    if (!active()) return;
    if (beforeClose) beforeClose(*this);
    state_ = DataSetState::Inactive;
    buffer_.clear();
    keyBuffer_.clear();
    modified_ = false;
    heldPosts_.clear();
    onRow_ = false;
    eof_ = bof_ = true;
    closeStorage();
    fields_.clear();
    notify(DataEvent::Closed);
}

void DataSet::refresh() {
    requireActive();
    checkBrowseMode();
    const bool had = onRow_;
    const qint64 id = had ? rawId() : -1;
    rawRefresh();
    {
        Silent quiet(silent_);
        if (had && rawGoto(id) && accepted()) {
            onRow_ = true;
            eof_ = bof_ = false;
        } else {
            first();
        }
    }
    notify(DataEvent::DataChanged);
}

// ---- fields -----------------------------------------------------------------------------------------

Field& DataSet::field(int index) {
    if (index < 0 || index >= fieldCount())
        throw EngineError(EngineCode::FieldNotFound, QStringLiteral("Nincs %1. mező.").arg(index));
    return *fields_[static_cast<size_t>(index)];
}
const Field& DataSet::field(int index) const {
    return const_cast<DataSet*>(this)->field(index);
}

Field* DataSet::findField(const QString& name) {
    // Names are looked up many times per row; the exact spelling goes through a hash whose entries point
    // at the first field matching case-insensitively, so the answer is the one of the plain scan below.
    if (fieldIndex_.isEmpty() && !fields_.empty()) {
        QHash<QString, int> firstFolded;
        for (size_t i = 0; i < fields_.size(); ++i) {
            const QString& n = fields_[i]->fieldName();
            const QString folded = n.toCaseFolded();
            auto slot = firstFolded.constFind(folded);
            if (slot == firstFolded.constEnd()) slot = firstFolded.insert(folded, static_cast<int>(i));
            int first = *slot;
            if (fields_[static_cast<size_t>(first)]->fieldName().compare(n, Qt::CaseInsensitive) != 0)
                for (size_t j = 0; j <= i; ++j)
                    if (fields_[j]->fieldName().compare(n, Qt::CaseInsensitive) == 0) {
                        first = static_cast<int>(j);
                        break;
                    }
            if (!fieldIndex_.contains(n)) fieldIndex_.insert(n, first);
        }
    }
    if (auto it = fieldIndex_.constFind(name); it != fieldIndex_.constEnd() && *it < fieldCount())
        return fields_[static_cast<size_t>(*it)].get();
    for (auto& f : fields_)
        if (f->fieldName().compare(name, Qt::CaseInsensitive) == 0) return f.get();
    return nullptr;
}
const Field* DataSet::findField(const QString& name) const {
    return const_cast<DataSet*>(this)->findField(name);
}

void DataSet::forgetFieldIndex() {
    // A dataset opened again with the same fields (a working copy per employee) keeps what its names
    // resolved to; the look-ups check that a place still has a field, since a closed dataset has none.
    std::vector<QString> names;
    names.reserve(fields_.size());
    for (const auto& f : fields_)
        names.push_back(f->fieldName());
    if (names == indexedNames_) return;
    indexedNames_ = std::move(names);
    fieldIndex_.clear();
    if (fieldMemo_) fieldMemo_->clear();
}

Field& DataSet::fieldByName(const FieldName& name) {
    if (fieldMemo_) {
        if (const int* i = fieldMemo_->find(name); i && *i < fieldCount()) return *fields_[static_cast<size_t>(*i)];
    } else {
        fieldMemo_ = std::make_unique<NameMemo<int>>();
    }
    Field& f = fieldByName(QString(name));
    fieldMemo_->remember(name, f.index());
    return f;
}
const Field& DataSet::fieldByName(const FieldName& name) const {
    return const_cast<DataSet*>(this)->fieldByName(name);
}

Field& DataSet::fieldByName(const QString& name) {
    if (Field* f = findField(name)) return *f;
    throw EngineError(EngineCode::FieldNotFound, QStringLiteral("Nincs ilyen mező: %1").arg(name));
}
const Field& DataSet::fieldByName(const QString& name) const {
    return const_cast<DataSet*>(this)->fieldByName(name);
}

QStringList DataSet::fieldNames() const {
    QStringList names;
    for (const auto& f : fields_)
        names << f->fieldName();
    return names;
}

std::vector<FieldDef> DataSet::fieldDefs() const {
    std::vector<FieldDef> defs;
    for (const auto& f : fields_)
        if (!f->isLookup()) defs.push_back(f->def());
    return defs;
}

void DataSet::addLookupField(const FieldDef& def, const QString& keyFields, DataSet* source,
                             const QString& lookupKeyFields, const QString& resultField) {
    if (active())
        throw EngineError(EngineCode::SqlError, QStringLiteral("Nyitott adathalmazhoz nem adható mező."));
    lookups_.push_back({def, keyFields, source, lookupKeyFields, resultField});
}

DataSetState DataSet::effectiveState() const {
    return state_;
}

QVariant DataSet::currentValue(int rowIndex) const {
    const QVariant* slot = currentSlot(rowIndex);
    return slot ? *slot : QVariant();
}

void DataSet::setCurrentValue(const Field& field, const QVariant& stored) {
    const int rowIndex = field.rowIndex();
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) {
        buffer_[static_cast<size_t>(rowIndex)] = stored;
        modified_ = true;
        notify(DataEvent::FieldChanged, &field);
        return;
    }
    if (state_ == DataSetState::SetKey) {
        keyBuffer_[static_cast<size_t>(rowIndex)] = stored;
        return;
    }
    throw EngineError(EngineCode::NotEditing,
                      QStringLiteral("Az adathalmaz nincs szerkesztés vagy beszúrás állapotban."));
}

// ---- navigation -------------------------------------------------------------------------------------

void DataSet::requireActive() const {
    if (!active()) throw EngineError(EngineCode::Inactive, QStringLiteral("Az adathalmaz nincs megnyitva."));
}

bool DataSet::accepted() {
    if (!filtered_ || (!filterExpr_ && !filterRecord_)) return true;
    const bool wasWalking = walking_;
    walking_ = true;
    const DataSetState saved = state_;
    state_ = DataSetState::Filter;
    struct Restore {
        DataSet* d;
        bool w;
        DataSetState s;
        ~Restore() {
            d->walking_ = w;
            d->state_ = s;
        }
    } restore{this, wasWalking, saved};
    if (filterExpr_ && !filterExpr_->evaluate(*this, filterCaseInsensitive_)) return false;
    if (filterRecord_ && !filterRecord_(*this)) return false;
    return true;
}

void DataSet::afterMove() {
    if (silent_ > 0) return;
    if (afterScroll) afterScroll(*this);
    notify(DataEvent::Scrolled);
}

void DataSet::first() {
    requireActive();
    checkBrowseMode();
    bool found = rawFirst();
    while (found && !accepted())
        found = rawNext();
    onRow_ = found;
    bof_ = true;
    eof_ = !found;
    afterMove();
}

void DataSet::last() {
    requireActive();
    checkBrowseMode();
    bool found = rawLast();
    while (found && !accepted())
        found = rawPrior();
    onRow_ = found;
    eof_ = true;
    bof_ = !found;
    afterMove();
}

bool DataSet::moveForward() {
    if (!onRow_) return false;
    const qint64 id = rawId();
    bool moved = false;
    while (rawNext()) {
        moved = true;
        if (accepted()) return true;
    }
    if (moved) rawGoto(id);
    return false;
}

bool DataSet::moveBackward() {
    if (!onRow_) return false;
    const qint64 id = rawId();
    bool moved = false;
    while (rawPrior()) {
        moved = true;
        if (accepted()) return true;
    }
    if (moved) rawGoto(id);
    return false;
}

void DataSet::next() {
    requireActive();
    checkBrowseMode();
    if (eof_) return;
    if (moveForward()) {
        bof_ = false;
        afterMove();
    } else {
        eof_ = true;
    }
}

void DataSet::prior() {
    requireActive();
    checkBrowseMode();
    if (bof_) return;
    if (moveBackward()) {
        eof_ = false;
        afterMove();
    } else {
        bof_ = true;
    }
}

int DataSet::moveBy(int distance) {
    requireActive();
    checkBrowseMode();
    int moved = 0;
    {
        Silent quiet(silent_);
        while (distance > 0 && !eof_) {
            next();
            if (!eof_) ++moved, --distance;
        }
        while (distance < 0 && !bof_) {
            prior();
            if (!bof_) --moved, ++distance;
        }
    }
    if (moved != 0) afterMove();
    return moved;
}

bool DataSet::isEmpty() {
    requireActive();
    if (state_ == DataSetState::Insert) return false;
    return !onRow_;
}

int DataSet::recNo() {
    requireActive();
    if (!onRow_ || state_ == DataSetState::Insert) return 0;
    if (!filtered_ || (!filterExpr_ && !filterRecord_)) return rawRecNo();
    const qint64 id = rawId();
    WalkGuard guard(true, id, [this](qint64 i) { return rawGoto(i); });
    int n = 0;
    for (bool ok = rawFirst(); ok; ok = rawNext()) {
        if (accepted()) ++n;
        if (rawId() == id) break;
    }
    return n;
}

int DataSet::recordCount() {
    requireActive();
    if (!filtered_ || (!filterExpr_ && !filterRecord_)) return rawRecordCount();
    WalkGuard guard(onRow_, onRow_ ? rawId() : -1, [this](qint64 i) { return rawGoto(i); });
    int n = 0;
    for (bool ok = rawFirst(); ok; ok = rawNext())
        if (accepted()) ++n;
    return n;
}

Bookmark DataSet::bookmark() const {
    if (!active() || !onRow_) return {};
    return {rawId()};
}

void DataSet::gotoBookmark(const Bookmark& b) {
    requireActive();
    checkBrowseMode();
    const bool had = onRow_;
    const qint64 id = had ? rawId() : -1;
    if (!b.valid() || !rawGoto(b.id)) {
        if (had) rawGoto(id);
        throw EngineError(EngineCode::RecordNotFound, QStringLiteral("A rekord nem található."));
    }
    onRow_ = true;
    eof_ = bof_ = false;
    afterMove();
}

bool DataSet::bookmarkValid(const Bookmark& b) {
    requireActive();
    if (!b.valid()) return false;
    WalkGuard guard(onRow_, onRow_ ? rawId() : -1, [this](qint64 i) { return rawGoto(i); });
    return rawGoto(b.id);
}

const Row* DataSet::storedRow() const {
    switch (state_) {
        case DataSetState::Edit:
        case DataSetState::Insert:
            return &buffer_;
        case DataSetState::SetKey:
            return &keyBuffer_;
        case DataSetState::Inactive:
            return nullptr;
        default:
            break;
    }
    if (!onRow_ && !walking_) return nullptr;
    return rawCurrent();
}

const QVariant* DataSet::currentSlot(int rowIndex) const {
    const Row* r = storedRow();
    return r ? &(*r)[static_cast<size_t>(rowIndex)] : nullptr;
}

bool DataSet::matches(const std::vector<Field*>& fields, const std::vector<QVariant>& values,
                      LocateOptions o) {
    static const QVariant kNone;
    for (size_t i = 0; i < fields.size(); ++i) {
        // A data field's value is read where it lies; a lookup field's is worked out.
        const int rowIndex = fields[i]->rowIndex();
        QVariant computed;
        const QVariant* slot = rowIndex >= 0 ? currentSlot(rowIndex) : nullptr;
        if (rowIndex < 0) {
            computed = fields[i]->storedValue();
            slot = &computed;
        }
        const QVariant& have = slot ? *slot : kNone;
        const QVariant& want = values[i];
        if (o.partialKey && IsTextType(fields[i]->dataType())) {
            if (want.isNull()) continue;  // an empty prefix matches every row
            if (have.isNull()) return false;
            if (!have.toString().startsWith(want.toString(),
                                            o.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive))
                return false;
            continue;
        }
        if (CompareValues(have, want, o.caseInsensitive) != 0) return false;
    }
    return true;
}

bool DataSet::canSeek(const std::vector<Field*>& fields, LocateOptions o) const {
    if (o.caseInsensitive || o.partialKey || !seekable()) return false;
    if (filtered_ && (filterExpr_ || filterRecord_)) return false;
    for (const Field* f : fields)
        if (f->isLookup()) return false;
    return true;
}

bool DataSet::canSeekOn(const Field& field, LocateOptions o) const {
    if (o.caseInsensitive || o.partialKey || !seekable()) return false;
    if (filtered_ && (filterExpr_ || filterRecord_)) return false;
    return !field.isLookup();
}

std::vector<int> DataSet::rowIndexesOf(const std::vector<Field*>& fields) const {
    std::vector<int> out;
    for (const Field* f : fields)
        out.push_back(f->rowIndex());
    return out;
}

Row DataSet::seekRow(const std::vector<Field*>& fields, const std::vector<QVariant>& stored) const {
    Row r(static_cast<size_t>(columnCount_));
    for (size_t i = 0; i < fields.size(); ++i)
        r[static_cast<size_t>(fields[i]->rowIndex())] = stored[i];
    return r;
}

namespace {
std::vector<Field*> ResolveFields(DataSet& ds, const QString& names) {
    std::vector<Field*> out;
    for (const auto& n : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out.push_back(&ds.fieldByName(n.trimmed()));
    return out;
}
}  // namespace

bool DataSet::locate(const QString& fieldList, const std::vector<QVariant>& values, LocateOptions o) {
    requireActive();
    checkBrowseMode();
    return locateFields(ResolveFields(*this, fieldList), values, o);
}

bool DataSet::locate(const FieldName& field, const QVariant& value, LocateOptions o) {
    requireActive();
    checkBrowseMode();
    Field& f = fieldByName(field);
    if (!canSeekOn(f, o)) return locateFields({&f}, {value}, o);
    // The item routines locate one code many times per run: one value sought directly, without the
    // key row and lists a locate on several fields builds.
    const QVariant wanted = f.toSearchValue(value);
    WalkGuard guard(onRow_, onRow_ ? rawId() : -1, [this](qint64 i) { return rawGoto(i); });
    if (!rawFindValue(f.rowIndex(), wanted)) return false;
    guard.release();
    onRow_ = true;
    eof_ = bof_ = false;
    afterMove();
    return true;
}

bool DataSet::locateFields(const std::vector<Field*>& fs, const std::vector<QVariant>& values, LocateOptions o) {
    if (fs.size() != values.size())
        throw EngineError(EngineCode::FieldNotFound,
                          QStringLiteral("A keresett mezők és értékek száma eltér."));
    std::vector<QVariant> wanted;
    for (size_t i = 0; i < fs.size(); ++i) {
        // Prefix search keeps the text whole: the field's size must not cut what is looked for.
        if (o.partialKey && IsTextType(fs[i]->dataType()))
            wanted.push_back(values[i].isNull() || values[i].toString().isEmpty()
                                 ? QVariant()
                                 : QVariant(values[i].toString()));
        else
            wanted.push_back(fs[i]->toSearchValue(values[i]));
    }
    WalkGuard guard(onRow_, onRow_ ? rawId() : -1, [this](qint64 i) { return rawGoto(i); });
    const bool wasWalking = walking_;
    walking_ = true;
    bool found = false;
    if (canSeek(fs, o)) {
        walking_ = wasWalking;
        if (!rawFindKey(rowIndexesOf(fs), seekRow(fs, wanted))) return false;
        guard.release();
        onRow_ = true;
        eof_ = bof_ = false;
        afterMove();
        return true;
    }
    try {
        for (bool ok = rawFirst(); ok; ok = rawNext())
            if (accepted() && matches(fs, wanted, o)) {
                found = true;
                break;
            }
    } catch (...) {
        walking_ = wasWalking;
        throw;
    }
    walking_ = wasWalking;
    if (!found) return false;
    guard.release();
    onRow_ = true;
    eof_ = bof_ = false;
    afterMove();
    return true;
}

QVariant DataSet::lookup(const QString& keyFields, const std::vector<QVariant>& keyValues,
                         const QString& resultField) {
    requireActive();
    const std::vector<Field*> fs = ResolveFields(*this, keyFields);
    if (fs.size() != keyValues.size())
        throw EngineError(EngineCode::FieldNotFound,
                          QStringLiteral("A keresett mezők és értékek száma eltér."));
    const Field& result = fieldByName(resultField);
    std::vector<QVariant> wanted;
    for (size_t i = 0; i < fs.size(); ++i)
        wanted.push_back(fs[i]->toSearchValue(keyValues[i]));
    const DataSetState saved = state_;
    WalkGuard guard(onRow_, onRow_ ? rawId() : -1, [this](qint64 i) { return rawGoto(i); });
    const bool wasWalking = walking_;
    walking_ = true;
    // Read the stored rows, not an edit buffer.
    state_ = DataSetState::Browse;
    QVariant out;
    if (canSeek(fs, {})) {
        if (rawFindKey(rowIndexesOf(fs), seekRow(fs, wanted))) {
            walking_ = true;
            out = result.value();
        }
        walking_ = wasWalking;
        state_ = saved;
        return out;
    }
    try {
        for (bool ok = rawFirst(); ok; ok = rawNext())
            if (accepted() && matches(fs, wanted, {})) {
                out = result.value();
                break;
            }
    } catch (...) {
        walking_ = wasWalking;
        state_ = saved;
        throw;
    }
    walking_ = wasWalking;
    state_ = saved;
    return out;
}

// ---- filters ----------------------------------------------------------------------------------------

void DataSet::setFilter(const QString& text) {
    std::unique_ptr<FilterExpression> expr;
    if (!text.trimmed().isEmpty()) expr = FilterExpression::parse(text);
    filterText_ = text;
    filterExpr_ = std::move(expr);
    if (active() && filtered_) first();
}

void DataSet::setFiltered(bool on) {
    if (filtered_ == on) return;
    filtered_ = on;
    if (active()) first();
}

void DataSet::setFilterRecord(std::function<bool(DataSet&)> fn) {
    filterRecord_ = std::move(fn);
}

// ---- changes ----------------------------------------------------------------------------------------

void DataSet::setReadOnly(bool on) {
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        throw EngineError(EngineCode::ReadOnly, QStringLiteral("Szerkesztés közben nem változtatható."));
    readOnly_ = on;
}

bool DataSet::canModify() const {
    return active() && !readOnly_ && !storageReadOnly();
}

void DataSet::requireBrowse() {
    if (state_ != DataSetState::Browse)
        throw EngineError(EngineCode::NotEditing,
                          QStringLiteral("Az adathalmaz nem böngésző állapotban van."));
}

void DataSet::edit() {
    requireActive();
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return;
    requireBrowse();
    if (!canModify())
        throw EngineError(EngineCode::ReadOnly, QStringLiteral("Az adathalmaz csak olvasható."));
    if (!onRow_) {
        insert();  // editing an empty dataset starts a new record
        return;
    }
    rawEditStarted();
    buffer_ = *rawCurrent();
    state_ = DataSetState::Edit;
    modified_ = false;
    heldPosts_.clear();
    if (afterEdit) afterEdit(*this);
    notify(DataEvent::StateChanged);
}

void DataSet::insert() {
    requireActive();
    checkBrowseMode();
    if (!canModify())
        throw EngineError(EngineCode::ReadOnly, QStringLiteral("Az adathalmaz csak olvasható."));
    // Every value NULL; made in place, not copied from a NULL one by one.
    buffer_.clear();
    buffer_.resize(static_cast<size_t>(columnCount_));
    state_ = DataSetState::Insert;
    appendMode_ = false;
    modified_ = false;
    heldPosts_.clear();
    if (onNewRecord) onNewRecord(*this);
    notify(DataEvent::StateChanged);
    if (afterInsert) afterInsert(*this);
}

void DataSet::append() {
    insert();
    appendMode_ = true;
}

void DataSet::post() {
    requireActive();
    if (state_ == DataSetState::SetKey) {
        cancel();
        return;
    }
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
    // A field whose control shows a text it could not take holds its last value, not what the user
    // sees: the record stays in editing until the text is mended.
    if (!heldPosts_.empty()) throw EngineError(EngineCode::ConvertError, heldPosts_.front().second);
    if (beforePost) beforePost(*this);
    while (true) {
        try {
            for (const auto& f : fields_)
                if (!f->isLookup() && f->required() && f->dataType() != FieldType::AutoInc &&
                    buffer_[static_cast<size_t>(f->rowIndex())].isNull())
                    throw EngineError(
                        EngineCode::RequiredField,
                        QStringLiteral("Kötelező mező nincs kitöltve: %1").arg(f->displayLabel()));
            rawPost(buffer_, state_ == DataSetState::Insert, appendMode_);
            break;
        } catch (const EngineError& e) {
            PostErrorAction action = PostErrorAction::Fail;
            if (onPostError) onPostError(*this, e, action);
            if (action == PostErrorAction::Retry) continue;
            if (action == PostErrorAction::Abort) throw SilentAbort();
            throw;
        }
    }
    state_ = DataSetState::Browse;
    buffer_.clear();
    modified_ = false;
    heldPosts_.clear();
    onRow_ = hasCurrent();
    eof_ = bof_ = false;
    notify(DataEvent::StateChanged);
    notify(DataEvent::DataChanged);
    if (afterPost) afterPost(*this);
}

void DataSet::holdPost(const QString& field, const QString& message) {
    auto held = std::find_if(heldPosts_.begin(), heldPosts_.end(),
                             [&](const auto& h) { return h.first.compare(field, Qt::CaseInsensitive) == 0; });
    if (message.isEmpty()) {
        if (held != heldPosts_.end()) heldPosts_.erase(held);
    } else if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) {
        if (held != heldPosts_.end())
            held->second = message;
        else
            heldPosts_.emplace_back(field, message);
    }
}

void DataSet::cancel() {
    if (state_ == DataSetState::SetKey) {
        state_ = DataSetState::Browse;
        keyBuffer_.clear();
        notify(DataEvent::StateChanged);
        return;
    }
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
    state_ = DataSetState::Browse;
    buffer_.clear();
    modified_ = false;
    heldPosts_.clear();
    notify(DataEvent::StateChanged);
    if (afterCancel) afterCancel(*this);
}

void DataSet::remove() {
    requireActive();
    if (state_ == DataSetState::Insert) {
        cancel();
        return;
    }
    if (state_ == DataSetState::Edit) cancel();
    requireBrowse();
    if (!onRow_)
        throw EngineError(EngineCode::RecordNotFound,
                          QStringLiteral("Üres adathalmazból nem lehet törölni."));
    if (!canModify())
        throw EngineError(EngineCode::ReadOnly, QStringLiteral("Az adathalmaz csak olvasható."));
    if (beforeDelete) beforeDelete(*this);
    rawDelete();
    // The row after the deleted one, or the one before it, as the filter lets through.
    bool on = hasCurrent();
    if (on && !accepted()) {
        const qint64 landed = rawId();
        on = false;
        while (rawNext())
            if (accepted()) {
                on = true;
                break;
            }
        if (!on && rawGoto(landed))
            while (rawPrior())
                if (accepted()) {
                    on = true;
                    break;
                }
    }
    onRow_ = on;
    eof_ = bof_ = !on;
    notify(DataEvent::DataChanged);
    if (afterDelete) afterDelete(*this);
}

void DataSet::checkBrowseMode() {
    requireActive();
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) {
        if (modified_)
            post();
        else
            cancel();
    } else if (state_ == DataSetState::SetKey) {
        cancel();
    }
}

// ---- key mode ---------------------------------------------------------------------------------------

void DataSet::setKey() {
    requireActive();
    checkBrowseMode();
    if (keyRowIndexes().empty())
        throw EngineError(EngineCode::FieldNotFound,
                          QStringLiteral("Az adathalmaznak nincs elsődleges kulcsa."));
    keyBuffer_.assign(static_cast<size_t>(columnCount_), QVariant());
    state_ = DataSetState::SetKey;
    notify(DataEvent::StateChanged);
}

bool DataSet::gotoKey() {
    if (state_ != DataSetState::SetKey)
        throw EngineError(EngineCode::NotEditing, QStringLiteral("A kulcs nincs megadva (SetKey hiányzik)."));
    const Row key = keyBuffer_;
    state_ = DataSetState::Browse;
    keyBuffer_.clear();
    notify(DataEvent::StateChanged);
    const bool had = onRow_;
    const qint64 id = had ? rawId() : -1;
    if (rawFindKey(keyRowIndexes(), key) && accepted()) {
        onRow_ = true;
        eof_ = bof_ = false;
        afterMove();
        return true;
    }
    if (had) rawGoto(id);
    return false;
}

bool DataSet::findKey(const std::vector<QVariant>& keyValues) {
    setKey();
    const std::vector<int> keys = keyRowIndexes();
    try {
        for (size_t i = 0; i < keyValues.size() && i < keys.size(); ++i) {
            Field* f = nullptr;
            for (auto& fp : fields_)
                if (fp->rowIndex() == keys[i]) f = fp.get();
            if (!f) throw EngineError(EngineCode::FieldNotFound, QStringLiteral("A kulcsmező nem elérhető."));
            f->setValue(keyValues[i]);
        }
    } catch (...) {
        cancel();
        throw;
    }
    return gotoKey();
}

bool DataSet::rawFindKey(const std::vector<int>& keyRows, const Row& key) {
    for (bool ok = rawFirst(); ok; ok = rawNext()) {
        const Row* r = rawCurrent();
        bool same = true;
        for (int k : keyRows)
            if (CompareValues((*r)[static_cast<size_t>(k)], key[static_cast<size_t>(k)]) != 0) {
                same = false;
                break;
            }
        if (same) return true;
    }
    return false;
}

bool DataSet::rawFindValue(int rowIndex, const QVariant& stored) {
    Row key(static_cast<size_t>(columnCount_));
    key[static_cast<size_t>(rowIndex)] = stored;
    return rawFindKey({rowIndex}, key);
}

// ---- observers --------------------------------------------------------------------------------------

int DataSet::addObserver(std::function<void(DataEvent, const Field*)> fn) {
    observers_.emplace_back(nextObserver_, std::move(fn));
    return nextObserver_++;
}

void DataSet::removeObserver(int id) {
    std::erase_if(observers_, [id](const auto& p) { return p.first == id; });
}

void DataSet::enableControls() {
    if (controlsDisabled_ > 0 && --controlsDisabled_ == 0) notify(DataEvent::DataChanged);
}

void DataSet::notify(DataEvent e, const Field* field) {
    if (controlsDisabled_ > 0 || observers_.empty()) return;
    const auto copy = observers_;
    for (const auto& [id, fn] : copy)
        fn(e, field);
}

}  // namespace dv
