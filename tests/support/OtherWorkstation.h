#pragma once
// Another workstation on the same data file that never waits: its small write of its own is refused
// (SQLITE_BUSY) while this workstation's reads hold the file under their shared lock, and goes through
// as soon as the lock is given up. Shows where a run keeps its reads together, and that it lets go.

#include <sqlite3.h>

#include <QString>
#include <algorithm>
#include <vector>

#include "platform/prompt/Prompt.h"
#include "support/RecordingPrompter.h"

namespace dv::test {

class OtherWorkstation {
public:
    explicit OtherWorkstation(const QString& databaseFile) {
        sqlite3_open(databaseFile.toUtf8().constData(), &db_);
        sqlite3_busy_timeout(db_, 0);
        // Its own table, made before the run under test starts.
        sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS MasikMunkaallomas (x INTEGER)", nullptr, nullptr, nullptr);
    }
    ~OtherWorkstation() { sqlite3_close(db_); }
    OtherWorkstation(const OtherWorkstation&) = delete;
    OtherWorkstation& operator=(const OtherWorkstation&) = delete;

    // SQLITE_OK, or SQLITE_BUSY while the file is held.
    int writes() { return sqlite3_exec(db_, "INSERT INTO MasikMunkaallomas VALUES (1)", nullptr, nullptr, nullptr); }

private:
    sqlite3* db_ = nullptr;
};

// While it lives, the other workstation tries its write as each read statement (a SELECT) of this
// workstation's connection starts, and keeps what it got, in order: reads under one lock find the file
// held from the second read on, reads each on their own find it free every time.
class WritesAtEveryRead {
public:
    WritesAtEveryRead(sqlite3* connection, OtherWorkstation& other) : connection_(connection), other_(other) {
        sqlite3_trace_v2(connection_, SQLITE_TRACE_STMT, &WritesAtEveryRead::Started, this);
    }
    ~WritesAtEveryRead() { sqlite3_trace_v2(connection_, 0, nullptr, nullptr); }
    WritesAtEveryRead(const WritesAtEveryRead&) = delete;
    WritesAtEveryRead& operator=(const WritesAtEveryRead&) = delete;

    std::vector<int> results;
    // How many of the reads found the file held.
    long held() const { return std::count(results.begin(), results.end(), SQLITE_BUSY); }
    // How many reads at the end found the file held, one after the other.
    long heldAtTheEnd() const {
        const auto free = std::find(results.rbegin(), results.rend(), SQLITE_OK);
        return long(free - results.rbegin());
    }

private:
    static int Started(unsigned, void* self, void* statement, void*) {
        auto* watch = static_cast<WritesAtEveryRead*>(self);
        const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(statement))).trimmed();
        if (sql.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)) watch->results.push_back(watch->other_.writes());
        return 0;
    }
    sqlite3* connection_;
    OtherWorkstation& other_;
};

// The recording prompter that also lets the other workstation write while each message box is shown,
// keeping what its writes gave.
class PromptsWhileOtherWrites : public RecordingPrompter {
public:
    explicit PromptsWhileOtherWrites(OtherWorkstation& other) : other_(other) {}
    MsgButton message(const MessageRequest& request) override {
        whileShown.push_back(other_.writes());
        return RecordingPrompter::message(request);
    }
    std::vector<int> whileShown;

private:
    OtherWorkstation& other_;
};

}  // namespace dv::test
