#pragma once
// Stored texts on their way into the files handed to banks, pension funds and the pension insurance.
// The input layer refuses a control character (a TAB, a line break) in a name or an address, but one
// can still stand in the database: put there by an outside edit, or brought in by a taken-over or a
// restored database. In a fixed-width record it would shift every later field, and a fund's program
// reads it as another value; so no file carries one. Such a text is refused, as is a character the
// file's code page cannot hold, in the one wording every writer uses, "<whose>: a(z) <caption> ...",
// so that the clerk knows whose data to mend and which field.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <stdexcept>

namespace dv {

// Whose data it is, as the refusals name it: the employee's number and name ("12345678901 Kovács
// Ádám"), a control character of the name shown as a blank.
QString EmployeeOwner(const QString& number, const QString& name);
// The company's own data: "A cég".
QString CompanyOwner();

// The first control character of the text (a character below 32, or DEL), 0 when it has none.
char16_t FirstControlCharacter(const QString& text);

// "<owner>: a(z) <caption> vezérlőkaraktert (#9) tartalmaz, ezért nem kerülhet a fájlba."
QString ControlCharacterRefusal(const QString& owner, const QString& caption, char16_t character);
// "<owner>: a(z) <caption> „<character>” karakterét a fájl kódlapja nem tudja leírni."
QString CodePageRefusal(const QString& owner, const QString& caption, char32_t codePoint);

// The refusal of a text that holds a control character, "" when the text may go into a file.
QString StoredTextProblem(const QString& text, const QString& owner, const QString& caption);

// Texts a file cannot carry; one line per problem, each naming its owner and field.
class StoredTextRefused : public std::runtime_error {
public:
    explicit StoredTextRefused(const QStringList& problems);
    const QStringList& problems() const { return problems_; }
    QString text() const { return problems_.join(QLatin1Char('\n')); }

private:
    QStringList problems_;
};

// Throws StoredTextRefused when the text holds a control character.
void CheckStoredText(const QString& text, const QString& owner, const QString& caption);

// The text as a fixed-width field in code page 852 (FixWidthText852); a control character or a
// character the code page lacks throws StoredTextRefused naming the owner and the caption.
QByteArray StoredText852(const QString& text, std::uint16_t width, const QString& pad, std::uint8_t align,
                         const QString& owner, const QString& caption);

}  // namespace dv
