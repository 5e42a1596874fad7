#include "lists/List_KifizJarulQR.h"

#include "core/RateText.h"
#include "listkit/BandComputedList.h"
#include "listkit/ListConditions.h"
#include "listkit/ListLayout.h"
#include "platform/base/Rounding.h"

namespace dv {

const std::array<DeductionColumn, 8> kDeductionColumns = {{
    {"Munkabér", {"270"}},
    {"Kereset", {"271"}},
    {"SZJA", {"320", "321", "322"}},
    {"NYJ %1", {"300", "301"}, "17"},
    {"EBJ term %1", {"306"}, "19"},
    {"EBJ pénz %1", {"307"}, "19p"},
    {"MPJ d. %1", {"304"}, "20"},
    {"Nettó", {"755"}},
}};

namespace {

constexpr double kDateWidth = 19;
constexpr double kColumnWidth = 21.375;
// At the body's 10 points the longest headings ("EBJ pénz 3%") fill their whole column and run into
// their neighbours; a point less leaves a clear gap while the amounts keep the body's size.
const ReportFont kHeadingFont{QStringLiteral("Liberation Sans"), 9.0};

double ColumnLeft(size_t i) {
    return kDateWidth + kColumnWidth * static_cast<double>(i);
}

// The eight amounts of a line, right-aligned under the headings.
void AddAmountCells(Band& band, const QString& stem, double top) {
    for (size_t i = 0; i < kDeductionColumns.size(); ++i)
        band.addLabel(QStringLiteral("%1%2").arg(stem).arg(i + 1), ColumnLeft(i), top, kColumnWidth, kListLine,
                      QString(), Align::Right);
}

void FillAmountCells(Band& band, const QString& stem, const DeductionSums& sums) {
    for (size_t i = 0; i < sums.size(); ++i)
        band.control<Label>(QStringLiteral("%1%2").arg(stem).arg(i + 1))->setText(QString::number(sums[i]));
}

void AddEcho(Band& header, double& y, const char* name, const QString& caption) {
    header.addLabel(QString::fromLatin1(name) + QStringLiteral("Caption"), 0, y, 28, kListHeaderLine, caption);
    header.addLabel(QString::fromLatin1(name), 29, y, 100, kListHeaderLine, QString());
    y += kListHeaderLine;
}

}  // namespace

const std::vector<std::vector<QString>>& DeductionColumnCodes() {
    static const std::vector<std::vector<QString>> sets = [] {
        std::vector<std::vector<QString>> s;
        for (const DeductionColumn& column : kDeductionColumns) {
            s.emplace_back();
            for (const char* code : column.codes) s.back().push_back(QString::fromLatin1(code));
        }
        return s;
    }();
    return sets;
}

// ---- report

TList_KifizJarulQRForm::TList_KifizJarulQRForm(TDM1& module)
    : OwnQueriesReport(module, QStringLiteral("List_KifizJarulQRForm")) {
    const double width = QuickRep1.page.printableWidth();
    Band& header = addPageHeaderBand(QStringLiteral("Kifizetési lista levonásokkal"));
    double y = header.height;
    AddEcho(header, y, "EchoMonths", QStringLiteral("Hónap :"));
    AddEcho(header, y, "EchoWorkplaces", QStringLiteral("Munkahely :"));
    AddEcho(header, y, "EchoEmployees", QStringLiteral("Dolgozó :"));
    header.height = y + 1;
    header.beforePrint = [this](Band& band, bool&) {
        band.control<Label>(QStringLiteral("EchoMonths"))->setText(selection_.months);
        band.control<Label>(QStringLiteral("EchoWorkplaces"))->setText(selection_.workplaces);
        band.control<Label>(QStringLiteral("EchoEmployees"))->setText(selection_.employeesEcho);
    };

    Band& columns = QuickRep1.addBand(BandType::ColumnHeader, QStringLiteral("QRBand3"), 2 * kListLine + 4);
    columns.addLine(QStringLiteral("ColumnRule1"), 0, 0, width);
    columns.addLabel(QStringLiteral("HeadTorzsszam"), 0, 1, 24, kListLine, QStringLiteral("Törzsszám"), Align::Left,
                     kHeadingFont);
    columns.addLabel(QStringLiteral("HeadNev"), 25, 1, 100, kListLine, QStringLiteral("Név"), Align::Left,
                     kHeadingFont);
    columns.addLabel(QStringLiteral("HeadKifizDatum"), 0, 1 + kListLine, kDateWidth, kListLine,
                     QStringLiteral("Kifiz. dátum"), Align::Left, kHeadingFont);
    for (size_t i = 0; i < kDeductionColumns.size(); ++i)
        columns.addLabel(QStringLiteral("Head%1").arg(i + 1), ColumnLeft(i), 1 + kListLine, kColumnWidth, kListLine,
                         QString::fromUtf8(kDeductionColumns[i].heading), Align::Right, kHeadingFont);
    columns.addLine(QStringLiteral("ColumnRule2"), 0, 2 * kListLine + 2, width);
    columns.beforePrint = [this](Band& band, bool&) {
        band.control(QStringLiteral("HeadKifizDatum"))->enabled = selection_.itemized;
        // A heading that names a rate prints the setting the column's items were computed with.
        for (size_t i = 0; i < kDeductionColumns.size(); ++i)
            if (const char* key = kDeductionColumns[i].rateSetting)
                band.control<Label>(QStringLiteral("Head%1").arg(i + 1))
                    ->setText(QString::fromUtf8(kDeductionColumns[i].heading)
                                  .arg(PercentText(ValueSetRate(dm(), QLatin1String(key)))));
    };

    // One band per employee: the number and the name; the employee's dates are opened for it.
    Band& employee = QuickRep1.addBand(BandType::Detail, QStringLiteral("QRBand2"), kListLine);
    AddDataText(employee, "QRDBText1", 0, 24, employee_, "pDOLGOZO");
    AddDataText(employee, "QRDBText2", 25, width - 25, employee_, "DG_NEV");
    employee.beforePrint = [this](Band&, bool&) {
        seekDates();
        employeeTotals_ = {};
    };
    QuickRep1.needData = [this] { return Query3.active() && !Query3.eof(); };

    // One band per payment date: the sums of the date's rows by column, each rounded once.
    Band& date = QuickRep1.addSubDetail(employee, QStringLiteral("QRSubDetail1"), kListLine);
    AddDataText(date, "QRDBTextDate", 0, kDateWidth, date_, "pKIFIZDAT");
    AddAmountCells(date, QStringLiteral("Sum"), 0);
    date.needData = [this] {
        if (onEmployeesDate()) return true;
        Query3.next();
        return false;
    };
    date.beforePrint = [this](Band& band, bool& print) {
        const std::vector<double> sums = sumDate();
        DeductionSums rounded{};
        for (size_t i = 0; i < sums.size(); ++i) {
            rounded[i] = RoundHalfAway(sums[i]);
            employeeTotals_[i] += rounded[i];
            grandTotals_[i] += rounded[i];
        }
        FillAmountCells(band, QStringLiteral("Sum"), rounded);
        // Without "Tételes :" the date's line takes no room, but the date still counts.
        print = selection_.itemized;
    };
    date.afterPrint = [this](Band&, bool) { Query1.next(); };

    Band& footer = QuickRep1.addBand(BandType::GroupFooter, QStringLiteral("QRBand5"), kListLine + 2);
    date.footer = &footer;
    footer.owner = &date;
    footer.addLabel(QStringLiteral("QRLabelOsszesen"), 0, 0, kDateWidth, kListLine, QStringLiteral("Összesen :"));
    AddAmountCells(footer, QStringLiteral("Total"), 0);
    footer.beforePrint = [this](Band& band, bool&) {
        band.control(QStringLiteral("QRLabelOsszesen"))->enabled = selection_.itemized;
        FillAmountCells(band, QStringLiteral("Total"), employeeTotals_);
    };

    Band& summary = QuickRep1.addBand(BandType::Summary, QStringLiteral("QRBand4"), kListLine + 3);
    summary.addLine(QStringLiteral("SummaryRule"), 0, 0, width);
    summary.addLabel(QStringLiteral("QRLabelGrand"), 0, 1, kDateWidth, kListLine, QStringLiteral("Összesen :"));
    AddAmountCells(summary, QStringLiteral("Grand"), 1);
    summary.beforePrint = [this](Band& band, bool&) { FillAmountCells(band, QStringLiteral("Grand"), grandTotals_); };
}

void TList_KifizJarulQRForm::open(const KifizJarulSelection& selection) {
    selection_ = selection;
    openQueries({{&Query3, &selection_.employees}, {&Query1, &selection_.dates}, {&Query2, &selection_.rows}});
}

namespace {

// A payment date as a query gives it (a date field reads "YYYY.MM.DD", a text column as stored).
QDate PaymentDate(DataSet& rows, const QString& field) {
    const QString text = rows.fieldByName(field).asString();
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy.MM.dd"));
    return date.isValid() ? date : QDate::fromString(text.left(10), Qt::ISODate);
}

}  // namespace

void TList_KifizJarulQRForm::seekDates() {
    const QString employee = Query3.fieldByName(QStringLiteral("pDOLGOZO")).asString();
    while (!Query1.eof() && Query1.fieldByName(QStringLiteral("pDOLGOZO2")).asString() < employee) Query1.next();
}

bool TList_KifizJarulQRForm::onEmployeesDate() {
    return Query1.active() && !Query1.eof() && !Query3.eof() &&
           Query1.fieldByName(QStringLiteral("pDOLGOZO2")).asString() ==
               Query3.fieldByName(QStringLiteral("pDOLGOZO")).asString();
}

std::vector<double> TList_KifizJarulQRForm::sumDate() {
    const QString employee = Query1.fieldByName(QStringLiteral("pDOLGOZO2")).asString();
    const QDate date = PaymentDate(Query1, QStringLiteral("pKIFIZDAT"));
    const QString emp = QStringLiteral("SF_DGTORZSSZAM"), paid = QStringLiteral("SF_KIFIZDAT");
    // Both queries run by employee and date: skip the rows before the date, sum those of it.
    while (!Query2.eof()) {
        const QString e = Query2.fieldByName(emp).asString();
        if (e > employee || (e == employee && PaymentDate(Query2, paid) >= date)) break;
        Query2.next();
    }
    std::vector<double> sums(kDeductionColumns.size(), 0.0);
    for (; !Query2.eof(); Query2.next()) {
        if (Query2.fieldByName(emp).asString() != employee || PaymentDate(Query2, paid) != date) break;
        AddToCodeSets(Query2, QStringLiteral("SF_JCKOD"), QStringLiteral("SF_OSSZEG"), DeductionColumnCodes(), sums);
    }
    return sums;
}

void TList_KifizJarulQRForm::QuickRep1BeforePrint() {
    employeeTotals_ = {};
    grandTotals_ = {};
    OwnQueriesReport::QuickRep1BeforePrint();
}

}  // namespace dv
