#include "listkit/ListReportPreview.h"

#include "listkit/ListReportForm.h"
#include "report/Nyomtatas.h"

namespace dv {

void PreviewListReport(ListReportForm& form) {
    ShowReportPreview(form.QuickRep1, form.componentName());
}

}  // namespace dv
