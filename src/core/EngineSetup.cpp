#include "core/EngineSetup.h"

#include <QRegularExpression>
#include <QSysInfo>

#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/EngineConfig.h"
#include "platform/db/Query.h"
#include "platform/prompt/Prompt.h"

namespace dv {

namespace {

QString MessageOf(const std::exception& e) {
    if (const auto* ee = dynamic_cast<const EngineError*>(&e)) return ee->message();
    return QString::fromUtf8(e.what());
}

// Column types a caller may add: the local SQL types of the program's tables, nothing else.
bool IsAllowedColumnType(const QString& type) {
    static const QRegularExpression re(
        QStringLiteral(
            R"(^\s*(CHAR\s*\(\s*\d{1,3}\s*\)|VARCHAR\s*\(\s*\d{1,3}\s*\)|SMALLINT|INTEGER|INT|FLOAT|)"
            R"(NUMERIC(\s*\(\s*\d{1,2}\s*(,\s*\d{1,2}\s*)?\))?|MONEY|DATE|TIME|TIMESTAMP|BOOLEAN)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(type).hasMatch();
}

}  // namespace

void EnsureParadoxAlias(const QString& aliasName, const QString& path) {
    try {
        EngineConfig cfg = EngineConfig::load();
        if (cfg.isAlias(aliasName)) return;
        cfg.addStandardAlias(aliasName, path, QStringLiteral("PARADOX"));
        cfg.save();
        if (!EngineConfig::load().isAlias(aliasName))
            ShowWarning(QStringLiteral("Az \"Alias\" létrehozása nem sikerült!"));
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("HIBA történt az \"Alias\" létrehozásakor! ") + QLatin1Char('\n') +
                  MessageOf(e));
    }
}

bool BdeLocalShareOn() {
    const QStringList lines = EngineConfig::load().configParams(QStringLiteral("\\SYSTEM\\INIT"));
    const QString key = QStringLiteral("LOCAL SHARE=");
    for (const auto& line : lines)
        if (line.startsWith(key)) return line.mid(key.size()).trimmed().toUpper() == QLatin1String("TRUE");
    return false;
}

void SetBdeConfigParam(const QString& pathAndName, const QString& value) {
    try {
        const qsizetype semi = pathAndName.indexOf(QLatin1Char(';'));
        if (semi < 0)
            throw EngineError(
                EngineCode::Config,
                QStringLiteral("Invalid parameter passed to function. There must be a semi-colon "
                               "delimited sting passed."));
        const QString path = pathAndName.left(semi);
        const QString name = pathAndName.mid(semi + 1);
        EngineConfig cfg = EngineConfig::load();
        if (!cfg.setEntry(path, name, value))
            throw EngineError(EngineCode::Config,
                              pathAndName + QStringLiteral(" entry was not found in configuration file"));
        cfg.save();
    } catch (const std::exception& e) {
        ShowError(MessageOf(e));
    }
}

bool CreateParadoxTable(const QString& databaseName, const QString& tableName, const QStringList& fieldNames,
                        const QString& indexFields, const std::vector<std::uint8_t>& fieldTypes,
                        const std::vector<std::int32_t>& sizes) {
    try {
        if (fieldTypes.size() < static_cast<size_t>(fieldNames.size()) ||
            sizes.size() < static_cast<size_t>(fieldNames.size()))
            throw EngineError(EngineCode::SqlError,
                              QStringLiteral("Kevesebb mezőtípus vagy méret van, mint mezőnév."));
        TableDef def;
        for (qsizetype i = 0; i < fieldNames.size(); ++i) {
            FieldDef f;
            f.name = fieldNames[i];
            const std::uint8_t code = fieldTypes[static_cast<size_t>(i)];
            if (code < 1 || code > 16)
                throw EngineError(EngineCode::SqlError, QStringLiteral("Ismeretlen mezőtípus: %1").arg(code));
            f.type = static_cast<FieldType>(code);
            if (f.type == FieldType::String) f.size = sizes[static_cast<size_t>(i)];
            def.fields.push_back(f);
        }
        if (!indexFields.trimmed().isEmpty())
            for (const auto& k : indexFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                def.primaryKey << k.trimmed();
        Database::forName(databaseName)->createTable(def, tableName, true);
        return true;
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("HIBA történt a tábla létrehozásakor! ") + QLatin1Char('\n') + MessageOf(e));
        return false;
    }
}

void AddColumnIfMissing(const QString& databaseName, const QString& tableName, const QString& fieldName,
                        const QString& fieldType) {
    try {
        // The name and the type become part of the statement: only plain names and known types pass.
        if (!IsValidIdentifier(fieldName))
            throw EngineError(EngineCode::InvalidName,
                              QStringLiteral("Érvénytelen mezőnév: %1").arg(fieldName));
        // The usual case, the column there already, is answered from the table's description, which
        // the start-up's test-open of the same table reads next anyway; anything else takes the query.
        // Nothing is written then, and the type is checked only where it goes into a statement.
        try {
            for (const FieldDef& f : Database::forName(databaseName)->describeTable(tableName).fields)
                if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0) return;
        } catch (const EngineError&) {
        }
        if (!IsAllowedColumnType(fieldType))
            throw EngineError(EngineCode::InvalidName,
                              QStringLiteral("Érvénytelen mezőtípus: %1").arg(fieldType));
        Query q;
        q.setDatabaseName(databaseName);
        q.sql() << QStringLiteral("Select * From '") + tableName + QStringLiteral("'") +
                       QStringLiteral(" Where 1 = 0");
        q.open();
        const bool has = q.findField(fieldName) != nullptr;
        q.close();
        q.sql().clear();
        if (!has) {
            q.sql() << QStringLiteral("Alter Table '") + tableName + QStringLiteral("'")
                    << QStringLiteral("Add ") + fieldName + QLatin1Char(' ') + fieldType;
            q.execSQL();
            q.sql().clear();
        }
    } catch (const std::exception& e) {
        ShowError(MessageOf(e));
    }
}

void CopyRecordToTable(DataSet& source, DataSet& target) {
    for (int i = 0; i < source.fieldCount(); ++i) {
        const Field& from = source.field(i);
        Field& to = target.field(i);
        if (from.isNull())
            to.clear();
        else
            to.setValue(from.value());
    }
}

QString AliasPath(const QString& aliasName) {
    const QStringList params = EngineConfig::load().aliasParams(aliasName);
    if (params.isEmpty())
        throw EngineError(EngineCode::Config,
                          QStringLiteral("Az aliasnak nincs paramétere: %1").arg(aliasName));
    return params.front().mid(5);
}

QString ComputerNameSuffixFor(const QString& hostName) {
    const QString head = hostName.section(QLatin1Char('.'), 0, 0);
    QString clean;
    for (QChar c : head)
        if ((c.unicode() < 128 && c.isLetterOrNumber()) || c == QLatin1Char('_')) clean += c;
    clean.truncate(15);
    return clean.isEmpty() ? QString() : QStringLiteral("_") + clean;
}

QString ComputerNameSuffix() {
    return ComputerNameSuffixFor(QSysInfo::machineHostName());
}

QString WorkTableName(const QString& stem) {
    return stem + ComputerNameSuffix();
}

QString EmployeeFlagsIndexName(const QString& employeeTable) {
    // "dvx_": the engine leaves such indexes out of a table's description, and so out of its copies.
    return QStringLiteral("dvx_") + employeeTable + QStringLiteral("_flags");
}

QString PayItemWorkplaceIndexName(const QString& payrollTable) {
    return QStringLiteral("dvx_") + payrollTable + QStringLiteral("_mhkod");
}

QString PayItemOwnWorkplaceCondition() {
    // NULL-safe: a NULL employee workplace beside a filled own one is kept too.
    return QStringLiteral("SF_MHKOD IS NOT SF_DGMHKOD AND trim(SF_MHKOD) <> ''");
}

const QStringList& ListWorkTableStems() {
    using namespace work_table;
    static const QStringList stems = {kPaySlip, kReturnCheck,  kLabourStatistics,  kPensionFundList, kCostAllocation,
                                      kPayCard, kAnnualSheet, kIncomeCertificate, kFundChoice,      kJobSeeker};
    return stems;
}

}  // namespace dv
