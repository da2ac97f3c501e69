#include "backoffice/masterdata/core/goodssave.h"

#include "backoffice/masterdata/core/refusedrows.h"
#include "platform/dataset/clientdataset.h"
#include "platform/remote/clienttransaction.h"
#include "rules/providers/catalogue.h"

namespace Kavrel {

using namespace Platform;
using namespace Qt::StringLiterals;

namespace {

QString RefusalOf(const ClientDataSet& data) {
    return data.UpdateErrors().isEmpty() ? u"保存失败"_s : RefusedRowsText(data.UpdateErrors());
}

void ReloadStored(ClientDataSet& data) {
    data.CancelUpdates();
    data.Refresh();
}

void WriteGoodsRow(ClientDataSet& list, const GoodsTexts& texts) {
    for (const QString& name : GoodsBoxFields()) {
        Field* field = list.FieldByName(name);
        const QString text = texts.value(name);
        if (name == u"自动调价"_s)
            field->SetAsBoolean(text == u"是"_s);
        else if (IsGoodsNumberField(name))
            field->SetValue(Rules::NumberBoxValue(text) ? QVariant(*Rules::NumberBoxValue(text))
                                                        : QVariant());
        else
            field->SetValue(text.isEmpty() ? QVariant() : QVariant(text));
    }
}

// The goods' reference purchase price is kept on its unit rows as 最近进价 is, a price of the base unit: the
// first purchase in a unit is priced from it (a unit row carried none and came in at 0.00).
void KeepReferencePrice(ClientDataSet& units, const QVariant& price) {
    for (units.First(); !units.Eof(); units.Next()) {
        Field* field = units.FieldByName(u"参考进价"_s);
        const bool same = field->IsNull()
                              ? price.isNull()
                              : !price.isNull() && qFuzzyCompare(1 + field->AsFloat(), 1 + price.toDouble());
        if (same)
            continue;
        units.Edit();
        field->SetValue(price);
        units.Post();
    }
}

} // namespace

const QStringList& GoodsBoxFields() {
    static const QStringList fields{
        u"编号"_s,   u"条码"_s,  u"名称"_s,     u"类别"_s,     u"单位"_s,    u"拼音码"_s,   u"规格"_s,
        u"品牌名"_s, u"型号"_s,  u"厂商"_s,     u"产地"_s,     u"供应商"_s,  u"提成比率"_s, u"参考进价"_s,
        u"单价"_s,   u"销价1"_s, u"销价2"_s,    u"销价3"_s,    u"销价4"_s,   u"会员价"_s,   u"图片路径"_s,
        u"备注"_s,   u"属性"_s,  u"费用类别"_s, u"自负比例"_s, u"自动调价"_s};
    return fields;
}

bool IsGoodsNumberField(const QString& field) {
    const QList<NumberRule>& numbers = GoodsRecordRules().numbers;
    return std::any_of(numbers.begin(), numbers.end(), [&](const NumberRule& n) { return n.field == field; });
}

Rules::GoodsBaseValues BaseValuesOf(const GoodsTexts& t, const std::optional<QString>& oldName) {
    Rules::GoodsBaseValues v;
    v.code = t.value(u"编号"_s);
    v.name = t.value(u"名称"_s);
    v.category = t.value(u"类别"_s);
    v.unit = t.value(u"单位"_s);
    v.guige = t.value(u"规格"_s);
    v.pinyin = t.value(u"拼音码"_s);
    v.brand = t.value(u"品牌名"_s);
    v.barcode = t.value(u"条码"_s);
    v.model = t.value(u"型号"_s);
    v.maker = t.value(u"厂商"_s);
    v.picturePath = t.value(u"图片路径"_s);
    v.supplier = t.value(u"供应商"_s);
    v.origin = t.value(u"产地"_s);
    v.retail = t.value(u"单价"_s);
    v.price1 = t.value(u"销价1"_s);
    v.price2 = t.value(u"销价2"_s);
    v.price3 = t.value(u"销价3"_s);
    v.price4 = t.value(u"销价4"_s);
    v.member = t.value(u"会员价"_s);
    v.oldName = oldName;
    return v;
}

void PrepareUnitRow(ClientDataSet& units, const QString& code, const QString& name) {
    units.FieldByName(u"编号"_s)->SetAsString(code);
    units.FieldByName(u"名称"_s)->SetAsString(name);
    units.FieldByName(u"fujia"_s)->SetAsBoolean(true);
    Field* discount = units.FieldByName(u"dianweizhekou"_s);
    if (discount->IsNull() || discount->AsFloat() <= 0)
        discount->SetAsFloat(0);
}

const RecordRules& GoodsRecordRules() {
    static const RecordRules rules = [] {
        RecordRules r;
        const std::pair<QString, QString> numbers[] = {
            {u"提成比率"_s, u"提成比率(%)"_s}, {u"参考进价"_s, u"参考进价"_s},
            {u"单价"_s, u"零售价"_s},          {u"销价1"_s, u"销价1"_s},
            {u"销价2"_s, u"销价2"_s},          {u"销价3"_s, u"销价3"_s},
            {u"销价4"_s, u"销价4"_s},          {u"会员价"_s, u"会员价"_s},
            {u"自负比例"_s, u"自负比例"_s}};
        for (const auto& [field, label] : numbers)
            r.numbers.append({field, label, true, false});
        // A code is typed at the till and in the bills to find one goods item: a second item of the same
        // code would be listed beside it and the first taken. Its own unit rows carry its code.
        r.duplicates = {{u"名称"_s, std::make_shared<ProcedureDuplicateCheck>(u"spedit"_s, 56),
                         u"名称已存在!，请重输!"_s},
                        {u"编号"_s,
                         std::make_shared<QueryDuplicateCheck>(
                             Rules::Providers::kGoods,
                             u"select 编号 from kuchun where 编号 = ? and (fujia is null or fujia <> '1') "
                             "and (子路径 is null or 子路径 = '') limit 1"_s),
                         u"编号已存在!，请重输!"_s}};
        // A goods item without a unit cannot be rung up at the till nor take stock by unit; a new shop's
        // unit list is empty, so the box would otherwise store one without a word.
        r.required = {{u"编号"_s, u"编号不能为空!"_s},
                      {u"名称"_s, u"名称不能为空!"_s},
                      {u"单位"_s, u"单位不能为空!"_s}};
        return r;
    }();
    return rules;
}

GoodsSaveOutcome SaveGoods(AppServer* server, ClientDataSet& list, ClientDataSet& units,
                           const GoodsTexts& texts, GoodsBoxMode mode) {
    GoodsTexts checked = texts;
    if (const auto stop =
            CheckRecord(GoodsRecordRules(), checked, {server, &list, mode == GoodsBoxMode::Edit}))
        return {false, stop->message, stop->field, true};
    return StoreGoods(server, list, units, checked, mode);
}

GoodsSaveOutcome StoreGoods(AppServer* server, ClientDataSet& list, ClientDataSet& units,
                            const GoodsTexts& texts, GoodsBoxMode mode) {
    GoodsSaveOutcome outcome;
    const std::optional<QString> oldName =
        mode == GoodsBoxMode::Edit ? std::optional<QString>(list.FieldByName(u"名称"_s)->AsString())
                                   : std::nullopt;
    const Rules::GoodsBaseValues base = BaseValuesOf(texts, oldName);
    units.CheckBrowseMode();
    bool unitsSent = false;
    bool listSent = false;
    try {
        ClientTransaction transaction(*server);
        // The goods item's own row before its unit rows, the order a stock posting takes them in: a
        // save and a posting of the same goods never each hold a row the other waits for.
        if (mode == GoodsBoxMode::Edit) {
            list.Edit();
        } else {
            list.Append();
            list.FieldByName(u"最近进价"_s)->SetAsFloat(0);
            list.FieldByName(u"进货均价"_s)->SetAsFloat(0);
        }
        WriteGoodsRow(list, texts);
        list.Post();
        listSent = true;
        if (list.ApplyUpdates(-1) > 0)
            throw DataError(RefusalOf(list));
        KeepReferencePrice(units, list.FieldByName(u"参考进价"_s)->Value());
        if (units.ChangeCount() > 0 && units.ApplyUpdates(-1) > 0)
            throw DataError(RefusalOf(units));
        unitsSent = true;
        Rules::SaveGoodsBase(server, base);
        transaction.commit();
    } catch (const DataError& e) {
        // The transaction has been undone: the datasets show the stored rows again.
        if (listSent)
            ReloadStored(list);
        else
            list.Cancel();
        if (unitsSent)
            ReloadStored(units);
        outcome.message = e.message();
        return outcome;
    }
    outcome.saved = true;
    return outcome;
}

} // namespace Kavrel
