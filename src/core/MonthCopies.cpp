#include "core/MonthCopies.h"

#include "core/EmploymentPeriods.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/db/Values.h"

namespace dv {

MonthCopies::MonthCopies(Database& db, QString companyCode, int year)
    : db_(db), companyCode_(std::move(companyCode)), year_(year) {}

MonthCopies::~MonthCopies() = default;

const StoredEmployeeCopy* MonthCopies::of(const QString& number, int month) {
    const Key key{number, month};
    auto it = copies_.find(key);
    if (it == copies_.end()) {
        std::optional<StoredEmployeeCopy> copy =
            EmployeeCopyHeldOn(db_, companyCode_, number, RecordDayOfMonth(year_, month));
        if (copy && copy->kept) {
            // The kept copy on the current row's columns: a column the history lacks (a table changed
            // after the copy was kept) keeps the current value rather than failing the run.
            std::optional<StoredEmployeeCopy> current = EmployeeCopyHeldOn(db_, companyCode_, number, 0);
            if (current) {
                for (qsizetype c = 0; c < current->columns.size(); ++c) {
                    const qsizetype at = copy->columns.indexOf(current->columns[c]);
                    if (at >= 0) current->values[static_cast<size_t>(c)] = copy->values[static_cast<size_t>(at)];
                }
                current->kept = true;
                current->historyNumber = copy->historyNumber;
                copy = std::move(current);
            }
        }
        it = copies_.emplace(key, std::move(copy)).first;
    }
    return it->second ? &*it->second : nullptr;
}

const StoredEmployeeCopy* MonthCopies::keptFor(const QString& number, int month, const QVariant& currentValidityStart) {
    const DateTime day = RecordDayOfMonth(year_, month);
    // Most records hold on every day asked: no read at all for them.
    if (!ValidityStartsAfter(currentValidityStart, day)) return nullptr;
    const Key key{number, month};
    auto it = kept_.find(key);
    if (it == kept_.end())
        it = kept_.emplace(key, KeptCopyHeldOn(db_, companyCode_, number, day, currentValidityStart)).first;
    return it->second ? &*it->second : nullptr;
}

QVariant MonthCopies::value(const QString& number, int month, const QString& column) {
    const StoredEmployeeCopy* copy = of(number, month);
    return copy ? copy->value(column) : QVariant();
}

DataSet* MonthCopies::row(const QString& number, int month) {
    const Key key{number, month};
    if (auto it = rows_.find(key); it != rows_.end()) return it->second.get();
    const StoredEmployeeCopy* copy = of(number, month);
    if (!copy) {
        rows_.emplace(key, nullptr);
        return nullptr;
    }
    std::vector<FieldDef> defs;
    defs.reserve(static_cast<size_t>(copy->columns.size()));
    for (qsizetype c = 0; c < copy->columns.size(); ++c) {
        FieldDef f;
        f.name = copy->columns[c];
        f.type = FieldTypeFromSql(copy->declaredTypes[c], &f.size);
        defs.push_back(f);
    }
    auto table = std::make_unique<MemTable>();
    table->setFieldDefs(std::move(defs));
    table->open();
    table->append();
    for (qsizetype c = 0; c < copy->columns.size(); ++c)
        table->fieldByName(copy->columns[c]).setStoredValue(copy->values[static_cast<size_t>(c)]);
    // After a re-hire the earlier months belong to the earlier employment, whose dates the record no
    // longer holds; with one employment the copy already carries the month's own.
    const EmploymentPeriods periods = EmploymentPeriods::Read(db_, companyCode_, number);
    if (periods.all().size() >= 2) {
        const EmploymentPeriod p = periods.ofMonth(year_, month);
        const auto put = [&](const QString& field, DateTime day) {
            if (Field* f = table->findField(field)) f->setStoredValue(day != 0 ? QVariant(IsoDateText(day)) : QVariant());
        };
        put(QStringLiteral("DG_BELEPDAT"), p.entry);
        put(QStringLiteral("DG_KILEPDAT"), p.exit);
    }
    table->post();
    DataSet* out = table.get();
    rows_.emplace(key, std::move(table));
    return out;
}

}  // namespace dv
