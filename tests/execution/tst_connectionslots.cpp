// A PostgreSQL server that has no connection free for a session of the data server, on a cluster of the
// test's own: the client is told that, with what to do, never that its login was refused.

#include "platform/dataset/dataerror.h"
#include "rules/providers/catalogue.h"
#include "tests/runner/testentry.h"
#include "tests/support/liveserver.h"
#include "tests/support/owncluster.h"
#include "tests/support/tempdatabase.h"

#include <QSqlDatabase>
#include <QTest>

class ConnectionSlots : public QObject {
    Q_OBJECT

private slots:
    void noFreeConnectionIsSaidAsSuch_data() {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("said");
        QTest::newRow("the role's own limit") << QStringLiteral("role") << QStringLiteral("alter role");
        QTest::newRow("the server's slots, the rest kept for superusers")
            << QStringLiteral("server") << QStringLiteral("max_connections");
    }
    void noFreeConnectionIsSaidAsSuch() {
        QFETCH(QString, limit);
        QFETCH(QString, said);
        std::unique_ptr<TestSupport::OwnCluster> cluster;
        KV_START_OWN_CLUSTER(cluster);
        const TestSupport::OwnCluster::Named named(*cluster);
        const auto database = TestSupport::TempDatabase::create(Sedran::DbSettings::Kind::Postgres);
        const QString user = database->settings().pgUser;
        if (limit == u"role") {
            QVERIFY2(cluster->asSuperuser(QStringLiteral("alter role %1 connection limit 1").arg(user)),
                     qPrintable(cluster->error()));
        } else {
            // One connection for the ordinary role, the others kept for superusers.
            QVERIFY(cluster->asSuperuser(QStringLiteral("alter system set max_connections = 8")));
            QVERIFY(
                cluster->asSuperuser(QStringLiteral("alter system set superuser_reserved_connections = 7")));
            QVERIFY(cluster->down());
            QVERIFY2(cluster->up(), qPrintable(cluster->error()));
        }
        QString message;
        {
            // The test's own connection takes the one there is.
            QSqlDatabase held = database->connect(QStringLiteral("held"));
            QVERIFY(held.isOpen());
            TestSupport::LiveServer server(database->settings());
            auto client = server.connectClient();
            try {
                client->fetch(Rules::Providers::kAnySql, QStringLiteral("select count(*) from dianwei"), {});
            } catch (const Platform::DataError& e) {
                message = e.message();
            }
            held.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("held"));
        QVERIFY2(message.contains(said) && message.contains(QStringLiteral("关闭")) &&
                     !message.contains(QStringLiteral("拒绝了用户")),
                 qPrintable(message));
    }
};

KV_TEST_CORE(ConnectionSlots)
#include "tst_connectionslots.moc"
