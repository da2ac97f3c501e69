// The dispatcher's reading of a client's first bytes: the frame, then the hello in it. It runs before any
// secret is compared, so nothing in it may end the dispatcher.

#include "platform/dispatcher/hellocheck.h"

#include <cstddef>
#include <cstdint>

using namespace Platform;

namespace {

ClassRegistry registryWithOneClass() {
    ClassRegistry registry(QStringLiteral("unused.json"));
    ServerClass cls;
    cls.clsid = QStringLiteral("{840AC7B9-A2D7-4755-BEB9-B11C9B046763}");
    cls.progId = QStringLiteral("Sedran.comtest");
    writeClass(registry, cls, QStringLiteral("/opt/kv/sedran"));
    return registry;
}

DispatcherSettings beyondLoopback() {
    DispatcherSettings settings;
    settings.address = QHostAddress(QStringLiteral("0.0.0.0"));
    settings.secret = QStringLiteral("s3cret");
    return settings;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ClassRegistry registry = registryWithOneClass();
    static const DispatcherSettings loopback;
    static const DispatcherSettings lan = beyondLoopback();
    const HelloFrame frame = helloFrame(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (frame.complete) {
        checkHello(frame.body, loopback, registry);
        checkHello(frame.body, lan, registry);
    }
    return 0;
}
