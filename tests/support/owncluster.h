#pragma once
// A PostgreSQL cluster of a test's own, made by scripts/pgcluster.sh as ./test.sh makes the shared one (an
// ordinary role with a password over TCP): for tests that stop and start the database server under the
// programs, or that need roles which that ordinary role cannot make. Its superuser is reached only through
// the cluster's socket folder. The cluster is removed with the object.

#include "svr/schema/database.h"
#include "tests/support/testcluster.h"

#include <QHash>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

namespace TestSupport {

class OwnCluster {
public:
    OwnCluster(); // makes and starts it; error() says why it did not
    ~OwnCluster();
    OwnCluster(const OwnCluster&) = delete;
    OwnCluster& operator=(const OwnCluster&) = delete;

    bool isRunning() const { return m_running; }
    QString error() const { return m_error; }

    // The database of that name, reached as the cluster's ordinary role.
    Sedran::DbSettings settings(const QString& database) const;
    // Names this cluster in this process's environment (KV_PG_*), and so to the programs it starts and to
    // the fixtures that read the shared cluster's variables.
    void exportToEnvironment() const;
    // The same while the guard lives: the names that stood before come back with its end, so that the
    // test's other cases make their databases on the shared cluster again.
    class Named {
    public:
        explicit Named(const OwnCluster& cluster);
        ~Named();
        Named(const Named&) = delete;
        Named& operator=(const Named&) = delete;

    private:
        QHash<QString, std::optional<QByteArray>> m_before;
    };

    bool down(); // a fast shutdown: the open sessions are ended
    bool up();   // again on the same port
    // Runs one statement as the superuser; false (see error()) when it fails.
    bool asSuperuser(const QString& sql);

private:
    bool script(const QString& verb, QByteArray* out = nullptr);

    QTemporaryDir m_dir;
    QHash<QString, QString> m_variables; // KV_PG_HOST, KV_PG_PORT, KV_PG_USER, KV_PG_PASSWORD
    bool m_running = false;
    QString m_error;
};

} // namespace TestSupport

// In a test: starts the cluster into `owner` (a std::unique_ptr<OwnCluster>); skips the test where the
// environment names no PostgreSQL to test with, fails it where the cluster does not start.
#define KV_START_OWN_CLUSTER(owner)                                                                          \
    if (!TestSupport::postgresAvailable())                                                                   \
        QSKIP("KV_PG_PORT is not set: no PostgreSQL to test with");                                          \
    owner = std::make_unique<TestSupport::OwnCluster>();                                                     \
    QVERIFY2(owner->isRunning(), qPrintable(owner->error()))
