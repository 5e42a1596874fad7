#pragma once
// The report form of a list: one report (A4, 10 mm margins, one page also when there is nothing to
// print) over the data module, named by the form's component name, which titles the preview and gives
// the stem of the proposed PDF name. Before each generation the company table is put on the current
// company; the page header reads the user name from the value sets, the company name from that row and
// the print date from the report clock; they are set once per generation, as they cannot change
// during it.
//
// A name that is looked up and not found prints empty: a missing company row or user-name row never
// stops a list, and never shows another company's data.

#include <QString>
#include <optional>
#include <vector>

#include "core/ValueSets.h"
#include "listkit/DataSetRows.h"
#include "listkit/ListPageHeader.h"
#include "platform/bands/Report.h"

namespace dv {

class TDM1;

// The current company's code: characters 10 to 12 of the payroll handle's name ("Szamfejt_001").
QString CurrentCompanyCode(const TDM1& dm);

class ListReportForm {
public:
    ListReportForm(TDM1& dm, QString componentName);
    virtual ~ListReportForm();
    ListReportForm(const ListReportForm&) = delete;
    ListReportForm& operator=(const ListReportForm&) = delete;

    Report QuickRep1;

    const QString& componentName() const { return componentName_; }
    TDM1& dm() const { return dm_; }

    // Start of every generation: subclasses rewind their data and zero their totals, then call this.
    virtual void QuickRep1BeforePrint();

    // The current-date option: with false the header prints no "Dátum :" and no print date.
    void setShowPrintDate(bool show);
    // The page header's values as they are now.
    ListPageHeaderValues headerValues() const;
    // The current company's row (fields read empty when the company was not found).
    const DataSetRows& company() const { return company_; }
    DataSetRows& company() { return company_; }

    // From the current company's value sets: EK_ERTEKCHAR of the setting ("0", key), and EK_ERTEKNEV of
    // (type, code); empty when the row is missing.
    QString valueSetSetting(const QString& key) const;
    QString valueSetName(const QString& type, const QString& code) const;

protected:
    // The page header band QRBand1, printed on every page with the given title.
    Band& addPageHeaderBand(const QString& title, ListPageHeaderLayout layout = {});
    // The same header printed once, at the top of a band of the form's own (a one-page form's title band).
    double addPageHeaderTo(Band& band, const QString& title, ListPageHeaderLayout layout = {});

private:
    std::optional<ValueSets> valueSets() const;

    TDM1& dm_;
    QString componentName_;
    DataSetRows company_;
    std::vector<Band*> headerBands_;
    bool showPrintDate_ = true;
};

}  // namespace dv
