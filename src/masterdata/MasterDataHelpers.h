#pragma once
// Small pieces the master-data windows share: an edit for a catalogue field (its mask, or its size as
// the longest text), and a run of the master-table pick list over the data module's tables.

#include <QString>
#include <QVariant>

class QEvent;
class QWidget;

namespace dv {

class TDM1;
class Table;
class ValueLineEdit;

// A masked edit when the field has an edit mask, a plain one limited to the field's size otherwise;
// named after the field.
ValueLineEdit* MakeFieldEdit(const QString& base, const QString& field, QWidget* parent);

// Shows the pick list of a kind (value-set type as filter for kind 1); position 1 starts on the
// source table's current record. True when a row was chosen: it is then current on the data module's
// table of that kind.
bool RunPickList(TDM1& dm, QWidget* owner, int kind, const QString& filter, const QString& fieldA, int widthA,
                 const QString& fieldB, int widthB, int position);

// The usage check of a delete: whether a row of the referring table has exactly that value in the
// field. The table is searched read-only and left closed and writable again.
bool IsReferenced(Table& referring, const QString& field, const QVariant& value);

// A window's application-wide filter may see one mouse release twice: a window made while the filter
// runs (the pick list the click opens) is put first among the application's filters, which moves this
// filter on by one, and it is called again with the same event. The same event keeps its address and
// its time stamp; the next click has a time stamp of its own even when its event sits at the same
// address.
class ClickOnce {
public:
    // True the first time a release is seen.
    bool first(const QEvent* release);

private:
    const QEvent* last_ = nullptr;
    quint64 time_ = 0;
};

}  // namespace dv
