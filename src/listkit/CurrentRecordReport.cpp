#include "listkit/CurrentRecordReport.h"

#include "core/DataModule1.h"

namespace dv {

CurrentRecordReport::CurrentRecordReport(TDM1& dm, QString componentName)
    : ListReportForm(dm, std::move(componentName)), employee_(dm.TableDolgozo) {}

Band& CurrentRecordReport::addFormBand(const QString& title, ListPageHeaderLayout layout, double* contentTop) {
    Band& band = QuickRep1.addBand(BandType::Title, QStringLiteral("QRBand1"), 0);
    *contentTop = addPageHeaderTo(band, title, layout);
    return band;
}

}  // namespace dv
