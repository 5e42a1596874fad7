#pragma once
// A previous year's database in the year folder before this one, reached through the previous
// year's alias, with last year's companies "001" to "005"; the standard fixture fills "005" with
// employees who left before the year, on its first day, never, and one born after the year, their
// history rows and recurring pay elements.

#include <QString>
#include <memory>

#include "CompanyFixture.h"
#include "core/Paths.h"
#include "core/YearDatabase.h"
#include "masterdata/CompanyTables.h"
#include "masterdata/PreviousYearTakeOver.h"
#include "platform/base/Dates.h"
#include "platform/db/EngineConfig.h"

namespace dv::test {

class PreviousYearTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        previous = DataFolder() + QStringLiteral("/2015");
        ASSERT_TRUE(CreateYearDatabaseIfMissing(previous));
        EngineConfig config = EngineConfig::load();
        config.addStandardAlias(PreviousAlias(), previous, QStringLiteral("PARADOX"));
        config.save();
        prevDb = Database::open(previous);
        // Last year's company "005" with its table set.
        Table t;
        t.setDatabaseName(previous);
        t.setTableName(QStringLiteral("Cegek"));
        t.open();
        for (int i = 1; i <= 5; ++i) {  // codes up to "005", so the new code differs from the old one
            t.append();
            t.fieldByName("CG_KOD").setAsString(QStringLiteral("00%1").arg(i));
            t.fieldByName("CG_NEV").setAsString(QStringLiteral("Régi Kft. %1").arg(i));
            t.fieldByName("CG_RNEV").setAsString(QStringLiteral("Régi %1").arg(i));
            t.fieldByName("CG_ADOSZAM").setAsString(QStringLiteral("1111111121%1").arg(i));
            if (i == 5) {
                t.fieldByName("CG_VAROS").setAsString(QStringLiteral("Győr"));
                t.fieldByName("CG_TSTR1").setAsString(QStringLiteral("nem másolandó"));
            }
            ASSERT_EQ(PostCompany(t), CompanyPostResult::Created);
        }
        t.close();
        // An older year's employee table still carried the career-bridge flag.
        prevDb->exec(QStringLiteral("ALTER TABLE \"Dolgozo_005\" ADD COLUMN DG_KARRIERHID TEXT"));
        payElement = firstPayElement();
    }

    QString firstPayElement() {
        auto st = db->prepare(QStringLiteral("SELECT JC_KOD FROM Jogcim ORDER BY JC_KOD LIMIT 1"));
        EXPECT_TRUE(st.step());
        return st.value(0).toString();
    }

    struct Employee {
        const char* number;
        int leftYear, leftMonth, leftDay;  // 0: none
        const char* kind;                  // DG_ALKMIN
        int birthYear;
        double minimumWage;
        const char* wageForm;
        const char* careerBridge;
    };
    void addEmployee(const Employee& e) {
        Table t;
        t.setDatabaseName(previous);
        t.setTableName(QStringLiteral("Dolgozo_005"));
        t.open();
        t.append();
        t.fieldByName("DG_TORZSSZAM").setAsString(QString::fromLatin1(e.number));
        t.fieldByName("DG_NEV").setAsString(QStringLiteral("Dolgozó ") + QString::fromLatin1(e.number).right(2));
        t.fieldByName("DG_BELEPDAT").setAsDateTime(EncodeDate(2010, 3, 1));
        t.fieldByName("DG_ADOAZ").setAsString(QStringLiteral("8123456789"));
        t.fieldByName("DG_MHKOD").setAsString(QStringLiteral("000001"));
        t.fieldByName("DG_BERFORM").setAsString(QString::fromLatin1(e.wageForm));
        t.fieldByName("DG_ALKMIN").setAsString(QString::fromLatin1(e.kind));
        t.fieldByName("DG_ALAPBER").setAsFloat(200000);
        t.fieldByName("DG_NAPIKOTORA").setAsFloat(8);
        t.fieldByName("DG_HETIKOTORA").setAsFloat(40);
        t.fieldByName("DG_MUNKAREND").setAsString(QStringLiteral("2"));
        t.fieldByName("DG_NAPIATL").setAsFloat(0);
        if (e.leftYear) t.fieldByName("DG_KILEPDAT").setAsDateTime(EncodeDate(e.leftYear, e.leftMonth, e.leftDay));
        t.fieldByName("DG_SZULDAT").setAsDateTime(EncodeDate(e.birthYear, 6, 30));
        t.fieldByName("DG_VALLALKMINBER").setAsFloat(e.minimumWage);
        t.fieldByName("DG_POTSZAB").setAsFloat(3);
        t.fieldByName("DG_ELOSZAB").setAsFloat(4);
        t.fieldByName("DG_CSALKEDV").setAsFloat(10000);
        t.fieldByName("DG_STARTNORMAL").setAsString(QStringLiteral("I"));
        if (*e.careerBridge) t.fieldByName("DG_KARRIERHID").setAsString(QString::fromLatin1(e.careerBridge));
        t.post();
        t.close();
    }
    void addRecurring(const char* employee, const QString& code, int sequence) {
        prevDb->exec(QStringLiteral("INSERT INTO \"RJogcim_005\" (RJ_DGTORZSSZAM, RJ_JCKOD, RJ_SORSZAM, RJ_DGNEV) "
                                    "VALUES (?, ?, ?, ?)"),
                     {QString::fromLatin1(employee), code, sequence, QStringLiteral("Név")});
    }
    QVariant value(const QString& table, const char* field, const QString& key, const char* keyField = "DG_TORZSSZAM") {
        auto st = db->prepare(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"%3\" = ?")
                                  .arg(QLatin1String(field), table, QLatin1String(keyField)));
        st.bind(1, key);
        return st.step() ? st.value(0) : QVariant(QStringLiteral("<nincs sor>"));
    }

    void standardFixture() {
        // left on the last day of last year / on the first day of this year / never / born after the year
        addEmployee({"00000000001", 2015, 12, 31, "1", 1980, 0, "0", ""});
        addEmployee({"00000000002", 2016, 1, 1, "1", 1991, 105000, "0", "I"});
        addEmployee({"00000000003", 0, 0, 0, "3", 1980, 122000, "0", ""});
        addEmployee({"00000000004", 0, 0, 0, "6", 2017, 90000, "1", ""});
        addEmployee({"00000000005", 0, 0, 0, "2", 1992, 0, "0", ""});
        prevDb->exec(QStringLiteral("INSERT INTO \"KifHely_005\" (KH_KOD, KH_NEV) VALUES ('000001', 'Pénztár')"));
        prevDb->exec(QStringLiteral("INSERT INTO \"MHely_005\" (MH_KOD, MH_NEV, MH_KHKOD) VALUES ('000001', 'Üzem', '000001')"));
        prevDb->exec(QStringLiteral("INSERT INTO \"DolgRegi_005\" (DG_SORSZAM, DG_TORZSSZAM, DG_NEV) VALUES (1, '00000000001', 'x'), (3, '00000000002', 'y')"));
        addRecurring("00000000002", payElement, 1);       // taken
        addRecurring("00000000002", QStringLiteral("Q99"), 1);  // no such pay element this year
        addRecurring("00000000001", payElement, 1);       // employee passed over
        addRecurring("00000000099", payElement, 1);       // employee missing
    }

    QString previous;
    std::shared_ptr<Database> prevDb;
    QString payElement;
};

}  // namespace dv::test
