#include "dataservice/StoredText.h"

#include "core/FixedWidth.h"
#include "platform/text/CodePage.h"

namespace dv {

namespace {

bool IsControl(char16_t u) {
    return u < 0x20 || u == 0x7F;
}

}  // namespace

QString EmployeeOwner(const QString& number, const QString& name) {
    QString shown = TrimBlanks(name);
    for (QChar& c : shown)
        if (IsControl(c.unicode())) c = QLatin1Char(' ');
    return TrimBlanks(number) + QLatin1Char(' ') + shown;
}

QString CompanyOwner() {
    return QStringLiteral("A cég");
}

char16_t FirstControlCharacter(const QString& text) {
    for (const QChar c : text)
        if (IsControl(c.unicode())) return c.unicode();
    return 0;
}

QString ControlCharacterRefusal(const QString& owner, const QString& caption, char16_t character) {
    return QStringLiteral("%1: a(z) %2 vezérlőkaraktert (#%3) tartalmaz, ezért nem kerülhet a fájlba.")
        .arg(owner, caption)
        .arg(int(character));
}

QString CodePageRefusal(const QString& owner, const QString& caption, char32_t codePoint) {
    return QStringLiteral("%1: a(z) %2 „%3” karakterét a fájl kódlapja nem tudja leírni.")
        .arg(owner, caption, QString::fromUcs4(&codePoint, 1));
}

QString StoredTextProblem(const QString& text, const QString& owner, const QString& caption) {
    const char16_t c = FirstControlCharacter(text);
    return c == 0 ? QString() : ControlCharacterRefusal(owner, caption, c);
}

StoredTextRefused::StoredTextRefused(const QStringList& problems)
    : std::runtime_error(problems.join(QLatin1Char('\n')).toStdString()), problems_(problems) {}

void CheckStoredText(const QString& text, const QString& owner, const QString& caption) {
    const QString problem = StoredTextProblem(text, owner, caption);
    if (!problem.isEmpty()) throw StoredTextRefused({problem});
}

QByteArray StoredText852(const QString& text, std::uint16_t width, const QString& pad, std::uint8_t align,
                         const QString& owner, const QString& caption) {
    CheckStoredText(text, owner, caption);
    try {
        return FixWidthText852(text, width, pad, align);
    } catch (const EncodingError& e) {
        throw StoredTextRefused({CodePageRefusal(owner, caption, e.codePoint())});
    }
}

}  // namespace dv
