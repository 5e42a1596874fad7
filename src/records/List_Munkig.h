#pragma once
// "Eseti listák/Munkáltatói igazolás": the papers of employees whose employment ends, for a range of
// workplaces (the employees' present workplace) and a range of employees. Four outputs under
// "Lekérdezések :": the certificate on leaving, the court-obligations sheet, the job-seeker's allowance
// certificate and the income certificate. All four need the four edits filled in; while one is being
// built and previewed, they and "Kilépés" are disabled.

#include <memory>

#include "listkit/QueryList.h"
#include "records/EmployeeYearLists.h"
#include "records/JobSeekerCertificate.h"

class QProgressBar;

namespace dv {

class TList_MunkigQR1Form;
class TList_MunkigQR2Form;

// The income certificate's print run from this window: the table made and filled with the bar showing
// each pass, the report previewed, the handle given back. Returns false when nothing was previewed
// (after the failure was shown).
bool PreviewIncomeCertificate(TDM1& dm, const QString& workplaceFrom, const QString& workplaceTo,
                              const QString& employeeFrom, const QString& employeeTo,
                              const QString& previousPayrollPath, const QString& previousEmployeePath,
                              QProgressBar* progress);

class TList_MunkigForm : public WorkplaceEmployeeRangeForm {
    Q_OBJECT
public:
    explicit TList_MunkigForm(TDM1& dm, QWidget* owner = nullptr);
    ~TList_MunkigForm() override;

    QPushButton* BitBtn11;  // "Munkaviszony megszünése"
    QPushButton* BitBtn12;  // "Birósági kötelezettségek"
    QPushButton* BitBtn13;  // "Álláskeresési járadék"
    QPushButton* BitBtn14;  // "Jövedelemigazolás"
    QProgressBar* ProgressBar1;

    TList_MunkigQR1Form* report1() const { return report1_.get(); }
    TList_MunkigQR2Form* report2() const { return report2_.get(); }

    // The statements of the first two outputs for the edits as they are.
    ListStatement leavingStatement() const;
    ListStatement obligationsStatement() const;
    CertificateRanges ranges() const;

    void BitBtn11Click();
    void BitBtn12Click();
    void BitBtn13Click();
    void BitBtn14Click();

protected:
    void FormShow() override;
    void BitBtn1Click() override;
    void FormClose() override;
    void enterPressed(QWidget* field) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs one output with the buttons and "Kilépés" disabled; they come back afterwards, whatever
    // happened.
    void runOutput(const std::function<void()>& output);
    void setOutputsEnabled(bool on);

    std::unique_ptr<TList_MunkigQR1Form> report1_;
    std::unique_ptr<TList_MunkigQR2Form> report2_;
    bool running_ = false;
};

}  // namespace dv
