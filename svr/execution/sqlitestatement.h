#pragma once
// A prepared SQLite statement run straight through SQLite's own interface: values bound from their
// QVariants without Qt's per-value bookkeeping, which costs more than the step itself for a row of a
// bill. Statements of other databases go through Qt's driver.

#include <QSqlQuery>
#include <QStringEncoder>
#include <QVarLengthArray>
#include <QVariantList>

#include <optional>

struct sqlite3_stmt;

namespace Sedran {

// The query's SQLite statement; null when it is not an SQLite statement or no longer prepared.
sqlite3_stmt* sqliteStatement(const QSqlQuery& query);

// The texts bound to a statement, in UTF-8, which the statement reads from here rather than from a copy of
// each of its own: this must outlive the statement's run.
class SqliteBoundTexts {
public:
    // The text for the placeholder `index`; bindTo binds every text added, after the last (adding one may
    // move the bytes of the others). Throws DataError.
    void add(int index, QStringView text);
    void bindTo(sqlite3_stmt* statement) const;

private:
    struct Text {
        int index;
        qsizetype start;
        qsizetype size;
    };
    QStringEncoder m_toUtf8{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    QVarLengthArray<char, 2048> m_bytes;
    QVarLengthArray<Text, 64> m_texts;
};

// Binds `values` from the first placeholder on, placeholders without a value to NULL, what the last run
// bound replaced; the texts from `texts`. Throws DataError.
void bindSqliteValues(sqlite3_stmt* statement, const QVariantList& values, SqliteBoundTexts& texts);
// The message of the statement's last failure, as the database's message of a failed query reads.
QString sqliteErrorMessage(sqlite3_stmt* statement);

// Runs a statement that returns no rows and gives the rows it changed; nothing when the query is not a
// prepared SQLite statement, or when it returns rows (it then runs through Qt, as a read does). The
// statement is left reset. Throws DataError with the database's message.
std::optional<qint64> runSqliteWrite(QSqlQuery& query, const QVariantList& values);

} // namespace Sedran
