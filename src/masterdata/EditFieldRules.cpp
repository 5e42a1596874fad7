/*
 * Small helpers that the edit windows share: numeric input limits for line edits, enabling every
 * tab page at once, trimming field texts, storing dates typed as text, and running the pick-list
 * dialog over chosen columns.
 */
#include "masterdata/EditFieldRules.h"

#include <QRegularExpressionValidator>
#include <QTabWidget>

#include "core/DataModule1.h"
#include "pickers/Kivalaszt.h"
#include "platform/base/Dates.h"
#include "platform/db/DataSet.h"
#include "platform/ui/FieldBinding.h"

namespace dv {

void LimitToNumber(ValueLineEdit* edit, int digits, bool decimals) {
    edit->setMaxLength(digits);
    // Accepts digits only, or with decimals one '.' or ',' followed by any number of digits;
    // "12,5" and "12." pass, while "-3" and ",5" do not.
    const QString pattern = decimals ? QStringLiteral("\\d+([.,]\\d*)?") : QStringLiteral("\\d+");
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
}

void SetPagesEditable(QTabWidget* pages, bool editable) {
    for (int i = 0; i < pages->count(); ++i) pages->widget(i)->setEnabled(editable);
    // Returns to the first page each time editing is switched on or off.
    pages->setCurrentIndex(0);
}

void TrimFields(DataSet& dataSet, const QStringList& fields) {
    for (const QString& name : fields) {
        Field& field = dataSet.fieldByName(name);
        const QString trimmed = field.asString().trimmed();
        // Writes only a field whose text actually changes, so an already trimmed field is left
        // untouched.
        if (trimmed != field.asString()) field.setAsString(trimmed);
    }
}

bool DateFieldBinding::setText(const QString& text) {
    const std::optional<DateTime> date = ParseDateText(text);
    if (!date) return false;
    // Text that isn't a date gives false and stores nothing; a date serial of 0 is stored as an
    // empty text, and any other date as its formatted text.
    return DataFieldBinding::setText(*date == 0 ? QString() : DateToTextOrEmpty(*date));
}

bool RunPickColumns(TDM1& dm, QWidget* owner, int kind, const QString& fieldA, int widthA, const QString& fieldB,
                    int widthB, const QString& fieldC, int widthC, int position) {
    TKivalasztForm form(DataModulePickListSources(dm), owner);
    form.KivalasztBeallit(kind, QString(), fieldA, widthA, fieldB, widthB, fieldC, widthC, position);
    form.exec();
    // Runs the dialog modally, then returns whatever ErtekAtad reports once it closes.
    return form.ErtekAtad();
}

}  // namespace dv
