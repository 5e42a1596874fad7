#pragma once
// The chain that computes an employee's month: steps run in a fixed order, the full computation runs
// each step its condition allows, a recomputation after a change of the item with code C runs only the
// steps whose items can depend on C. Later parts of the engine register their steps here; the payroll
// window only calls RunChain and the two save routines.
//
// Failures: a step that raises stops the chain there. RunChain gives the error's message to the
// context's notifier as an error, leaves no working-copy row half-written (the rows written so far stay) and returns
// false. The same goes for the saves, which leave stored rows and working copy as they were.

#include <QString>
#include <functional>
#include <vector>

namespace dv {

class PayrollContext;

enum class ChainMode {
    Full,   // nothing stored for this payment date: compute from master data
    Rerun,  // after the user added, changed or deleted the item of the changed code
};

struct ChainStep {
    QString name;
    // The step; it receives the mode and the changed code (empty in a full computation).
    std::function<void(PayrollContext&, ChainMode, const QString& changedCode)> run;
    // Whether it runs in a full computation (the month-already-computed flag may say no).
    std::function<bool(const PayrollContext&)> inFull;
    // Whether it runs in a recomputation after a change of that code.
    std::function<bool(const QString& changedCode)> inRerun;
    // How far the progress advances after this step, run or skipped, in each mode.
    int fullTicks = 1;
    int rerunTicks = 1;
};

// Conditions as the computation order states them. Codes compare as text, byte by byte, so a code
// that is a prefix of another sorts first ("327" < "3271" < "327A" < "328").
std::function<bool(const PayrollContext&)> InFullAlways();
std::function<bool(const PayrollContext&)> InFullUnlessMonthComputed();
std::function<bool(const QString&)> RerunAlways();
std::function<bool(const QString&)> RerunNever();
std::function<bool(const QString&)> RerunBelow(const QString& threshold);  // C < threshold
std::function<bool(const QString&)> RerunEquals(const QString& code);      // C = code
// Byte-by-byte text order of pay element codes.
bool CodeLess(const QString& a, const QString& b);

// Runs the steps and, when all succeeded, numbers the items (NumberItems) and goes to the first row.
// Returns false after a failure, which has been shown. Whatever the run switched off on the working copy
// (grid updates, its filter) is switched on again, also after a failure. `progress`, when given,
// receives the position reached after each step.
bool RunChain(PayrollContext& ctx, const std::vector<ChainStep>& steps, ChainMode mode,
              const QString& changedCode = QString(), const std::function<void(int)>& progress = {});

// Gives the working copy the payroll table's structure, loads the stored rows of the context's employee,
// month and payment date, and sets monthAlreadyComputed (a stored row in the month, any payment date).
// Returns the rows loaded: 0 means the full computation is due.
int LoadComputation(PayrollContext& ctx);

// Replaces the stored computation of the context's employee, month and payment date by the working
// copy. On failure the message is shown ("Ez a rekord már szerepel a nyilvántartásban!" for a key
// violation, "Nem adott meg egy mezőt ami kötelező!" for a missing required field, the engine's text
// otherwise), nothing stored has changed and the copy keeps its rows; returns false. `amend`, when
// given, makes the shown text from that one (a group run adds which of its employees are saved).
bool SaveComputation(PayrollContext& ctx, const std::function<QString(const QString&)>& amend = nullptr);
// The carried-over save for the context's employee, month and recording date (paymentDate).
bool SaveCarriedOver(PayrollContext& ctx, bool replaceEarlier);

// Runs fn under the chain's guard: a failure is shown as a failed step is, and false returned.
bool RunGuarded(PayrollContext& ctx, const std::function<void()>& fn);

}  // namespace dv
