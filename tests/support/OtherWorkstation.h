#pragma once
// Another workstation on the same data file that never waits: its small write of its own is refused
// (SQLITE_BUSY) while this workstation's reads hold the file under their shared lock, and goes through
// as soon as the lock is given up. Shows where a run keeps its reads together, and that it lets go.

#include <sqlite3.h>

#include <QString>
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
