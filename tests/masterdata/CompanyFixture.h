#pragma once
// A fresh year database in a temporary home, companies made the way the company window makes them,
// and the tables of the database as a set, to see exactly what a step created or removed.

#include <gtest/gtest.h>
#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

#include "core/Catalogue.h"
#include "core/DataModule1.h"
#include "core/Paths.h"
#include "core/YearDatabase.h"
#include "masterdata/CompanyServices.h"
#include "masterdata/CompanySwitch.h"
#include "masterdata/CompanyTables.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "support/RecordingPrompter.h"
#include "support/TempHome.h"

namespace dv::test {

class CompanyTest : public HomeTest {
protected:
    void SetUp() override {
        folder = YearFolder();
        ASSERT_TRUE(CreateYearDatabaseIfMissing(folder));
        db = Database::open(folder);
        dm.BindAll(folder);
    }

    // A company as the window posts it: its row and its table set.
    void addCompany(const QString& code, const QString& name = QString()) {
        Table t;
        t.setDatabaseName(folder);
        t.setTableName(QStringLiteral("Cegek"));
        t.open();
        t.append();
        t.fieldByName(QStringLiteral("CG_KOD")).setAsString(code);
        t.fieldByName(QStringLiteral("CG_NEV"))
            .setAsString(name.isEmpty() ? QStringLiteral("Cég ") + code : name);
        t.fieldByName(QStringLiteral("CG_RNEV")).setAsString(QStringLiteral("Rövid ") + code);
        t.fieldByName(QStringLiteral("CG_ADOSZAM")).setAsString(QStringLiteral("12345678211"));
        ASSERT_EQ(PostCompany(t), CompanyPostResult::Created);
        t.close();
    }

    QSet<QString> tables() {
        QSet<QString> set;
        auto st = db->prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"));
        while (st.step())
            set << st.value(0).toString();
        return set;
    }
    QSet<QString> companyTables(const QString& code) {
        QSet<QString> set;
        for (const QString& t : tables())
            if (t.endsWith(QLatin1Char('_') + code)) set << t;
        return set;
    }
    int rows(const QString& table) {
        auto st = db->prepare(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table));
        st.step();
        return static_cast<int>(st.int64(0));
    }

    QString folder;
    std::shared_ptr<Database> db;
    RecordingPrompter prompts;
    // What the shell hands the company windows: the data module and the services over it.
    TDM1 dm;
    CompanyWindowServices services{dm};
};

// The main window as the switch sees it: records the latest state of everything it was told.
class RecordingShell : public CompanyShell {
public:
    void setCompanyMenuEnabled(bool on) override {
        companyMenu = on;
        ++calls;
    }
    void setTableMenuEnabled(const QString& table, bool available) override {
        tableMenu[table] = available;
        ++calls;
    }
    void setMonthlyReturnMenuEnabled(bool on) override {
        monthlyMenu = on;
        ++calls;
    }
    void setCompanyButtonsEnabled(bool on) override {
        buttons = on;
        ++calls;
    }
    void setCompanyLabels(const QString& c, const QString& n, const QString& s) override {
        code = c;
        name = n;
        shortName = s;
        ++calls;
    }
    bool companyMenu = false, monthlyMenu = false, buttons = false;
    std::map<QString, bool> tableMenu;
    QString code, name, shortName;
    int calls = 0;
};

// One handle per base, as the data module has them.
class Handles {
public:
    explicit Handles(const QString& folder) {
        for (const QString& base : CompanySwitchBases()) {
            auto t = std::make_unique<Table>();
            t->setDatabaseName(folder);
            t->setDeclaredFields(CatalogueTable(base));
            map_[base] = std::move(t);
        }
    }
    Table* operator()(const QString& base) const {
        auto it = map_.find(base);
        return it == map_.end() ? nullptr : it->second.get();
    }
    QString name(const QString& base) const { return map_.at(base)->tableName(); }

private:
    std::map<QString, std::unique_ptr<Table>> map_;
};

}  // namespace dv::test
