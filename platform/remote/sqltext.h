#pragma once
// Reading a client's SQL text without running it: its words outside literals and comments, whether it
// holds more than one statement, and the table that a "select ... from <table>" reads.

#include <QString>
#include <QStringList>

namespace Platform {

struct SqlToken {
    enum Kind { Word, QuotedName, Literal, Number, Symbol, Parameter };
    Kind kind;
    QString text;      // words lower-cased; quoted names without their quotes
    qsizetype pos = 0; // where the token starts in the text
    qsizetype end = 0; // just after it (after the closing quote of a literal or quoted name)
};

struct SqlTokens {
    QList<SqlToken> tokens;
    int statementCount = 0;    // statements separated by ';' that hold any token
    bool unterminated = false; // a literal, quoted name or comment left open
};

SqlTokens tokenizeSql(const QString& sql);

// The table after the first top-level FROM of a select, without schema or alias; empty when the text
// is not such a select.
QString tableOfSelect(const QString& sql);

// The select ordered by `orderBy` when it sets no order of its own and returns plain rows (no grouping,
// aggregate, DISTINCT or set operation); any other text unchanged.
QString withDefaultOrder(const QString& sql, const QString& orderBy);

} // namespace Platform
