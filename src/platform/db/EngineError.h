#pragma once
// Errors of the table engine. Callers decide by the first code of the list (9729 key violation,
// 9732 required field empty), as the post-error handling of the data module does.

#include <QString>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace dv {

namespace EngineCode {
inline constexpr int KeyViolation = 9729;    // 0x2601
inline constexpr int RequiredField = 9732;   // 0x2604
inline constexpr int RecordNotFound = 8705;  // 0x2201: bookmark of a row that is gone
inline constexpr int RecordChanged = 8707;   // 0x2203: the row edited was changed or deleted since it was read
inline constexpr int NoSuchTable = 10024;    // 0x2728
inline constexpr int FieldNotFound = 10038;  // 0x2736
inline constexpr int TypeMismatch = 10039;   // declared field with another type in the table
inline constexpr int NotEditing = 10040;     // a value set while browsing
inline constexpr int ReadOnly = 10059;       // change on a read-only handle
inline constexpr int Inactive = 10060;       // dataset not open
inline constexpr int Locked = 10243;         // another workstation holds the database too long
inline constexpr int InvalidName = 10249;    // identifier that is no plain table or field name
inline constexpr int SqlError = 13059;       // any other SQL failure; the second code is SQLite's
inline constexpr int ConvertError = 13060;   // text that is no number or date for a typed field
inline constexpr int Config = 13061;         // engine configuration: unknown alias, bad entry
}  // namespace EngineCode

class EngineError : public std::exception {
public:
    EngineError(int code, const QString& message);
    EngineError(std::vector<int> codes, const QString& message);
    const std::vector<int>& codes() const { return codes_; }
    int code() const { return codes_.empty() ? 0 : codes_.front(); }
    QString message() const { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    std::vector<int> codes_;
    QString message_;
    std::string utf8_;
};

// What an SQLite result code (primary or extended) means, in one sentence for the user:
// "Az adatbázis-fájl sérült vagy nem adatbázis.", "Nincs elég hely a lemezen." …
QString DatabaseErrorText(int sqliteCode);

// Where the engine writes the technical side of a failure that the user sees only in Hungarian:
// SQLite's own text, its code and the statement that failed. The program hands in its log; without a
// hook nothing is written. A hook that fails is ignored: the failure itself is still reported.
void SetEngineFailureLog(std::function<void(const QString& entry)> hook);
void LogEngineFailure(const QString& entry);

// Unwinds the caller's code without any message: the user has already been told.
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "silent abort"; }
};

}  // namespace dv
