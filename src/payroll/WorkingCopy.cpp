#include "payroll/WorkingCopy.h"

#include <QVariant>
#include <vector>

#include "payroll/PayrollFields.h"
#include "payroll/PayrollStore.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"

namespace dv {

namespace {

// One string for every sort and placement: the table knows its columns by it without reading it again.
const QString& WorkingCopyOrder() {
    static const QString order = QString::fromLatin1(kWorkingCopyOrder);
    return order;
}

}  // namespace

void SortWorkingCopy(MemTable& copy) {
    copy.sortOnFields(WorkingCopyOrder());
}

void KeepWorkingCopySorted(MemTable& copy, bool on) {
    // A post changes or adds one row: it alone is moved to its place.
    if (on)
        copy.afterPost = [](DataSet& d) {
            static_cast<MemTable&>(d).sortCurrentRowIntoPlace(WorkingCopyOrder());
        };
    else
        copy.afterPost = nullptr;
}

void NumberItems(MemTable& copy) {
    copy.checkBrowseMode();
    // The old numbers take no part in the order the new ones follow: sorted without them (the rows
    // share employee, month and payment date) and numbered in that order in one pass. Within a code
    // the numbers then rise with the recurring sequence, so the rows already stand in the order of
    // kWorkingCopyOrder and need no sort after it.
    copy.sortOnFields(QStringLiteral("SF_DGTORZSSZAM;SF_HONAP;SF_KIFIZDAT;SF_JCKOD;SF_RJSORSZAM"));
    std::vector<QVariant> numbers;
    numbers.reserve(static_cast<size_t>(copy.recordCount()));
    for (int i = 1; i <= copy.recordCount(); ++i)
        numbers.emplace_back(qint64(i));
    copy.setFieldOfRows(SF_SORSZAM, numbers);
    copy.first();
}

}  // namespace dv
