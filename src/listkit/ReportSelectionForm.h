#pragma once
// The selection window of a list that owns its report form: the form is made with the window (after the
// tables the window reads are held), the print button previews what `run` makes of it, and it is freed
// when the window closes, before the tables are given back and the lists' work tables dropped.

#include <functional>
#include <initializer_list>
#include <memory>

#include "listkit/ListReportPreview.h"
#include "listkit/ListSelectionForm.h"
#include "listkit/QueryList.h"

namespace dv {

template <class Report, class Base = ListSelectionForm>
class ReportSelectionForm : public Base {
public:
    Report* report() const { return report_.get(); }
    // Makes the pages for the edits as they are and hands them to `preview`; what the run opened is
    // given back afterwards, also on failure.
    virtual void run(const std::function<void()>& preview) = 0;

protected:
    ReportSelectionForm(TDM1& dm, const QString& caption, const QString& objectName,
                        std::initializer_list<Table*> tables, QWidget* owner)
        : Base(dm, caption, objectName, tables, owner), report_(std::make_unique<Report>(dm)) {}

    void BitBtn1Click() override {
        run([this] { PreviewListReport(*report_); });
    }
    void FormClose() override { report_.reset(); }

    std::unique_ptr<Report> report_;
};

// A list whose report form owns its queries (OwnQueriesReport): the run opens them with the window's
// selection as one state of the payroll file, makes the pages and gives the queries back.
template <class Report, class Selection>
class OwnQueriesSelectionForm : public ReportSelectionForm<Report> {
public:
    // The statements and the page header's echo for the edits as they are.
    virtual Selection selection() const = 0;

    void run(const std::function<void()>& preview) override {
        RunOwnQueries(*this->report_, this->showPrintDate(), [this] { this->report_->open(selection()); }, preview);
    }

protected:
    using ReportSelectionForm<Report>::ReportSelectionForm;
};

}  // namespace dv
