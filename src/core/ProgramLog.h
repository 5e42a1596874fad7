#pragma once
// The program log: a text file in the year's alias folder ("Dovrima.log") to which the program appends
// a snapshot of its state (the open company, its windows, every open table with its current record)
// when an error escapes an event handler or the user asks for it. Windows-1250, CRLF line ends;
// appended to, never truncated. It holds personal data, so it is created readable by its owner only.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace dv {

class DataSet;

struct LogWindow {
    QString name;
    bool active = false;
};

// An open table of the data module as the log prints it: its table name and the handle.
struct LogTable {
    QString name;
    DataSet* dataSet = nullptr;
};

// Where an entry's parts come from. Each may be left empty: no company, no windows, no tables.
struct ProgramLogSources {
    std::function<QString()> companyCode;             // the main window's company code label
    std::function<std::vector<LogWindow>()> windows;  // the application's windows, in order
    std::function<std::vector<LogTable>()> tables;    // the data module's tables, in its order
};
void SetProgramLogSources(ProgramLogSources sources);
// One source at a time: the main window gives the company and the windows, the data module the tables.
void SetProgramLogCompany(std::function<QString()> companyCode);
void SetProgramLogWindows(std::function<std::vector<LogWindow>()> windows);
void SetProgramLogTables(std::function<std::vector<LogTable>()> tables);

// The log file: the alias folder of the current alias + "/Dovrima.log". Throws when the alias is unknown.
QString ProgramLogPath();

// The lines of one entry (without line ends), the last one empty.
QStringList FormatProgramLogEntry(const QString& message, const QDateTime& when, const QString& companyCode,
                                  const std::vector<LogWindow>& windows, const std::vector<LogTable>& tables);

// Appends one entry made from the sources. Throws std::runtime_error (with a Hungarian message) when
// the file cannot be created or written; the file is closed again in every case.
void WriteProgramLog(const QString& message);
// The same into a given file (tests, and WriteProgramLog itself).
void WriteProgramLogTo(const QString& path, const QString& message);

// The remark entry of the menu: asks for a remark ("Adatbekérő", "Megjegyzés: ") and writes
// "Felhasználó által kért naplózás. " + the remark; a cancelled box gives an empty remark.
void WriteUserRequestedLog();

}  // namespace dv
