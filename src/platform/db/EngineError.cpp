/*
 * Builds the engine's error objects, turns an SQLite result code into one sentence for the user,
 * and passes the technical side of a failure to a log hook the program may set. EngineError keeps
 * its codes, the message and a UTF-8 copy of that message, so what() can return a pointer that
 * lives as long as the object. DatabaseErrorText reduces extended codes to their primary code.
 * Codes that only a program fault can produce get the internal-fault wording with the raw code
 * appended. The hook is held in one function-local static: SetEngineFailureLog replaces it and
 * LogEngineFailure calls it, guarding against re-entry.
 */
#include "platform/db/EngineError.h"

#include <sqlite3.h>

#include <cstdio>

namespace dv {

// A single code becomes a list of one, so code() returns it and codes() has exactly one element.
EngineError::EngineError(int code, const QString& message) : EngineError(std::vector<int>{code}, message) {}

// utf8_ is made once here, so what() can stay noexcept and hand out a pointer valid for the
// error's whole life.
EngineError::EngineError(std::vector<int> codes, const QString& message)
    : codes_(std::move(codes)), message_(message), utf8_(message.toStdString()) {}

namespace {

// %2 is the code exactly as given, extended bits included, so the user can report the precise
// value even though the switch looked only at its low byte.
QString InternalFault(const QString& what, int sqliteCode) {
    return QStringLiteral("Belső programhiba: %1 (%2). A művelet nem történt meg; ha a hiba ismétlődik, jelezze "
                          "a program karbantartójának.")
        .arg(what)
        .arg(sqliteCode);
}

}  // namespace

QString DatabaseErrorText(int sqliteCode) {
    // An extended code keeps its primary code in the low byte, e.g. SQLITE_BUSY_SNAPSHOT (517) &
    // 0xff gives 5, SQLITE_BUSY, and reads as the lock message.
    switch (sqliteCode & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return QStringLiteral("Az adatbázis-fájl sérült vagy nem adatbázis.");
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_PROTOCOL:
            return QStringLiteral("Az adatbázist egy másik munkaállomás zárolja.");
        case SQLITE_FULL:
            return QStringLiteral("Nincs elég hely a lemezen.");
        case SQLITE_READONLY:
            return QStringLiteral("Az adatbázis csak olvasható.");
        case SQLITE_CANTOPEN:
            return QStringLiteral("Az adatbázis-fájl nem nyitható meg.");
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return QStringLiteral("Nincs jogosultság az adatbázis-fájl eléréséhez.");
        case SQLITE_IOERR:
            return QStringLiteral("Az adatbázis-fájl olvasása vagy írása nem sikerült.");
        case SQLITE_NOMEM:
            return QStringLiteral("Nincs elég memória.");
        case SQLITE_TOOBIG:
            return QStringLiteral("Az adat túl nagy az adatbázis számára.");
        case SQLITE_CONSTRAINT:
            return QStringLiteral("Az adat sérti az adatbázis szabályait.");
        case SQLITE_SCHEMA:
            return QStringLiteral("Az adatbázis szerkezete közben megváltozott.");
        case SQLITE_MISMATCH:
            return QStringLiteral("Az adat típusa nem megfelelő.");
        case SQLITE_INTERRUPT:
            return QStringLiteral("Az adatbázis-művelet megszakadt.");
        case SQLITE_ERROR:
            return QStringLiteral("Az adatbázis-művelet hibás.");
        case SQLITE_ABORT:
            return QStringLiteral("Az adatbázis-műveletet egy visszavonás megszakította, a módosítás nem történt meg.");
        case SQLITE_NOLFS:
            return QStringLiteral("Az adatbázis-fájl túl nagy a fájlrendszer számára.");
        // What only a fault of the program itself can cause: the clerk cannot mend it, only report it.
        case SQLITE_MISUSE:
            return InternalFault(QStringLiteral("a program az adatbázist hibásan használta"), sqliteCode);
        case SQLITE_RANGE:
            return InternalFault(QStringLiteral("a program nem létező paramétert adott meg"), sqliteCode);
        case SQLITE_INTERNAL:
        case SQLITE_NOTFOUND:
        case SQLITE_EMPTY:
        case SQLITE_FORMAT:
        case SQLITE_NOTICE:
        case SQLITE_WARNING:
        // OK, ROW and DONE are no failures at all, so being asked to explain one is treated as the
        // program's own fault.
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return InternalFault(QStringLiteral("az adatbázis-kezelő váratlan választ adott"), sqliteCode);
        // Any primary code not listed above, including codes from a newer SQLite, lands here.
        default:
            return InternalFault(QStringLiteral("az adatbázis-kezelő ismeretlen hibát jelzett"), sqliteCode);
    }
}

namespace {
// A function-local static is built on first use, so the hook can be set from any translation
// unit's start-up code without an initialisation-order problem; it is empty until set.
std::function<void(const QString&)>& FailureLog() {
    static std::function<void(const QString&)> hook;
    return hook;
}
}  // namespace

// Passing an empty function switches logging off again, because LogEngineFailure returns early on
// an empty hook.
void SetEngineFailureLog(std::function<void(const QString& entry)> hook) {
    FailureLog() = std::move(hook);
}

void LogEngineFailure(const QString& entry) {
    // Writing the log may itself read tables; a failure in there must not log again.
    static bool writing = false;
    // With no hook the entry is dropped; while a hook call is still running, a nested failure's
    // entry is dropped too.
    if (!FailureLog() || writing) return;
    writing = true;
    try {
        FailureLog()(entry);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Program log write failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Program log write failed\n");
    }
    // Reached on every path, since both catch branches swallow the exception, so the next failure
    // is logged again.
    writing = false;
}

}  // namespace dv
