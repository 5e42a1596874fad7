#pragma once
// The preview hand-off of a list's report form, the one window piece of it: kept apart so that the report
// forms themselves build and run without widgets. Also the opening of a one-page form of the current
// record (CurrentRecordReport) from a window.

#include <memory>

#include "core/DataModule1.h"
#include "platform/db/ReadOnlyUse.h"

namespace dv {

class ListReportForm;

// The common preview window shows the form's report, titled by the form's component name; returns when it
// is closed.
void PreviewListReport(ListReportForm& form);

// The opening of such a form from a window: the company table read-only and open for the run, the
// form made, previewed and freed.
template <class F>
void RunCurrentRecordReport(TDM1& dm) {
    ReadOnlyUse companies(dm.TableCegek);
    auto form = std::make_unique<F>(dm);
    PreviewListReport(*form);
}

}  // namespace dv
