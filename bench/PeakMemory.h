#pragma once
// The process's peak resident memory, and a fresh start of it so that one stage can be measured alone.

#include <QFile>
#include <QString>

namespace dv::bench {

// Peak resident set in megabytes (VmHWM of /proc/self/status); 0 where there is none.
inline double PeakMegabytes() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Starts the peak afresh from the present resident set (Linux 4.0 and later); false where it cannot.
inline bool ResetPeakMemory() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

}  // namespace dv::bench
