#pragma once
// A small shop for the till's goods and card tests, seeded on a TillServer:
//
// goods (code, barcode, unit, retail 单价; extra units with their factor)
//   可乐     1001  6901234567890  个  3.50  销价1 3.20, 销价2 8.80, 会员价 3.30, cost 2, last sale 3.40
//            盒 (6 个, barcode 6901234567891, 单价 20, unit discount 90, 销价2 50), 箱 (24 个, 单价 72,
//            销价2 0, last sale 70)
//   雪碧     1002  12345          瓶  12.50  a special price 9.90 from yesterday to today
//   橙汁     12345                 瓶  6.00   (the code 12345)
//   可乐水饮料  可乐水              瓶  2.00   (a code of three Chinese characters)
//   芬达     1003                 瓶  4.00   special prices from tomorrow, and until yesterday
//   the category row 饮料类 (code L01, pinyin KL)
// levels: 金卡 (折扣率 90, 1 point per 1.00 spent)
// customers: 王五 (销价2, 折扣 95), 赵六 (销价1), 钱七 (a class no goods column has)
// cards: 8001 王五 金卡 95 points, 8002 赵六 金卡, 8003 未开通, 8004 作废, 8005 过期, 8006 挂失,
//        8007 已开通 without a customer, 8008 钱七 without a level
// gifts: 可乐 for 100 to 200 points

#include "tests/till/tillserver.h"

namespace TillTest {

// The retail customer and the system card, as the till makes them at its first sale.
void seedRetailSale(TillServer& server);

void seedShop(TillServer& server);
// The shop with the retail customer and the system card made already.
void seedShopForSale(TillServer& server);

} // namespace TillTest
