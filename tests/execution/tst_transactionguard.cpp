// The server's transaction guard on a database made with the schema, on SQLite and PostgreSQL: steps
// inside a transaction (savepoints) that succeed or fail in any order and nesting keep exactly the rows
// of the steps that succeeded, also where a step's release is sent later than its success, and where the
// transaction's opening goes with its first step.

#include "platform/dataset/dataerror.h"
#include "svr/execution/sqlerror.h"
#include "svr/execution/transactionguard.h"
#include "svr/schema/sqldialect.h"
#include "tests/runner/testentry.h"
#include "tests/support/databasekind.h"
#include "tests/support/tempdatabase.h"

#include <QSqlQuery>
#include <QTest>

using Sedran::DbSettings;
using Sedran::TransactionGuard;

class TestTransactionGuard : public QObject {
    Q_OBJECT
    TestSupport::DatabasePerKind m_databases;
    QSqlDatabase m_db;

    const Sedran::SqlDialect& dialect() const { return Sedran::SqlDialect::of(m_db); }

    // Runs the steps of `script` from `at` on: a letter is a step that writes a row of that name, then
    // runs the steps in parentheses inside it, then succeeds ("+") or fails ("-").
    void runSteps(const QString& script, qsizetype& at) {
        while (at < script.size() && script.at(at).isLetter()) {
            TransactionGuard step(m_db, dialect(), true);
            Sedran::execStatement(
                m_db, QStringLiteral("insert into dianwei (名称) values ('%1')").arg(script.at(at)));
            ++at;
            while (at < script.size() && script.at(at) == u'(') {
                ++at;
                runSteps(script, at);
                QCOMPARE(script.at(at++), u')');
            }
            if (script.at(at++) == u'+')
                step.commit();
            else
                step.rollback();
        }
    }
    void runSteps(const QString& script) {
        qsizetype at = 0;
        runSteps(script, at);
        QCOMPARE(at, script.size());
    }
    QString storedNames() {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("select 名称 from dianwei order by 名称"));
        QString names;
        while (q.next())
            names += q.value(0).toString();
        return names;
    }

private slots:
    void initTestCase_data() { TestSupport::addDatabaseRows(); }
    void init() {
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        m_db = m_databases.of(kind).connect(QStringLiteral("guard_test"));
        QVERIFY(m_db.isOpen());
        Sedran::execStatement(m_db, QStringLiteral("delete from dianwei"));
    }
    void cleanup() {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("guard_test"));
    }
    void cleanupTestCase() { m_databases.clear(); }

    void stepsKeepWhatSucceeded_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("kept");
        QTest::newRow("all succeed") << "a+b+c+"
                                     << "abc";
        QTest::newRow("a failure between successes") << "a+b-c+"
                                                     << "ac";
        QTest::newRow("failures after a success") << "a+b-c-"
                                                  << "a";
        QTest::newRow("a failure first") << "a-b+"
                                         << "b";
        QTest::newRow("inner failure, outer success") << "a(b-)+"
                                                      << "a";
        QTest::newRow("inner success, outer failure") << "a(b+)-"
                                                      << "";
        QTest::newRow("inner steps both ways") << "a(b+)(c-)(d+)+e+"
                                               << "abde";
        QTest::newRow("a failing step after a nested success") << "a(b+)+c(d+)-e+"
                                                               << "abe";
        QTest::newRow("three levels") << "a(b(c+)(d-)+)+"
                                      << "abc";
        QTest::newRow("three levels, middle fails") << "a(b(c+)+)(d(e+)-)+"
                                                    << "abc";
    }
    void stepsKeepWhatSucceeded() {
        QFETCH(QString, script);
        QFETCH(QString, kept);
        TransactionGuard transaction(m_db, dialect(), false);
        runSteps(script);
        QCOMPARE(storedNames(), kept);
        transaction.commit();
        QCOMPARE(storedNames(), kept);
    }

    void aFailedTransactionKeepsNoStep() {
        TransactionGuard transaction(m_db, dialect(), false);
        runSteps(QStringLiteral("a+b(c+)+"));
        transaction.rollback();
        QCOMPARE(storedNames(), QString());
    }

    void anOpeningGoesWithTheFirstStep() {
        if (!dialect().runsSeveralStatementsInOneCall())
            QSKIP("one statement per call: a transaction opens on its own");
        TransactionGuard::openWithFirstStep(m_db, dialect().beginStatement());
        runSteps(QStringLiteral("a+b-"));
        QVERIFY(TransactionGuard::transactionEnds(m_db));
        Sedran::execStatement(m_db, QStringLiteral("ROLLBACK"));
        QCOMPARE(storedNames(), QString());
        // without a step nothing reached the database
        TransactionGuard::openWithFirstStep(m_db, dialect().beginStatement());
        QVERIFY(!TransactionGuard::transactionEnds(m_db));
    }

    // The session's transaction begins and ends by its own statements: a step left to be released in
    // one transaction must not reach into the next.
    void aTransactionEndedWithoutAGuardLeavesNoStepBehind_data() {
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("kept");
        QTest::newRow("commit") << "COMMIT"
                                << "ab";
        QTest::newRow("rollback") << "ROLLBACK"
                                  << "b";
    }
    void aTransactionEndedWithoutAGuardLeavesNoStepBehind() {
        QFETCH(QString, end);
        QFETCH(QString, kept);
        Sedran::execStatement(m_db, dialect().beginStatement());
        runSteps(QStringLiteral("a+"));
        TransactionGuard::transactionEnds(m_db);
        Sedran::execStatement(m_db, end);
        Sedran::execStatement(m_db, dialect().beginStatement());
        try {
            runSteps(QStringLiteral("b+c-"));
        } catch (const Platform::DataError& e) {
            QFAIL(qPrintable(e.message()));
        }
        TransactionGuard::transactionEnds(m_db);
        Sedran::execStatement(m_db, QStringLiteral("COMMIT"));
        QCOMPARE(storedNames(), kept);
    }
};

KV_TEST_CORE(TestTransactionGuard)
#include "tst_transactionguard.moc"
