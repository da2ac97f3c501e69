/*
 * Splits SQL text into tokens without running it. Comments and whitespace are dropped, quoted
 * literals and names keep their unescaped contents, and words are lower-cased. Every statement
 * that holds a token is counted. tableOfSelect and withDefaultOrder both work on these tokens and
 * track parenthesis depth, so that text inside subqueries or calls does not count as a top-level
 * clause.
 */
#include "platform/remote/sqltext.h"

namespace Platform {

namespace {
// '$' counts as part of a word, so a name such as a$b stays one Word token.
bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}
} // namespace

SqlTokens tokenizeSql(const QString& sql) {
    SqlTokens result;
    const qsizetype n = sql.size();
    bool statementHasToken = false;
    qsizetype i = 0;
    // The token's start is read from i when add is called, so every branch calls add before it
    // moves i past the token.
    auto add = [&](SqlToken::Kind kind, const QString& text, qsizetype end) {
        result.tokens.append({kind, text, i, end});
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
            // A block comment without its closing marks the text as unterminated and ends the
            // scan, keeping the tokens found so far.
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            if (end < 0) {
                result.unterminated = true;
                break;
            }
            i = end + 2;
        } else if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            // Brackets close with ']', and every other quote closes with itself.
            const QChar close = c == u'[' ? u']' : c;
            QString text;
            qsizetype j = i + 1;
            bool closed = false;
            while (j < n) {
                if (sql.at(j) == close) {
                    // A doubled closing quote stands for one quote inside the text: 'it''s' gives
                    // the literal it's. A doubled ']' is not an escape, so the first ']' closes
                    // the name.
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
                result.unterminated = true;
                break;
            }
            // Only single quotes make a Literal. Double quotes, backquotes and brackets make a
            // QuotedName.
            add(c == u'\'' ? SqlToken::Literal : SqlToken::QuotedName, text, j + 1);
            i = j + 1;
        } else if (c == u';') {
            // Empty statements are not counted: "select 1;;" counts as one statement.
            if (statementHasToken)
                ++result.statementCount;
            statementHasToken = false;
            ++i;
        } else if (c == u'?') {
            add(SqlToken::Parameter, QStringLiteral("?"), i + 1);
            ++i;
        } else if (c.isDigit()) {
            qsizetype j = i;
            // Letters and dots join the number, so 1.5e3 is one token, while 1e-5 splits at the
            // '-'.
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
        ++result.statementCount;
    return result;
}

QString tableOfSelect(const QString& sql) {
    const SqlTokens t = tokenizeSql(sql);
    const auto& tokens = t.tokens;
    // The first token must be the word select. A leading '(' or a comment-only text gives an empty
    // result.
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
            // When the FROM is followed by a subquery, as in FROM (select ...), the next token is
            // a Symbol and the result is empty.
            if (j >= tokens.size() ||
                (tokens.at(j).kind != SqlToken::Word && tokens.at(j).kind != SqlToken::QuotedName))
                return QString();
            // "schema.table": the last part names the table
            while (j + 2 < tokens.size() && tokens.at(j + 1).kind == SqlToken::Symbol &&
                   tokens.at(j + 1).text == u"." &&
                   (tokens.at(j + 2).kind == SqlToken::Word || tokens.at(j + 2).kind == SqlToken::QuotedName))
                j += 2;
            // For main."Items" the loop steps to the quoted name, which gives Items without its
            // quotes.
            return tokens.at(j).text;
        }
    }
    return QString();
}

QString withDefaultOrder(const QString& sql, const QString& orderBy) {
    // If any of these words appears at top level, the select keeps its own shape and the text is
    // returned unchanged.
    static const QStringList kOwnShape{QStringLiteral("order"),  QStringLiteral("group"),
                                       QStringLiteral("union"),  QStringLiteral("intersect"),
                                       QStringLiteral("except"), QStringLiteral("distinct"),
                                       QStringLiteral("having")};
    // These count only when called, and at any depth: count(*) inside a subquery also leaves the
    // text unchanged.
    static const QStringList kAggregates{QStringLiteral("count"), QStringLiteral("sum"),
                                         QStringLiteral("min"), QStringLiteral("max"), QStringLiteral("avg")};
    // The first top-level word of these marks where ORDER BY has to go, ahead of the tail clauses.
    static const QStringList kTail{QStringLiteral("limit"), QStringLiteral("offset"), QStringLiteral("for"),
                                   QStringLiteral("fetch")};
    const SqlTokens t = tokenizeSql(sql);
    // A statement count of one ensures that tokens exist, so first() is valid.
    if (t.statementCount != 1 || t.tokens.first().text != u"select")
        return sql;
    int depth = 0;
    qsizetype insertAt = -1;
    for (qsizetype i = 0; i < t.tokens.size(); ++i) {
        const SqlToken& tok = t.tokens.at(i);
        if (tok.kind == SqlToken::Symbol) {
            depth += tok.text == u"(" ? 1 : tok.text == u")" ? -1 : 0;
            continue;
        }
        if (tok.kind != SqlToken::Word)
            continue;
        // A call is a word followed directly by '(', so a column named sum that is not called does
        // not count.
        const bool call = i + 1 < t.tokens.size() && t.tokens.at(i + 1).text == u"(";
        if (kAggregates.contains(tok.text) && call)
            return sql;
        if (depth == 0 && kOwnShape.contains(tok.text))
            return sql;
        if (depth == 0 && insertAt < 0 && kTail.contains(tok.text))
            insertAt = tok.pos;
    }
    if (insertAt >= 0)
        return sql.left(insertAt) + QStringLiteral("ORDER BY ") + orderBy + u' ' + sql.mid(insertAt);
    QString body = sql;
    // Trailing spaces and semicolons are trimmed before appending: "select * from t; " becomes
    // "select * from t ORDER BY id".
    while (!body.isEmpty() && (body.back().isSpace() || body.back() == u';'))
        body.chop(1);
    return body + QStringLiteral(" ORDER BY ") + orderBy;
}

} // namespace Platform
