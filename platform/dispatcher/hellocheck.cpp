/*
 * Handles a client's first frame: helloFrame cuts one length-prefixed frame from the bytes
 * received so far, and checkHello decodes that frame's body into a verdict. Every refusal comes
 * back as an error text in the result rather than a throw. A caller therefore repeats helloFrame
 * until the frame is complete or refused, then passes its body to checkHello.
 */
#include "platform/dispatcher/hellocheck.h"

#include "platform/dataset/dataerror.h"
#include "platform/remote/wiremessage.h"

#include <QtEndian>

namespace Platform {

bool sameSecret(const QString& given, const QString& expected) {
    const QByteArray a = given.toUtf8();
    const QByteArray b = expected.toUtf8();
    // A length mismatch sets diff at once, but the loop still visits every byte of the expected
    // text, reading 0 past the end of the given one. So the time depends only on the expected
    // text's length.
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    for (qsizetype i = 0; i < b.size(); ++i)
        diff |= static_cast<unsigned char>(b[i] ^ (i < a.size() ? a[i] : 0));
    return diff == 0;
}

HelloFrame helloFrame(QByteArrayView pending) {
    HelloFrame frame;
    if (pending.size() < 4)
        return frame;
    // The body follows four bytes of big-endian length: 00 00 00 05 and then five bytes make a
    // frame of size 9.
    const quint32 length = qFromBigEndian<quint32>(pending.data());
    if (length > quint32(kMaxHelloSize)) {
        frame.error = QStringLiteral("hello 消息过长 (%1 字节)").arg(length);
        return frame;
    }
    // A frame that has not fully arrived is neither complete nor an error, so the caller waits for
    // more bytes.
    if (pending.size() - 4 < qsizetype(length))
        return frame;
    frame.complete = true;
    frame.size = 4 + qsizetype(length);
    frame.body = pending.sliced(4, length).toByteArray();
    return frame;
}

HelloOutcome checkHello(QByteArrayView body, const DispatcherSettings& settings,
                        const ClassRegistry& registry) {
    HelloOutcome outcome;
    Wire::Request request;
    try {
        request = Wire::decodeRequest(body, &outcome.id);
    } catch (const DataError& error) {
        outcome.error = error.message();
        return outcome;
    }
    if (request.op != Wire::Op::Hello) {
        outcome.error = QStringLiteral("连接必须以 hello 开始, 收到的是 %1").arg(Wire::opName(request.op));
        return outcome;
    }
    if (settings.requiresSecret() &&
        (settings.secret.isEmpty() || !sameSecret(request.secret, settings.secret))) {
        outcome.error = QStringLiteral("共享密钥不正确: 套接字服务器拒绝了连接");
        return outcome;
    }
    // When the hello gives a guid, it names the class in place of server.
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
