/*
 * Seeds the till's test shop through TillServer::exec. seedRetailSale adds the retail customer and
 * the system card. seedShop adds goods, extra unit rows, specials, a card level, customers, cards
 * and a gift. Special-price dates are built relative to the current date by day(), so the same
 * rows are current, future or past whatever day the test runs. seedShopForSale runs seedRetailSale
 * before seedShop, and no function checks exec's result.
 */
#include "tests/till/tillshop.h"

#include <QDate>

namespace TillTest {

namespace {

// For example, day(1, "00:00:00") gives tomorrow's date as yyyy-MM-dd, a blank, then 00:00:00.
QString day(int fromToday, const char* time) {
    return QDate::currentDate().addDays(fromToday).toString(u"yyyy-MM-dd"_qs) + QLatin1Char(' ') +
           QString::fromLatin1(time);
}

} // namespace

void seedRetailSale(TillServer& server) {
    server.exec(u"insert into neibuzenyuan (编号, 姓名, 备注, 销价类型) values ('系统增加', '零售客户', "
                "'系统增加', '零售价')"_qs);
    server.exec(
        u"insert into vipcard (备注, 名称, 对应客户, 卡状态) values ('系统增加', '系统增加', '零售客户', "
        "'已开通')"_qs);
}

void seedShop(TillServer& server) {
    // The eleven placeholders bind in this order: 编号, 名称, 条码, 单位, 单价, 销价1, 销价2, 会员价, 进货均价, 最近销价
    // and 拼音码. 销价3 is fixed at 3, 销价4 at 2.9 and kushulian at 48 in every row.
    const QString goods = u"insert into kuchun (编号, 名称, 条码, 单位, 单价, 销价1, 销价2, 销价3, 销价4, "
                          u"会员价, 进货均价, 最近销价, "
                          "kushulian, 拼音码, 类别, 路径, 品牌名, 规格, 产地) values (?, ?, ?, ?, ?, ?, ?, "
                          "3, 2.9, ?, ?, ?, 48, ?, "
                          "'饮料', '饮料', '甲牌', '500ml', '广州')"_qs;
    server.exec(
        goods, {u"1001"_qs, u"可乐"_qs, u"6901234567890"_qs, u"个"_qs, 3.5, 3.2, 8.8, 3.3, 2, 3.4, u"KL"_qs});
    // 雪碧's barcode 12345 is 橙汁's code, so the same entry matches one row by barcode and another by
    // code.
    server.exec(goods, {u"1002"_qs, u"雪碧"_qs, u"12345"_qs, u"瓶"_qs, 12.5, 12, 12, 12, 2, 12, u"XB"_qs});
    server.exec(goods, {u"12345"_qs, u"橙汁"_qs, QVariant(), u"瓶"_qs, 6, 6, 6, 6, 3, 6, u"CZ"_qs});
    server.exec(goods, {u"可乐水"_qs, u"可乐水饮料"_qs, QVariant(), u"瓶"_qs, 2, 2, 2, 2, 1, 2, u"KLSYL"_qs});
    server.exec(goods, {u"1003"_qs, u"芬达"_qs, QVariant(), u"瓶"_qs, 4, 4, 4, 4, 2, 4, u"FD"_qs});
    // Unit rows share code 1001 and name 可乐 with the base row. Placeholders bind 条码, 单位, 库存数量, 单价,
    // 销价2, dianweizhekou, 最近销价 and 规格, with fujia 1 and 进货均价 2 fixed.
    const QString unit =
        u"insert into kuchun (编号, 名称, 条码, 单位, 库存数量, fujia, 单价, 销价2, dianweizhekou, "
        "进货均价, 最近销价, 规格, kushulian) values ('1001', '可乐', ?, ?, ?, 1, ?, ?, ?, 2, ?, ?, 48)"_qs;
    server.exec(unit, {u"6901234567891"_qs, u"盒"_qs, 6, 20, 50, 90, 19, u"6x500ml"_qs});
    server.exec(unit, {u"6901234567892"_qs, u"箱"_qs, 24, 72, 0, 0, 70, u"24x500ml"_qs});
    // This row has no barcode or price and shares 拼音码 KL with 可乐.
    server.exec(u"insert into kuchun (编号, 名称, 拼音码, 子路径) values ('L01', '饮料类', 'KL', '饮料')"_qs);

    const QString special = u"insert into teshan (商品名称, 特价, 开始日期, 结束日期) values (?, ?, ?, ?)"_qs;
    // 雪碧's special runs from yesterday 10:00 to today 08:00.
    server.exec(special, {u"雪碧"_qs, 9.9, day(-1, "10:00:00"), day(0, "08:00:00")});
    // Neither of 芬达's specials covers today: one starts tomorrow, the other ended yesterday.
    server.exec(special, {u"芬达"_qs, 1, day(1, "00:00:00"), day(7, "23:59:59")});
    server.exec(special, {u"芬达"_qs, 1, day(-7, "00:00:00"), day(-1, "23:59:59")});

    server.exec(
        u"insert into vipdenji (等级编号, 等级名称, 折扣率, 消费, 积分) values ('1', '金卡', 90, 1, 1)"_qs);
    const QString customer =
        u"insert into neibuzenyuan (编号, 姓名, 销价类型, 折扣, 客户单号) values (?, ?, ?, ?, 0)"_qs;
    // 销价类型 names a price column; 钱七's 批发 matches none of the goods columns.
    server.exec(customer, {u"k1"_qs, u"王五"_qs, u"销价2"_qs, 95});
    server.exec(customer, {u"k2"_qs, u"赵六"_qs, u"销价1"_qs, 0});
    server.exec(customer, {u"k3"_qs, u"钱七"_qs, u"批发"_qs, 0});
    const QString card = u"insert into vipcard (卡号, 卡状态, 卡等级, 对应客户, 当前积分, 总积分, 持有人) "
                         "values (?, ?, ?, ?, ?, ?, '持卡人')"_qs;
    // Values bind 卡号, 卡状态, 卡等级, 对应客户, 当前积分 and 总积分, so 8001 holds 95 of 300 points.
    server.exec(card, {u"8001"_qs, u"已开通"_qs, u"金卡"_qs, u"王五"_qs, 95, 300});
    server.exec(card, {u"8002"_qs, u"已开通"_qs, u"金卡"_qs, u"赵六"_qs, 0, 0});
    server.exec(card, {u"8003"_qs, u"未开通"_qs, u"金卡"_qs, QVariant(), 0, 0});
    server.exec(card, {u"8004"_qs, u"作废"_qs, u"金卡"_qs, u"王五"_qs, 0, 0});
    server.exec(card, {u"8005"_qs, u"过期"_qs, u"金卡"_qs, u"王五"_qs, 0, 0});
    server.exec(card, {u"8006"_qs, u"挂失"_qs, u"金卡"_qs, u"王五"_qs, 0, 0});
    // 8007 is opened but has no customer; 8008 has a customer but no level.
    server.exec(card, {u"8007"_qs, u"已开通"_qs, u"金卡"_qs, QVariant(), 0, 0});
    server.exec(card, {u"8008"_qs, u"已开通"_qs, QVariant(), u"钱七"_qs, 0, 0});
    // One 可乐 is given to a card holding 100 to 200 points, and the gift changes its points by
    // -100.
    server.exec(u"insert into liping (商品名称, 开始积分, 结束积分, 增减积分, 每次赠送量) "
                "values ('可乐', 100, 200, -100, 1)"_qs);
}

void seedShopForSale(TillServer& server) {
    // The retail customer and system card go in before the shop rows.
    seedRetailSale(server);
    seedShop(server);
}

} // namespace TillTest
