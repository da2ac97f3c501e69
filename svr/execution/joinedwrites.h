#pragma once
// The writes of a batch whose answers nothing waits for, held back where one call may carry several
// statements (PostgreSQL) and sent together, in their order, before the next statement that must be
// answered at once, or with the commit. A read of the batch waits with them when only a later request
// needs its row (a bill's number, a balance): it goes in the same call, and the request that needs it
// sends what is held first. While a save holds the row that every numbered save waits for (the counters'
// row), its tail then costs two or three round trips instead of one a statement. Each statement held is
// prepared once on the connection under a name of its own, and its values are written out as Qt's
// driver writes those of its own prepared statements.

#include "svr/execution/resultcolumns.h"
#include "svr/execution/widthcheck.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QVariantList>
#include <memory>
#include <optional>

namespace Sedran {

class QueryDialect;

class JoinedWrites {
public:
    // The first row of a read held back, in its wire form (empty when it found none), with what the holder
    // gave to place it and to refuse a row that is missing.
    struct ReadRow {
        qsizetype slot;
        QString missing;
        QVariantList row;
    };
    struct Sent {
        QList<ReadRow> reads; // in the order they were held
        QString tailRefused;  // the database's message of the tail's failure
    };

    // Holds back `statement` (one statement with '?' placeholders; with `widths`, the texts it returns are
    // checked when it has run); false when it is to run now instead.
    bool hold(const QString& statement, QVariantList values, const CheckedWrite* widths);
    // Holds back a read whose rows come as `fields` describe them (texts, numbers and bits only); false
    // when it is to run now instead.
    bool holdRead(const QString& statement, QVariantList values, const ResultFields& fields, qsizetype slot,
                  const QString& missing);
    bool holding() const { return !m_held.isEmpty(); }
    bool holdsReads() const;
    // Runs what is held, in one call where the connection takes it, and forgets it; throws DataError with
    // the database's message of the first statement that failed (nothing after it ran). A `tail` (a
    // statement without values, such as the commit) runs last, in the same call unless something held is
    // to be checked once it has run.
    Sent send(QSqlDatabase& db, const QueryDialect& dialect, const QString& tail = {});
    // The batch failed: what is held is not run.
    void drop() { m_held.clear(); }
    // The connection went, and the statements prepared on it with it.
    void forget();

private:
    struct Prepared {
        QString text;          // as the batch sent it, with '?'
        QString name;          // on the connection
        QString withNumbers;   // with $1, $2 ...; empty when the statement cannot wait
        bool onServer = false; // prepared on the connection
    };
    struct Read {
        ResultFields fields;
        qsizetype slot;
        QString missing;
    };
    struct Held {
        Prepared* statement;
        QVariantList values;
        std::optional<CheckedWrite> widths;
        std::optional<Read> read;
    };
    // The statement prepared (or to be) for joining; nothing when it cannot wait or the session keeps no
    // more texts.
    Prepared* prepared(const QString& statement);
    Sent sendOneByOne(QSqlDatabase& db, const QList<Held>& held, const QString& tail);

    QHash<QString, std::shared_ptr<Prepared>> m_prepared;
    QList<Held> m_held;
    int m_named = 0;
};

} // namespace Sedran
