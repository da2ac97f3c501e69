/*
 * Builds a special-price row by handing the prices and goods datasets, the operator and the time
 * to AppendPickedGoods, with its flag set to true.
 */
#include "backoffice/masterdata/pricing/goodspicks.h"

#include "backoffice/masterdata/common/pickmode.h"
#include "platform/dataset/clientdataset.h"

namespace Kavrel {

void AppendSpecialPrice(Platform::ClientDataSet& prices, const Platform::ClientDataSet& goods,
                        const QString& operatorName, const QDateTime& now) {
    AppendPickedGoods(prices, goods, true, operatorName, now);
}

} // namespace Kavrel
