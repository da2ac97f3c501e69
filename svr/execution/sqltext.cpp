/*
 * Splits SQL text into tokens (words lowercased, quoted names and literals unquoted, numbers, '?'
 * parameters, single symbols), each with its start and end offset, while counting statements and
 * noting a comment or quote left open. The queries read a select's table and its shape; the
 * with... methods splice an ORDER BY or an extra ordering term in at the end of the select's
 * clauses and carry the tokens over with shifted offsets, so the result can be queried without a
 * fresh scan.
 */
#include "svr/execution/sqltext.h"

#include <algorithm>

namespace Sedran {

namespace {
// '$' is part of a word, so "$1" is a Word; only '?' makes a Parameter.
bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}
} // namespace

SqlText::SqlText(const QString& sql) : m_text(sql) {
    const qsizetype n = sql.size();
    bool statementHasToken = false;
    qsizetype i = 0;
    // Records the token from the current i, so each branch calls it before moving i past the
    // token.
    auto add = [&](SqlToken::Kind kind, const QString& text, qsizetype end) {
        m_tokens.append({kind, text, i, end});
        statementHasToken = true;
    };
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            while (i < n && sql.at(i) != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            if (end < 0) {
                // An open comment ends the scan; the tokens read so far stay, and selectShape
                // refuses the text.
                m_unterminated = true;
                break;
            }
            i = end + 2;
        } else if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? u']' : c;
            QString text;
            qsizetype j = i + 1;
            bool closed = false;
            while (j < n) {
                if (sql.at(j) == close) {
                    // A doubled closing quote is one quote in the text: 'it''s' gives the literal
                    // it's; inside brackets ']' always closes.
                    if (close != u']' && j + 1 < n && sql.at(j + 1) == close) {
                        text += close;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                text += sql.at(j++);
            }
            if (!closed) {
                m_unterminated = true;
                break;
            }
            // Single quotes give a Literal; double quotes, backticks and brackets a QuotedName,
            // whose case is kept while a Word is lowered.
            add(c == u'\'' ? SqlToken::Literal : SqlToken::QuotedName, text, j + 1);
            i = j + 1;
        } else if (c == u';') {
            // Empty statements do not count: "select 1;;" is one statement, "select 1; select 2"
            // two, the last counted after the loop.
            if (statementHasToken)
                ++m_statementCount;
            statementHasToken = false;
            ++i;
        } else if (c == u'?') {
            add(SqlToken::Parameter, QStringLiteral("?"), i + 1);
            ++i;
        } else if (c.isDigit()) {
            qsizetype j = i;
            // Letters and dots stay in the number: "3.14", "1e5" and "0x1F" are one token each.
            while (j < n && (sql.at(j).isLetterOrNumber() || sql.at(j) == u'.'))
                ++j;
            add(SqlToken::Number, sql.mid(i, j - i), j);
            i = j;
        } else if (isWordChar(c)) {
            qsizetype j = i;
            while (j < n && isWordChar(sql.at(j)))
                ++j;
            add(SqlToken::Word, sql.mid(i, j - i).toLower(), j);
            i = j;
        } else {
            add(SqlToken::Symbol, QString(c), i + 1);
            ++i;
        }
    }
    if (statementHasToken)
        ++m_statementCount;
}

qsizetype SqlText::placeholderCount() const {
    return std::count_if(m_tokens.cbegin(), m_tokens.cend(),
                         [](const SqlToken& t) { return t.kind == SqlToken::Parameter; });
}

QString SqlText::tableOfSelect() const {
    const auto& tokens = m_tokens;
    // Only a text that starts with the word select; the first from outside parentheses then names
    // the table, and a subquery after it names none.
    if (tokens.isEmpty() || tokens.first().kind != SqlToken::Word || tokens.first().text != u"select")
        return QString();
    int depth = 0;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const SqlToken& tok = tokens.at(i);
        if (tok.kind == SqlToken::Symbol && tok.text == u"(")
            ++depth;
        else if (tok.kind == SqlToken::Symbol && tok.text == u")")
            --depth;
        else if (depth == 0 && tok.kind == SqlToken::Word && tok.text == u"from") {
            qsizetype j = i + 1;
            if (j >= tokens.size() ||
                (tokens.at(j).kind != SqlToken::Word && tokens.at(j).kind != SqlToken::QuotedName))
                return QString();
            // "schema.table": the last part names the table
            while (j + 2 < tokens.size() && tokens.at(j + 1).kind == SqlToken::Symbol &&
                   tokens.at(j + 1).text == u"." &&
                   (tokens.at(j + 2).kind == SqlToken::Word || tokens.at(j + 2).kind == SqlToken::QuotedName))
                j += 2;
            // "select a from main.items where ..." gives "items"; a quoted name keeps its case.
            return tokens.at(j).text;
        }
    }
    return QString();
}

SqlText::SelectShape SqlText::selectShape() const {
    static const QStringList kOwnShape{QStringLiteral("group"),     QStringLiteral("union"),
                                       QStringLiteral("intersect"), QStringLiteral("except"),
                                       QStringLiteral("distinct"),  QStringLiteral("having")};
    static const QStringList kAggregates{QStringLiteral("count"), QStringLiteral("sum"),
                                         QStringLiteral("min"), QStringLiteral("max"), QStringLiteral("avg")};
    static const QStringList kTail{QStringLiteral("limit"), QStringLiteral("offset"), QStringLiteral("for"),
                                   QStringLiteral("fetch")};
    // The words after which a comma no longer lists tables.
    static const QStringList kAfterTables{QStringLiteral("where"), QStringLiteral("order")};
    SelectShape shape;
    // The statement count is tested first, so first() is only reached on a text with tokens.
    if (m_statementCount != 1 || m_unterminated || m_tokens.first().text != u"select")
        return shape;
    int depth = 0;
    bool inTables = false;
    for (qsizetype i = 0; i < m_tokens.size(); ++i) {
        const SqlToken& tok = m_tokens.at(i);
        if (tok.kind == SqlToken::Symbol) {
            depth += tok.text == u"(" ? 1 : tok.text == u")" ? -1 : 0;
            // A top-level comma between from and the next where, order or tail word lists a second
            // table, as a join does.
            if (depth == 0 && inTables && tok.text == u",")
                shape.oneTable = false;
            continue;
        }
        if (tok.kind != SqlToken::Word)
            continue;
        const bool call = i + 1 < m_tokens.size() && m_tokens.at(i + 1).text == u"(";
        // An aggregate call at any depth, or a grouping, set operation or distinct at the top
        // level, returns with plainRows unset.
        if (kAggregates.contains(tok.text) && call)
            return shape;
        if (depth != 0)
            continue;
        if (kOwnShape.contains(tok.text))
            return shape;
        if (tok.text == u"from")
            inTables = true;
        else if (kAfterTables.contains(tok.text) || kTail.contains(tok.text))
            inTables = false;
        if (tok.text == u"join")
            shape.oneTable = false;
        if (tok.text == u"order")
            shape.ownOrder = true;
        // The first top-level limit, offset, for or fetch marks where an ORDER BY goes: in "select
        // * from t limit 5", the end of "t".
        if (shape.clauseEnd < 0 && kTail.contains(tok.text) && i > 0)
            shape.clauseEnd = m_tokens.at(i - 1).end;
    }
    shape.plainRows = true;
    return shape;
}

SqlText SqlText::withAtClauseEnd(const SelectShape& shape, const QString& fragment) const {
    // Inserted before the tail, nothing removed, so the space before it stays: "select * from t
    // ORDER BY id limit 5".
    if (shape.clauseEnd >= 0)
        return spliced(shape.clauseEnd, 0, fragment);
    // Without a tail, everything after the last token is replaced, a trailing ';' or line comment
    // with it, since a comment left there would swallow the fragment.
    const qsizetype last = m_tokens.last().end;
    return spliced(last, m_text.size() - last, fragment);
}

SqlText SqlText::withDefaultOrder(const QString& orderBy) const {
    const SelectShape shape = selectShape();
    if (!shape.plainRows || shape.ownOrder)
        return *this;
    return withAtClauseEnd(shape, QStringLiteral(" ORDER BY ") + orderBy);
}

SqlText SqlText::withTiesOrderedBy(const QString& orderBy) const {
    const SelectShape shape = selectShape();
    // Only a one-table select that orders already gets the extra term: "... order by name" becomes
    // "... order by name, id".
    if (!shape.plainRows || !shape.ownOrder || !shape.oneTable)
        return *this;
    return withAtClauseEnd(shape, QStringLiteral(", ") + orderBy);
}

SqlText SqlText::spliced(qsizetype at, qsizetype removed, const QString& fragment) const {
    const SqlText added(fragment);
    const qsizetype shift = fragment.size() - removed;
    SqlText result;
    result.m_text = m_text.left(at) + fragment + m_text.mid(at + removed);
    result.m_statementCount = m_statementCount;
    for (const SqlToken& t : m_tokens) {
        // Tokens before the splice keep their offsets, the fragment's move up by at, those after
        // the removed span move by the length difference, and those inside it are dropped; the
        // statement count stays the original's.
        if (t.pos >= at)
            break;
        result.m_tokens.append(t);
    }
    for (SqlToken t : added.m_tokens) {
        t.pos += at;
        t.end += at;
        result.m_tokens.append(t);
    }
    for (SqlToken t : m_tokens) {
        if (t.pos < at + removed)
            continue;
        t.pos += shift;
        t.end += shift;
        result.m_tokens.append(t);
    }
    return result;
}

} // namespace Sedran
