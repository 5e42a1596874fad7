#include "platform/ui/EditGrid.h"

namespace dv {

namespace {

DbGridColumn GridColumn(const EditGridColumn& c) {
    DbGridColumn g;
    g.fieldName = c.field;
    g.title = c.title;
    g.width = c.width;
    g.editable = c.editable;
    g.choices = c.choices;
    g.editMask = c.editMask;
    g.maxLength = c.maxLength;
    return g;
}

}  // namespace

void EditGridModel::setColumns(std::vector<EditGridColumn> columns) {
    std::vector<DbGridColumn> shown;
    for (const EditGridColumn& c : columns)
        shown.push_back(GridColumn(c));
    described_ = std::move(columns);
    DbGridModel::setColumns(std::move(shown));
}

EditGrid::EditGrid(QWidget* parent) : DbGrid(std::make_unique<EditGridModel>(), parent) {}

void EditGrid::setColumns(std::vector<EditGridColumn> columns) {
    model().setColumns(std::move(columns));
    fitColumnWidths();
}

}  // namespace dv
