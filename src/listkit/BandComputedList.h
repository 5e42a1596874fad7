#pragma once
// Lists whose printed values are computed while a band prints (BandComputedList): by walking a dataset
// and summing its rows by pay element code, or by one aggregate statement per printed value.

#include <QString>
#include <vector>

#include "listkit/QueryList.h"

namespace dv {

class DataSet;
class Query;

// Walks the rows from the first to the end and adds the amount field of each row to every set whose
// codes hold the row's code (compared as whole texts); rows of other codes add nothing.
// Adds the amount of the rows' current row to every set that holds its code.
void AddToCodeSets(DataSet& rows, const QString& codeField, const QString& amountField,
                   const std::vector<std::vector<QString>>& sets, std::vector<double>& sums);
std::vector<double> SumByCodeSets(DataSet& rows, const QString& codeField, const QString& amountField,
                                  const std::vector<std::vector<QString>>& sets);

// The single value of an aggregate statement ("Select SUM(...) As osszeg From ..."), whose first column
// is read; an aggregate over no rows reads as 0. The query is left closed and empty.
double AggregateValue(Query& query, const ListStatement& statement);

}  // namespace dv
