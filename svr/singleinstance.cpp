#include "svr/singleinstance.h"

#include <QDir>
#include <QFile>

namespace Sedran {

SingleInstance::SingleInstance(const QString& name) : m_lock(lockFile(name)) {
    m_lock.setStaleLockTime(0);
}

QString SingleInstance::lockFile(const QString& name) {
    return QDir::temp().filePath(name + QStringLiteral(".lock"));
}

bool SingleInstance::acquire(int waitMs) {
    if (!m_lock.tryLock(waitMs))
        return false;
    // The lock names the class object's socket and its server's process: the user's own business.
    QFile::setPermissions(m_lock.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

} // namespace Sedran
