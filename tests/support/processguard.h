#pragma once
// The programs a test starts end with the test, whichever way it ends: returned, failed, aborted by Qt
// Test's watchdog or killed. A watcher process waits for the end of the test process (the pipe it holds
// closes, however the test process ended) and then ends every process that carries this test process's
// mark in its environment: the programs the test started, and those they started in turn, detached or
// not (the dispatcher starts the data server in a session of its own).

namespace TestSupport {

// Marks this process's environment, which every program started from now on inherits, and starts the
// watcher. Once per process; later calls do nothing. Call it before starting a program.
void guardStartedPrograms();

} // namespace TestSupport
