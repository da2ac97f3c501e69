/*
 * Fills a database with sample master records by running a fixed list of insert statements in
 * order, one query per statement, and stops at the first one that fails. The statements depend on
 * each other's order: the stock insert reads the goods rows the earlier kuchun insert wrote, so it
 * must run after it.
 */
#include "tests/tour/tourdatabase.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace Tour {

namespace {

using namespace Qt::StringLiterals;

// Each entry is one multi-row insert. The fact_kuchun statement cross-joins kuchun with a two-row
// derived table (a null 仓库 and '总仓'), so each of the four goods items gets two stock rows, eight
// in all. Its quantity comes from kushulian, both purchase prices from 参考进价, and the limits are
// fixed at 400 and 50.
const char16_t* const kRows[] = {
    u"insert into gonyinshan (供应商编号, 供应商名称, F1, F5, 电话号码, 地址, 拼音码) values "
    u"('G001', '华北食品批发公司', 12500, 1234.5, '010-6655321', '北京市丰台区南四环西路', 'HBSPPFGS'), "
    u"('G002', '新鲜果蔬合作社', 3200, 0, '0311-8812345', '石家庄市长安区', 'XXGSHZS'), "
    u"('G003', '百顺日用品厂', 860, 60, '13800138000', '保定市竞秀区', 'BSRYPC')",
    u"insert into neibuzenyuan (编号, 姓名, F5, 电话, 手机, 地址, 拼音码) values "
    u"('K001', '张明', 120, '010-8765432', '13912345678', '北京市海淀区', 'ZM'), "
    u"('K002', '李华超市', 0, '022-5556667', '13611112222', '天津市河西区', 'LHCS'), "
    u"('K003', '王芳', 35.5, '', '13700001111', '廊坊市广阳区', 'WF')",
    u"insert into kuchun (编号, 条码, 名称, 单位, 单价, 销价1, 参考进价, kushulian, 类别, 品牌名, 规格, "
    u"拼音码, "
    u"自动调价) values "
    u"('1001', '6901234567892', '康师傅红烧牛肉面', '袋', 3.5, 3.2, 2.6, 120, '食品', '康师傅', '105克', "
    u"'KSFHSNRM', 0), "
    u"('1002', '6902345678901', '农夫山泉矿泉水', '瓶', 2, 1.8, 1.2, 300, '饮料', '农夫山泉', '550毫升', "
    u"'NFSQKQS', 1), "
    u"('1003', '6903456789012', '蓝月亮洗衣液', '瓶', 39.9, 36, 28, 24, '日用品', '蓝月亮', '2千克', "
    u"'LYLXYY', 0), "
    u"('1004', '6904567890123', '得力中性笔', '支', 1.5, 1.2, 0.8, 500, '文具', '得力', '0.5毫米', 'DLZXB', "
    u"0)",
    // The stock of each goods item in all warehouses and in 总仓, as its purchases would have left it.
    u"insert into fact_kuchun (编号, 条码, 名称, 单位, 单价, 销价1, 库存数量, 最近进价, 进货均价, 库存上限, "
    u"库存下限, 类别, 品牌名, 规格, 拼音码, 仓库) select 编号, 条码, 名称, 单位, 单价, 销价1, kushulian, "
    u"参考进价, "
    u"参考进价, 400, 50, 类别, 品牌名, 规格, 拼音码, w.仓库 from kuchun, (select null as 仓库 union all "
    u"select "
    u"'总仓') w",
    u"insert into chancu (仓库编号, 仓库名称, 地址, 备注) values "
    u"('01', '总仓', '北京市丰台区', '主仓库'), ('02', '门店仓', '北京市海淀区', '')",
    u"insert into yuangon (编号, 姓名, 职务, 电话, 手机, 部门, 是否操作员, 是否业务员) values "
    u"('Y01', '赵强', '店长', '010-1234567', '13500001234', '门店', 1, 1), "
    u"('Y02', '钱丽', '收银员', '', '13600005678', '门店', 1, 0), "
    u"('Y03', '孙伟', '采购员', '', '13700009012', '采购部', 0, 1)",
    u"insert into shouzhileixin (项目编号, 项目名称, 备注) values "
    u"('01', '房租', ''), ('02', '水电费', ''), ('03', '废品收入', '')",
    u"insert into teshan (商品编号, 商品名称, 数量, 原单价, 特价) values "
    u"('1001', '康师傅红烧牛肉面', 0, 3.5, 2.99)",
};

} // namespace

bool fillTourDatabase(QSqlDatabase db) {
    for (const char16_t* row : kRows) {
        QSqlQuery query(db);
        // A failed statement is logged with the database's error text and ends the fill with
        // false.
        if (!query.exec(QString::fromUtf16(row))) {
            qWarning() << "tour rows:" << query.lastError().text();
            return false;
        }
    }
    return true;
}

} // namespace Tour
