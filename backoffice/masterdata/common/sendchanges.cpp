/*
 * Sends a list's change log and reports refusals in one warning box that counts them and lists
 * each distinct server reason once. MayStore stops a view-only window before anything is sent.
 * SendWrittenRow reverts and reports only a refusal of the current row.
 */
#include "backoffice/masterdata/common/sendchanges.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/viewonly.h"
#include "platform/ui/messagebox.h"

#include <QStringList>

namespace Kavrel {

namespace {

void ReportRefused(int count, QStringList reasons) {
    // Ten rows refused for the same reason show that reason once, under 有10条记录未能保存.
    reasons.removeDuplicates();
    Platform::warningBox(QStringLiteral("有%1条记录未能保存:\n").arg(count) + reasons.join(u'\n'),
                         QStringLiteral("提示信息!"));
}

} // namespace

bool MayStore(const QObject& list) {
    if (!Platform::IsViewOnly(&list))
        return true;
    Platform::informationBox(Platform::kViewOnlyMessage, QStringLiteral("提示信息!"));
    return false;
}

int SendChanges(Platform::ClientDataSet& list) {
    // The pending count is returned, so the caller sees the log as not stored.
    if (!MayStore(list))
        return list.ChangeCount();
    const int refused = list.ApplyUpdates(-1);
    if (refused > 0) {
        QStringList reasons;
        for (const Platform::UpdateError& error : list.UpdateErrors())
            reasons << error.message;
        ReportRefused(refused, reasons);
    }
    return refused;
}

bool SendWrittenRow(Platform::ClientDataSet& list) {
    list.CheckBrowseMode();
    const int written = list.RecNo();
    // Its count is not used; only the errors for the written row decide the result.
    list.ApplyUpdates(-1);
    for (const Platform::UpdateError& error : list.UpdateErrors()) {
        if (error.recNo != written || error.kind == Platform::ChangeKind::Delete)
            continue;
        list.SetRecNo(written);
        list.RevertRecord();
        // The box always says one row, whatever other rows were refused.
        ReportRefused(1, {error.message});
        return false;
    }
    return true;
}

} // namespace Kavrel
