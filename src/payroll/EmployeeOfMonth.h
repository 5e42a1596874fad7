#pragma once
// Which copy of an employee's record a month reads: the payroll's name for the one rule every reader
// shares (core/EmployeeCopies.h), the month's last day (RecordDayOfMonth) and the copy that held on it.

#include "core/EmployeeCopies.h"
