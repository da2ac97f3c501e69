#pragma once
// Several clients at once, each a program of its own as the tills and offices are: the benchmark starts
// copies of itself, which connect, say they are ready, and wait for the line that starts them all
// together.

#include <QProcessEnvironment>

namespace Bench {

// Starts `clients` copies of this program with `env` (and KV_BENCH_CLIENT, the copy's number from 0),
// starts them together once all are ready, and returns the seconds until the last has ended; fatal when
// one does not start or fails. Serves events meanwhile (a server in this process goes on accepting).
double secondsOfClients(int clients, const QProcessEnvironment& env);

// In a copy: says it is ready and waits for the line that starts it.
void awaitStart();

} // namespace Bench
