// The dBase fuzz target as a plain deterministic mutation loop, so every build (GCC too) runs it:
// each seed file is mutated by a fixed pseudo-random sequence (bytes flipped, set to 0x00 / 0xFF /
// 0x0D, header counts and lengths overwritten, the file cut short or grown) and read in full.
// With "--write-corpus <folder>" it writes the seed files there instead, for the libFuzzer run.
#include <QDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "DbaseFuzzTarget.h"
#include "support/DbaseWriter.h"

namespace {

QByteArray mutate(QByteArray bytes, std::mt19937& rng) {
    const int steps = 1 + int(rng() % 4);
    for (int s = 0; s < steps; ++s) {
        if (bytes.isEmpty()) bytes.append('\x03');
        const int at = int(rng() % quint32(bytes.size()));
        switch (rng() % 8) {
            case 0: bytes[at] = char(bytes[at] ^ char(1u << (rng() % 8))); break;
            case 1: bytes[at] = char(0x00); break;
            case 2: bytes[at] = char(0xFF); break;
            case 3: bytes[at] = char(0x0D); break;
            case 4: {  // one of the header's counts: records (4), header length (8), record length (10)
                static const int fields[] = {4, 5, 6, 7, 8, 9, 10, 11};
                const int f = fields[rng() % 8];
                if (f < bytes.size()) bytes[f] = char(rng());
                break;
            }
            case 5: bytes.truncate(at); break;
            case 6: bytes.append(QByteArray(int(rng() % 64), char(rng()))); break;
            default: {  // a field descriptor's type or length
                const int pos = 32 + int(rng() % 4) * 32 + (rng() % 2 ? 11 : 16);
                if (pos < bytes.size()) bytes[pos] = char(rng());
            }
        }
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    const auto seeds = dv::test::DbaseSeedFiles();
    if (argc == 3 && std::strcmp(argv[1], "--write-corpus") == 0) {
        const QString dir = QString::fromLocal8Bit(argv[2]);
        QDir().mkpath(dir);
        for (size_t i = 0; i < seeds.size(); ++i)
            if (!dv::test::WriteFile(dir + QStringLiteral("/seed%1.dbf").arg(i), seeds[i])) return 1;
        return 0;
    }
    const long rounds = argc == 2 ? std::strtol(argv[1], nullptr, 10) : 20000;
    std::mt19937 rng(20160101);
    for (const QByteArray& seed : seeds)
        dv::FuzzDbaseOnce(reinterpret_cast<const std::uint8_t*>(seed.constData()), size_t(seed.size()));
    for (long i = 0; i < rounds; ++i) {
        const QByteArray m = mutate(seeds[size_t(i) % seeds.size()], rng);
        dv::FuzzDbaseOnce(reinterpret_cast<const std::uint8_t*>(m.constData()), size_t(m.size()));
    }
    std::printf("%ld mutations read without a fault\n", rounds);
    return 0;
}
