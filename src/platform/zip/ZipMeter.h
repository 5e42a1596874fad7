/*
 * Turns byte counts into a per-member and a whole-operation percentage, and calls the ZipProgress
 * hooks only when a value changes. For each member a caller runs startFile(size), then advance(n)
 * per block, then endFile(); one Meter serves a whole operation.
 */
#pragma once
// Internal: progress of one operation over all its members, reported only when a percentage changes.

#include <algorithm>

#include "platform/zip/Zip.h"

namespace dv::zipfmt {

class Meter {
public:
    Meter(const ZipProgress& p, quint64 total) : p_(p), total_(total) {}
    void startFile(quint64 size) {
        fileSize_ = size;
        fileDone_ = 0;
        // -1 stands for no percentage yet, so the 0 reported next always reaches the hook.
        filePct_ = -1;
        file(0);
    }
    void advance(quint64 n) {
        // Cancellation is checked before the block is counted. Example: 250 of 1000 bytes gives
        // 25; a size of 0 counts as 100.
        if (p_.cancelRequested && p_.cancelRequested()) throw ZipCancelled();
        fileDone_ += n;
        done_ += n;
        file(fileSize_ ? int(std::min<quint64>(100, fileDone_ * 100 / fileSize_)) : 100);
        const int t = total_ ? int(std::min<quint64>(100, done_ * 100 / total_)) : 100;
        if (t != totalPct_ && p_.totalPercent) p_.totalPercent(t);
        totalPct_ = t;
    }
    void endFile() { file(100); }

private:
    void file(int pct) {
        if (pct != filePct_ && p_.filePercent) p_.filePercent(pct);
        filePct_ = pct;
    }
    const ZipProgress& p_;
    quint64 total_, done_ = 0, fileSize_ = 0, fileDone_ = 0;
    int filePct_ = -1, totalPct_ = -1;
};

}  // namespace dv::zipfmt
