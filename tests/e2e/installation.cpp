#include "tests/e2e/installation.h"

#include "platform/comreg/classobject.h"
#include "platform/settings/inifile.h"
#include "svr/comtestclass.h"
#include "tests/support/ports.h"
#include "tests/support/processguard.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QTcpServer>
#include <QTest>

#include <csignal>
#include <sys/types.h>

using namespace Qt::StringLiterals;

namespace E2e {

namespace {

// How long a program of the build may take to start, or to run to its end, on a busy machine.
constexpr int kProgramMs = 60000;

} // namespace

QString program(const QString& name) {
    return QDir(qEnvironmentVariable("KV_BIN_DIR", QStringLiteral(KV_BUILD_BIN_DIR))).filePath(name);
}

bool processRuns(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype afterName = line.lastIndexOf(')');
    return afterName < 0 || line.mid(afterName + 2, 1) != "Z";
}

bool processEnds(qint64 pid, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (processRuns(pid)) {
        if (timer.hasExpired(ms))
            return false;
        QTest::qWait(20);
    }
    return true;
}

Installation::Installation() {
    static int count = 0;
    TestSupport::guardStartedPrograms();
    qunsetenv("KV_PORT");
    qputenv("KV_CLASS_REGISTRY", filePath(u"classes.json"_s).toUtf8());
    qputenv("KV_LOCAL_NAME_SUFFIX",
            QStringLiteral("tst-e2e-%1-%2").arg(QCoreApplication::applicationPid()).arg(++count).toUtf8());
}

Installation::~Installation() {
    if (const qint64 server = runningServer())
        ::kill(pid_t(server), SIGTERM);
    stopDispatcher();
}

QProcessEnvironment Installation::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"KV_SOCKET_SECRET"_s);
    if (m_port != 0)
        env.insert(u"KV_PORT"_s, QString::number(m_port));
    return env;
}

bool Installation::run(const QString& name, const QStringList& arguments,
                       const QProcessEnvironment& env) const {
    QProcess process;
    process.setWorkingDirectory(path());
    process.setProcessEnvironment(env);
    process.start(program(name), arguments);
    if (!process.waitForFinished(kProgramMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning("%s: %s%s", qPrintable(name), process.readAllStandardOutput().constData(),
                 process.readAllStandardError().constData());
        return false;
    }
    return true;
}

void Installation::useDatabase(const Sedran::DbSettings& settings) const {
    Platform::IniFile ini(filePath(u"Server.ini"_s));
    ini.load();
    const QString section = u"database"_s;
    if (settings.kind == Sedran::DbSettings::Kind::Sqlite) {
        ini.setValue(section, u"driver"_s, u"sqlite"_s);
        ini.setValue(section, u"file"_s, settings.sqliteFile);
    } else {
        ini.setValue(section, u"driver"_s, u"postgres"_s);
        ini.setValue(section, u"host"_s, settings.pgHost);
        ini.setValue(section, u"port"_s, QString::number(settings.pgPort));
        ini.setValue(section, u"name"_s, settings.pgDatabase);
        ini.setValue(section, u"user"_s, settings.pgUser);
    }
    ini.save();
}

bool Installation::registerServer() const {
    return run(u"sedran"_s, {u"-regserver"_s}, environment()) && QFile::exists(filePath(u"classes.json"_s));
}

bool Installation::startDispatcher(const QStringList& arguments) {
    // A port found free may be taken by another program's connection before the dispatcher listens on it
    // (a busy machine hands out local ports by the thousand): the dispatcher then ends saying so, and
    // another port is tried.
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_port = TestSupport::listenPort();
        m_dispatcher.setWorkingDirectory(path());
        m_dispatcher.setProcessEnvironment(environment());
        m_dispatcher.start(program(u"sockserver"_s), arguments);
        if (!m_dispatcher.waitForStarted(kProgramMs))
            return false;
        QByteArray said;
        QElapsedTimer timer;
        timer.start();
        while (!said.contains("listening") && !timer.hasExpired(kProgramMs) &&
               m_dispatcher.state() == QProcess::Running) {
            m_dispatcher.waitForReadyRead(200);
            said += m_dispatcher.readAllStandardOutput();
        }
        if (said.contains("listening"))
            return true;
        qWarning("sockserver: %s%s", said.constData(), m_dispatcher.readAllStandardError().constData());
        stopDispatcher();
    }
    return false;
}

bool Installation::dispatcherEnds(int ms) {
    return m_dispatcher.state() == QProcess::NotRunning || m_dispatcher.waitForFinished(ms);
}

void Installation::stopDispatcher() {
    if (m_dispatcher.state() == QProcess::NotRunning)
        return;
    m_dispatcher.terminate();
    if (!m_dispatcher.waitForFinished(3000))
        m_dispatcher.kill();
    m_dispatcher.waitForFinished(3000);
}

QString Installation::dispatcherLog() {
    m_dispatcherErrors += m_dispatcher.readAllStandardError();
    return QString::fromUtf8(m_dispatcherErrors);
}

qint64 Installation::runningServer() const {
    // Beside the class object's socket; a bare name lies in the temporary folder.
    const QString lockPath =
        QDir::temp().filePath(Platform::classObjectName(Sedran::kComtestClsid) + QStringLiteral(".lock"));
    QLockFile lock(lockPath);
    qint64 pid = 0;
    QString host, application;
    if (!lock.getLockInfo(&pid, &host, &application))
        return 0;
    return processRuns(pid) ? pid : 0;
}

} // namespace E2e
