/*
 * Holds the fixed list of 61 captions for operator rights. They are the Chinese names of the bills
 * (sales, purchase, returns, counts, receipts, payments, repairs, transfers), the records (goods,
 * warehouses, suppliers, customers, staff), and the queries, summaries and member-card functions
 * an operator may be given.
 */
#include "svr/schema/rightcaptions.h"

namespace Sedran {

const QStringList& operatorRightCaptions() {
    // A function-local static is built once, on the first call, and C++ makes that first build
    // thread-safe. Every call then returns a reference to the same list in the order written here.
    static const QStringList captions{
        QStringLiteral("销售订单"),     QStringLiteral("销售单"),         QStringLiteral("批发销售单"),
        QStringLiteral("销售退货单"),   QStringLiteral("采购订单"),       QStringLiteral("进货单"),
        QStringLiteral("进货退货单"),   QStringLiteral("报损单"),         QStringLiteral("盘点单"),
        QStringLiteral("收款单"),       QStringLiteral("付款单"),         QStringLiteral("收入单"),
        QStringLiteral("费用单"),       QStringLiteral("维修单"),         QStringLiteral("商品资料"),
        QStringLiteral("仓库资料"),     QStringLiteral("促销特价商品"),   QStringLiteral("供应商资料"),
        QStringLiteral("客户资料"),     QStringLiteral("内部职员"),       QStringLiteral("收支类型"),
        QStringLiteral("基础数据"),     QStringLiteral("订单查询"),       QStringLiteral("销售明细"),
        QStringLiteral("销售退货明细"), QStringLiteral("进货明细"),       QStringLiteral("进货退货明细"),
        QStringLiteral("单据查询"),     QStringLiteral("商品排行版"),     QStringLiteral("库存状况"),
        QStringLiteral("库存上下限"),   QStringLiteral("客户明细"),       QStringLiteral("供应商明细"),
        QStringLiteral("往来单位查询"), QStringLiteral("欠款追缴"),       QStringLiteral("收付款明细"),
        QStringLiteral("收支明细"),     QStringLiteral("班别查询"),       QStringLiteral("前台当班信息"),
        QStringLiteral("会员生日提示"), QStringLiteral("日销售汇总"),     QStringLiteral("月销售汇总"),
        QStringLiteral("客户销售汇总"), QStringLiteral("业务员销售汇总"), QStringLiteral("日进货汇总"),
        QStringLiteral("月进货汇总"),   QStringLiteral("供应商进货汇总"), QStringLiteral("业务员进货汇总"),
        QStringLiteral("品牌汇总"),     QStringLiteral("类别汇总"),       QStringLiteral("制卡"),
        QStringLiteral("会员登记"),     QStringLiteral("会员等级设置"),   QStringLiteral("会员礼品设置"),
        QStringLiteral("会员卡管理"),   QStringLiteral("会员明细"),       QStringLiteral("会员卡充值"),
        QStringLiteral("权限设置"),     QStringLiteral("调拨单"),         QStringLiteral("调价单"),
        QStringLiteral("客户促销设置"),
    };
    return captions;
}

} // namespace Sedran
