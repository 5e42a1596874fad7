#pragma once
// The monthly fixture company with helpers for the employer's sheets: person headers and sheet rows
// written by hand, the employer compilation of a month and kind, and the employer rows read back.

#include <QDate>

#include "MonthlyFixture.h"
#include "monthly/EmployerSheets.h"

namespace dv::test {

class EmployerTest : public MonthlyTest {
protected:
    EmployerSheetOutcome compileEmployer(int month = 3, const QString& kind = QStringLiteral("E")) {
        failures.clear();
        EmployerSheetObserver observer;
        observer.queryFailed = [this](const QString& text) { failures << text; };
        EmployerSheetCompilation run(*db, CompanyTables::Of(QStringLiteral("001")));
        return run.run(month, kind, observer);
    }

    // A person header of the whole month (or of the period given).
    void personHeader(const char* number, const char* taxId, int month = 3, const char* kind = "E",
                      const QString& tol = {}, const QString& ig = {}) {
        InsertRow(*db, QStringLiteral("MAB00_001"), headerKey(number, taxId, month, kind, tol, ig));
    }

    // A sheet row of the person header with the same key, with the values given.
    void sheetRow(const char* base, const char* number, const char* taxId, const Values& values, int month = 3,
                  const char* kind = "E", const QString& tol = {}, const QString& ig = {}) {
        Values v = headerKey(number, taxId, month, kind, tol, ig);
        for (const auto& [f, value] : values)
            v[f] = value;
        InsertRow(*db, CompanyTableName(QString::fromLatin1(base), QStringLiteral("001")), v);
    }

    // A field of the employer row of the month and kind: "" when empty, "<none>" without a row.
    QString employer(const char* base, const char* field, int month = 3, const char* kind = "E") {
        auto st = db->prepare(QStringLiteral("SELECT %1 FROM %2 WHERE HONAP = ? AND JELLEG = ?")
                                  .arg(QString::fromLatin1(field), CompanyTableName(QString::fromLatin1(base), "001")));
        st.bindAll({month, QString::fromLatin1(kind)});
        if (!st.step()) return QStringLiteral("<none>");
        const QVariant v = st.value(0);
        if (v.isNull()) return QString();
        // Amounts are stored as numbers: compare them as whole numbers.
        if (v.typeId() == QMetaType::Double) return QString::number(qlonglong(v.toDouble()));
        return v.toString();
    }
    long long amount(const char* base, const char* field, int month = 3, const char* kind = "E") {
        return employer(base, field, month, kind).toLongLong();
    }

    // Every row of the employer tables, as text, for comparing the state before and after.
    QStringList employerDump() {
        QStringList lines;
        for (const char* base : {"MABOSZ", "MABOSZ01", "MABOSZ01b", "MABOSZ02", "MABOSZ02b", "MABOSZ02c"}) {
            auto st = db->prepare(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(CompanyTableName(base, "001")));
            while (st.step()) {
                QStringList cells;
                for (int i = 0; i < st.columnCount(); ++i)
                    cells << (st.value(i).isNull() ? QStringLiteral("-") : st.value(i).toString());
                lines << QString::fromLatin1(base) + QLatin1Char(':') + cells.join(QLatin1Char('|'));
            }
        }
        return lines;
    }

    QStringList failures;

private:
    static Values headerKey(const char* number, const char* taxId, int month, const char* kind, const QString& tol,
                      const QString& ig) {
        const QDate first(2016, month, 1);
        return {{"TORZSSZAM", QString::fromLatin1(number)},
                {"ADOSZAM", QString::fromLatin1(taxId)},
                {"HONAP", month},
                {"JELLEG", QString::fromLatin1(kind)},
                {"TOL", tol.isEmpty() ? first.toString(Qt::ISODate) : tol},
                {"IG", ig.isEmpty() ? QDate(2016, month, first.daysInMonth()).toString(Qt::ISODate) : ig}};
    }
};

}  // namespace dv::test
