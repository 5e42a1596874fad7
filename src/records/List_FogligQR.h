#pragma once
// "Foglalkoztatói igazolás": the employer's certificate of the contributions deducted and paid in the
// year, one page per employee with payroll rows: the employer, the insured person, the period of
// employment within the certificate year, the gross payments that form the contribution base, each
// contribution deducted with its base, and the levies the employer paid (the percentage health
// contribution at its rate and the social contribution tax less the allowance effectively granted over
// the whole year). Every sum covers all of the employee's payroll rows of the processing year.

#include <QHash>
#include <optional>

#include "listkit/FilteredPayrollList.h"
#include "records/EmployeeYearListsLogic.h"

namespace dv {

// The sums of one certificate, from one employee's payroll rows of the year.
struct ContributionSums {
    Fraction labourMarket, labourMarketBase;      // "304"
    Fraction healthInKind, healthInKindBase;      // "306"
    Fraction healthInCash, healthInCashBase;      // "307"
    Fraction pension, pensionBase;                // type "9"
    Fraction memberPension, memberPensionBase;    // type "A"
    Fraction percentHealth14, percentHealth14Base;  // "326"; base: liable rows at the deduction's rate
    Fraction percentHealth27;                     // type "K"
    Fraction socialTax;                           // type "G"
    double allowance = 0;                         // effectively granted, over the whole year
    // The social contribution tax reduced by the allowance.
    Fraction reducedSocialTax() const { return socialTax - Fraction::FromDouble(allowance); }
};

// Walks the rows from the first to the end; a row may count in several sums. The deducted EHO's base
// counts the liable rows at the deduction's rate (setting "52"); without it, none.
ContributionSums SumContributions(DataSet& rows, const QHash<QString, PayElementFacts>& payElements,
                                  const std::optional<Rate>& deductedHealthRate);

class TList_FogligQRForm : public FilteredPayrollReport {
public:
    explicit TList_FogligQRForm(TDM1& dm);
    void QuickRep1BeforePrint() override;

    DataSetRows& employee() { return employee_; }

private:
    // One certificate: the employee's rows summed, the employee looked up, the page filled.
    void QRBand3BeforePrint(Band& band);

    DataSetRows employee_;
    QHash<QString, PayElementFacts> payElements_;
    QString year_;  // the year the certificates are made for (value set "0", "04")
    std::optional<Rate> deductedHealthRate_;  // the EHO deduction's rate (value set "0", "52")
};

}  // namespace dv
