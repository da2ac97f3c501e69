/*
 * Drives scripts/pgcluster.sh with a verb and this object's temporary folder: start prints
 * KEY=value lines that become the KV_PG_* variables, and down, up and stop reuse the same folder.
 * Settings and the environment exports read those variables, and Named saves the environment
 * before an export and restores it afterwards. asSuperuser connects through the folder as the
 * socket host. A failing step leaves its reason in m_error.
 */
#include "tests/support/owncluster.h"

#include "tests/support/processguard.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace TestSupport {

namespace {
// initdb and a start on a busy machine take their time.
constexpr int kScriptWaitMs = 180000;
} // namespace

OwnCluster::OwnCluster() {
    // A test that aborts never reaches the destructor: the guard ends the cluster's server then.
    guardStartedPrograms();
    // The script itself removes the folder when the cluster stops.
    m_dir.setAutoRemove(false);
    QByteArray printed;
    if (!script(QStringLiteral("start"), &printed))
        return;
    // Only lines with at least one character before '=' count, split at the first '=' so that a
    // value may hold '=' itself; for example KV_PG_PORT=5433 gives the key KV_PG_PORT and the
    // value 5433.
    for (const QByteArray& line : printed.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            m_variables.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
    }
    // The port alone decides whether the cluster counts as running.
    m_running = m_variables.contains(QStringLiteral("KV_PG_PORT"));
    if (!m_running)
        m_error = QStringLiteral("pgcluster.sh start printed no port: ") + QString::fromUtf8(printed);
}

OwnCluster::~OwnCluster() {
    // Stop runs even when start failed, and its result is not looked at.
    script(QStringLiteral("stop"));
}

Sedran::DbSettings OwnCluster::settings(const QString& database) const {
    Sedran::DbSettings s;
    s.kind = Sedran::DbSettings::Kind::Postgres;
    s.pgHost = m_variables.value(QStringLiteral("KV_PG_HOST"));
    // A missing KV_PG_PORT gives an empty value, which toInt turns into port 0.
    s.pgPort = m_variables.value(QStringLiteral("KV_PG_PORT")).toInt();
    s.pgUser = m_variables.value(QStringLiteral("KV_PG_USER"));
    s.pgPassword = m_variables.value(QStringLiteral("KV_PG_PASSWORD"));
    s.pgDatabase = database;
    return s;
}

void OwnCluster::exportToEnvironment() const {
    for (auto it = m_variables.cbegin(); it != m_variables.cend(); ++it)
        qputenv(it.key().toUtf8().constData(), it.value().toUtf8());
}

OwnCluster::Named::Named(const OwnCluster& cluster) {
    for (auto it = cluster.m_variables.cbegin(); it != cluster.m_variables.cend(); ++it) {
        const QByteArray name = it.key().toUtf8();
        // A variable set to an empty value is recorded as set, so the destructor puts the empty
        // value back instead of unsetting it.
        m_before.insert(it.key(), qEnvironmentVariableIsSet(name.constData())
                                      ? std::optional<QByteArray>(qgetenv(name.constData()))
                                      : std::nullopt);
    }
    cluster.exportToEnvironment();
}

OwnCluster::Named::~Named() {
    for (auto it = m_before.cbegin(); it != m_before.cend(); ++it) {
        const QByteArray name = it.key().toUtf8();
        if (it.value())
            qputenv(name.constData(), *it.value());
        else
            qunsetenv(name.constData());
    }
}

bool OwnCluster::down() {
    return script(QStringLiteral("down"));
}

bool OwnCluster::up() {
    return script(QStringLiteral("up"));
}

bool OwnCluster::asSuperuser(const QString& sql) {
    // A fresh name keeps this connection apart from every other QSqlDatabase connection in the
    // process; the inner block ends the handle before removeDatabase.
    const QString name = QStringLiteral("own-cluster-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(m_dir.path()); // the socket folder, where only the superuser is let in
        db.setPort(m_variables.value(QStringLiteral("KV_PG_PORT")).toInt());
        db.setUserName(QStringLiteral("postgres"));
        db.setDatabaseName(QStringLiteral("postgres"));
        if (db.open()) {
            QSqlQuery q(db);
            done = q.exec(sql);
            if (!done)
                m_error = q.lastError().text();
        } else {
            m_error = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return done;
}

bool OwnCluster::script(const QString& verb, QByteArray* out) {
    const QString source = qEnvironmentVariable("KV_SOURCE_DIR");
    if (source.isEmpty()) {
        m_error = QStringLiteral("KV_SOURCE_DIR names no source tree with scripts/pgcluster.sh");
        return false;
    }
    QProcess p;
    // The script gets the verb and the cluster folder; that folder is all that ties start, down,
    // up and stop together.
    p.start(source + QStringLiteral("/scripts/pgcluster.sh"), {verb, m_dir.path()});
    // A timeout, a crash or a non-zero exit code counts as failure; for example exit code 1 gives
    // false even when the script printed output.
    const bool ok =
        p.waitForFinished(kScriptWaitMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    // Standard output is handed back whatever the outcome; the constructor parses it only after a
    // success.
    if (out)
        *out = p.readAllStandardOutput();
    if (!ok)
        m_error =
            QStringLiteral("pgcluster.sh %1: %2").arg(verb, QString::fromUtf8(p.readAllStandardError()));
    return ok;
}

} // namespace TestSupport
