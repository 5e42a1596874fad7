#include "masterdata/CompanySwitch.h"

#include <map>
#include <memory>

#include "core/Catalogue.h"
#include "core/CompanyReferences.h"
#include "masterdata/CompanyContext.h"
#include "masterdata/CompanyTables.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/prompt/Prompt.h"

namespace dv {

namespace {

// A handle's test-open, so a missing or damaged table shows up now and not in the middle of a
// function; it reads no row.
void Bind(Table& t, const QString& name) {
    if (t.active()) t.close();
    t.setTableName(name);
    t.checkOpen();
}

// Opening a handle with lookup fields opens their source handles too; the switch leaves every
// per-company handle closed, so the next one can be renamed.
void CloseAll(const std::function<Table*(const QString&)>& handles) {
    for (const QString& base : CompanySwitchBases())
        if (Table* t = handles(base); t && t->active()) t->close();
}

}  // namespace

QStringList CompanySwitchBases() {
    QStringList all = CompanyCoreTables();
    all += TaxFormTables();
    all += MonthlyReturnTables();
    return all;
}

QString CompanySwitch::FailureText() {
    return QStringLiteral("Hiba az átállás során!");
}

CompanySwitch::CompanySwitch(CompanyShell& shell, CompanyContext& context,
                             std::function<Table*(const QString&)> handles, QString databaseName)
    : shell_(shell),
      context_(context),
      handles_(std::move(handles)),
      databaseName_(std::move(databaseName)) {}

bool CompanySwitch::SelectCompany(const QString& code) {
    // Every handle's name as it was, to be put back when the switch fails.
    std::map<QString, QString> before;
    for (const QString& base : CompanySwitchBases())
        if (Table* t = handles_(base)) before[base] = t->tableName();

    QHash<QString, bool> available;
    bool monthly = false;
    QString name, shortName;
    try {
        if (!IsCompanyCode(code))
            throw EngineError(EngineCode::InvalidName, QStringLiteral("Invalid company code: ") + code);
        Table companies;
        companies.setDatabaseName(databaseName_);
        companies.setTableName(QStringLiteral("Cegek"));
        auto db = companies.database();
        Transaction tx(*db);

        CloseAll(handles_);
        auto handle = [&](const QString& base) -> Table& {
            Table* t = handles_(base);
            if (!t) throw EngineError(EngineCode::NoSuchTable, QStringLiteral("No handle for ") + base);
            return *t;
        };
        auto Bind = [&](Table& t, const QString& name) {
            ::dv::Bind(t, name);
            CloseAll(handles_);
        };
        for (const QString& base : CompanyCoreTables())
            Bind(handle(base), CompanyTableName(base, code));

        auto taxForm = [&](const QString& base) {
            const bool ok = EnsureCompanyTable(*db, base, code);
            available.insert(base, ok);
            if (ok)
                Bind(handle(base), CompanyTableName(base, code));
            else
                handle(base).setTableName(QString());
            return ok;
        };
        for (const char* base : {"Nyilat", "M30", "M29"})
            taxForm(QString::fromLatin1(base));
        // K32 is tried only when K30 could be made; the K30/K32 entries need both.
        if (!taxForm(QStringLiteral("K30"))) {
            available.insert(QStringLiteral("K32"), false);
            handle(QStringLiteral("K32")).setTableName(QString());
        } else {
            taxForm(QStringLiteral("K32"));
        }
        for (const char* base : {"M292", "M294"})
            taxForm(QString::fromLatin1(base));

        // Every monthly-return copy is attempted, also after one failed; the menu needs them all.
        monthly = true;
        for (const QString& base : MonthlyReturnTables())
            monthly = EnsureCompanyTable(*db, base, code) && monthly;
        for (const QString& base : MonthlyReturnTables()) {
            if (monthly)
                Bind(handle(base), CompanyTableName(base, code));
            else
                handle(base).setTableName(QString());
        }

        if (upgrade) upgrade();

        companies.open();
        if (!companies.locate(QStringLiteral("CG_KOD"), QVariant(code)))
            throw EngineError(EngineCode::RecordNotFound, QStringLiteral("No company ") + code);
        name = companies.fieldByName(QStringLiteral("CG_NEV")).asString();
        shortName = companies.fieldByName(QStringLiteral("CG_RNEV")).asString();
        companies.close();
        tx.commit();
    } catch (const EngineError&) {
        CloseAll(handles_);  // a test-open that failed half way
        for (const auto& [base, oldName] : before)
            handles_(base)->setTableName(oldName);
        ShowMessage(FailureText());
        return false;
    }

    available_ = available;
    monthly_ = monthly;
    context_.open(code, name, shortName);
    applyToShell();
    tellDataFaults(code);
    return true;
}

void CompanySwitch::tellDataFaults(const QString& code) {
    // Rows naming what is not there make every later backup unrestorable and a month computed under a
    // workplace that is gone: the office hears of them when it opens the company, not when it needs the
    // backup. A check that cannot read leaves the company open, and says so: the restore and the
    // computation check again.
    QString text;
    try {
        const std::shared_ptr<Database> db = Database::forName(databaseName_);
        const CompanyRowReader read = DatabaseRowReader(*db);
        text = CompanyDataFaultText(MissingReferenceLines(read, code), UnreadableHistoryLines(read, code));
    } catch (const EngineError& e) {
        ShowWarning(QStringLiteral("A cég adatainak ellenőrzése (nem létező munkahelyre, kifizetőhelyre vagy "
                                   "dolgozóra hivatkozó sorok keresése) nem sikerült:\n%1\nA cég megnyílt; a "
                                   "számfejtés és a mentés visszatöltése a hivatkozásokat újra ellenőrzi.")
                        .arg(e.message()),
                    QStringLiteral("Üzenetkezelő"));
        return;
    }
    if (!text.isEmpty()) ShowWarning(text, QStringLiteral("Üzenetkezelő"));
}

void CompanySwitch::CloseCompany() {
    CloseAll(handles_);
    for (const QString& base : CompanySwitchBases())
        if (Table* t = handles_(base)) t->setTableName(QString());
    available_.clear();
    monthly_ = false;
    context_.clear();
    shell_.setCompanyMenuEnabled(false);
    for (const QString& base : TaxFormTables())
        shell_.setTableMenuEnabled(base, false);
    shell_.setMonthlyReturnMenuEnabled(false);
    shell_.setCompanyButtonsEnabled(false);
    shell_.setCompanyLabels(QString(), QString(), QString());
}

void CompanySwitch::applyToShell() {
    shell_.setCompanyMenuEnabled(true);
    for (const QString& base : TaxFormTables())
        shell_.setTableMenuEnabled(base, available_.value(base, false));
    shell_.setMonthlyReturnMenuEnabled(monthly_);
    shell_.setCompanyButtonsEnabled(true);
    // The labels show the context, the one record of the open company.
    shell_.setCompanyLabels(context_.code(), context_.name(), context_.shortName());
}

}  // namespace dv
