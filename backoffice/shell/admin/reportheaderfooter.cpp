/*
 * Reads the single `baobiao` row through the counters provider on the given server and returns its
 * text columns A1 to A4, in that order.
 */
#include "backoffice/shell/admin/reportheaderfooter.h"

#include "platform/dataset/clientdataset.h"
#include "rules/providers/catalogue.h"

namespace Kavrel {

QStringList ReadReportHeaderFooter(Platform::AppServer* server) {
    Platform::ClientDataSet lines;
    lines.SetRemoteServer(server);
    lines.ProviderName = Rules::Providers::kCounters;
    lines.CommandText = QStringLiteral("Select A1, A2, A3, A4 from baobiao");
    lines.Open();
    QStringList texts;
    // An empty result still yields four empty strings, so callers can index 0 to 3 without
    // checking the count.
    for (const QString& name :
         {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"), QStringLiteral("A4")})
        texts.append(lines.IsEmpty() ? QString() : lines.FieldByName(name)->AsString());
    return texts;
}

} // namespace Kavrel
