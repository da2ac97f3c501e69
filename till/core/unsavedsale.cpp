#include "till/core/unsavedsale.h"

#include "rules/bills/linegoods.h"
#include "rules/bills/lostsave.h"

namespace Tolvin {

bool HoldsUnsavedGoods(const Platform::ClientDataSet& lines, bool stored) {
    return !stored && Rules::HoldsGoods(lines);
}

QString QuestionAfterLostSave(bool foundNotStored, const QString& question) {
    return foundNotStored ? Rules::kLostSaveNotStoredNote + u'\n' + question : question;
}

} // namespace Tolvin
