#pragma once
// The link between a dataset and the data-aware controls that show it. Controls read the dataset
// through it and check two switches: enabled (a disabled link shows nothing and edits nothing) and
// autoEdit (whether typing into a control while browsing starts an edit on its own).

#include "platform/db/DataSet.h"

namespace dv {

class DataSourceLink {
public:
    explicit DataSourceLink(DataSet* dataSet = nullptr) : dataSet_(dataSet) {}

    DataSet* dataSet() const { return dataSet_; }
    void setDataSet(DataSet* dataSet) { dataSet_ = dataSet; }
    bool autoEdit() const { return autoEdit_; }
    void setAutoEdit(bool on) { autoEdit_ = on; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    // Inactive when there is no dataset, or the link is disabled.
    DataSetState state() const { return dataSet_ && enabled_ ? dataSet_->state() : DataSetState::Inactive; }

private:
    DataSet* dataSet_ = nullptr;
    bool autoEdit_ = true;
    bool enabled_ = true;
};

}  // namespace dv
