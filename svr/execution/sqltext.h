#pragma once
// Reading a client's SQL text without running it: its words outside literals and comments, whether it
// holds more than one statement, its placeholders, and the table that a "select ... from <table>" reads.
// A request reads its text once into an SqlText, and every later step asks that.

#include <QList>
#include <QString>

namespace Sedran {

struct SqlToken {
    enum Kind { Word, QuotedName, Literal, Number, Symbol, Parameter };
    Kind kind;
    QString text;      // words lower-cased; quoted names without their quotes
    qsizetype pos = 0; // where the token starts in the text
    qsizetype end = 0; // just after it (after the closing quote of a literal or quoted name)
};

class SqlText {
public:
    explicit SqlText(const QString& text);

    const QString& text() const { return m_text; }
    const QList<SqlToken>& tokens() const { return m_tokens; }
    int statementCount() const { return m_statementCount; } // statements separated by ';' that hold any token
    bool unterminated() const { return m_unterminated; }    // a literal, quoted name or comment left open
    qsizetype placeholderCount() const;

    // The table after the first top-level FROM of a select, without schema or alias; empty when the text
    // is not such a select.
    QString tableOfSelect() const;
    // The select ordered by `orderBy` (a column name) when it sets no order of its own and returns plain
    // rows (no grouping, aggregate, DISTINCT or set operation); any other text unchanged.
    SqlText withDefaultOrder(const QString& orderBy) const;
    // The select with `orderBy` added as the last key of its own top-level ORDER BY, so that the rows its
    // order leaves tied come in that order, when it returns plain rows of one table (no join either); any
    // other text unchanged.
    SqlText withTiesOrderedBy(const QString& orderBy) const;

private:
    // What a select's order may be added to: see selectShape().
    struct SelectShape {
        bool plainRows = false;   // a single select without grouping, aggregate, DISTINCT or set operation
        bool ownOrder = false;    // it has a top-level ORDER BY
        bool oneTable = true;     // its FROM names one table, without a join
        qsizetype clauseEnd = -1; // where its clauses end before a top-level LIMIT, OFFSET, FOR or FETCH
    };
    SelectShape selectShape() const;
    // The text with `fragment` after its last clause: before a row limit, or else in place of what
    // follows the last token (blanks, the closing ';', a comment).
    SqlText withAtClauseEnd(const SelectShape& shape, const QString& fragment) const;

    SqlText() = default;
    // The text with `removed` characters at `at` replaced by `fragment`, whose tokens are read alone.
    SqlText spliced(qsizetype at, qsizetype removed, const QString& fragment) const;

    QString m_text;
    QList<SqlToken> m_tokens;
    int m_statementCount = 0;
    bool m_unterminated = false;
};

} // namespace Sedran
