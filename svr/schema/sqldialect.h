#pragma once
// One class per database, the server's dialect: besides what the generic SQL of the providers asks
// (QueryDialect), how a connection to such a database is opened and made ready, and what differs
// in creating the schema: column types, the objects that give text its comparison rules, the write-time
// clean-up of values, the insertion-order column.

#include "platform/remote/writerwait.h"
#include "svr/execution/querydialect.h"
#include "svr/schema/connectionfault.h"
#include "svr/schema/database.h"
#include "svr/schema/schema.h"

#include <QStringList>

#include <functional>

namespace Sedran {

// How long a writer waits for its turn before its request fails: long enough for any other save to end,
// and shorter than the clients wait for the answer (writerwait.h).
inline constexpr int kWriterWaitMs = Platform::Wire::kLongestWriterWaitMs;

class SqlDialect : public QueryDialect {
public:
    static const SqlDialect& of(DbSettings::Kind kind);
    // By the connection's driver; throws DataError for a driver of no database the server runs on.
    static const SqlDialect& of(const QSqlDatabase& db);

    // Why the database that the settings name is not there, before a connection would make an empty one;
    // empty when nothing speaks against connecting.
    virtual QString missingDatabase(const DbSettings&) const { return QString(); }
    // Before the connection opens: where the database is and how to reach it.
    virtual void configure(QSqlDatabase& db, const DbSettings& settings) const = 0;
    // Once it is open: what the server's SQL needs on each connection; false when that failed.
    virtual bool prepareConnection(QSqlDatabase& db) const = 0;
    // Why a connection with these settings has just failed (see connectionfault.h).
    virtual ConnectionFault diagnose(const DbSettings&) const { return ConnectionFault::Unknown; }
    // Whether the database server has ended an open connection (restarted, shut down, gone away), as far
    // as what has arrived tells, without a round trip: a database in a file is never lost this way.
    // Right after a failed statement (`justFailed`) it may wait a moment for the server's end to arrive.
    virtual bool connectionLost(const QSqlDatabase&, bool justFailed = false) const {
        Q_UNUSED(justFailed);
        return false;
    }
    // How another thread stops the statement that this open connection runs (Sedran::RequestWatch): the
    // function may be called at any moment until the connection closes, which must not come first.
    virtual std::function<void()> interrupter(const QSqlDatabase& db) const = 0;
    // Has the database stop by itself any statement of the connection that runs longer than `ms`
    // (PostgreSQL's statement_timeout): a limit kept even where the server's own watch cannot interrupt.
    virtual void limitStatementTime(QSqlDatabase& db, int ms) const {
        Q_UNUSED(db);
        Q_UNUSED(ms);
    }
    // Begins the transaction that a client holds across several requests (a save sequence). On SQLite it
    // takes the one write lock, so such transactions take turns. On PostgreSQL they run side by side, and
    // what one reads to write back must hold its row first: a value moves by an increment in the database
    // (which waits for the row and reads what the other stored), and a check before an insert comes after
    // a write to the row that guards it (the counters' row, the goods row). A wait for a row is bounded
    // (kWriterWaitMs in all); a deadlock refuses one of the two (see Sedran::databaseMessage).
    virtual QString beginClientTransaction() const { return beginStatement(); }
    // Whether one transaction writes at a time (SQLite's write lock, taken at begin): a row then needs no
    // holding before the statements that read and write it.
    virtual bool writersTakeTurns() const = 0;

    // Statements that prepare an empty database before the first table.
    virtual QStringList prepareDatabase() const = 0;
    // The table, its indexes and whatever keeps its stored values clean.
    QStringList createTable(const TableDef& table) const;
    // The expression that orders a keepsInsertionOrder table's rows as they were written.
    virtual QString insertionOrder() const = 0;
    // A text expression compared, grouped and ordered as a text column is (TextOrder): a computed text
    // such as coalesce(类别, '') keeps no column's collation of its own.
    virtual QString asColumnText(const QString& expression) const = 0;

protected:
    virtual QString columnType(const ColumnDef& column) const = 0;
    virtual QStringList extraColumns(const TableDef& table) const = 0;
    virtual QStringList writeRules(const TableDef& table) const = 0;
};

} // namespace Sedran
