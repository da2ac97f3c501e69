#pragma once
// What the server's generic SQL asks of the database it runs on, where SQLite and PostgreSQL differ. Each
// database has one dialect class, the server's, which adds the statements that build its schema.

#include "platform/dataset/datapacket.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <optional>

namespace Sedran {

// What one statement of a call that carried several came to: the rows it returned (texts, or null), or
// the database's code and message of its failure. A call stops at the first statement that fails.
struct StatementOutcome {
    QList<QVariantList> rows;
    QString errorCode;
    QString errorText;
    bool failed() const { return !errorCode.isEmpty() || !errorText.isEmpty(); }
};

class QueryDialect {
public:
    virtual ~QueryDialect() = default;

    // The Qt driver that opens such a database.
    virtual QString driverName() const = 0;
    // Names one stored row, so that a change touches exactly that row and never a duplicate.
    virtual QString rowLocator() const = 0;
    // Starts a transaction; on SQLite it takes the write lock at once so that two writers queue.
    virtual QString beginStatement() const = 0;
    // Whether a select without ORDER BY returns a table's rows in the order they were written.
    virtual bool readsInWriteOrder() const = 0;
    // Whether the RETURNING list of an UPDATE with an alias names its columns by that alias (PostgreSQL
    // finds a bare name of an UPDATE ... FROM ambiguous; SQLite knows the written table by no alias).
    virtual bool qualifiesReturnedColumns() const = 0;
    // Whether one call may carry several statements separated by ";" (each call is a round trip to a
    // database server; an embedded database runs only the first).
    virtual bool runsSeveralStatementsInOneCall() const = 0;
    // Runs statements separated by ";" in one call on the open connection and tells what each came to, in
    // order; nothing where the connection cannot take such a call now (or the database never can).
    virtual std::optional<QList<StatementOutcome>> runInOneCall(QSqlDatabase& db,
                                                                const QString& statements) const {
        Q_UNUSED(db);
        Q_UNUSED(statements);
        return std::nullopt;
    }

    // A condition that a column holds a bound value as it was read: money within its four decimals,
    // a date and time whatever its stored form. Adds the values to bind to `binds`.
    QString sameValueCondition(const QString& column, Platform::FieldType type, const QVariant& value,
                               QVariantList& binds) const;

protected:
    // A condition that a date-time column holds the one bound value.
    virtual QString sameDateTime(const QString& column) const = 0;
};

} // namespace Sedran
