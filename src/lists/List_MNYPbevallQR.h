#pragma once
// The monthly private pension fund fee returns, laid out like the funds' paper forms:
// - the employers' return ("Magánnyugdíjpénztári tagdíjbevallás"): per fund a summary sheet (form
//   <year>0100) followed by member sheets (<year>0110), two members to a sheet; members are the fund
//   members whose legal relationship code is not one of the entrepreneurs' codes, each with the payroll
//   rows of the month that carry that fund;
// - the entrepreneurs' return ("Magánnyugdíjpénztári havi tagdíjbevallás"): one sheet (<year>0300) per
//   self-employed member.
// The members and their sums are read before the pages are made; the pages only print them.

#include <QDate>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "listkit/ListReportForm.h"

namespace dv {

// The start and end of the fee-establishing relationship in the return month ("YYYY.MM.DD", empty when
// none): the later of the fund-joining and entry days that fall in the month, and the earlier of the
// previous fund's leaving and the exit days that fall in it. Null dates never fall in the month.
std::pair<QString, QString> RelationshipInMonth(const QDate& joinedFund, const QDate& entry,
                                                const QDate& leftPreviousFund, const QDate& exit, int year, int month);

// One fund member of a return with his sums of the month.
struct FundMember {
    QString employee;
    QString fund;
    std::map<QString, QString> record;  // the employee's fields in their text form
    std::map<QString, QDate> dates;
    double base = 0;                    // employers': SF_JARALAP of type "A"; entrepreneurs': of "301"
    double fee = 0;                     // type "A" / "301"
    double employerSupplement = 0;      // type "C"
    double employeeSupplement = 0;      // type "B"
    double supplement = 0;              // entrepreneurs': "302" and "333"
    double simplifiedTax = 0;           // "146" and "147"
    double withdrawals = 0;             // SF_ADOALAP of the codes below "270"
};

struct FundReturnSelection {
    int month = 0;
    QString fundFrom, fundTo;
    QString character;  // "", "F", "V", "A"
    QString kind;       // "", "1", "2", "3"
};

// A month or day number in two digits.
QString TwoDigits(int n);

// The presets of the fund bounds: the first fund code of the payroll rows that is not empty, and the last.
std::pair<QString, QString> PayrollFundBounds(TDM1& dm);

// ---- the employers' return

class TList_MNYPQRbevallForm : public ListReportForm {
public:
    explicit TList_MNYPQRbevallForm(TDM1& dm);
    // Reads the members of the selection and their sums.
    void prepare(const FundReturnSelection& s);
    void QuickRep1BeforePrint() override;
    const std::vector<std::vector<FundMember>>& funds() const { return funds_; }

private:
    void fillHeader(Band& band);
    void fillSummary(Band& band);
    void fillMember(Band& band);

    FundReturnSelection selection_;
    std::vector<std::vector<FundMember>> funds_;
    size_t fund_ = 0, nextFund_ = 0, member_ = 0;
    int memberCounter_ = 0, memberSheetNo_ = 0;
    bool memberSheet_ = false;
    Band* header_ = nullptr;
};

// ---- the entrepreneurs' return

class TList_EVMNYPQRbevallForm : public ListReportForm {
public:
    explicit TList_EVMNYPQRbevallForm(TDM1& dm);
    void prepare(const FundReturnSelection& s);
    void QuickRep1BeforePrint() override;
    const std::vector<FundMember>& members() const { return members_; }

private:
    void fillSheet(Band& band);

    FundReturnSelection selection_;
    std::vector<FundMember> members_;
    size_t next_ = 0, current_ = 0;
};

}  // namespace dv
