#include "backoffice/shell/serverdataset.h"

#include "backoffice/shell/kavmain.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/viewonly.h"
#include "platform/ui/namedcontrols.h"

namespace Kavrel {

Platform::ClientDataSet* NewServerDataSet(QObject* owner, const QString& name, const QString& provider) {
    auto* dataSet = Platform::makeNamed<Platform::ClientDataSet>(owner, name);
    dataSet->SetRemoteServer(ServerFor(owner));
    dataSet->ProviderName = provider;
    return dataSet;
}

Platform::AppServer* ServerFor(const QObject* owner) {
    TForm1* frame = Form1();
    if (!frame)
        return nullptr;
    return Platform::IsViewOnly(owner) ? frame->ViewOnlyConnection() : frame->SocketConnection1;
}

void ServeViewOnly(TForm1& frame, QWidget& window) {
    Platform::MarkViewOnly(window);
    for (Platform::ClientDataSet* dataSet : window.findChildren<Platform::ClientDataSet*>()) {
        if (dataSet->RemoteServer() == frame.SocketConnection1)
            dataSet->SetRemoteServer(frame.ViewOnlyConnection());
    }
    if (window.metaObject()->indexOfMethod("FormViewOnly()") >= 0)
        QMetaObject::invokeMethod(&window, "FormViewOnly");
}

} // namespace Kavrel
