#include "listkit/WorkTableList.h"

#include <exception>
#include <optional>

#include "core/DataModule1.h"
#include "core/EngineSetup.h"
#include "listkit/QueryList.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/prompt/Prompt.h"

namespace dv {

namespace {

const QString kCaption = QStringLiteral("Üzenetkezelő");

// The general handle closed and without a name at the end of the scope.
struct Table1Use {
    Table& table;
    ~Table1Use() {
        table.close();
        table.setTableName(QString());
    }
};

QString WhatOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return FailureWhat(e);
    } catch (...) {
        return QString();
    }
}

}  // namespace

QString FailureWhat(const std::exception& e) {
    if (const auto* engine = dynamic_cast<const EngineError*>(&e)) return engine->message();
    return QString::fromLocal8Bit(e.what());
}

QString WorkTableFailureText(const QString& firstLine, const QString& what) {
    return firstLine + QLatin1Char('\r') + what;
}

bool RunWorkTableList(TDM1& dm, const WorkTableRun& run) {
    const QString name = WorkTableName(run.stem);
    Table1Use use{dm.Table1};
    bool filled = false;
    try {
        SharedQueryUse query(dm.Query1);
        dm.Table1.close();
        dm.Table1.setTableName(name);
        // The fill's reads of the payroll data under one lock, one state of the file; its writes into
        // the work table and every box it shows give the lock up. The preview below runs outside it.
        std::optional<ReadTogether> together;
        if (const QString databaseName = dm.TableSzamfejt.databaseName(); !databaseName.isEmpty())
            together.emplace(Database::forName(databaseName));
        filled = run.fill(dm, name);
    } catch (const SilentAbort&) {
        return false;  // the fill has shown its own box
    } catch (...) {
        ShowError(WorkTableFailureText(run.fillFailure, WhatOf(std::current_exception())), kCaption);
        return false;
    }
    if (!filled) return false;
    try {
        dm.Table1.close();
        dm.Table1.setTableName(name);
        dm.Table1.open();
        dm.Table1.first();
        run.preview();
    } catch (...) {
        ShowError(WorkTableFailureText(QStringLiteral("HIBA történt a lista megjelenítésekor! "),
                                       WhatOf(std::current_exception())),
                  kCaption);
        return false;
    }
    return true;
}

void DropListWorkTables(TDM1& dm) {
    const QString databaseName = dm.TableSzamfejt.databaseName();
    if (databaseName.isEmpty()) return;
    try {
        const auto db = Database::forName(databaseName);
        for (const QString& stem : ListWorkTableStems()) {
            const QString name = WorkTableName(stem);
            if (db->tableExists(name)) db->dropTable(name);
        }
    } catch (const std::exception& e) {
        // Another workstation holding the database busy must not keep the window from closing.
        LogEngineFailure(QStringLiteral("A lista munkatáblája nem törölhető: ") + FailureWhat(e));
    }
}

}  // namespace dv
