#pragma once
// One server per user and installation: a lock file next to the class object's socket (in the user's own
// folder, or in the temporary folder beside a bare name), readable by its user alone. A lock left by a
// process that died is taken over.

#include <QLockFile>
#include <QString>

namespace Sedran {

class SingleInstance {
public:
    explicit SingleInstance(const QString& name);
    // The lock file of the class object name.
    static QString lockFile(const QString& name);
    // False when another server holds the lock for longer than waitMs.
    bool acquire(int waitMs = 0);

private:
    QLockFile m_lock;
};

} // namespace Sedran
