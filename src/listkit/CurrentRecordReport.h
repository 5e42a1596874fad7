#pragma once
// One-page forms of the record that is current in a window (CurrentRecordReport): no selection window
// and no data of their own; they print the current employee of the data module's employee handle, the
// current company's row and names from the company's value sets, in one title band. The report never
// moves the employee handle.

#include <QString>

#include "core/DataModule1.h"
#include "listkit/ListReportForm.h"

namespace dv {

class CurrentRecordReport : public ListReportForm {
public:
    CurrentRecordReport(TDM1& dm, QString componentName);

    // The employee handle's current row.
    DataSetRows& employee() { return employee_; }
    // The year certificates are made for: EK_ERTEKCHAR of ("0", "04"); empty when missing.
    QString certificateYear() const { return valueSetSetting(QStringLiteral("04")); }

protected:
    // The title band that holds the whole form, with the page header printed once at its top; returns
    // the band, whose height is set by the form when its layout is done.
    Band& addFormBand(const QString& title, ListPageHeaderLayout layout, double* contentTop);

private:
    DataSetRows employee_;
};

}  // namespace dv
