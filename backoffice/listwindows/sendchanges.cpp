/*
 * Sends a list's change log to the server and shows refusals in one warning box, and a view-only
 * window stores nothing. SendChanges reports every refused row. SendWrittenRow looks only for a
 * refusal of the current row, drops that row's change and reports it alone.
 */
#include "backoffice/listwindows/sendchanges.h"

#include "backoffice/masterdata/core/refusedrows.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/viewonly.h"
#include "platform/ui/messagebox.h"

namespace Kavrel {

namespace {

void ReportRefused(const QList<Platform::UpdateError>& errors) {
    Platform::warningBox(RefusedRowsText(errors), QStringLiteral("提示信息!"));
}

} // namespace

bool MayStore(const QObject& list) {
    if (!Platform::IsViewOnly(&list))
        return true;
    Platform::informationBox(Platform::kViewOnlyMessage, QStringLiteral("提示信息!"));
    return false;
}

int SendChanges(Platform::ClientDataSet& list) {
    // A view-only list sends nothing, so the count returned is every pending change rather than a
    // count of refusals.
    if (!MayStore(list))
        return list.ChangeCount();
    const int refused = list.ApplyUpdates(-1);
    if (refused > 0)
        ReportRefused(list.UpdateErrors());
    return refused;
}

bool SendWrittenRow(Platform::ClientDataSet& list) {
    list.CheckBrowseMode();
    // The position is taken after browse mode is restored, so it names the row just written.
    const int written = list.RecNo();
    list.ApplyUpdates(-1);
    for (const Platform::UpdateError& error : list.UpdateErrors()) {
        // Refusals of other rows are skipped, and so is a refused delete at this position; they
        // stay in the log and get no box.
        if (error.recNo != written || error.kind == Platform::ChangeKind::Delete)
            continue;
        // RevertRecord acts on the current row, so the cursor is put back on the written row
        // first.
        list.SetRecNo(written);
        list.RevertRecord();
        ReportRefused({error});
        return false;
    }
    return true;
}

} // namespace Kavrel
