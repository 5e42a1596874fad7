/*
 * A fixture that writes a small 2016 payroll year for company "001" in plain SQL and points the
 * data module's K30 and K32 handles at that company's tables. SetUp first lets TaxTest prepare the
 * database, then creates the two form tables, replaces the pay elements and employees, and writes
 * payroll rows through pay(). Tests call compileTheYear() after SetUp to fill both forms. The
 * field, number, records and sum helpers then read the results back. All of them query the "_001"
 * tables that SetUp named.
 */
#pragma once
// A small payroll year for the K30 and K32 forms, written with plain SQL, and the data module's K
// handles pointed at the company's K tables.
//
// Employees: 01 a whole year of wages with costs, union fee, severance, tax credit, contributions, a
// leave over three months and brought-in sick pay; 02 left on June 30, a leave row without its end;
// 03 has the employer assess the tax (no K30); 04 works at workplace 000002 and is of kind 8 (no
// K32); 05 has only carried-over rows.

#include "TaxFixture.h"
#include "tax/K30K32Forms.h"

namespace dv::test {

// Shared base for the K form tests; KListTest derives from it and adds the compile step to its own
// SetUp.
class KFormsTest : public TaxTest {
protected:
    void SetUp() override {
        TaxTest::SetUp();
        // ASSERT_TRUE inside SetUp returns from SetUp only; gtest then skips the test body, so no
        // half-built year is compiled.
        for (const char* form : {"K30", "K32"})
            ASSERT_TRUE(EnsureCompanyTable(*db, QString::fromLatin1(form), QStringLiteral("001")));
        // The handle names are the form base plus "_001", the same tables that field() and
        // records() query by building the name from the form.
        dm->TableK30.setTableName(QStringLiteral("K30_001"));
        dm->TableK32.setTableName(QStringLiteral("K32_001"));
        // Both tables are emptied so that only the pay elements and employees written below make
        // up the year.
        db->exec(QStringLiteral("DELETE FROM Jogcim_001"));
        db->exec(QStringLiteral("DELETE FROM Dolgozo_001"));
        // One pay element. A null row and an empty column are stored as NULL, which the compile
        // step reads as "no K30 row".
        struct Element {
            const char* code;
            QVariant row;
            const char* column;
            const char* wage;     // JC_BERJELL
            const char* pension;  // JC_NYJKOT
            const char* health;   // JC_EBJKOT
            const char* leave;    // JC_JARULKOD
        };
        // Of all these elements, only 520 has a contribution code other than "00". The leave rows
        // written below use code 520.
        const Element elements[] = {
            {"100", 1, "b", "I", "I", "I", "00"},   {"102", 102, "b", "N", "N", "N", "00"},
            {"110", 2, "b", "N", "N", "N", "00"},   {"115", 2, "c", "N", "N", "N", "00"},
            {"130", 7, "b", "N", "N", "N", "00"},   {"131", 7, "a", "N", "N", "N", "00"},
            {"140", 35, "b", "N", "N", "N", "00"},  {"150", 99, "b", "N", "N", "N", "00"},
            {"160", QVariant(), "", "I", "I", "N", "00"}, {"205", QVariant(), "", "N", "N", "N", "00"},
            {"300", QVariant(), "", "N", "N", "N", "00"}, {"306", QVariant(), "", "N", "N", "N", "00"},
            {"520", QVariant(), "", "N", "N", "N", "23"}, {"810", 1, "b", "I", "I", "I", "00"},
            {"820", 1, "b", "N", "N", "N", "00"},
        };
        // A column of "" becomes a NULL JC_ADOELOSZ through the *e.column test, and every element
        // gets type "1".
        for (const Element& e : elements)
            InsertRow(*db, QStringLiteral("Jogcim_001"),
                      {{"JC_KOD", e.code}, {"JC_NEV", QStringLiteral("Jogcím ") + e.code}, {"JC_TIPUS", "1"},
                       {"JC_ADOELSOR", e.row}, {"JC_ADOELOSZ", *e.column ? QVariant(e.column) : QVariant()},
                       {"JC_BERJELL", e.wage}, {"JC_NYJKOT", e.pension}, {"JC_EBJKOT", e.health},
                       {"JC_JARULKOD", e.leave}});
        // Employee 01 has fund code "0104", which puts a fund member's rates on the K32. The birth
        // date prints as 1970.04.05 on the first K30 page.
        addEmployee({{"DG_TORZSSZAM", "00000000001"}, {"DG_NEV", QStringLiteral("Kovács Anna")}, {"DG_ALKMIN", "1"},
                     {"DG_MHKOD", "000001"}, {"DG_ADOAZ", "8111111111"}, {"DG_MNYP", "0104"}, {"DG_NYUGJAR", "I"},
                     {"DG_SZULDAT", "1970-04-05"}});
        // Employee 02's exit date is printed on row 36 of page 4, the second K30 page of this
        // employee.
        addEmployee({{"DG_TORZSSZAM", "00000000002"}, {"DG_NEV", QStringLiteral("Tóth Tamás")}, {"DG_ALKMIN", "1"},
                     {"DG_MHKOD", "000001"}, {"DG_ADOAZ", "8222222222"}, {"DG_KILEPDAT", "2016-06-30"},
                     {"DG_BELEPDAT", "2009-03-01"}, {"DG_NYUGJAR", "I"}});
        addEmployee({{"DG_TORZSSZAM", "00000000003"}, {"DG_NEV", QStringLiteral("Nagy Éva")}, {"DG_ALKMIN", "1"},
                     {"DG_MHKOD", "000001"}, {"DG_ADOAZ", "8333333333"}, {"DG_NYUGJAR", "I"}});
        // Kind "8" and workplace 000002. One list test moves this employee to 000001 to show that
        // the workplace range follows DG_MHKOD.
        addEmployee({{"DG_TORZSSZAM", "00000000004"}, {"DG_NEV", QStringLiteral("Szabó Péter")}, {"DG_ALKMIN", "8"},
                     {"DG_MHKOD", "000002"}, {"DG_ADOAZ", "8444444444"}, {"DG_NYUGJAR", "I"}});
        // Employee 05 has no tax id, and the only payroll row is the 810 row at the end of SetUp.
        addEmployee({{"DG_TORZSSZAM", "00000000005"}, {"DG_NEV", QStringLiteral("Hozott Hugó")}, {"DG_ALKMIN", "1"},
                     {"DG_MHKOD", "000001"}, {"DG_NYUGJAR", "I"}});
        for (const char* w : {"000001", "000002"})
            InsertRow(*db, QStringLiteral("MHely_001"), {{"MH_KOD", w}, {"MH_NEV", QStringLiteral("Telephely ") + w}});
        // The declaration with "N" is the one the header names as the employer assessing the tax
        // for employee 03.
        InsertRow(*db, QStringLiteral("Nyilat_001"), {{"NY_DGTORZSSZAM", "00000000003"}, {"NY_ONADOZO", "N"}});
        InsertRow(*db, QStringLiteral("Nyilat_001"), {{"NY_DGTORZSSZAM", "00000000001"}, {"NY_ONADOZO", "I"}});

        // Twelve months of 200000 give code 100 a total of 2 400 000. The 3000 of code 102 comes
        // off row 1, so the K30 prints 2 397 000.
        for (int m = 1; m <= 12; ++m) {
            pay("00000000001", m, "100", 200000, 200000, 200000);
            // Code 300 adds 12 × 1000 = 12 000 of pension contribution on a 200000 monthly base.
            pay("00000000001", m, "300", 1000, 0, 200000);
            pay("00000000001", m, "306", 14000);
            // 12 × 9000 = 108 000 reaches rows 49 and 50. Completion keeps exactly 108 000 in row
            // 49 and sets row 50 to 0.
            pay("00000000001", m, "140", 9000);
        }
        // Row 2 column b: B 20000, C 20000 − 15000 = 5000, D 15000. The 115 row adds C 1000 and D
        // 4000, for printed totals of 20 000, 6 000 and 19 000.
        pay("00000000001", 2, "110", 20000, 15000);
        pay("00000000001", 2, "115", 5000, 4000);
        pay("00000000001", 3, "102", 3000);
        // 1002.5 rounds to 1003 on row 7. A fifth of it, 200.5, rounds away from zero to 201 on
        // row 40.
        pay("00000000001", 4, "130", 1002.5);  // a fifth of it is an exact half
        pay("00000000001", 4, "131", 3);
        // Element 150 points at row 99, which the code map does not know, so it adds nothing.
        pay("00000000001", 4, "150", 777);
        // Element 160 has no K30 row but is pension-liable. Its 10000 base lifts the K32 liable
        // income to 2 410 000.
        pay("00000000001", 5, "160", 10000, 0, 10000);
        pay("00000000001", 5, "205", 30000);
        // March 10 to May 2 splits the K30 year into January 1–March 9 and May 3–December 31. On
        // the K32 it is exempt period 1).
        pay("00000000001", 5, "520", 0, 0, 0, "2016-03-10", "2016-05-02");
        pay("00000000001", 6, "820", 5000);
        // 21250 is 8.5 % of 250000, the non-member rate that the rules tests accept.
        for (int m = 1; m <= 6; ++m) {
            pay("00000000002", m, "100", 250000, 250000, 250000);
            pay("00000000002", m, "300", 21250, 0, 250000);
        }
        // A leave without its end: the compile step skips it and names it in a message.
        pay("00000000002", 3, "520", 0, 0, 0, "2016-03-01", nullptr);
        pay("00000000003", 1, "100", 300000, 300000, 300000);
        pay("00000000003", 2, "100", 300000, 300000, 300000);
        pay("00000000004", 7, "100", 150000, 150000, 150000, nullptr, nullptr, "000002");
        pay("00000000005", 1, "810", 90000, 90000, 90000);
    }

    // Bases default to 0, the dates to NULL, and the workplace to 000001. The payout date pads the
    // month, so month 4 gives "2016-04-05".
    void pay(const char* employee, int month, const char* code, double amount, double taxBase = 0,
             double contributionBase = 0, const char* from = nullptr, const char* to = nullptr,
             const char* workplace = "000001") {
        // ++sequence_ runs before the row is written, so the first row of a test gets SF_SORSZAM 1
        // and each later row gets the next number.
        InsertRow(*db, QStringLiteral("Szamfejt_001"),
                  {{"SF_DGTORZSSZAM", employee}, {"SF_HONAP", month},
                   {"SF_KIFIZDAT", QStringLiteral("2016-%1-05").arg(month, 2, 10, QLatin1Char('0'))},
                   {"SF_JCKOD", code}, {"SF_SORSZAM", ++sequence_}, {"SF_OSSZEG", amount}, {"SF_ADOALAP", taxBase},
                   {"SF_JARALAP", contributionBase}, {"SF_DGMHKOD", workplace},
                   {"SF_TOL", from ? QVariant(from) : QVariant()}, {"SF_IG", to ? QVariant(to) : QVariant()}});
    }
    // Both forms of every employee, with nothing shown yet.
    void compileTheYear() {
        CompileK30(*dm, all());
        CompileK32(*dm, all());
        // Prompts raised while compiling are dropped, so a test sees only the prompts of its own
        // steps.
        prompts.clear();
    }
    static KSelection all(bool sickPay = false) {
        // Positional order: workplace bounds, employee bounds 01 to 05, year 2016, sick-pay flag.
        KSelection s{"000001", "000002", "00000000001", "00000000005", 2016, sickPay};
        return s;
    }
    // The form and column name are spliced into the SQL text, and only the employee is bound. Only
    // the first matching row is read.
    QString field(const char* form, const char* employee, const QString& name) {
        auto st = db->prepare(QStringLiteral("SELECT %1 FROM %2_001 WHERE %2_DGTORZSSZAM = ?").arg(name, form));
        st.bind(1, QString::fromLatin1(employee));
        // "<no row>" and "<null>" keep a missing record apart from an empty field.
        if (!st.step()) return QStringLiteral("<no row>");
        return st.value(0).isNull() ? QStringLiteral("<null>") : st.value(0).toString();
    }
    long long number(const char* form, const char* employee, const QString& name) {
        // QString::toLongLong gives 0 for "<no row>", "<null>" or a text with a decimal point, so
        // those cases read as zero.
        return field(form, employee, name).toLongLong();
    }
    QStringList records(const char* form) {
        QStringList l;
        // ORDER BY 1 sorts by employee number, so the list compares in a fixed order.
        auto st = db->prepare(QStringLiteral("SELECT %1_DGTORZSSZAM FROM %1_001 ORDER BY 1").arg(form));
        while (st.step()) l << st.value(0).toString();
        return l;
    }
    // Independent sum over the stored payroll rows of the employee, joined with the pay elements.
    long long sum(const char* employee, const QString& expr, const QString& where) {
        // Both expr and where are pasted in as SQL. COALESCE turns an empty SUM into 0 when no row
        // matches.
        auto st = db->prepare(QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM Szamfejt_001 JOIN Jogcim_001 ON "
                                             "SF_JCKOD = JC_KOD WHERE SF_DGTORZSSZAM = ? AND %2")
                                  .arg(expr, where));
        st.bind(1, QString::fromLatin1(employee));
        // An aggregate query always yields one row, so the result of step() is not checked.
        st.step();
        // The cast truncates toward zero, so a sum of 1002.5 reads as 1002, not the 1003 the forms
        // round to.
        return static_cast<long long>(st.value(0).toDouble());
    }

private:
    // gtest makes a fresh fixture object for each test, so numbering restarts at 0.
    int sequence_ = 0;
};

}  // namespace dv::test
