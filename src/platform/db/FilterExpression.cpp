/*
 * Turns filter text into a tree of expression nodes and evaluates that tree against the current
 * row of a dataset. Tokenize splits the text into words, texts, numbers, operators and
 * parentheses, and ends the list with an End marker. Parser then builds Logic nodes for AND, OR
 * and NOT over Compare leaves by recursive descent, and parse returns the root. Each evaluate call
 * reads the field values from the dataset afresh, so one parsed tree serves every row.
 */
#include "platform/db/FilterExpression.h"

#include <vector>

#include "platform/db/DataSet.h"
#include "platform/db/EngineError.h"
#include "platform/db/Values.h"

namespace dv {

namespace {

struct Token {
    enum Kind { Ident, Text, Number, Op, LParen, RParen, End } kind;
    QString text;
};

// Every read failure ends here, carrying the whole filter text and the reason in one SqlError;
// being noreturn, no caller needs a value after it.
[[noreturn]] void Bad(const QString& text, const QString& why) {
    throw EngineError(EngineCode::SqlError, QStringLiteral("Hibás szűrőfeltétel: %1 (%2)").arg(text, why));
}

std::vector<Token> Tokenize(const QString& s) {
    std::vector<Token> out;
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const QChar q = c;
            QString t;
            ++i;
            while (true) {
                if (i >= s.size()) Bad(s, QStringLiteral("lezáratlan szöveg"));
                if (s[i] == q) {
                    // A doubled quote inside a quoted text stands for one quote, so 'O''Neil'
                    // gives the text O'Neil.
                    if (i + 1 < s.size() && s[i + 1] == q) {
                        t += q;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                t += s[i++];
            }
            // A double-quoted word is a field name; a single-quoted one a text.
            out.push_back({q == QLatin1Char('"') ? Token::Ident : Token::Text, t});
        } else if (c == QLatin1Char('[')) {
            // Square brackets take everything up to the next ']' as a field name, spaces included;
            // nothing escapes a ']' inside.
            const qsizetype e = s.indexOf(QLatin1Char(']'), i);
            if (e < 0) Bad(s, QStringLiteral("lezáratlan mezőnév"));
            out.push_back({Token::Ident, s.mid(i + 1, e - i - 1)});
            i = e + 1;
        } else if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('.')) && i + 1 < s.size() &&
                                   s[i + 1].isDigit())) {
            // A number may start with '-' or '.' only when a digit follows, and it runs over
            // digits and dots, so -12.5 is one token; the operand reader decides later whether it
            // is whole.
            qsizetype j = i + 1;
            while (j < s.size() && (s[j].isDigit() || s[j] == QLatin1Char('.')))
                ++j;
            out.push_back({Token::Number, s.mid(i, j - i)});
            i = j;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype j = i + 1;
            while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_')))
                ++j;
            out.push_back({Token::Ident, s.mid(i, j - i)});
            i = j;
        } else if (c == QLatin1Char('(')) {
            out.push_back({Token::LParen, QStringLiteral("(")});
            ++i;
        } else if (c == QLatin1Char(')')) {
            out.push_back({Token::RParen, QStringLiteral(")")});
            ++i;
        } else {
            // Two-character operators are tried before one-character ones so that '<=' is not read
            // as '<' then '='. '!=' is stored as '<>' so that evaluation meets only one spelling.
            static const char* ops[] = {"<>", "<=", ">=", "!=", "=", "<", ">"};
            bool found = false;
            for (const char* op : ops) {
                const QString o = QString::fromLatin1(op);
                if (s.mid(i, o.size()) == o) {
                    out.push_back({Token::Op, o == u"!=" ? QStringLiteral("<>") : o});
                    i += o.size();
                    found = true;
                    break;
                }
            }
            if (!found) Bad(s, QStringLiteral("váratlan jel: %1").arg(c));
        }
    }
    // The End token lets peek look one past the last real token without a bounds check.
    out.push_back({Token::End, QString()});
    return out;
}

struct Operand {
    enum Kind { FieldRef, Literal, Null } kind = Null;
    QString name;
    QVariant value;
};

class Compare : public FilterExpression {
public:
    Compare(Operand l, QString op, Operand r) : l_(std::move(l)), op_(std::move(op)), r_(std::move(r)) {}
    bool evaluate(const DataSet& ds, bool ci) const override {
        const Field* fieldSide = nullptr;
        QVariant a = resolve(ds, l_, &fieldSide);
        const Field* fieldSide2 = nullptr;
        QVariant b = resolve(ds, r_, &fieldSide2);
        // Literals take the stored form of the field they are compared with.
        bool prefix = false;
        // The prefix star counts only with the field on the left, a text literal on the right and
        // = or <>. For NAME = 'Kov*' the star is stripped, 'Kov' is converted to the field's
        // stored form, and the test becomes whether the stored value starts with it.
        if (fieldSide && r_.kind == Operand::Literal) {
            if (op_ == u"=" || op_ == u"<>") prefix = trailingStar(&b);
            b = fieldSide->toSearchValue(b);
        }
        // A literal on the left facing a field on the right is converted to that field's form too,
        // but a star there is not handled.
        if (fieldSide2 && l_.kind == Operand::Literal) a = fieldSide2->toSearchValue(a);
        if (prefix) {
            const QString x = a.toString(), y = b.toString();
            // A NULL field value never matches a prefix, so with <> the same test selects the NULL
            // rows as well.
            const bool m = !a.isNull() && x.startsWith(y, ci ? Qt::CaseInsensitive : Qt::CaseSensitive);
            return op_ == u"=" ? m : !m;
        }
        const int c = CompareValues(a, b, ci);
        if (op_ == u"=") return c == 0;
        if (op_ == u"<>") return c != 0;
        if (op_ == u"<") return c < 0;
        if (op_ == u"<=") return c <= 0;
        if (op_ == u">") return c > 0;
        // Only the six operators the tokenizer produces reach here, so what falls through is >=.
        return c >= 0;
    }

private:
    static bool trailingStar(QVariant* v) {
        if (v->typeId() != QMetaType::QString) return false;
        QString s = v->toString();
        if (!s.endsWith(QLatin1Char('*'))) return false;
        s.chop(1);
        *v = s;
        return true;
    }
    // The field is looked up by name on each call, and it is handed back through f so the caller
    // knows which side holds a field. A NULL operand gives an invalid QVariant.
    static QVariant resolve(const DataSet& ds, const Operand& o, const Field** f) {
        if (o.kind == Operand::FieldRef) {
            *f = &ds.fieldByName(o.name);
            return (*f)->storedValue();
        }
        return o.kind == Operand::Literal ? o.value : QVariant();
    }
    Operand l_;
    QString op_;
    Operand r_;
};

class Logic : public FilterExpression {
public:
    enum Kind { And, Or, Not };
    Logic(Kind k, std::unique_ptr<FilterExpression> a, std::unique_ptr<FilterExpression> b)
        : k_(k), a_(std::move(a)), b_(std::move(b)) {}
    bool evaluate(const DataSet& ds, bool ci) const override {
        // Not uses only a_, and b_ is null for it. And and Or skip b_ when a_ already decides the
        // result.
        if (k_ == Not) return !a_->evaluate(ds, ci);
        if (k_ == And) return a_->evaluate(ds, ci) && b_->evaluate(ds, ci);
        return a_->evaluate(ds, ci) || b_->evaluate(ds, ci);
    }

private:
    Kind k_;
    std::unique_ptr<FilterExpression> a_, b_;
};

class Parser {
public:
    Parser(const QString& text) : text_(text), toks_(Tokenize(text)) {}
    std::unique_ptr<FilterExpression> parseAll() {
        auto e = parseOr();
        // The whole text must be consumed, so 'A=1 B=2' fails here at B.
        if (peek().kind != Token::End) Bad(text_, QStringLiteral("fölösleges rész: %1").arg(peek().text));
        return e;
    }

private:
    const Token& peek() const { return toks_[pos_]; }
    bool keyword(const char* kw) const {
        return peek().kind == Token::Ident &&
               peek().text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
    }
    // Precedence comes from the nesting of the calls: OR over AND over NOT and parentheses, each
    // loop grouping to the left. So 'a=1 or b=2 and c=3' reads as a=1 or (b=2 and c=3).
    std::unique_ptr<FilterExpression> parseOr() {
        auto l = parseAnd();
        while (keyword("or")) {
            ++pos_;
            l = std::make_unique<Logic>(Logic::Or, std::move(l), parseAnd());
        }
        return l;
    }
    std::unique_ptr<FilterExpression> parseAnd() {
        auto l = parseNot();
        while (keyword("and")) {
            ++pos_;
            l = std::make_unique<Logic>(Logic::And, std::move(l), parseNot());
        }
        return l;
    }
    std::unique_ptr<FilterExpression> parseNot() {
        if (keyword("not")) {
            ++pos_;
            // NOT calls itself, so 'not not a=1' nests two Not nodes around one comparison.
            return std::make_unique<Logic>(Logic::Not, parseNot(), nullptr);
        }
        if (peek().kind == Token::LParen) {
            ++pos_;
            auto e = parseOr();
            if (peek().kind != Token::RParen) Bad(text_, QStringLiteral("hiányzó zárójel"));
            ++pos_;
            return e;
        }
        // Anything else must be a single comparison of operand, operator and operand, so a bare
        // field name with no operator is rejected.
        Operand l = operand();
        if (peek().kind != Token::Op) Bad(text_, QStringLiteral("hiányzó összehasonlítás"));
        const QString op = toks_[pos_++].text;
        Operand r = operand();
        return std::make_unique<Compare>(std::move(l), op, std::move(r));
    }
    Operand operand() {
        const Token t = toks_[pos_];
        Operand o;
        switch (t.kind) {
            case Token::Ident:
                ++pos_;
                // The word null, in any case, gives the Null operand rather than a field named
                // null.
                if (t.text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) return o;
                o.kind = Operand::FieldRef;
                o.name = t.text;
                return o;
            case Token::Text:
                ++pos_;
                o.kind = Operand::Literal;
                o.value = t.text;
                return o;
            case Token::Number: {
                ++pos_;
                o.kind = Operand::Literal;
                bool ok = false;
                const qint64 n = t.text.toLongLong(&ok);
                // Whole numbers stay 64-bit integers; text such as 12.5 fails toLongLong and is
                // read as a double.
                o.value = ok ? QVariant(n) : QVariant(t.text.toDouble());
                return o;
            }
            default:
                // End, operators and parentheses cannot begin an operand. Bad throws, so control
                // never leaves the switch without a return.
                Bad(text_, QStringLiteral("hiányzó érték"));
        }
    }
    QString text_;
    std::vector<Token> toks_;
    size_t pos_ = 0;
};

}  // namespace

std::unique_ptr<FilterExpression> FilterExpression::parse(const QString& text) {
    return Parser(text).parseAll();
}

}  // namespace dv
