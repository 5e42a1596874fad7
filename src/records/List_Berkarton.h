#pragma once
// "Eseti listák/Bérkarton": the pay card and the absences list of a range of employees, narrowed by
// the workplace recorded on the payroll rows. Both buttons need the four edits and are enabled and
// disabled together; while either list is being made both are off. The pay card is made in a work
// table of its own (two passes, each with its progress bar), the absences list straight from the
// shared query.

#include <functional>
#include <memory>

#include "listkit/ListSelectionForm.h"
#include "listkit/QueryList.h"
#include "records/JobSeekerCertificate.h"

class QProgressBar;

namespace dv {

class TList_BerkartonQRForm;
class TList_TavolletQRForm;

class TList_BerkartonForm : public ListSelectionForm, public WorkplaceAndEmployeeRanges {
    Q_OBJECT
public:
    explicit TList_BerkartonForm(TDM1& dm, QWidget* owner = nullptr);
    ~TList_BerkartonForm() override;

    QPushButton* BitBtn3;  // "Távollétek"
    QProgressBar* ProgressBar1;
    QProgressBar* ProgressBar2;

    CertificateRanges ranges() const;
    ListStatement absencesStatement() const;
    TList_TavolletQRForm* absencesReport() const { return absences_.get(); }

    // Creates and fills the work table; false when that failed (the failure was shown).
    bool TablaLetrehoz(const QString& tableName);
    // The pay card's run: a report form made for it, the table filled, `show` given the report over
    // the table, the form freed. False when nothing was shown.
    bool runPayCard(const std::function<void(TList_BerkartonQRForm&)>& show);
    // The absences list's run: the shared query opened for `show` and given back afterwards.
    void runAbsences(const std::function<void()>& show);
    void BitBtn3Click();

protected:
    void FormShow() override;
    void BitBtn1Click() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<TList_TavolletQRForm> absences_;
};

}  // namespace dv
