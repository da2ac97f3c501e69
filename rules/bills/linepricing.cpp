/*
 * Works out a sale line's price and the terms written with it. GoodsPrices reads a row's price
 * columns and CustomerTerms reads the customer's class and discount. PriceLine applies the rule to
 * these values: a special price first, else the class price with a discount. LookUpLinePrice runs
 * the queries for PriceLine and leaves `specials`, and when it gets that far `customers`, open on
 * their results. WriteLinePriceTerms then writes the remark or the discount into the line.
 */
#include "rules/bills/linepricing.h"

#include "platform/dataset/blanks.h"
#include "platform/dataset/clientdataset.h"
#include "rules/bills/dayrange.h"
#include "rules/bills/postingvalues.h"

namespace Rules {

using Platform::BoundQuery;
using Platform::ClientDataSet;
using namespace Qt::StringLiterals;

namespace {

// A column the dataset lacks reads as 0 instead of failing, so a unit row without some price
// column still prices.
double priceColumn(const ClientDataSet& row, const QString& name) {
    const Platform::Field* field = row.FindField(name);
    return field ? field->AsFloat() : 0;
}

} // namespace

GoodsPrices GoodsPrices::fromRow(const ClientDataSet& row) {
    GoodsPrices prices;
    prices.retail = priceColumn(row, u"单价"_s);
    // 销价1 to 销价4 go into sales[0] to sales[3].
    for (int i = 0; i < 4; ++i)
        prices.sales[i] = priceColumn(row, u"销价%1"_s.arg(i + 1));
    prices.member = priceColumn(row, u"会员价"_s);
    prices.unitDiscount = priceColumn(row, u"dianweizhekou"_s);
    return prices;
}

CustomerTerms CustomerTerms::fromFirstRow(const ClientDataSet& customers) {
    CustomerTerms terms;
    // A closed or empty customer dataset gives an empty class and a discount of 0.
    if (!customers.Active() || customers.IsEmpty())
        return terms;
    terms.priceClass = Platform::TrimBlanks(customers.FieldByName(u"销价类型"_s)->AsString());
    terms.discount = priceColumn(customers, u"折扣"_s);
    return terms;
}

// Only 零售价 is renamed, to 单价. The other known classes are column names already, and any other text
// gives an empty column.
QString PriceClassColumn(const QString& priceClass) {
    if (priceClass == u"零售价"_s)
        return u"单价"_s;
    for (const QString& column : {u"销价1"_s, u"销价2"_s, u"销价3"_s, u"销价4"_s, u"会员价"_s})
        if (priceClass == column)
            return column;
    return QString();
}

double ClassPrice(const GoodsPrices& prices, const QString& priceClass) {
    const QString column = PriceClassColumn(priceClass);
    double price = 0;
    if (column == u"单价"_s)
        price = prices.retail;
    else if (column == u"会员价"_s)
        price = prices.member;
    else if (column.startsWith(u"销价"_s))
        price = prices.sales[column.right(1).toInt() - 1];
    // A unit discount of 95 on 20 gives 95 × 20 × 0.01 = 19, rounded as a price.
    if (prices.unitDiscount > 0)
        price = roundPrice(prices.unitDiscount * price * 0.01);
    return price;
}

QString SpecialPriceRemark(double retail) {
    // A retail price of 12.5 gives "特价商品,原价12.5", with no trailing zeros.
    return u"特价商品,原价"_s + QString::number(retail, 'g', 15);
}

std::optional<double> LineDiscount(std::optional<double> levelRate, double customerDiscount) {
    // A customer discount of 85 beats a level rate of 90. A customer discount of 0 falls back to
    // the level, or to none.
    return customerDiscount > 0 ? std::optional(customerDiscount) : levelRate;
}

std::optional<double> LevelDiscount(const ClientDataSet& levels) {
    if (!levels.Active() || levels.IsEmpty())
        return std::nullopt;
    // Reads the rate from the dataset's current row.
    return priceColumn(levels, u"折扣率"_s);
}

BoundQuery SpecialPriceQuery(const QString& goodsName, const QDate& today) {
    // The end of today is bound against 开始日期 and the start of today against 结束日期. A special that
    // starts at any hour today, or ended at 08:00 today, still applies all day.
    return {u"select * from teshan where 商品名称 = ? and 开始日期 <= ? and 结束日期 >= ?"_s,
            {goodsName, DayEnd(today), DayStart(today)}};
}

BoundQuery CustomerQuery(const QString& name) {
    return {u"select * from neibuzenyuan where 姓名 = ?"_s, {Platform::TrimBlanks(name)}};
}

LinePrice PriceLine(const GoodsPrices& prices, std::optional<double> specialPrice,
                    const CustomerTerms& customer, std::optional<double> levelRate) {
    LinePrice rule;
    // A special price returns before the class and discount are read. Its discount stays none, and
    // the customer's terms are not used.
    if (specialPrice) {
        rule.price = *specialPrice;
        rule.special = true;
        rule.remark = SpecialPriceRemark(prices.retail);
        return rule;
    }
    rule.price = ClassPrice(prices, customer.priceClass);
    rule.discount = LineDiscount(levelRate, customer.discount);
    return rule;
}

void WriteLinePriceTerms(ClientDataSet& lines, const LinePrice& rule) {
    // The special flag is checked first, so a special line keeps its 折扣 untouched and only gets
    // the remark.
    if (rule.special)
        lines.FieldByName(u"备注"_s)->SetAsString(rule.remark);
    else if (rule.discount)
        lines.FieldByName(u"折扣"_s)->SetAsFloat(*rule.discount);
    else
        lines.FieldByName(u"折扣"_s)->Clear();
}

LinePrice LookUpLinePrice(ClientDataSet& specials, ClientDataSet& customers, const ClientDataSet& row,
                          const QString& customerName, std::optional<double> levelRate, const QDate& today) {
    const GoodsPrices prices = GoodsPrices::fromRow(row);
    // The special-price query is opened first. The customer query runs only when no special
    // applies.
    Platform::OpenQuery(specials, SpecialPriceQuery(row.FieldByName(u"名称"_s)->AsString(), today));
    if (!specials.IsEmpty()) {
        // With several specials in force, the first row the query returns wins. The query gives no
        // order.
        specials.First();
        return PriceLine(prices, specials.FieldByName(u"特价"_s)->AsFloat(), {}, levelRate);
    }
    Platform::OpenQuery(customers, CustomerQuery(customerName));
    return PriceLine(prices, std::nullopt, CustomerTerms::fromFirstRow(customers), levelRate);
}

} // namespace Rules
