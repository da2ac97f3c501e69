#pragma once
// The dispatcher's answer to a client's first message: it must be a hello that names a registered class
// open to socket clients, with the shared secret when the dispatcher listens beyond loopback.

#include "platform/comreg/classregistry.h"
#include "platform/comreg/serverclass.h"
#include "platform/dispatcher/dispatchersettings.h"

#include <QCborMap>

namespace Platform {

struct HelloOutcome {
    qint64 id = 0;
    std::optional<RegisteredClass> cls; // set when the hello is accepted
    QString error;                      // why it was refused
};

HelloOutcome checkHello(const QCborMap& message, const DispatcherSettings& settings,
                        const ClassRegistry& registry);

// Compares in time that does not depend on where the texts differ.
bool sameSecret(const QString& given, const QString& expected);

} // namespace Platform
