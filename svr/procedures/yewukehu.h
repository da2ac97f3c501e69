#pragma once
// yewukehu: salesman and customer statements, the totals of the statement a session ran last ("heji")
// and the rewrite of a stored bill's header ("xiugai"), whose new date its ledger row and day sums follow.
// The mode is @liexin.

#include "svr/procedures/procedure.h"

namespace Sedran {

ProcedureResult yewukehu(ProcedureCall& call);

} // namespace Sedran
