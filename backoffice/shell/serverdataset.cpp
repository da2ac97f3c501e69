#include "backoffice/shell/serverdataset.h"

#include "backoffice/shell/kavmain.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/namedcontrols.h"

namespace Kavrel {

Platform::ClientDataSet* NewServerDataSet(QObject* owner, const QString& name, const QString& provider) {
    auto* dataSet = Platform::makeNamed<Platform::ClientDataSet>(owner, name);
    dataSet->SetRemoteServer(Form1() ? Form1()->SocketConnection1 : nullptr);
    dataSet->ProviderName = provider;
    return dataSet;
}

} // namespace Kavrel
