#pragma once
// An installation of the programs in a temporary folder, as a shop has one: Server.ini, the database, the
// data server registered in a class registry of its own, and the dispatcher on a free loopback port. The
// programs' local names carry a suffix of this test process, so that parallel tests keep apart. It stops
// only what it started: the dispatcher, and the data server that the dispatcher started for it; a test that
// ends abnormally leaves neither behind (tests/support/processguard.h).

#include "svr/schema/database.h"

#include <QProcess>
#include <QTemporaryDir>

namespace E2e {

// The programs of this build, also when a test is run by hand without KV_BIN_DIR.
QString program(const QString& name);

// True while the process runs; one that has exited but is not reaped yet counts as ended.
bool processRuns(qint64 pid);
// Waits up to ms for the process to end.
bool processEnds(qint64 pid, int ms);

class Installation {
public:
    Installation(); // sets KV_CLASS_REGISTRY and KV_LOCAL_NAME_SUFFIX for this process and its children
    ~Installation();
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    quint16 port() const { return m_port; }
    QProcessEnvironment environment() const;

    // Runs a program of the build in the folder to its end; false (with its output logged) unless it
    // exits with 0.
    bool run(const QString& name, const QStringList& arguments, const QProcessEnvironment& env) const;
    // Server.ini [database] naming that database.
    void useDatabase(const Sedran::DbSettings& settings) const;
    bool registerServer() const; // sedran -regserver
    // sockserver on a free loopback port, once it listens
    bool startDispatcher(const QStringList& arguments = {});
    void stopDispatcher();
    qint64 dispatcherPid() const { return m_dispatcher.processId(); }
    // Waits up to ms for the dispatcher to end by itself.
    bool dispatcherEnds(int ms);
    // What the dispatcher, and the data servers that it started, have written to standard error so far:
    // what the back office's sockserver.log holds.
    QString dispatcherLog();
    // The data server of this installation while it runs (its single-instance lock names it), else 0.
    qint64 runningServer() const;

private:
    QTemporaryDir m_dir;
    QProcess m_dispatcher;
    QByteArray m_dispatcherErrors;
    quint16 m_port = 0;
};

} // namespace E2e
