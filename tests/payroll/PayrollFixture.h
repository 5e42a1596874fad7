#pragma once
// A company "001" in a fresh year database under a temporary home: the common tables and templates
// as a new year has them, the company's tables copied from the templates (pay elements and value sets
// with their delivered rows, the rest empty), a store, a working copy and a context on them.
// Rows are added in code with plain field/value lists.

#include <QString>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/Dates.h"
#include "payroll/PayrollContext.h"
#include "payroll/PayrollStore.h"
#include "platform/db/MemTable.h"
#include "RecordingNotifier.h"
#include "support/TempHome.h"

namespace dv::test {

using Values = std::vector<std::pair<QString, QVariant>>;

// Creates the year database and the tables of company "001" in `folder`.
void CreateCompany001(const QString& folder);
// Appends one row to a table of the folder (dates given as day serials, texts as QString).
void InsertRow(const QString& folder, const QString& table, const Values& values);
// Changes fields of the first row whose key fields ("A;B") equal the key values.
void UpdateRow(const QString& folder, const QString& table, const QString& keyFields,
               const std::vector<QVariant>& keyValues, const Values& values);
// The stored rows of a table matching a predicate, as records.
std::vector<Record> ReadRows(const QString& folder, const QString& table);

inline DateTime D(int y, int m, int d) {
    return EncodeDate(y, m, d);
}

class PayrollFixture : public HomeTest {
protected:
    void SetUp() override;
    // The data folder under the home that holds the year's folder "2016" (the home itself when empty).
    virtual QString dataFolderName() const { return QString(); }
    // Company 001's own row, "Minta Kft.", not on the small business tax (KIVA).
    void addCompanyRow();
    // An employee with every required field filled; `values` override or add fields.
    void addEmployee(const QString& torzsszam, const Values& values = {});
    // A stored payroll row of company 001.
    void storeRow(const QString& torzsszam, int month, DateTime paymentDate, const QString& code,
                  double amount, const Values& more = {});
    // The context's employee becomes this one (read from the store).
    void useEmployee(const QString& torzsszam, int month, DateTime paymentDate);
    // A working-copy row with the given fields, posted.
    void copyRow(const Values& values);
    // Codes of the working copy in its order.
    QStringList copyCodes();

    QString folder;
    // Everything the engine tells or asks; no prompter is installed, so a box opened behind the
    // notifier's back fails the test.
    RecordingNotifier notifier;
    std::unique_ptr<PayrollStore> store;
    MemTable copy;
    std::unique_ptr<PayrollContext> ctx;
};

inline const QString kEmp1 = QStringLiteral("12345678901");
inline const QString kEmp2 = QStringLiteral("10987654321");

}  // namespace dv::test
