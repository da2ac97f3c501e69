#include "rules/bills/goodsline.h"

#include "platform/dataset/clientdataset.h"
#include "rules/bills/billgoods.h"
#include "rules/bills/billlines.h"
#include "rules/bills/linearithmetic.h"

namespace Rules {

using namespace Qt::StringLiterals;
using Platform::ClientDataSet;
using Platform::DataSetState;

namespace {

// The line the goods go into: the current one while it has no name, else a new one.
void chooseLine(ClientDataSet& data) {
    const bool named = !data.IsEmpty() && !data.FieldByName(u"名称"_s)->AsString().isEmpty();
    if (data.State() != DataSetState::Browse) {
        if (named) {
            data.Post();
            data.Append();
        }
        return;
    }
    if (named || data.IsEmpty())
        data.Append();
    else
        data.Edit();
}

void editGoodsLine(ClientDataSet& data) {
    if (data.State() == DataSetState::Browse)
        data.Edit();
}

// Writes goods or unit row columns into the current line.
class RowWriter {
public:
    RowWriter(ClientDataSet& lines, const ClientDataSet& row) : m_lines(lines), m_row(row) {}

    QVariant from(const QString& field) const { return m_row.FieldByName(field)->Value(); }
    void set(const QString& field, const QVariant& value) const {
        m_lines.FieldByName(field)->SetValue(value);
    }
    void copy(std::initializer_list<QString> fields) const {
        for (const QString& field : fields)
            set(field, from(field));
    }
    // A price of one base unit counted in the row's unit.
    double perUnit(const QString& field) const {
        const double value = m_row.FieldByName(field)->AsFloat();
        const double factor = GoodsFactor(m_row);
        return factor > 0 ? value * factor : value;
    }
    // The goods' prices of a price adjustment, and the purchase price of the row's unit.
    void currentPrices() const {
        set(u"单价"_s, from(u"单价"_s));
        set(u"开单价"_s, from(u"销价1"_s));
        set(u"开单金额"_s, from(u"销价2"_s));
        set(u"零售价"_s, from(u"销价3"_s));
        set(u"批发价"_s, from(u"销价4"_s));
        set(u"库存数量"_s, from(u"会员价"_s));
        set(u"优惠金额"_s, perUnit(u"最近进价"_s));
    }
    // The unit price the bill type takes from the row; a stock-taking line also takes its book as the count.
    void price(const BillType& type, const std::optional<LinePrice>& rule, double book) const {
        switch (type.priceSource) {
        case LinePriceSource::RulePrice:
            set(u"单价"_s, (rule ? *rule : LinePrice{}).priceOr(from(u"最近销价"_s).toDouble()));
            break;
        case LinePriceSource::LatestPurchase: {
            // A goods item not bought yet has no latest price: its reference price, where the row carries
            // one (a unit row looked up for a line's unit change does not), stands in for it.
            const double latest = perUnit(u"最近进价"_s);
            const bool referenced = latest <= 0 && m_row.FindField(u"参考进价"_s);
            set(u"单价"_s, referenced ? perUnit(u"参考进价"_s) : latest);
            break;
        }
        case LinePriceSource::AverageCost:
            set(u"单价"_s, perUnit(u"进货均价"_s));
            if (type.stockTaking) {
                set(u"帐面数量"_s, book);
                set(u"领取数量"_s, book);
            }
            break;
        case LinePriceSource::CurrentPrices:
            currentPrices();
            break;
        case LinePriceSource::None:
            break;
        }
    }

private:
    ClientDataSet& m_lines;
    const ClientDataSet& m_row;
};

} // namespace

AddedLine AddGoodsLine(BillLines& lines, const ClientDataSet& goods, const std::optional<LinePrice>& rule,
                       double book) {
    AddedLine added;
    if (goods.IsEmpty())
        return added;
    ClientDataSet& data = lines.DataSet();
    const BillType* type = lines.Type();
    const RowWriter row(data, goods);

    const FlagScope filling(lines.lineFill, LineFill::Filling);
    chooseLine(data);
    if (rule && type && type->priceSource == LinePriceSource::RulePrice)
        WriteLinePriceTerms(data, *rule);
    {
        const FlagScope guard(lines.codeChangeGuard, true);
        if (data.FieldByName(u"编号"_s)->Value() != row.from(u"编号"_s))
            row.set(u"编号"_s, row.from(u"编号"_s));
        row.copy({u"名称"_s, u"类别"_s});
    }
    editGoodsLine(data); // the name's reaction may have posted the line
    row.copy({u"单位"_s, u"路径"_s, u"品牌名"_s, u"规格"_s, u"条码"_s, u"提成比率"_s});
    row.set(u"赠品"_s, false);
    row.copy({u"dianweizhekou"_s});
    if (!(type && type->stockTaking))
        row.set(u"领取数量"_s, 1);
    row.copy({u"是否消耗品"_s, u"产地"_s});
    WriteLineCost(data, goods);
    if (type)
        row.price(*type, rule, book);
    data.Post();
    added.added = true;
    // What the customer pays for one: a discount can take a price above cost under it.
    const double charged =
        data.FieldByName(u"单价"_s)->AsFloat() * DiscountFactor(data.FieldByName(u"折扣"_s)->AsFloat());
    added.belowCost = type && type->warnBelowCost && charged < goods.FieldByName(u"最近进价"_s)->AsFloat();
    return added;
}

void WriteLineCost(ClientDataSet& lines, const ClientDataSet& row) {
    const RowWriter writer(lines, row);
    writer.set(u"进货均价"_s, writer.perUnit(u"进货均价"_s));
    writer.set(u"附加数量"_s, writer.from(u"库存数量"_s));
}

void AddAllGoodsLines(BillLines& lines, ClientDataSet& goods) {
    ClientDataSet& data = lines.DataSet();
    const FlagScope filling(lines.lineFill, LineFill::Filling);
    const FlagScope guard(lines.codeChangeGuard, true);
    if (data.State() != DataSetState::Browse)
        data.Post();
    // Neither list redraws row by row.
    struct Quiet {
        ClientDataSet& goods;
        ClientDataSet& lines;
        ~Quiet() {
            goods.EnableControls();
            lines.EnableControls();
        }
    } quiet{goods, data};
    goods.DisableControls();
    data.DisableControls();
    for (goods.First(); !goods.Eof(); goods.Next()) {
        const RowWriter row(data, goods);
        data.Append();
        if (data.FieldByName(u"编号"_s)->Value() != row.from(u"编号"_s))
            row.set(u"编号"_s, row.from(u"编号"_s));
        row.copy({u"单位"_s, u"名称"_s});
        editGoodsLine(data); // the name's reaction may have posted the line
        row.copy({u"类别"_s, u"路径"_s, u"品牌名"_s, u"规格"_s, u"条码"_s});
        row.set(u"附加数量"_s, row.from(u"库存数量"_s));
        row.currentPrices();
        data.Post();
    }
    data.First();
}

void WriteUnitRowTerms(BillLines& lines, const ClientDataSet& unitRow, const std::optional<LinePrice>& rule) {
    ClientDataSet& data = lines.DataSet();
    const RowWriter row(data, unitRow);
    editGoodsLine(data);
    if (rule)
        WriteLinePriceTerms(data, *rule);
    row.copy({u"规格"_s, u"条码"_s});
    WriteLineCost(data, unitRow);
}

void WriteUnitRowPrice(BillLines& lines, const ClientDataSet& unitRow, const std::optional<LinePrice>& rule,
                       double book, UnitPriceStep step) {
    const BillType* type = lines.Type();
    if (!type)
        return;
    ClientDataSet& data = lines.DataSet();
    const bool partnerPriced = type->priceSource == LinePriceSource::RulePrice ||
                               type->priceSource == LinePriceSource::LatestPurchase;
    if (partnerPriced != (step == UnitPriceStep::BeforeTracked))
        return;
    // A tracked price stays the line's price whatever the unit row says.
    if (partnerPriced && data.FieldByName(u"追踪"_s)->AsString() == kTracked)
        return;
    editGoodsLine(data);
    RowWriter(data, unitRow).price(*type, rule, book);
}

} // namespace Rules
