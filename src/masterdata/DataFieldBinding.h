#pragma once
// A field of a dataset's current record as the window kit's data-aware edits see it: the text of the
// field (empty while there is no record), editable only while the dataset is edited or inserted, and a
// change notice on every move, state change or value change of the dataset.

#include <QString>

#include "platform/ui/FieldBinding.h"

namespace dv {

class DataSet;

class DataFieldBinding : public FieldBinding {
public:
    DataFieldBinding(DataSet& dataSet, QString fieldName);
    ~DataFieldBinding() override;
    DataFieldBinding(const DataFieldBinding&) = delete;
    DataFieldBinding& operator=(const DataFieldBinding&) = delete;

    QString text() const override;
    void setText(const QString& text) override;
    bool editable() const override;
    QString fieldName() const { return fieldName_; }

private:
    DataSet& dataSet_;
    QString fieldName_;
    int observer_ = 0;
};

}  // namespace dv
