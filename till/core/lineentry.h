#pragma once
// The sale's lines as goods come in: the line add prices the goods list's current row for the customer of
// the sale and writes it into the current blank line or a new one; writing a line's unit looks the goods
// up again in that unit and prices the line afresh; a price typed into the line grid needs the cashier's
// right A1 ("允许修改单价"), read afresh each time so that a right changed in the back office counts at
// once; the tracking flag 追踪 ("1" tracked, "0" not) writes or removes the customer's tracked price of
// the goods (jiege, keyed by customer and goods). The handlers of 单位, 单价 and 追踪 run on every
// assignment, whoever makes it. A recalled suspended sale comes in the same way, line by line.

#include "rules/bills/linegoods.h"
#include "till/core/suspendedsales.h"

#include <QDate>
#include <QStringList>
#include <functional>

namespace Platform {
class ClientDataSet;
}

namespace Tolvin {

// The sale window's datasets that line entry reads and writes.
struct SaleLineDataSets {
    Platform::ClientDataSet* lines;     // the sale's lines (ClientDataSet1)
    Platform::ClientDataSet* goods;     // the goods list (kuchun, ClientDataSet2)
    Platform::ClientDataSet* specials;  // today's special prices (teshan, ClientDataSet22)
    Platform::ClientDataSet* customers; // the customer of the sale (neibuzenyuan, ClientDataSet10)
    Platform::ClientDataSet* cards;     // the member card (vipcard, ClientDataSet18)
    Platform::ClientDataSet* levels;    // the card's level (vipdenji, ClientDataSet19)
    Platform::ClientDataSet* units;     // Fact_ku's unit rows (ClientDataSet24)
    Platform::ClientDataSet* tracked;   // tracked prices (jiege, ClientDataSet14)
    Platform::ClientDataSet* cashier;   // the cashier's operator row (TillOperatorRow)
};

// Said when goods come in while the sale has no customer (a card not opened, void, expired, unknown or
// without a customer): where the cashier puts that right.
inline const QString kNoCustomerMessage =
    QStringLiteral("对应客户为空，不能录入商品。请在卡号(F3)输入有效的会员卡号，或按新单。");

// Said when goods without a unit come in (a goods item saved with its 单位 empty): no unit row can price
// them, and the cashier cannot mend that at the till.
inline QString GoodsWithoutUnitMessage(const QString& goods) {
    return QStringLiteral("商品“%1”没有设置单位，不能销售。请在后台的商品资料中为它设置单位。").arg(goods);
}

// What the sale window tells line entry.
struct SaleLineContext {
    std::function<QString()> customer;                  // the customer box as it stands
    std::function<QDate()> billDate;                    // the bill date
    std::function<QString()> cashierName;               // CurrentOperator
    std::function<bool()> typingPrice;                  // the line grid is writing a typed 单价 cell
    std::function<void(const QString&)> inform;         // a message for the cashier
    std::function<QDate()> today = &QDate::currentDate; // the day special prices are judged by
    // The window takes a return (退货): its lines step below kLeastSaleQuantity.
    std::function<bool()> returning = [] { return false; };
};

// The least quantity a sale's line steps down to: below it a sale would pay the customer out and take the
// goods back into stock outside the return's mode, or store a bill without goods.
inline constexpr double kLeastSaleQuantity = 1;

class SaleLineEntry {
public:
    // Installs the handlers of the line fields 单位, 单价 and 追踪.
    SaleLineEntry(const SaleLineDataSets& data, SaleLineContext context);

    // The goods list's current row into the sale, priced; false while the sale has no card row or no
    // customer (kNoCustomerMessage is shown), and when the goods lack the unit ("单位不存在。", or
    // GoodsWithoutUnitMessage when they have none).
    bool AddGoodsLine();

    // The lines of a suspended sale (every row of `parked`, as kuadan holds them) into the sale: each line's
    // goods as they are now (ParkedGoodsQuery into the goods list) rung up as AddGoodsLine rings up a scan,
    // then given the parked line's own entries (RecalledLineColumns). Returns the goods that are gone, in
    // line order; their lines stay out.
    QList<ParkedGoods> RecallLines(Platform::ClientDataSet& parked);

    // Left and Right on the code box: the current line's quantity one less or more, posted; with no line
    // a blank line is started. In a sale a step below kLeastSaleQuantity is refused: false, nothing changed.
    bool StepQuantity(int delta);

    // The units of the current line's goods in Fact_ku's order; empty for a blank line.
    QStringList UnitsOfLine();

    // Insert on the code box: the current line to the first other unit of its goods, posted.
    void NextUnit();

    // The hidden button "价格追踪": the tracked price of the customer and the current line's goods follows
    // the line's 追踪.
    void WriteTrackedPrice();

    // The current line becomes a gift for the card's points: marked 赠品, its price and amount 0 (the
    // customer pays with the points, and earns none on it), its points and quantity given; posted. The
    // price is set as no typed price is: the customer's tracked price stays as it was.
    void GiveAsGift(int points, double quantity);

private:
    void UnitChange();
    void PriceChange();
    bool OpenUnitRow(const QString& name, const QString& unit);
    // The line's price, remark, discount and cost from a goods or unit row; returns the price.
    double PriceFromRow(const Platform::ClientDataSet& row);

    SaleLineDataSets m_data;
    SaleLineContext m_context;
    bool m_givingGift = false;
};

} // namespace Tolvin
