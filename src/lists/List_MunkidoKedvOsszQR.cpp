/*
 * Report for the working-time allowance summary, with one detail band for each employee and
 * payment-date pair of the selection query. For each band the base class opens a group of payroll
 * rows chosen by the filter lambda: same employee, same payment date, any month. The band sums
 * only the "390" rows of that group. Those sums go into baseTotal_ and amountTotal_, which
 * QuickRep1BeforePrint zeroes and the summary band prints.
 */
#include "lists/List_MunkidoKedvOsszQR.h"

#include "listkit/ListLayout.h"

namespace dv {

namespace {

constexpr double kNameLeft = 25;
constexpr double kDateLeft = 110;
constexpr double kBaseLeft = 110;
// Places the amount column just right of the base column, 4 units apart; base shares 110 with the
// date column, so it sits under the date on the band's second line.
constexpr double kAmountLeft = kBaseLeft + kAmountWidth + 4;

}  // namespace

// ---- report

TList_MunkidoKedvOsszQRForm::TList_MunkidoKedvOsszQRForm(TDM1& dm, std::function<QString()> echoPeriod)
    : FilteredPayrollReport(dm, QStringLiteral("List_MunkidoKedvOsszQRForm"), [](ListConditions& where, DataSet& keys) {
          // Every row of the employee's payment, of whatever month.
          where.equals(QStringLiteral("SF_DGTORZSSZAM"), keys.fieldByName(QStringLiteral("SF_DGTORZSSZAM")).asString());
          where.equals(QStringLiteral("SF_KIFIZDAT"), DateValue(keys, QStringLiteral("SF_KIFIZDAT")));
      }) {
    const double width = QuickRep1.page.printableWidth();
    Band& header = addPageHeaderBand(QStringLiteral("Munkaidő kedvezmény összesítő"));
    // The header band already holds the title, so these rows stack below its current height.
    double y = header.height;
    header.addLabel(QStringLiteral("EchoCaption"), 0, y, 35, kListHeaderLine, QStringLiteral("Bevallási időszak :"));
    header.addLabel(QStringLiteral("EchoPeriod"), 36, y, 80, kListHeaderLine, QString());
    y += kListHeaderLine + 1;
    header.addLine(QStringLiteral("HeadingRule1"), 0, y, width);
    y += 1;
    header.addLabel(QStringLiteral("HeadTorzsszam"), 0, y, 24, kListHeaderLine, QStringLiteral("Törzsszám"));
    header.addLabel(QStringLiteral("HeadNev"), kNameLeft, y, 40, kListHeaderLine, QStringLiteral("Név"));
    header.addLabel(QStringLiteral("HeadKifDat"), kDateLeft, y, 24, kListHeaderLine, QStringLiteral("Kifiz. dat."));
    y += kListHeaderLine;
    // The two sum headings take a second heading line, under the date heading, matching the second
    // line of each detail band.
    header.addLabel(QStringLiteral("HeadOsszeg"), kBaseLeft, y, kAmountWidth, kListHeaderLine, QStringLiteral("Összeg"),
                    Align::Right);
    header.addLabel(QStringLiteral("HeadVall"), kAmountLeft, y, kAmountWidth, kListHeaderLine,
                    QStringLiteral("Váll. NYB jár."), Align::Right);
    y += kListHeaderLine + 1;
    header.addLine(QStringLiteral("HeadingRule2"), 0, y, width);
    header.height = y + 2;
    header.beforePrint = [echoPeriod](Band& band, bool&) {
        // An empty echoPeriod function leaves the period blank instead of being called.
        band.control<Label>(QStringLiteral("EchoPeriod"))->setText(echoPeriod ? echoPeriod() : QString());
    };

    // One band per employee and payment date: the first row's number, name and date, then the sums of
    // the pair's "390" rows.
    Band& pair = QuickRep1.addBand(BandType::Detail, QStringLiteral("QRBand2"), 2 * kListLine + 1);
    AddDataText(pair, "QRDBText1", 0, kNameLeft - 1, payroll(), "SF_DGTORZSSZAM");
    AddDataText(pair, "QRDBText2", kNameLeft, kDateLeft - kNameLeft - 1, payroll(), "SF_DGNEV");
    AddDataText(pair, "QRDBText3", kDateLeft, 24, payroll(), "SF_KIFIZDAT");
    // y = kListLine puts the sums on the band's second line, below the number, name and date.
    pair.addLabel(QStringLiteral("QRLabelBase"), kBaseLeft, kListLine, kAmountWidth, kListLine, QString(), Align::Right);
    pair.addLabel(QStringLiteral("QRLabelAmount"), kAmountLeft, kListLine, kAmountWidth, kListLine, QString(),
                  Align::Right);
    pair.beforePrint = [this](Band& band, bool&) {
        // Loads the group rows for the pair the selection query is on now, through the filter
        // given to the base class.
        openGroup();
        Query& rows = groupRows();
        double base = 0, amount = 0;
        // Rows of any other code are skipped, so a pair with no "390" row prints sums of 0 and
        // adds nothing to the totals.
        for (rows.first(); !rows.eof(); rows.next()) {
            if (rows.fieldByName(QStringLiteral("SF_JCKOD")).asString() != QLatin1String("390")) continue;
            base += rows.fieldByName(QStringLiteral("SF_JARALAP")).asFloat();
            amount += rows.fieldByName(QStringLiteral("SF_OSSZEG")).asFloat();
        }
        // Leaves the group query back on its first row after the summing loop.
        rows.first();
        band.control<Label>(QStringLiteral("QRLabelBase"))->setText(FloatText(base));
        band.control<Label>(QStringLiteral("QRLabelAmount"))->setText(FloatText(amount));
        // The grand totals grow only here, once for each detail band printed.
        baseTotal_ += base;
        amountTotal_ += amount;
    };
    // Moves dm().Query1 on after each band is printed, so the next band opens the group of the
    // following pair.
    pair.afterPrint = [this](Band&, bool) { this->dm().Query1.next(); };

    Band& summary = QuickRep1.addBand(BandType::Summary, QStringLiteral("QRBand3"), kListLine + 3);
    summary.addLine(QStringLiteral("SummaryRule"), 0, 0, width);
    summary.addLabel(QStringLiteral("QRLabelOsszesen"), 0, 1, 30, kListLine, QStringLiteral("Összesen :"));
    summary.addLabel(QStringLiteral("QRLabelBaseTotal"), kBaseLeft, 1, kAmountWidth, kListLine, QString(), Align::Right);
    summary.addLabel(QStringLiteral("QRLabelAmountTotal"), kAmountLeft, 1, kAmountWidth, kListLine, QString(),
                     Align::Right);
    summary.beforePrint = [this](Band& band, bool&) {
        // The totals gathered by the detail bands of this run.
        band.control<Label>(QStringLiteral("QRLabelBaseTotal"))->setText(FloatText(baseTotal_));
        band.control<Label>(QStringLiteral("QRLabelAmountTotal"))->setText(FloatText(amountTotal_));
    };
}

void TList_MunkidoKedvOsszQRForm::QuickRep1BeforePrint() {
    // Zeroed before the base class starts the run, so a second preview does not add onto the
    // totals of the first.
    baseTotal_ = 0;
    amountTotal_ = 0;
    FilteredPayrollReport::QuickRep1BeforePrint();
}

}  // namespace dv
