#pragma once
// The editing grid: the data grid with editing switched on, its columns described by what an editing
// window sets (field, title, width, whether editable, a fixed list, a mask, a length).

#include <QStringList>
#include <vector>

#include "platform/ui/DbGrid.h"

namespace dv {

struct EditGridColumn {
    QString field;
    QString title;
    int width = 64;
    bool editable = false;
    QStringList choices;  // a drop-down list; the first character of the chosen entry is stored
    QString editMask;     // an edit mask for the cell's editor
    int maxLength = 0;
};

class EditGridModel : public DbGridModel {
    Q_OBJECT
public:
    explicit EditGridModel(QObject* parent = nullptr) : DbGridModel(parent) { setEditing(true); }
    void setColumns(std::vector<EditGridColumn> columns);
    const std::vector<EditGridColumn>& columns() const { return described_; }

private:
    std::vector<EditGridColumn> described_;
};

class EditGrid : public DbGrid {
    Q_OBJECT
public:
    explicit EditGrid(QWidget* parent = nullptr);
    void setColumns(std::vector<EditGridColumn> columns);
    EditGridModel& model() { return static_cast<EditGridModel&>(DbGrid::model()); }
};

}  // namespace dv
