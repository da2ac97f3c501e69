#pragma once
// Saves of several sessions committed together where one transaction writes at a time (SQLite). Each save
// that arrives whole (its begin, its writes and its commit in one batch) joins a queue; the first to come
// while no group runs leads: it runs every save queued by then in one transaction of its own connection,
// each within a savepoint, and commits once. The turn to write and a commit's work are then paid once a
// group instead of once a save, and the next session does not have to wake for each save: eight tills
// saving at once store more bills a second than one alone.

#include "platform/remote/wiremessage.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace Sedran {

class GroupCommit {
public:
    struct Save {
        QList<Platform::Wire::Request> requests; // the batch without its begin and commit
        std::function<bool()> clientLeft;        // asked before the save's savepoint is released
        // Set by the group: the first rows the save's fetches read, or why it was not stored.
        QList<QVariantList> reads;
        std::optional<QString> error;
    };
    // Runs the saves of one group, taking each from `next` (nullptr: none more, the group commits): a save
    // that comes while the group runs joins it. Sets each save's reads or error, and the error of every
    // save taken when the group's transaction does not commit.
    using NextSave = std::function<Save*()>;
    using RunGroup = std::function<void(const NextSave&)>;

    // Stores `save` with the others queued with it: led through `runGroup` (the caller's own connection)
    // when no group runs, else by the session leading the group it waits for. Returns once the save's
    // group has ended; the reads or error are in `save`.
    static void store(Save& save, const RunGroup& runGroup);

    // The saves waiting to be taken into a group.
    static int waiting();

    // The most saves one group runs, so that a save does not wait behind a long group.
    static constexpr int kMostSaves = 16;
};

} // namespace Sedran
