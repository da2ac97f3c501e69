// SQLite's log is copied into the database once it fills, on a thread of its own: the commit that filled
// it answers at once, whether or not its session holds the server's turn to write. Each commit is on the
// disk before it returns.

#include "svr/execution/writerturn.h"
#include "svr/schema/database.h"
#include "svr/schema/sqlitecheckpointer.h"
#include "tests/runner/testentry.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Sedran;

namespace {
constexpr qint64 kBlob = 5'000'000; // some 1,200 pages of the log
constexpr int kCopyMs = 30'000;     // a busy machine's disk
} // namespace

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
    // The frames in the log now, as a passive checkpoint reports them (-1 when it cannot tell).
    static int logFrames(QSqlDatabase& db) {
        QSqlQuery q(db);
        return q.exec(QStringLiteral("pragma wal_checkpoint(passive)")) && q.next() ? q.value(1).toInt() : -1;
    }

private slots:
    void aFullLogIsCopiedAfterTheCommit_data() {
        QTest::addColumn<bool>("holdingTheTurn");
        QTest::newRow("outside the turn") << false;
        QTest::newRow("holding the turn") << true;
    }
    void aFullLogIsCopiedAfterTheCommit() {
        QFETCH(bool, holdingTheTurn);
        QSqlDatabase db = open();
        Sedran::WriterTurnHold turn;
        QVERIFY(!holdingTheTurn || turn.take(1000));
        QVERIFY(writeBlob(db));
        QVERIFY(checkpointsDone(kCopyMs));
        QVERIFY2(stored() >= kBlob, qPrintable(QString::number(stored())));
        // The log starts again with the next commit: it does not grow with every save.
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("insert into big values (x'00')")));
        const int frames = logFrames(db);
        QVERIFY2(frames >= 0 && frames < 100, qPrintable(QString::number(frames)));
        QVERIFY(writeBlob(db) && checkpointsDone(kCopyMs) && stored() >= 2 * kBlob);
    }

    // A commit that leaves the log short of full asks for no copy.
    void aShortLogStaysInTheLog() {
        QSqlDatabase db = open();
        QVERIFY(checkpointsDone(kCopyMs));
        const qint64 before = stored();
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("insert into big values (zeroblob(100000))")));
        QVERIFY(checkpointsDone(kCopyMs));
        QCOMPARE(stored(), before);
    }

    // The log is written to the disk at every commit, before the commit returns (synchronous = full, 2):
    // a save the server confirmed is not lost with the power.
    void aCommitIsOnTheDiskWhenItReturns() {
        QSqlDatabase db = open();
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("pragma synchronous")) && q.next());
        QCOMPARE(q.value(0).toInt(), 2);
    }
};

KV_TEST_CORE(TestSqliteCheckpoint)
#include "tst_sqlitecheckpoint.moc"
