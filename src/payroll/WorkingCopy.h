#pragma once
// The month working copy: one employee's rows of one month and payment date, held in an in-memory
// table with the payroll table's fields. While a payroll window holds it, it stays sorted on
// kWorkingCopyOrder after every post; a row is identified by SF_SORSZAM.

namespace dv {

class MemTable;

// Sorts the copy on kWorkingCopyOrder (case-sensitive, codes byte by byte).
void SortWorkingCopy(MemTable& copy);
// Re-sorts the copy after every post (on) or stops doing so (off).
void KeepWorkingCopySorted(MemTable& copy, bool on);
// Numbers the rows 1..n in SF_SORSZAM, in the order of code and then recurring sequence number
// (the rows share employee, month and payment date), and goes to the first row.
void NumberItems(MemTable& copy);

}  // namespace dv
