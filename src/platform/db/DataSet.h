#pragma once
// The common dataset: a cursor over rows, fields by name and position, the states, events and
// navigation that grids, pick lists, reports and copy routines rely on. The table handle, the query
// and the in-memory table derive from it and supply only how rows are fetched and written.
//
// The cursor follows the old desktop engine's rules: First on an empty dataset gives Bof and Eof;
// Next on the last row sets Eof and stays there; a filter (text and/or callback) hides rows from every
// move; a post leaves the cursor on the posted row at its key position; a failed post leaves the record
// in its edit or insert state with the values typed.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "platform/db/EngineError.h"
#include "platform/db/Field.h"
#include "platform/db/FieldName.h"
#include "platform/db/Schema.h"
#include "platform/db/Values.h"

namespace dv {

class FilterExpression;

// The engine itself uses the first seven; the others exist so that every state the program log knows
// has its name.
enum class DataSetState {
    Inactive,
    Browse,
    Edit,
    Insert,
    SetKey,
    CalcFields,
    Filter,
    NewValue,
    OldValue,
    CurValue,
    BlockRead,
    InternalCalc,
    Opening,
};
// The names the program log prints: "dsInactive", "dsBrowse", "dsEdit" ...
QString StateName(DataSetState state);

enum class PostErrorAction { Fail, Abort, Retry };

// What observers (data-aware controls) hear about.
enum class DataEvent { Opened, Closed, Scrolled, StateChanged, FieldChanged, DataChanged };

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;  // text fields match by prefix
};

// A stable row identity: the row id of a table (valid on another handle of the same table), or the
// row number given by an in-memory dataset. Invalid when id < 0.
struct Bookmark {
    qint64 id = -1;
    bool valid() const { return id >= 0; }
    friend bool operator==(const Bookmark&, const Bookmark&) = default;
};

class DataSet {
public:
    DataSet();
    virtual ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    // ---- life
    void open();
    // Makes every check open() makes (the table is there, the declared fields match it) and leaves
    // the dataset closed, without reading a row or opening lookup sources. Only while closed.
    void checkOpen();
    void close();
    bool active() const { return state_ != DataSetState::Inactive; }
    void setActive(bool on) { on ? open() : close(); }
    DataSetState state() const { return state_; }
    // Re-reads the rows (changes made by others become visible); stays on the same row when it exists.
    void refresh();

    // ---- fields (references stay valid until the dataset is closed)
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    Field& field(int index);
    const Field& field(int index) const;
    Field& fieldByName(const QString& name);  // throws EngineError when there is none
    const Field& fieldByName(const QString& name) const;
    // The same for a name of static storage: resolved by text once per opening, then by its address.
    Field& fieldByName(const FieldName& name);
    const Field& fieldByName(const FieldName& name) const;
    Field* findField(const QString& name);
    const Field* findField(const QString& name) const;
    QStringList fieldNames() const;
    // Definitions of the data fields, in order (for copying the structure).
    std::vector<FieldDef> fieldDefs() const;
    // A lookup field: its value is resultField of the row of `source` whose lookupKeyFields equal this
    // dataset's keyFields. Add before opening.
    void addLookupField(const FieldDef& def, const QString& keyFields, DataSet* source,
                        const QString& lookupKeyFields, const QString& resultField);

    // ---- navigation
    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance);  // returns the distance moved
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool isEmpty();
    // 1-based position among the rows that pass the filter; 0 when there is no current row.
    int recNo();
    int recordCount();

    Bookmark bookmark() const;
    void gotoBookmark(const Bookmark& b);  // throws EngineError when the row is gone
    bool bookmarkValid(const Bookmark& b);

    // Finds the first row (in the current order, filter respected) whose fields equal the values.
    // Fields separated by ";". Moves there and returns true; otherwise stays and returns false.
    bool locate(const QString& fields, const std::vector<QVariant>& values, LocateOptions options = {});
    bool locate(const QString& field, const QVariant& value, LocateOptions options = {}) {
        return locate(field, std::vector<QVariant>{value}, options);
    }
    bool locate(const FieldName& field, const QVariant& value, LocateOptions options = {});
    // The result fields of the first matching row without moving; null QVariant(s) when none matches.
    QVariant lookup(const QString& keyFields, const std::vector<QVariant>& keyValues,
                    const QString& resultField);

    // ---- filters
    void setFilter(const QString& text);  // e.g. "EK_TIPUS='12' and EK_ERTEK>'0100'"; throws on bad text
    QString filter() const { return filterText_; }
    void setFiltered(bool on);
    bool filtered() const { return filtered_; }
    void setFilterCaseInsensitive(bool on) { filterCaseInsensitive_ = on; }
    // One record filter per dataset; it may read other datasets. Return true to accept the current row.
    void setFilterRecord(std::function<bool(DataSet&)> fn);
    bool hasFilterRecord() const { return static_cast<bool>(filterRecord_); }

    // ---- changes
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool on);
    bool canModify() const;
    void edit();
    void insert();
    void append();
    void post();
    void cancel();
    void remove();  // Delete
    // Browse state again: posts a pending edit or insert.
    void checkBrowseMode();
    bool modified() const { return modified_; }
    // A control of `field` shows a text the field could not take (letters in an amount): until it is
    // released (empty message) or the record leaves editing, post() refuses with this message.
    void holdPost(const QString& field, const QString& message);
    bool postHeld() const { return !heldPosts_.empty(); }

    // ---- events
    std::function<void(DataSet&)> afterOpen, beforeClose, afterScroll, onNewRecord, afterInsert, afterEdit,
        beforePost, afterPost, afterCancel, beforeDelete, afterDelete;
    std::function<void(DataSet&, const EngineError&, PostErrorAction&)> onPostError;
    // A text written into a text field that is longer than the field is cut to the field's size. The
    // windows' edits never let one be typed; where texts come from outside them (an import), this is
    // told of every cut after the kept part was stored: the field, the whole text and the part kept.
    std::function<void(const Field& field, const QString& whole, const QString& kept)> onTextCut;

    // The field is given with FieldChanged (the one written), null otherwise.
    int addObserver(std::function<void(DataEvent, const Field*)> fn);
    void removeObserver(int id);
    // Nesting counter: while disabled, observers are not told (a loop over many rows).
    void disableControls() { ++controlsDisabled_; }
    void enableControls();

    // The stored values of the current record (the edit buffer while editing) where they lie, each
    // at its field's rowIndex(); null when there is no current record. For readers of many values at
    // once, such as a save binding every column of every row.
    const Row* storedRow() const;

    // Field access for Field; not for callers.
    QVariant currentValue(int rowIndex) const;
    void setCurrentValue(const Field& field, const QVariant& stored);
    DataSetState effectiveState() const;

protected:
    // ---- what a concrete dataset supplies
    // The data fields as the storage has them (name, type, size, required); called on open.
    virtual std::vector<FieldDef> openStorage() = 0;
    virtual void closeStorage() = 0;
    // Raw moves, without filters. Each returns false when there is no such row and then leaves the
    // cursor where it was (for first/last: no current row).
    virtual bool rawFirst() = 0;
    virtual bool rawLast() = 0;
    virtual bool rawNext() = 0;
    virtual bool rawPrior() = 0;
    virtual const Row* rawCurrent() const = 0;
    virtual qint64 rawId() const = 0;
    virtual bool rawGoto(qint64 id) = 0;
    // Writes the buffer (and may take its values: it is dropped after a post); afterwards the cursor
    // stands on the written row.
    virtual void rawPost(Row& buffer, bool inserting, bool appendAtEnd) = 0;
    // Deletes the current row; afterwards the cursor stands on the next row, or the prior, or none.
    virtual void rawDelete() = 0;
    virtual int rawRecordCount() = 0;
    virtual int rawRecNo() = 0;  // 1-based in the unfiltered order
    virtual void rawRefresh() = 0;
    virtual bool storageReadOnly() const { return false; }
    // Editing of the current row begins: the row as read, for a storage that checks it is still so
    // when the edit is posted.
    virtual void rawEditStarted() {}
    // The first row (in order) whose values at keyRows equal key's; the cursor moves there when found and
    // may move when not. Serves key mode and exact look-ups. The default walks the rows.
    virtual bool rawFindKey(const std::vector<int>& keyRows, const Row& key);
    // The same for one field's stored value (a locate on one field); the default asks rawFindKey.
    virtual bool rawFindValue(int rowIndex, const QVariant& stored);
    // True when rawFindKey is a direct search worth using for exact Locate and Lookup.
    virtual bool seekable() const { return false; }
    virtual std::vector<int> keyRowIndexes() const { return {}; }

    // Field definitions given by the subclass before opening (declared fields).
    void notify(DataEvent e, const Field* field = nullptr);
    bool hasCurrent() const { return rawCurrent() != nullptr; }
    std::vector<FieldDef> declaredFields_;

public:
    // ---- key mode (exact key look-up on the primary key)
    void setKey();
    bool gotoKey();
    bool findKey(const std::vector<QVariant>& keyValues);

private:
    friend class Field;
    bool accepted();
    bool moveForward();
    bool moveBackward();
    void afterMove();
    // The storage column of each declared field; throws when one is missing or has another type.
    std::vector<int> matchDeclaredFields(const std::vector<FieldDef>& storage) const;
    void buildFields(const std::vector<FieldDef>& defs);
    // The storage opened and the fields built from it (closed again on failure); and both let go.
    void openFields();
    void dropFields();
    bool canSeek(const std::vector<Field*>& fields, LocateOptions o) const;
    bool canSeekOn(const Field& field, LocateOptions o) const;
    std::vector<int> rowIndexesOf(const std::vector<Field*>& fields) const;
    Row seekRow(const std::vector<Field*>& fields, const std::vector<QVariant>& stored) const;
    bool matches(const std::vector<Field*>& fields, const std::vector<QVariant>& values, LocateOptions o);
    bool locateFields(const std::vector<Field*>& fields, const std::vector<QVariant>& values, LocateOptions o);
    // The value currentValue gives, where it lies; null when it gives the null value.
    const QVariant* currentSlot(int rowIndex) const;
    void requireActive() const;
    void requireBrowse();

    std::vector<std::unique_ptr<Field>> fields_;
    QHash<QString, int> fieldIndex_;  // exact name -> first field of that name in any case; rebuilt lazily
    std::unique_ptr<NameMemo<int>> fieldMemo_;  // names of static storage -> their fields; made on first use
    std::vector<QString> indexedNames_;         // the fields both look-ups were made for
    // Both look-ups start again when the fields just made differ from those they were made for.
    void forgetFieldIndex();
    struct LookupSpec {
        FieldDef def;
        QString keyFields;
        DataSet* source;
        QString lookupKeyFields;
        QString resultField;
    };
    std::vector<LookupSpec> lookups_;
    DataSetState state_ = DataSetState::Inactive;
    Row buffer_;     // edit/insert buffer
    Row keyBuffer_;  // key mode
    bool appendMode_ = false;
    bool modified_ = false;
    std::vector<std::pair<QString, QString>> heldPosts_;  // field, message
    bool eof_ = true;
    bool bof_ = true;
    bool readOnly_ = false;
    QString filterText_;
    std::unique_ptr<FilterExpression> filterExpr_;
    bool filtered_ = false;
    bool filterCaseInsensitive_ = false;
    std::function<bool(DataSet&)> filterRecord_;
    std::vector<std::pair<int, std::function<void(DataEvent, const Field*)>>> observers_;
    int nextObserver_ = 1;
    int controlsDisabled_ = 0;
    int silent_ = 0;        // internal walks: no scroll events
    bool walking_ = false;  // fields read the raw row while a walk tests it
    bool onRow_ = false;    // the cursor stands on a row the filter accepts
    int columnCount_ = 0;
};

}  // namespace dv
