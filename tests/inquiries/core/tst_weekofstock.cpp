// A week of a shop with two warehouses (总仓 and 分仓) and beer sold by the bottle and in boxes of six,
// saved through the bills core on a live server (SQLite, and PostgreSQL when the test cluster runs): an
// order received in two parts, a purchase in boxes at another price less a discount, a transfer, a loss,
// a price change, a stock-take that finds two bottles missing, sales from each warehouse and a purchase
// return. What the owner reads afterwards (the stock per warehouse and its value, the limits, the goods'
// latest prices, the order, the supplier's statement) tells the week the bills tell.
//
// The bottles, by warehouse (总仓 / 分仓):
//   Mon  order of 20 boxes at 30.00; 12 boxes received               72 /  0   average 5.00
//   Tue  5 boxes to 分仓; 2 boxes sold from 总仓, 6 bottles from 分仓   30 / 24
//   Wed  2 bottles lost in 分仓; the other 8 boxes received            78 / 22
//   Thu  10 boxes at 50.00 less 16% (7.00 a bottle paid); new prices  138 / 22   average 5.75
//   Fri  分仓 counted: 3 boxes and 2 bottles, 20                      138 / 20
//   Sat  a box sold from 分仓, 10 bottles from 总仓                    128 / 14
//   Sun  2 boxes sent back from 总仓                                   116 / 14

#include "backoffice/inquiries/core/inquiryquery.h"
#include "backoffice/inquiries/core/stockfields.h"
#include "backoffice/inquiries/core/stockfigures.h"
#include "backoffice/inquiries/core/stocksearch.h"
#include "backoffice/settlement/core/accountledger.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/declarefields.h"
#include "rules/bills/billsave.h"
#include "rules/providers/catalogue.h"
#include "rules/stock/stocklimits.h"
#include "tests/rules/bills/tst_postingfixture.h"
#include "tests/runner/testentry.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace Kavrel;
using Platform::ClientDataSet;
using Sedran::DbSettings;

namespace {

const QDate kMonday(2024, 6, 3);
const QString kBeer = u"啤酒"_s;
const QString kSupplier = u"华北酒业"_s;

// A line of beer in bottles, or in boxes of six.
Rules::BillLine bottles(double quantity, double price) {
    return PostingTest::goodsLine(kBeer, quantity, price);
}
Rules::BillLine boxes(double quantity, double price) {
    return PostingTest::goodsLine(kBeer, quantity, price, 6, u"箱"_s);
}

// The partner button and box of a bill type without a partner.
const QMap<QString, QString> kNoPartnerWord{
    {u"调拔单"_s, u"调拔"_s}, {u"报损单"_s, u"报损"_s}, {u"盘点单"_s, u"盘点"_s}, {u"调价单"_s, u"调价"_s}};

QString money(const QVariant& value) {
    return QString::number(value.toDouble(), 'f', 2);
}

} // namespace

class WeekOfStockTest : public QObject {
    Q_OBJECT
    PostingTest::LiveDatabase live;
    QString orderNumber;
    QStringList refused; // the bills of the week that did not save, with their messages

    // Saves a bill of the day (0: Monday) from a warehouse; a purchase on credit unless `paid`.
    Rules::BillDocument save(int day, const QString& type, const QString& warehouse,
                             const QList<Rules::BillLine>& lines, bool paid = true,
                             const QString& importedOrder = Rules::kNoImportedOrder) {
        const bool purchase = type.startsWith(u"进货"_s) || type == u"采购订单"_s;
        const QString word = kNoPartnerWord.value(type);
        Rules::BillDocument bill = word.isEmpty()
                                       ? PostingTest::bill(type, purchase ? u"供应商"_s : u"客户"_s,
                                                           purchase ? kSupplier : u"零售客户"_s, lines)
                                       : PostingTest::bill(type, word, word, lines);
        bill.header.billDate = QDateTime(kMonday.addDays(day), QTime(9, 0));
        bill.header.warehouse = warehouse;
        if (type == u"调拔单"_s)
            bill.header.targetWarehouse = u"分仓"_s;
        if (!paid)
            bill.header.received = 0;
        bill.header.importedOrder = importedOrder;
        const Rules::SaveOutcome outcome = Rules::saveBill(live.client(), bill, true);
        if (outcome.status != Rules::SaveStatus::Saved)
            refused << type + u": "_s + outcome.message;
        return bill;
    }

    void saveTheWeek() {
        live.addGoods(kBeer, u"瓶"_s, 0, u"总仓"_s, 0);
        live.addExtraUnit(kBeer, u"箱"_s, 6);
        // A new goods item has no stock rows: its first postings make them.
        live.exec(u"delete from fact_kuchun"_s);
        live.addSupplier(kSupplier, 0, 0);
        live.addCustomer(u"零售客户"_s, 0, 0);

        orderNumber = save(0, u"采购订单"_s, u"总仓"_s, {boxes(20, 30)}).header.billNumber;
        save(0, u"进货单"_s, u"总仓"_s, {boxes(12, 30)}, false, orderNumber);
        save(1, u"调拔单"_s, u"总仓"_s, {boxes(5, 30)});
        save(1, u"销售单"_s, u"总仓"_s, {boxes(2, 48)});
        save(1, u"销售单"_s, u"分仓"_s, {bottles(6, 8.5)});
        save(2, u"报损单"_s, u"分仓"_s, {bottles(2, 5)});
        save(2, u"进货单"_s, u"总仓"_s, {boxes(8, 30)}, true, orderNumber);
        Rules::BillLine discounted = boxes(10, 50); // the supplier's 16% off: 42.00 a box paid
        discounted.discount = 84;
        discounted.amount = 420;
        save(3, u"进货单"_s, u"总仓"_s, {discounted}, false);
        Rules::BillLine bottlePrice = bottles(0, 9);
        Rules::BillLine boxPrice = boxes(0, 52);
        save(3, u"调价单"_s, u"总仓"_s, {bottlePrice, boxPrice});
        Rules::BillLine countedBoxes = boxes(3, 5);
        Rules::BillLine countedBottles = bottles(2, 5);
        save(4, u"盘点单"_s, u"分仓"_s, {countedBoxes, countedBottles});
        save(5, u"销售单"_s, u"分仓"_s, {boxes(1, 50)});
        save(5, u"销售单"_s, u"总仓"_s, {bottles(10, 9)});
        save(6, u"进货退货单"_s, u"总仓"_s, {boxes(2, 42)}, false);
    }

    std::unique_ptr<ClientDataSet> stockRows(const QString& warehouse,
                                             std::optional<StockLimitMode> limits = {}) {
        auto stock = std::make_unique<ClientDataSet>();
        stock->SetRemoteServer(&live.client());
        stock->ProviderName = Rules::Providers::kStock;
        Platform::DeclareFields(*stock, stockStatusFields());
        stock->OnCalcFields = StockCalcFields;
        Platform::OpenQuery(*stock, stockSearchQuery({QString(), QString(), warehouse}, limits));
        return stock;
    }

private slots:
    void initTestCase_data() { PostingTest::addDatabaseRows(); }
    void init() {
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        live.prepare(kind);
        refused.clear();
        saveTheWeek();
        QVERIFY2(refused.isEmpty(), qPrintable(refused.join(u"; "_s)));
    }
    void cleanupTestCase() { live.tearDown(); }

    // 库存状况: each warehouse and all of them, at the average of 5.75 after the purchases at 5.00 and
    // 7.00 a bottle.
    void stockByWarehouse_data() {
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QStringList>("panels");
        QTest::addColumn<QString>("packing");
        QTest::newRow("总仓") << u"总仓"_s << QStringList{u"库存数量：116"_s, u"库存金额：667.00"_s}
                              << u"1箱=6瓶,共19箱2瓶"_s;
        QTest::newRow("分仓") << u"分仓"_s << QStringList{u"库存数量：14"_s, u"库存金额：80.50"_s}
                              << u"1箱=6瓶,共2箱2瓶"_s;
        QTest::newRow("全部仓库") << Rules::kAllWarehouses
                                  << QStringList{u"库存数量：130"_s, u"库存金额：747.50"_s}
                                  << u"1箱=6瓶,共21箱4瓶"_s;
    }
    void stockByWarehouse() {
        QFETCH(QString, warehouse);
        const auto stock = stockRows(warehouse);
        QTEST(stockTotalsPanels(stockTotals(*stock)), "panels");
        QCOMPARE(stock->RecordCount(), 1);
        QCOMPARE(money(stock->FieldByName(u"进货均价"_s)->Value()), u"5.75"_s);
        QTEST(stock->FieldByName(u"数量备注"_s)->AsString(), "packing");
        QCOMPARE(live.goodsStock(kBeer), 130.0);
    }

    // 库存上下限: 分仓 at 14 is below its lower limit of 20, all warehouses at 130 above their upper 100.
    void stockLimits_data() {
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("分仓 下限") << u"分仓"_s << int(StockLimitMode::Lower) << QStringList{kBeer};
        QTest::newRow("分仓 上限") << u"分仓"_s << int(StockLimitMode::Upper) << QStringList{};
        QTest::newRow("全部仓库 上限")
            << Rules::kAllWarehouses << int(StockLimitMode::Upper) << QStringList{kBeer};
        QTest::newRow("总仓 上下限") << u"总仓"_s << int(StockLimitMode::Either) << QStringList{};
    }
    void stockLimits() {
        QFETCH(QString, warehouse);
        QFETCH(int, mode);
        ClientDataSet command;
        command.SetRemoteServer(&live.client());
        command.ProviderName = Rules::Providers::kWarehouseStock;
        for (const QString& w : {u"总仓"_s, u"分仓"_s, Rules::kAllWarehouses})
            QCOMPARE(
                Rules::WriteStockLimits(command, w == u"总仓"_s ? u"200"_s : u"100"_s, u"20"_s, kBeer, w),
                QString());
        const auto stock = stockRows(warehouse, StockLimitMode(mode));
        QStringList listed;
        for (stock->First(); !stock->Eof(); stock->Next())
            listed << stock->FieldByName(u"名称"_s)->AsString();
        QTEST(listed, "listed");
    }

    // The goods list's rows after the week: the bottle and the box with their prices and stock.
    void goodsPrices_data() {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QStringList>("prices"); // 单价, 最近进价, 进货均价, 最近销价
        QTest::newRow("瓶") << u"瓶"_s << QStringList{u"9.00"_s, u"7.00"_s, u"5.75"_s, u"9.00"_s};
        QTest::newRow("箱") << u"箱"_s << QStringList{u"52.00"_s, u"7.00"_s, u"5.75"_s, u"54.00"_s};
    }
    void goodsPrices() {
        QFETCH(QString, unit);
        const QList<QVariantList> rows =
            live.rows(u"select 单价, 最近进价, 进货均价, 最近销价, kushulian from kuchun "
                      "where 名称 = ? and 单位 = ?"_s,
                      {kBeer, unit});
        QCOMPARE(rows.size(), 1);
        QStringList prices;
        for (int i = 0; i < 4; ++i)
            prices << money(rows.first().at(i));
        QTEST(prices, "prices");
        QCOMPARE(rows.first().at(4).toDouble(), 130.0);
    }

    // 订单查询: the order's line after both receipts, marked by the bills that took it.
    void orderInquiry() {
        ClientDataSet orders;
        orders.SetRemoteServer(&live.client());
        orders.ProviderName = Rules::Providers::kOrders;
        Platform::OpenQuery(orders, inquiryQuery(u"shanding"_s, {kMonday, kMonday.addDays(6), kSupplier,
                                                                 u"商品名称"_s, QString(), u"采购订单"_s}));
        QCOMPARE(orders.RecordCount(), 1);
        QCOMPARE(orders.FieldByName(u"单据号"_s)->AsString(), orderNumber);
        QCOMPARE(orders.FieldByName(u"单位"_s)->AsString(), u"箱"_s);
        QCOMPARE(orders.FieldByName(u"数量"_s)->AsFloat(), 20.0);
        QCOMPARE(orders.FieldByName(u"fujiashulian"_s)->AsFloat(), 6.0);
        QCOMPARE(money(orders.FieldByName(u"金额"_s)->Value()), u"600.00"_s);
        QCOMPARE(orders.FieldByName(u"状态"_s)->AsString(), u"已处理"_s);
    }

    // 供应商明细: each bill of the supplier with the balance after it; the second receipt was paid.
    void supplierStatement() {
        const AccountLedger& ledger = accountLedger(Rules::PartnerLedger::Supplier);
        ClientDataSet rows;
        rows.SetRemoteServer(&live.client());
        rows.ProviderName = ledger.provider;
        Platform::OpenQuery(rows,
                            LedgerSearchQuery(ledger, {kSupplier, QString(), kMonday, kMonday.addDays(6)}));
        QStringList lines;
        for (rows.First(); !rows.Eof(); rows.Next())
            lines << rows.FieldByName(u"单据类型"_s)->AsString() + u' ' +
                         money(rows.FieldByName(u"此单金额"_s)->Value()) + u' ' +
                         money(rows.FieldByName(u"此单实付"_s)->Value()) + u' ' +
                         money(rows.FieldByName(u"F5"_s)->Value());
        QCOMPARE(lines, (QStringList{u"进货单 360.00 0.00 360.00"_s, u"进货单 240.00 240.00 360.00"_s,
                                     u"进货单 420.00 0.00 780.00"_s, u"进货退货单 84.00 0.00 696.00"_s}));
        QCOMPARE(money(live.value(u"select F5 from gonyinshan where 供应商名称 = ?"_s, {kSupplier})),
                 u"696.00"_s);
    }
};

KV_TEST_CORE(WeekOfStockTest)
#include "tst_weekofstock.moc"
