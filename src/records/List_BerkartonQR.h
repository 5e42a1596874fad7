#pragma once
// The pay card's report: one page (or more) per employee over the work table, open in the data
// module's general handle. The page header names the employee of the row the page starts with; every
// pay element row prints its twelve monthly amounts and the year's, and under them, where the element
// has days or hours in the year, the days and hours of each month and of the year.

#include <QString>
#include <functional>

#include "listkit/DataSetRows.h"
#include "listkit/ListReportForm.h"

namespace dv {

// The page header of the pay card and the absences list: the common header lines, then instead of a
// selection echo the employee block (number and name, entry and exit dates, base wage, disability
// flag, workplace) of the employee whose number the field of `rows` holds when the page starts, then
// the column captions, each line closed by a rule. With withTitle the name is preceded by the title
// DG_TITULUS. Every value is empty when the employee has no record.
struct EmployeeHeaderCaptions {
    double height;                 // of the captions' line
    std::function<void(Band&, double top)> add;
};
void AddEmployeeHeader(Band& header, TDM1& dm, DataSetRows& rows, const QString& employeeField, bool withTitle,
                       const EmployeeHeaderCaptions& captions);

class TList_BerkartonQRForm : public ListReportForm {
public:
    explicit TList_BerkartonQRForm(TDM1& dm);
    void QuickRep1BeforePrint() override;

private:
    DataSetRows rows_;  // the work table's current row
};

}  // namespace dv
