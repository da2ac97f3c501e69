#include "tests/support/processguard.h"

#include <QByteArray>
#include <QtGlobal>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

namespace TestSupport {

namespace {

constexpr char kMarkVariable[] = "KV_TEST_GUARD";

// Waits until its standard input ends, then asks every process with the mark ($1) in its environment to
// end and, a second later, kills those left and any that started meanwhile.
constexpr char kWatcher[] = R"(cat >/dev/null
sweep() {
    for environ in $(grep -lsxzF "$1" /proc/[0-9]*/environ); do
        pid=${environ#/proc/}
        kill -s "$2" "${pid%/environ}" 2>/dev/null
    done
}
sweep "$1" TERM
sleep 1
sweep "$1" KILL
)";

bool startWatcher() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const QByteArray mark = QByteArray(kMarkVariable) + '=' + QByteArray::number(qint64(getpid())) + '-' +
                            QByteArray::number(qint64(now.tv_sec)) + '.' +
                            QByteArray::number(qint64(now.tv_nsec));
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    // Only async-signal-safe calls between fork and exec: the test process may run other threads.
    const pid_t watcher = fork();
    if (watcher == 0) {
        setsid(); // out of the test's process group, so that a kill of the group leaves it to sweep
        const int null = open("/dev/null", O_WRONLY);
        dup2(pipeEnds[0], STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execl("/bin/sh", "sh", "-c", kWatcher, "kv-test-guard", mark.constData(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[0]);
    if (watcher < 0) {
        close(pipeEnds[1]);
        return false;
    }
    // The write end stays open for the life of this process; it is closed on exec, so that no program
    // started keeps the watcher waiting. The watcher itself does not carry the mark.
    const qsizetype equals = mark.indexOf('=');
    qputenv(kMarkVariable, mark.mid(equals + 1));
    return true;
}

} // namespace

void guardStartedPrograms() {
    static const bool started = startWatcher();
    if (!started)
        qWarning("no watcher ends the programs this test starts");
}

} // namespace TestSupport
