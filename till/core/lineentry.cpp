/*
 * Keeps the sale's line dataset in step with the goods, their units, the price rules and the
 * tracked prices. The constructor hooks the OnChange of 单位, 单价 and 追踪, so that storing those
 * fields reprices the line, checks the cashier's right or stores a tracked price. AddGoodsLine
 * turns the current goods row into a line. RecallLines replays parked lines through AddGoodsLine,
 * and StepQuantity and NextUnit adjust the current line. The hooks run inside the other methods'
 * edits: copying 单位 runs UnitChange, which may cancel the line, and storing 单价 runs PriceChange
 * unless m_givingGift is set.
 */
#include "till/core/lineentry.h"

#include "platform/dataset/blanks.h"
#include "platform/dataset/boundquery.h"
#include "platform/dataset/clientdataset.h"
#include "rules/bills/billlines.h"
#include "rules/bills/billpricing.h"
#include "rules/bills/linepricing.h"
#include "rules/masterdata/factku.h"
#include "till/core/goodsentry.h"
#include "till/core/saledatasets.h"
#include "till/core/tillrights.h"

namespace Tolvin {

using Platform::ClientDataSet;
using Platform::DataSetState;
using Platform::Field;
using namespace Qt::StringLiterals;

namespace {

// The dataset is const, but the field returned can still be written.
Field& field(const ClientDataSet& data, const QString& name) {
    return *data.FieldByName(name);
}

void copy(ClientDataSet& lines, const ClientDataSet& row, std::initializer_list<QString> names) {
    for (const QString& name : names)
        field(lines, name).SetValue(field(row, name).Value());
}

// An empty dataset counts as blank, so AddGoodsLine takes its Edit branch there.
bool blank(const ClientDataSet& lines, const QString& name) {
    return lines.IsEmpty() || Platform::TrimBlanks(field(lines, name).AsString()).isEmpty();
}

} // namespace

// The hooks capture this, so the fields must not fire their OnChange after the entry is gone.
SaleLineEntry::SaleLineEntry(const SaleLineDataSets& data, SaleLineContext context)
    : m_data(data), m_context(std::move(context)) {
    field(*m_data.lines, u"单位"_s).OnChange = [this](Field&) { UnitChange(); };
    field(*m_data.lines, u"单价"_s).OnChange = [this](Field&) { PriceChange(); };
    field(*m_data.lines, u"追踪"_s).OnChange = [this](Field&) { WriteTrackedPrice(); };
}

bool SaleLineEntry::AddGoodsLine() {
    ClientDataSet& goods = *m_data.goods;
    ClientDataSet& lines = *m_data.lines;
    ClientDataSet& cards = *m_data.cards;
    // Without a goods row the call just returns false, with no message.
    if (!goods.Active() || goods.IsEmpty())
        return false;
    // A sale is booked to its card's customer: without one the goods would be lost without a word.
    if (!cards.Active() || cards.IsEmpty() || Platform::TrimBlanks(m_context.customer()).isEmpty()) {
        m_context.inform(kNoCustomerMessage);
        return false;
    }
    const Rules::LinePrice rule =
        Rules::LookUpLinePrice(*m_data.specials, *m_data.customers, goods, m_context.customer(),
                               Rules::LevelDiscount(*m_data.levels), m_context.today());
    // A current line without a 编号 is reused and filled in; any other line stays, and a new one is
    // appended.
    if (blank(lines, u"编号"_s))
        lines.Edit();
    else
        lines.Append();
    // Names are copied in the order given, so 名称 is set before 单位. Storing 单位 runs UnitChange,
    // which needs that name and cancels the line on a missing unit row.
    copy(lines, goods, {u"编号"_s, u"名称"_s, u"类别"_s, u"单位"_s});
    // Cancel leaves the dataset in Browse, which is how a dropped line shows here.
    if (lines.State() == DataSetState::Browse)
        return false; // the goods lack their own unit: the unit change dropped the line
    copy(lines, goods, {u"路径"_s, u"品牌名"_s});
    field(lines, u"卡号"_s).SetValue(field(cards, u"卡号"_s).Value());
    copy(lines, goods, {u"规格"_s, u"条码"_s, u"dianweizhekou"_s});
    // UnitChange has already written price terms from the unit row; here they are rewritten from
    // the rule looked up on the goods row.
    Rules::WriteLinePriceTerms(lines, rule);
    field(lines, u"码数"_s).SetAsInteger(35);
    field(lines, u"领取数量"_s).SetAsFloat(1);
    copy(lines, goods, {u"是否消耗品"_s, u"产地"_s});
    Rules::WriteLineCost(lines, goods);
    // The price is stored last, which runs PriceChange on a line that is otherwise complete.
    field(lines, u"单价"_s).SetAsFloat(rule.price);
    lines.Post();
    // Every till marks the goods it rang up; the save lists the marked goods.
    goods.Edit();
    field(goods, u"选中"_s).SetAsBoolean(true);
    goods.Post();
    goods.ApplyUpdates(-1);
    return true;
}

QList<ParkedGoods> SaleLineEntry::RecallLines(ClientDataSet& parked) {
    ClientDataSet& lines = *m_data.lines;
    // The parked row's values for these columns replace what AddGoodsLine filled in.
    const QStringList own = RecalledLineColumns();
    QList<ParkedGoods> gone;
    for (parked.First(); !parked.Eof(); parked.Next()) {
        const ParkedGoods goods{field(parked, u"名称"_s).AsString(), field(parked, u"单位"_s).AsString()};
        Platform::OpenQuery(*m_data.goods,
                            ParkedGoodsQuery(field(parked, u"编号"_s).AsString(), goods.name, goods.unit));
        // Goods no longer found by their code, name and unit are returned by name and unit, and no
        // line is added for them.
        if (m_data.goods->IsEmpty()) {
            gone.append(goods);
            continue;
        }
        if (!AddGoodsLine())
            continue; // said why
        // Only a gift carries points: it comes back as the gift the points paid for, not as goods at 0.00.
        const int giftPoints = field(parked, u"积分"_s).AsInteger();
        lines.Edit();
        for (const QString& column : own)
            if (!field(parked, column).IsNull() && !(giftPoints != 0 && column == u"单价"_s))
                field(lines, column).SetValue(field(parked, column).Value());
        lines.Post();
        if (giftPoints != 0)
            GiveAsGift(giftPoints, field(parked, u"领取数量"_s).AsFloat());
    }
    return gone;
}

bool SaleLineEntry::StepQuantity(int delta) {
    ClientDataSet& lines = *m_data.lines;
    // On an empty line dataset the step starts from 0, so +1 gives 1.
    const double stepped = (lines.IsEmpty() ? 0 : field(lines, u"领取数量"_s).AsFloat()) + delta;
    // Stepping down below kLeastSaleQuantity is refused on a sale but allowed on a return, where
    // quantities may go lower.
    if (delta < 0 && stepped < kLeastSaleQuantity && !m_context.returning())
        return false;
    lines.Edit();
    field(lines, u"领取数量"_s).SetAsFloat(stepped);
    lines.Post();
    return true;
}

QStringList SaleLineEntry::UnitsOfLine() {
    const ClientDataSet& lines = *m_data.lines;
    if (blank(lines, u"名称"_s))
        return {};
    ClientDataSet& units = *m_data.units;
    units.Close();
    units.Params() = Rules::LineUnitParams(u"dianweishu"_s, field(lines, u"名称"_s).AsString(),
                                           field(lines, u"单位"_s).AsString());
    units.Open();
    QStringList names;
    for (units.First(); !units.Eof(); units.Next())
        names << Platform::TrimBlanks(field(units, u"单位"_s).AsString());
    return names;
}

void SaleLineEntry::NextUnit() {
    ClientDataSet& lines = *m_data.lines;
    // Qualified so that the free function is called, not this member of the same name.
    const QString next = Tolvin::NextUnit(UnitsOfLine(), field(lines, u"单位"_s).AsString());
    if (next.isEmpty())
        return;
    lines.Edit();
    field(lines, u"单位"_s).SetAsString(next);
    // Storing the unit runs UnitChange, which cancels the edit on an unknown unit; then there is
    // nothing left to post.
    if (lines.State() != DataSetState::Browse)
        lines.Post();
}

bool SaleLineEntry::OpenUnitRow(const QString& name, const QString& unit) {
    ClientDataSet& units = *m_data.units;
    units.Close();
    units.Params() = Rules::LineUnitParams(u"chudianwei"_s, name, unit);
    units.Open();
    units.First();
    // The unit row is made current before any caller reads it.
    return !units.IsEmpty();
}

void SaleLineEntry::UnitChange() {
    ClientDataSet& lines = *m_data.lines;
    const QString name = field(lines, u"名称"_s).AsString();
    if (Platform::TrimBlanks(name).isEmpty())
        return;
    const QString unit = field(lines, u"单位"_s).AsString();
    if (!OpenUnitRow(name, unit)) {
        m_context.inform(Platform::TrimBlanks(unit).isEmpty() ? GoodsWithoutUnitMessage(name)
                                                              : u"单位不存在。"_s);
        // Cancel drops the whole edit; when it comes from AddGoodsLine, the new line goes too.
        lines.Cancel();
        return;
    }
    const ClientDataSet& unitRow = *m_data.units;
    const Rules::LinePrice rule =
        Rules::LookUpLinePrice(*m_data.specials, *m_data.customers, unitRow, m_context.customer(),
                               Rules::LevelDiscount(*m_data.levels), m_context.today());
    // The line is left in edit here; the callers post it.
    lines.Edit();
    Rules::WriteLinePriceTerms(lines, rule);
    copy(lines, unitRow, {u"规格"_s, u"条码"_s});
    Rules::WriteLineCost(lines, unitRow);
    // A unit without a price of the customer's class sells at its last sale price.
    field(lines, u"单价"_s).SetAsFloat(rule.priceOr(field(unitRow, u"最近销价"_s).AsFloat()));
}

void SaleLineEntry::GiveAsGift(int points, double quantity) {
    ClientDataSet& lines = *m_data.lines;
    lines.Edit();
    field(lines, u"赠品"_s).SetAsBoolean(true);
    {
        // While the flag is set, the 0 price skips PriceChange: there is no rights check, no typed
        // mark and no tracked price.
        const Rules::FlagScope giving(m_givingGift, true);
        field(lines, u"单价"_s).SetAsFloat(0);
    }
    field(lines, u"积分"_s).SetAsInteger(points);
    field(lines, u"领取数量"_s).SetAsFloat(quantity);
    lines.Post();
}

void SaleLineEntry::PriceChange() {
    if (m_givingGift)
        return;
    ClientDataSet& lines = *m_data.lines;
    // The right is checked before anything is stored, so that a refused price never becomes the
    // customer's tracked price.
    const bool typed = m_context.typingPrice && m_context.typingPrice();
    if (typed && !MayChangePrices(*m_data.cashier, m_context.cashierName())) {
        // A refused price is cancelled with the rest of the line's pending edit.
        lines.Cancel();
        return;
    }
    // The save asks for the right again for every typed price.
    field(lines, kTypedPriceField).SetAsBoolean(typed);
    // A price is kept as tracked only while the line's flag is "1".
    if (field(lines, u"追踪"_s).AsString() == u"1"_s)
        WriteTrackedPrice();
}

void SaleLineEntry::WriteTrackedPrice() {
    ClientDataSet& lines = *m_data.lines;
    const QString flag = field(lines, u"追踪"_s).AsString();
    if (flag != u"1"_s && flag != u"0"_s) {
        lines.Edit();
        field(lines, u"追踪"_s).SetAsString(u"0"_s); // runs this again with "0"
        return;
    }
    const QString customer = m_context.customer();
    // Without a customer, no tracked price is kept or cleared.
    if (customer.isEmpty())
        return;
    // The till's tracked price holds for every unit of the goods.
    const Rules::TrackedPriceKey key{customer, field(lines, u"名称"_s).AsString(), std::nullopt};
    // A flag of "1" stores the line's price, and "0" passes std::nullopt, all under the bill date.
    Rules::KeepTrackedPrice(*m_data.tracked, key,
                            flag == u"1"_s ? std::optional(field(lines, u"单价"_s).AsFloat()) : std::nullopt,
                            m_context.billDate());
}

} // namespace Tolvin
