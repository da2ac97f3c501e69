#pragma once
// Several clients at once, each a program of its own as the tills and offices are: the benchmark starts
// copies of itself, which connect to the dispatcher, say they are ready, and wait for the line that
// starts them all together.

#include <QtGlobal>

#include <functional>

namespace Platform {
class TSocketConnection;
}

namespace Bench {

// True in a copy (KV_BENCH_PORT set).
bool isClientProgram();
// The copy's number, from 0.
int clientNumber();

// In a copy: connects, does `work` once (its session warmed up), says it is ready, waits for the start,
// then does `work` KV_BENCH_COUNT times and says when it finished, on the machine's steady clock; 1
// (with a warning) when a request fails or work throws Platform::DataError.
int runClientProgram(const std::function<void(Platform::TSocketConnection&)>& work);

// Starts `clients` copies against the port (the dispatcher, or a server in this process), one after the
// other, then lets them do their work `each` times, all at once; how many works per second they did
// together, from the start to the last copy's last work. Serves events meanwhile (a server in this
// process goes on accepting); fatal when a copy does not start or fails.
double worksPerSecond(quint16 port, int clients, int each);

} // namespace Bench
