/*
 * Dispatches Fact_ku by its @dianliexin mode. A mode with a stock rule posts a stock line, a mode
 * in the table of other words runs its lookup or upkeep function, and any other mode is refused.
 * goodsTakenBy reads the same parameters to tell which goods a call takes rows of.
 */
#include "svr/procedures/factku.h"

#include "platform/dataset/dataerror.h"
#include "svr/procedures/procparams.h"
#include "svr/procedures/sqlrunner.h"
#include "svr/procedures/stockrule.h"

namespace Sedran {

namespace {
FactKuMode otherMode(const QString& mode) {
    struct Entry {
        const char* word;
        FactKuMode fn;
    };
    // Words match in any case, and the first equal word wins.
    static const Entry modes[] = {
        {"dianweishu", listUnits},    {"chudianwei", unitRow}, {"gyedit", findSupplier},
        {"khedit", findCustomer},     {"spedit", findGoods},   {"caredit", findCar},
        {"del", deleteGoods},         {"base", followGoods},   {"dingdandiao", dropOrderLines},
        {"zhangmian", stockTakeBook},
    };
    for (const auto& e : modes)
        if (mode.compare(QLatin1String(e.word), Qt::CaseInsensitive) == 0)
            return e.fn;
    return nullptr;
}
} // namespace

ProcedureResult factKu(ProcedureCall& call) {
    const ProcParams params(call.params);
    const SqlRunner sql(call.db);
    const QString mode = params.text(QStringLiteral("@dianliexin"));
    // Stock rules are tried first, so a mode word that also named a rule would post a stock line.
    if (const std::optional<StockRule> rule = stockRuleFor(mode))
        return postStockLine(sql, params, *rule);
    if (const FactKuMode fn = otherMode(mode))
        return fn(sql, params);
    throw Platform::DataError(QStringLiteral("Fact_ku: 未知的处理方式“%1”").arg(mode));
}

std::optional<QString> goodsTakenBy(const QString& procedure, const QList<Platform::Param>& params) {
    // Another procedure is told apart by comparing its function with factKu.
    if (findProcedure(procedure) != factKu)
        return std::nullopt;
    const ProcParams p(params);
    const QString mode = p.text(QStringLiteral("@dianliexin"));
    // Only stock postings and zhangmian take goods rows; lookups and upkeep give none, and so does
    // an empty @minchen.
    if (!stockRuleFor(mode) && mode.compare(QLatin1String("zhangmian"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QString name = p.text(QStringLiteral("@minchen"));
    return name.isEmpty() ? std::nullopt : std::optional(name);
}

} // namespace Sedran
