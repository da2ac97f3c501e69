#pragma once
// The dispatcher's answer to a client's first message: it must be a hello that names a registered class
// open to socket clients, with the shared secret when the dispatcher listens beyond loopback. The hello
// comes from anyone who can connect, before any secret is compared: it is read with the protocol's
// bounded reader, and whatever it holds ends in a refusal of this one client, never of the dispatcher.

#include "platform/comreg/classregistry.h"
#include "platform/comreg/serverclass.h"
#include "platform/dispatcher/dispatchersettings.h"

#include <QByteArrayView>

namespace Platform {

// A hello larger than this is refused before anything else is read.
constexpr qsizetype kMaxHelloSize = 64 * 1024;

// The first frame of what a client sent: complete once its body is there; refused (error set) when its
// length is beyond kMaxHelloSize.
struct HelloFrame {
    bool complete = false;
    QByteArray body;
    qsizetype size = 0; // length prefix and body
    QString error;
};
HelloFrame helloFrame(QByteArrayView pending);

struct HelloOutcome {
    qint64 id = 0;
    std::optional<RegisteredClass> cls; // set when the hello is accepted
    QString error;                      // why it was refused
};

HelloOutcome checkHello(QByteArrayView body, const DispatcherSettings& settings,
                        const ClassRegistry& registry);

// Compares in time that does not depend on where the texts differ.
bool sameSecret(const QString& given, const QString& expected);

} // namespace Platform
