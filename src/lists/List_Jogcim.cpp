#include "lists/List_Jogcim.h"

#include <QLabel>

#include "core/DataModule1.h"
#include "listkit/ListConditions.h"
#include "listkit/ListLayout.h"
#include "listkit/ListReportPreview.h"
#include "platform/base/Rounding.h"
#include "platform/db/Query.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MaskEdit.h"

namespace dv {

namespace {

constexpr double kNameLeft = 25;
constexpr double kAmountLeft = 80;
constexpr double kDateLeft = 112;
constexpr double kAccountLeft = 136;

}  // namespace

// ---- report

TList_JogcimQRForm::TList_JogcimQRForm(TDM1& dm, std::function<JogcimEcho()> echo)
    : QueryListReport(dm, QStringLiteral("List_JogcimQRForm")) {
    const double width = QuickRep1.page.printableWidth();
    const double half = width / 2;
    Band& header = addPageHeaderBand(QStringLiteral("Listázás jogcímenként"));
    double y = header.height;
    auto echoLine = [&](const char* name, double left, double top, const QString& caption) {
        header.addLabel(QString::fromLatin1(name) + QStringLiteral("Caption"), left, top, 24, kListHeaderLine, caption);
        header.addLabel(QString::fromLatin1(name), left + 25, top, half - 26, kListHeaderLine, QString());
    };
    echoLine("EchoMonths", 0, y, QStringLiteral("Hónap :"));
    echoLine("EchoEmployees", half, y, QStringLiteral("Dolgozó :"));
    echoLine("EchoDates", 0, y + kListHeaderLine, QStringLiteral("Kifiz. dát. :"));
    echoLine("EchoPayElement", half, y + kListHeaderLine, QStringLiteral("Jogcím :"));
    echoLine("EchoWorkplaces", 0, y + 2 * kListHeaderLine, QStringLiteral("Munkahely :"));
    header.height = y + 3 * kListHeaderLine + 1;
    header.beforePrint = [echo](Band& band, bool&) {
        const JogcimEcho e = echo ? echo() : JogcimEcho{};
        band.control<Label>(QStringLiteral("EchoMonths"))->setText(e.months);
        band.control<Label>(QStringLiteral("EchoDates"))->setText(e.dates);
        band.control<Label>(QStringLiteral("EchoWorkplaces"))->setText(e.workplaces);
        band.control<Label>(QStringLiteral("EchoEmployees"))->setText(e.employees);
        band.control<Label>(QStringLiteral("EchoPayElement"))->setText(e.payElement);
    };

    Band& columns = QuickRep1.addBand(BandType::ColumnHeader, QStringLiteral("QRBand2"), kListLine + 4);
    columns.addLine(QStringLiteral("ColumnRule1"), 0, 0, width);
    columns.addLabel(QStringLiteral("HeadDolgozo"), 0, 1, 40, kListLine, QStringLiteral("Dolgozó"));
    columns.addLabel(QStringLiteral("HeadOsszeg"), kAmountLeft, 1, kAmountWidth, kListLine, QStringLiteral("Összeg"),
                     Align::Right);
    columns.addLabel(QStringLiteral("HeadKifDat"), kDateLeft, 1, 22, kListLine, QStringLiteral("Kifiz. dát."));
    columns.addLabel(QStringLiteral("HeadSzamla"), kAccountLeft, 1, width - kAccountLeft, kListLine,
                     QStringLiteral("Számlaszám"));
    columns.addLine(QStringLiteral("ColumnRule2"), 0, kListLine + 2, width);

    Band& item = addDetailBand(QStringLiteral("QRBand3"), kListLine);
    AddDataText(item, "QRDBText1", 0, kNameLeft - 1, rows(), "SF_DGTORZSSZAM");
    AddDataText(item, "QRDBText2", kNameLeft, kAmountLeft - kNameLeft - 1, rows(), "SF_DGNEV");
    AddDataText(item, "QRDBText3", kAmountLeft, kAmountWidth, rows(), "SF_OSSZEG", Align::Right).format =
        AmountFieldText;
    AddDataText(item, "QRDBText4", kDateLeft, 22, rows(), "SF_KIFIZDAT");
    AddDataText(item, "QRDBText5", kAccountLeft, width - kAccountLeft, rows(), "SF_SZAMLA");
    item.beforePrint = [this](Band&, bool&) {
        total_ += this->dm().Query1.fieldByName(QStringLiteral("SF_OSSZEG")).asFloat();
    };

    Band& summary = QuickRep1.addBand(BandType::Summary, QStringLiteral("QRBand4"), kListLine + 3);
    summary.addLine(QStringLiteral("SummaryRule"), 0, 0, width);
    summary.addLabel(QStringLiteral("QRLabelOsszesen"), kNameLeft, 1, 30, kListLine, QStringLiteral("összesen :"));
    summary.addLabel(QStringLiteral("QRLabelTotal"), kAmountLeft, 1, kAmountWidth, kListLine, QString(), Align::Right);
    summary.beforePrint = [this](Band& band, bool&) {
        band.control<Label>(QStringLiteral("QRLabelTotal"))->setText(QString::number(RoundHalfAway(total_)));
    };
}

void TList_JogcimQRForm::QuickRep1BeforePrint() {
    total_ = 0;
    QueryListReport::QuickRep1BeforePrint();
}

// ---- selection window

TList_JogcimForm::TList_JogcimForm(TDM1& dm, QWidget* owner)
    : ListSelectionForm(dm, QStringLiteral("Kifizetési listák/Listázás jogcímenként"), owner) {
    setObjectName(QStringLiteral("List_JogcimForm"));
    for (Table* t : {&dm.TableKifhely, &dm.TableMhely, &dm.TableJogcim, &dm.TableDolgozo, &dm.TableSzamfejt,
                     &dm.TableCegek})
        useTable(*t);
    report_ = std::make_unique<TList_JogcimQRForm>(dm, [this] { return echo(); });

    std::tie(CurrencyEdit1, CurrencyEdit2) = addMonthRangeLine();
    std::tie(DateEdit1, DateEdit2) = addPaymentDateRangeLine();
    addWorkplaceRangeLine(*this);
    addPaymentPlaceRangeLine(*this);
    addEmployeeRangeLine(*this);
    MaskEdit7 = addCodeLine(QStringLiteral("Jogcím (F2) :"), CodeKind::PayElement, QStringLiteral("MaskEdit7"),
                            QStringLiteral("Label31"));
    Label31 = findChild<QLabel*>(QStringLiteral("Label31"));
    // Enter on every edit, the pay element's too, moves on to the next control.
    finishLayout();
}

TList_JogcimForm::~TList_JogcimForm() = default;

void TList_JogcimForm::FormShow() {
    const int month = payrollFirstAndLast(QStringLiteral("SF_HONAP")).second.toInt();
    setMonth(CurrencyEdit1, month);
    setMonth(CurrencyEdit2, month);
    const QString date = payrollFirstAndLast(QStringLiteral("SF_KIFIZDAT")).second;
    DateEdit1->setValueText(date);
    DateEdit2->setValueText(date);
    presetRangesFromPayroll(*this);
    presetRange(QStringLiteral("SF_DGKHKOD"), MaskEdit3, MaskEdit4);
}

ListStatement TList_JogcimForm::statement() const {
    ListStatement s;
    s.lines << QStringLiteral("Select * From '%1'").arg(dm().TableSzamfejt.tableName());
    ListConditions where(s);
    where.range(QStringLiteral("SF_DGTORZSSZAM"), MaskEdit5->value(), MaskEdit6->value());
    where.monthRange(monthOf(CurrencyEdit1), monthOf(CurrencyEdit2));
    where.range(QStringLiteral("SF_DGMHKOD"), MaskEdit1->value(), MaskEdit2->value());
    where.range(QStringLiteral("SF_DGKHKOD"), MaskEdit3->value(), MaskEdit4->value());
    where.equals(QStringLiteral("SF_JCKOD"), MaskEdit7->value().trimmed());
    where.dateRange(QStringLiteral("SF_KIFIZDAT"), QStringLiteral("datum_tol"), dateOf(DateEdit1),
                    QStringLiteral("datum_ig"), dateOf(DateEdit2));
    // Names in Hungarian alphabetical order (Á with A, Ö after O).
    s.lines << QStringLiteral("Order By SF_DGNEV COLLATE HU, SF_KIFIZDAT");
    return s;
}

JogcimEcho TList_JogcimForm::echo() const {
    JogcimEcho e;
    e.months = CurrencyEdit1->value() + QStringLiteral(" - ") + CurrencyEdit2->value();
    e.dates = DateEdit1->valueText() + QStringLiteral(" - ") + DateEdit2->valueText();
    e.workplaces = RangeText(MaskEdit1, MaskEdit2);
    e.employees = RangeText(MaskEdit5, MaskEdit6);
    e.payElement = MaskEdit7->value().trimmed() + QLatin1Char(' ') + Label31->text();
    return e;
}

void TList_JogcimForm::BitBtn1Click() {
    RunQueryList(dm().Query1, statement(), [this] { PreviewListReport(*report_); });
}

void TList_JogcimForm::FormClose() {
    report_.reset();
}

}  // namespace dv
