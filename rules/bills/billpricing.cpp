/*
 * Prices the bill window's lines through hooks that the constructor places on BillLines: a name
 * change reads the tracked price, and a tracking change writes it. The rule price, the tracked
 * prices in jiege, the unit rows in Fact_ku and a stock-take's book are read through the datasets
 * in BillPricingData, the look-ups as bound values. The units dataset is shared state:
 * OpenUnitRows reopens it, and its first row is then read as the line's unit row by ChangeUnit and
 * CountLinesAgain. While a line is filled or re-priced for a unit, a FlagScope sets lineFill for
 * the length of the call.
 */
#include "rules/bills/billpricing.h"

#include "platform/dataset/blanks.h"
#include "platform/dataset/boundquery.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datetext.h"
#include "platform/dataset/declarefields.h"
#include "platform/remote/clienttransaction.h"
#include "rules/bills/billgoods.h"
#include "rules/bills/billlines.h"
#include "rules/bills/countersrow.h"
#include "rules/masterdata/factku.h"

namespace Rules {

using namespace Qt::StringLiterals;
using Platform::ClientDataSet;
using Platform::DataSetState;

namespace {

// The look-up is dereferenced at once, so the name must be a field that BillLines declares.
Platform::Field& lineField(const BillLines& lines, const QString& name) {
    return *lines.DataSet().FieldByName(name);
}

// Only a line in browse is put into edit, so an insert or an edit already open stays as it is.
void editBillLine(ClientDataSet& data) {
    if (data.State() == DataSetState::Browse)
        data.Edit();
}

} // namespace

Platform::BoundQuery TrackedPriceQuery(const TrackedPriceKey& key) {
    Platform::BoundQuery query{u"select * from jiege where 客户名称 = ? and 商品名称 = ?"_s,
                               {Platform::TrimBlanks(key.partner), Platform::TrimBlanks(key.goods)}};
    // Without a unit the condition is left off, so rows of every unit match.
    if (key.unit) {
        query.sql += u" and 单位 = ?"_s;
        query.values << Platform::TrimBlanks(*key.unit);
    }
    return query;
}

std::optional<double> FindTrackedPrice(ClientDataSet& tracked, const TrackedPriceKey& key) {
    Platform::OpenQuery(tracked, TrackedPriceQuery(key));
    if (tracked.IsEmpty())
        return std::nullopt;
    // Only the first row counts, so several rows for one key give the first row's price.
    tracked.First();
    return tracked.FieldByName(u"单价"_s)->AsFloat();
}

// Stored as the look-up reads them, blanks around dropped, so that the next read finds the row.
void StoreTrackedPrice(ClientDataSet& tracked, const TrackedPriceKey& key, double price, const QDate& day) {
    // The look-up leaves the key's first row current, and Edit changes that row, keeping its date;
    // otherwise a new row is appended with the key and the day.
    if (FindTrackedPrice(tracked, key)) {
        tracked.Edit();
    } else {
        tracked.Append();
        tracked.FieldByName(u"商品名称"_s)->SetAsString(Platform::TrimBlanks(key.goods));
        tracked.FieldByName(u"客户名称"_s)->SetAsString(Platform::TrimBlanks(key.partner));
        tracked.FieldByName(u"单位"_s)->SetAsString(
            Platform::TrimBlanks(key.unit.value_or(QString()))); // part of the key
        tracked.FieldByName(u"日期"_s)->SetAsString(Platform::dateText(day));
    }
    tracked.FieldByName(u"单价"_s)->SetAsFloat(price);
    tracked.FieldByName(u"zhui"_s)->SetAsBoolean(true);
    tracked.Post();
    tracked.ApplyUpdates(-1);
}

void KeepTrackedPrice(ClientDataSet& tracked, const TrackedPriceKey& key, std::optional<double> price,
                      const QDate& day) {
    Platform::ClientTransaction transaction(*tracked.RemoteServer());
    HoldCountersRow(*tracked.RemoteServer());
    if (price) {
        StoreTrackedPrice(tracked, key, *price, day);
    } else if (FindTrackedPrice(tracked, key)) {
        // Removes the row that FindTrackedPrice left current.
        tracked.Delete();
        tracked.ApplyUpdates(-1);
    }
    transaction.commit();
}

BillLinePricing::BillLinePricing(BillLines& lines, BillPricingData data, BillPricingContext context)
    : m_lines(lines), m_data(data), m_context(std::move(context)) {
    // Overwrites whatever these two hooks held before.
    m_lines.hooks.nameChanged = [this] { ReadTrackedPrice(); };
    m_lines.hooks.trackedPriceChanged = [this] { WriteTrackedPrice(); };
}

std::optional<LinePrice> BillLinePricing::RulePrice(const ClientDataSet& row) {
    const BillType* type = m_lines.Type();
    // An untyped window or another price source gives none, which AddLine and ChangeUnit pass on
    // as they get it.
    if (!type || type->priceSource != LinePriceSource::RulePrice)
        return std::nullopt;
    return LookUpLinePrice(*m_data.specials, *m_data.customers, row, m_context.partner(),
                           LevelDiscount(*m_data.levels), m_context.today());
}

AddedLine BillLinePricing::AddLine(const ClientDataSet& goods) {
    if (goods.IsEmpty())
        return {};
    // The unit changes written while the line is filled do nothing, and the flag goes back to what
    // it was, even on a throw.
    const FlagScope filling(m_lines.lineFill, LineFill::Filling);
    const AddedLine added = AddGoodsLine(m_lines, goods, RulePrice(goods), BookQuantity(goods));
    CountNothingOnAFurtherLine();
    ReadTrackedPrice();
    return added;
}

void BillLinePricing::AddAllLines(ClientDataSet& goods) {
    AddAllGoodsLines(m_lines, goods);
}

void BillLinePricing::ReadTrackedPrice() {
    ClientDataSet& data = m_lines.DataSet();
    const QString partner = Platform::TrimBlanks(m_context.partner());
    if (partner.isEmpty() || data.IsEmpty())
        return;
    const std::optional<double> price = FindTrackedPrice(*m_data.tracked, LineKey(partner));
    editBillLine(data);
    // When there is no tracked price the line keeps its price but is marked 否.
    if (price)
        lineField(m_lines, u"单价"_s).SetAsFloat(*price);
    lineField(m_lines, u"追踪"_s).SetAsString(price ? kTracked : kNotTracked);
    // The line is posted and then put back into edit, so it ends in edit whichever state it
    // started in.
    if (data.State() != DataSetState::Browse)
        data.Post();
    editBillLine(data);
}

TrackedPriceKey BillLinePricing::LineKey(const QString& partner) const {
    return {partner, lineField(m_lines, u"名称"_s).AsString(), lineField(m_lines, u"单位"_s).AsString()};
}

void BillLinePricing::WriteTrackedPrice() {
    ClientDataSet& data = m_lines.DataSet();
    if (data.IsEmpty() || !m_context.editable() || lineField(m_lines, u"赠品"_s).AsBoolean())
        return;
    const QString flag = lineField(m_lines, u"追踪"_s).AsString();
    // Any other value, an empty flag say, is first set to 否, and the write goes no further here.
    if (flag != kTracked && flag != kNotTracked) {
        editBillLine(data);
        lineField(m_lines, u"追踪"_s).SetAsString(kNotTracked); // its reaction removes the stored price
        return;
    }
    const QString partner = Platform::TrimBlanks(m_context.partner());
    if (partner.isEmpty())
        return;
    // 是 stores the line's current price; 否 passes none, and the key's row is removed.
    KeepTrackedPrice(*m_data.tracked, LineKey(partner),
                     flag == kTracked ? std::optional(lineField(m_lines, u"单价"_s).AsFloat()) : std::nullopt,
                     m_context.billDate().date());
}

bool BillLinePricing::OpenUnitRows(const QString& mode, const QString& unit) {
    ClientDataSet& units = *m_data.units;
    // The one units dataset is reused: closing it drops the rows of the last look-up, and First
    // makes its first row the one that callers read.
    units.Close();
    units.Params() = Rules::LineUnitParams(mode, lineField(m_lines, u"名称"_s).AsString(), unit);
    units.Open();
    units.First();
    return !units.IsEmpty();
}

std::optional<QStringList> BillLinePricing::UnitsOfLine() {
    if (m_lines.DataSet().IsEmpty() ||
        Platform::TrimBlanks(lineField(m_lines, u"名称"_s).AsString()).isEmpty())
        return std::nullopt;
    QStringList names;
    // Goods without unit rows give an empty list, which is not the same as none for a line without
    // a name.
    if (!OpenUnitRows(u"dianweishu"_s, lineField(m_lines, u"单位"_s).AsString()))
        return names;
    ClientDataSet& units = *m_data.units;
    for (; !units.Eof(); units.Next())
        names << Platform::TrimBlanks(units.FieldByName(u"单位"_s)->AsString());
    return names;
}

bool BillLinePricing::ChangeUnit() {
    if (!OpenUnitRows(u"chudianwei"_s, lineField(m_lines, u"单位"_s).AsString())) {
        m_lines.CancelLine();
        return false;
    }
    const ClientDataSet& unitRow = *m_data.units;
    // The tracked price is read between the two price steps, and the count is zeroed last, all
    // with unit changes marked as the unit reaction's own.
    const FlagScope pricing(m_lines.lineFill, LineFill::UnitPricing);
    const std::optional<LinePrice> rule = RulePrice(unitRow);
    const double book = BookQuantity(unitRow);
    WriteUnitRowTerms(m_lines, unitRow, rule);
    WriteUnitRowPrice(m_lines, unitRow, rule, book, UnitPriceStep::BeforeTracked);
    ReadTrackedPrice();
    WriteUnitRowPrice(m_lines, unitRow, rule, book, UnitPriceStep::AfterTracked);
    CountNothingOnAFurtherLine();
    return true;
}

double BillLinePricing::BookQuantity(const ClientDataSet& row) {
    const BillType* type = m_lines.Type();
    if (!type || !type->stockTaking)
        return 0;
    const QString warehouse = Platform::TrimBlanks(m_context.warehouse());
    // With no warehouse named, the book is the row's own stock figure in its unit.
    if (warehouse.isEmpty())
        return StockInRowUnit(row);
    return InRowUnit(row, WarehouseStock(*m_data.stock, row.FieldByName(u"名称"_s)->AsString(), warehouse));
}

bool BillLinePricing::ChangeWarehouse() {
    return CountLinesAgain(true);
}

bool BillLinePricing::CountLinesAgain(bool countsFollow) {
    const BillType* type = m_lines.Type();
    ClientDataSet& data = m_lines.DataSet();
    if (!type || !type->stockTaking || !m_context.editable() || !data.Active() || data.IsEmpty())
        return false;
    // A pending edit is posted first, so that every row is walked in browse.
    if (data.State() != DataSetState::Browse)
        data.Post();
    Platform::ForEachRow(data, [&] {
        // A line whose goods are gone keeps what it has: the save names them.
        if (Platform::TrimBlanks(lineField(m_lines, u"名称"_s).AsString()).isEmpty() ||
            !OpenUnitRows(u"chudianwei"_s, lineField(m_lines, u"单位"_s).AsString()))
            return;
        const double book = BookQuantity(*m_data.units);
        data.Edit();
        lineField(m_lines, u"帐面数量"_s).SetAsFloat(book);
        // With countsFollow false (ReadBooks) the count a line was stored with stays.
        if (countsFollow)
            lineField(m_lines, u"领取数量"_s).SetAsFloat(GoodsOnAnEarlierLine() ? 0 : book);
        data.Post();
    });
    return true;
}

bool BillLinePricing::GoodsOnAnEarlierLine() const {
    const ClientDataSet& data = m_lines.DataSet();
    const int name = lineField(m_lines, u"名称"_s).Index();
    // Names are compared with the blanks around them dropped and case folded, so "Cola " and
    // "cola" are the same goods.
    const QString goods = Platform::TrimBlanks(lineField(m_lines, u"名称"_s).AsString()).toCaseFolded();
    // Only the rows before the current one are checked: with RecNo 3, rows 0 and 1.
    for (int row = 0; row < data.RecNo() - 1; ++row)
        if (Platform::TrimBlanks(data.ValueAt(row, name).toString()).toCaseFolded() == goods)
            return true;
    return false;
}

void BillLinePricing::CountNothingOnAFurtherLine() {
    const BillType* type = m_lines.Type();
    if (!type || !type->stockTaking || !GoodsOnAnEarlierLine())
        return;
    ClientDataSet& data = m_lines.DataSet();
    // A line that was being edited stays open after its count is zeroed; a line in browse is
    // posted.
    const bool editing = data.State() != DataSetState::Browse;
    editBillLine(data);
    lineField(m_lines, u"领取数量"_s).SetAsFloat(0);
    if (!editing)
        data.Post();
}

void BillLinePricing::CancelExtraUnit(ClientDataSet& goods) {
    if (!goods.Active() || goods.IsEmpty())
        return;
    // Both fields are cleared on the current goods row, which is then posted and applied at once.
    goods.Edit();
    goods.FieldByName(u"fujia"_s)->Clear();
    goods.FieldByName(u"库存数量"_s)->Clear();
    goods.Post();
    goods.ApplyUpdates(-1);
}

} // namespace Rules
