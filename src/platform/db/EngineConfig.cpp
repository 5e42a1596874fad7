#include "platform/db/EngineConfig.h"

#include "platform/files/WholeFile.h"

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <optional>

#include "platform/db/EngineError.h"
#include "platform/db/Paths.h"

namespace dv {

namespace {
const QString kAliasHeader = QStringLiteral("ALIAS ");
const QString kPathHeader = QStringLiteral("PATH ");
// Saves of the configuration by this program, so that what was read before a save is not used after it.
quint64 g_configSaves = 0;

// A folder inside the home is written relative to it, so that a home copied or moved elsewhere opens
// its own data; a folder elsewhere (a shared drive) stays as configured.
QString StoredAliasPath(const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isAbsolute()) return folder;
    const QString home = QDir::cleanPath(QDir(HomeFolder()).absolutePath());
    const QString path = QDir::cleanPath(folder);
    if (path == home) return QStringLiteral(".");
    if (!path.startsWith(home + QLatin1Char('/'))) return folder;
    return path.mid(home.size() + 1);
}

// A relative folder read from the file belongs to the home the file is in.
QString LoadedAliasPath(const QString& stored) {
    if (stored.isEmpty() || QFileInfo(stored).isAbsolute()) return stored;
    return QDir::cleanPath(QDir(HomeFolder()).absoluteFilePath(stored));
}
}  // namespace

QString EngineConfig::normalisePath(const QString& path) {
    QString p = path.trimmed();
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (p.endsWith(QLatin1Char('\\')))
        p.chop(1);
    if (!p.startsWith(QLatin1Char('\\'))) p.prepend(QLatin1Char('\\'));
    return p.toUpper();
}

EngineConfig EngineConfig::load() {
    EngineConfig cfg;
    QFile file(EngineConfigPath());
    if (!file.exists()) {
        cfg.sections_.push_back(
            {QStringLiteral("\\SYSTEM\\INIT"), {{QStringLiteral("LOCAL SHARE"), QStringLiteral("FALSE")}}});
        return cfg;
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw EngineError(EngineCode::Config,
                          QStringLiteral("A motor beállításai nem olvashatók: %1").arg(file.fileName()));
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    Alias* alias = nullptr;
    Section* section = nullptr;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString head = line.mid(1, line.size() - 2);
            alias = nullptr;
            section = nullptr;
            if (head.startsWith(kAliasHeader)) {
                cfg.aliases_.push_back({head.mid(kAliasHeader.size()), QString(), QString()});
                alias = &cfg.aliases_.back();
            } else if (head.startsWith(kPathHeader)) {
                cfg.sections_.push_back({normalisePath(head.mid(kPathHeader.size())), {}});
                section = &cfg.sections_.back();
            }
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        const QString name = line.left(eq);
        const QString value = line.mid(eq + 1);
        if (alias) {
            if (name == QLatin1String("PATH"))
                alias->path = LoadedAliasPath(value);
            else if (name == QLatin1String("DEFAULT DRIVER"))
                alias->driver = value;
        } else if (section) {
            section->entries.push_back({name, value});
        }
    }
    return cfg;
}

void EngineConfig::save() const {
    QDir().mkpath(HomeFolder());
    QString text;
    QTextStream out(&text);
    out << "# Dovrima engine configuration\n";
    for (const auto& a : aliases_)
        out << '[' << kAliasHeader << a.name << "]\nDEFAULT DRIVER=" << a.driver << "\nPATH=" << StoredAliasPath(a.path)
            << '\n';
    for (const auto& s : sections_) {
        out << '[' << kPathHeader << s.path << "]\n";
        for (const auto& e : s.entries)
            out << e.name << '=' << e.value << '\n';
    }
    out.flush();
    ++g_configSaves;
    try {
        WriteFileWhole(EngineConfigPath(), text.toUtf8());
    } catch (const FileWriteError&) {
        throw EngineError(EngineCode::Config, QStringLiteral("A motor beállításai nem írhatók: %1").arg(EngineConfigPath()));
    }
}

bool EngineConfig::isAlias(const QString& name) const {
    for (const auto& a : aliases_)
        if (a.name.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QStringList EngineConfig::aliasNames() const {
    QStringList names;
    for (const auto& a : aliases_)
        names << a.name;
    return names;
}

void EngineConfig::addStandardAlias(const QString& name, const QString& folder, const QString& driver) {
    // A line break in a name or folder would forge further entries of the file.
    auto clean = [](const QString& s) {
        return !s.contains(QLatin1Char('\n')) && !s.contains(QLatin1Char('\r')) &&
               !s.contains(QLatin1Char(']'));
    };
    if (name.trimmed().isEmpty() || !clean(name) || !clean(folder) || !clean(driver))
        throw EngineError(EngineCode::Config, QStringLiteral("Érvénytelen alias: %1").arg(name));
    if (isAlias(name)) return;
    aliases_.push_back({name, driver, folder});
}

QStringList EngineConfig::aliasParams(const QString& name) const {
    for (const auto& a : aliases_)
        if (a.name.compare(name, Qt::CaseInsensitive) == 0)
            return {QStringLiteral("PATH=") + a.path, QStringLiteral("DEFAULT DRIVER=") + a.driver};
    throw EngineError(EngineCode::Config, QStringLiteral("Ismeretlen alias: %1").arg(name));
}

const EngineConfig::Section* EngineConfig::findSection(const QString& path) const {
    const QString key = normalisePath(path);
    for (const auto& s : sections_)
        if (s.path == key) return &s;
    return nullptr;
}

std::vector<ConfigEntry> EngineConfig::entries(const QString& path) const {
    const Section* s = findSection(path);
    return s ? s->entries : std::vector<ConfigEntry>{};
}

QStringList EngineConfig::configParams(const QString& path) const {
    QStringList lines;
    for (const auto& e : entries(path))
        lines << e.name + QLatin1Char('=') + e.value;
    return lines;
}

bool EngineConfig::setEntry(const QString& path, const QString& name, const QString& value) {
    const QString key = normalisePath(path);
    for (auto& s : sections_) {
        if (s.path != key) continue;
        for (auto& e : s.entries) {
            if (e.name == name) {
                if (value.size() > kMaxEntryValue || value.contains(QLatin1Char('\n')) ||
                    value.contains(QLatin1Char('\r')))
                    throw EngineError(EngineCode::Config, QStringLiteral("Érvénytelen érték: %1").arg(value));
                e.value = value;
                return true;
            }
        }
    }
    return false;
}

namespace {

// What the configuration file is at the moment: any write of it, by this program or another, leaves
// another stamp (a save replaces the file, so even a change within one clock tick has a new inode).
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};
    bool operator==(const FileStamp& o) const {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

FileStamp StampOf(const QString& path) {
    struct stat st {};
    FileStamp stamp;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return stamp;
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modified = st.st_mtim;
    stamp.changed = st.st_ctim;
    return stamp;
}

// Every table handle resolves its alias when it opens, dozens of times at each start: the file is read
// again only when its stamp or its place (another home) has changed, or this program has saved it.
struct KeptConfig {
    QString path;
    FileStamp stamp;
    quint64 saves = 0;
    EngineConfig config;
};
const EngineConfig& CurrentConfig() {
    static std::optional<KeptConfig> kept;
    const QString path = EngineConfigPath();
    const FileStamp stamp = StampOf(path);  // taken before reading: a write meanwhile is seen next time
    if (!kept || kept->path != path || !(kept->stamp == stamp) || kept->saves != g_configSaves) {
        kept.reset();
        EngineConfig loaded = EngineConfig::load();
        kept = KeptConfig{path, stamp, g_configSaves, std::move(loaded)};
    }
    return kept->config;
}

}  // namespace

QString DatabaseFolder(const QString& databaseName) {
    const QString name = databaseName.trimmed();
    if (name.isEmpty()) return QString();
    const EngineConfig& cfg = CurrentConfig();
    if (cfg.isAlias(name)) return QDir::cleanPath(cfg.aliasParams(name).front().mid(5));
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo(path).isAbsolute()) return QDir::cleanPath(path);
    throw EngineError(EngineCode::Config, QStringLiteral("Ismeretlen adatbázis: %1").arg(name));
}

}  // namespace dv
