#pragma once
// How many client sessions the data server serves at once. Each holds descriptors (its connection, the
// dispatcher's lifeline, its thread's event loop, its database connection) and a thread; a server out of
// descriptors cannot even start a thread's event loop. So the server raises its own limit of open files
// as far as the system lets it, serves no more sessions than that limit leaves room for beside what the
// rest of the server holds, and refuses a session beyond them with what happened. The limit may be
// lowered while the server runs (a service manager or an administrator can): it is read again for each
// new session, and a session is started only while its descriptors are free.

#include <QString>

namespace Sedran {

// The most a session holds at once: its connection, the lifeline, its event loop's wake-up, the database's
// file, log and shared memory (or PostgreSQL's socket), a picture being read, and a client being handed
// over holds two sessions for a moment.
inline constexpr int kDescriptorsPerSession = 8;
// Kept for the rest of the server: listening sockets, the start-up connection, the log's copier, logs,
// refusals being answered, the libraries' own.
inline constexpr int kReservedDescriptors = 128;
// Threads are not free either: beyond this many a server is better served by a second machine.
inline constexpr int kMostSessionsByDefault = 2000;

// Raises this process's soft limit of open descriptors to its hard limit; returns the limit now in force
// (-1 when it cannot be read).
int raiseDescriptorLimit();
int descriptorLimit();

// The sessions a descriptor limit leaves room for (at least one).
int sessionsAllowedBy(int descriptorLimit);

// The limit of sessions and the refusal of one beyond it.
struct SessionLimit {
    int maxSessions = 0; // 0: none
    QString refusal;     // the message the session beyond them is refused with
};

// The limit from Server.ini's [server] max_sessions (0: not set) and the descriptor limit: the setting,
// unless the descriptors do not leave room for it (then what they allow, said in the log), or without it
// what they allow.
SessionLimit sessionLimit(int configured, int descriptorLimit);

// Whether the process can open count more descriptors now: each is opened and closed again.
bool descriptorsFree(int count);
// Whether the process cannot open one more descriptor now (the limit of open files reached).
bool descriptorsRunOut();
// The words for that, saying what could not be done for it: in place of a database's own failure when it
// could not be opened, or to a connection that no session could be started for.
QString descriptorsRunOutMessage(const QString& couldNot);

} // namespace Sedran
