/*
 * Moves bill lines between the grid's dataset and plain BillLine values, and wires the dataset's
 * field reactions. ReadBillLines copies every row into a BillLine; WriteBookQuantities writes
 * saved book quantities back, matched by row position. BillLines declares the line record,
 * computes the calculated fields from the current type's profit kind, and attaches one OnChange
 * reaction per field. Quantity, discount and price work out the amount, a typed amount works the
 * price back, and the other changes go to the window's hooks. amountEntryGuard keeps the amount
 * and price reactions from setting one another off.
 */
#include "rules/bills/billlines.h"

#include "platform/dataset/blanks.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/declarefields.h"
#include "rules/bills/linearithmetic.h"
#include "rules/bills/linerecord.h"

namespace Rules {

using namespace Qt::StringLiterals;
using Platform::ClientDataSet;
using Platform::Field;

namespace {

double lineNumber(const ClientDataSet& lines, const QString& field) {
    return lines.FieldByName(field)->AsFloat();
}

// Only a browsing row is put into edit; a row already being edited or inserted keeps its pending
// changes.
void editLine(ClientDataSet& lines) {
    if (lines.State() == Platform::DataSetState::Browse)
        lines.Edit();
}

} // namespace

QList<BillLine> ReadBillLines(ClientDataSet& lines) {
    // Every field is the line record's (linerecord.h): a dataset that lacks one fails here, with rows or
    // without, rather than saving a blank.
    const auto field = [&lines](const char16_t* name) { return lines.FieldByName(QString::fromUtf16(name)); };
    const Field* code = field(u"编号");
    const Field* barcode = field(u"条码");
    const Field* name = field(u"名称");
    const Field* brand = field(u"品牌名");
    const Field* model = field(u"规格");
    const Field* unit = field(u"单位");
    const Field* category = field(u"类别");
    const Field* path = field(u"路径");
    const Field* remark = field(u"备注");
    const Field* quantity = field(u"领取数量");
    const Field* factor = field(u"附加数量");
    const Field* price = field(u"单价");
    const Field* discount = field(u"折扣");
    const Field* amount = field(u"金额");
    const Field* averageCost = field(u"进货均价");
    const Field* grossProfit = field(u"毛利");
    const Field* cost = field(u"优惠金额");
    const Field* bookQuantity = field(u"帐面数量");
    const Field* commissionRate = field(u"提成比率");
    const Field* size = field(u"码数");
    const Field* gift = field(u"赠品");
    const Field* cardNumber = field(u"卡号");
    // The price-adjustment prices sit in fields named after other columns (开单价, 开单金额, 零售价, 批发价,
    // 库存数量), the same pairing BillLineColumnAliases gives their titles.
    const Field* salesPrice1 = field(u"开单价");
    const Field* salesPrice2 = field(u"开单金额");
    const Field* salesPrice3 = field(u"零售价");
    const Field* salesPrice4 = field(u"批发价");
    const Field* memberPrice = field(u"库存数量");
    QList<BillLine> result;
    Platform::ForEachRow(lines, [&] {
        BillLine line;
        line.code = code->AsString();
        line.barcode = barcode->AsString();
        line.name = name->AsString();
        line.brand = brand->AsString();
        line.model = model->AsString();
        line.unit = unit->AsString();
        line.category = category->AsString();
        line.path = path->AsString();
        line.remark = remark->AsString();
        line.quantity = quantity->AsFloat();
        line.factor = factor->AsFloat();
        line.price = price->AsFloat();
        line.discount = discount->AsFloat();
        line.amount = amount->AsFloat();
        line.averageCost = averageCost->AsFloat();
        // A null stays unset, so a bill type that computes no gross profit carries none rather
        // than 0.
        if (!grossProfit->IsNull())
            line.grossProfit = grossProfit->AsFloat();
        line.cost = cost->AsFloat();
        line.bookQuantity = bookQuantity->AsFloat();
        line.commissionRate = commissionRate->AsFloat();
        // Not range-checked here: the 码数 reaction refuses a bad size when it is entered.
        if (!size->IsNull())
            line.size = size->Value().toInt();
        line.gift = gift->AsBoolean();
        line.cardNumber = cardNumber->AsString();
        line.salesPrice1 = salesPrice1->AsFloat();
        line.salesPrice2 = salesPrice2->AsFloat();
        line.salesPrice3 = salesPrice3->AsFloat();
        line.salesPrice4 = salesPrice4->AsFloat();
        line.memberPrice = memberPrice->AsFloat();
        result.append(line);
    });
    return result;
}

// Matched by position: row i takes saved[i], and rows past the end of saved are left as they are.
// Only rows whose value differs are edited and posted.
void WriteBookQuantities(ClientDataSet& lines, const QList<BillLine>& saved) {
    Field* book = lines.FieldByName(u"帐面数量"_s);
    qsizetype i = 0;
    Platform::ForEachRow(lines, [&] {
        if (i < saved.size() && book->AsFloat() != saved.at(i).bookQuantity) {
            lines.Edit();
            book->SetAsFloat(saved.at(i).bookQuantity);
            lines.Post();
        }
        ++i;
    });
}

// Grid column title -> field a title click sorts by; the quantity titles of the different bill
// types all sort by 领取数量.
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

// A null, a non-number or a value outside 34 to 44 fails: "40" passes; 45 and an empty value fail.
bool ValidSize(const QVariant& size) {
    bool ok = false;
    const int value = size.toInt(&ok);
    return !size.isNull() && ok && value >= 34 && value <= 44;
}

BillLines::BillLines(ClientDataSet& lines) : m_lines(lines) {
    DeclareLineRecord(m_lines);
    // ProfitKind::None until SetBillType gives a type.
    m_lines.OnCalcFields = [this](ClientDataSet& data) {
        CalculateBillLine(data, m_type ? m_type->profit : ProfitKind::None);
    };

    // Skipped while the guard is up, that is while an amount is written or an amount the user
    // typed is being worked back into a price.
    const auto amountFromQuantity = [this](Field&) {
        if (!amountEntryGuard)
            CalcLineAmount(0);
    };
    react(u"领取数量"_s, amountFromQuantity);
    react(u"折扣"_s, amountFromQuantity);
    // A tracked line tells the window first; the amount then follows the new price.
    react(u"单价"_s, [this, amountFromQuantity](Field& price) {
        if (m_lines.FieldByName(u"追踪"_s)->AsString() == kTracked && hooks.trackedPriceChanged)
            hooks.trackedPriceChanged();
        amountFromQuantity(price);
    });
    // A typed amount works the price back (mode 1). The guard keeps that price write from working
    // the amount out again, and keeps the amount written in mode 0 from landing here.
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
    // While codeChangeGuard is set, written codes are not reported; an empty code never is.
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
    // A bad size cancels the whole pending edit of the row, not just the size, before the window
    // hears of it.
    react(u"码数"_s, [this](Field& size) {
        if (ValidSize(size.Value()))
            return;
        CancelLine();
        if (hooks.sizeRefused)
            hooks.sizeRefused();
    });
}

void BillLines::react(const QString& field, std::function<void(Field&)> reaction) {
    m_lines.FieldByName(field)->OnChange = std::move(reaction);
}

// No unit hook while unit reactions are off, while the line is being filled, or on a line without
// a name.
void BillLines::unitReaction() {
    if (!unitChangeEnabled || lineFill == LineFill::Filling)
        return;
    if (Platform::TrimBlanks(m_lines.FieldByName(u"名称"_s)->AsString()).isEmpty())
        return;
    if (hooks.unitChanged)
        hooks.unitChanged();
}

// Labels and visibility are only set here, never reset, so a null type leaves the last type's
// settings in place.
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
    // Labels and visibility changed without any change to the data; the grid is told once, after
    // all of them.
    m_lines.NotifyFieldsChanged();
}

// Mode 0 works out the amount from quantity, price and discount; any other mode sets the price
// from the amount, and leaves it unchanged when PriceForAmount gives none. figuresChanged follows
// in every case.
void BillLines::CalcLineAmount(int mode) {
    const double price = lineNumber(m_lines, u"单价"_s);
    const double discount = lineNumber(m_lines, u"折扣"_s);
    const double quantity = lineNumber(m_lines, u"领取数量"_s);
    if (mode == 0) {
        editLine(m_lines);
        // The amount follows the price as typed; the price is not worked back from the amount.
        const FlagScope guard(amountEntryGuard, true);
        m_lines.FieldByName(u"金额"_s)->SetAsFloat(LineAmount(quantity, price, discount));
    } else if (const std::optional<double> newPrice =
                   PriceForAmount(lineNumber(m_lines, u"金额"_s), quantity, discount)) {
        editLine(m_lines);
        m_lines.FieldByName(u"单价"_s)->SetAsFloat(*newPrice);
    }
    if (hooks.figuresChanged)
        hooks.figuresChanged();
}

// The row's pending edits are dropped, and its figures may go back to what they were, so the
// totals are reported again.
void BillLines::CancelLine() {
    m_lines.Cancel();
    if (hooks.figuresChanged)
        hooks.figuresChanged();
}

} // namespace Rules
