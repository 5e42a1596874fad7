#pragma once
// Company "001" as a sole trader: its owner Kovács Éva Anna is employee 00000000007 of its payroll,
// with rows in January to April 2016 (taxes and contributions due and paid, a contribution base, a
// child-care allowance, an unpaid leave); another employee has rows of the same pay elements, which
// the owner's return must not count.

#include <QDir>
#include <QFile>

#include "core/Paths.h"
#include "records/RecordsFixture.h"

namespace dv::test {

class SoleTraderTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        db->exec(QStringLiteral("UPDATE Cegek SET CG_EVADOAZ = ?, CG_ALKMINADATSZ = ?, CG_TEAOR = ?, CG_FOTEV = ?, "
                                "CG_UGYINT = ?, CG_TEL = ? WHERE CG_KOD = '001'"),
                 {QStringLiteral("8312345670"), QStringLiteral("11"), QStringLiteral("471100"),
                  QStringLiteral("Élelmiszer-kiskereskedelem"), QStringLiteral("Kovács & Tsa <iroda>"),
                  QStringLiteral("+36 (96) 123-456")});
        setMinimumWage(129000);
        // code, contribution code
        for (const char* code : {"706A", "707A", "700A", "701A", "306", "307", "300", "301", "146", "330", "304"})
            payElement(code, "00");
        payElement("204", "10");
        payElement("205", "23");
        payElement("210", "24");
        employee("00000000007", "Kovács Éva Anna", "8312345670",
                 {{"DG_TITULUS", "dr."}, {"DG_OSTERMIGSZAM", "1234567"}, {"DG_ALLAMP", "hu"},
                  {"DG_LEANYKNEV", "Nagy Éva"}, {"DG_NEM", "2"}, {"DG_ANYJANEV", "Tóth Ilona Mária"},
                  {"DG_SZULHELY", "Győr"}, {"DG_SZULDAT", "1983-02-14"}, {"DG_TAJSZ", "123456788"},
                  {"DG_NYUGALKMIN2", "0"}, {"DG_VALLALKMINBER", 129000}, {"DG_CSALKEDV", 66670},
                  {"DG_GYEDGYESMELLETTI", "1"}});
        employee("00000000001", "Zsolt Anna", "8412345671", {});
        const char* owner = "00000000007";
        pay(owner, 1, "706A", 10000);
        pay(owner, 1, "306", 8000, 129000);
        pay(owner, 1, "205", 0, {}, "2016-01-01", "2016-01-31");
        pay(owner, 1, "330", 5000, 43000);
        pay(owner, 2, "706A", 10000);
        pay(owner, 2, "306", 8000, 129000);
        pay(owner, 2, "204", 0, {}, "2016-02-10", "2016-02-12");
        pay(owner, 2, "330", 5000, 43000);
        pay(owner, 3, "706A", 10000);
        pay(owner, 3, "707A", 5000.5);
        pay(owner, 3, "307", 5000);
        pay(owner, 3, "700A", 3000);
        pay(owner, 3, "701A", 1500);
        pay(owner, 3, "300", 2000, 100000.4);
        pay(owner, 3, "301", 500, 50000.5);
        pay(owner, 3, "146", 1000);
        pay(owner, 3, "210", 0, {}, "2016-03-01", "2016-03-31");
        pay(owner, 3, "330", 5000, 43000);
        pay(owner, 4, "706A", 99999);
        pay(owner, 4, "204", 0, {}, "2016-04-05", "2016-04-05");
        pay("00000000001", 2, "306", 7777, 111000);
        pay("00000000001", 2, "204", 0, {}, "2016-02-01", "2016-02-01");
    }

    void setMinimumWage(QVariant amount) {
        db->exec(QStringLiteral("DELETE FROM Ertekkeszlet_001 WHERE EK_TIPUS = '0' AND EK_ERTEK = '32a'"));
        if (amount.isValid())
            db->exec(QStringLiteral("INSERT INTO Ertekkeszlet_001 (EK_TIPUS, EK_ERTEK, EK_ERTEKNEV, EK_ERTEKNUM) "
                                    "VALUES ('0', '32a', 'Garantált bérminimum (havi)', ?)"),
                     {amount});
    }
    void payElement(const char* code, const char* contribution) {
        db->exec(QStringLiteral("DELETE FROM Jogcim_001 WHERE JC_KOD = ?"), {QString::fromLatin1(code)});
        InsertRow(*db, QStringLiteral("Jogcim_001"),
                  {{"JC_KOD", QString::fromLatin1(code)},
                   {"JC_NEV", QStringLiteral("Jogcím ") + QString::fromLatin1(code)},
                   {"JC_JARULKOD", QString::fromLatin1(contribution)}});
    }
    void employee(const char* number, const char* name, const char* taxId, const Values& more) {
        Values v = {{"DG_TORZSSZAM", QString::fromLatin1(number)}, {"DG_NEV", QString::fromUtf8(name)},
                    {"DG_MHKOD", "000001"}, {"DG_ADOAZ", QString::fromLatin1(taxId)},
                    {"DG_ALKMINADATSZ", "20"}, {"DG_JSORSZADATSZ", 1}, {"DG_NYUGDIJAS", "N"},
                    {"DG_BELEPDAT", "2010-01-04"}};
        for (const auto& [k, value] : more)
            v[k] = value;
        addEmployee(v);
    }
    void setOwner(const char* field, const QVariant& value) {
        db->exec(QStringLiteral("UPDATE Dolgozo_001 SET %1 = ? WHERE DG_TORZSSZAM = '00000000007'")
                     .arg(QString::fromLatin1(field)),
                 {value});
    }
    void pay(const char* number, int month, const char* code, double amount, QVariant contributionBase = {},
             const char* from = nullptr, const char* to = nullptr) {
        InsertRow(*db, QStringLiteral("Szamfejt_001"),
                  {{"SF_DGTORZSSZAM", QString::fromLatin1(number)}, {"SF_DGNEV", "x"}, {"SF_HONAP", month},
                   {"SF_KIFIZDAT", QStringLiteral("2016-%1-10").arg(month + 1, 2, 10, QLatin1Char('0'))},
                   {"SF_JCKOD", QString::fromLatin1(code)}, {"SF_SORSZAM", ++sequence_}, {"SF_OSSZEG", amount},
                   {"SF_JARALAP", contributionBase},
                   {"SF_TOL", from ? QVariant(QString::fromLatin1(from)) : QVariant()},
                   {"SF_IG", to ? QVariant(QString::fromLatin1(to)) : QVariant()}});
    }

    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static QByteArray golden(const char* name) {
        return read(QStringLiteral(DV_MONTHLY_GOLDEN "/") + QLatin1String(name));
    }
    QString exportFolder() const { return HomeFolder() + QStringLiteral("/ADATSZLG/2016/MAB/"); }

private:
    int sequence_ = 0;
};

}  // namespace dv::test
