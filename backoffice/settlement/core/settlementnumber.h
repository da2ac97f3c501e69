#pragma once
// MakeSettlementNumber: the number a settlement bill shows before it is saved (the date, the type's
// prefix and its counter + 1) and, for receipts and payments, the partner's next running number. The
// save takes the real ones by increment inside its transaction; these only show what they will be.

#include "backoffice/settlement/core/settlementtypes.h"
#include "platform/dataset/appserver.h"

#include <QDate>

namespace Kavrel {

struct ShownSettlementNumbers {
    QString billNumber;               // 20240305SK00001
    std::optional<int> partnerNumber; // none for income and expense bills and for a text that is no kind
};

ShownSettlementNumbers nextSettlementNumbers(Platform::AppServer& server, const SettlementType& type,
                                             const QString& partnerKind, const QString& partner,
                                             const QDate& billDate);

} // namespace Kavrel
