// pdf_sample <pages> <out.pdf>
// Builds a pay-slip-like list of that many pages through the band engine and writes it through the
// PDF export, then prints the pages per second and the peak memory.

#include <sys/resource.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

#include "platform/bands/MemoryDataSet.h"
#include "platform/bands/Report.h"
#include "platform/prompt/Prompt.h"
#include "report/ExportQR.h"

using namespace dv;

namespace {

// ru_maxrss is the process's peak resident size, in kilobytes on Linux. It never decreases, so the
// final reading also covers the export.
long peakKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Prompts cannot be answered here; any message is printed instead.
class ConsolePrompter : public Prompter {
public:
    // Each message is only printed, and OK is returned so the run goes on without waiting for
    // anyone.
    MsgButton message(const MessageRequest& r) override {
        std::fprintf(stderr, "%s\n", qPrintable(r.text));
        return MbOk;
    }
    // Input and file dialogs answer as if cancelled, and printer setup reports no printer.
    std::optional<QString> input(const InputRequest&) override { return std::nullopt; }
    std::optional<QString> openFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileDialogRequest&) override { return std::nullopt; }
    bool printerSetup() override { return false; }
};

// Rows per employee. The item names cycle through nine entries, so each name appears twice on a
// slip.
constexpr int kItemsPerSlip = 18;

}  // namespace

int main(int argc, char** argv) {
    // Without a chosen platform the offscreen one is used, so no display is needed. This has to
    // happen before QGuiApplication is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // A non-numeric page count makes toInt return 0, so it is rejected like any count below 1,
    // with exit code 2.
    if (argc != 3 || QString(argv[1]).toInt() < 1) {
        std::fprintf(stderr, "usage: pdf_sample <pages> <out.pdf>\n");
        return 2;
    }
    const int pages = QString(argv[1]).toInt();
    const QString out = QString::fromLocal8Bit(argv[2]);
    ConsolePrompter prompter;
    SetPrompter(&prompter);

    // One employee's slip per page: a header with the employee, the pay items, the totals.
    MemoryDataSet data({"TORZSSZAM", "NEV", "JCKOD", "JCNEV", "OSSZEG"});
    const char* items[] = {"Alapbér",
                           "Túlóra",
                           "Műszakpótlék",
                           "Jutalom",
                           "Étkezési hozzájárulás",
                           "Szja előleg",
                           "Nyugdíjjárulék",
                           "Egészségbiztosítási járulék",
                           "Munkaerőpiaci járulék"};
    // The number of employees equals the pages argument. Codes run from 100 to 270 in steps of 10.
    // Amounts come from a fixed formula in 0 to 39999.9: employee 1, item 0 gives 7919 % 400000 /
    // 10 = 791.9.
    for (int e = 1; e <= pages; ++e)
        for (int i = 0; i < kItemsPerSlip; ++i)
            data.append({QString("%1").arg(e, 11, 10, QChar('0')), QString("Dolgozó Ödön %1").arg(e),
                         QString::number(100 + i * 10), QString::fromUtf8(items[i % 9]),
                         double((e * 7919 + i * 104729) % 400000) / 10.0});

    Report r;
    r.title = "List_BerlapQRForm";
    r.dataSet = &data;
    double total = 0;
    // The running total is cleared before the report and again at the start of every employee's
    // group.
    r.beforeReport = [&] { total = 0; };
    const double width = r.page.printableWidth();
    Band& ph = r.addBand(BandType::PageHeader, "QRBand1", 24);
    ph.addLabel("QRLabel1", 0, 0, 60, 5, "Dovrima 2016");
    ph.addLabel("QRLabel2", 60, 0, 70, 5, "Bérjegyzék", Align::Center,
                ReportFont{"Liberation Sans", 12, true});
    ph.addPageNumber("QRSysData1", width - 40, 0, 40, 5, "Lapszám :");
    ph.addLabel("QRLabel3", 0, 7, 80, 5, "Felhasználó : Teszt Elek");
    ph.addLine("QRShape1", 0, 13, width);
    ph.addLabel("QRLabel4", 0, 15, 100, 5, "Minta Kft.");
    ph.addLabel("QRLabel5", width - 60, 15, 60, 5, "Dátum : 2016.03.05", Align::Right);
    // Groups on the employee number. forceNewPage starts each employee's group on a new page.
    Band& g = r.addGroup("QRGroup1", "TORZSSZAM", 16, 14);
    g.forceNewPage = true;
    g.addDataText("QRDBText1", 0, 2, 40, 5, "TORZSSZAM");
    g.addDataText("QRDBText2", 45, 2, 100, 5, "NEV").font.bold = true;
    g.addGrid("QRGrid1", 0, 9, width, 6, {20, 130}, 1);
    g.addLabel("QRLabel6", 1, 10, 18, 5, "Kód");
    g.addLabel("QRLabel7", 21, 10, 98, 5, "Megnevezés");
    g.addLabel("QRLabel8", width - 41, 10, 40, 5, "Összeg", Align::Right);
    g.beforePrint = [&](Band&, bool&) { total = 0; };
    Band& d = r.addBand(BandType::Detail, "DetailBand1", 6);
    d.addDataText("QRDBText3", 1, 0.5, 18, 5, "JCKOD");
    d.addDataText("QRDBText4", 21, 0.5, 98, 5, "JCNEV");
    d.addDataText("QRDBText5", width - 41, 0.5, 40, 5, "OSSZEG", Align::Right);
    d.addLine("QRShape2", 0, 6, width);
    // After each detail row prints, its amount is added to the running total that the group footer
    // shows.
    d.afterPrint = [&](Band&, bool) { total += data.value("OSSZEG").toDouble(); };
    // The label is created empty; the footer's beforePrint fills it with the rounded total.
    Label& totalLabel = g.groupFooter->addLabel("QRLabel9", width - 61, 2, 60, 6, "", Align::Right,
                                                ReportFont{"Liberation Sans", 10, true});
    g.groupFooter->addLabel("QRLabel10", 0, 2, 60, 6, "Fizetendő összesen :");
    g.groupFooter->addRectangle("QRShape3", 0, 1, width, 8);
    g.groupFooter->beforePrint = [&](Band&, bool&) { totalLabel.setText(QString::number(qRound64(total))); };

    QElapsedTimer clock;
    clock.start();
    // Building and exporting are timed separately, and the peak memory is also read between the
    // two steps.
    const std::vector<Page> made = r.buildAll();
    const qint64 buildMs = clock.elapsed();
    const long afterBuildKb = peakKb();

    clock.restart();
    TExportQR exporter;
    exporter.report = &r;
    QString stem = out;
    // The export is given the name without ".pdf". The code below expects the file it writes to be
    // stem + ".PDF".
    if (stem.endsWith(".pdf", Qt::CaseInsensitive)) stem.chop(4);
    const bool ok = exporter.ExportToPDF(stem, true, made);
    const qint64 exportMs = clock.elapsed();
    if (!ok) return 1;
    // A name such as "out.pdf" gives stem "out", so the export writes "out.PDF", which is then
    // renamed to "out.pdf". Any existing target is removed first because QFile::rename does not
    // overwrite.
    if (stem + ".PDF" != out) {
        QFile::remove(out);
        if (!QFile::rename(stem + ".PDF", out)) {
            std::fprintf(stderr, "cannot rename %s\n", qPrintable(stem + ".PDF"));
            return 1;
        }
    }

    // The overall rate counts build and export time together. Each rate falls back to 0 when the
    // measured time is 0 ms.
    const double seconds = (buildMs + exportMs) / 1000.0;
    std::printf("pages:            %zu\n", made.size());
    std::printf("build:            %lld ms (%.1f pages/s)\n", static_cast<long long>(buildMs),
                buildMs > 0 ? made.size() * 1000.0 / buildMs : 0.0);
    std::printf("export:           %lld ms (%.1f pages/s)\n", static_cast<long long>(exportMs),
                exportMs > 0 ? made.size() * 1000.0 / exportMs : 0.0);
    std::printf("total:            %.1f pages/s\n", seconds > 0 ? made.size() / seconds : 0.0);
    std::printf("peak memory:      %ld KiB (after build %ld KiB)\n", peakKb(), afterBuildKb);
    std::printf("file size:        %lld bytes\n", static_cast<long long>(QFile(out).size()));
    return 0;
}
