#pragma once
// Small helpers for the zip tests: deterministic contents, file I/O, running the Info-ZIP tools.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

namespace dv::test {

// Bytes that deflate cannot shrink (a fixed pseudo-random sequence).
QByteArray NoiseBytes(qsizetype size, quint32 seed = 1);
// Text that deflate shrinks well.
QByteArray TextBytes(qsizetype size);

void WriteFile(const QString& path, const QByteArray& data);
QByteArray ReadFile(const QString& path);

// Runs a tool; returns its exit code (-1 when it could not start) and fills its output.
int RunTool(const QString& program, const QStringList& args, const QString& workDir,
            QString* output = nullptr);
bool HaveTool(const QString& program);

}  // namespace dv::test

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
