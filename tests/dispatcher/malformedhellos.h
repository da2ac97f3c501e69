#pragma once
// First frames that a broken or hostile client sends instead of a hello: each must end in the refusal of
// that one connection. Whole frames, length prefix included.

#include "platform/remote/wireframe.h"
#include "platform/remote/wiremessage.h"

#include <QList>
#include <QtEndian>
#include <utility>

namespace MalformedHellos {

inline QByteArray helloBody(const QString& guid) {
    Platform::Wire::Request request;
    request.id = 1;
    request.op = Platform::Wire::Op::Hello;
    request.server = QStringLiteral("Sedran.comtest");
    request.guid = guid;
    return QCborValue(Platform::Wire::encodeRequest(request)).toCbor();
}

// A frame whose length prefix announces `announced` bytes.
inline QByteArray withPrefix(const QByteArray& body, quint32 announced) {
    QByteArray frame(4, Qt::Uninitialized);
    qToBigEndian<quint32>(announced, frame.data());
    return frame + body;
}

inline QByteArray frame(const QByteArray& body) {
    return withPrefix(body, quint32(body.size()));
}

// A hello map whose "server" announces a string of `length` bytes after the head `head`.
inline QByteArray hugeString(const QByteArray& head) {
    return frame(QByteArray::fromHex("a262") + "op" + QByteArray::fromHex("65") + "hello" +
                 QByteArray::fromHex("66") + "server" + head + "abc");
}

using Cases = QList<std::pair<QByteArray, QByteArray>>; // name, frame

// The classes of frames that once ended the dispatcher, a few of each.
inline Cases frameClasses(const QString& guid) {
    Cases cases;
    cases.append({"two-byte map of one pair, value missing", frame(QByteArray::fromHex("a101"))});
    cases.append({"two-byte empty map of unknown length", frame(QByteArray::fromHex("bfff"))});
    cases.append({"two-byte empty map and a stray byte", frame(QByteArray::fromHex("a000"))});
    cases.append({"text of 2^32-1 bytes", hugeString(QByteArray::fromHex("7affffffff"))});
    cases.append({"bytes of 2^32-1", hugeString(QByteArray::fromHex("5affffffff"))});
    cases.append({"text of 2^64-1 bytes", hugeString(QByteArray::fromHex("7bffffffffffffffff"))});
    cases.append({"bytes of 2^64-1", hugeString(QByteArray::fromHex("5bffffffffffffffff"))});
    cases.append({"array of 2^64-1 items", hugeString(QByteArray::fromHex("9bffffffffffffffff"))});
    const QByteArray hello = helloBody(guid);
    for (const qsizetype kept : {hello.size() / 3, hello.size() / 2, hello.size() - 1})
        cases.append({"hello cut to " + QByteArray::number(kept) + " bytes", frame(hello.left(kept))});
    QByteArray flipped = hello;
    flipped[1] = char(flipped[1] ^ 0xff);
    cases.append({"hello with its first key's head flipped", frame(flipped)});
    QByteArray inserted = hello;
    inserted.insert(1, char(0xff));
    cases.append({"hello with a break inserted", frame(inserted)});
    cases.append({"hello with its first key's head deleted", frame(hello.left(1) + hello.mid(2))});
    return cases;
}

} // namespace MalformedHellos
