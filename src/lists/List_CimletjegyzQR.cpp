#include "lists/List_CimletjegyzQR.h"

#include "listkit/ListLayout.h"
#include "platform/base/Rounding.h"

namespace dv {

void SplitIntoDenominations(double amount, DenominationCounts& counts) {
    long double rest = amount;
    for (size_t i = 0; i < kDenominations.size(); ++i) {
        const std::int64_t n = RoundHalfAway(rest) / kDenominations[i];
        counts[i] += n;
        rest -= static_cast<long double>(n) * kDenominations[i];
    }
}

namespace {

constexpr double kCountLeft = 22;
constexpr double kCountWidth = 12.5;
constexpr size_t kPrinted = kDenominations.size() - 2;  // 2 and 1 forint are not printed

// The heading above a denomination's count: the two largest notes in thousands, so that a heading is
// never wider than its count column.
QString DenominationHeading(std::int64_t d) {
    return d >= 10000 ? QStringLiteral("%1e").arg(d / 1000) : QString::number(d);
}

// Caption and amount on one line, the denominations on the next, the counts on the third.
void AddSplitLines(Band& band, const QString& caption) {
    band.addLabel(QStringLiteral("AmountCaption"), 0, 0, 30, kListLine, caption);
    band.addLabel(QStringLiteral("PlaceCode"), 30, 0, 20, kListLine, QString());
    band.addLabel(QStringLiteral("Amount"), 52, 0, kAmountWidth, kListLine, QString(), Align::Right);
    band.addLabel(QStringLiteral("DenomCaption"), 0, kListLine, 20, kListLine, QStringLiteral("Címlet :"));
    for (size_t i = 0; i < kDenominations.size(); ++i) {
        const double left = kCountLeft + kCountWidth * static_cast<double>(std::min(i, kPrinted - 1));
        Label& h = band.addLabel(QStringLiteral("Denom%1").arg(kDenominations[i]), left, kListLine, kCountWidth,
                                 kListLine, DenominationHeading(kDenominations[i]), Align::Right);
        Label& c = band.addLabel(QStringLiteral("Count%1").arg(kDenominations[i]), left, 2 * kListLine,
                                 kCountWidth, kListLine, QString(), Align::Right);
        h.enabled = c.enabled = i < kPrinted;
    }
}

void FillSplit(Band& band, const QString& code, double amount, const DenominationCounts& counts) {
    band.control<Label>(QStringLiteral("PlaceCode"))->setText(code);
    band.control<Label>(QStringLiteral("Amount"))->setText(FloatText(amount));
    for (size_t i = 0; i < kDenominations.size(); ++i)
        band.control<Label>(QStringLiteral("Count%1").arg(kDenominations[i]))->setText(QString::number(counts[i]));
}

}  // namespace

// A group: the net payables of one payment place on the payment date (other codes are not counted).
TList_CimletjegyzQRForm::TList_CimletjegyzQRForm(TDM1& dm, std::function<QDate()> date,
                                                 std::function<QString()> echoDate,
                                                 std::function<QString()> echoPlaces)
    : FilteredPayrollReport(dm, QStringLiteral("List_CimletjegyzQRForm"), [date](ListConditions& where, DataSet& keys) {
          where.equals(QStringLiteral("SF_DGKHKOD"), keys.fieldByName(QStringLiteral("SF_DGKHKOD")).asString());
          where.dateEquals(QStringLiteral("SF_KIFIZDAT"), QStringLiteral("datum"), date ? date() : QDate());
          where.fixed(QStringLiteral("SF_JCKOD = '750'"));
      }) {
    // Only the amounts are split, and their order does not change the counts.
    setSummedColumns(QStringLiteral("SF_OSSZEG"));
    const double width = QuickRep1.page.printableWidth();
    Band& header = addPageHeaderBand(QStringLiteral("Címletjegyzék"));
    double y = header.height;
    header.addLabel(QStringLiteral("EchoDateCaption"), 0, y, 28, kListHeaderLine, QStringLiteral("Kifiz. dat. :"));
    header.addLabel(QStringLiteral("EchoDate"), 29, y, 40, kListHeaderLine, QString());
    y += kListHeaderLine;
    header.addLabel(QStringLiteral("EchoPlaceCaption"), 0, y, 28, kListHeaderLine, QStringLiteral("Kifiz. hely :"));
    header.addLabel(QStringLiteral("EchoPlaces"), 29, y, 60, kListHeaderLine, QString());
    y += kListHeaderLine + 1;
    header.addLine(QStringLiteral("HeadingRule"), 0, y, width);
    header.height = y + 2;
    header.beforePrint = [echoDate, echoPlaces](Band& band, bool&) {
        band.control<Label>(QStringLiteral("EchoDate"))->setText(echoDate ? echoDate() : QString());
        band.control<Label>(QStringLiteral("EchoPlaces"))->setText(echoPlaces ? echoPlaces() : QString());
    };

    Band& place = QuickRep1.addBand(BandType::Detail, QStringLiteral("QRBand2"), 3 * kListLine + 2);
    AddSplitLines(place, QStringLiteral("Kifizetőhely :"));
    place.beforePrint = [this](Band& band, bool&) {
        openGroup();
        Query& payroll = groupRows();
        double amount = 0;
        DenominationCounts counts{};
        const QString code = rows().text(QStringLiteral("SF_DGKHKOD"));
        for (payroll.first(); !payroll.eof(); payroll.next()) {
            const double a = payroll.fieldByName(QStringLiteral("SF_OSSZEG")).asFloat();
            amount += a;
            SplitIntoDenominations(a, counts);
        }
        grandAmount_ += amount;
        for (size_t i = 0; i < counts.size(); ++i) grand_[i] += counts[i];
        FillSplit(band, code, amount, counts);
    };
    place.afterPrint = [this](Band&, bool) { this->dm().Query1.next(); };

    Band& summary = QuickRep1.addBand(BandType::Summary, QStringLiteral("QRBand3"), 3 * kListLine + 2);
    AddSplitLines(summary, QStringLiteral("Összesen :"));
    summary.control(QStringLiteral("PlaceCode"))->enabled = false;
    summary.beforePrint = [this](Band& band, bool&) { FillSplit(band, QString(), grandAmount_, grand_); };
}

void TList_CimletjegyzQRForm::QuickRep1BeforePrint() {
    grandAmount_ = 0;
    grand_ = {};
    FilteredPayrollReport::QuickRep1BeforePrint();
}

}  // namespace dv
