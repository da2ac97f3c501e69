/*
 * Dispatches pilianluri on the right-trimmed @kazhuantai text: "11" returns the till shift
 * figures, "22" hands the shift over, and any other value, empty included, makes member cards.
 */
#include "svr/procedures/pilianluri.h"

#include "svr/procedures/procparams.h"
#include "svr/procedures/sqlrunner.h"

namespace Sedran {

ProcedureResult pilianluri(ProcedureCall& call) {
    const ProcParams params(call.params);
    const SqlRunner sql(call.db);
    const QString mode = params.text(QStringLiteral("@kazhuantai"));
    if (mode == QLatin1String("11"))
        return shiftFigures(sql, params);
    if (mode == QLatin1String("22"))
        return handOver(sql, params);
    return makeCards(sql, params);
}

} // namespace Sedran
