#include "listkit/BandComputedList.h"

#include "platform/db/Query.h"

namespace dv {

void AddToCodeSets(DataSet& rows, const QString& codeField, const QString& amountField,
                   const std::vector<std::vector<QString>>& sets, std::vector<double>& sums) {
    const QString code = rows.fieldByName(codeField).asString();
    for (size_t i = 0; i < sets.size(); ++i)
        for (const QString& c : sets[i])
            if (c == code) sums[i] += rows.fieldByName(amountField).asFloat();
}

std::vector<double> SumByCodeSets(DataSet& rows, const QString& codeField, const QString& amountField,
                                  const std::vector<std::vector<QString>>& sets) {
    std::vector<double> sums(sets.size(), 0.0);
    for (rows.first(); !rows.eof(); rows.next()) AddToCodeSets(rows, codeField, amountField, sets, sums);
    return sums;
}

double AggregateValue(Query& query, const ListStatement& statement) {
    SharedQueryUse use(query);
    OpenListStatement(query, statement);
    if (query.isEmpty() || query.fieldCount() == 0) return 0;
    return query.field(0).asFloat();
}

}  // namespace dv
