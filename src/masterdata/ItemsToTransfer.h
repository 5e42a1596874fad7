#pragma once
// What the items to transfer rely on. UT_DOLGKAPCS names an employee field that the list of items to
// transfer compares with UT_AZON to choose the employees; the name is typed by the user, so it is
// accepted only when it is a column of the employee table, both when it is recorded and when a list
// uses it, and it reaches SQL only in the catalogue's own spelling.

#include <QString>
#include <optional>

namespace dv {

// The employee table's column of that name (compared without regard to case), in the catalogue's
// spelling; nullopt for anything else. The empty text is no field name.
std::optional<QString> EmployeeFieldName(const QString& typed);

// The message when UT_DOLGKAPCS names no employee field.
QString NotAnEmployeeFieldText();

}  // namespace dv
