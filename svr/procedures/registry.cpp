/*
 * Maps a procedure name to its function: the name is trimmed, cut at the first ';' so "rihui;1"
 * finds rihui, and compared without regard to case against a fixed table; an unknown name gives
 * nullptr.
 */
#include "svr/procedures/factku.h"
#include "svr/procedures/pilianluri.h"
#include "svr/procedures/procedure.h"
#include "svr/procedures/summaries.h"
#include "svr/procedures/yewukehu.h"

namespace Sedran {

ProcedureFn findProcedure(const QString& name) {
    struct Entry {
        const char* name;
        ProcedureFn fn;
    };
    static const Entry procedures[] = {{"Fact_ku", factKu}, {"pilianluri", pilianluri}, {"rihui", rihui},
                                       {"monhui", monhui},  {"kehui", kehui},           {"yewuhui", yewuhui},
                                       {"liehui", liehui},  {"yewukehu", yewukehu}};
    QString bare = name.trimmed();
    const qsizetype group = bare.indexOf(QLatin1Char(';'));
    if (group >= 0)
        bare.truncate(group);
    // A linear scan over the eight entries, where the first match wins.
    for (const auto& p : procedures)
        if (bare.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0)
            return p.fn;
    return nullptr;
}

} // namespace Sedran
