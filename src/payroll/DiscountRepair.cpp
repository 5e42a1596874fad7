#include "payroll/DiscountRepair.h"

#include "payroll/PayrollFields.h"
#include "payroll/PayrollStore.h"
#include "platform/db/Database.h"

namespace dv {

namespace {

const char* const kDiscountCodes[] = {"327L", "327M", "328L", "328M"};
const char* const kAbsenceCodes[] = {"200", "204", "205", "210", "230", "232"};

QString Quoted(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// A number as the general format shows it: no thousands separator, decimal comma, no trailing zeros.
QString GeneralNumber(double value) {
    return QString::number(value, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

}  // namespace

PayrollRowRanges StoredRowRanges(PayrollStore& store) {
    auto db = store.database();
    const QString table = Quoted(store.tableName(QStringLiteral("Szamfejt")));
    PayrollRowRanges r;
    auto range = [&](const char* field, QString& from, QString& to) {
        auto st = db->prepare(QStringLiteral("SELECT MIN(%1), MAX(%1) FROM %2").arg(QLatin1String(field), table));
        if (st.step()) {
            from = st.value(0).toString();
            to = st.value(1).toString();
        }
    };
    range(SF_DGMHKOD, r.workplaceFrom, r.workplaceTo);
    range(SF_DGTORZSSZAM, r.employeeFrom, r.employeeTo);
    return r;
}

bool FullInsuredMonth(PayrollStore& store, const QString& torzsszam, int year, DateTime exitDate,
                      DateTime entryDate, int month) {
    const int days = DaysInMonth(year, month);
    int first = 1, last = days, count = days;
    auto inMonth = [&](DateTime d) {
        if (d == 0) return false;
        const Ymd ymd = DecodeDate(d);
        return ymd.year == year && ymd.month == month;
    };
    if (inMonth(entryDate)) first = DecodeDate(entryDate).day;
    if (inMonth(exitDate)) last = DecodeDate(exitDate).day;
    if (last >= first) count = last - first + 1;
    if (count < days) return false;
    auto db = store.database();
    auto st = db->prepare(QStringLiteral("SELECT 1 FROM %1 WHERE SF_DGTORZSSZAM = ? AND SF_HONAP = ? AND SF_JCKOD IN "
                                         "('200','204','205','210','230','232') LIMIT 1")
                              .arg(Quoted(store.tableName(QStringLiteral("Szamfejt")))));
    static_assert(std::size(kAbsenceCodes) == 6);
    st.bind(1, torzsszam);
    st.bind(2, month);
    return !st.step();
}

QString WrongDiscountLine(const QString& torzsszam, const QString& name, int month, const QString& itemName,
                          double amount) {
    return QStringLiteral("Törzsszám: ") + torzsszam + QStringLiteral(" / Név: ") + name +
           QStringLiteral(" / Hónap: ") + QString::number(month) + QStringLiteral(" / Hibás kedvezmény: ") +
           itemName + QStringLiteral(" / Hibás kedvezmény összege: ") + GeneralNumber(amount);
}

QStringList RepairWrongDiscounts(PayrollStore& store, int year,
                                 const std::function<void(int position, int maximum)>& progress,
                                 const std::function<void(const QString& line)>& onLine) {
    auto db = store.database();
    const QString table = Quoted(store.tableName(QStringLiteral("Szamfejt")));
    QStringList employees;
    {
        auto st = db->prepare(QStringLiteral("SELECT DISTINCT SF_DGTORZSSZAM FROM %1 WHERE SF_HONAP = 1 AND SF_JCKOD "
                                             "IN ('327L','327M','328L','328M') ORDER BY SF_DGTORZSSZAM")
                                  .arg(table));
        while (st.step())
            employees << st.value(0).toString();
    }
    QStringList lines;
    int position = 0;
    for (const QString& number : employees) {
        const std::optional<Record> e = store.employee(number);
        if (e && !FullInsuredMonth(store, number, year, e->date(DG_KILEPDAT), e->date(DG_BELEPDAT), 1)) {
            for (const char* code : kDiscountCodes) {
                qint64 rowid = 0;
                QString itemName;
                double amount = 0;
                int month = 1;
                {
                    // The first row in the table's order, as a look-up by employee, month and code finds it.
                    auto st = db->prepare(
                        QStringLiteral("SELECT rowid, SF_JCNEV, SF_OSSZEG, SF_HONAP FROM %1 WHERE SF_DGTORZSSZAM = ? "
                                       "AND SF_HONAP = 1 AND SF_JCKOD = ? "
                                       "ORDER BY SF_HONAP, SF_KIFIZDAT, SF_SORSZAM, rowid LIMIT 1")
                            .arg(table));
                    st.bind(1, number);
                    st.bind(2, QString::fromLatin1(code));
                    if (!st.step()) continue;
                    rowid = st.int64(0);
                    itemName = st.value(1).toString();
                    amount = st.value(2).toDouble();
                    month = static_cast<int>(st.int64(3));
                }
                db->exec(QStringLiteral("UPDATE %1 SET SF_JCKOD = '999X' WHERE rowid = ?").arg(table), {rowid});
                lines << WrongDiscountLine(e->text(DG_TORZSSZAM), e->text(DG_NEV), month, itemName, amount);
                if (onLine) onLine(lines.back());
            }
        }
        if (progress) progress(++position, static_cast<int>(employees.size()));
    }
    return lines;
}

}  // namespace dv
