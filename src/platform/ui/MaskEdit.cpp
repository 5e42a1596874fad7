#include "platform/ui/MaskEdit.h"

#include <QFocusEvent>

namespace dv {

namespace {
// Characters that mean something in a Qt input mask and must be escaped as literals.
bool IsQtMaskChar(QChar c) {
    static const QString meta = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{};");
    return meta.contains(c);
}
}  // namespace

EditMask ParseEditMask(const QString& text) {
    EditMask m;
    QString body = text;
    // "<mask>;<save>;<blank>": the blank may itself be a blank, so split from the right.
    const QStringList parts = text.split(QLatin1Char(';'));
    if (parts.size() >= 3) {
        body = parts.mid(0, parts.size() - 2).join(QLatin1Char(';'));
        m.saveLiterals = parts[parts.size() - 2] != QStringLiteral("0");
        if (!parts.last().isEmpty()) m.blank = parts.last()[0];
    } else if (parts.size() == 2) {
        body = parts[0];
        m.saveLiterals = parts[1] != QStringLiteral("0");
    }

    auto literal = [&m](QChar c) {
        m.positions.push_back({true, false, c});
        if (IsQtMaskChar(c)) m.qtMask += QLatin1Char('\\');
        m.qtMask += c;
    };
    auto input = [&m](QChar qt, bool required) {
        m.positions.push_back({false, required, QChar()});
        m.qtMask += qt;
    };
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        switch (c.unicode()) {
            case '0':
                input(QLatin1Char('9'), true);
                break;
            case '9':
                input(QLatin1Char('0'), false);
                break;
            case '#':
                input(QLatin1Char('#'), false);
                break;
            case 'L':
                input(QLatin1Char('A'), true);
                break;
            case 'l':
                input(QLatin1Char('a'), false);
                break;
            case 'A':
                input(QLatin1Char('N'), true);
                break;
            case 'a':
                input(QLatin1Char('n'), false);
                break;
            case 'C':
                input(QLatin1Char('X'), true);
                break;
            case 'c':
                input(QLatin1Char('x'), false);
                break;
            case '>':
                if (i + 1 < body.size() && body[i + 1] == QLatin1Char('<')) {
                    m.qtMask += QLatin1Char('!');
                    ++i;
                } else {
                    m.qtMask += QLatin1Char('>');
                }
                break;
            case '<':
                if (i + 1 < body.size() && body[i + 1] == QLatin1Char('>')) {
                    m.qtMask += QLatin1Char('!');
                    ++i;
                } else {
                    m.qtMask += QLatin1Char('<');
                }
                break;
            case '!':
                break;  // blank trimming has no meaning here: the value is built position by position
            case '\\':
                if (i + 1 < body.size()) literal(body[++i]);
                break;
            case '/':
                literal(QLatin1Char('.'));
                break;
            case '_':
                literal(QLatin1Char(' '));
                break;
            default:
                literal(c);
                break;
        }
    }
    m.qtMask += QLatin1Char(';');
    m.qtMask += m.blank;
    return m;
}

MaskEdit::MaskEdit(QWidget* parent) : ValueLineEdit(parent) {}

MaskEdit::MaskEdit(const QString& editMask, QWidget* parent) : ValueLineEdit(parent) {
    setEditMask(editMask);
}

void MaskEdit::setEditMask(const QString& editMask) {
    editMask_ = editMask;
    parsed_ = ParseEditMask(editMask);
    setInputMask(editMask.isEmpty() ? QString() : parsed_.qtMask);
}

QString MaskEdit::value() const {
    if (editMask_.isEmpty()) return text();
    const QString shown = displayText();
    QString result;
    for (qsizetype i = 0; i < parsed_.positions.size(); ++i) {
        const auto& p = parsed_.positions[i];
        const QChar c = i < shown.size() ? shown[i] : parsed_.blank;
        if (p.literal) {
            if (parsed_.saveLiterals) result += p.ch;
        } else if (c == parsed_.blank) {
            if (parsed_.saveLiterals) result += QLatin1Char(' ');
        } else {
            result += c;
        }
    }
    return result;
}

void MaskEdit::setValue(const QString& value) {
    if (editMask_.isEmpty()) {
        setText(value);
        return;
    }
    // Build the shown text position by position, so that a saved value keeps its gaps.
    QString shown;
    qsizetype next = 0;
    for (const auto& p : parsed_.positions) {
        if (p.literal) {
            shown += p.ch;
            if (parsed_.saveLiterals) ++next;
            continue;
        }
        QChar c = next < value.size() ? value[next] : QLatin1Char(' ');
        ++next;
        shown += c == QLatin1Char(' ') ? parsed_.blank : c;
    }
    setText(shown);
}

bool MaskEdit::isBlank() const {
    if (editMask_.isEmpty()) return text().isEmpty();
    const QString shown = displayText();
    for (qsizetype i = 0; i < parsed_.positions.size(); ++i)
        if (!parsed_.positions[i].literal && i < shown.size() && shown[i] != parsed_.blank) return false;
    return true;
}

void MaskEdit::focusInEvent(QFocusEvent* event) {
    ValueLineEdit::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason) selectAll();
}

bool MaskEdit::isComplete() const {
    return editMask_.isEmpty() || hasAcceptableInput();
}

}  // namespace dv
