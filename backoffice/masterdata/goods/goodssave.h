#pragma once
// The save of the goods box, without the box: checks, then the cached unit rows, the goods row through
// the goods list's dataset and Fact_ku "base", in one server transaction. The first refused step stops
// the save, undoes what the transaction holds and names the server's reason; number boxes are checked
// before anything is touched.

#include "backoffice/masterdata/goods/factkucalls.h"

#include <QHash>

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

enum class GoodsBoxMode { Add = 1, Edit = 2, CopyAdd = 10 };

// The box's texts by kuchun field (编号, 名称, 单价, ..., 自动调价 as "是"/"否").
using GoodsTexts = QHash<QString, QString>;

// The fields the box writes, in the order of its inputs.
const QStringList& GoodsBoxFields();
// Those of them that hold numbers.
bool IsGoodsNumberField(const QString& field);

GoodsBaseValues BaseValuesOf(const GoodsTexts& texts, const std::optional<QString>& oldName);

struct GoodsSaveOutcome {
    bool saved = false;
    QString message;        // why it stopped
    QString focusField;     // the input to return to, "" for none
    bool checkStop = false; // stopped by a check ("提示信息!" box) rather than an error
};

// Unit rows get the goods item's 编号 and 名称, fujia true and a discount of 0 unless above 0.
void PrepareUnitRow(Platform::ClientDataSet& units, const QString& code, const QString& name);

GoodsSaveOutcome SaveGoods(Platform::AppServer* server, Platform::ClientDataSet& list,
                           Platform::ClientDataSet& units, const GoodsTexts& texts, GoodsBoxMode mode);

} // namespace Kavrel
