#include "svr/module/sessionlimit.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace Sedran {

int raiseDescriptorLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return -1;
    if (limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) != 0)
            qWarning("sedran: 无法提高可打开的文件数上限 (%llu)",
                     static_cast<unsigned long long>(limit.rlim_cur));
    }
    return descriptorLimit();
}

int descriptorLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return -1;
    return limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > rlim_t(1 << 30) ? 1 << 30
                                                                               : int(limit.rlim_cur);
}

int sessionsAllowedBy(int descriptors) {
    if (descriptors < 0)
        return kMostSessionsByDefault;
    return std::clamp((descriptors - kReservedDescriptors) / kDescriptorsPerSession, 1,
                      kMostSessionsByDefault);
}

SessionLimit sessionLimit(int configured, int descriptors) {
    const int allowed = sessionsAllowedBy(descriptors);
    SessionLimit limit;
    const QString busy = QStringLiteral("数据服务器同时服务的连接已达上限 %1 个, 不能再接受新的连接: ");
    if (configured > 0 && configured <= allowed) {
        limit.maxSessions = configured;
        limit.refusal =
            busy.arg(configured) +
            QStringLiteral("这是 Server.ini [server] max_sessions 设定的上限. 请稍后再试 (等其他客户端"
                           "退出), 或请管理员提高该设定.");
        return limit;
    }
    if (configured > allowed)
        qWarning("sedran: Server.ini [server] max_sessions = %d 超出了本进程可打开的文件数 (%d) 所能容纳的 "
                 "%d 个连接, 改用 %d",
                 configured, descriptors, allowed, allowed);
    limit.maxSessions = allowed;
    limit.refusal = busy.arg(allowed) +
                    QStringLiteral("数据服务器可打开的文件数上限为 %1 (每个连接约占 %2 个), 只够这么多连接. "
                                   "请稍后再试 (等其他客户端退出), 或请管理员提高系统给数据服务器的打开文件数"
                                   "上限 (ulimit -n, 或服务的 LimitNOFILE); Server.ini [server] max_sessions "
                                   "可把上限设得更低.")
                        .arg(descriptors)
                        .arg(kDescriptorsPerSession);
    return limit;
}

bool descriptorsFree(int count) {
    QVarLengthArray<int, 2 * kDescriptorsPerSession> probes;
    bool free = true;
    while (probes.size() < count) {
        const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (probe < 0) {
            // Only the want of descriptors says so: a failure of another kind is no sign of it.
            free = errno != EMFILE && errno != ENFILE;
            break;
        }
        probes.append(probe);
    }
    for (const int probe : probes)
        ::close(probe);
    return free;
}

bool descriptorsRunOut() {
    return !descriptorsFree(1);
}

QString descriptorsRunOutMessage(const QString& couldNot) {
    return QStringLiteral("数据服务器可打开的文件数已用尽 (上限 %1), %2: 请稍后再试 (等其他客户端退出), "
                          "或请管理员提高系统给数据服务器的打开文件数上限 (ulimit -n, 或服务的 "
                          "LimitNOFILE), 或在 Server.ini [server] max_sessions 中把连接数设得更低.")
        .arg(descriptorLimit())
        .arg(couldNot);
}

} // namespace Sedran
