#include "listkit/FilteredPayrollList.h"

#include "platform/base/Dates.h"

namespace dv {

void RunFilteredPayrollList(TDM1& dm, const ListStatement& statement, FilteredPayrollReport& report,
                            const std::function<void()>& preview) {
    struct CloseGroup {
        FilteredPayrollReport& report;
        ~CloseGroup() { report.closeGroup(); }
    } close{report};
    RunQueryList(dm.Query1, statement, preview);
}

FilteredPayrollReport::FilteredPayrollReport(TDM1& dm, QString componentName, GroupConditions group)
    : QueryListReport(dm, std::move(componentName)), group_(std::move(group)) {}

void FilteredPayrollReport::openGroup() {
    ListStatement s;
    const bool summed = !summedColumns_.isEmpty();
    s.lines << QStringLiteral("Select %1 From '%2'")
                   .arg(summed ? summedColumns_ : QStringLiteral("*"), dm().TableSzamfejt.tableName());
    ListConditions where(s);
    group_(where, dm().Query1);
    if (!summed) s.lines << QStringLiteral("Order By SF_DGTORZSSZAM, SF_HONAP, SF_KIFIZDAT, SF_SORSZAM");
    groupRows_.close();
    groupRows_.setDatabaseName(dm().TableSzamfejt.databaseName());
    OpenListStatement(groupRows_, s);
}

void FilteredPayrollReport::closeGroup() {
    groupRows_.close();
    groupRows_.sql().clear();
}

QVariant FilteredPayrollReport::DateValue(DataSet& keys, const QString& field) {
    const DateTime date = keys.fieldByName(field).asDateTime();
    return date == 0 ? QVariant() : QVariant(ToQDate(date));
}

}  // namespace dv
