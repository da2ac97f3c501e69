#include "svr/serverprogram.h"

#include "platform/comreg/classregistry.h"
#include "platform/dataset/dataerror.h"
#include "platform/ui/messagebox.h"
#include "svr/comtestclass.h"
#include "svr/consolepresenter.h"
#include "svr/module/sessionhost.h"
#include "svr/picturetransfer.h"
#include "svr/registration.h"
#include "svr/schema/attemptretention.h"
#include "svr/schema/connectionfault.h"
#include "svr/schema/install.h"
#include "svr/singleinstance.h"

#include <QApplication>
#include <QDir>
#include <QSqlError>
#include <QTimer>

namespace Sedran {

namespace {
const QString kStartupConnection = QStringLiteral("comtest");
constexpr int kDepartingServerWaitMs = 10000;
// A database made by an earlier version gets the tables added since before any client uses it; one the
// server may not change is said in the log, and the saves that need such a table fail with the database's
// words.
void addTablesAddedSince(QSqlDatabase& db) {
    try {
        if (const QStringList made = addMissingTables(db); !made.isEmpty())
            qInfo("sedran: 已在数据库中建立新的数据表: %s", qPrintable(made.join(QStringLiteral(", "))));
    } catch (const Platform::DataError& e) {
        qWarning("sedran: %s", qPrintable(e.message()));
    }
}

// The save attempts older than they are kept go as the server attaches the database and once a day after.
void pruneAttempts(QSqlDatabase& db) {
    try {
        if (const int pruned = pruneSaveAttempts(db, QDateTime::currentDateTime()); pruned > 0)
            qInfo("sedran: 已删除 %d 天前的保存记录 %d 条", kSaveAttemptDays, pruned);
    } catch (const Platform::DataError& e) {
        qWarning("sedran: 无法删除旧的保存记录: %s", qPrintable(e.message()));
    }
}
constexpr int kPruneIntervalMs = 24 * 60 * 60 * 1000;

} // namespace

ServerProgram::ServerProgram(StartMode mode, const ServerSettings& settings, QObject* parent)
    : QObject(parent), m_mode(mode), m_settings(settings) {}

ServerProgram::~ServerProgram() {
    m_host.reset();
    if (QSqlDatabase::contains(kStartupConnection)) {
        QSqlDatabase::database(kStartupConnection, false).close();
        QSqlDatabase::removeDatabase(kStartupConnection);
    }
}

bool ServerProgram::start(const Platform::LocalSockets& sockets, QString* error) {
    m_form = std::make_unique<TForm1>();
    m_form->liveClients = [this] { return m_clients; };
    m_form->outOfSightWithoutTray = m_mode == StartMode::Automation;
    QDir().mkpath(m_settings.pictureRoot);
    attachDatabase();

    m_host = std::make_unique<SessionHost>(m_settings.db);
    m_host->setIdleTransactionLimit(m_settings.idleTransactionLimitMs);
    m_host->setStatementTimeLimit(m_settings.statementTimeLimitMs);
    m_host->limitSessions(m_settings.maxSessions);
    installPictureTransfer(*m_host, PictureStore(m_settings.pictureRoot));
    connect(m_host.get(), &SessionHost::sessionCountChanged, this, &ServerProgram::onSessionCount);
    connect(&m_classObject, &ClassObjectServer::objectRequested, m_host.get(),
            [this](quintptr descriptor) { m_host->startLocalSession(descriptor); });
    if (!m_classObject.publish(sockets.classObject)) {
        *error = QStringLiteral("数据服务器无法发布类对象 %1: %2")
                     .arg(sockets.classObject, m_classObject.errorString());
        return false;
    }
    publishHandover(sockets.handover);
    m_form->show();
    return true;
}

// Without the handover socket the dispatcher relays its clients' bytes: slower, but served all the same.
void ServerProgram::publishHandover(const QString& path) {
    connect(&m_handover, &HandoverServer::connectionHandedOver, m_host.get(),
            [this](qintptr connection, const QByteArray& alreadyRead, qintptr lifeline) {
                m_host->startHandedSession(connection, alreadyRead, lifeline);
            });
    if (path.isEmpty())
        return;
    if (!m_handover.publish(path))
        qWarning("sedran: 无法监听 %s (%s): 客户端的数据将经由套接字服务器转发", qPrintable(path),
                 qPrintable(m_handover.errorString()));
}

void ServerProgram::attachDatabase() {
    // The start-up instance: its connection attaches the database and counts like a client's, but
    // serves none. A failure is only logged; the clients' requests report it.
    // Said in the log (the dispatcher's sockserver.log) as what to change, with the driver's own words.
    QString problem = missingDatabase(m_settings.db);
    if (problem.isEmpty()) {
        QSqlDatabase db = openConnection(m_settings.db, kStartupConnection);
        if (!db.isOpen())
            problem = QStringLiteral("%1 (%2)").arg(
                connectionAdvice(diagnoseConnection(m_settings.db, db.lastError().text()), m_settings.db),
                db.lastError().text().trimmed());
        else if (const QString unset = unsetDatabaseAdvice(db); !unset.isEmpty())
            qWarning("sedran: 无法使用数据库: %s", qPrintable(unset));
        else
            attached(db);
    }
    if (!problem.isEmpty())
        qWarning("sedran: 无法连接数据库: %s", qPrintable(problem));
    m_form->ConnectionCounter(+1);
}

void ServerProgram::attached(QSqlDatabase& db) {
    addTablesAddedSince(db);
    pruneAttempts(db);
    m_pruning.setInterval(kPruneIntervalMs);
    connect(&m_pruning, &QTimer::timeout, this, [] {
        QSqlDatabase startup = QSqlDatabase::database(kStartupConnection, false);
        if (startup.isOpen())
            pruneAttempts(startup);
    });
    m_pruning.start();
}

void ServerProgram::onSessionCount(int count) {
    const int delta = count - m_clients;
    m_clients = count;
    m_form->ConnectionCounter(delta);
    // A client arriving while the last one leaves keeps the server: the count is looked at again first.
    // The class object is withdrawn before the end, so that an object requested in between is refused
    // (its connection closes unanswered) and the dispatcher starts a new server for it.
    if (m_mode == StartMode::Automation && count == 0 && delta < 0)
        QTimer::singleShot(0, this, [this] {
            if (m_clients != 0)
                return;
            m_classObject.close();
            m_handover.close();
            QCoreApplication::quit();
        });
}

void chooseHeadlessPlatform() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
}

int runServer() {
    // Before anything opens a descriptor: each client's session holds some (sessionlimit.h).
    raiseDescriptorLimit();
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationDisplayName(QStringLiteral("数据服务器"));
    static ConsolePresenter console;
    if (isHeadless())
        Platform::setMessagePresenter(&console);

    const StartMode mode = startModeFrom(QCoreApplication::arguments().mid(1));
    if (const auto exitCode = registerForStart(mode, QCoreApplication::applicationFilePath(),
                                               Platform::ClassRegistry::defaultPath()))
        return *exitCode;

    const Platform::LocalSockets sockets = Platform::localSockets(kComtestClsid);
    SingleInstance instance(sockets.classObject);
    // Started for a client, the lock may still be held by a server that has just withdrawn its class
    // object and is ending: that one is waited for.
    if (!instance.acquire(mode == StartMode::Automation ? kDepartingServerWaitMs : 0)) {
        Platform::informationBox(QStringLiteral("数据服务器已运行"), QStringLiteral("提示信息"));
        return 0;
    }

    ServerProgram program(mode, ServerSettings::load());
    QString error;
    if (!program.start(sockets, &error)) {
        Platform::errorBox(error);
        return 1;
    }
    return QCoreApplication::exec();
}

} // namespace Sedran
