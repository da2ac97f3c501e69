#pragma once
// Fact_ku: stock posting of bill lines, the unit and duplicate lookups, and the goods upkeep that follows
// the goods box and the goods list. The mode is @dianliexin.

#include "svr/procedures/procedure.h"

#include <optional>

namespace Sedran {

class ProcParams;
class SqlRunner;

ProcedureResult factKu(ProcedureCall& call);

// The goods whose rows a call of `procedure` takes: Fact_ku's stock postings and stock-take books name it
// in @minchen. None for any other call (a lookup, another procedure).
std::optional<QString> goodsTakenBy(const QString& procedure, const QList<Platform::Param>& params);

using FactKuMode = ProcedureResult (*)(const SqlRunner& sql, const ProcParams& params);

struct StockRule;

// Stock posting of one line by the rule of its bill type, the mode (stockposting.cpp).
ProcedureResult postStockLine(const SqlRunner& sql, const ProcParams& params, const StockRule& rule);

// Lookups that change nothing (goodslookup.cpp).
ProcedureResult listUnits(const SqlRunner& sql, const ProcParams& params);    // "dianweishu"
ProcedureResult unitRow(const SqlRunner& sql, const ProcParams& params);      // "chudianwei"
ProcedureResult findSupplier(const SqlRunner& sql, const ProcParams& params); // "gyedit"
ProcedureResult findCustomer(const SqlRunner& sql, const ProcParams& params); // "khedit"
ProcedureResult findGoods(const SqlRunner& sql, const ProcParams& params);    // "spedit"
ProcedureResult findCar(const SqlRunner& sql, const ProcParams& params);      // "caredit"
// A stock-take's book as its save finds it, the goods row held first (goodslookup.cpp).
ProcedureResult stockTakeBook(const SqlRunner& sql, const ProcParams& params); // "zhangmian"

// Upkeep (goodsupkeep.cpp).
ProcedureResult deleteGoods(const SqlRunner& sql, const ProcParams& params);    // "del"
ProcedureResult followGoods(const SqlRunner& sql, const ProcParams& params);    // "base"
ProcedureResult dropOrderLines(const SqlRunner& sql, const ProcParams& params); // "dingdandiao"

} // namespace Sedran
