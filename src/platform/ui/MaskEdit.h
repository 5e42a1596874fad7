#pragma once
// An edit with an edit mask of the form "<mask>;<save literals>;<blank>", such as "999;0; " or
// "9999/99/99;1;_". Mask characters: 0 required digit, 9 optional digit, # optional digit or sign,
// L/l required/optional letter, A/a required/optional letter or digit, C/c required/optional any
// character, > upper case, < lower case, <> no case change, \ the next character is a literal,
// / the date separator ".", _ a literal blank; every other character is a literal. With save-literals
// 1 the value holds the literals and a blank for each empty position; with 0 it holds only what was
// typed. The blank is the character shown in an empty position (default "_").

#include <QChar>
#include <QString>
#include <QVector>

#include "platform/ui/FieldBinding.h"

namespace dv {

struct EditMask {
    struct Position {
        bool literal = false;
        bool required = false;
        QChar ch;  // the literal's character
    };
    QString qtMask;  // the same mask in Qt's input-mask notation
    QVector<Position> positions;
    bool saveLiterals = true;
    QChar blank = QLatin1Char('_');
};

EditMask ParseEditMask(const QString& mask);

class MaskEdit : public ValueLineEdit {
    Q_OBJECT
public:
    explicit MaskEdit(QWidget* parent = nullptr);
    explicit MaskEdit(const QString& editMask, QWidget* parent = nullptr);

    void setEditMask(const QString& editMask);
    QString editMask() const { return editMask_; }

    // The value as the mask's save-literals flag defines it (see above); without a mask the text.
    QString value() const;
    void setValue(const QString& value);
    // No position filled.
    bool isBlank() const;
    // Every required position filled.
    bool isComplete() const;

    QString valueText() const override { return value(); }
    void setValueText(const QString& value) override { setValue(value); }

protected:
    const EditMask& mask() const { return parsed_; }
    // Entering the field by keyboard (or being sent back to it) selects it all, so typing replaces.
    void focusInEvent(QFocusEvent* event) override;

private:
    QString editMask_;
    EditMask parsed_;
};

}  // namespace dv
