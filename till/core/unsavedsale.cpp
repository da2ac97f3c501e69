/*
 * A stored sale never counts as unsaved, whatever goods its lines hold.
 */
#include "till/core/unsavedsale.h"

#include "rules/bills/linegoods.h"

namespace Tolvin {

bool HoldsUnsavedGoods(const Platform::ClientDataSet& lines, bool stored) {
    return !stored && Rules::HoldsGoods(lines);
}

} // namespace Tolvin
