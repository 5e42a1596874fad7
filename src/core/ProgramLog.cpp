#include "core/ProgramLog.h"

#include <QFile>
#include <stdexcept>

#include "core/EngineSetup.h"
#include "core/Paths.h"
#include "platform/db/DataSet.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/CodePage.h"

namespace dv {

namespace {

ProgramLogSources& Sources() {
    static ProgramLogSources sources;
    return sources;
}

const QString kIndent6 = QStringLiteral("      ");
const QString kIndent9 = QStringLiteral("         ");

}  // namespace

void SetProgramLogSources(ProgramLogSources sources) {
    Sources() = std::move(sources);
}

void SetProgramLogCompany(std::function<QString()> companyCode) {
    Sources().companyCode = std::move(companyCode);
}

void SetProgramLogWindows(std::function<std::vector<LogWindow>()> windows) {
    Sources().windows = std::move(windows);
}

void SetProgramLogTables(std::function<std::vector<LogTable>()> tables) {
    Sources().tables = std::move(tables);
}

QString ProgramLogPath() {
    return AliasPath(CurrentAlias()) + QStringLiteral("/Dovrima.log");
}

QStringList FormatProgramLogEntry(const QString& message, const QDateTime& when, const QString& companyCode,
                                  const std::vector<LogWindow>& windows,
                                  const std::vector<LogTable>& tables) {
    QStringList lines;
    lines << when.toString(QStringLiteral("yyyy.MM.dd H:mm:ss")) + QLatin1Char(' ') + message;
    lines << QStringLiteral("   Cég");
    lines << kIndent6 + companyCode;
    lines << QStringLiteral("   Ablakok");
    for (const LogWindow& w : windows)
        lines << kIndent6 + w.name + (w.active ? QStringLiteral("-->Active") : QString());
    lines << QStringLiteral("   Táblák");
    for (const LogTable& t : tables) {
        DataSet* ds = t.dataSet;
        if (!ds || !ds->active()) continue;
        QString head = kIndent6 + t.name + QStringLiteral("-->") + StateName(ds->state()) +
                       QStringLiteral("; ") + QStringLiteral("RecNo/RecordCount (") +
                       QString::number(ds->recNo()) + QLatin1Char('/') + QString::number(ds->recordCount()) +
                       QStringLiteral("); ");
        if (ds->filtered()) head += QStringLiteral("Filtered (") + ds->filter() + QStringLiteral("); ");
        lines << head;
        for (int i = 0; i < ds->fieldCount(); ++i) {
            const Field& f = ds->field(i);
            lines << kIndent9 + f.fieldName() + QLatin1Char('=') + f.asString() + QStringLiteral("; ");
        }
    }
    lines << QString();
    return lines;
}

void WriteProgramLogTo(const QString& path, const QString& message) {
    const ProgramLogSources& s = Sources();
    const QStringList lines = FormatProgramLogEntry(
        message, QDateTime::currentDateTime(), s.companyCode ? s.companyCode() : QString(),
        s.windows ? s.windows() : std::vector<LogWindow>{}, s.tables ? s.tables() : std::vector<LogTable>{});
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += EncodeWindows1250(line, Unmappable::Question) + QByteArrayLiteral("\r\n");

    // Created with owner-only permissions from the start: the entries name people and their pay.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw std::runtime_error(QStringLiteral("A programnapló nem nyitható meg: %1 (%2)")
                                     .arg(path, file.errorString())
                                     .toStdString());
    const bool ok = file.write(bytes) == bytes.size() && file.flush();
    const QString error = file.errorString();
    file.close();
    if (!ok)
        throw std::runtime_error(
            QStringLiteral("A programnapló nem írható: %1 (%2)").arg(path, error).toStdString());
}

void WriteProgramLog(const QString& message) {
    WriteProgramLogTo(ProgramLogPath(), message);
}

void WriteUserRequestedLog() {
    const std::optional<QString> remark =
        Prompts().input({QStringLiteral("Adatbekérő"), QStringLiteral("Megjegyzés: "), QString()});
    WriteProgramLog(QStringLiteral("Felhasználó által kért naplózás. ") + remark.value_or(QString()));
}

}  // namespace dv
