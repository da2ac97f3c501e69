// SQLite's log is copied into the database once it fills: by the commit that filled it, or, when that
// commit's session holds the server's turn to write, once the turn is given back, so that the sessions
// waiting for the turn do not wait through the copy.

#include "svr/execution/writerturn.h"
#include "svr/schema/database.h"
#include "svr/schema/sqlitedialect.h"
#include "tests/runner/testentry.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Sedran;

namespace {
constexpr qint64 kBlob = 5'000'000; // some 1,200 pages of the log
}

class TestSqliteCheckpoint : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    int m_round = 0;

    QString file() const { return m_dir.filePath(QStringLiteral("shop%1.db").arg(m_round)); }
    // A new database; its connection checkpoints as the server's do.
    QSqlDatabase open() {
        ++m_round;
        DbSettings settings;
        settings.sqliteFile = file();
        QSqlDatabase db = openConnection(settings, QStringLiteral("checkpoint%1").arg(m_round));
        QSqlQuery(db).exec(QStringLiteral("create table big (b blob)"));
        return db;
    }
    // Writes a blob of kBlob bytes in one transaction.
    bool writeBlob(QSqlDatabase& db) {
        QSqlQuery q(db);
        return q.exec(QStringLiteral("BEGIN IMMEDIATE")) &&
               q.exec(QStringLiteral("insert into big values (zeroblob(%1))").arg(kBlob)) &&
               q.exec(QStringLiteral("COMMIT"));
    }
    qint64 stored() const { return QFileInfo(file()).size(); }

private slots:
    void aCommitOutsideTheTurnCopiesAtOnce() {
        QSqlDatabase db = open();
        QVERIFY(writeBlob(db));
        QVERIFY2(stored() >= kBlob, qPrintable(QString::number(stored())));
    }

    void aCommitHoldingTheTurnLeavesTheCopyForAfter() {
        QSqlDatabase db = open();
        Platform::WriterTurnHold turn;
        QVERIFY(turn.take(1000));
        QVERIFY(writeBlob(db));
        QVERIFY2(stored() < kBlob, qPrintable(QString::number(stored())));
        turn.release();
        SqliteDialect().afterWriterTurn(db);
        QVERIFY2(stored() >= kBlob, qPrintable(QString::number(stored())));
        // Nothing is left to copy for the next one.
        SqliteDialect().afterWriterTurn(db);
        QVERIFY(writeBlob(db) && stored() >= 2 * kBlob);
    }
};

KV_TEST_CORE(TestSqliteCheckpoint)
#include "tst_sqlitecheckpoint.moc"
