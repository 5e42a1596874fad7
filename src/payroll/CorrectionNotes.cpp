#include "payroll/CorrectionNotes.h"

#include <map>
#include <optional>
#include <set>
#include <utility>

#include "payroll/ItemAmounts.h"
#include "payroll/PayItemModel.h"
#include "payroll/PayrollContext.h"
#include "payroll/PayrollFields.h"
#include "payroll/PayrollNotifier.h"
#include "payroll/PayrollStore.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "platform/db/Paths.h"
#include "platform/db/Query.h"

namespace dv {

namespace {

// Noting prices nothing the clerk sees: what pricing would tell (a month without paid days) is told when
// the month is computed.
class Unheard : public PayrollNotifier {
public:
    void message(const QString&, NoticeKind, const QString&) override {}
    Answer ask(const Question& question) override { return question.defaultAnswer; }
};

// The employee's stored rows of that month and payment date into the copy, in their stored order, with
// the row identity of each copy row by its bookmark.
std::map<qint64, qint64> LoadPayment(Query& q, MemTable& copy) {
    std::map<qint64, qint64> rowOf;
    copy.emptyTable();
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        copy.append();
        for (int i = 0; i < copy.fieldCount(); ++i) {
            Field& to = copy.field(i);
            if (to.isLookup()) continue;
            const Field* from = q.findField(to.fieldName());
            if (!from || from->isNull())
                to.clear();
            else
                to.setValue(from->value());
        }
        copy.post();
        rowOf[copy.bookmark().id] = q.fieldByName(QStringLiteral("qSORAZON")).asInteger();
    }
    q.close();
    return rowOf;
}

}  // namespace

int NoteRowsBeforeCorrection(const std::shared_ptr<Database>& db, const QString& companyCode,
                             const QString& torzsszam) {
    PayrollStore store(db->folder(), companyCode);
    const QString table = store.tableName(QStringLiteral("Szamfejt"));
    if (!db->tableExists(table)) return 0;
    const std::map<QString, Record> elements = store.payElements();

    // The payments holding a row without a note whose method prices it: only those are gone through.
    std::set<std::pair<int, DateTime>> payments;
    {
        Query q;
        q.setDatabase(db);
        q.sql() << QStringLiteral("SELECT SF_HONAP, SF_KIFIZDAT, SF_JCKOD, SF_TSTR1 FROM %1").arg(QuoteIdentifier(table))
                << QStringLiteral("WHERE SF_DGTORZSSZAM = :torzsszam AND SF_HONAP >= 1 AND SF_HONAP <= 12")
                << QStringLiteral("AND SF_RJSORSZAM IS NULL AND SF_OSSZEG IS NOT NULL");
        q.paramByName(QStringLiteral("torzsszam")).setAsString(torzsszam);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            const DateTime paid = q.fieldByName(QStringLiteral("SF_KIFIZDAT")).asDateTime();
            if (paid == 0) continue;
            if (PricedWithOf(q.fieldByName(QStringLiteral("SF_TSTR1")).asString()).origin != AmountOrigin::Unknown)
                continue;
            const auto element = elements.find(q.fieldByName(QStringLiteral("SF_JCKOD")).asString());
            if (element == elements.end()) continue;
            const std::optional<int> method = MethodIfNumber(element->second);
            if (!method || PricingSourceOf(*method) == PricingSource::None) continue;
            payments.emplace(static_cast<int>(q.fieldByName(QStringLiteral("SF_HONAP")).asInteger()), paid);
        }
        q.close();
    }
    if (payments.empty()) return 0;

    MemTable copy;
    store.prepareWorkingCopy(copy);
    Unheard unheard;
    PayrollContext ctx(store, copy, unheard);
    ctx.loadMasterData();
    int noted = 0;
    for (const auto& [month, paid] : payments) {
        ctx.payrollMonth = month;
        ctx.paymentDate = paid;
        // The record of the month as it stands before the save: the record as it was, or the copy the
        // month reads.
        ctx.setEmployee(torzsszam);
        Query q;
        q.setDatabase(db);
        q.sql() << QStringLiteral("SELECT *, rowid AS qSORAZON FROM %1").arg(QuoteIdentifier(table))
                << QStringLiteral("WHERE SF_DGTORZSSZAM = :torzsszam AND SF_HONAP = :honap AND SF_KIFIZDAT = :datum")
                << QStringLiteral("ORDER BY SF_SORSZAM, rowid");
        q.paramByName(QStringLiteral("torzsszam")).setAsString(torzsszam);
        q.paramByName(QStringLiteral("honap")).setAsInteger(month);
        q.paramByName(QStringLiteral("datum")).setAsDate(paid);
        const std::map<qint64, qint64> rowOf = LoadPayment(q, copy);
        for (const Bookmark& row : NoteRowsPricedAsTheyStand(ctx)) {
            copy.gotoBookmark(row);
            db->exec(QStringLiteral("UPDATE %1 SET SF_TSTR1 = ? WHERE rowid = ?").arg(QuoteIdentifier(table)),
                     {copy.fieldByName(PricedWithField()).asString(), rowOf.at(row.id)});
            ++noted;
        }
    }
    if (noted > 0) db->noteChange(table);
    return noted;
}

}  // namespace dv
