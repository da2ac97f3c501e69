#include "svr/singleinstance.h"

#include <QDir>

namespace Sedran {

SingleInstance::SingleInstance(const QString& name)
    : m_lock(QDir::tempPath() + QLatin1Char('/') + name + ".lock") {
    m_lock.setStaleLockTime(0);
}

bool SingleInstance::acquire(int waitMs) {
    return m_lock.tryLock(waitMs);
}

} // namespace Sedran
