/*
 * Seeds the sales-analysis tables with a fixed set of bill lines that differ in bill type, day,
 * time of day, salesman, partner, brand and gift flag, then adds two staff rows and the goods 可乐
 * with an extra unit 箱. Each line goes through addBillLine with the same 单位 and 进货均价, and with 编号
 * made by prefixing the goods name with "C-".
 */
#include "tests/procedures/billfixture.h"

#include "tests/procedures/procfixture.h"

namespace ProcTest {

void addSampleBills(const QSqlDatabase& db) {
    // A null text pointer in a line becomes an SQL null column, for example the missing salesman
    // of bill B or the missing brand of bill F.
    struct Line {
        const char* bill;
        const char* date;
        const char* type;
        const char* goods;
        double quantity;
        double multiplier;
        double amount;
        double profit;
        const char* salesman;
        const char* partner;
        const char* brand;
        const char* category;
        bool gift;
    };
    const Line lines[] = {
        {"A", "2024-03-04", "销售单", "可乐", 2, 0, 10, 4, "甲", "张三", "甲牌", "饮料", false},
        {"B", "2024-03-04 15:30:00", "Pos销售", "可乐", 1, 12, 30, 6, nullptr, "零售客户", "甲牌", "饮料",
         false},
        {"C", "2024-03-04 09:00:00", "进货单", "可乐", 24, 0, 48, 0, "乙", "华丰", "甲牌", "饮料", false},
        {"D", "2024-03-05 23:59:59", "销售退货单", "可乐", 1, 0, 5, -1, "甲", "张三", "甲牌", "饮料", false},
        {"E", "2024-03-05 10:00:00", "批发销售单", "雪碧", 3, 0, 9, 3, "甲", "李四", "乙牌", "饮料", false},
        {"F", "2024-03-05 11:00:00", "维修单", "机油", 1, 0, 100, 40, "丙", "张三", nullptr, "配件", false},
        {"G", "2024-03-05", "进货退货单", "可乐", 2, 0, 4, 0, "乙", "华丰", "甲牌", "饮料", false},
        {"H", "2024-03-06", "销售单", "可乐", 100, 0, 500, 100, "甲", "张三", "甲牌", "饮料", false},
        {"I", "2024-02-28 12:00:00", "销售单", "可乐", 1, 0, 5, 2, "甲", "张三", "甲牌", "饮料", false},
        {"J", "2024-03-05", "销售单", "可乐", 4, 0, 20, 8, "甲", "张三", "甲牌", "饮料", false},
        {"K", "2024-03-05 12:00:00", "销售单", "可乐", 2, 0, 0, -4, "甲", "张三", "甲牌", "饮料", true},
    };
    // A null pointer gives an invalid QVariant, which is stored as null; any other text is decoded
    // as UTF-8.
    const auto text = [](const char* s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(); };
    for (const Line& l : lines) {
        // The gift flag is stored as 1 or 0, and only bill K sets it, with an amount of 0.
        addBillLine(db, {{"单据号", text(l.bill)},
                         {"日期", text(l.date)},
                         {"单据类型", text(l.type)},
                         {"名称", text(l.goods)},
                         {"编号", QStringLiteral("C-") + QString::fromUtf8(l.goods)},
                         {"单位", QStringLiteral("瓶")},
                         {"数量", l.quantity},
                         {"fujiashulian", l.multiplier},
                         {"金额", l.amount},
                         {"毛利", l.profit},
                         {"进货均价", 2.0},
                         {"业务员", text(l.salesman)},
                         {"往来单位", text(l.partner)},
                         {"品牌名", text(l.brand)},
                         {"类别", text(l.category)},
                         {"赠品", l.gift ? 1 : 0}});
    }
    // Both staff names also appear as partners on the bill lines.
    exec(db, QStringLiteral("INSERT INTO neibuzenyuan (编号, 姓名) VALUES ('K1', '张三'), ('K2', '李四')"));
    addGoods(db, QStringLiteral("可乐"), QStringLiteral("瓶"), 0);
    addExtraUnit(db, QStringLiteral("可乐"), QStringLiteral("箱"), 12, 0);
}

} // namespace ProcTest
