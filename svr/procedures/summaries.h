#pragma once
// The period summaries rihui, monhui, kehui, yewuhui and liehui: the stored bill lines of a date range
// pivoted by bill type, one row per key. @liexin picks the summary; without it each procedure gives its
// sales summary.

#include "svr/procedures/procedure.h"

namespace Sedran {

ProcedureResult rihui(ProcedureCall& call);
ProcedureResult monhui(ProcedureCall& call);
ProcedureResult kehui(ProcedureCall& call);
ProcedureResult yewuhui(ProcedureCall& call);
ProcedureResult liehui(ProcedureCall& call);

// The bill types on each side of the shop, as stored in shanchaxin.单据类型.
const QStringList& salesBillTypes();  // sales first, then the two kinds of return
const QStringList& returnBillTypes(); // 销售退货单, Pos退货

} // namespace Sedran
