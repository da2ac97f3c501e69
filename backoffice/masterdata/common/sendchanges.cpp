#include "backoffice/masterdata/common/sendchanges.h"

#include "platform/dataset/clientdataset.h"
#include "platform/ui/messagebox.h"

#include <QStringList>

namespace Kavrel {

int SendChanges(Platform::ClientDataSet& list) {
    const int refused = list.ApplyUpdates(-1);
    if (refused > 0) {
        QStringList reasons;
        for (const Platform::UpdateError& error : list.UpdateErrors())
            reasons << error.message;
        reasons.removeDuplicates();
        Platform::warningBox(QStringLiteral("有%1条记录未能保存:\n").arg(refused) + reasons.join(u'\n'),
                             QStringLiteral("提示信息!"));
    }
    return refused;
}

} // namespace Kavrel
