#pragma once
// Carried-over data of an employee: amounts on the pay elements "800" and above for a month, stored as
// payroll rows with the recording date in place of the payment date and numbers from 8001. The session
// fills the working copy with every such element at 0, the user types the amounts, and the save stores
// those that round to a non-zero whole number, after asking whether the ones recorded earlier for the
// same employee, month and recording date should go.

#include <QString>

#include "platform/base/Dates.h"
#include "payroll/PayrollContext.h"
#include "platform/db/MemTable.h"

namespace dv {

class PayrollStore;

class CarriedOverSession {
public:
    CarriedOverSession(PayrollStore& store, PayrollNotifier& notifier);

    PayrollContext& context() { return ctx_; }
    MemTable& workingCopy() { return copy_; }

    // The 3rd of the month after the chosen one, in the year of value set "0", "04" (the processing year
    // when that is missing); December's proposal is 3 January of the next year.
    DateTime proposedRecordingDate(int month) const;

    // One row per pay element "800" and above at amount 0, headed with the employee and the period.
    // False for an unknown employee ("Ilyen törzsszám nem létezik!"), a month outside 1..12 or an
    // empty date.
    bool load(const QString& torzsszam, int month, DateTime recordingDate);
    bool loaded() const { return loaded_; }
    // Sets the amount of the row of that code; false when the copy has none.
    bool setAmount(const QString& code, double amount);
    // Stores the rows: when some are stored already, asks "Törölni szeretné a tárgyhavi hozott
    // adatokat?" (No by default): Yes replaces them, No keeps them beside the new ones. Returns false
    // (shown) on failure with nothing stored changed and the copy kept.
    bool save();
    void discard();

private:
    PayrollStore& store_;
    MemTable copy_;
    PayrollContext ctx_;
    bool loaded_ = false;
};

}  // namespace dv
