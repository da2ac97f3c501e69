/*
 * Parses a filter text into a tree of Nodes, binds that tree to a row layout, then tests rows
 * against it. Parser is recursive descent with one token of lookahead: `or` binds loosest, then
 * `and`, then `not` and parentheses, then a single condition. bind must run before matches,
 * because it is what gives field operands their column indexes and converts literals to their
 * fields' types. Evaluation compares texts by their text, with null read as "", and compares other
 * values with compareValues.
 */
#include "platform/dataset/filterexpression.h"

#include "platform/dataset/dataerror.h"
#include "platform/dataset/fieldvalue.h"

#include <QRegularExpression>

namespace Platform {

namespace {

// The keywords and, or, not, is, null and like are recognised in any case. Op carries the operator
// itself in Token::text.
enum class Tok { End, Name, Text, Number, LParen, RParen, Op, And, Or, Not, Is, Null, Like };

// One lexed token. text holds the bare name, the unquoted literal, the number's characters or the
// word as typed; End with empty text marks the end of the input.
struct Token {
    Tok kind = Tok::End;
    QString text;
};

} // namespace

// The comparison and operand types are nested rather than file-local: the node is a member type of
// FilterExpression, and GCC warns about a member type that holds file-local types once this file is compiled
// together with others.
struct FilterExpression::Node {
    // Both <> and != map to Ne.
    enum class Cmp { Eq, Ne, Lt, Le, Gt, Ge };
    struct Operand {
        // A name operand sets isField, and bind fills field from name. Otherwise literal is used;
        // the null keyword leaves it an invalid QVariant, which reads as null.
        bool isField = false;
        QString name;
        FilterExpression::FieldRef field;
        QVariant literal;
    };

    // And and Or use a and b, Not uses only a (b stays null), and the three leaf kinds use left
    // and right. negate serves only `is not null`, and pattern serves only Like, built by bind.
    enum Kind { And, Or, Not, Compare, IsNull, Like } kind = Compare;
    Cmp cmp = Cmp::Eq;
    bool negate = false;
    Operand left, right;
    std::unique_ptr<Node> a, b;
    QRegularExpression pattern;
};

namespace {

using Node = FilterExpression::Node;
using Cmp = Node::Cmp;
using Operand = Node::Operand;

// The message carries the detail first and then the whole filter text.
[[noreturn]] void syntaxError(const QString& text, const QString& detail) {
    throw DataError(QStringLiteral("过滤条件有误 (%1): %2").arg(detail, text));
}

class Parser {
public:
    // Reads the first token at once, so m_tok always holds the current token that has not been
    // consumed yet.
    explicit Parser(const QString& text) : m_text(text) { advance(); }

    // After the top-level expression the whole text must be used up, so "a = 1 )" fails on the
    // extra ')'.
    std::unique_ptr<Node> parse() {
        auto node = parseOr();
        if (m_tok.kind != Tok::End)
            syntaxError(m_text, QStringLiteral("多余的 '%1'").arg(m_tok.text));
        return node;
    }

private:
    // Skips blanks and reads the single token at m_pos. At the end of the text m_tok stays End
    // with empty text.
    void advance() {
        const QString& s = m_text;
        while (m_pos < s.size() && s[m_pos].isSpace())
            ++m_pos;
        m_tok = Token();
        if (m_pos >= s.size())
            return;
        const QChar c = s[m_pos];
        if (c == u'(' || c == u')') {
            m_tok = {c == u'(' ? Tok::LParen : Tok::RParen, QString(c)};
            ++m_pos;
        } else if (c == u'\'') {
            QString value;
            ++m_pos;
            for (;;) {
                if (m_pos >= s.size())
                    syntaxError(m_text, QStringLiteral("引号不配对"));
                if (s[m_pos] == u'\'') {
                    // A doubled quote stands for one quote, so 'it''s' reads as it's. A single
                    // quote closes the literal.
                    if (m_pos + 1 < s.size() && s[m_pos + 1] == u'\'') {
                        value.append(u'\'');
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                value.append(s[m_pos++]);
            }
            m_tok = {Tok::Text, value};
        } else if (c == u'[') {
            // The name is everything up to the first ']', spaces and keywords included, so [and]
            // and [库 存] are field names.
            const qsizetype end = s.indexOf(u']', m_pos);
            if (end < 0)
                syntaxError(m_text, QStringLiteral("方括号不配对"));
            m_tok = {Tok::Name, s.mid(m_pos + 1, end - m_pos - 1)};
            m_pos = end + 1;
        } else if (QStringLiteral("<>=!").contains(c)) {
            QString op(c);
            ++m_pos;
            // Takes a second character for "<=", ">=", "<>", "!=" and also "=="; a lone '!' is
            // refused below. "==" gets through here but is not in the operator table, so
            // parseCondition refuses it.
            if (m_pos < s.size() && (s[m_pos] == u'=' || (c == u'<' && s[m_pos] == u'>')))
                op.append(s[m_pos++]);
            if (op == QStringLiteral("!"))
                syntaxError(m_text, QStringLiteral("未知的运算符 '!'"));
            m_tok = {Tok::Op, op};
        } else if (c.isDigit() ||
                   ((c == u'-' || c == u'.') && m_pos + 1 < s.size() && s[m_pos + 1].isDigit())) {
            // A number starts with a digit, or with '-' or '.' followed by a digit. Digits and
            // points are gathered unchecked, so "1.2.3" becomes one token that parseOperand
            // rejects.
            const qsizetype start = m_pos++;
            while (m_pos < s.size() && (s[m_pos].isDigit() || s[m_pos] == u'.'))
                ++m_pos;
            m_tok = {Tok::Number, s.mid(start, m_pos - start)};
        } else if (c.isLetterOrNumber() || c == u'_') {
            const qsizetype start = m_pos;
            while (m_pos < s.size() && (s[m_pos].isLetterOrNumber() || s[m_pos] == u'_'))
                ++m_pos;
            const QString word = s.mid(start, m_pos - start);
            const QString lower = word.toLower();
            Tok kind = Tok::Name;
            if (lower == u"and")
                kind = Tok::And;
            else if (lower == u"or")
                kind = Tok::Or;
            else if (lower == u"not")
                kind = Tok::Not;
            else if (lower == u"is")
                kind = Tok::Is;
            else if (lower == u"null")
                kind = Tok::Null;
            else if (lower == u"like")
                kind = Tok::Like;
            m_tok = {kind, word};
        } else {
            syntaxError(m_text, QStringLiteral("无法识别的字符 '%1'").arg(c));
        }
    }

    // Not also comes through here, with b null.
    std::unique_ptr<Node> binary(Node::Kind kind, std::unique_ptr<Node> a, std::unique_ptr<Node> b) {
        auto node = std::make_unique<Node>();
        node->kind = kind;
        node->a = std::move(a);
        node->b = std::move(b);
        return node;
    }

    // The loop makes the chain left-associative: "a=1 or b=2 or c=3" becomes Or(Or(a,b),c).
    // Because parseAnd sits below this, "x or y and z" becomes Or(x, And(y,z)).
    std::unique_ptr<Node> parseOr() {
        auto node = parseAnd();
        while (m_tok.kind == Tok::Or) {
            advance();
            node = binary(Node::Or, std::move(node), parseAnd());
        }
        return node;
    }

    std::unique_ptr<Node> parseAnd() {
        auto node = parseNot();
        while (m_tok.kind == Tok::And) {
            advance();
            node = binary(Node::And, std::move(node), parseNot());
        }
        return node;
    }

    // `not` takes only the next not-expression, parenthesis or condition, so "not a = 1 and b = 2"
    // is And(Not(a=1), b=2).
    std::unique_ptr<Node> parseNot() {
        if (m_tok.kind == Tok::Not) {
            advance();
            return binary(Node::Not, parseNot(), nullptr);
        }
        if (m_tok.kind == Tok::LParen) {
            advance();
            auto node = parseOr();
            if (m_tok.kind != Tok::RParen)
                syntaxError(m_text, QStringLiteral("缺少 ')'"));
            advance();
            return node;
        }
        return parseCondition();
    }

    // Consumes exactly one token. Every number literal starts as a double until bind converts it
    // to a field's type.
    Operand parseOperand() {
        Operand op;
        switch (m_tok.kind) {
        case Tok::Name:
            op.isField = true;
            op.name = m_tok.text;
            break;
        case Tok::Text:
            op.literal = m_tok.text;
            break;
        case Tok::Number: {
            bool ok = false;
            const double d = m_tok.text.toDouble(&ok);
            if (!ok)
                syntaxError(m_text, QStringLiteral("'%1' 不是有效的数值").arg(m_tok.text));
            op.literal = d;
            break;
        }
        case Tok::Null:
            break;
        default:
            syntaxError(m_text, m_tok.kind == Tok::End ? QStringLiteral("条件不完整")
                                                       : QStringLiteral("此处不应有 '%1'").arg(m_tok.text));
        }
        advance();
        return op;
    }

    // One operand followed by `is [not] null`, by `like` and a literal, or by a comparison
    // operator and a second operand. Either side of a comparison may be a field or a literal.
    std::unique_ptr<Node> parseCondition() {
        auto node = std::make_unique<Node>();
        node->left = parseOperand();
        if (m_tok.kind == Tok::Is) {
            advance();
            node->kind = Node::IsNull;
            if (m_tok.kind == Tok::Not) {
                node->negate = true;
                advance();
            }
            if (m_tok.kind != Tok::Null)
                syntaxError(m_text, QStringLiteral("'is' 之后应为 null"));
            advance();
            return node;
        }
        if (m_tok.kind == Tok::Like) {
            advance();
            node->kind = Node::Like;
            node->right = parseOperand();
            if (node->right.isField)
                syntaxError(m_text, QStringLiteral("like 之后应为文本"));
            return node;
        }
        if (m_tok.kind != Tok::Op)
            syntaxError(m_text, m_tok.kind == Tok::End ? QStringLiteral("缺少比较运算符")
                                                       : QStringLiteral("此处不应有 '%1'").arg(m_tok.text));
        // Built once, on first use.
        static const QHash<QString, Cmp> ops{{"=", Cmp::Eq}, {"<>", Cmp::Ne}, {"!=", Cmp::Ne},
                                             {"<", Cmp::Lt}, {"<=", Cmp::Le}, {">", Cmp::Gt},
                                             {">=", Cmp::Ge}};
        const auto it = ops.find(m_tok.text);
        if (it == ops.end())
            syntaxError(m_text, QStringLiteral("未知的运算符 '%1'").arg(m_tok.text));
        node->cmp = *it;
        advance();
        node->right = parseOperand();
        return node;
    }

    QString m_text;
    qsizetype m_pos = 0;
    Token m_tok;
};

// A resolver answer of nullopt turns into a DataError naming the field.
void bindOperand(Operand& op, const FilterExpression::Resolver& resolve) {
    if (!op.isField)
        return;
    const auto ref = resolve(op.name);
    if (!ref)
        throw DataError(QStringLiteral("过滤条件中的字段 '%1' 不存在").arg(op.name));
    op.field = *ref;
}

// A literal takes the type of the field it is compared with.
void convertLiteral(Operand& literal, const Operand& field) {
    // Only a literal facing a field is converted; two literals or two fields stay as they are. A
    // text that convertFieldValue cannot convert throws at bind time, not during matching.
    if (literal.isField || !field.isField)
        return;
    literal.literal = convertFieldValue(field.field.type, literal.literal);
}

// Children are bound first, and only the leaf kinds have operands to resolve.
void bindNode(Node& node, const FilterExpression::Resolver& resolve) {
    if (node.a)
        bindNode(*node.a, resolve);
    if (node.b)
        bindNode(*node.b, resolve);
    if (node.kind != Node::Compare && node.kind != Node::IsNull && node.kind != Node::Like)
        return;
    bindOperand(node.left, resolve);
    bindOperand(node.right, resolve);
    if (node.kind == Node::Compare) {
        // Converts in both directions, so the literal may stand on either side, as in "0 < 数量".
        convertLiteral(node.left, node.right);
        convertLiteral(node.right, node.left);
    } else if (node.kind == Node::Like) {
        QString re;
        for (const QChar c : valueToText(node.right.literal))
            re += c == u'%'   ? QStringLiteral(".*")
                  : c == u'_' ? QStringLiteral(".")
                              : QRegularExpression::escape(c);
        node.pattern.setPattern(QRegularExpression::anchoredPattern(re));
        node.pattern.setPatternOptions(QRegularExpression::DotMatchesEverythingOption);
    }
}

// A field counts as text by its declared type, a literal by holding a QString. After bind, a
// literal that faces a non-text field has already been converted, so it no longer counts as text.
bool isText(const Operand& op) {
    return op.isField ? op.field.type == FieldType::Text : op.literal.typeId() == QMetaType::QString;
}

// The static null lets an operand outside the row still return a reference. Such an operand
// includes a field with index -1 that was never bound.
const QVariant& operandValue(const Operand& op, const QVariantList& values) {
    static const QVariant null;
    if (!op.isField)
        return op.literal;
    return op.field.index >= 0 && op.field.index < values.size() ? values[op.field.index] : null;
}

bool holds(Cmp cmp, int c) {
    switch (cmp) {
    case Cmp::Eq:
        return c == 0;
    case Cmp::Ne:
        return c != 0;
    case Cmp::Lt:
        return c < 0;
    case Cmp::Le:
        return c <= 0;
    case Cmp::Gt:
        return c > 0;
    case Cmp::Ge:
        return c >= 0;
    }
    return false;
}

// And and Or short-circuit, so the right branch is not evaluated once the left one decides the
// result.
bool evaluate(const Node& node, const QVariantList& values) {
    switch (node.kind) {
    case Node::And:
        return evaluate(*node.a, values) && evaluate(*node.b, values);
    case Node::Or:
        return evaluate(*node.a, values) || evaluate(*node.b, values);
    case Node::Not:
        return !evaluate(*node.a, values);
    case Node::IsNull:
        // The null test flips when negate is set.
        return operandValue(node.left, values).isNull() != node.negate;
    case Node::Like:
        // The left value is matched as text, and a null reads as "", so it matches only 'like'
        // patterns that accept empty text.
        return node.pattern.match(valueToText(operandValue(node.left, values))).hasMatch();
    case Node::Compare:
        break;
    }
    const QVariant& l = operandValue(node.left, values);
    const QVariant& r = operandValue(node.right, values);
    // valueToText turns null into "", so a null text equals '' and sorts before any other text;
    // the comparison is case-sensitive.
    if (isText(node.left) || isText(node.right)) {
        const int c = QString::compare(valueToText(l), valueToText(r), Qt::CaseSensitive);
        return holds(node.cmp, c);
    }
    // With a non-text null, = holds only when both sides are null and <> only when exactly one is.
    // The orderings never hold, so 数量 > 0 is false when 数量 is null.
    if (l.isNull() || r.isNull()) {
        if (node.cmp == Cmp::Eq)
            return l.isNull() && r.isNull();
        return node.cmp == Cmp::Ne && l.isNull() != r.isNull();
    }
    return holds(node.cmp, compareValues(l, r));
}

} // namespace

// Parses at once, so a syntax error throws DataError from the constructor.
FilterExpression::FilterExpression(const QString& text) : m_root(Parser(text).parse()) {}

FilterExpression::~FilterExpression() = default;

// May throw part-way through, after some operands are already bound.
void FilterExpression::bind(const Resolver& resolve) {
    bindNode(*m_root, resolve);
}

// values is indexed by the FieldRef indexes that bind stored.
bool FilterExpression::matches(const QVariantList& values) const {
    return evaluate(*m_root, values);
}

} // namespace Platform
