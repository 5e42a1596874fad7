#pragma once
// The engine configuration: the aliases (a name for a data folder) and the system entries such as
// LOCAL SHARE. Kept in a small text file of our own in the home folder, one section per alias or path:
//
//   [ALIAS VX16]            [PATH \SYSTEM\INIT]
//   DEFAULT DRIVER=PARADOX  LOCAL SHARE=FALSE
//   PATH=2016
//
// An alias folder inside the home is stored relative to the home (and read back as a full path), so a
// copied or moved home reads its own data; a folder outside the home is stored as it was given.
// Each call of load() reads the file afresh, so every reader sees what the last save() wrote.

#include <QString>
#include <QStringList>
#include <vector>

namespace dv {

struct ConfigEntry {
    QString name;   // up to 31 characters
    QString value;  // up to 127 characters
};

class EngineConfig {
public:
    static constexpr int kMaxEntryName = 31;
    static constexpr int kMaxEntryValue = 127;

    // A missing file gives the defaults (no alias, LOCAL SHARE FALSE). An unreadable one throws EngineError.
    static EngineConfig load();
    // Writes the file as a whole (no half-written configuration after a crash). Throws EngineError.
    void save() const;

    bool isAlias(const QString& name) const;  // names compare case-insensitively
    QStringList aliasNames() const;
    void addStandardAlias(const QString& name, const QString& folder, const QString& driver);
    // "PATH=<folder>" first, then the other parameters. Throws EngineError for an unknown alias.
    QStringList aliasParams(const QString& name) const;

    // "name=value" lines of the entries under a path such as "\SYSTEM\INIT" (trailing "\" ignored).
    QStringList configParams(const QString& path) const;
    std::vector<ConfigEntry> entries(const QString& path) const;
    // Sets the value of an existing entry (exact, case-sensitive name); false when there is none.
    bool setEntry(const QString& path, const QString& name, const QString& value);

private:
    struct Alias {
        QString name;
        QString driver;
        QString path;
    };
    struct Section {
        QString path;
        std::vector<ConfigEntry> entries;
    };
    static QString normalisePath(const QString& path);
    const Section* findSection(const QString& path) const;

    std::vector<Alias> aliases_;
    std::vector<Section> sections_;
};

// The folder a database name stands for: an alias's folder, or the name itself when it is a folder path.
// Empty for an empty name. Throws EngineError for a name that is neither.
QString DatabaseFolder(const QString& databaseName);

}  // namespace dv
