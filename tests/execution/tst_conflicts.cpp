// A statement refused because another session holds what it writes, on SQLite and PostgreSQL: the message
// says that someone else is changing the same data and to save again, not the database's own words; any
// other refusal keeps the database's words.

#include "platform/dataset/dataerror.h"
#include "svr/execution/sqlerror.h"
#include "tests/runner/testentry.h"
#include "tests/support/databasekind.h"
#include "tests/support/tempdatabase.h"

#include <QSqlQuery>
#include <QTest>

using Sedran::DbSettings;

class TestConflicts : public QObject {
    Q_OBJECT
    TestSupport::DatabasePerKind m_databases;

    // A second session on the same database that gives up at once where the other holds a lock.
    QSqlDatabase impatientSession(DbSettings::Kind kind) {
        const QString name = QStringLiteral("conflicts_waiter");
        if (kind == DbSettings::Kind::Postgres) {
            QSqlDatabase db = m_databases.of(kind).connect(name);
            Sedran::execStatement(db, QStringLiteral("set lock_timeout = 200"));
            return db;
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(m_databases.of(kind).settings().sqliteFile);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        db.open();
        return db;
    }

private slots:
    void initTestCase_data() { TestSupport::addDatabaseRows(); }
    void cleanupTestCase() { m_databases.clear(); }

    void refusedStatement_data() {
        QTest::addColumn<bool>("held");     // the other session holds the row being written
        QTest::addColumn<QString>("write"); // what the second session runs
        QTest::addColumn<bool>("conflict"); // the message is the conflict's
        const QString update = QStringLiteral("update baobiao set i16 = i16");
        QTest::newRow("a row the other session holds") << true << update << true;
        QTest::newRow("the same write, nothing held") << false << update << false;
        QTest::newRow("a table that is not there, the row held")
            << true << QStringLiteral("update no_such_table set x = 1") << false;
    }
    void refusedStatement() {
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        QFETCH(bool, held);
        QFETCH(QString, write);
        QFETCH(bool, conflict);
        {
            QSqlDatabase holder = m_databases.of(kind).connect(QStringLiteral("conflicts_holder"));
            // The counters' one row, written to itself: numbers only, so that the second session needs
            // none of the text rules that the server's own connections register.
            Sedran::execStatement(holder, QStringLiteral("delete from baobiao"));
            Sedran::execStatement(holder, QStringLiteral("insert into baobiao (i16) values (0)"));
            QVERIFY(holder.transaction());
            if (held)
                Sedran::execStatement(holder, QStringLiteral("update baobiao set i16 = i16"));
            {
                QSqlDatabase waiter = impatientSession(kind);
                QVERIFY(waiter.isOpen());
                QVERIFY(waiter.transaction());
                QSqlQuery q(waiter);
                const bool ran = q.exec(write);
                QCOMPARE(!ran && Sedran::conflictError(q), conflict);
                if (conflict)
                    QCOMPARE(Sedran::databaseMessage(q), Sedran::conflictMessage());
                else if (!ran)
                    QVERIFY(Sedran::databaseMessage(q) != Sedran::conflictMessage());
                waiter.rollback();
            }
            holder.rollback();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("conflicts_waiter"));
        QSqlDatabase::removeDatabase(QStringLiteral("conflicts_holder"));
    }
};

KV_TEST_CORE(TestConflicts)
#include "tst_conflicts.moc"
