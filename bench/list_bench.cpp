// list_bench <employees>: a generated company whose year (January to December) is computed and saved
// through the payroll engine, spread over ten workplaces with a payment place each; then the payroll
// lists of one month (December's payment date) are made from the database and written as PDF, and
// the speed is printed as pages per second (one core).
//
// list_bench <employees> <folder>: the computed year is kept in the folder and taken from there by the
// next run with as many employees, so the lists can be timed again without computing the year again.
//
// list_bench <employees> <folder> <stem,stem...>: only the lists of those PDF stems ("kifizjarul").
//
// Each list also prints what it read from the company's folder, from its window's opening to its PDF:
// the bytes SQLite read there and its trips (calls that wait for a shared folder's server), counted by a
// wrapping VFS. A list run after others may find pages the earlier ones left in the connection's cache, so
// a list's own cost is measured alone (with its stem).

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>
#include <malloc.h>
#include <algorithm>
#include <functional>
#include <cstdio>
#include <ctime>

#include "ListBenchCompany.h"
#include "PeakMemory.h"
#include "TripCounter.h"
#include "core/DataModule1.h"
#include "listkit/FilteredPayrollList.h"
#include "lists/List_Berlap.h"
#include "lists/List_BerlapQR.h"
#include "lists/List_Cimletjegyz.h"
#include "lists/List_JarulOssz.h"
#include "lists/List_Jogcim.h"
#include "lists/List_Kifiz.h"
#include "lists/List_KifizJarul.h"
#include "lists/List_MunkidoKedvOssz.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MaskEdit.h"
#include "records/List_Berkarton.h"
#include "records/List_BerkartonQR.h"
#include "records/List_Foglig.h"
#include "records/List_Szab.h"
#include "report/ExportQR.h"

using namespace dv;
using namespace dv::bench;

namespace {

// Of each list: the seconds from the database to the pages, and from the pages to the PDF file; and
// the processor seconds of the whole (on a busy machine, the wall-clock time also counts the waits for
// a processor and the disk).
double gPdfSeconds = 0;
double gCpuSeconds = 0;
// What the list's finished pages hold.
double gPagesBytes = 0;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// Pages made by `build` (with the list's data in place) and written as PDF.
int Timed(const std::function<std::vector<Page>()>& build, const QString& pdfStem, double* seconds) {
    QElapsedTimer timer;
    timer.start();
    const double cpu = ThreadCpuSeconds();
    const std::vector<Page> pages = build();
    const qint64 built = timer.nsecsElapsed();
    gPagesBytes = 0;
    for (const Page& p : pages)
        gPagesBytes += static_cast<double>(p.storedBytes());
    TExportQR exporter;
    if (!exporter.ExportToPDF(pdfStem, true, pages)) return -1;
    *seconds = timer.nsecsElapsed() / 1e9;
    gPdfSeconds = (timer.nsecsElapsed() - built) / 1e9;
    gCpuSeconds = ThreadCpuSeconds() - cpu;
    return static_cast<int>(pages.size());
}

template <class F>
int RunList(TDM1& dm, F& form, const QString& pdfStem, double* seconds) {
    return Timed(
        [&] {
            std::vector<Page> pages;
            RunFilteredPayrollList(dm, form.statement(), *form.report(),
                                   [&] { pages = form.report()->QuickRep1.buildAll(); });
            return pages;
        },
        pdfStem, seconds);
}

// A list whose window runs its report with the report form's own queries.
template <class F>
int RunOwnQueriesList(F& form, const QString& pdfStem, double* seconds) {
    return Timed(
        [&] {
            std::vector<Page> pages;
            form.run([&] { pages = form.report()->QuickRep1.buildAll(); });
            return pages;
        },
        pdfStem, seconds);
}

// Copies one database file into another whole, through SQLite, so open connections of the target see it.
bool CopyDatabase(const QString& from, const QString& to) {
    sqlite3* src = nullptr;
    sqlite3* dst = nullptr;
    bool ok = sqlite3_open_v2(from.toUtf8().constData(), &src, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK &&
              sqlite3_open_v2(to.toUtf8().constData(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
        ok = b && sqlite3_backup_step(b, -1) == SQLITE_DONE;
        ok = sqlite3_backup_finish(b) == SQLITE_OK && ok;
    }
    sqlite3_close(src);
    sqlite3_close(dst);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TripCounter::install();
    const int employees = argc > 1 ? std::atoi(argv[1]) : 100;
    BenchCompany company;
    const QString database = company.folder() + QStringLiteral("/Dovrima.db");
    const QString kept = argc > 2 ? QString::fromLocal8Bit(argv[2]) + QStringLiteral("/list_bench_%1.db").arg(employees)
                                  : QString();
    if (!kept.isEmpty() && QFileInfo::exists(kept)) {
        if (!CopyDatabase(kept, database)) {
            std::fprintf(stderr, "A mentett év nem olvasható: %s\n", qPrintable(kept));
            return 2;
        }
    } else {
        if (!ComputeListBenchYear(company, employees)) return 2;
        if (!kept.isEmpty() && !CopyDatabase(database, kept)) {
            std::fprintf(stderr, "Az év nem menthető: %s\n", qPrintable(kept));
            return 2;
        }
    }

    // The year's computation freed a great many small blocks; sorting them out would fall on the first
    // large allocation of the first list timed.
    malloc_trim(0);

    // Only the lists are counted, not the year's making or copying.
    TripCounter::countUnder(QDir(company.folder()).canonicalPath().toStdString());
    TripCounts listStart = TripCounter::counts();

    TDM1 dm;
    dm.BindAll(company.folder());
    const std::pair<Table*, const char*> handles[] = {
        {&dm.TableErtekkeszlet, "Ertekkeszlet"}, {&dm.TableKifhely, "KifHely"}, {&dm.TableMhely, "MHely"},
        {&dm.TableDolgozo, "Dolgozo"}, {&dm.TableJogcim, "Jogcim"}, {&dm.TableSzamfejt, "Szamfejt"}};
    for (const auto& [t, base] : handles) t->setTableName(QString::fromLatin1(base) + QStringLiteral("_001"));
    const QString out = company.folder() + QStringLiteral("/bench_");

    // A third argument names the lists to run by their PDF stems ("kifizjarul,berlap"), for profiling one.
    const QStringList only =
        argc > 3 ? QString::fromLocal8Bit(argv[3]).split(QLatin1Char(','), Qt::SkipEmptyParts) : QStringList();
    auto wanted = [&](const char* stem) { return only.isEmpty() || only.contains(QLatin1String(stem)); };

    // Each list's own peak is measured from the resident set it starts with.
    double peak = PeakMegabytes();
    malloc_trim(0);
    ResetPeakMemory();
    int totalPages = 0;
    double totalSeconds = 0;
    auto report = [&](const char* name, int pages, double seconds) {
        const double listPeak = PeakMegabytes();
        peak = std::max(peak, listPeak);
        const TripCounts read = TripCounter::counts() - listStart;
        std::printf("%s pages %d seconds %.3f (PDF %.3f) pages/s %.1f; processor seconds %.3f pages/s %.1f; "
                    "peak_mb %.0f; pages_mb %.1f; read_mb %.1f; trips %lld\n",
                    name, pages, seconds, gPdfSeconds, pages / seconds, gCpuSeconds, pages / gCpuSeconds, listPeak,
                    gPagesBytes / 1048576.0, read.bytesRead / 1048576.0, read.trips());
        totalPages += pages;
        totalSeconds += seconds;
        // What the list freed goes back to the system, so the next list's peak is its own.
        malloc_trim(0);
        ResetPeakMemory();
        listStart = TripCounter::counts();
    };
    if (wanted("kifiz")) {
        TList_KifizForm form(dm);
        form.show();
        form.DateEdit1->setValueText(QStringLiteral("2016.12.10"));
        double s = 0;
        const int pages = RunList(dm, form, out + QStringLiteral("kifiz"), &s);
        if (pages < 0) return 3;
        report("Kifizetési lista", pages, s);
    }
    if (wanted("cimlet")) {
        TList_CimletjegyzForm form(dm);
        form.show();
        form.DateEdit1->setValueText(QStringLiteral("2016.12.10"));
        double s = 0;
        const int pages = RunList(dm, form, out + QStringLiteral("cimlet"), &s);
        if (pages < 0) return 3;
        report("Címletjegyzék", pages, s);
    }
    if (wanted("kifizjarul")) {
        TList_KifizJarulForm form(dm);
        form.show();
        form.CheckBox1->setChecked(true);
        form.CurrencyEdit1->setValue(QStringLiteral("12"));
        form.CurrencyEdit2->setValue(QStringLiteral("12"));
        form.DateEdit1->setValueText(QStringLiteral("2016.12.01"));
        form.DateEdit2->setValueText(QStringLiteral("2016.12.31"));
        double s = 0;
        const int pages = RunOwnQueriesList(form, out + QStringLiteral("kifizjarul"), &s);
        if (pages < 0) return 3;
        report("Kifizetési lista levonásokkal", pages, s);
    }
    if (wanted("jogcim")) {
        TList_JogcimForm form(dm);
        form.show();
        form.MaskEdit7->setValue(QStringLiteral("750"));
        form.DateEdit1->setValueText(QStringLiteral("2016.12.10"));
        form.DateEdit2->setValueText(QStringLiteral("2016.12.10"));
        double s = 0;
        const int pages = Timed(
            [&] {
                std::vector<Page> p;
                RunQueryList(dm.Query1, form.statement(), [&] { p = form.report()->QuickRep1.buildAll(); });
                return p;
            },
            out + QStringLiteral("jogcim"), &s);
        if (pages < 0) return 3;
        report("Listázás jogcímenként", pages, s);
    }
    if (wanted("munkidokedv")) {
        TList_MunkidoKedvOsszForm form(dm);
        form.show();
        form.CurrencyEdit1->setValue(QStringLiteral("01"));
        form.CurrencyEdit2->setValue(QStringLiteral("12"));
        double s = 0;
        const int pages = RunList(dm, form, out + QStringLiteral("munkidokedv"), &s);
        if (pages < 0) return 3;
        report("Munkaidő kedvezmény összesítő", pages, s);
    }
    if (wanted("berlap")) {
        // The pay slips of December's payment date: the work table filled from the database, then the pages.
        TList_BerlapForm form(dm);
        form.show();
        form.CurrencyEdit1->setValue(QStringLiteral("12"));
        form.DateEdit1->setValueText(QStringLiteral("2016.12.10"));
        double s = 0;
        const int pages = Timed(
            [&] {
                std::vector<Page> p;
                form.run([&](TList_BerlapQRForm& r) { p = r.QuickRep1.buildAll(); });
                return p;
            },
            out + QStringLiteral("berlap"), &s);
        if (pages < 0) return 3;
        report("Bérlap", pages, s);
    }
    if (wanted("jarulossz")) {
        TList_JarulOsszForm form(dm);
        form.show();
        form.CheckBox1->setChecked(true);
        form.CurrencyEdit1->setValue(QStringLiteral("12"));
        form.DateEdit1->setValueText(QStringLiteral("2016.12.01"));
        form.DateEdit2->setValueText(QStringLiteral("2016.12.31"));
        double s = 0;
        const int pages = RunOwnQueriesList(form, out + QStringLiteral("jarulossz"), &s);
        if (pages < 0) return 3;
        report("Járulék összesítő", pages, s);
    }
    if (wanted("berkarton")) {
        // The pay card of the whole year: the work table filled and every employee's pages made.
        TList_BerkartonForm form(dm);
        form.show();
        double s = 0;
        const int pages = Timed(
            [&] {
                std::vector<Page> p;
                form.runPayCard([&](TList_BerkartonQRForm& r) { p = r.QuickRep1.buildAll(); });
                return p;
            },
            out + QStringLiteral("berkarton"), &s);
        if (pages < 0) return 3;
        report("Bérkarton", pages, s);
    }
    if (wanted("foglig")) {
        // One certificate per employee over the whole year: one keyed fetch of the employee's rows per
        // page, the pay elements read once per run.
        TList_FogligForm form(dm);
        form.show();
        double s = 0;
        const int pages = RunList(dm, form, out + QStringLiteral("foglig"), &s);
        if (pages < 0) return 3;
        report("Foglalkoztatói igazolás", pages, s);
    }
    // The leave register of every workplace with payroll rows ("szab"), and of one workplace ("szab1").
    for (const char* stem : {"szab", "szab1"}) {
        if (!wanted(stem)) continue;
        TList_SzabForm form(dm);
        form.show();
        if (QLatin1String(stem) == QLatin1String("szab1")) {
            form.MaskEdit1->setValue(QStringLiteral("000013"));
            form.MaskEdit2->setValue(QStringLiteral("000013"));
        }
        double s = 0;
        const int pages = RunList(dm, form, out + QString::fromLatin1(stem), &s);
        if (pages < 0) return 3;
        report(QLatin1String(stem) == QLatin1String("szab") ? "Szabadság lista" : "Szabadság lista, egy munkahely",
               pages, s);
    }
    std::printf("employees %d\nall lists pages %d seconds %.3f pages/s %.1f\n", employees, totalPages, totalSeconds,
                totalPages / totalSeconds);
    std::printf("peak_mb: %.0f\n", std::max(peak, PeakMegabytes()));
    return 0;
}
