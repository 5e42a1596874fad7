#pragma once
// The job-seeker's allowance certificate ("Igazolólap"): one page per row of its work table, which the
// report walks through the data module's general handle.

#include "listkit/ListReportForm.h"

namespace dv {

class TList_MunkigQR3Form : public ListReportForm {
public:
    explicit TList_MunkigQR3Form(TDM1& dm);
    void QuickRep1BeforePrint() override;

    DataSetRows& rows() { return rows_; }

private:
    DataSetRows rows_;
};

}  // namespace dv
