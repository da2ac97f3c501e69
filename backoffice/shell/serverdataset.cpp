/*
 * Chooses the server connection that a window's datasets talk through: the frame's view-only
 * connection, a write guard over the plain connection, or the plain socket connection itself.
 * ServeViewOnly and ServeWhileAllowed rewire a window that is already built by moving only the
 * datasets still on the plain connection, so both must run after the window has made its datasets.
 */
#include "backoffice/shell/serverdataset.h"

#include "backoffice/shell/kavmain.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/viewonly.h"
#include "platform/dataset/writeguard.h"
#include "platform/ui/namedcontrols.h"

namespace Kavrel {

Platform::ClientDataSet* NewServerDataSet(QObject* owner, const QString& name, const QString& provider) {
    auto* dataSet = Platform::makeNamed<Platform::ClientDataSet>(owner, name);
    dataSet->SetRemoteServer(ServerFor(owner));
    dataSet->ProviderName = provider;
    return dataSet;
}

// Checked in this order: a view-only mark wins over a write guard, and the plain connection is the
// fallback.
Platform::AppServer* ServerFor(const QObject* owner) {
    TForm1* frame = Form1();
    if (!frame)
        return nullptr;
    if (Platform::IsViewOnly(owner))
        return frame->ViewOnlyConnection();
    if (Platform::WriteGuardServer* guard = Platform::WriteGuardServer::Of(owner))
        return guard;
    return frame->SocketConnection1;
}

namespace {

// A dataset already on another server is left as it is.
void serveThrough(TForm1& frame, QWidget& window, Platform::AppServer* server) {
    for (Platform::ClientDataSet* dataSet : window.findChildren<Platform::ClientDataSet*>()) {
        if (dataSet->RemoteServer() == frame.SocketConnection1)
            dataSet->SetRemoteServer(server);
    }
}

} // namespace

void ServeViewOnly(TForm1& frame, QWidget& window) {
    Platform::MarkViewOnly(window);
    serveThrough(frame, window, frame.ViewOnlyConnection());
    if (window.metaObject()->indexOfMethod("FormViewOnly()") >= 0)
        QMetaObject::invokeMethod(&window, "FormViewOnly");
}

void ServeWhileAllowed(TForm1& frame, QWidget& window, std::function<bool()> mayWrite) {
    serveThrough(frame, window,
                 new Platform::WriteGuardServer(*frame.SocketConnection1, std::move(mayWrite), window));
}

} // namespace Kavrel
