#include "payroll/WorkingCopy.h"

#include <vector>

#include "payroll/PayrollFields.h"
#include "payroll/PayrollStore.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"

namespace dv {

void SortWorkingCopy(MemTable& copy) {
    copy.sortOnFields(QString::fromLatin1(kWorkingCopyOrder));
}

void KeepWorkingCopySorted(MemTable& copy, bool on) {
    if (on)
        copy.afterPost = [](DataSet& d) { SortWorkingCopy(static_cast<MemTable&>(d)); };
    else
        copy.afterPost = nullptr;
}

void NumberItems(MemTable& copy) {
    copy.checkBrowseMode();
    // The old numbers take no part in the order the new ones follow: sorted without them (the rows
    // share employee, month and payment date), numbered in that order in one pass, which is then
    // also the order of kWorkingCopyOrder.
    copy.sortOnFields(QStringLiteral("SF_DGTORZSSZAM;SF_HONAP;SF_KIFIZDAT;SF_JCKOD;SF_RJSORSZAM"));
    std::vector<Bookmark> rows;
    for (copy.first(); !copy.eof(); copy.next())
        rows.push_back(copy.bookmark());
    auto keep = copy.afterPost;
    copy.afterPost = nullptr;  // one sort at the end instead of one per post
    try {
        Field& number = copy.fieldByName(SF_SORSZAM);
        int counter = 0;
        for (const Bookmark& b : rows) {
            copy.gotoBookmark(b);
            copy.edit();
            number.setAsInteger(++counter);
            copy.post();
        }
        SortWorkingCopy(copy);
    } catch (...) {
        copy.afterPost = keep;
        throw;
    }
    copy.afterPost = keep;
    copy.first();
}

}  // namespace dv
