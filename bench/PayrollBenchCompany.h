#pragma once
// A company "001" in a temporary home for the payroll tools: the year database with its delivered pay
// elements, value sets and calendar, one workplace, and employees described in code. Messages of the
// computation are printed to stderr (ConsoleNotifier for the engine's); every question is answered Yes.

#include <QDir>
#include <QTemporaryDir>
#include <QStringList>
#include <QVariant>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/Catalogue.h"
#include "core/EngineSetup.h"
#include "platform/base/Dates.h"
#include "core/YearDatabase.h"
#include "payroll/PayrollNotifier.h"
#include "payroll/PayrollStore.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/prompt/Prompt.h"

namespace dv::bench {

using Values = std::vector<std::pair<QString, QVariant>>;

class ConsolePrompter : public Prompter {
public:
    bool quiet = false;
    MsgButton message(const MessageRequest& r) override {
        if (!quiet) std::fprintf(stderr, "[üzenet] %s\n", qPrintable(r.text));
        return (r.buttons & MbYes) ? MbYes : MbOk;
    }
    std::optional<QString> input(const InputRequest&) override { return std::nullopt; }
    std::optional<QString> openFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileDialogRequest&) override { return std::nullopt; }
    bool printerSetup() override { return false; }
    // Counts the waits for another workstation's lock that lasted longer than a moment.
    void waitNotice(const QString& text) override {
        if (!text.isEmpty()) ++waits;
    }
    int waits = 0;
};

// The engine's notices on stderr, the first `limit` of them (all are counted); every question Yes.
class ConsoleNotifier : public PayrollNotifier {
public:
    explicit ConsoleNotifier(int limit = -1) : limit_(limit) {}
    void message(const QString& text, NoticeKind, const QString&) override {
        if (limit_ < 0 || count_ < limit_) std::fprintf(stderr, "[üzenet] %s\n", qPrintable(text));
        ++count_;
    }
    Answer ask(const Question& q) override {
        message(q.text, NoticeKind::Information, q.caption);
        return Answer::Yes;
    }
    int count() const { return count_; }

private:
    int limit_;
    int count_ = 0;
};

inline void Put(Table& t, const Values& values) {
    for (const auto& [name, value] : values) {
        Field& f = t.fieldByName(name);
        if (value.isNull())
            f.clear();
        else
            f.setValue(value);
    }
}

class BenchCompany {
public:
    // The home is a fresh folder under `parent` when one is given (a tmpfs keeps disk syncs out of a
    // measurement), otherwise under the system's temporary folder.
    explicit BenchCompany(const QString& parent = QString())
        : dir_(parent.isEmpty() ? QDir::tempPath() + QStringLiteral("/dovrima-bench-XXXXXX")
                                : QDir(parent).filePath(QStringLiteral("dovrima-bench-XXXXXX"))) {
        if (!dir_.isValid()) throw std::runtime_error("the bench home cannot be created");
        // DV_BENCH_KEEP_HOME=1 leaves the home behind, so its database can be looked into afterwards.
        if (qEnvironmentVariableIntValue("DV_BENCH_KEEP_HOME") == 1) dir_.setAutoRemove(false);
        folder_ = dir_.filePath(QStringLiteral("2016"));
        QDir().mkpath(folder_);
        qputenv("DOVRIMA_HOME", dir_.path().toUtf8());
        previous_ = SetPrompter(&prompter_);
        CreateYearDatabaseIfMissing(folder_);
        auto db = Database::open(folder_);
        for (const QString& base : CompanyTemplateTables())
            db->copyTable(base, CompanyTableName(base, QStringLiteral("001")),
                          base == QLatin1String("Jogcim") || base == QLatin1String("Ertekkeszlet"));
        // The payroll's helper index the company's first start makes, so that a save writes what it
        // writes in an office.
        db->exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON Szamfejt_001(SF_MHKOD) WHERE %2")
                     .arg(PayItemWorkplaceIndexName(QStringLiteral("Szamfejt_001")), PayItemOwnWorkplaceCondition()));
        insert(QStringLiteral("Cegek"), {{"CG_KOD", "001"},
                                         {"CG_NEV", "Minta Kft."},
                                         {"CG_RNEV", "Minta"},
                                         {"CG_ADOSZAM", "12345678213"},
                                         {"CG_KIVA", "N"}});
        insert(QStringLiteral("KifHely_001"), {{"KH_KOD", "000077"}, {"KH_NEV", "Központi pénztár"}});
        insert(QStringLiteral("MHely_001"),
               {{"MH_KOD", "000010"}, {"MH_NEV", "Központ"}, {"MH_KHKOD", "000077"}});
        store_ = std::make_unique<PayrollStore>(folder_, QStringLiteral("001"));
    }
    ~BenchCompany() {
        store_.reset();
        SetPrompter(previous_);
    }

    PayrollStore& store() { return *store_; }
    const QString& folder() const { return folder_; }
    QString home() const { return dir_.path(); }
    // Messages and questions are answered without printing them.
    void setQuiet(bool quiet) { prompter_.quiet = quiet; }

    void insert(const QString& table, const Values& values) {
        Table t;
        t.setDatabaseName(folder_);
        t.setTableName(table);
        t.open();
        t.append();
        Put(t, values);
        t.post();
    }
    // Several rows of one table in one transaction.
    void insertMany(const QString& table, const std::vector<Values>& rows) {
        auto db = Database::open(folder_);
        Table t;
        t.setDatabaseName(folder_);
        t.setTableName(table);
        t.open();
        Transaction tx(*db);
        for (const Values& v : rows) {
            t.append();
            Put(t, v);
            t.post();
        }
        tx.commit();
    }

    // A full-time monthly-paid employee of the workplace paying every contribution; `more` changes fields.
    static Values Employee(const QString& torzsszam, double wage, const Values& more = {}) {
        Values v = {
            {"DG_TORZSSZAM", torzsszam}, {"DG_NEV", "Minta Anna"}, {"DG_BELEPDAT", EncodeDate(2010, 1, 1)},
            {"DG_ADOAZ", "8123456789"},  {"DG_MHKOD", "000010"},   {"DG_BERFORM", "1"},
            {"DG_ALKMIN", "1"},          {"DG_ALAPBER", wage},     {"DG_NAPIKOTORA", 8.0},
            {"DG_HETIKOTORA", 40.0},     {"DG_MUNKAREND", "1"},    {"DG_NAPIATL", wage / 21.75},
            {"DG_NYUGJAR", "I"},         {"DG_EGBIZJARTERM", "I"}, {"DG_EGBIZJARPENZ", "I"},
            {"DG_MPJDOLG", "I"},         {"DG_SZHA", "I"},         {"DG_ERDEKTAGD", "N"},
            {"DG_SZABKER", 25.0},        {"DG_BETEGSZABKER", 15.0}};
        for (const auto& [name, value] : more) {
            bool replaced = false;
            for (auto& [n, old] : v)
                if (n == name) {
                    old = value;
                    replaced = true;
                }
            if (!replaced) v.emplace_back(name, value);
        }
        return v;
    }

    // The nine workplaces besides "000010" that the list measurements' staff work at, each with a payment
    // place of its own (the company already has the central payment place "000077").
    void addListBenchPlaces() {
        for (int w = 0; w < 10; ++w)
            if (w != 7)
                insert(QStringLiteral("KifHely_001"), {{"KH_KOD", QStringLiteral("0000%1").arg(70 + w)},
                                                       {"KH_NEV", QStringLiteral("Pénztár %1").arg(w)}});
        std::vector<Values> places;
        for (int w = 1; w < 10; ++w)
            places.push_back({{"MH_KOD", QStringLiteral("0000%1").arg(10 + w)},
                              {"MH_NEV", QStringLiteral("Telep %1").arg(w)},
                              {"MH_KHKOD", QStringLiteral("0000%1").arg(70 + w)}});
        insertMany(QStringLiteral("MHely_001"), places);
    }

    // The staff of the list measurements: `employees` full-time employees over the ten workplaces of
    // addListBenchPlaces, wages in
    // 97 steps; `more` gives further fields of the i-th. Their numbers are added to `numbers`.
    static std::vector<Values> ListBenchStaff(int employees, QStringList* numbers,
                                              const std::function<Values(int)>& more = {}) {
        std::vector<Values> people;
        for (int i = 0; i < employees; ++i) {
            const QString emp = QStringLiteral("%1").arg(10000000001LL + i, 11, 10, QLatin1Char('0'));
            *numbers << emp;
            Values fields = {{"DG_MHKOD", QStringLiteral("0000%1").arg(10 + i % 10)},
                             {"DG_NEV", QStringLiteral("Dolgozó %1").arg(i)}};
            if (more)
                for (auto& field : more(i)) fields.push_back(std::move(field));
            people.push_back(Employee(emp, 200000 + 1373 * (i % 97), fields));
        }
        return people;
    }

    // The household data of the partner look-up (payroll_bench --households), for the i-th employee of a
    // staff whose i % 7 == 3 draw the family allowance: each employee his own tax id; each one with children
    // their tax ids in his dependants and a declaration; of every four of them the first and the second
    // (i and i + 7) a couple sharing the allowance, their children's tax ids in both grids and each
    // declaration naming the other on row 155, sharing every month. `employee` gets the fields to add,
    // `dependantIds` the tax ids of his first `children` dependants, `declaration` his declaration's
    // fields (empty: none).
    static QString HouseholdTaxId(int i) { return QStringLiteral("8%1").arg(i, 9, 10, QLatin1Char('0')); }
    static void HouseholdOf(int i, int children, Values* employee, QStringList* dependantIds, Values* declaration) {
        employee->push_back({"DG_ADOAZ", HouseholdTaxId(i)});
        if (children <= 0) return;
        const bool first = i % 28 == 3, second = i % 28 == 10;
        // A couple's children are numbered by the couple, anyone else's by himself.
        const int family = second ? i - 7 : i;
        for (int k = 0; k < children; ++k)
            *dependantIds << QStringLiteral("7%1").arg(family * 3 + k, 9, 10, QLatin1Char('0'));
        *declaration = {{"NY_DGTORZSSZAM", QStringLiteral("%1").arg(10000000000LL + i, 11, 10, QLatin1Char('0'))},
                        {"NY_ONADOZO", "N"}};
        if (!first && !second) return;
        declaration->push_back({"NY_S155MEGOSZT", "I"});
        declaration->push_back({"NY_S155HADOAZ", HouseholdTaxId(first ? i + 7 : i - 7)});
        for (const char* m : {"JANUAR", "FEBRUAR", "MARCIUS", "APRILIS", "MAJUS", "JUNIUS", "JULIUS", "AUGUSZTUS",
                              "SZEPTEMBER", "OKTOBER", "NOVEMBER", "DECEMBER"})
            declaration->push_back({QStringLiteral("NY_S155") + QLatin1String(m), "I"});
    }

    // The 2016 family allowance per child for a family of that many children.
    static double FamilyAllowancePerChild(int children) {
        return children <= 0 ? 0 : children == 1 ? 66670 : children == 2 ? 83330 : 220000;
    }

private:
    QTemporaryDir dir_;
    QString folder_;
    ConsolePrompter prompter_;
    Prompter* previous_ = nullptr;
    std::unique_ptr<PayrollStore> store_;
};

}  // namespace dv::bench
