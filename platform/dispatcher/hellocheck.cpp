#include "platform/dispatcher/hellocheck.h"

#include "platform/dataset/dataerror.h"
#include "platform/remote/wiremessage.h"

namespace Platform {

bool sameSecret(const QString& given, const QString& expected) {
    const QByteArray a = given.toUtf8();
    const QByteArray b = expected.toUtf8();
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    for (qsizetype i = 0; i < b.size(); ++i)
        diff |= static_cast<unsigned char>(b[i] ^ (i < a.size() ? a[i] : 0));
    return diff == 0;
}

HelloOutcome checkHello(const QCborMap& message, const DispatcherSettings& settings,
                        const ClassRegistry& registry) {
    HelloOutcome outcome;
    Wire::Request request;
    try {
        request = Wire::decodeRequest(message);
    } catch (const DataError& error) {
        outcome.error = error.message();
        return outcome;
    }
    outcome.id = request.id;
    if (request.op != Wire::Op::Hello) {
        outcome.error = QStringLiteral("连接必须以 hello 开始, 收到的是 %1").arg(Wire::opName(request.op));
        return outcome;
    }
    if (settings.requiresSecret() &&
        (settings.secret.isEmpty() || !sameSecret(request.secret, settings.secret))) {
        outcome.error = QStringLiteral("共享密钥不正确: 套接字服务器拒绝了连接");
        return outcome;
    }
    const QString name = request.guid.isEmpty() ? request.server : request.guid;
    if (name.isEmpty()) {
        outcome.error = QStringLiteral("hello 没有指明服务器 (server 或 guid)");
        return outcome;
    }
    const auto cls = findClass(registry, name);
    if (!cls) {
        outcome.error = QStringLiteral("服务器类 %1 没有注册").arg(name);
        return outcome;
    }
    if (!cls->sockets) {
        outcome.error = QStringLiteral("服务器类 %1 不允许套接字连接").arg(name);
        return outcome;
    }
    outcome.cls = cls;
    return outcome;
}

} // namespace Platform
