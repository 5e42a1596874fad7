/*
 * Creates the company's three assessment tables and fills them with the fixture year for the M29
 * export and list tests, on top of TaxTest's database and data module. SetUp makes sure each table
 * exists before rebinding the data module's handles to it, so subclasses must run it before they
 * touch TableM29, TableM292 or TableM294. The add helpers insert one row each into a fixed company
 * table, and months and join build the column maps those rows take. SetUp does not call addYear;
 * each test class calls it after SetUp.
 */
#pragma once
// A year of employer's tax assessments for company "001", written with plain SQL: two employees who
// asked the employer to assess their tax (the first with three dependants for parts of the year), a
// third assessment whose employee handed in no declaration, and a sheet of another kind. The data
// module's assessment, dependants and co-debtor handles point at the company's tables.

#include "TaxFixture.h"

namespace dv::test {

class M29SheetsTest : public TaxTest {
protected:
    void SetUp() override {
        TaxTest::SetUp();
        // ASSERT_TRUE returns from SetUp at the first table that cannot be made, so in that case
        // the handles below keep their old table names.
        for (const char* base : {"M29", "M292", "M294"})
            ASSERT_TRUE(EnsureCompanyTable(*db, QString::fromLatin1(base), QStringLiteral("001")));
        dm->TableM29.setTableName(QStringLiteral("M29_001"));
        dm->TableM292.setTableName(QStringLiteral("M292_001"));
        dm->TableM294.setTableName(QStringLiteral("M294_001"));
    }
    void addAssessment(const Values& values) { InsertRow(*db, QStringLiteral("M29_001"), values); }
    void addDependant(const Values& values) { InsertRow(*db, QStringLiteral("M292_001"), values); }
    void addDeclaration(const Values& values) { InsertRow(*db, QStringLiteral("Nyilat_001"), values); }

    static Values months(const char* prefix, const char* codes) {
        static const char* const names[] = {"JANUAR", "FEBRUAR", "MARCIUS", "APRILIS", "MAJUS", "JUNIUS",
                                            "JULIUS", "AUGUSZTUS", "SZEPTEMBER", "OKTOBER", "NOVEMBER", "DECEMBER"};
        Values v;
        // The loop stops at the end of codes, so fewer than twelve codes cover only the first
        // months, and a space leaves that month's column out rather than writing an empty value.
        // For example months("NY_S151", "1 0") gives NY_S151JANUAR = "1" and NY_S151MARCIUS = "0",
        // with no February column.
        for (int m = 0; m < 12 && codes[m]; ++m)
            if (codes[m] != ' ') v[QString::fromLatin1(prefix) + QLatin1String(names[m])] = QString(QLatin1Char(codes[m]));
        return v;
    }
    // a is taken by value, so the caller's map is left as it was and the merged copy is returned.
    static Values join(Values a, const Values& b) {
        a.insert(b.begin(), b.end());
        return a;
    }

    // The fixture year.
    void addYear() {
        // The contact person and phone reach the employer items of the form file, where the phone
        // appears as the digits 3696123456.
        db->exec(QStringLiteral("UPDATE Cegek SET CG_UGYINT = ?, CG_TEL = ? WHERE CG_KOD = '001'"),
                 {QStringLiteral("Kiss Mária"), QStringLiteral("+36 (96) 123-456")});
        // Employee 1 gets every personal item the sheets print; the citizenship test later
        // overwrites DG_ALLAMP.
        db->exec(QStringLiteral("UPDATE Dolgozo_001 SET DG_ADOAZ = '8111111111', DG_TITULUS = 'dr.', DG_NEM = '2', "
                                "DG_LEANYKNEV = 'Kis Anna', DG_SZULDAT = '1980-02-03', DG_SZULHELY = 'Győr', "
                                "DG_ALLAMP = 'HU', DG_ANYJANEV = 'Nagy Éva Mária' WHERE DG_TORZSSZAM = '00000000001'"));
        // These tax ids match the M29_DGADOAZ of each employee's assessments below.
        db->exec(QStringLiteral("UPDATE Dolgozo_001 SET DG_ADOAZ = '8444444444' WHERE DG_TORZSSZAM = '00000000002'"));
        db->exec(QStringLiteral("UPDATE Dolgozo_001 SET DG_ADOAZ = '8555555555' WHERE DG_TORZSSZAM = '00000000003'"));

        // Entered before the first one, numbered after it.
        addAssessment({{"M29_DGADOAZ", "8444444444"}, {"M29_JELLEG", "E"}, {"M29_DGTORZSSZAM", "00000000002"},
                       {"M29_SORSZAM", 2}, {"M29_S1D", 1500000}, {"M29_S18D", 1500000}, {"M29_S21B", 1500000},
                       {"M29_S28B", 1}, {"M29_S29B", 1500000}, {"M29_S36C", 1500000}, {"M29_S40C", 225000},
                       {"M29_S44C", 225000}, {"M29_S48C", 225000}, {"M29_S61C", 225000}, {"M29_S65B", 225000},
                       {"M29_S66B", 0}, {"M29_S67B", 0}, {"M29_S69B", 225000}, {"M29_S76C", 225000}, {"M29_S79C", 0},
                       {"M29_S80C", 0}});
        // The amounts add up as the sheets print them: 3000000 wages plus 120000 at S4D give
        // 3120000; less the 2640000 family allowance that leaves 480000, taxed at 72000 (15%). The
        // 1500 dividend tax raises S61C to 73500, and S80C 28000 is S76C 101500 less S61C 73500.
        // M29_HOZOTTJOV "I" prints as "Igen" on the cover.
        addAssessment({{"M29_DGADOAZ", "8111111111"}, {"M29_JELLEG", "E"}, {"M29_DGTORZSSZAM", "00000000001"},
                       {"M29_SORSZAM", 1}, {"M29_HOZOTTJOV", "I"}, {"M29_S1D", 3000000}, {"M29_S2B", 0},
                       {"M29_S4D", 120000}, {"M29_S18D", 3120000}, {"M29_S21B", 3120000}, {"M29_S22A", 2640000},
                       {"M29_S22B", 2640000}, {"M29_S25B", 2640000}, {"M29_S26B", 2640000}, {"M29_S27B", 2640000},
                       {"M29_S28B", 0}, {"M29_S29B", 480000}, {"M29_S30B", 0}, {"M29_S36C", 480000},
                       {"M29_S40C", 72000}, {"M29_S44C", 72000}, {"M29_S48C", 72000}, {"M29_S56A", 1500},
                       {"M29_S56B", 10000}, {"M29_S167D", 10000}, {"M29_S167E", 1500}, {"M29_S178D", 10000},
                       {"M29_S178E", 1500}, {"M29_S61C", 73500}, {"M29_S65B", 100000}, {"M29_S66B", 0},
                       {"M29_S67B", 1500}, {"M29_S69B", 101500}, {"M29_S76C", 101500}, {"M29_S79C", 0},
                       {"M29_S80C", 28000}});
        // No declaration: no sheet. Another kind: not in a file of kind "E".
        addAssessment({{"M29_DGADOAZ", "8555555555"}, {"M29_JELLEG", "E"}, {"M29_DGTORZSSZAM", "00000000003"},
                       {"M29_SORSZAM", 3}, {"M29_S1D", 900000}});
        // Employee 2 again, with sequence number 1 but kind "P"; its S1D of 777777 is what the
        // kind "P" cases find.
        addAssessment({{"M29_DGADOAZ", "8444444444"}, {"M29_JELLEG", "P"}, {"M29_DGTORZSSZAM", "00000000002"},
                       {"M29_SORSZAM", 1}, {"M29_S1D", 777777}});

        // Employee 1's declaration carries a spouse tax id (S151) with month codes January "1" and
        // March "0", and a shared allowance (S155) with January "I" and February "N". It also
        // holds the amounts printed on the disposition sheets and a 24-digit bank account. The
        // ampersand in the fund name must be escaped for the file to pass xmllint.
        addDeclaration(join(join({{"NY_DGTORZSSZAM", "00000000001"}, {"NY_DGNEV", "Zsolt Anna"},
                                  {"NY_ONADOZO", "N"}, {"NY_S151HADOAZ", "8222222222"},
                                  {"NY_S151HNEV", "Zsolt Péter"}, {"NY_S155KOZOSERV", "I"},
                                  {"NY_S155MEGOSZT", "N"}, {"NY_S155HADOAZ", "8222222222"},
                                  {"NY_S155HNEV", "Zsolt Péter"}, {"NY_S126", 5000},
                                  {"NY_S127NEV", "Példa & Társa Pénztár"}, {"NY_S128", "I"}, {"NY_S136", 7000},
                                  {"NY_S656BANK", "117730161111111122222222"}, {"NY_S656NEV", "OTP"},
                                  {"NY_S656IRSZ", "1011"}, {"NY_S656VAROS", "Budapest"},
                                  {"NY_S656KOZTERSTB", "Fő utca 12"}},
                                 months("NY_S151", "1 0")),
                            months("NY_S155", "IN")));
        // Employee 2's declaration has no spouse, allowance or amounts, so it asks for no attached
        // sheets.
        addDeclaration({{"NY_DGTORZSSZAM", "00000000002"}, {"NY_DGNEV", "Csonka Béla"}, {"NY_ONADOZO", "N"}});

        // Entered in this order; their own numbers run the other way.
        addDependant(join({{"M292_DGTORZSSZAM", "00000000001"}, {"M292_ADOAZON", "8333333331"},
                           {"M292_VEZETEK", "Zsolt"}, {"M292_KERESZT", "Bence"}, {"M292_JOGCIM1", "X"},
                           {"M292_SORSZAM", 3}},
                          months("M292_", "111111111111")));
        // months("M292_", "111111") fills January to June only.
        addDependant(join({{"M292_DGTORZSSZAM", "00000000001"}, {"M292_ADOAZON", "8333333332"},
                           {"M292_VEZETEK", "Zsolt"}, {"M292_KERESZT", "Kata"}, {"M292_JOGCIM1", "X"},
                           {"M292_SORSZAM", 2}},
                          months("M292_", "111111")));
        // With no tax id or given name, this dependant prints as "Zsolt " with an empty given
        // name. Its codes leave January and February out, give March "0" and December "3", and its
        // start date prints as 2016.03.01.
        addDependant(join({{"M292_DGTORZSSZAM", "00000000001"}, {"M292_VEZETEK", "Zsolt"},
                           {"M292_JOGCIM4", "X"}, {"M292_VARKEZD", "2016-03-01"}, {"M292_VARVEG", "2016-11-30"},
                           {"M292_SORSZAM", 1}},
                          months("M292_", "  0111111113")));
        // Another employee's dependant.
        addDependant({{"M292_DGTORZSSZAM", "00000000003"}, {"M292_ADOAZON", "8333333339"},
                      {"M292_VEZETEK", "Cukor"}, {"M292_KERESZT", "Lili"}});
    }
};

}  // namespace dv::test
