// payroll_probe: one employee's month computed in a temporary home, printed row by row.
//
//   payroll_probe [--wage N] [--month M] [--date YYYY.MM.DD] [--children K] [--first-married]
//                 [--disabled] [--pensioner] [--hours H] [--entry YYYY.MM.DD] [--exit YYYY.MM.DD]
//                 [--garnishment P]
//
// Prints "code amount days hours contribution-base tax-base" per row in the working copy's order, then
// the payroll totals. Exit code 1 for bad options, 2 when the computation failed.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "PayrollBenchCompany.h"
#include "platform/base/Dates.h"
#include "payroll/PayrollSession.h"
#include "platform/db/Field.h"

using namespace dv;
using namespace dv::bench;

namespace {

// Prints the reason and the usage text to stderr. It returns 1, which main passes on as the exit
// code for bad options.
int Usage(const char* why) {
    std::fprintf(stderr,
                 "%s\nHasználat: payroll_probe [--wage N] [--month M] [--date ÉÉÉÉ.HH.NN] [--children K] "
                 "[--first-married] [--disabled] [--pensioner] [--hours H] [--entry ÉÉÉÉ.HH.NN] "
                 "[--exit ÉÉÉÉ.HH.NN] [--garnishment P]\n",
                 why);
    return 1;
}

// Whole values print without decimals and others with two: 1500.0 gives "1500", 1234.5 gives
// "1234.50".
QString Number(double v) {
    return QString::number(v, 'f', v == static_cast<qint64>(v) ? 0 : 2);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // Defaults when no option is given: a wage of 200000, 8 daily hours, month 3, no children and
    // no garnishment.
    double wage = 200000, hours = 8, garnishment = 0;
    int month = 3, children = 0;
    // A value of 0 means "not given". date is later replaced by the month's last day; entry and
    // exit are then not written to the employee.
    DateTime date = 0, entry = 0, exit = 0;
    bool firstMarried = false, disabled = false, pensioner = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Takes the option's value by advancing i, so the outer loop does not read the value as an
        // option. It gives nullopt when the option is the last argument.
        auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        auto number = [&](double& out) {
            const auto v = value();
            bool ok = false;
            if (v) out = v->toDouble(&ok);
            return ok;
        };
        // Leaves out unchanged when the value is missing or ParseDateText rejects it.
        auto day = [&](DateTime& out) {
            const auto v = value();
            const auto d = v ? ParseDateText(*v) : std::nullopt;
            if (d) out = *d;
            return d.has_value();
        };
        double n = 0;
        if (a == "--wage") {
            if (!number(wage) || wage < 0) return Usage("Hibás --wage");
        } else if (a == "--month") {
            // Accepts 1 to 12. A fraction is truncated, so "3.7" gives month 3.
            if (!number(n) || n < 1 || n > 12) return Usage("Hibás --month");
            month = static_cast<int>(n);
        } else if (a == "--date") {
            if (!day(date)) return Usage("Hibás --date");
        } else if (a == "--children") {
            // Accepts 0 to 20, truncated like the month.
            if (!number(n) || n < 0 || n > 20) return Usage("Hibás --children");
            children = static_cast<int>(n);
        } else if (a == "--first-married") {
            firstMarried = true;
        } else if (a == "--disabled") {
            disabled = true;
        } else if (a == "--pensioner") {
            pensioner = true;
        } else if (a == "--hours") {
            // Accepts hours above 0 and up to 24.
            if (!number(hours) || hours <= 0 || hours > 24) return Usage("Hibás --hours");
        } else if (a == "--entry") {
            if (!day(entry)) return Usage("Hibás --entry");
        } else if (a == "--exit") {
            if (!day(exit)) return Usage("Hibás --exit");
        } else if (a == "--garnishment") {
            // Accepts a percentage above 0 and up to 100. Zero is rejected, so the garnishment row
            // appears only when this option is given with a positive value.
            if (!number(garnishment) || garnishment <= 0 || garnishment > 100)
                return Usage("Hibás --garnishment");
        } else {
            return Usage(qPrintable(QStringLiteral("Ismeretlen kapcsoló: %1").arg(a)));
        }
    }

    BenchCompany company;
    const QString emp = QStringLiteral("12345678901");
    // The weekly hours are five daily ones: the default 8 gives 40.
    Values more = {{"DG_NAPIKOTORA", hours}, {"DG_HETIKOTORA", hours * 5}};
    if (children > 0) {
        // The stored allowance is the child count times the per-child amount that BenchCompany
        // gives for that count.
        more.push_back({"DG_CSALKEDV", children * BenchCompany::FamilyAllowancePerChild(children)});
        more.push_back({"DG_GYERMSZAM", children});
        more.push_back({"DG_CSJARKEDVERV", "I"});
    }
    if (firstMarried) {
        more.push_back({"DG_ELSOHAZASOSSZ", 33335.0});
        more.push_back({"DG_ELSOHAZASVEGE", EncodeDate(2017, 12, 31)});
    }
    if (disabled) more.push_back({"DG_FOGYKEDV", "I"});
    if (pensioner) {
        // A working old-age pensioner of 2016 pays the pension contribution and the tax, but neither the
        // health insurance nor the labour-market contribution.
        more.push_back({"DG_NYUGDIJAS", "I"});
        more.push_back({"DG_EGBIZJARTERM", "N"});
        more.push_back({"DG_EGBIZJARPENZ", "N"});
        more.push_back({"DG_MPJDOLG", "N"});
    }
    // Entry and exit dates are added only when given, so otherwise BenchCompany::Employee's own
    // values stand.
    if (entry) more.push_back({"DG_BELEPDAT", entry});
    if (exit) more.push_back({"DG_KILEPDAT", exit});
    company.insert(QStringLiteral("Dolgozo_001"), BenchCompany::Employee(emp, wage, more));
    // One dependant row per child, named "Gyermek 1", "Gyermek 2" and so on, all linked to the
    // same employee number.
    for (int k = 0; k < children; ++k)
        company.insert(QStringLiteral("Hozzatartozo_001"),
                       {{"HT_DGTORZSSZAM", emp},
                        {"HT_NEV", QStringLiteral("Gyermek %1").arg(k + 1)},
                        {"HT_ELTMIN", "1"},
                        {"HT_KAPCSOLAT", "3"}});
    // The spouse's dependant row goes with the first-married amounts set above.
    if (firstMarried)
        company.insert(QStringLiteral("Hozzatartozo_001"),
                       {{"HT_DGTORZSSZAM", emp}, {"HT_NEV", "Házastárs"}, {"HT_KAPCSOLAT", "1"}});
    // A single deduction row under code 420, carrying the percentage from --garnishment.
    if (garnishment > 0)
        company.insert(QStringLiteral("RJogcim_001"), {{"RJ_DGTORZSSZAM", emp},
                                                       {"RJ_JCKOD", "420"},
                                                       {"RJ_SORSZAM", 1},
                                                       {"RJ_DGNEV", "Minta Anna"},
                                                       {"RJ_SZAZ", garnishment}});

    ConsoleNotifier notifier;
    PayrollSession session(company.store(), notifier);
    // Without --date, payment falls on the month's last day in the session's processing year. For
    // example, month 2 of a leap year gives the 29th.
    if (date == 0)
        date = EncodeDate(session.context().processingYear, month,
                          QDate(session.context().processingYear, month, 1).daysInMonth());
    // Exit code 2 when the computation cannot be loaded.
    if (!session.load(emp, month, date)) return 2;
    MemTable& wc = session.workingCopy();
    // One output line per working-copy row, in the copy's own order, using the same six columns as
    // the header comment.
    for (wc.first(); !wc.eof(); wc.next()) {
        auto f = [&](const char* name) { return wc.fieldByName(name).asFloat(); };
        std::printf("%s %s %s %s %s %s\n", qPrintable(wc.fieldByName("SF_JCKOD").asString()),
                    qPrintable(Number(f("SF_OSSZEG"))), qPrintable(Number(f("SF_NAP"))),
                    qPrintable(Number(f("SF_ORA"))), qPrintable(Number(f("SF_JARALAP"))),
                    qPrintable(Number(f("SF_ADOALAP"))));
    }
    const PayrollTotals& t = session.totals();
    // The totals are integers, printed as long long so the %lld format matches on every platform.
    const std::pair<const char*, std::int64_t> totals[] = {{"income", t.income},
                                                           {"other-benefits", t.otherBenefits},
                                                           {"deductions", t.deductions},
                                                           {"memberships", t.memberships},
                                                           {"contributions", t.contributions},
                                                           {"taxes", t.taxes},
                                                           {"employer-charges", t.employerCharges},
                                                           {"not-payable", t.notPayable},
                                                           {"payable", t.payable}};
    for (const auto& [name, value] : totals)
        std::printf("%s %lld\n", name, static_cast<long long>(value));
    // Even after a successful load, the exit code is 2 when the session reports that its last run
    // failed.
    return session.lastRunSucceeded() ? 0 : 2;
}
