/*
 * Decides whether a window may close by flushing pending edits, counting the unstored changes and,
 * only when there are some, asking the clerk.
 */
#include "backoffice/shell/unsavedchanges.h"

#include "platform/dataset/clientdataset.h"
#include "platform/ui/messagebox.h"

namespace Kavrel {

bool MayCloseOverUnsavedChanges(Platform::ClientDataSet& dataSet) {
    dataSet.CheckBrowseMode();
    if (dataSet.ChangeCount() == 0)
        return true;
    return Platform::messageBox(QStringLiteral("数据已修改未保存退出吗?"), Platform::kInfoTitle,
                                Platform::MbYesNo | Platform::MbIconQuestion) == Platform::IdYes;
}

} // namespace Kavrel
