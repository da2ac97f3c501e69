#pragma once
// The save of the goods box, without the box: the checks (GoodsRecordRules), then the goods row through
// the goods list's dataset, the cached unit rows and Fact_ku "base", in one server transaction. The
// first refused step stops the save, undoes what the transaction holds and names the server's reason;
// the checks run before anything is touched.

#include "backoffice/masterdata/core/recordrules.h"
#include "rules/masterdata/factku.h"

#include <QHash>

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

using GoodsBoxMode = BoxMode;

// The box's texts by kuchun field (编号, 名称, 单价, ..., 自动调价 as "是"/"否").
using GoodsTexts = RecordTexts;

// The fields the box writes, in the order of its inputs.
const QStringList& GoodsBoxFields();
// Those of them that hold numbers.
bool IsGoodsNumberField(const QString& field);
// The checks of a goods item: numbers (empty stores nothing), the name through Fact_ku "spedit" (name
// + 56 blanks), 编号 and 名称 required.
const RecordRules& GoodsRecordRules();

Rules::GoodsBaseValues BaseValuesOf(const GoodsTexts& texts, const std::optional<QString>& oldName);

struct GoodsSaveOutcome {
    bool saved = false;
    QString message;        // why it stopped
    QString focusField;     // the input to return to, "" for none
    bool checkStop = false; // stopped by a check ("提示信息!" box) rather than an error
};

// Unit rows get the goods item's 编号 and 名称, fujia true and a discount of 0 unless above 0.
void PrepareUnitRow(Platform::ClientDataSet& units, const QString& code, const QString& name);

// The checks, then StoreGoods.
GoodsSaveOutcome SaveGoods(Platform::AppServer* server, Platform::ClientDataSet& list,
                           Platform::ClientDataSet& units, const GoodsTexts& texts, GoodsBoxMode mode);
// The writing steps alone, for a box that has run the checks.
GoodsSaveOutcome StoreGoods(Platform::AppServer* server, Platform::ClientDataSet& list,
                            Platform::ClientDataSet& units, const GoodsTexts& texts, GoodsBoxMode mode);

} // namespace Kavrel
