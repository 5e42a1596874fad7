#include "core/ValueSets.h"

#include <QVariant>

#include "platform/db/Database.h"

namespace dv {

ValueSets::ValueSets(std::shared_ptr<Database> db, QString table) : db_(std::move(db)), table_(std::move(table)) {
    QuoteIdentifier(table_);  // refuses a name that is no plain identifier before any query is built
}

ValueSets ValueSets::ForCompany(const QString& folder, const QString& companyCode) {
    return ValueSets(Database::forName(folder), QStringLiteral("Ertekkeszlet_") + companyCode);
}

std::optional<QVariant> ValueSets::read(const QString& column, const QString& type, const QString& code) const {
    // Empty text is stored as NULL, so an empty type or code can never name a row.
    if (type.isEmpty() || code.isEmpty()) return std::nullopt;
    Statement st = db_->prepare(QStringLiteral("SELECT %1 FROM %2 WHERE EK_TIPUS = ? AND EK_ERTEK = ?")
                                    .arg(QuoteIdentifier(column), QuoteIdentifier(table_)));
    st.bind(1, type);
    st.bind(2, code);
    if (!st.step()) return std::nullopt;
    return st.value(0);
}

std::optional<QString> ValueSets::codeName(const QString& type, const QString& code) const {
    const auto v = read(QStringLiteral("EK_ERTEKNEV"), type, code);
    if (!v) return std::nullopt;
    return v->isNull() ? QString() : v->toString();
}

std::optional<double> ValueSets::settingNumber(const QString& key) const {
    const auto v = read(QStringLiteral("EK_ERTEKNUM"), QStringLiteral("0"), key);
    if (!v || v->isNull()) return std::nullopt;
    return v->toDouble();
}

std::optional<QString> ValueSets::settingText(const QString& key) const {
    const auto v = read(QStringLiteral("EK_ERTEKCHAR"), QStringLiteral("0"), key);
    if (!v || v->isNull()) return std::nullopt;
    return v->toString();
}

std::optional<Rate> ValueSets::settingRate(const QString& key) const {
    if (!hasCode(QStringLiteral("0"), key)) return std::nullopt;
    return PercentRate(settingNumber(key).value_or(0));
}

}  // namespace dv
