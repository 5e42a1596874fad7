#pragma once
// One field of a dataset's current record. Reads convert the stored value (NULL reads as the empty
// text, 0 or the empty date); writes convert to the stored form: empty text becomes NULL, text is cut
// to the field's size in characters (and the owner's onTextCut told), a float written into an integer
// field is rounded half away from zero, dates are kept as ISO text and the empty date as NULL.

#include <QString>
#include <QVariant>
#include <functional>

#include "platform/db/FieldType.h"
#include "platform/db/Schema.h"

namespace dv {

class DataSet;

class Field : public FieldAccess {
public:
    Field(DataSet* owner, FieldDef def, int rowIndex, int position);

    QString fieldName() const override { return def_.name; }
    FieldType dataType() const override { return def_.type; }
    bool isNull() const override;
    QString asString() const override;
    std::int64_t asInteger() const override;
    double asFloat() const override;
    double asDateTime() const override;
    bool asBoolean() const;
    // The value as a variant of its natural type (QString, qint64, double, bool; dates as day serials);
    // an invalid QVariant for NULL.
    QVariant value() const;

    void setAsString(const QString& text);
    void setAsInteger(std::int64_t v);
    void setAsFloat(double v);
    void setAsDateTime(double serial);
    void setAsBoolean(bool v);
    void setValue(const QVariant& v);  // by the variant's type; invalid QVariant clears
    void clear();

    // The stored form of a value for this field (what setValue would store). Throws on bad text.
    QVariant toStored(const QVariant& v) const;
    // The form to compare stored values with: as toStored, but text is not cut to the size, so that a
    // longer text never matches a stored one by its first characters.
    QVariant toSearchValue(const QVariant& v) const;
    QVariant storedValue() const;
    void setStoredValue(const QVariant& stored);  // as read from another field of the same kind

    const FieldDef& def() const { return def_; }
    int size() const { return def_.size; }
    bool required() const { return def_.required; }
    QString displayLabel() const { return def_.displayLabel.isEmpty() ? def_.name : def_.displayLabel; }
    void setDisplayLabel(const QString& label) { def_.displayLabel = label; }
    int displayWidth() const;
    void setDisplayWidth(int w) { def_.displayWidth = w; }
    QString editMask() const { return def_.editMask; }
    void setEditMask(const QString& m) { def_.editMask = m; }
    int tag() const { return def_.tag; }
    void setTag(int t) { def_.tag = t; }
    int index() const { return position_; }
    bool isLookup() const { return rowIndex_ < 0; }
    int rowIndex() const { return rowIndex_; }

private:
    friend class DataSet;
    // toStored, giving the whole text in `whole` when a text was cut to the size (untouched otherwise).
    QVariant toStored(const QVariant& v, QString* whole) const;
    // Stores a value made by toStored and tells the owner of a cut.
    void storeTold(const QVariant& stored, const QString& whole);
    // The stored value where it lies (a data field's slot in the current row), or a lookup field's
    // worked out into `holder`: the readers below convert it without a copy of their own.
    const QVariant& storedRef(QVariant& holder) const;
    DataSet* owner_;
    FieldDef def_;
    int rowIndex_;
    int position_;
    // Lookup fields: resolved by the owner.
    std::function<QVariant()> lookup_;
};

}  // namespace dv
