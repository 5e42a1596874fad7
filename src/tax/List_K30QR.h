#pragma once
// The K30 and K32 forms on paper, one employee per row of the data module's shared query, each
// starting a new page under a page header with the payer's tax number, the page number and the
// employee's name, number, tax id and date of birth.
//
// K30 prints three sheets per employee ("K30/2004", "K30-A/2004", "K30-B/2004"): the first two share
// the employee's first page, the third fills the second. K32 prints one page per employee. Amounts
// print as "### ##0", counts of months and the rate of row 24 as "#0", dates and texts as stored; an
// empty field prints nothing.

#include <QHash>
#include <QString>
#include <functional>

#include "listkit/DataSetRows.h"
#include "listkit/ListReportForm.h"
#include "listkit/QueryList.h"
#include "tax/RangeSelection.h"

namespace dv {

class Band;

// The K records of the selection with their employees, in employee-number order: the record's
// employee in the employee range and still in the employees table, the employee's present workplace
// in the workplace range (both compared as text). Every bound is a parameter.
ListStatement KFormsStatement(const QString& form, const QString& formTable, const QString& employeesTable,
                              const RangeSelection& selection);

// "### ##0": thousands apart by a blank; "#0": the whole number.
QString AmountMaskText(const QString& number);

class KReportForm : public ListReportForm {
public:
    // Gives the shared query the selection's statement and runs `preview` over the report; the query is left
    // closed and empty whatever happened.
    void Run(const RangeSelection& selection, const std::function<void()>& preview);

    Band* QRBand2 = nullptr;  // the page header

    enum class Mask { Amount, Count, Plain };

protected:
    KReportForm(TDM1& dm, const QString& form, const QString& componentName);
    // The page header from `top`; returns its bottom.
    double addHeader(Band& band, double top);
    // A value label named after its field, filled from the current row with its mask.
    void addValue(Band& band, const QString& field, double left, double top, double width, double height,
                  Mask mask, double fontSize = 8);
    void bindValues(Band& band);

    QString form_;
    DataSetRows rows_;

private:
    QHash<QString, Mask> masks_;
};

class TList_K30QRForm : public KReportForm {
public:
    explicit TList_K30QRForm(TDM1& dm);

    Band* QRBand1 = nullptr;        // sheet 1
    Band* QRSubDetail1 = nullptr;   // sheet 2
    Band* QRSubDetail2 = nullptr;   // sheet 3

private:
    struct Row;  // a row of sheets 1 and 2
    double addRow(Band& band, double y, const Row& row);
    void buildIncomeSheet();
    void buildSeparatelyTaxedSheet();
    void buildOtherDataSheet();
};

class TList_K32QRForm : public KReportForm {
public:
    explicit TList_K32QRForm(TDM1& dm);

    Band* QRBand1 = nullptr;  // the employee's form
};

}  // namespace dv
