#pragma once
// A small list report for the report window and export tests: a page header with the page number,
// one detail row per data row, each row forced onto its own page when asked.

#include <memory>

#include "platform/bands/MemoryDataSet.h"
#include "platform/bands/Report.h"

namespace dv::test {

struct SampleReport {
    std::unique_ptr<MemoryDataSet> data;
    std::unique_ptr<Report> report;
};

inline SampleReport MakeSampleReport(int rows, bool landscape, bool pagePerRow, const QString& title) {
    SampleReport s;
    s.data = std::make_unique<MemoryDataSet>(QStringList{"NEV", "OSSZEG"});
    for (int i = 1; i <= rows; ++i)
        s.data->append({QString("Dolgozó %1").arg(i), 100000.0 + i});
    s.report = std::make_unique<Report>();
    Report& r = *s.report;
    r.title = title;
    r.page.orientation = landscape ? Orientation::Landscape : Orientation::Portrait;
    r.dataSet = s.data.get();
    Band& ph = r.addBand(BandType::PageHeader, "QRBand1", 20);
    ph.addLabel("QRLabel1", 0, 0, 120, 8, "Kifizetési lista", Align::Left,
                ReportFont{"Liberation Sans", 14, true});
    ph.addPageNumber("QRSysData1", r.page.printableWidth() - 50, 0, 50, 6, "Lapszám :");
    ph.addLine("QRShape1", 0, 12, r.page.printableWidth());
    Band& d = r.addBand(BandType::Detail, "DetailBand1", 8);
    d.forceNewPage = pagePerRow;
    d.addDataText("QRDBText1", 0, 0, 80, 6, "NEV");
    d.addDataText("QRDBText2", 90, 0, 40, 6, "OSSZEG", Align::Right);
    return s;
}

}  // namespace dv::test
