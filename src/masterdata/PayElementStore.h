#pragma once
// What deleting a pay element involves besides its own row: an element that a payroll row names
// stays, and one that goes takes every employee's recurring rows of it along, all of it or nothing.

#include <QString>

namespace dv {

class Table;

// Whether a row of the payroll table names the element (the table is searched read-only and left
// closed and writable).
bool PayElementInPayroll(Table& payroll, const QString& code);
// Deletes the current pay element of the handle and the recurring rows of the recurring table that
// name it, in one transaction. The recurring handle, when open, is re-read afterwards. On an error
// nothing is deleted and the error passes to the caller.
void DeletePayElementWithRecurring(Table& payElements, Table& recurring);

}  // namespace dv
