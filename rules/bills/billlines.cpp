#include "rules/bills/billlines.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/declarefields.h"
#include "rules/bills/linearithmetic.h"

namespace Rules {

using namespace Qt::StringLiterals;
using Platform::ClientDataSet;
using Platform::Field;
using Platform::FieldKind;
using Platform::FieldType;

namespace {

// The line record in its order; "decimal" fields are money (four fraction digits).
const QList<Platform::FieldDecl>& lineFields() {
    constexpr auto T = FieldType::Text;
    constexpr auto F = FieldType::Float;
    constexpr auto M = FieldType::Money;
    constexpr auto C = FieldKind::Calculated;
    static const QList<Platform::FieldDecl> fields{
        {u"行号", FieldType::Int, 0, 4, nullptr, nullptr, C},
        {u"编号", T, 20, 10},
        {u"条码", T, 20},
        {u"名称", T, 50, 20},
        {u"品牌名", T, 50},
        {u"规格", T, 20, 8},
        {u"单位", T, 10, 4},
        {u"领取数量", F, 0, 8},
        {u"优惠金额", M, 0, 0, u"进价", u"0.00"},
        {u"单价", F, 0, 8, nullptr, u"0.00"},
        {u"码数", FieldType::Int},
        {u"开单价", M, 0, 0, u"销价1", u"0.00"},
        {u"开单金额", M, 0, 0, u"销价2", u"0.00"},
        {u"零售价", M, 0, 0, u"销价3", u"0.00"},
        {u"批发价", M, 0, 0, u"销价4", u"0.00"},
        {u"库存数量", M, 0, 0, u"会员价", u"0.00"},
        {u"帐面数量", F, 0, 0, nullptr, u"0.00"},
        {u"dianweidianjie", F, 0, 0, u"单位单价", u"0.00", C},
        {u"折扣", F},
        {u"金额", M, 0, 10, nullptr, u"0.00"},
        {u"物品完整性", T, 30},
        {u"是否消耗品", FieldType::Bool},
        {u"产地", T, 50},
        {u"领取人", T, 20},
        {u"领取事由", T, 30},
        {u"领取日期", T, 20},
        {u"操作员", T, 20},
        {u"单号", T, 20},
        {u"追踪", T, 4, 6, u"价格追踪"},
        {u"进货均价", F, 0, 0, nullptr, u"0.00"},
        {u"毛利", F, 0, 0, nullptr, u"0.00", C},
        {u"路径", T, 50},
        {u"附加数量", F},
        {u"dianjie", F, 0, 0, nullptr, nullptr, C},
        {u"shulian", F, 0, 0, nullptr, nullptr, C},
        {u"dianweizhekou", F, 0, 0, u"单位折扣", u"0.00"},
        {u"赠品", FieldType::Bool, 0, 4, nullptr, u"是;否"},
        {u"提成比率", M},
        {u"备注", T, 80, 20},
        {u"a3", T, 20, 0, u"类别"},
        {u"类别", T, 50},
    };
    return fields;
}

double lineNumber(const ClientDataSet& lines, const QString& field) {
    return lines.FieldByName(field)->AsFloat();
}

// A field the dataset does not declare reads as empty: the till's lines declare fewer than the bill's.
QVariant lineValue(const ClientDataSet& lines, const QString& field) {
    const Platform::Field* f = lines.FindField(field);
    return f ? f->Value() : QVariant();
}

void editLine(ClientDataSet& lines) {
    if (lines.State() == Platform::DataSetState::Browse)
        lines.Edit();
}

} // namespace

QList<BillLine> ReadBillLines(ClientDataSet& lines) {
    QList<BillLine> result;
    const auto text = [&lines](const QString& field) {
        const Platform::Field* f = lines.FindField(field);
        return f ? f->AsString() : QString();
    };
    const auto value = [&lines](const QString& field) {
        const Platform::Field* f = lines.FindField(field);
        return f ? f->AsFloat() : 0.0;
    };
    Platform::ForEachRow(lines, [&] {
        BillLine line;
        line.code = text(u"编号"_s);
        line.barcode = text(u"条码"_s);
        line.name = text(u"名称"_s);
        line.brand = text(u"品牌名"_s);
        line.model = text(u"规格"_s);
        line.unit = text(u"单位"_s);
        line.category = text(u"类别"_s);
        line.path = text(u"路径"_s);
        line.remark = text(u"备注"_s);
        line.quantity = value(u"领取数量"_s);
        line.factor = value(u"附加数量"_s);
        line.price = value(u"单价"_s);
        line.discount = value(u"折扣"_s);
        line.amount = value(u"金额"_s);
        line.averageCost = value(u"进货均价"_s);
        if (const QVariant profit = lineValue(lines, u"毛利"_s); !profit.isNull())
            line.grossProfit = profit.toDouble();
        line.cost = value(u"优惠金额"_s);
        line.bookQuantity = value(u"帐面数量"_s);
        line.commissionRate = value(u"提成比率"_s);
        if (const QVariant size = lineValue(lines, u"码数"_s); !size.isNull())
            line.size = size.toInt();
        line.gift = lines.FindField(u"赠品"_s) && lines.FieldByName(u"赠品"_s)->AsBoolean();
        line.cardNumber = text(u"卡号"_s);
        line.salesPrice1 = value(u"开单价"_s);
        line.salesPrice2 = value(u"开单金额"_s);
        line.salesPrice3 = value(u"零售价"_s);
        line.salesPrice4 = value(u"批发价"_s);
        line.memberPrice = value(u"库存数量"_s);
        result.append(line);
    });
    return result;
}

QHash<QString, QString> BillLineColumnAliases() {
    return {{u"维修项目及配件"_s, u"名称"_s},
            {u"数量"_s, u"领取数量"_s},
            {u"实际数量"_s, u"领取数量"_s},
            {u"调拔数量"_s, u"领取数量"_s},
            {u"单位单价"_s, u"dianweidianjie"_s},
            {u"价格追踪"_s, u"追踪"_s},
            {u"零售价"_s, u"单价"_s},
            {u"销价1"_s, u"开单价"_s},
            {u"销价2"_s, u"开单金额"_s},
            {u"销价3"_s, u"零售价"_s},
            {u"销价4"_s, u"批发价"_s},
            {u"会员价"_s, u"库存数量"_s}};
}

bool ValidSize(const QVariant& size) {
    bool ok = false;
    const int value = size.toInt(&ok);
    return !size.isNull() && ok && value >= 34 && value <= 44;
}

BillLines::BillLines(ClientDataSet& lines) : m_lines(lines) {
    m_lines.ClearFields();
    Platform::DeclareFields(m_lines, lineFields());
    m_lines.OnCalcFields = [this](ClientDataSet& data) {
        CalculateBillLine(data, m_type ? m_type->profit : ProfitKind::None);
    };

    const auto amountFromQuantity = [this](Field&) {
        if (!amountEntryGuard)
            CalcLineAmount(0);
    };
    react(u"领取数量"_s, amountFromQuantity);
    react(u"折扣"_s, amountFromQuantity);
    react(u"单价"_s, [this, amountFromQuantity](Field& price) {
        if (m_lines.FieldByName(u"追踪"_s)->AsString() == kTracked && hooks.trackedPriceChanged)
            hooks.trackedPriceChanged();
        amountFromQuantity(price);
    });
    react(u"金额"_s, [this](Field&) {
        if (amountEntryGuard)
            return;
        const FlagScope guard(amountEntryGuard, true);
        CalcLineAmount(1);
    });
    react(u"赠品"_s, [this](Field& gift) {
        if (gift.AsBoolean())
            m_lines.FieldByName(u"单价"_s)->Clear();
    });
    react(u"编号"_s, [this](Field& code) {
        if (!codeChangeGuard && !code.AsString().isEmpty() && hooks.codeTyped)
            hooks.codeTyped(code.AsString());
    });
    react(u"名称"_s, [this](Field&) {
        if (hooks.nameChanged)
            hooks.nameChanged();
    });
    react(u"追踪"_s, [this](Field&) {
        if (hooks.trackedPriceChanged)
            hooks.trackedPriceChanged();
    });
    react(u"单位"_s, [this](Field&) { unitReaction(); });
    react(u"码数"_s, [this](Field& size) {
        if (ValidSize(size.Value()))
            return;
        m_lines.Cancel();
        if (hooks.sizeRefused)
            hooks.sizeRefused();
    });
}

void BillLines::react(const QString& field, std::function<void(Field&)> reaction) {
    m_lines.FieldByName(field)->OnChange = std::move(reaction);
}

void BillLines::unitReaction() {
    if (!unitChangeEnabled || lineFill == LineFill::Filling)
        return;
    if (m_lines.FieldByName(u"名称"_s)->AsString().trimmed().isEmpty())
        return;
    if (hooks.unitChanged)
        hooks.unitChanged();
}

void BillLines::SetBillType(const BillType* type) {
    m_type = type;
    if (!type)
        return;
    Field* quantity = m_lines.FieldByName(u"领取数量"_s);
    quantity->DisplayLabel = type->quantityLabel;
    Field* name = m_lines.FieldByName(u"名称"_s);
    name->DisplayLabel = type->repair ? u"维修项目及配件"_s : u"名称"_s;
    if (type->hidesIntegrity)
        m_lines.FieldByName(u"物品完整性"_s)->Visible = false;
    if (type->partnerless)
        for (const QString& field : {u"赠品"_s, u"追踪"_s})
            m_lines.FieldByName(field)->Visible = false;
    if (type->stockTaking) {
        Field* book = m_lines.FieldByName(u"帐面数量"_s);
        book->Visible = true;
        book->DisplayLabel = u"帐面数量"_s;
        // The book quantity is what the stock says: it is never typed over.
        book->ReadOnly = true;
    }
    if (type->priceAdjustment) {
        for (const QString& field : {u"领取数量"_s, u"金额"_s, u"赠品"_s})
            m_lines.FieldByName(field)->Visible = false;
        m_lines.FieldByName(u"单价"_s)->DisplayLabel = u"零售价"_s;
        for (const QString& field :
             {u"开单价"_s, u"开单金额"_s, u"零售价"_s, u"批发价"_s, u"库存数量"_s, u"优惠金额"_s})
            m_lines.FieldByName(field)->Visible = true;
    }
    m_lines.NotifyFieldsChanged();
}

void BillLines::CalcLineAmount(int mode) {
    const double price = lineNumber(m_lines, u"单价"_s);
    const double discount = lineNumber(m_lines, u"折扣"_s);
    const double quantity = lineNumber(m_lines, u"领取数量"_s);
    if (mode == 0) {
        editLine(m_lines);
        // The amount follows the price as typed; the price is not worked back from the amount.
        const FlagScope guard(amountEntryGuard, true);
        m_lines.FieldByName(u"金额"_s)->SetAsFloat(LineAmount(quantity, price, discount));
        return;
    }
    const std::optional<double> newPrice = PriceForAmount(lineNumber(m_lines, u"金额"_s), quantity, discount);
    if (!newPrice)
        return;
    editLine(m_lines);
    m_lines.FieldByName(u"单价"_s)->SetAsFloat(*newPrice);
}

} // namespace Rules
