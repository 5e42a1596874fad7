#pragma once
// The data sheet on court-ordered maintenance obligations ("Adatlap"): one page per employee of its
// master query, listing the employee's recurring deductions of type "3" (its detail query, opened for
// each employee with the employee's number bound), with their count, and the signature place; an
// employee without any still gets the page with the count 0.

#include "listkit/ListReportForm.h"
#include "listkit/QueryList.h"
#include "platform/db/Query.h"

namespace dv {

class TList_MunkigQR2Form : public ListReportForm {
public:
    explicit TList_MunkigQR2Form(TDM1& dm);
    void QuickRep1BeforePrint() override;

    // Opens the master query on the statement; release() closes and empties both queries.
    void open(const ListStatement& employees);
    void release();

    Query Query1;  // the employees, with every employee field
    Query Query2;  // the current employee's obligations

private:
    void openObligations();

    DataSetRows master_{Query1};
    DataSetRows obligations_{Query2};
};

}  // namespace dv
