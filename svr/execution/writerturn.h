#pragma once
// The turn to write of the sessions of this server on a database that lets one transaction write at a
// time (SQLite). SQLite wakes its waiting writers by polling: a writer noticed the lock come free only at
// its next try, and every waiting session kept trying. Taking the turn in the process first, the next
// session starts the moment the one before it ends, in the order they came, and waits without work. The
// database's own lock still keeps out writers of other processes.

#include <QtGlobal>

namespace Sedran {

class WriterTurn {
public:
    // Waits up to waitMs for the turn; false when it did not come.
    static bool take(int waitMs);
    // Gives the turn to the next session waiting; only by the one holding it.
    static void give();
    // The sessions waiting for the turn now.
    static int waiting();
};

// The turn held from take() until it goes out of scope or is given back.
class WriterTurnHold {
public:
    WriterTurnHold() = default;
    ~WriterTurnHold() { release(); }
    WriterTurnHold(const WriterTurnHold&) = delete;
    WriterTurnHold& operator=(const WriterTurnHold&) = delete;

    bool take(int waitMs);
    void release();
    bool held() const { return m_held; }

private:
    bool m_held = false;
};

} // namespace Sedran
