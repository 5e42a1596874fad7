// backup_bench <folder> <archive.zip> [runs]
// Zips a folder (recursively) with our zip layer and with Info-ZIP's `zip -6 -r -q`, then unpacks the
// archive with our reader and with `unzip -q`, and prints the rates of both and their ratio.
// Goal: our rates at least those of the Info-ZIP tools (ratio >= 1).
// When the folder holds a year database, the program's own backup of it (the database's snapshot and
// every file of the folder into one archive) is timed too, beside `zip -6 -r -q` of the same folder: `runs`
// times each (3 unless told), taken in turns so that both meet the same state of the disk cache, and the
// medians compared. Goal: ours/theirs <= 1.

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "backup/BackupArchive.h"
#include "platform/db/Paths.h"
#include "platform/zip/ZipReader.h"
#include "platform/zip/ZipWriter.h"

namespace {

double runTool(const QString& program, const QStringList& args, const QString& workDir) {
    if (QStandardPaths::findExecutable(program).isEmpty()) return -1;
    QProcess p;
    p.setWorkingDirectory(workDir);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForStarted() || !p.waitForFinished(-1) || p.exitCode() != 0) return -1;
    return double(t.nsecsElapsed()) / 1e9;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void line(const char* what, double mb, double ours, double theirs) {
    std::printf("%-8s ours %8.1f MB/s", what, mb / ours);
    if (theirs > 0)
        std::printf("   Info-ZIP %8.1f MB/s   ratio %.2f\n", mb / theirs, theirs / ours);
    else
        std::printf("   Info-ZIP tool not available\n");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc == 4 ? std::atoi(argv[3]) : 3;
    if (argc < 3 || argc > 4 || runs < 1) {
        std::fprintf(stderr, "usage: backup_bench <folder> <archive.zip> [runs]\n");
        return 2;
    }
    const QFileInfo folder(QString::fromLocal8Bit(argv[1]));
    const QString archive = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    if (!folder.isDir()) {
        std::fprintf(stderr, "not a folder: %s\n", argv[1]);
        return 2;
    }
    const QString parent = folder.absoluteDir().absolutePath();
    const QString base = folder.fileName();

    try {
        // Pack with our layer, names relative to the folder's parent as zip -r stores them.
        QFile::remove(archive);
        dv::ZipWriteOptions opt;
        opt.update = false;
        opt.level = 6;
        dv::ZipWriter writer(archive, opt);
        qint64 bytes = 0;
        QDirIterator it(folder.absoluteFilePath(), QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            writer.addFile(path,
                           base + QLatin1Char('/') + QDir(folder.absoluteFilePath()).relativeFilePath(path));
            bytes += QFileInfo(path).size();
        }
        const double mb = double(bytes) / 1e6;
        QElapsedTimer t;
        t.start();
        const int files = writer.write();
        const double oursZip = double(t.nsecsElapsed()) / 1e9;

        const QString theirsArchive = archive + QStringLiteral(".infozip.zip");
        QFile::remove(theirsArchive);
        const double theirsZip = runTool("zip", {"-6", "-r", "-q", theirsArchive, base}, parent);

        // Unpack our archive both ways into fresh folders.
        QTemporaryDir oursOut, theirsOut;
        dv::ZipReader reader(archive);
        std::vector<std::pair<const dv::ZipEntry*, QString>> targets;
        int i = 0;
        for (const auto& e : reader.entries())
            targets.emplace_back(&e, oursOut.filePath(QString::number(i++)));
        t.restart();
        reader.verify(targets);
        const double oursUnzip = double(t.nsecsElapsed()) / 1e9;
        const double theirsUnzip = runTool("unzip", {"-q", "-o", archive, "-d", theirsOut.path()}, parent);

        std::printf("%d files, %.1f MB; archive %.1f MB (Info-ZIP's %.1f MB)\n", files, mb,
                    double(QFileInfo(archive).size()) / 1e6, double(QFileInfo(theirsArchive).size()) / 1e6);
        line("zip", mb, oursZip, theirsZip);
        line("unzip", mb, oursUnzip, theirsUnzip);
        QFile::remove(theirsArchive);

        if (QFileInfo::exists(QDir(folder.absoluteFilePath()).filePath(QString::fromLatin1(dv::kDatabaseFileName)))) {
            dv::BackupSettings settings;
            settings.aliasFolder = folder.absoluteFilePath();
            dv::BackupArchive backup(settings);
            const QString programArchive = archive + QStringLiteral(".backup.zip");
            std::vector<double> ours, theirs;
            for (int run = 0; run < runs; ++run) {
                QFile::remove(programArchive);
                t.restart();
                backup.zipAllData(programArchive);
                ours.push_back(double(t.nsecsElapsed()) / 1e9);
                QFile::remove(theirsArchive);
                theirs.push_back(runTool("zip", {"-6", "-r", "-q", theirsArchive, base}, parent));
                std::printf("backup run %d: ours %.3f s   zip -6 -r -q %.3f s\n", run + 1, ours.back(), theirs.back());
            }
            const double o = median(ours), z = median(theirs);
            std::printf("backup   ours %8.3f s (the program's backup)   zip -6 -r -q %8.3f s   "
                        "ours/theirs %.2f   (medians of %d)\n",
                        o, z, z > 0 ? o / z : 0.0, runs);
            QFile::remove(programArchive);
            QFile::remove(theirsArchive);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
