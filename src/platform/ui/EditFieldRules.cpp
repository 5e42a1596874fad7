#include "platform/ui/EditFieldRules.h"

#include <QRegularExpressionValidator>
#include <QTabWidget>

#include "platform/base/Dates.h"
#include "platform/db/DataSet.h"
#include "platform/ui/FieldBinding.h"

namespace dv {

void LimitToNumber(ValueLineEdit* edit, int digits, bool decimals) {
    edit->setMaxLength(digits);
    const QString pattern = decimals ? QStringLiteral("\\d+([.,]\\d*)?") : QStringLiteral("\\d+");
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
}

void SetPagesEditable(QTabWidget* pages, bool editable) {
    for (int i = 0; i < pages->count(); ++i) pages->widget(i)->setEnabled(editable);
    pages->setCurrentIndex(0);
}

void TrimFields(DataSet& dataSet, const QStringList& fields) {
    for (const QString& name : fields) {
        Field& field = dataSet.fieldByName(name);
        const QString trimmed = field.asString().trimmed();
        if (trimmed != field.asString()) field.setAsString(trimmed);
    }
}

bool DateFieldBinding::setText(const QString& text) {
    const std::optional<DateTime> date = ParseDateText(text);
    if (!date) return false;
    return DataFieldBinding::setText(*date == 0 ? QString() : DateToTextOrEmpty(*date));
}

}  // namespace dv
