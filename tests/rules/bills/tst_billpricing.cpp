// The bill window's line pricing without the window, against a live server on SQLite and PostgreSQL:
// a goods row added as a line of each bill type (special prices, price classes, unit and member
// discounts, tracked prices, per-unit purchase prices, the warning below cost), a line moved to another
// unit, a stock-taking line's book from the bill's warehouse, tracked prices written and removed, the units
// of a line, an extra unit cancelled, and the price adjustment's select-all.

#include "platform/dataset/boundquery.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/declarefields.h"
#include "rules/bills/billgoods.h"
#include "rules/bills/billlines.h"
#include "rules/bills/billpricing.h"
#include "rules/providers/catalogue.h"
#include "tests/rules/bills/tst_postingfixture.h"
#include "tests/runner/testentry.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace Rules;
using Platform::ClientDataSet;
using Sedran::DbSettings;

namespace {

// This is the partner of rule-priced bills and the only neibuzenyuan row the tests insert, so its
// price class and discount apply only when a bill is made out to it. Tracked prices are keyed on
// the partner too.
const QString kPricingCustomer = u"张三"_s;
// No customer row carries this name, so bills made out to it find no price class or customer
// discount.
const QString kPricingSupplier = u"可口公司"_s;

// A goods row of kuchun: a goods item in its base unit, or one of its extra units (factor above 0).
struct GoodsRow {
    // Each price has a distinct default so a test can tell which one was chosen: retail 60, 销价1
    // 55, 销价2 50, latest sale 4, latest purchase 2.5, average cost 2.
    QString unit = u"瓶"_s;
    double retail = 60, price2 = 50, price1 = 55;
    double unitDiscount = 0;
    double lastSale = 4, lastPurchase = 2.5, averageCost = 2;
    double reference = 0; // 参考进价
    double stock = 30;    // base units
    // 0 means the base unit; above 0 it is the number of base units in this unit, written into
    // 库存数量 together with fujia set to true.
    double factor = 0;
};

// The box of 12 bottles, an extra unit.
GoodsRow boxOf12() {
    GoodsRow box;
    box.unit = QStringLiteral("箱");
    box.factor = 12;
    return box;
}

} // namespace

class TestBillPricing : public QObject {
    Q_OBJECT
    PostingTest::LiveDatabase db;
    // Each data set reads through the live server under its own provider; init builds new ones for
    // every test.
    std::unique_ptr<ClientDataSet> lineData, goods, specials, customers, levels, tracked, units, stock;
    std::unique_ptr<BillLines> lines;
    std::unique_ptr<BillLinePricing> pricing;
    // partner, warehouse and editable are read through the pricing context's lambdas each time
    // they are needed, so a test can change them between calls. unitMessages collects each failed
    // ChangeUnit.
    QString partner;
    QString warehouse;
    bool editable = true;
    QStringList unitMessages;

    // The data set is not opened here; callers open it with a query or through the objects that
    // use it.
    std::unique_ptr<ClientDataSet> dataSet(const QString& provider) {
        auto data = std::make_unique<ClientDataSet>();
        data->SetRemoteServer(&db.client());
        data->ProviderName = provider;
        return data;
    }
    // 单价 takes the retail price and 会员价 is always 0. A base-unit row leaves 库存数量 and fujia null,
    // while an extra unit stores its factor there and true in fujia; kushulian holds the stock in
    // base units either way.
    void addGoods(const GoodsRow& g) {
        db.exec(u"insert into kuchun (编号, 名称, 单位, 单价, 销价1, 销价2, 会员价, dianweizhekou, 最近销价, "
                "最近进价, 进货均价, kushulian, 库存数量, fujia, 参考进价) values ('101', '可乐', ?, ?, ?, "
                "?, 0, ?, "
                "?, ?, ?, ?, ?, ?, ?)"_s,
                {g.unit, g.retail, g.price1, g.price2, g.unitDiscount, g.lastSale, g.lastPurchase,
                 g.averageCost, g.stock, g.factor > 0 ? QVariant(g.factor) : QVariant(),
                 g.factor > 0 ? QVariant(true) : QVariant(), g.reference});
    }
    void addCustomer(const QString& priceClass, double discount) {
        db.exec(u"insert into neibuzenyuan (姓名, 销价类型, 折扣) values (?, ?, ?)"_s,
                {kPricingCustomer, priceClass, discount});
    }
    // The member level the card box would have loaded; none while rate is null.
    void loadLevel(const QVariant& rate) {
        // The 金卡 row is always inserted, with a null rate when none is given. levels is then
        // opened on 金卡, or on 无, which this fixture never inserts, leaving it empty.
        db.exec(u"insert into vipdenji (等级名称, 折扣率) values ('金卡', ?)"_s, {rate});
        Platform::OpenQuery(
            *levels, {u"select * from vipdenji where 等级名称 = ?"_s, {rate.isNull() ? u"无"_s : u"金卡"_s}});
    }
    // Dates count from the machine's current date, not the bill date in the context. A start at
    // 08:00 and an end at 20:00 make offsets -1 and 0 a special in force today, and -5 and -1 one
    // that ended yesterday.
    void addSpecial(int startDays, int endDays, double price) {
        const QDate today = QDate::currentDate();
        db.exec(u"insert into teshan (商品名称, 特价, 开始日期, 结束日期) values ('可乐', ?, ?, ?)"_s,
                {price, today.addDays(startDays).toString(u"yyyy-MM-dd 08:00:00"_s),
                 today.addDays(endDays).toString(u"yyyy-MM-dd 20:00:00"_s)});
    }
    // Rows are keyed on the current partner, so setUpBill must run first. The fixed date matches
    // the context's bill date.
    void addTracked(const QString& unit, double price) {
        db.exec(u"insert into jiege (客户名称, 商品名称, 单位, 单价, zhui, 日期) values (?, '可乐', ?, ?, ?, "
                "'2024-05-07')"_s,
                {partner, unit, price, true});
    }
    // This must precede addTracked and addLine, which read the partner and the bill type.
    void setUpBill(const QString& caption, const QString& billPartner) {
        lines->SetBillType(BillTypeNamed(caption));
        partner = billPartner;
    }
    // The goods row of a unit as the goods list shows it, added as a line.
    AddedLine addLine(const QString& unit = u"瓶"_s) {
        // The goods data set is reopened on the one 可乐 row in the wanted unit, which AddLine then
        // turns into a new priced line.
        Platform::OpenQuery(*goods, {u"select * from kuchun where 名称 = '可乐' and 单位 = ?"_s, {unit}});
        return pricing->AddLine(*goods);
    }
    // Both helpers read the current record of the line data set.
    double number(const QString& field) { return lineData->FieldByName(field)->AsFloat(); }
    QString text(const QString& field) { return lineData->FieldByName(field)->AsString(); }
    // 60 可乐 in the shop: 48 in 主仓, 12 in 分仓; in bottles and in boxes of 12.
    void addColaInTwoWarehouses() {
        GoodsRow bottle;
        bottle.stock = 60;
        addGoods(bottle);
        GoodsRow box = boxOf12();
        box.stock = 60;
        addGoods(box);
        // The row with a null warehouse holds the shop total of 60, which 主仓 and 分仓 split 48 and
        // 12.
        db.insertRows(
            u"fact_kuchun"_s, {u"名称"_s, u"仓库"_s, u"库存数量"_s},
            {{u"可乐"_s, QVariant(), 60.0}, {u"可乐"_s, u"主仓"_s, 48.0}, {u"可乐"_s, u"分仓"_s, 12.0}});
    }
    // Setting 单位 fires the unitChanged hook, after which the record may already be back in Browse,
    // so Post is called only while it is still being edited.
    void changeUnit(const QString& unit) {
        lineData->Edit();
        lineData->FieldByName(u"单位"_s)->SetAsString(unit);
        if (lineData->State() != Platform::DataSetState::Browse)
            lineData->Post();
    }

private slots:
    void initTestCase_data() { PostingTest::addDatabaseRows(); }
    // pricing holds lines, and lines holds lineData, so they are released in that order before the
    // data sets, and all of them before the database is torn down.
    void cleanupTestCase() {
        pricing.reset();
        lines.reset();
        for (auto* data : {&lineData, &goods, &specials, &customers, &levels, &tracked, &units, &stock})
            data->reset();
        db.tearDown();
    }

    // Runs for each database kind from initTestCase_data. It empties the special and tracked price
    // tables, rebuilds the data sets, BillLines and BillLinePricing, and resets the members the
    // context reads.
    void init() {
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        db.prepare(kind);
        for (const char* table : {"teshan", "jiege"})
            db.exec(u"delete from "_s + QString::fromLatin1(table));
        lineData = dataSet(Rules::Providers::kBillLines);
        lineData->CommandText = u"select * from linchu"_s;
        // BillLines is attached to the line data set before it is opened.
        lines = std::make_unique<BillLines>(*lineData);
        lineData->Open();
        goods = dataSet(Rules::Providers::kGoods);
        DeclareBillGoods(*goods);
        specials = dataSet(Rules::Providers::kSpecialPrices);
        customers = dataSet(Rules::Providers::kCustomers);
        levels = dataSet(Rules::Providers::kLevels);
        tracked = dataSet(Rules::Providers::kTrackedPrices);
        units = dataSet(Rules::Providers::kStock);
        stock = dataSet(Rules::Providers::kAnySql);
        DeclareBillStock(*stock);
        BillPricingContext context;
        context.partner = [this] { return partner; };
        context.warehouse = [this] { return warehouse; };
        // A fixed bill date keeps dates written by the pricing, such as the tracked price's
        // 2024-05-07, independent of the day the tests run.
        context.billDate = [] { return QDateTime(QDate(2024, 5, 7), QTime(9, 30)); };
        context.editable = [this] { return editable; };
        pricing =
            std::make_unique<BillLinePricing>(*lines,
                                              BillPricingData{specials.get(), customers.get(), levels.get(),
                                                              tracked.get(), units.get(), stock.get()},
                                              context);
        // A unit the goods lack makes ChangeUnit return false; the message stands in for what the
        // window would show, and lineMovedToAnotherUnit compares it.
        lines->hooks.unitChanged = [this] {
            if (!pricing->ChangeUnit())
                unitMessages << u"单位不存在。"_s;
        };
        // These members carry over between tests, so each test starts from an editable bill with
        // no warehouse and no messages.
        editable = true;
        warehouse.clear();
        unitMessages.clear();
    }

    void addedLinePricedByTheBillType_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("priceClass");
        QTest::addColumn<double>("customerDiscount");
        QTest::addColumn<double>("unitDiscount");
        QTest::addColumn<QVariant>("level");  // the member level's rate; null: no card level loaded
        QTest::addColumn<QString>("special"); // "today", "ended", or none
        QTest::addColumn<QVariant>("trackedPrice");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("price");
        QTest::addColumn<QVariant>("discount");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<bool>("belowCost");
        const QString sale = u"销售单"_s;
        const QVariant none;
        // 销价2 of 50 less the unit discount of 90 % gives 45. The level's 95 becomes the line
        // discount, so the amount is 45 × 0.95 = 42.75.
        QTest::newRow("class 销价2 less unit discount 90, level 95")
            << sale << u"销价2"_s << 0.0 << 90.0 << QVariant(95.0) << QString() << none << 0.0 << 45.0
            << QVariant(95.0) << 42.75 << QString() << false;
        // A customer discount of 90 takes the place of the level's 95: 45 × 0.9 = 40.5.
        QTest::newRow("the customer's own discount wins")
            << sale << u"销价2"_s << 90.0 << 90.0 << QVariant(95.0) << QString() << none << 0.0 << 45.0
            << QVariant(90.0) << 40.5 << QString() << false;
        QTest::newRow("no level, no customer discount: none")
            << sale << u"零售价"_s << 0.0 << 0.0 << none << QString() << none << 0.0 << 60.0 << none << 60.0
            << QString() << false;
        // The special price 7.5 replaces the rule price and carries no discount; the remark keeps
        // the text shown.
        QTest::newRow("special price in force today")
            << sale << u"销价2"_s << 0.0 << 90.0 << QVariant(95.0) << u"today"_s << none << 0.0 << 7.5 << none
            << 7.5 << u"特价商品,原价60"_s << false;
        QTest::newRow("special price that ended yesterday")
            << sale << u"销价2"_s << 0.0 << 90.0 << QVariant(95.0) << u"ended"_s << none << 0.0 << 45.0
            << QVariant(95.0) << 42.75 << QString() << false;
        // The tracked 38 replaces the class price, but the level discount still applies: 38 × 0.95
        // = 36.1.
        QTest::newRow("tracked price 38 overrides the rule")
            << sale << u"销价2"_s << 0.0 << 90.0 << QVariant(95.0) << QString() << QVariant(38.0) << 0.0
            << 38.0 << QVariant(95.0) << 36.1 << QString() << false;
        QTest::newRow("no class: the latest sale price")
            << sale << QString() << 0.0 << 0.0 << none << QString() << none << 0.0 << 4.0 << none << 4.0
            << QString() << false;
        // A box of 12 is bought at 12 × the latest purchase price of 2.5 = 30.
        QTest::newRow("purchase of factor 12 at 2.5")
            << u"进货单"_s << QString() << 0.0 << 0.0 << none << QString() << none << 12.0 << 30.0 << none
            << 30.0 << QString() << false;
        // A loss is priced at 12 × the average cost of 2 = 24.
        QTest::newRow("loss at the average cost of the unit")
            << u"报损单"_s << QString() << 0.0 << 0.0 << none << QString() << none << 12.0 << 24.0 << none
            << 24.0 << QString() << false;
        QTest::newRow("unpriced purchase gets no price")
            << u"进货待定价单"_s << QString() << 0.0 << 0.0 << none << QString() << none << 0.0 << 0.0 << none
            << 0.0 << QString() << false;
    }
    void addedLinePricedByTheBillType() {
        QFETCH(QString, caption);
        QFETCH(QString, priceClass);
        QFETCH(double, customerDiscount);
        QFETCH(double, unitDiscount);
        QFETCH(QVariant, level);
        QFETCH(QString, special);
        QFETCH(QVariant, trackedPrice);
        QFETCH(double, factor);
        // Rule-priced bills are made out to the customer and all others to the supplier.
        const bool sale = BillTypeNamed(caption)->priceSource == LinePriceSource::RulePrice;
        setUpBill(caption, sale ? kPricingCustomer : kPricingSupplier);
        addCustomer(priceClass, customerDiscount);
        loadLevel(level);
        if (special == u"today"_s)
            addSpecial(-1, 0, 7.5);
        else if (special == u"ended"_s)
            addSpecial(-5, -1, 7.5);
        GoodsRow row;
        row.unitDiscount = unitDiscount;
        row.factor = factor;
        if (factor > 0)
            row.unit = u"箱"_s;
        addGoods(row);
        if (trackedPrice.isValid())
            addTracked(row.unit, trackedPrice.toDouble());
        const AddedLine added = addLine(row.unit);
        QVERIFY(added.added);
        QCOMPARE(lineData->RecordCount(), 1);
        QTEST(number(u"单价"_s), "price");
        // A null discount is turned into a null QVariant so that it compares equal to the rows'
        // none.
        QTEST(lineData->FieldByName(u"折扣"_s)->Value().isNull() ? QVariant() : QVariant(number(u"折扣"_s)),
              "discount");
        QTEST(number(u"金额"_s), "amount");
        QTEST(text(u"备注"_s), "remark");
        QTEST(added.belowCost, "belowCost");
        // The line is marked tracked exactly when a tracked price was stored for its unit.
        QCOMPARE(text(u"追踪"_s), trackedPrice.isValid() ? kTracked : kNotTracked);
        if (factor > 0)
            QCOMPARE(number(u"进货均价"_s), 24.0); // 12 × the average cost of one bottle
    }

    // A goods item never bought yet has no latest purchase price: its first purchase takes the reference
    // price entered with the goods, which came in at 0.00 and put the stock at no cost.
    void firstPurchaseTakesTheReferencePrice_data() {
        QTest::addColumn<double>("lastPurchase");
        QTest::addColumn<double>("reference");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("price");
        QTest::newRow("never bought") << 0.0 << 4.5 << 0.0 << 4.5;
        QTest::newRow("bought before") << 2.5 << 4.5 << 0.0 << 2.5;
        QTest::newRow("neither") << 0.0 << 0.0 << 0.0 << 0.0;
        // In boxes of 12, the reference price of 4.5 becomes 12 × 4.5 = 54.
        QTest::newRow("never bought, in boxes of 12") << 0.0 << 4.5 << 12.0 << 54.0;
    }
    void firstPurchaseTakesTheReferencePrice() {
        QFETCH(double, lastPurchase);
        QFETCH(double, reference);
        QFETCH(double, factor);
        setUpBill(u"进货单"_s, kPricingSupplier);
        GoodsRow row = factor > 0 ? boxOf12() : GoodsRow();
        row.lastPurchase = lastPurchase;
        row.reference = reference;
        addGoods(row);
        QVERIFY(addLine(row.unit).added);
        QTEST(number(u"单价"_s), "price");
    }

    // The price a customer pays is the line's price less his discount: a discount that takes it under the
    // latest purchase price warns as a low price does.
    void saleUnderTheLatestPurchasePriceWarns_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<double>("retail");
        QTest::addColumn<double>("customerDiscount");
        QTest::addColumn<bool>("warns");
        // A retail price of 8 is under the latest purchase price of 10. Sale, wholesale and sales
        // order bills warn; repair and sales return bills do not.
        QTest::newRow("sale") << u"销售单"_s << 8.0 << 0.0 << true;
        QTest::newRow("wholesale") << u"批发销售单"_s << 8.0 << 0.0 << true;
        QTest::newRow("sales order") << u"销售订单"_s << 8.0 << 0.0 << true;
        QTest::newRow("repair") << u"维修单"_s << 8.0 << 0.0 << false;
        QTest::newRow("sales return") << u"销售退货单"_s << 8.0 << 0.0 << false;
        QTest::newRow("above cost, no discount") << u"销售单"_s << 12.0 << 0.0 << false;
        // 12 at 90 % is 10.8, above 10; at 80 % it is 9.6, below it.
        QTest::newRow("above cost at 90 %") << u"销售单"_s << 12.0 << 90.0 << false;
        QTest::newRow("under cost at 80 %") << u"销售单"_s << 12.0 << 80.0 << true;
        // A discount of 9 is taken as 9 %: 12 × 0.09 = 1.08 warns, although 90 % was meant.
        QTest::newRow("9 typed for 90 %") << u"销售单"_s << 12.0 << 9.0 << true;
    }
    void saleUnderTheLatestPurchasePriceWarns() {
        QFETCH(QString, caption);
        QFETCH(double, retail);
        QFETCH(double, customerDiscount);
        setUpBill(caption, kPricingCustomer);
        addCustomer(u"零售价"_s, customerDiscount);
        GoodsRow row;
        row.retail = retail;
        row.lastPurchase = 10;
        addGoods(row);
        QTEST(addLine().belowCost, "warns");
        QCOMPARE(lineData->RecordCount(), 1); // the line stays
        QCOMPARE(number(u"单价"_s), retail);
    }

    void lineMovedToAnotherUnit_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tracking"); // the line's 追踪 before the change
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("factor");
        QTest::addColumn<QString>("message");
        // Moving to a box takes the box row's 销价1 of 100. A tracked price keeps 55, a purchase
        // takes 12 × 2.5 = 30, and stock-taking books 30 bottles as 30 / 12 = 2.5 boxes at 12 × 2
        // = 24. An unknown unit leaves the line in 瓶 at 55 and 3, with no factor.
        QTest::newRow("sale at class 销价1 in the box")
            << u"销售单"_s << kNotTracked << u"箱"_s << 100.0 << 3.0 << 12.0 << QString();
        QTest::newRow("a tracked price stays")
            << u"销售单"_s << kTracked << u"箱"_s << 55.0 << 3.0 << 12.0 << QString();
        QTest::newRow("purchase at 12 × 2.5")
            << u"进货单"_s << kNotTracked << u"箱"_s << 30.0 << 3.0 << 12.0 << QString();
        QTest::newRow("stock-taking counts 30 bottles as 2.5 boxes")
            << u"盘点单"_s << kNotTracked << u"箱"_s << 24.0 << 2.5 << 12.0 << QString();
        QTest::newRow("a unit the goods lack")
            << u"销售单"_s << kNotTracked << u"桶"_s << 55.0 << 3.0 << 0.0 << u"单位不存在。"_s;
    }
    void lineMovedToAnotherUnit() {
        QFETCH(QString, caption);
        QFETCH(QString, tracking);
        QFETCH(QString, unit);
        // Partnerless bill types get 盘点 as their partner.
        setUpBill(caption, BillTypeNamed(caption)->partnerless ? u"盘点"_s : kPricingCustomer);
        addCustomer(u"销价1"_s, 0);
        addGoods({});
        GoodsRow box = boxOf12();
        box.price1 = 100;
        addGoods(box);
        addLine();
        // The quantity, price and tracking set here are what the move must convert or keep.
        lineData->Edit();
        lineData->FieldByName(u"领取数量"_s)->SetAsFloat(3);
        lineData->FieldByName(u"单价"_s)->SetAsFloat(55);
        lineData->FieldByName(u"追踪"_s)->SetAsString(tracking);
        lineData->Post();
        changeUnit(unit);
        QTEST(unitMessages.value(0), "message");
        QCOMPARE(text(u"单位"_s), unitMessages.isEmpty() ? unit : u"瓶"_s);
        QTEST(number(u"单价"_s), "price");
        QTEST(number(u"领取数量"_s), "quantity");
        QTEST(number(u"附加数量"_s), "factor");
        // After a move the amount is recomputed from the new price and quantity.
        QCOMPARE(number(u"金额"_s), number(u"单价"_s) * number(u"领取数量"_s));
        if (unitMessages.isEmpty())
            QCOMPARE(number(u"进货均价"_s), 24.0);
        // Nobody tracks the box: the line is no longer tracked.
        QCOMPARE(text(u"追踪"_s), unitMessages.isEmpty() ? kNotTracked : tracking);
    }

    // The posting moves the warehouse's row and the total by counted − book: the book is the warehouse's own.
    void stockTakingLineCountsItsWarehouse_data() {
        QTest::addColumn<QString>("billWarehouse");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("movedTo"); // the unit the line is moved to afterwards; empty: none
        QTest::addColumn<double>("book");
        QTest::newRow("主仓") << u"主仓"_s << u"瓶"_s << QString() << 48.0;
        QTest::newRow("分仓") << u"分仓"_s << u"瓶"_s << QString() << 12.0;
        QTest::newRow("a warehouse without a row") << u"三仓"_s << u"瓶"_s << QString() << 0.0;
        // 48 bottles in 主仓 are 48 / 12 = 4 boxes, and 分仓's 12 are 1 box; without a warehouse the
        // book is the shop total of 60.
        QTest::newRow("主仓 in boxes of 12") << u"主仓"_s << u"箱"_s << QString() << 4.0;
        QTest::newRow("分仓 moved to boxes of 12") << u"分仓"_s << u"瓶"_s << u"箱"_s << 1.0;
        QTest::newRow("no warehouse: the whole shop") << QString() << u"瓶"_s << QString() << 60.0;
    }
    void stockTakingLineCountsItsWarehouse() {
        QFETCH(QString, billWarehouse);
        QFETCH(QString, unit);
        QFETCH(QString, movedTo);
        setUpBill(u"盘点单"_s, u"盘点"_s);
        addColaInTwoWarehouses();
        warehouse = billWarehouse;
        QVERIFY(addLine(unit).added);
        if (!movedTo.isEmpty())
            changeUnit(movedTo);
        QTEST(number(u"帐面数量"_s), "book");
        // A first line of the goods starts with its count equal to its book.
        QTEST(number(u"领取数量"_s), "book");
    }

    // The posting adds a further line's count to the first line's: a further line starts at nothing, as
    // added, moved to another unit or counted afresh, so that a line left as proposed counts nothing twice.
    void furtherStockTakingLineOfTheGoodsStartsAtNothing() {
        setUpBill(u"盘点单"_s, u"盘点"_s);
        addColaInTwoWarehouses();
        warehouse = u"主仓"_s;
        // In 主仓 the box line books and counts 48 / 12 = 4, while the later bottle line books 48
        // but counts 0, and still counts 0 after its move to boxes. Moving the first line back to
        // bottles makes it count its book of 48 again.
        addLine(u"箱"_s);
        QCOMPARE(number(u"领取数量"_s), 4.0);
        addLine(u"瓶"_s);
        QCOMPARE(number(u"帐面数量"_s), 48.0);
        QCOMPARE(number(u"领取数量"_s), 0.0);
        changeUnit(u"箱"_s);
        QCOMPARE(number(u"帐面数量"_s), 4.0);
        QCOMPARE(number(u"领取数量"_s), 0.0);
        lineData->First();
        changeUnit(u"瓶"_s); // the first line keeps counting the book
        QCOMPARE(number(u"领取数量"_s), 48.0);
    }

    // ChangeWarehouse rebooks every line for the new warehouse. The 45 typed against 主仓 becomes
    // 分仓's 12 at an amount of 12 × 2 = 24, and the box line books 1 and counts 0. It returns false
    // and changes nothing when the bill is not editable or is not a stock-taking bill.
    void stockTakingLinesFollowTheWarehouse() {
        setUpBill(u"盘点单"_s, u"盘点"_s);
        addColaInTwoWarehouses();
        warehouse = u"主仓"_s;
        addLine(u"瓶"_s);
        lineData->Edit();
        lineData->FieldByName(u"领取数量"_s)->SetAsFloat(45); // counted against 主仓's book
        lineData->Post();
        addLine(u"箱"_s);
        // Collects book, count and amount of each line, in row order.
        const auto booksAndCounts = [this] {
            QList<QList<double>> shown;
            Platform::ForEachRow(*lineData, [&] {
                shown.append({number(u"帐面数量"_s), number(u"领取数量"_s), number(u"金额"_s)});
            });
            return shown;
        };
        warehouse = u"分仓"_s;
        QVERIFY(pricing->ChangeWarehouse());
        // The box line counts the goods a second time: it starts at nothing, its book on the first line.
        const QList<QList<double>> inBranch{{12, 12, 12 * 2.0}, {1, 0, 0}};
        QCOMPARE(booksAndCounts(), inBranch);
        editable = false; // a saved bill stays as it was saved
        warehouse = u"主仓"_s;
        QVERIFY(!pricing->ChangeWarehouse());
        QCOMPARE(booksAndCounts(), inBranch);
        lines->SetBillType(BillTypeNamed(u"报损单"_s)); // nor does any other type count a book
        editable = true;
        QVERIFY(!pricing->ChangeWarehouse());
        QCOMPARE(booksAndCounts(), inBranch);
    }

    // Only posting a line writes, updates or deletes its jiege row, so each change goes through
    // Edit, a field set and Post. stored() reads the table afresh on every call.
    void trackedPriceStoredAndRemoved() {
        setUpBill(u"销售单"_s, kPricingCustomer);
        addCustomer(u"零售价"_s, 0);
        addGoods({});
        addLine();
        const auto stored = [this] {
            return db.rows(u"select 单价, 日期, zhui from jiege where 客户名称 = ? and 商品名称 = '可乐' and "
                           "单位 = '瓶'"_s,
                           {kPricingCustomer});
        };
        QVERIFY(stored().isEmpty());
        lineData->Edit();
        lineData->FieldByName(u"追踪"_s)->SetAsString(kTracked);
        lineData->Post();
        QCOMPARE(stored().size(), 1);
        // 60 is the retail price that the 零售价 class gave the line; the stored date is the
        // context's bill date.
        QCOMPARE(stored().value(0).value(0).toDouble(), 60.0);
        QCOMPARE(stored().value(0).value(1).toString(), u"2024-05-07"_s);
        lineData->Edit();
        lineData->FieldByName(u"单价"_s)->SetAsFloat(58.5); // a tracked price follows the line
        lineData->Post();
        QCOMPARE(stored().value(0).value(0).toDouble(), 58.5);
        editable = false; // a saved bill changes nothing
        lineData->Edit();
        lineData->FieldByName(u"单价"_s)->SetAsFloat(50);
        lineData->Post();
        QCOMPARE(stored().value(0).value(0).toDouble(), 58.5);
        editable = true;
        lineData->Edit();
        lineData->FieldByName(u"追踪"_s)->SetAsString(kNotTracked);
        lineData->Post();
        QVERIFY(stored().isEmpty());
        lineData->Edit();
        lineData->FieldByName(u"赠品"_s)->SetAsBoolean(true);
        lineData->FieldByName(u"追踪"_s)->SetAsString(kTracked); // a gift is never tracked
        lineData->Post();
        QVERIFY(stored().isEmpty());
        lineData->Edit();
        lineData->FieldByName(u"赠品"_s)->SetAsBoolean(false);
        lineData->FieldByName(u"追踪"_s)->SetAsString(u"x"_s); // neither 是 nor 否 reads as 否
        lineData->Post();
        QCOMPARE(text(u"追踪"_s), kNotTracked);
    }

    // UnitsOfLine gives nothing when there is no current line or the current line has no goods.
    // Otherwise it lists every unit row of the line's goods, base unit first.
    void unitsOfALine() {
        setUpBill(u"销售单"_s, kPricingCustomer);
        addGoods({});
        QVERIFY(!pricing->UnitsOfLine()); // no line yet
        addGoods(boxOf12());
        addLine();
        QCOMPARE(pricing->UnitsOfLine(), (QStringList{u"瓶"_s, u"箱"_s}));
        lineData->Append();
        QVERIFY(!pricing->UnitsOfLine()); // a line without goods
    }

    // kuchun shows the box row's stock in its own unit, 30 bottles / 12 = 2.5. Cancelling the
    // extra unit clears 库存数量 and fujia on the row and shows the stock in bottles, 30.
    void extraUnitCancelledOnTheGoodsRow() {
        addGoods(boxOf12());
        Platform::OpenQuery(*goods, {u"select * from kuchun where 名称 = '可乐'"_s, {}});
        QCOMPARE(goods->FieldByName(u"kuchun"_s)->AsFloat(), 2.5);
        BillLinePricing::CancelExtraUnit(*goods);
        QCOMPARE(db.count(u"kuchun"_s, u"fujia is null and 库存数量 is null"_s), 1);
        QCOMPARE(goods->FieldByName(u"kuchun"_s)->AsFloat(), 30.0);
    }

    // AddAllLines adds one line per goods row in the query's order, here by 单价, so the 60 bottle
    // comes before the 700 box. The cursor is left on the first line.
    void priceAdjustmentTakesEveryGoodsRow() {
        setUpBill(u"调价单"_s, u"调价"_s);
        addGoods({});
        GoodsRow box = boxOf12();
        box.retail = 700;
        addGoods(box);
        Platform::OpenQuery(*goods, {u"select * from kuchun order by 单价"_s, {}});
        pricing->AddAllLines(*goods);
        QCOMPARE(lineData->RecordCount(), 2);
        QCOMPARE(lineData->RecNo(), 1);
        QCOMPARE(text(u"单位"_s), u"瓶"_s);
        QCOMPARE(number(u"单价"_s), 60.0);
        QCOMPARE(number(u"开单金额"_s), 50.0); // 销价2
        QCOMPARE(number(u"优惠金额"_s), 2.5);  // the purchase price
        lineData->Next();
        QCOMPARE(number(u"单价"_s), 700.0);
        QCOMPARE(number(u"附加数量"_s), 12.0);
        // The box's purchase price is 12 × 2.5 = 30.
        QCOMPARE(number(u"优惠金额"_s), 30.0);
        QVERIFY(!lines->codeChangeGuard);
    }
};

KV_TEST_CORE(TestBillPricing)
#include "tst_billpricing.moc"
