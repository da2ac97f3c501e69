#include "till/core/shiftopening.h"

#include "platform/dataset/boundquery.h"
#include "platform/dataset/clientdataset.h"
#include "platform/remote/clienttransaction.h"
#include "rules/bills/countersrow.h"
#include "rules/bills/postingsql.h"
#include "rules/bills/shiftrows.h"
#include "rules/providers/catalogue.h"
#include "till/core/storerows.h"

namespace Tolvin {

using Platform::ClientDataSet;

ShiftOpening OpenShift(ClientDataSet& shifts, const QString& operatorName, const QDateTime& now) {
    // The look for an open shift and the new row hold the counters' row between them: a cashier logging in
    // on two tills at once waits at the second till until the first has stored its row, and then finds it.
    Platform::ClientTransaction transaction(*shifts.RemoteServer());
    Rules::HoldCountersRow(*shifts.RemoteServer());
    Platform::OpenQuery(shifts, {QStringLiteral("Select * from vipminxi where 操作员 = ? and 交班 = 0 and ") +
                                     Rules::kTillShiftRows,
                                 {operatorName}});
    // The shift's sale rows have no 登录金额 either: only its own row tells whether the amount was stored.
    if (!shifts.IsEmpty())
        return shifts.Locate(QStringLiteral("备注"), Rules::kShiftStartNote) &&
                       shifts.FieldByName(QStringLiteral("登录金额"))->IsNull()
                   ? ShiftOpening::CashMissing
                   : ShiftOpening::OpenAlready;
    // Whole seconds, as the column keeps them, so that the cash update finds the row again.
    const QDateTime moment = now.addMSecs(-now.time().msec());
    shifts.Append();
    shifts.FieldByName(QStringLiteral("日期"))->SetAsDateTime(moment);
    shifts.FieldByName(QStringLiteral("操作员"))->SetAsString(operatorName);
    shifts.FieldByName(QStringLiteral("备注"))->SetAsString(Rules::kShiftStartNote);
    shifts.FieldByName(QStringLiteral("交班"))->SetAsBoolean(false);
    shifts.Post();
    StoreOrThrow(shifts);
    transaction.commit();
    return ShiftOpening::Opened;
}

void StoreOpeningCash(ClientDataSet& shifts, double amount) {
    // Written by the open shift's own row, not by the values the row was read with: the cashier logged in
    // on a second till may have stored an amount meanwhile, which refused this one for good and left the
    // till in the amount box. The amount typed last stands.
    Rules::PostingSql(*shifts.RemoteServer())
        .execute(
            Rules::Providers::kJournal,
            QStringLiteral("update vipminxi set 登录金额 = ? where 操作员 = ? and 备注 = ? and 交班 = 0"),
            {amount, shifts.FieldByName(QStringLiteral("操作员"))->AsString(), Rules::kShiftStartNote});
}

} // namespace Tolvin
