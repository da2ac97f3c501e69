#pragma once
// pilianluri: the till shift figures ("11"), the hand-over ("22") and, for any other @kazhuantai, a batch
// of member cards.

#include "svr/procedures/procedure.h"

namespace Sedran {

class ProcParams;
class SqlRunner;

ProcedureResult pilianluri(ProcedureCall& call);

ProcedureResult shiftFigures(const SqlRunner& sql, const ProcParams& params); // "11" (shift.cpp)
ProcedureResult handOver(const SqlRunner& sql, const ProcParams& params);     // "22" (shift.cpp)
ProcedureResult makeCards(const SqlRunner& sql, const ProcParams& params);    // cardbatch.cpp

} // namespace Sedran
