#pragma once
// The price of a sale line, as the bill window and the till both give it: a special price in force today
// wins over everything; otherwise the customer's price class names the goods column that gives the price,
// less the unit row's own discount. A line at a special price keeps its discount and carries a remark with
// the retail price; any other line takes the member level's discount, or the customer's when that is above
// 0. Discounts are the percentage of the price that is charged (90 charges 90 percent); 0 means none.

#include "platform/dataset/boundquery.h"

#include <QDate>
#include <QString>
#include <optional>

namespace Platform {
class ClientDataSet;
}

namespace Rules {

// The prices a goods row or an extra-unit row of kuchun offers.
struct GoodsPrices {
    double retail = 0;       // 单价
    double sales[4] = {};    // 销价1 to 销价4
    double member = 0;       // 会员价
    double unitDiscount = 0; // dianweizhekou

    // The current row of a dataset over kuchun (missing columns count 0).
    static GoodsPrices fromRow(const Platform::ClientDataSet& row);
};

// The customer's terms: his price class and his own discount.
struct CustomerTerms {
    QString priceClass;  // 销价类型
    double discount = 0; // 折扣

    // The first row of a dataset over neibuzenyuan; no row gives no class and no discount.
    static CustomerTerms fromFirstRow(const Platform::ClientDataSet& customers);
};

// The goods column a price class names: "零售价" 单价, "销价1" to "销价4", "会员价"; empty for any other.
QString PriceClassColumn(const QString& priceClass);

// The price of the customer's class, less the unit discount when that is above 0; 0 for an unknown class.
double ClassPrice(const GoodsPrices& prices, const QString& priceClass);

// The remark of a line at a special price: "特价商品,原价" and the retail price in its shortest form.
QString SpecialPriceRemark(double retail);

// A line's discount: the customer's when above 0, else the level's (none without a level).
std::optional<double> LineDiscount(std::optional<double> levelRate, double customerDiscount);

// The level's discount of a dataset over vipdenji: none while it holds no level.
std::optional<double> LevelDiscount(const Platform::ClientDataSet& levels);

// The special prices of a goods item in force on a day: from the day of 开始日期 through the day of
// 结束日期, whatever their times of day.
Platform::BoundQuery SpecialPriceQuery(const QString& goodsName, const QDate& today);
// The customer row of a name, blanks around it dropped.
Platform::BoundQuery CustomerQuery(const QString& name);

struct LinePrice {
    double price = 0;
    bool special = false;           // a special price applies: remark set, discount left as it is
    QString remark;                 // 备注 of a line at a special price
    std::optional<double> discount; // 折扣 of a line at a class price (none: empty)

    // The price, or the goods' latest sale price when the rule gave none.
    double priceOr(double lastSale) const { return price != 0 ? price : lastSale; }
};

// What the rule writes into a line besides the price: the remark of a special price (the discount stays
// as it is), else the discount (emptied when none applies).
void WriteLinePriceTerms(Platform::ClientDataSet& lines, const LinePrice& rule);

// The price rule on values already read.
LinePrice PriceLine(const GoodsPrices& prices, std::optional<double> specialPrice,
                    const CustomerTerms& customer, std::optional<double> levelRate);

// The price rule for a goods or unit row (the current row of `row`): looks up today's special prices for
// the row's 名称 in `specials` and, when none applies, the customer in `customers`.
LinePrice LookUpLinePrice(Platform::ClientDataSet& specials, Platform::ClientDataSet& customers,
                          const Platform::ClientDataSet& row, const QString& customerName,
                          std::optional<double> levelRate, const QDate& today);

} // namespace Rules
