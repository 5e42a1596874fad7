#include "payroll/PayrollChain.h"

#include "payroll/PayrollContext.h"
#include "payroll/PayrollErrors.h"
#include "payroll/PayrollFields.h"
#include "payroll/WorkingCopy.h"
#include "platform/db/EngineError.h"
#include "platform/db/MemTable.h"

namespace dv {

namespace {

// Grids are not repainted row by row while the chain runs; a step may filter the copy for its own
// search. Repainting and the filter the run found come back afterwards, also after a failure.
struct QuietCopy {
    MemTable& copy;
    QString filterText;
    bool filtered;
    explicit QuietCopy(MemTable& c) : copy(c), filterText(c.filter()), filtered(c.filtered()) {
        copy.disableControls();
    }
    ~QuietCopy() {
        try {
            if (copy.filter() != filterText) copy.setFilter(filterText);
            if (copy.filtered() != filtered) copy.setFiltered(filtered);
        } catch (...) {
            // The text was accepted before the run; a refusal now must not hide the run's own outcome.
        }
        copy.enableControls();
    }
};

void DropHalfWrittenRow(MemTable& copy) {
    if (copy.state() == DataSetState::Edit || copy.state() == DataSetState::Insert) copy.cancel();
}

QString EngineMessage(const EngineError& e) {
    if (e.code() == EngineCode::KeyViolation)
        return QStringLiteral("Ez a rekord már szerepel a nyilvántartásban!");
    if (e.code() == EngineCode::RequiredField) return QStringLiteral("Nem adott meg egy mezőt ami kötelező!");
    return e.message();
}

// A month the calendar holds no day of computes every day count to nothing, and its run would end as if
// it had computed the month. Whatever brought the calendar there (a restore, an edit from outside the
// program), every run of such a month stops here, before its first step.
void RequireCalendarDays(const PayrollContext& ctx) {
    const int month = ctx.month();
    for (const CalendarDay& d : ctx.calendar())
        if (d.month == month) return;
    throw EmptyCalendarMonthError(month);
}

// Runs fn; tells what went wrong (the text made by `amend` when given) and returns false on failure.
template <typename Fn>
bool Guarded(PayrollContext& ctx, Fn&& fn, const std::function<QString(const QString&)>& amend = nullptr) {
    MemTable& copy = ctx.workingCopy();
    auto showError = [&](const QString& text) { ctx.notifier().message(amend ? amend(text) : text, NoticeKind::Error); };
    try {
        fn();
        return true;
    } catch (const SilentAbort&) {
        DropHalfWrittenRow(copy);  // the user has been told already
    } catch (const PayrollError& e) {
        DropHalfWrittenRow(copy);
        showError(e.message());
    } catch (const EngineError& e) {
        DropHalfWrittenRow(copy);
        showError(EngineMessage(e));
    } catch (const std::exception& e) {
        // Anything else a step raises (a date that does not exist, an overflow) stops the chain the same way.
        DropHalfWrittenRow(copy);
        showError(QString::fromUtf8(e.what()));
    }
    return false;
}

}  // namespace

bool CodeLess(const QString& a, const QString& b) {
    return a.toLatin1() < b.toLatin1();
}

std::function<bool(const PayrollContext&)> InFullAlways() {
    return [](const PayrollContext&) { return true; };
}

std::function<bool(const PayrollContext&)> InFullUnlessMonthComputed() {
    return [](const PayrollContext& ctx) { return !ctx.monthAlreadyComputed; };
}

std::function<bool(const QString&)> RerunAlways() {
    return [](const QString&) { return true; };
}

std::function<bool(const QString&)> RerunNever() {
    return [](const QString&) { return false; };
}

std::function<bool(const QString&)> RerunBelow(const QString& threshold) {
    return [threshold](const QString& c) { return CodeLess(c, threshold); };
}

std::function<bool(const QString&)> RerunEquals(const QString& code) {
    return [code](const QString& c) { return c == code; };
}

bool RunChain(PayrollContext& ctx, const std::vector<ChainStep>& steps, ChainMode mode,
              const QString& changedCode, const std::function<void(int)>& progress) {
    MemTable& copy = ctx.workingCopy();
    QuietCopy quiet(copy);
    const QString changed = mode == ChainMode::Full ? QString() : changedCode;
    // Master rows the steps share are read once for the run and forgotten after it.
    struct RunScope {
        PayrollContext& ctx;
        explicit RunScope(PayrollContext& c) : ctx(c) { ctx.beginRun(); }
        ~RunScope() { ctx.endRun(); }
    } scope(ctx);
    return Guarded(ctx, [&] {
        copy.checkBrowseMode();
        RequireCalendarDays(ctx);
        ctx.beginComputation();
        int position = 0;
        for (const ChainStep& step : steps) {
            const bool runs = mode == ChainMode::Full ? (!step.inFull || step.inFull(ctx))
                                                      : (!step.inRerun || step.inRerun(changed));
            if (runs) step.run(ctx, mode, changed);
            const int ticks = mode == ChainMode::Full ? step.fullTicks : step.rerunTicks;
            if (ticks > 0 && progress) progress(position += ticks);
        }
        NumberItems(copy);
    });
}

int LoadComputation(PayrollContext& ctx) {
    const QString emp = ctx.employee().text(DG_TORZSSZAM);
    PayrollStore& store = ctx.store();
    store.prepareWorkingCopy(ctx.workingCopy());
    const int n = store.loadComputation(emp, ctx.month(), ctx.payment(), ctx.workingCopy());
    ctx.monthAlreadyComputed = store.monthHasRows(emp, ctx.month());
    return n;
}

bool SaveComputation(PayrollContext& ctx, const std::function<QString(const QString&)>& amend) {
    return Guarded(
        ctx,
        [&] {
            ctx.store().replaceComputation(ctx.employee().text(DG_TORZSSZAM), ctx.month(), ctx.payment(),
                                           ctx.workingCopy());
        },
        amend);
}

bool SaveCarriedOver(PayrollContext& ctx, bool replaceEarlier) {
    return Guarded(ctx, [&] {
        ctx.store().saveCarriedOver(ctx.employee().text(DG_TORZSSZAM), ctx.month(), ctx.payment(),
                                    ctx.workingCopy(), replaceEarlier);
    });
}

bool RunGuarded(PayrollContext& ctx, const std::function<void()>& fn) {
    return Guarded(ctx, fn);
}

}  // namespace dv
