/*
 * Keeps one remembered statement per session in a process-wide hash guarded by a mutex, with a
 * list recording the order in which sessions were first inserted. Writes, reads and forgetSession
 * each take the lock, and the list bounds the hash to kMaxSessions entries.
 */
#include "svr/procedures/sessionmemory.h"

#include "svr/procedures/procedure.h"

#include <QHash>
#include <QMutex>
#include <QStringList>

namespace Sedran {

namespace {
// Sessions end without telling the procedures unless the server calls forgetSession; the oldest
// entries give way beyond this many.
constexpr qsizetype kMaxSessions = 1024;

struct Entry {
    RememberedStatement statement;
    bool summary = false;
};

struct Memory {
    QMutex mutex;
    QHash<QString, Entry> entries;
    QStringList order;
};

Memory& memory() {
    static Memory m;
    return m;
}
} // namespace

void rememberStatement(const QString& session, const RememberedStatement& statement, bool summary) {
    Memory& m = memory();
    QMutexLocker lock(&m.mutex);
    auto it = m.entries.find(session);
    if (it != m.entries.end()) {
        // A summary always replaces the entry; a detail list replaces it only when the stored
        // entry is not a summary. Updating an existing session does not move it in the order list.
        if (summary || !it->summary)
            *it = {statement, summary};
        return;
    }
    m.entries.insert(session, {statement, summary});
    m.order.append(session);
    while (m.order.size() > kMaxSessions)
        m.entries.remove(m.order.takeFirst());
}

std::optional<RememberedStatement> rememberedStatement(const QString& session) {
    Memory& m = memory();
    QMutexLocker lock(&m.mutex);
    const auto it = m.entries.constFind(session);
    if (it == m.entries.constEnd())
        return std::nullopt;
    return it->statement;
}

void forgetSession(const QString& connectionName) {
    Memory& m = memory();
    QMutexLocker lock(&m.mutex);
    m.entries.remove(connectionName);
    m.order.removeAll(connectionName);
}

} // namespace Sedran
