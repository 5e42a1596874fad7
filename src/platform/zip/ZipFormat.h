#pragma once
// Internal: byte layout of the classic zip format (little-endian records, DOS time stamps).

#include <QByteArray>
#include <QDateTime>
#include <cstdint>

namespace dv::zipfmt {

constexpr quint32 kLocalSig = 0x04034b50;
constexpr quint32 kCentralSig = 0x02014b50;
constexpr quint32 kEndSig = 0x06054b50;
constexpr quint32 kDescriptorSig = 0x08074b50;
constexpr int kLocalHeaderSize = 30;
constexpr int kCentralHeaderSize = 46;
constexpr int kEndSize = 22;
constexpr quint16 kFlagDescriptor = 0x0008;
constexpr quint16 kFlagUtf8 = 0x0800;
constexpr quint16 kVersionNeeded = 20;
constexpr quint64 kMax32 = 0xFFFFFFFFull;

inline void put16(QByteArray& b, quint16 v) {
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}
inline void put32(QByteArray& b, quint32 v) {
    put16(b, quint16(v & 0xFFFF));
    put16(b, quint16(v >> 16));
}
inline quint16 get16(const char* p) {
    auto u = reinterpret_cast<const unsigned char*>(p);
    return quint16(u[0] | (u[1] << 8));
}
inline quint32 get32(const char* p) {
    return quint32(get16(p)) | (quint32(get16(p + 2)) << 16);
}

// DOS time stamps have two-second resolution and cover 1980..2107; outside that they clamp.
void toDos(const QDateTime& t, quint16& dosTime, quint16& dosDate);
QDateTime fromDos(quint16 dosTime, quint16 dosDate);

}  // namespace dv::zipfmt
