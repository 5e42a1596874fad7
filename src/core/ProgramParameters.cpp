#include "core/ProgramParameters.h"

#include <QFileInfo>
#include <exception>
#include <functional>

#include "core/EngineSetup.h"
#include "core/Paths.h"
#include "platform/db/EngineConfig.h"
#include "platform/db/EngineError.h"
#include "platform/db/Paths.h"
#include "platform/prompt/Prompt.h"

namespace dv {

namespace {

QString ErrorText(const std::exception& e) {
    if (const auto* ee = dynamic_cast<const EngineError*>(&e)) return ee->message();
    return QString::fromUtf8(e.what());
}

ParameterItem Read(const QString& label, const QString& failureLabel, const std::function<QString()>& read) {
    ParameterItem item{label, failureLabel, QString(), true, QString()};
    try {
        item.value = read();
    } catch (const std::exception& e) {
        item.readable = false;
        item.value = QStringLiteral("nem hozzáférhető");
        item.error = ErrorText(e);
    }
    return item;
}

QString YesNo(bool b) {
    return b ? QStringLiteral("IGEN") : QStringLiteral("NEM");
}

}  // namespace

std::vector<ParameterItem> ReadProgramParameters() {
    std::vector<ParameterItem> items;
    items.push_back(Read(QStringLiteral("2. BDE verzió : "), QStringLiteral("2. BDE verzió : "),
                         [] { return QString::number(kEngineVersion); }));
    items.push_back(
        Read(QStringLiteral("3. Alias : "), QStringLiteral("3. Alias"), [] { return CurrentAlias(); }));
    items.push_back(Read(QStringLiteral("4. Alias létezik : "), QStringLiteral("4. Alias létezik"),
                         [] { return YesNo(EngineConfig::load().isAlias(CurrentAlias())); }));
    items.push_back(Read(QStringLiteral("5. Alias PATH : "), QStringLiteral("5. Alias PATH"),
                         [] { return AliasPath(CurrentAlias()); }));
    items.push_back(Read(QStringLiteral("6. Előző évi Alias : "), QStringLiteral("6. Előző évi Alias"),
                         [] { return PreviousAlias(); }));
    items.push_back(Read(QStringLiteral("7. Előző évi Alias létezik : "),
                         QStringLiteral("7. Előző évi Alias létezik"),
                         [] { return YesNo(EngineConfig::load().isAlias(PreviousAlias())); }));
    items.push_back(Read(QStringLiteral("8. Előző évi Alias PATH : "),
                         QStringLiteral("8. Előző évi Alias PATH"),
                         [] { return AliasPath(PreviousAlias()); }));
    // Our engine keeps its private files in the home folder and its shared configuration beside it.
    items.push_back(Read(QStringLiteral("9. PrivateDir : "), QStringLiteral("9. PrivateDir"),
                         [] { return HomeFolder(); }));
    items.push_back(Read(QStringLiteral("10. NetFileDir : "), QStringLiteral("10. NetFileDir"),
                         [] { return QFileInfo(EngineConfigPath()).absolutePath(); }));
    return items;
}

QString ParameterDisplayText(const std::vector<ParameterItem>& items) {
    QStringList parts;
    for (const ParameterItem& item : items)
        parts << item.label + item.value;
    return parts.join(QStringLiteral("\n\n"));
}

QString ParameterFailureText(const ParameterItem& item) {
    return QLatin1Char('"') + item.failureLabel + QStringLiteral("\" paraméter nem hozzáférhető") +
           QLatin1Char('\n') + item.error;
}

void ShowProgramParameters() {
    const std::vector<ParameterItem> items = ReadProgramParameters();
    for (const ParameterItem& item : items)
        if (!item.readable) ShowError(ParameterFailureText(item), QStringLiteral("Üzenetkezelő"));
    ShowMessage(ParameterDisplayText(items));
}

}  // namespace dv
