#pragma once
// Company 001 with months computed and saved by the payroll engine, and a data module whose handles
// point at the company's tables, as the data service window finds them.

#include <memory>

#include "SessionFixture.h"
#include "core/DataModule1.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"

namespace dv::test {

inline const QString kEmp3 = QStringLiteral("30000000003");

class NyenyiFixture : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        InsertRow(folder, "Cegek",
                  {{"CG_KOD", "001"}, {"CG_NEV", "Minta & Társa Kft."}, {"CG_RNEV", "Minta"},
                   {"CG_ADOSZAM", "12345678213"}, {"CG_TBTORZSSZAM", "87654321"}, {"CG_KIVA", "N"},
                   {"CG_IRSZ", "1111"}, {"CG_VAROS", "Budapest"}, {"CG_KOZTER", "Fő"}, {"CG_KOZTERJEL", "utca"},
                   {"CG_HAZSZ", "1."}, {"CG_TEAOR", "6920"}, {"CG_FOTEV", "Könyvelés"}});
        InsertRow(folder, "Ertekkeszlet_001",
                  {{"EK_TIPUS", "F"}, {"EK_ERTEK", "0042"}, {"EK_ERTEKNEV", "Minta Pénztár"}});
        dm = std::make_unique<TDM1>();
        dm->BindAll(folder);
        const std::pair<Table*, const char*> handles[] = {
            {&dm->TableErtekkeszlet, "Ertekkeszlet"}, {&dm->TableMhely, "MHely"}, {&dm->TableDolgozo, "Dolgozo"},
            {&dm->TableJogcim, "Jogcim"}, {&dm->TableSzamfejt, "Szamfejt"}};
        for (const auto& [t, base] : handles)
            t->setTableName(QString::fromLatin1(base) + QStringLiteral("_001"));
        dm->TableCegek.setTableName(QStringLiteral("Cegek"));
    }
    void TearDown() override {
        dm.reset();
        SessionTest::TearDown();
    }
    // A full-time monthly-paid employee paying every contribution; `more` changes fields.
    void employee(const QString& emp, const Values& more = {}) {
        Values v = {{"DG_NYUGJAR", "I"}, {"DG_EGBIZJARTERM", "I"}, {"DG_EGBIZJARPENZ", "I"}, {"DG_MPJDOLG", "I"},
                    {"DG_SZHA", "I"},    {"DG_ERDEKTAGD", "N"},    {"DG_SZABKER", 20.0},     {"DG_BETEGSZABKER", 15.0},
                    {"DG_NYENYIJOGVKOD", "20"}, {"DG_MNYPBEDAT", D(2012, 5, 1)}};
        v.insert(v.end(), more.begin(), more.end());
        addEmployee(emp, v);
    }
    // The month computed by the engine and saved.
    void computeMonth(const QString& emp, int month) {
        const DateTime paid = D(2016, month, DaysInMonth(2016, month));
        ASSERT_TRUE(session->load(emp, month, paid));
        ASSERT_TRUE(session->save());
    }
    // The standard year: A full-time for three months; B part-time with a GYED run in February and
    // March; C with no relationship code.
    void standardYear() {
        employee(kEmp1, {{"DG_NEV", "Kovács Éva"}, {"DG_NEM", "2"}, {"DG_TAJSZ", "123456789"},
                         {"DG_FEOR", "4121"}, {"DG_MUNKAKOR", "könyvelő"}});
        employee(kEmp2, {{"DG_NEV", "Nagy Péter"}, {"DG_NEM", "1"}, {"DG_TAJSZ", "987654321"}, {"DG_ALKMIN", "2"},
                         {"DG_HETIKOTORA", 20.0},
                         {"DG_ALAPBER", 100000.0}, {"DG_MNYP", QVariant()}, {"DG_NYENYIJOGVKOD", "39"},
                         {"DG_BELEPDAT", D(2016, 1, 11)}, {"DG_KILEPDAT", D(2016, 4, 30)}});
        employee(kEmp3, {{"DG_NYENYIJOGVKOD", "00"}});
        for (int m = 1; m <= 3; ++m) computeMonth(kEmp1, m);
        computeMonth(kEmp2, 1);
        storeRow(kEmp2, 2, D(2016, 2, 29), "205", 50000,
                 {{"SF_TOL", D(2016, 2, 15)}, {"SF_IG", D(2016, 3, 10)}, {"SF_NAP", 25}});
        computeMonth(kEmp3, 1);
    }
    // (Torzsszam, Rekordjel) of every record in table order.
    QStringList keys() {
        QStringList out;
        for (records.first(); !records.eof(); records.next())
            out << records.fieldByName("Torzsszam").asString() + "/" + records.fieldByName("Rekordjel").asString();
        return out;
    }
    // The records of one employee and type, each as the value of a field.
    std::vector<qint64> ints(const QString& emp, const QString& type, const QString& field) {
        std::vector<qint64> out;
        for (records.first(); !records.eof(); records.next())
            if (records.fieldByName("Torzsszam").asString() == emp && records.fieldByName("Rekordjel").asString() == type)
                out.push_back(records.fieldByName(field).asInteger());
        return out;
    }
    // Σ of a stored payroll field over an employee's rows of a pay element, read straight from the table.
    double storedSum(const QString& emp, const QString& code, const QString& field, int month = 0) {
        double s = 0;
        for (const Record& r : ReadRows(folder, "Szamfejt_001"))
            if (r.text("SF_DGTORZSSZAM") == emp && r.text("SF_JCKOD") == code &&
                (month == 0 || r.integer("SF_HONAP") == month))
                s += r.number(field);
        return s;
    }

    std::unique_ptr<TDM1> dm;
    MemTable records;
};

}  // namespace dv::test
