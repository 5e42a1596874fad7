#include "records/List_TavolletQR.h"

#include "core/DataModule1.h"
#include "listkit/ListLayout.h"
#include "records/List_BerkartonQR.h"

namespace dv {

namespace {

struct Column {
    const char* caption;
    const char* field;  // nullptr: the fixed text "-"
    double left, width;
    Align align;
};
const Column kColumns[] = {
    {"Jogcím", "SF_JCKOD", 0, 12, Align::Left},  {nullptr, "JC_NEV", 13, 72, Align::Left},
    {"Nap", "SF_NAP", 86, 12, Align::Right},     {"Tól", "SF_TOL", 104, 22, Align::Left},
    {"-", nullptr, 127, 3, Align::Left},         {"Ig", "SF_IG", 131, 22, Align::Left},
};

}  // namespace

TList_TavolletQRForm::TList_TavolletQRForm(TDM1& dm)
    : ListReportForm(dm, QStringLiteral("List_TavolletQRForm")), rows_(dm.Query1) {
    QuickRep1.dataSet = &rows_;
    // The employee's name without his title here.
    AddEmployeeHeader(addPageHeaderBand(QStringLiteral("Távollétek")), dm, rows_, QStringLiteral("SF_DGTORZSSZAM"),
                      false, {kListLine, [](Band& header, double y) {
                                  int i = 0;
                                  for (const Column& c : kColumns) {
                                      ++i;
                                      if (c.caption)
                                          header.addLabel(QStringLiteral("QRLabelFej%1").arg(i), c.left, y, c.width,
                                                          kListLine, QString::fromUtf8(c.caption), c.align);
                                  }
                              }});

    Band& employee = QuickRep1.addGroup(QStringLiteral("QRGroup1"), QStringLiteral("SF_DGTORZSSZAM"), 0);
    employee.forceNewPage = true;

    Band& line = QuickRep1.addBand(BandType::Detail, QStringLiteral("QRBand2"), kListLine);
    int i = 0;
    for (const Column& c : kColumns) {
        ++i;
        if (c.field)
            AddDataText(line, qPrintable(QStringLiteral("QRDBText%1").arg(i)), c.left, c.width, rows_, c.field, c.align);
        else
            line.addLabel(QStringLiteral("QRLabelKotojel"), c.left, 0, c.width, kListLine, QStringLiteral("-"));
    }
}

void TList_TavolletQRForm::QuickRep1BeforePrint() {
    if (dm().Query1.active()) dm().Query1.first();
    ListReportForm::QuickRep1BeforePrint();
}

}  // namespace dv
