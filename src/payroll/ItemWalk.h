#pragma once
// Walks the month working copy row by row for the steps that sum over it, and gives each row's pay
// element. The caller's row is kept, so a step that sums and then writes does not move the window's
// cursor as a side effect.

#include <QString>

#include "payroll/PayrollContext.h"
#include "payroll/PayrollFields.h"
#include "platform/db/MemTable.h"

namespace dv {

// Calls fn(copy, payElementOrNull) for every row of the working copy, first to last.
template <typename Fn>
void ForEachItem(PayrollContext& ctx, Fn&& fn) {
    MemTable& copy = ctx.workingCopy();
    copy.checkBrowseMode();
    const Bookmark where = copy.bookmark();
    for (copy.first(); !copy.eof(); copy.next())
        fn(copy, ctx.payElement(copy.fieldByName(SF_JCKOD).asString()));
    if (where.valid() && copy.bookmarkValid(where)) copy.gotoBookmark(where);
}

// A flag or type of a pay element counts only when it is exactly that one-character text; a row
// without pay element has none.
inline bool PayElementIs(const Record* pe, const FieldName& field, const char* value) {
    return pe && pe->text(field) == QLatin1String(value);
}

}  // namespace dv
