#include "backup/BackupArchive.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <filesystem>
#include <optional>

#include "backup/StagingFolder.h"
#include "platform/db/Database.h"
#include "platform/db/Presence.h"
#include "platform/db/ProgramVfs.h"
#include "platform/files/WholeFile.h"
#include "platform/zip/ZipReader.h"
#include "platform/zip/ZipWriter.h"

namespace dv {

namespace backup_text {

QString RestoreQuestion(const QString& companyText) {
    return QStringLiteral("Biztos benne, hogy a(z) ") + companyText +
           QStringLiteral(" céget szeretné visszatölteni?");
}

QString NextDiskPrompt(int diskNumber) {
    return QStringLiteral("Kérem tegye be a(z) ") + QString::number(diskNumber) + QStringLiteral(". lemezt!");
}

QStringList BackupNote() {
    return {QStringLiteral("FIGYELEM!"),
            QStringLiteral(
                "Menteni csak a megfelelő formátumba lehet (pl.: VXx_éé-hh-nn_óó-pp-mm.zip). Ajánlott a "
                "mentést a felkínált "),
            QStringLiteral(
                "fájlnévre elvégezni, ami mindíg az aktuális dátumot tartalmazza. Mentés elindításával a "
                "program az összes cég "),
            QStringLiteral("adatait lementi.")};
}

QStringList RestoreNote() {
    return {QStringLiteral("FIGYELEM!"),
            QStringLiteral(
                "A visszatöltésnél körültekintően járjon el! Ügyeljen arra, hogy a kiválasztott kódú céget "
                "megfelelő kódra töltse "),
            QStringLiteral("vissza. Csak megfelelő formátumú fájlt lehet visszatölteni (pl.: "
                           "VXx_éé-hh-nn_óó-pp-mm.zip). Ha a \"Cég kódja\" "),
            QStringLiteral(
                "mezőt üresen hagyja, akkor a program visszatöltés elindításával az összes céget vissza "
                "fogja tölteni, ami a mentés "),
            QStringLiteral("pillanatában létezett. Visszatöltéskor a cégadatok nem változnak.")};
}

QStringList FullRestoreNote() {
    return {
        QStringLiteral("FIGYELEM!"), QStringLiteral("Teljes visszatöltéskor körültekintően járjon el!"),
        QStringLiteral(
            "Csak megfelelő formátumú fájlt lehet visszatölteni (pl.: VXx_éé-hh-nn_óó-pp-mm.zip)."),
        QStringLiteral("Teljes visszatöltéskor az az állapot áll újra elő ami a mentés pillanatában volt.")};
}

}  // namespace backup_text

using namespace backup_text;

namespace {

QString two(int v) {
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

QString fileNamePart(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

void box(const QString& text, MsgIcon icon, int buttons = MbOk, MsgButton def = MbNone) {
    MessageRequest r;
    r.caption = kCaption;
    r.text = text;
    r.icon = icon;
    r.buttons = buttons;
    r.defaultButton = def;
    Prompts().message(r);
}

bool askYesNoDefaultNo(const QString& text) {
    MessageRequest r;
    r.caption = kCaption;
    r.text = text;
    r.icon = MsgIcon::Question;
    r.buttons = MbYes | MbNo;
    r.defaultButton = MbNo;
    return Prompts().message(r) == MbYes;
}

// The folder as stored in an archive: its path without a drive and without the leading separator.
QString storedFolder(const QString& folder) {
    QString f = QDir::fromNativeSeparators(QDir::cleanPath(QDir(folder).absolutePath()));
    if (f.size() >= 2 && f[1] == QLatin1Char(':')) f = f.mid(2);
    while (f.startsWith(QLatin1Char('/')))
        f = f.mid(1);
    return f;
}

}  // namespace

QString FormatBackupStamp(const QDateTime& when) {
    const QDate d = when.date();
    const QTime t = when.time();
    return QString::number(d.year()).mid(2) + QLatin1Char('-') + two(d.month()) + QLatin1Char('-') +
           two(d.day()) + QLatin1Char('_') + two(t.hour()) + QLatin1Char('-') + two(t.minute()) +
           QLatin1Char('-') + two(t.second());
}

bool CheckBackupFileName(const QString& path, const QString& alias) {
    const QString name = fileNamePart(path);
    if (name.size() != alias.size() + 22) {
        box(kLengthWrong, MsgIcon::Warning);
        return false;
    }
    const QRegularExpression form(
        QStringLiteral("^%1_[0-9]{2}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2}\\.zip$")
            .arg(QRegularExpression::escape(alias)));
    return form.match(name).hasMatch();
}

bool IsFloppyPath(const QString& path) {
    return path.size() >= 2 && path[1] == QLatin1Char(':') && QStringLiteral("AaBb").contains(path[0]);
}

bool CheckCompanyCodeField(const QString& fieldText,
                           const std::function<bool(const QString&)>& companyExists) {
    const QString code = fieldText.trimmed();
    if (code.isEmpty() || companyExists(code)) return true;
    ShowMessage(kNoSuchCompany);
    return false;
}

BackupArchive::BackupArchive(BackupSettings settings, BackupHooks hooks)
    : settings_(std::move(settings)), hooks_(std::move(hooks)) {}

QString BackupArchive::databasePath() const {
    return QDir(settings_.aliasFolder).filePath(kDatabaseFileName);
}

QString BackupArchive::backupFolder() const {
    return QDir(settings_.aliasFolder).filePath(kBackupFolderName);
}

QString BackupArchive::proposedName(const QDateTime& now) const {
    return settings_.alias + QLatin1Char('_') + FormatBackupStamp(now);
}

FileDialogRequest BackupArchive::saveDialog(const QDateTime& now) const {
    FileDialogRequest r;
    r.title = kSaveTitle;
    r.filter = kSaveFilter;
    r.defaultExtension = QStringLiteral("zip");
    r.initialFolder = backupFolder();
    r.proposedName = proposedName(now);
    r.pathMustExist = true;
    return r;
}

FileDialogRequest BackupArchive::openDialog() const {
    const QString pattern = settings_.alias + QStringLiteral("_?\?-?\?-?\?_?\?-?\?-?\?.zip");
    FileDialogRequest r;
    r.title = kOpenTitle;
    r.filter = QStringLiteral("Zip fájl (") + pattern + QStringLiteral(")|") + pattern;
    r.initialFolder = backupFolder();
    r.pathMustExist = true;
    r.fileMustExist = true;
    return r;
}

void BackupArchive::backupAction(const QDateTime& now) {
    QDir().mkpath(backupFolder());  // a failure shows in the dialog's folder, not here
    const auto path = Prompts().saveFile(saveDialog(now));
    if (!path) return;
    if (CheckBackupFileName(*path, settings_.alias))
        zipAllDataWithMessages(*path);
    else
        box(kBackupNameWrong, MsgIcon::Warning);
}

void BackupArchive::restoreCompaniesAction(const QString& companyCodeField) {
    const QString code = companyCodeField.trimmed();
    if (!askYesNoDefaultNo(RestoreQuestion(code.isEmpty() ? kAllCompanies : code))) return;
    const auto path = Prompts().openFile(openDialog());
    if (!path) return;
    if (CheckBackupFileName(*path, settings_.alias))
        unzipDataWithMessages(*path, RestoreMode::Companies, code);
    else
        box(kRestoreNameWrong, MsgIcon::Warning);
}

bool BackupArchive::fullRestoreAction() {
    if (!askYesNoDefaultNo(kFullRestoreQuestion)) return false;
    const auto path = Prompts().openFile(openDialog());
    if (!path) return false;
    if (!CheckBackupFileName(*path, settings_.alias)) {
        box(kRestoreNameWrong, MsgIcon::Warning);
        return false;
    }
    return unzipDataWithMessages(*path, RestoreMode::Full, QString());
}

void BackupArchive::resetProgress() {
    if (hooks_.filePercent) hooks_.filePercent(0);
    if (hooks_.totalPercent) hooks_.totalPercent(0);
}

void BackupArchive::zipAllDataWithMessages(const QString& archivePath) {
    if (hooks_.setRunning) hooks_.setRunning(true);
    try {
        const int n = zipAllData(archivePath);
        if (n < 1)
            box(kZipIncomplete, MsgIcon::Error);
        else
            box(QString::number(n) + kZipDone, MsgIcon::None);
    } catch (const ZipCancelled&) {
        box(kZipCancelled, MsgIcon::Error);
    } catch (const ZipError& e) {
        box(kZipFailed + QLatin1Char('\n') + e.message(), MsgIcon::Error);
    } catch (const BackupError& e) {
        box(kZipFailed + QLatin1Char('\n') + e.message(), MsgIcon::Error);
    }
    resetProgress();
    if (hooks_.setRunning) hooks_.setRunning(false);
}

bool BackupArchive::unzipDataWithMessages(const QString& archivePath, RestoreMode mode,
                                          const QString& companyCode) {
    if (hooks_.setRunning) hooks_.setRunning(true);
    // Every failure below leaves the live folder as it was: the swap and the transaction are all or nothing.
    const QString untouched = QLatin1Char('\n') + kLiveDataUntouched;
    try {
        const int n = unzipData(archivePath, mode, companyCode);
        if (n < 1)
            box(kUnzipIncomplete + untouched, MsgIcon::Error);
        else if (!previousDatabase_.isEmpty())
            box(QString::number(n) + kUnzipDone + QLatin1Char('\n') +
                    kPreviousDatabaseKept.arg(QDir::toNativeSeparators(previousDatabase_)),
                MsgIcon::None);
        else
            box(QString::number(n) + kUnzipDone, MsgIcon::None);
        if (n >= 1 && !restoreNotes_.isEmpty())
            box(kRestoredHistoryNotes + QLatin1Char('\n') + restoreNotes_.join(QLatin1Char('\n')), MsgIcon::Warning);
    } catch (const ZipCancelled&) {
        box(kUnzipCancelled + untouched, MsgIcon::Error);
    } catch (const ZipError& e) {
        box(kUnzipFailed + QLatin1Char('\n') + e.message() + untouched, MsgIcon::Error);
    } catch (const BackupError& e) {
        box(kUnzipFailed + QLatin1Char('\n') + e.message() + untouched, MsgIcon::Error);
    }
    resetProgress();
    if (hooks_.setRunning) hooks_.setRunning(false);
    // Once its handles are closed for a full restore the program starts afresh on the restored folder.
    const bool endProgram = mode == RestoreMode::Full && handlesClosed_;
    if (endProgram) box(kProgramEnds + QLatin1Char('\n') + kRestartProgram, MsgIcon::Warning);
    return endProgram;
}

bool BackupArchive::askNextDisk(int diskNumber, QString& fileName) {
    MessageRequest r;
    r.caption = kCaption;
    r.text = NextDiskPrompt(diskNumber);
    r.icon = MsgIcon::Warning;
    r.buttons = MbOk | MbCancel;
    if (Prompts().message(r) != MbOk) {
        fileName.clear();
        return false;
    }
    if (diskNumber != 1) fileName = ZipVolumeName(fileName, diskNumber);
    return true;
}

void BackupArchive::closeHandles() {
    if (settings_.closeAllHandles) settings_.closeAllHandles();
    handlesClosed_ = true;
}

int BackupArchive::folderYear() const {
    static const QRegularExpression yearName(QStringLiteral("^(19|20)[0-9]{2}$"));
    const QString name = QFileInfo(QDir::cleanPath(settings_.aliasFolder)).fileName();
    if (yearName.match(name).hasMatch()) return name.toInt();
    return DatabaseYear(databasePath(), settings_.catalogue);
}

int BackupArchive::zipAllData(const QString& archivePath) {
    const QDir folder(settings_.aliasFolder);
    if (!folder.exists())
        throw BackupError(QStringLiteral("Az adatkönyvtár nem létezik: %1").arg(settings_.aliasFolder));
    RemoveStaleStagingFolders(settings_.aliasFolder);
    const QString prefix = storedFolder(settings_.aliasFolder) + QLatin1Char('/');
    const QString target = QFileInfo(archivePath).absoluteFilePath();

    // The database goes in as one committed state, never as a file another workstation is half-way writing.
    std::optional<StagingFolder> snapshotDir;
    ZipWriteOptions opt;
    opt.level = 6;
    opt.progress = {hooks_.filePercent, hooks_.totalPercent, hooks_.cancelRequested};
    if (IsFloppyPath(archivePath)) {
        opt.volumeSize = kFloppyVolumeSize;
        opt.nextVolume = [this](int disk, QString& name) { return askNextDisk(disk, name); };
    }
    ZipWriter writer(archivePath, opt);
    int files = 0;
    for (const QFileInfo& fi :
         folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name)) {
        const QString name = fi.fileName();
        // A journal belongs to a write in progress; the snapshot already holds the database's committed
        // state. A transaction over attached databases also leaves a super-journal ("-mj" and a random
        // suffix) when it is cut short; opening the database for the snapshot deletes it, so it may be gone
        // by the time the archive would read it.
        if (name.compare(kJournalFileName, Qt::CaseInsensitive) == 0 ||
            name.startsWith(kDatabaseFileName + QStringLiteral("-mj"), Qt::CaseInsensitive) ||
            name.compare(kPresenceFileName, Qt::CaseInsensitive) == 0 ||
            name.compare(kDatabaseFileName + QStringLiteral("-wal"), Qt::CaseInsensitive) == 0 ||
            name.compare(kDatabaseFileName + QStringLiteral("-shm"), Qt::CaseInsensitive) == 0 ||
            name.compare(kDatabaseFileName + QLatin1String(kKeptPagesSuffix), Qt::CaseInsensitive) == 0 ||
            name.compare(kDatabaseFileName + QLatin1String(kTurnSuffix), Qt::CaseInsensitive) == 0)
            continue;
        if (fi.absoluteFilePath() == target) continue;  // an archive saved into the folder itself
        if (name.compare(kDatabaseFileName, Qt::CaseInsensitive) == 0) {
            const QString live = fi.absoluteFilePath();
            if (IsWalDatabaseFile(live)) {
                // Committed pages may wait in the -wal file, which no archive carries: a copy gathers them.
                if (!snapshotDir) snapshotDir.emplace(settings_.aliasFolder);
                const QString snapshot = snapshotDir->filePath(kDatabaseFileName);
                SnapshotDatabase(live, snapshot);
                writer.addFile(snapshot, prefix + name);
            } else {
                // The file itself, deflated while its read lock holds every writer off; the lock is taken
                // when the writer reaches the member and released right after it.
                writer.addSource(prefix + name, [live] { return std::make_unique<LockedDatabaseSource>(live); },
                                 quint64(fi.size()), fi.lastModified());
            }
        } else {
            writer.addFile(fi.absoluteFilePath(), prefix + name);
        }
        ++files;
    }
    if (files == 0) return 0;
    return writer.write();
}

QString BackupArchive::previousDatabasePath() const {
    // Beside the year folders, named by the year folder and the moment, never over an earlier one.
    const QFileInfo folder(QDir::cleanPath(QDir(settings_.aliasFolder).absolutePath()));
    const QString stem = folder.absoluteDir().filePath(folder.fileName() + QStringLiteral("_Dovrima_") +
                                                       FormatBackupStamp(QDateTime::currentDateTime()));
    QString path = stem + QStringLiteral(".db");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = stem + QStringLiteral("_%1.db").arg(n);
    return path;
}

int BackupArchive::unzipData(const QString& archivePath, RestoreMode mode, const QString& companyCode) {
    handlesClosed_ = false;
    previousDatabase_.clear();
    restoreNotes_.clear();
    const QString code = companyCode.trimmed();
    static const QRegularExpression codeForm(QStringLiteral("^[0-9A-Za-z]{3}$"));
    if (mode == RestoreMode::Companies && !code.isEmpty() && !codeForm.match(code).hasMatch())
        throw BackupError(QStringLiteral("Érvénytelen cégkód: %1").arg(code));

    ZipReadOptions opt;
    opt.progress = {hooks_.filePercent, hooks_.totalPercent, hooks_.cancelRequested};
    if (IsFloppyPath(archivePath))
        opt.nextVolume = [this](int disk, QString& name) { return askNextDisk(disk, name); };
    ZipReader reader(archivePath, opt);

    // Member names are outside input: every one must be a plain file name, and the database is found by
    // its file name wherever the folder was when the backup was made.
    const ZipEntry* database = nullptr;
    for (const ZipEntry& e : reader.entries()) {
        if (e.isDirectory() && !e.isSymlink()) continue;
        const QString base = e.safeBaseName();
        if (base.compare(kDatabaseFileName, Qt::CaseInsensitive) != 0) continue;
        if (database) throw BackupError(kTwoDatabases.arg(kDatabaseFileName));
        database = &e;
    }
    if (!database) throw BackupError(kNoDatabase.arg(kDatabaseFileName));

    // The whole archive is inflated once to check it, the database member is written: both bounded
    // before the first byte is unpacked.
    RemoveStaleStagingFolders(settings_.aliasFolder);
    reader.checkBounds(settings_.bounds, settings_.aliasFolder, database->size);
    StagingFolder staging(settings_.aliasFolder);
    const QString staged = staging.filePath(kDatabaseFileName);
    reader.verify({{database, staged}});
    CheckRestorableDatabase(staged, settings_.catalogue, folderYear());
    // A backup of an older database gets the columns added since, as the start-up gives them to an older
    // database: both restores then put only the program's tables in place.
    AddLaterColumns(staged, settings_.catalogue);
    // Told after the restore, which takes them: a hand edit the clerk may want to undo.
    const QStringList notes =
        RestoreNotes(staged, settings_.catalogue, mode == RestoreMode::Companies ? code : QString());

    const QStringList& workTables = settings_.catalogue.workTableStems;
    if (mode == RestoreMode::Companies) {
        QStringList tables;
        for (const auto& t : DatabaseTables(staged))
            if (IsCompanyTable(t, code) && !IsWorkTable(t, workTables)) tables << t;
        if (tables.isEmpty()) return 0;
        closeHandles();
        // The database as it was just before, beside the year folders as a full restore keeps the old
        // file, so that a wrong restore can be undone. It is taken under the replace's write lock, and it
        // stays only when the replace is committed.
        const QString aside = previousDatabasePath();
        try {
            ReplaceTables(databasePath(), staged, tables, [&] {
                const QString copy = staging.filePath(QStringLiteral("elozo.db"));
                SnapshotDatabase(databasePath(), copy);
                if (!QFile::rename(copy, aside))
                    throw BackupError(QStringLiteral("Az előző adatbázis nem tehető félre: %1").arg(aside));
            });
        } catch (...) {
            QFile::remove(aside);
            throw;
        }
        previousDatabase_ = aside;
        restoreNotes_ = notes;
        // All of them live in the one database file: that is the file restored.
        return 1;
    }
    DropWorkTables(staged, workTables);

    // An idle workstation holds no SQLite lock, but it would go on with the old file in its hands.
    if (Database::otherProgramsIn(settings_.aliasFolder)) throw BackupError(kOtherWorkstations);
    closeHandles();
    SettleDatabaseForReplace(databasePath());
    // A journal left beside the old file must never be played back into the restored one.
    const QString journal = QDir(settings_.aliasFolder).filePath(kJournalFileName);
    if (QFileInfo::exists(journal) && !QFile::rename(journal, staging.filePath(QStringLiteral("regi-naplo"))))
        throw BackupError(QStringLiteral("A napló nem mozdítható: %1").arg(journal));
    // The record of which pages the old file's commits wrote tells nothing of the restored one. (A
    // workstation learns where it ends before it trusts any record, so one left behind does no harm.)
    QFile::remove(databasePath() + QLatin1String(kKeptPagesSuffix));
    const QString aside = previousDatabasePath();
    if (QFileInfo::exists(databasePath())) KeepPreviousDatabase(databasePath(), aside);
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(staged).toStdString(),
                            QFile::encodeName(databasePath()).toStdString(), ec);
    if (ec) {
        QFile::remove(aside);  // the live file is still the old one
        throw BackupError(QStringLiteral("Az adatbázis nem cserélhető: %1 (%2)")
                              .arg(databasePath(), QString::fromLocal8Bit(ec.message().c_str())));
    }
    // The new name must outlive a power cut too; a folder that cannot be synced keeps the file restored.
    try {
        SyncFolder(settings_.aliasFolder);
    } catch (const FileWriteError&) {
    }
    if (QFileInfo::exists(aside)) previousDatabase_ = aside;
    restoreNotes_ = notes;
    return 1;
}

}  // namespace dv
