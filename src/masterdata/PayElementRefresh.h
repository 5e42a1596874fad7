#pragma once
// "Jogcímek aktualizálása": the company's pay elements take their data-sheet cell addresses from the
// year's reference table ("JC" + the processing year, in the payroll table's database), and their
// carried-over pay elements (codes from "800" up) are replaced by the reference table's own.
//
// The refresh is one change: the carried-over elements are deleted, the addresses written and the new
// elements added inside one transaction, so a failure on the way leaves every pay element as it was.
// A reference table with no rows counts as not delivered: replacing the carried-over elements by
// nothing would take from the payroll rows the pay elements they name.

#include <QString>

namespace dv {

class TDM1;
class Table;

enum class PayElementRefresh { Done, ReferenceMissing, Failed };

// What a refresh copies: the data sheet's cell addresses with the carried-over pay elements whole, or
// ("Összesítő kódok feltöltése") only the income certificate's row, column and cost flag.
enum class PayElementCodes { DataSheet, Certificate };

// The reference table's name for the processing year.
QString PayElementReferenceName();

// Runs the refresh over the reference handle (pointed here at the year's table) and tells the user
// how it ended, in boxes captioned "Üzenet". The company's pay element handle is given back in the
// state it was found in (open or closed, read-only or not), and the reference handle closed.
PayElementRefresh RefreshPayElementsFromReference(TDM1& dm, Table& reference,
                                                  PayElementCodes codes = PayElementCodes::DataSheet);

// True when the company has the pay element "100" and it has no row of that kind yet (data sheet or
// certificate): the window then refreshes by itself when it is shown.
bool PayElementsLackCodes(TDM1& dm, PayElementCodes codes);

}  // namespace dv
