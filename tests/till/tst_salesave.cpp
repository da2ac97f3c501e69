// The till's save and print against a live server: a sale's rows in every table, the shortfall rule, a
// return, the price right asked again, a failure that stores nothing, and the printer port: the order of
// its sessions, the second print, a port that fails, the drawer behind the password.

#include "platform/dataset/clientdataset.h"
#include "platform/device/printerlist.h"
#include "platform/device/printerport.h"
#include "platform/ui/application.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagecapture.h"
#include "rules/operators/logincheck.h"
#include "tests/figures/roundingtable.h"
#include "tests/runner/testentry.h"
#include "tests/support/testfiles.h"
#include "tests/till/salesession.h"
#include "tests/till/tillshop.h"
#include "till/core/lineentry.h"
#include "till/core/membercard.h"
#include "till/core/tender.h"
#include "till/core/tillreceipt.h"
#include "till/core/tillrights.h"
#include "till/core/unpricedgoods.h"
#include "till/core/unsavedsale.h"
#include "till/mima.h"
#include "till/poskaidan.h"
#include "till/zhanson.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTest>
#include <cmath>

using namespace Tolvin;
using namespace Platform;
using TillTest::ring;
using TillTest::takeFirstGift;
using TillTest::typeInCell;
using TillTest::useCard;

class TestSaleSave : public QObject {
    Q_OBJECT
    const Sedran::DbSettings::Kind m_kind;
    std::unique_ptr<TillTest::SaleSession> m_session;

    TillTest::TillServer& server() { return m_session->server(); }
    QVariant scalar(const QString& sql, const QVariantList& values = {}) {
        return server().scalar(sql, values);
    }
    int count(const QString& sql, const QVariantList& values = {}) { return scalar(sql, values).toInt(); }
    double number(const QString& sql, const QVariantList& values = {}) {
        return scalar(sql, values).toDouble();
    }
    qint64 counter(const char* column) {
        return scalar(u"select %1 from baobiao"_qs.arg(QString::fromLatin1(column))).toLongLong();
    }
    static QString portPath() { return QDir::current().filePath(u"lpt1.bin"_qs); }
    static QByteArray portBytes() { return TestSupport::readFile(portPath()); }
    static void usePort(const QString& target) {
        QFile::remove(u"Pos.ini"_qs);
        TestSupport::writeFile(
            u"Pos.ini"_qs,
            (u"[title]\ntitle1=欢迎光临\nend1=谢谢\n[printer]\nLPT1="_qs + target + u"\n"_qs).toUtf8());
    }

    static inline const QString kUnpricedBarcode = u"6900000000017"_qs;

    std::unique_ptr<TForm9> openWindow(int mode = SaleMode) { return m_session->openSaleWindow(mode); }
    static void typeInto(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    // A key where the cashier's focus stands.
    static void key(TForm9& window, Qt::Key k) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &window, k);
    }
    // 芬达 4.00 and 橙汁 6.00: 10.00 due for the retail customer.
    std::unique_ptr<TForm9> tenDue(const QString& tendered) {
        auto window = openWindow();
        ring(*window, u"1003"_qs);
        ring(*window, u"12345"_qs);
        typeInto(window->Edit13, tendered);
        return window;
    }

    // 橙汁 for the customer of a member's card.
    std::unique_ptr<TForm9> memberSale(const QString& card, const QString& tendered) {
        auto window = openWindow();
        useCard(*window, card);
        ring(*window, u"12345"_qs);
        typeInto(window->Edit13, tendered);
        return window;
    }

public:
    explicit TestSaleSave(Sedran::DbSettings::Kind kind) : m_kind(kind) {}

private slots:
    void initTestCase() {
        m_session = std::make_unique<TillTest::SaleSession>(&TillTest::seedShopForSale, m_kind);
        QVERIFY(m_session->ready());
        // A new goods item that nobody gave a 零售价.
        QVERIFY(server().exec(
            u"insert into kuchun (编号, 名称, 条码, 单位, kushulian) values ('2001', '新品', ?, "
            "'个', 10)"_qs,
            {kUnpricedBarcode}));
        // Two goods items of one name, which a gift of that name cannot tell apart.
        for (const char* code : {"3001", "3002"})
            QVERIFY(server().exec(
                u"insert into kuchun (编号, 名称, 单位, 单价, kushulian) values (?, '钢笔', '支', 15, 10)"_qs,
                {QString::fromLatin1(code)}));
    }
    void cleanupTestCase() { m_session.reset(); }
    void init() {
        usePort(portPath());
        QFile::remove(portPath());
        QVERIFY(server().exec(u"update chaozhuoyuan set A1 = ?, A3 = ? where 姓名 = '收银员'"_qs,
                              {false, false}));
    }

    // The points a gift on the sale spends are gone for the next F7: 104 points pay for one gift of 100,
    // not for one after another with the card left below nothing.
    void giftSpendsItsPointsOnce() {
        QVERIFY(server().exec(u"delete from liping"_qs));
        QVERIFY(server().exec(u"insert into liping (商品名称, 开始积分, 结束积分, 增减积分, 每次赠送量) "
                              "values ('橙汁', 100, 100000, -100, 1)"_qs));
        QVERIFY(server().exec(u"update vipcard set 当前积分 = 100 where 卡号 = '8001'"_qs));
        auto window = openWindow();
        useCard(*window, u"8001"_qs);
        ring(*window, u"1003"_qs); // 3.80 due: 4 points
        MessageCapture capture;
        takeFirstGift(capture);
        key(*window, Qt::Key_F7);
        QCOMPARE(window->ClientDataSet1->RecordCount(), 2);
        QCOMPARE(window->Button11->text(), u"-100.00"_qs);
        key(*window, Qt::Key_F7);
        QCOMPARE(capture.dialogs, QStringList{u"Form4"_qs});
        QCOMPARE(capture.texts(), QStringList{u"该会员没有待赠送礼品。"_qs});
        QCOMPARE(window->ClientDataSet1->RecordCount(), 2);
        QCOMPARE(window->Button11->text(), u"-100.00"_qs);
        // A gift taken off the sale gives its points back to the offer.
        window->DBGrid1->setFocus();
        capture.answers << IdYes;
        key(*window, Qt::Key_F8);
        QCOMPARE(window->ClientDataSet1->RecordCount(), 1);
        key(*window, Qt::Key_F7);
        QCOMPARE(window->ClientDataSet1->RecordCount(), 2);
        QCOMPARE(window->Button11->text(), u"-100.00"_qs);
    }

    void tenderKeysAndChange() {
        auto window = openWindow();
        ring(*window, u"1003"_qs);
        MessageCapture capture;
        typeInto(window->Edit13, u"5x+"_qs);
        QCOMPARE(window->Edit13->text(), u"5"_qs);
        QTest::keyClick(window->Edit13, Qt::Key_Return);
        QCOMPARE(window->Edit14->text(), u"1.00"_qs);
        QCOMPARE(window->Edit13->text(), u"5.00"_qs);
        QCOMPARE(window->Edit7->text(), u"4.00"_qs);
        QVERIFY(capture.shown.isEmpty());
        typeInto(window->Edit13, u"3.5"_qs);
        QTest::keyClick(window->Edit13, Qt::Key_Return);
        QCOMPARE(capture.texts(), QStringList{kShortfallNote});
        QCOMPARE(window->Edit14->text(), u"-0.50"_qs);
        QCOMPARE(window->Edit7->text(), u"3.50"_qs);
        QVERIFY(window->Edit13->hasFocus());
    }

    // F4 selects what the tender box shows, so that the amount typed replaces it; so does the return to
    // the box after a shortfall.
    void tenderTypedOverWhatItShows() {
        auto window = tenDue(u"0"_qs);
        MessageCapture capture;
        window->Edit10->setFocus();
        key(*window, Qt::Key_F4);
        QCOMPARE(QApplication::focusWidget(), window->Edit13);
        QTest::keyClicks(window->Edit13, u"9"_qs);
        QCOMPARE(window->Edit13->text(), u"9"_qs);
        QTest::keyClick(window->Edit13, Qt::Key_Return);
        QCOMPARE(capture.texts(), QStringList{kShortfallNote});
        QCOMPARE(window->Edit13->text(), u"9.00"_qs);
        QVERIFY(window->Edit13->hasFocus());
        QTest::keyClicks(window->Edit13, u"9.01"_qs);
        QCOMPARE(window->Edit13->text(), u"9.01"_qs);
        key(*window, Qt::Key_F4);
        QTest::keyClicks(window->Edit13, u"10"_qs);
        QCOMPARE(window->Edit13->text(), u"10"_qs);
    }

    void saleStoresItsRowsEverywhere() {
        const qint64 before = counter("i14");
        const double stock = number(u"select kushulian from kuchun where 编号 = '12345'"_qs);
        auto window = openWindow();
        ring(*window, u"1001"_qs);
        ring(*window, u"12345"_qs);
        typeInto(window->Edit13, u"10"_qs);
        MessageCapture capture;
        key(*window, Qt::Key_F11);
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));

        const QString bill = QDate::currentDate().toString(u"yyyyMMdd"_qs) +
                             u"SX%1"_qs.arg(before + 1, 5, 10, QLatin1Char('0'));
        QCOMPARE(window->Edit1->text(), bill);
        QCOMPARE(counter("i14"), before + 1);
        QCOMPARE(window->Edit14->text(), u"0.50"_qs);
        QCOMPARE(window->Edit7->text(), u"9.50"_qs);
        // history: one row per line, the totals and the tender on the last
        QCOMPARE(count(u"select count(*) from shanchaxin where 单据号 = ?"_qs, {bill}), 2);
        QCOMPARE(
            scalar(u"select 备注1 from shanchaxin where 单据号 = ? and 名称 = '橙汁'"_qs, {bill}).toString(),
            u"合计数量:2.00应收金额:9.50实收金额:9.50客户来款:10.00找零:0.50"_qs);
        QCOMPARE(number(u"select 找零 from shanchaxin where 单据号 = ? and 名称 = '橙汁'"_qs, {bill}), 0.5);
        QCOMPARE(
            scalar(
                u"select 单据类型 || 往来单位 || 操作员 from shanchaxin where 单据号 = ? and 名称 = '可乐'"_qs,
                {bill})
                .toString(),
            u"Pos销售零售客户收银员"_qs);
        // stock moved by Fact_ku
        QCOMPARE(number(u"select kushulian from kuchun where 编号 = '12345'"_qs), stock - 1);
        // the customer's balances and ledger row
        QCOMPARE(number(u"select F1 from neibuzenyuan where 姓名 = '零售客户'"_qs), 9.5);
        QCOMPARE(number(u"select F3 from neibuzenyuan where 姓名 = '零售客户'"_qs), 9.5);
        QCOMPARE(count(u"select count(*) from kehumin where 单据编号 = ? and 此单金额 = 9.5"_qs, {bill}), 1);
        // the day's partner sums
        QCOMPARE(number(u"select 销售金额 from kehuchaxin where 往来单位 = '零售客户'"_qs), 9.5);
        // the member journal: the shift sums it at hand-over
        QCOMPARE(
            count(u"select count(*) from vipminxi where 单据号 = ? and Pos销售 = 9.5 and 实收金额 = 9.5 and "
                  "客户来款 = 10 and 找零 = 0.5 and 操作员 = '收银员' and 交班 = ?"_qs,
                  {bill, false}),
            1);
        // locked, the drawer opened once
        QVERIFY(!window->SpeedButton1->isEnabled());
        QVERIFY(!window->Edit3->isEnabled());
        QVERIFY(!window->Edit13->isEnabled());
        QVERIFY(!window->DBGrid1->isEnabled());
        QCOMPARE(portBytes(), kDrawerPulse);
        QVERIFY(window->grab().save(QDir(m_session->startDir()).filePath(u"till_saved.png"_qs)));
        // F11 again does nothing
        key(*window, Qt::Key_F11);
        QCOMPARE(counter("i14"), before + 1);
    }

    // A stored sale stays on screen as it was stored until the next sale: F8 takes no line off it, F7 adds
    // no gift to it, and Page Up does not park it in 取单, where it would be recalled and booked again. A
    // reprint shows what the bill holds.
    void storedSaleKeepsItsLines_data() {
        QTest::addColumn<Qt::Key>("command");
        QTest::newRow("F8 删除") << Qt::Key_F8;
        QTest::newRow("F7 赠送礼品") << Qt::Key_F7;
        QTest::newRow("Page Up 挂单") << Qt::Key_PageUp;
    }
    void storedSaleKeepsItsLines() {
        QFETCH(Qt::Key, command);
        QVERIFY(server().exec(u"delete from liping"_qs));
        QVERIFY(server().exec(u"insert into liping (商品名称, 开始积分, 结束积分, 增减积分, 每次赠送量) "
                              "values ('橙汁', 0, 100000, -50, 1)"_qs));
        const int parked = count(u"select count(*) from kuadan"_qs);
        auto window = memberSale(u"8001"_qs, u"100"_qs);
        ring(*window, u"1003"_qs);
        key(*window, Qt::Key_F11);
        QVERIFY(!window->SpeedButton1->isEnabled());
        const QString bill = window->Edit1->text();
        const QString due = window->Edit6->text();
        QCOMPARE(number(u"select sum(金额) from shanchaxin where 单据号 = ?"_qs, {bill}), due.toDouble());

        MessageCapture capture;
        capture.answers << IdYes;
        takeFirstGift(capture);
        key(*window, command);
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        QCOMPARE(window->ClientDataSet1->RecordCount(), 2);
        QCOMPARE(window->Edit6->text(), due);
        QCOMPARE(window->Edit1->text(), bill);
        QCOMPARE(count(u"select count(*) from kuadan"_qs), parked);

        QFile::remove(portPath());
        capture.answers << IdYes; // 已打印。是否再次打印?
        window->SpeedButton3Click();
        QStringEncoder gbk("GBK");
        QVERIFY(portBytes().contains(QByteArray(gbk.encode(u"金额:"_qs + due))));
    }

    // The receipt of a sale of bottles and a box of them names the box, so that the box's line does not
    // read as bottles at the box's price.
    void receiptNamesThePackage() {
        auto window = openWindow();
        ring(*window, u"1001"_qs);
        ring(*window, u"6901234567891"_qs);
        typeInto(window->Edit13, u"100"_qs);
        MessageCapture capture;
        key(*window, Qt::Key_F6);
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        QStringEncoder gbk("GBK");
        const QByteArray receipt = portBytes();
        QVERIFY(receipt.contains("1001     " + QByteArray(gbk.encode(u"可乐\r\n"_qs))));
        QVERIFY2(receipt.contains("1001     " + QByteArray(gbk.encode(u"可乐（盒）\r\n"_qs))),
                 receipt.constData());
    }

    void memberEarnsPoints() {
        const double points = number(u"select 当前积分 from vipcard where 卡号 = '8002'"_qs);
        auto window = memberSale(u"8002"_qs, u"50"_qs);
        QCOMPARE(window->Edit2->text(), u"赵六"_qs);
        MessageCapture capture;
        key(*window, Qt::Key_F11);
        QVERIFY(!window->SpeedButton1->isEnabled());
        const double due = window->Edit6->text().toDouble();
        QCOMPARE(number(u"select 当前积分 from vipcard where 卡号 = '8002'"_qs), points + qint64(due));
        QCOMPARE(
            count(u"select count(*) from vipminxi where 单据号 = ? and 卡号 = '8002' and 增加积分 = ?"_qs,
                  {window->Edit1->text(), qint64(due)}),
            1);
        QCOMPARE(
            scalar(u"select 卡号 from shanchaxin where 单据号 = ?"_qs, {window->Edit1->text()}).toString(),
            u"8002"_qs);
    }

    void gifts_data() {
        QTest::addColumn<QString>("gift");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("unit");
        QTest::newRow("one goods item: a gift line") << u"橙汁"_qs << QString() << 2 << u"瓶"_qs;
        // 可乐 is sold by the 个, 盒 and 箱: the gift is given in its base unit, not refused unsaid.
        QTest::newRow("goods sold in several units: a gift line in the base unit")
            << u"可乐"_qs << QString() << 2 << u"个"_qs;
        QTest::newRow("two goods items of the name: nothing added")
            << u"钢笔"_qs << QString() << 1 << QString();
        QTest::newRow("no such goods") << u"金笔"_qs << u"赠送商品不存在。"_qs << 1 << QString();
    }
    void gifts() {
        QFETCH(QString, gift);
        QFETCH(QString, message);
        QFETCH(int, lines);
        QFETCH(QString, unit);
        QVERIFY(server().exec(u"delete from liping"_qs));
        for (const QString& name : {u"橙汁"_qs, u"可乐"_qs, u"钢笔"_qs, u"金笔"_qs})
            QVERIFY(server().exec(u"insert into liping (商品名称, 开始积分, 结束积分, 增减积分, 每次赠送量) "
                                  "values (?, 0, 100000, -50, 2)"_qs,
                                  {name}));
        const qint64 points = scalar(u"select 当前积分 from vipcard where 卡号 = '8001'"_qs).toLongLong();
        auto window = openWindow();
        useCard(*window, u"8001"_qs);
        ring(*window, u"1003"_qs);
        MessageCapture capture;
        capture.onDialog = [&](QDialog& dialog) {
            auto& offer = static_cast<TForm4&>(dialog);
            ClientDataSet& gifts = *window->ClientDataSet21;
            for (gifts.First(); gifts.FieldByName(u"商品名称"_qs)->AsString() != gift;)
                gifts.Next();
            offer.DBGrid1DblClick();
        };
        key(*window, Qt::Key_F7);
        QCOMPARE(capture.dialogs, QStringList{u"Form4"_qs});
        QCOMPARE(capture.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(window->ClientDataSet1->RecordCount(), lines);
        if (lines == 1)
            return;
        ClientDataSet& line = *window->ClientDataSet1;
        QCOMPARE(line.FieldByName(u"名称"_qs)->AsString(), gift);
        QCOMPARE(line.FieldByName(u"单位"_qs)->AsString(), unit);
        QCOMPARE(line.FieldByName(u"领取数量"_qs)->AsFloat(), 2.0);
        QCOMPARE(window->Button11->text(), u"-50.00"_qs);
        // The points pay for the gift: no price, nothing of it in the amount due, and no question about
        // goods without a price.
        QVERIFY(line.FieldByName(u"赠品"_qs)->AsBoolean());
        QCOMPARE(line.FieldByName(u"单价"_qs)->AsFloat(), 0.0);
        QCOMPARE(line.FieldByName(u"金额"_qs)->AsFloat(), 0.0);
        const QString due = window->Edit6->text();
        line.First();
        QCOMPARE(window->Edit6->text(), due);
        QCOMPARE(due.toDouble(), line.FieldByName(u"金额"_qs)->AsFloat());
        // Saved: the card pays the gift's points on top of the sale's own.
        typeInto(window->Edit13, u"100"_qs);
        key(*window, Qt::Key_F11);
        QVERIFY2(capture.texts() == (message.isEmpty() ? QStringList() : QStringList{message}),
                 qPrintable(capture.texts().join(u'|')));
        const qint64 earned = qint64(window->Edit6->text().toDouble());
        QCOMPARE(scalar(u"select 当前积分 from vipcard where 卡号 = '8001'"_qs).toLongLong(),
                 points + earned - 50);
        const QString bill = window->Edit1->text();
        QCOMPARE(
            count(
                u"select count(*) from vipminxi where 单据号 = ? and 备注 = '赠送礼品' and 减少积分 = 50 and "
                "当前积分 = ?"_qs,
                {bill, points + earned - 50}),
            1);
        QCOMPARE(count(u"select count(*) from vipminxi where 单据号 = ? and 增加积分 = ? and 当前积分 = ?"_qs,
                       {bill, earned, points + earned}),
                 1);
        QCOMPARE(count(u"select count(*) from shanchaxin where 单据号 = ? and 名称 = ? and 赠品 = ? and "
                       "coalesce(金额, 0) = 0"_qs,
                       {bill, gift, true}),
                 1);
    }

    void shortfall_data() {
        QTest::addColumn<QString>("tendered");
        QTest::addColumn<bool>("right");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("saved");
        QTest::newRow("9.00 without the right: refused")
            << u"9"_qs << false << 0 << kShortfallRefused << false;
        QTest::newRow("9.01 without the right: asked, no")
            << u"9.01"_qs << false << int(IdNo) << kShortfallQuestion << false;
        QTest::newRow("9.01 without the right: asked, yes")
            << u"9.01"_qs << false << int(IdYes) << kShortfallQuestion << true;
        QTest::newRow("9.00 with the right: asked, yes")
            << u"9"_qs << true << int(IdYes) << kShortfallQuestion << true;
        QTest::newRow("equal: no question") << u"10"_qs << false << 0 << QString() << true;
    }
    void shortfall() {
        QFETCH(QString, tendered);
        QFETCH(bool, right);
        QFETCH(int, answer);
        QFETCH(QString, message);
        QFETCH(bool, saved);
        const qint64 before = counter("i14");
        const double balance = number(u"select F5 from neibuzenyuan where 姓名 = '零售客户'"_qs);
        auto window = tenDue(tendered);
        // Read when the tender falls short, not at login.
        QVERIFY(server().exec(u"update chaozhuoyuan set A3 = ? where 姓名 = '收银员'"_qs, {right}));
        MessageCapture capture;
        if (answer)
            capture.answers << answer;
        key(*window, Qt::Key_F11);
        QCOMPARE(capture.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(counter("i14"), before + (saved ? 1 : 0));
        QCOMPARE(window->SpeedButton1->isEnabled(), !saved);
        const double shortBy = 10 - tendered.toDouble();
        QCOMPARE(window->Edit7->text(), shortBy > 0 ? window->Edit13->text() : u"10.00"_qs);
        if (!saved) {
            QVERIFY(window->Edit13->hasFocus());
            QCOMPARE(window->Edit14->text(), u"-%1"_qs.arg(shortBy, 0, 'f', 2));
            QVERIFY(portBytes().isEmpty());
        }
        QCOMPARE(number(u"select F5 from neibuzenyuan where 姓名 = '零售客户'"_qs),
                 balance + (saved ? std::round(shortBy * 100) / 100 : 0));
    }

    void returnPostsWithoutTender() {
        const qint64 before = counter("i15");
        const double f2 = number(u"select F2 from neibuzenyuan where 姓名 = '零售客户'"_qs);
        const double f3 = number(u"select F3 from neibuzenyuan where 姓名 = '零售客户'"_qs);
        auto window = openWindow(ReturnMode);
        ring(*window, u"1003"_qs);
        QCOMPARE(window->Edit7->text(), u"4.00"_qs);
        typeInto(window->Edit7, u"3a"_qs); // letters do not reach the box
        QCOMPARE(window->Edit7->text(), u"3"_qs);
        MessageCapture capture;
        key(*window, Qt::Key_F11);
        QVERIFY(capture.shown.isEmpty());
        const QString bill = window->Edit1->text();
        QVERIFY(bill.contains(u"ST%1"_qs.arg(before + 1, 5, 10, QLatin1Char('0'))));
        QCOMPARE(counter("i15"), before + 1);
        QCOMPARE(number(u"select F2 from neibuzenyuan where 姓名 = '零售客户'"_qs), f2 + 4);
        QCOMPARE(number(u"select F3 from neibuzenyuan where 姓名 = '零售客户'"_qs), f3 - 3);
        QCOMPARE(scalar(u"select 备注1 from shanchaxin where 单据号 = ?"_qs, {bill}).toString(),
                 u"合计数量:1.00应付金额:4.00实付金额:3.00"_qs);
        QVERIFY(scalar(u"select 客户来款 from shanchaxin where 单据号 = ?"_qs, {bill}).isNull());
        QCOMPARE(number(u"select 实付 from kehuchaxin where 往来单位 = '零售客户'"_qs), 3.0);
        QCOMPARE(count(u"select count(*) from vipminxi where 单据号 = ? and Pos退货 = 4 and 实付金额 = 3"_qs,
                       {bill}),
                 1);
        // The customer's receipt says what he was paid back, not a tender of 0.00 and no change.
        key(*window, Qt::Key_F6);
        QVERIFY(capture.shown.isEmpty());
        QStringEncoder gbk("GBK");
        const QByteArray receipt = portBytes();
        QVERIFY2(receipt.contains(QByteArray(gbk.encode(u"金额:4.00\r\n实付:3.00\r\n"_qs))),
                 receipt.constData());
        QVERIFY(!receipt.contains(QByteArray(gbk.encode(u"来款:"_qs))));
    }

    // The table of lines every path reckons alike (tests/figures), rung up at the till: the price and the
    // quantity typed, the line's amount and the sale's total to the cent as written, and stored so. (A
    // return's lines are the return mode's.)
    void linesRoundAsEveryPathDoes_data() { Figures::addRoundingRows(false); }
    void linesRoundAsEveryPathDoes() {
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(double, discount);
        QFETCH(QString, amount);
        QVERIFY(server().exec(u"update chaozhuoyuan set A1 = ? where 姓名 = '收银员'"_qs, {true}));
        auto window = openWindow();
        ring(*window, u"1003"_qs);
        if (discount != 0) { // a member level's discount: no cell of the till's
            window->ClientDataSet1->Edit();
            window->ClientDataSet1->FieldByName(u"折扣"_qs)->SetAsFloat(discount);
            window->ClientDataSet1->Post();
        }
        const QLocale c = QLocale::c();
        QVERIFY(typeInCell(*window, u"单价"_qs, c.toString(price, 'g', 15)));
        QVERIFY(typeInCell(*window, u"领取数量"_qs, c.toString(quantity, 'g', 15)));
        typeInto(window->Edit13, u"100"_qs);
        QCOMPARE(window->ClientDataSet1->FieldByName(u"金额"_qs)->DisplayText(), amount);
        QCOMPARE(window->Edit6->text(), amount);
        MessageCapture capture;
        key(*window, Qt::Key_F11);
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        QCOMPARE(number(u"select 金额 from shanchaxin where 单据号 = ?"_qs, {window->Edit1->text()}),
                 amount.toDouble());
    }

    void typedPriceNeedsTheRightStill() {
        QVERIFY(server().exec(u"update chaozhuoyuan set A1 = ? where 姓名 = '收银员'"_qs, {true}));
        const qint64 before = counter("i14");
        auto window = openWindow();
        ring(*window, u"1003"_qs);
        QVERIFY(typeInCell(*window, u"单价"_qs, u"3"_qs));
        typeInto(window->Edit13, u"3"_qs);
        QCOMPARE(window->Edit6->text(), u"3.00"_qs);
        // The right taken away in the back office before the save.
        QVERIFY(server().exec(u"update chaozhuoyuan set A1 = ? where 姓名 = '收银员'"_qs, {false}));
        MessageCapture capture;
        key(*window, Qt::Key_F11);
        QCOMPARE(capture.texts(), QStringList{kNoPriceRightMessage});
        QCOMPARE(counter("i14"), before);
        QVERIFY(window->SpeedButton1->isEnabled());
        // Given back: the sale posts.
        QVERIFY(server().exec(u"update chaozhuoyuan set A1 = ? where 姓名 = '收银员'"_qs, {true}));
        key(*window, Qt::Key_F11);
        QCOMPARE(counter("i14"), before + 1);
    }

    // Goods without a price come in at the scan as any other, named in the hint and marked in the grid,
    // and the scanner goes on; the save asks before it lets them go at 0.00. No, the default, keeps the
    // sale as it was with the line's price cell at hand; yes stores it as before.
    void unpricedGoodsAskBeforeTheSave_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("price"); // typed after no; none: yes to the question
        QTest::newRow("保存, yes: stored at 0.00") << int(Qt::Key_F11) << QString();
        QTest::newRow("打印, yes: stored at 0.00 and printed") << int(Qt::Key_Home) << QString();
        QTest::newRow("保存, the price typed after no: no question") << int(Qt::Key_F11) << u"5"_qs;
    }
    void unpricedGoodsAskBeforeTheSave() {
        QFETCH(int, command);
        QFETCH(QString, price);
        QVERIFY(server().exec(u"update chaozhuoyuan set A1 = ? where 姓名 = '收银员'"_qs, {true}));
        const qint64 before = counter("i14");
        auto window = openWindow();
        const auto marked = [&window](int row) {
            return window->DBGrid1->model()->index(row, 0).data(Qt::BackgroundRole).isValid();
        };
        MessageCapture capture;
        ring(*window, u"1003"_qs);
        ring(*window, kUnpricedBarcode);
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        const QString unpricedHint = UnpricedGoodsHint({u"新品"_qs}, true);
        QCOMPARE(window->Label12->text(), unpricedHint);
        QVERIFY(marked(1)); // the second line, otherwise without a tint
        // The scanner's next code goes where it went before.
        QTest::keyClicks(QApplication::focusWidget(), u"1001"_qs);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        QCOMPARE(window->ClientDataSet1->RecordCount(), 3);
        QCOMPARE(window->Edit6->text(), u"7.50"_qs);
        QCOMPARE(window->Label12->text(), unpricedHint);
        QCOMPARE(QApplication::focusWidget(), window->Edit10);

        typeInto(window->Edit13, u"20"_qs);
        const QString question = UnpricedSaleQuestion({u"新品"_qs});
        capture.answers << IdNo;
        key(*window, Qt::Key(command));
        QCOMPARE(capture.texts(), QStringList{question});
        QCOMPARE(capture.last().buttons(), int(MbYesNo));
        QCOMPARE(counter("i14"), before);
        QVERIFY(portBytes().isEmpty());
        QVERIFY(window->SpeedButton1->isEnabled());
        QCOMPARE(window->ClientDataSet1->RecordCount(), 3);
        QCOMPARE(window->Edit6->text(), u"7.50"_qs);
        QCOMPARE(window->Edit13->text(), u"20"_qs);
        QCOMPARE(window->ClientDataSet1->RecNo(), 2);
        QCOMPARE(window->DBGrid1->selectedField()->FieldName(), u"单价"_qs);
        QVERIFY(window->DBGrid1->isAncestorOf(QApplication::focusWidget()));

        if (price.isEmpty()) {
            capture.answers << IdYes;
            key(*window, Qt::Key(command));
            QCOMPARE(capture.texts(), (QStringList{question, question}));
        } else {
            auto* editor = qobject_cast<QLineEdit*>(window->DBGrid1->currentEditor());
            QVERIFY(editor);
            editor->selectAll();
            QTest::keyClicks(editor, price);
            QTest::keyClick(editor, Qt::Key_Return);
            QCOMPARE(window->Edit6->text(), u"12.50"_qs);
            QCOMPARE(window->Label12->text(), GiftHint(!window->ClientDataSet21->IsEmpty()));
            QVERIFY(!marked(1));
            key(*window, Qt::Key(command));
            QCOMPARE(capture.texts(), QStringList{question});
        }
        QCOMPARE(counter("i14"), before + 1);
        QVERIFY(!window->SpeedButton1->isEnabled());
        QCOMPARE(window->Label12->text(), GiftHint(!window->ClientDataSet21->IsEmpty()));
        QCOMPARE(number(u"select 单价 from shanchaxin where 单据号 = ? and 名称 = '新品'"_qs,
                        {window->Edit1->text()}),
                 price.toDouble());
        QCOMPARE(count(u"select count(*) from shanchaxin where 单据号 = ?"_qs, {window->Edit1->text()}), 3);
        QCOMPARE(portBytes().size() > kDrawerPulse.size(), command == Qt::Key_Home); // the receipt
    }

    // A line at no quantity or below it, typed into its cell, stored a bill without goods or paid the
    // customer out and took the goods back into stock outside the return's mode; so did a price below 0.
    // The bills' sign rule stops the save with the goods named and that line's cell at hand; mended, the
    // sale is stored.
    void unsellableQuantityStopsTheSave_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("mended");
        QTest::addColumn<QString>("message");
        const QString quantity = u"商品“芬达”的数量必须大于 0，不能过帐。退货请在退货中录入。"_qs;
        const QString price = u"商品“芬达”的单价不能小于 0，不能过帐。"_qs;
        QTest::newRow("保存, 0") << int(Qt::Key_F11) << u"领取数量"_qs << u"0"_qs << u"1"_qs << quantity;
        QTest::newRow("保存, -2") << int(Qt::Key_F11) << u"领取数量"_qs << u"-2"_qs << u"1"_qs << quantity;
        QTest::newRow("保存, 0.001 shows as 0.00")
            << int(Qt::Key_F11) << u"领取数量"_qs << u"0.001"_qs << u"1"_qs << quantity;
        QTest::newRow("打印, -2") << int(Qt::Key_Home) << u"领取数量"_qs << u"-2"_qs << u"1"_qs << quantity;
        QTest::newRow("保存, price -4") << int(Qt::Key_F11) << u"单价"_qs << u"-4"_qs << u"4"_qs << price;
    }
    void unsellableQuantityStopsTheSave() {
        QFETCH(int, command);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, mended);
        QFETCH(QString, message);
        QVERIFY(server().exec(u"update chaozhuoyuan set A1 = ? where 姓名 = '收银员'"_qs, {true}));
        const qint64 before = counter("i14");
        auto window = tenDue(u"20"_qs);
        window->ClientDataSet1->SetRecNo(1); // 芬达
        QVERIFY(typeInCell(*window, field, value));
        window->ClientDataSet1->SetRecNo(2);
        MessageCapture capture;
        key(*window, Qt::Key(command));
        QCOMPARE(capture.texts(), QStringList{message});
        QCOMPARE(counter("i14"), before);
        QVERIFY(portBytes().isEmpty());
        QVERIFY(window->SpeedButton1->isEnabled());
        QCOMPARE(window->ClientDataSet1->RecNo(), 1);
        QCOMPARE(window->DBGrid1->selectedField()->FieldName(), field);
        QVERIFY(window->DBGrid1->isAncestorOf(QApplication::focusWidget()));

        QVERIFY(typeInCell(*window, field, mended));
        key(*window, Qt::Key(command));
        QCOMPARE(capture.texts(), QStringList{message}); // said once
        QCOMPARE(counter("i14"), before + 1);
        QCOMPARE(count(u"select count(*) from shanchaxin where 单据号 = ?"_qs, {window->Edit1->text()}), 2);
    }

    // A cashier whose typed price would be dropped is not sent to the price cell: the hint says what is left.
    void unpricedGoodsWithoutThePriceRight() {
        QVERIFY(server().exec(u"update chaozhuoyuan set A1 = ? where 姓名 = '收银员'"_qs, {false}));
        auto window = openWindow();
        MessageCapture capture;
        ring(*window, kUnpricedBarcode);
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        QCOMPARE(window->Label12->text(), UnpricedGoodsHint({u"新品"_qs}, false));
        QVERIFY(window->Label12->text().contains(u"F8"_qs));
    }

    // The last step fails (the member's card went away in the back office meanwhile): nothing of the sale
    // stays, and once the card is back it may be saved again.
    void failureStoresNothing() {
        const QString card = u"insert into vipcard (卡号, 卡状态, 卡等级, 对应客户, 当前积分) values "
                             "('8100', '已开通', '金卡', '钱七', 7)"_qs;
        QVERIFY(server().exec(card));
        const qint64 before = counter("i14");
        const int history = count(u"select count(*) from shanchaxin"_qs);
        const int ledger = count(u"select count(*) from kehumin"_qs);
        const int journal = count(u"select count(*) from vipminxi"_qs);
        const double stock = number(u"select kushulian from kuchun where 编号 = '12345'"_qs);
        auto window = memberSale(u"8100"_qs, u"100"_qs);
        QCOMPARE(window->Edit2->text(), u"钱七"_qs);
        QVERIFY(server().exec(u"delete from vipcard where 卡号 = '8100'"_qs));
        // 钱七's price class names no goods column: 橙汁 goes at 0.00 once the cashier says so, each time.
        MessageCapture capture;
        capture.answers << IdYes << IdYes;
        key(*window, Qt::Key_F11);
        QCOMPARE(capture.texts(), (QStringList{UnpricedSaleQuestion({u"橙汁"_qs}), u"卡号不存在。"_qs}));
        QCOMPARE(capture.last().kind, MessageKind::Error);
        QCOMPARE(counter("i14"), before);
        QCOMPARE(count(u"select count(*) from shanchaxin"_qs), history);
        QCOMPARE(count(u"select count(*) from kehumin"_qs), ledger);
        QCOMPARE(count(u"select count(*) from vipminxi"_qs), journal);
        QCOMPARE(count(u"select count(*) from kehuchaxin where 往来单位 = '钱七'"_qs), 0);
        QCOMPARE(number(u"select kushulian from kuchun where 编号 = '12345'"_qs), stock);
        QCOMPARE(
            number(
                u"select coalesce(F1, 0) + coalesce(客户单号, 0) from neibuzenyuan where 姓名 = '钱七'"_qs),
            0.0);
        QVERIFY(portBytes().isEmpty());
        QVERIFY(window->SpeedButton1->isEnabled());
        QVERIFY(server().exec(card));
        key(*window, Qt::Key_F11);
        QCOMPARE(capture.unanswered, 0);
        QCOMPARE(counter("i14"), before + 1);
        QCOMPARE(number(u"select 当前积分 from vipcard where 卡号 = '8100'"_qs),
                 7 + std::trunc(window->Edit6->text().toDouble()));
    }

    // A save the server cannot carry out is said once: the number shown again after it is fetched quietly;
    // the sale stays on screen, unsaved, and goes through once the cause is gone.
    void failedSaveIsSaidOnce() {
        auto window = tenDue(u"10"_qs);
        const int history = count(u"select count(*) from shanchaxin"_qs);
        QVERIFY(server().exec(u"alter table baobiao rename to baobiao_away"_qs));
        MessageCapture capture;
        key(*window, Qt::Key_F11);
        QVERIFY(server().exec(u"alter table baobiao_away rename to baobiao"_qs));
        QCOMPARE(capture.texts().size(), 1);
        QCOMPARE(capture.last().kind, MessageKind::Error);
        QVERIFY(window->SpeedButton1->isEnabled());
        QCOMPARE(count(u"select count(*) from shanchaxin"_qs), history);
        window->Edit13->setFocus();
        key(*window, Qt::Key_F11);
        QCOMPARE(count(u"select count(*) from shanchaxin"_qs), history + 2);
    }

    void printOnAnUnsavedSale() {
        auto window = tenDue(u"10"_qs);
        MessageCapture capture;
        key(*window, Qt::Key_Home);
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        QVERIFY(!window->SpeedButton1->isEnabled());
        const QByteArray bytes = portBytes();
        // pulse of the save, receipt, pulse of the print
        QVERIFY(bytes.startsWith(kDrawerPulse + "\x1b\x40\x1c\x26\x1c\x0f"));
        QVERIFY(bytes.endsWith("\r\n\r\n\r\n\r\n\r\n" + kDrawerPulse));
        QCOMPARE(bytes.count(kDrawerPulse), 2);
        QVERIFY(bytes.contains(QByteArray("\xb5\xa5\xba\xc5:") + window->Edit1->text().toLatin1() + "\r\n"));
        QVERIFY(!bytes.contains("\n\n")); // every line end went out as CR LF

        // A second print asks first, and prints the receipt alone: the drawer stays shut.
        capture.answers << IdNo;
        key(*window, Qt::Key_F6);
        QCOMPARE(capture.texts(), QStringList{u"已打印。是否再次打印?"_qs});
        QCOMPARE(portBytes(), bytes);
        capture.answers << IdYes;
        key(*window, Qt::Key_F6);
        QCOMPARE(portBytes().size(), bytes.size() * 2 - 2 * kDrawerPulse.size());
        QCOMPARE(portBytes().count(kDrawerPulse), 2);
    }

    void printStopsWhereTheSaleStops() {
        auto window = tenDue(u"9"_qs);
        MessageCapture capture;
        key(*window, Qt::Key_Home);
        QCOMPARE(capture.texts(), QStringList{kShortfallRefused});
        QVERIFY(portBytes().isEmpty());
    }

    // A port that cannot be written (a folder that is not there, a printer device that is not connected):
    // the sale is stored, the cashier hears of each failed session, the sale stays unprinted, and nothing
    // is written in the device's place.
    void portFailureKeepsTheSaleUnprinted_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no such folder") << u"/nonexistent-kv-port/lpt1"_qs
                                        << u"打印机无法写入（/nonexistent-kv-port/lpt1）：文件夹不存在"_qs;
        QTest::newRow("printer not connected")
            << u"/dev/kv-test-lp1"_qs << u"打印机未连接（/dev/kv-test-lp1）"_qs;
    }
    void portFailureKeepsTheSaleUnprinted() {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        usePort(target);
        const qint64 before = counter("i14");
        auto window = tenDue(u"10"_qs);
        MessageCapture capture;
        key(*window, Qt::Key_Home);
        QCOMPARE(counter("i14"), before + 1); // the sale is stored
        // The receipt asked for fails in a box; the drawer after the sale says so in the hint line.
        QCOMPARE(capture.texts(), QStringList{u"小票打印失败："_qs + reason});
        QVERIFY2(window->Label12->text().startsWith(u"开钱箱失败："_qs), qPrintable(window->Label12->text()));
        QVERIFY(!QFileInfo::exists(target));
        // Not marked printed: the next print asks nothing.
        usePort(portPath());
        capture.clear();
        key(*window, Qt::Key_Home);
        QVERIFY(capture.shown.isEmpty());
        QVERIFY(portBytes().endsWith(kDrawerPulse));
    }

    // Without a [printer] setting the drawer is the first parallel port's: where there is none, a save
    // says "开钱箱失败" in the hint line, stays stored, and makes or writes no file in the device's place.
    // No box: the next customer's first scan, typed while the cashier hands over the change, is taken.
    void noParallelPortMakesNoFile() {
        const QString device = PrinterPortConfig::fromTarget(QString()).path;
        // A plain file there (left by a till that made one) is no printer either, and stays as it is.
        if (QFileInfo(device).exists() && !QFileInfo(device).isFile())
            QSKIP("this machine has a parallel port");
        const qint64 sizeBefore = QFileInfo::exists(device) ? QFileInfo(device).size() : -1;
        usePort(QString());
        const qint64 before = counter("i14");
        auto window = tenDue(u"10"_qs);
        MessageCapture capture;
        key(*window, Qt::Key_F11);
        QCOMPARE(counter("i14"), before + 1);
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        QVERIFY2(window->Label12->text().startsWith(u"开钱箱失败："_qs), qPrintable(window->Label12->text()));
        QCOMPARE(QFileInfo::exists(device) ? QFileInfo(device).size() : -1,
                 sizeBefore); // nothing made or written
        // The next customer's first scan starts the next sale and is rung up; the hint is the keys' again.
        QTest::keyClicks(QApplication::focusWidget(), u"1001"_qs);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        QVERIFY(window->SpeedButton1->isEnabled());
        QCOMPARE(window->ClientDataSet1->RecordCount(), 1);
        QVERIFY(!window->Label12->text().startsWith(u"开钱箱失败"_qs));
    }

    // A wrong password is said as at the login and cleared, so that the next try is not typed on behind it.
    void drawerAfterThePassword_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opens");
        QTest::newRow("right") << TillTest::kCashierPassword << true;
        QTest::newRow("wrong") << u"4321"_qs << false;
        QTest::newRow("blanks count") << u" "_qs + TillTest::kCashierPassword << false;
    }
    void drawerAfterThePassword() {
        QFETCH(QString, typed);
        QFETCH(bool, opens);
        auto window = openWindow();
        MessageCapture capture;
        bool open = true;
        bool openedOnTheNextTry = false;
        capture.onDialog = [&](QDialog& dialog) {
            auto* box = dialog.findChild<QLineEdit*>(u"Edit1"_qs);
            QVERIFY(box);
            QCOMPARE(box->echoMode(), QLineEdit::Password);
            QTest::keyClicks(box, typed);
            QTest::keyClick(box, Qt::Key_Return);
            open = dialog.isVisible() && dialog.result() == 0;
            if (!open)
                return;
            QVERIFY(box->text().isEmpty());
            QVERIFY(box->hasFocus());
            QTest::keyClicks(box, TillTest::kCashierPassword);
            QTest::keyClick(box, Qt::Key_Return);
            openedOnTheNextTry = !dialog.isVisible() && dialog.result() == QDialog::Accepted;
        };
        key(*window, Qt::Key_End);
        QCOMPARE(capture.dialogs, QStringList{u"Form6"_qs});
        QCOMPARE(open, !opens);
        QCOMPARE(openedOnTheNextTry, !opens);
        QCOMPARE(portBytes(), kDrawerPulse);
        QCOMPARE(capture.texts(), opens ? QStringList() : QStringList{Rules::kWrongPasswordMessage});
    }

    void noPrinterNoReceipt() {
        if (!Platform::InstalledPrinters().isEmpty() || Platform::PortHasPrinter(QString()))
            QSKIP("this machine has a printer installed");
        usePort(QString());
        auto window = tenDue(u"10"_qs);
        MessageCapture capture;
        key(*window, Qt::Key_Home);
        QCOMPARE(capture.texts(), QStringList{u"系统没有安装打印机!"_qs});
        QCOMPARE(capture.last().title, u"提示信息!"_qs);
        QVERIFY(window->SpeedButton1->isEnabled()); // nothing saved either
    }

    void printNeedsLinesAndACustomer() {
        auto window = openWindow();
        MessageCapture capture;
        key(*window, Qt::Key_Home);
        QVERIFY(capture.shown.isEmpty());
        QVERIFY(portBytes().isEmpty());
    }

    // The next customer's first scan after a sale stored by 保存 (F11) or 打印 (Home): the code box has
    // the focus, the scan starts the next sale, for the retail customer also after a member's sale, and is
    // added to it.
    void firstScanAfterASale_data() {
        QTest::addColumn<QString>("card");
        QTest::addColumn<int>("command");
        QTest::newRow("保存, retail customer") << QString() << int(Qt::Key_F11);
        QTest::newRow("保存, member's card") << u"8001"_qs << int(Qt::Key_F11);
        QTest::newRow("打印, retail customer") << QString() << int(Qt::Key_Home);
        QTest::newRow("打印, member's card") << u"8001"_qs << int(Qt::Key_Home);
    }
    void firstScanAfterASale() {
        QFETCH(QString, card);
        QFETCH(int, command);
        auto window = card.isEmpty() ? tenDue(u"10"_qs) : memberSale(card, u"100"_qs);
        MessageCapture capture;
        key(*window, Qt::Key(command)); // where the cashier typed the tender
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        QVERIFY(!window->SpeedButton1->isEnabled());
        QCOMPARE(QApplication::focusWidget(), window->Edit10);
        const QString stored = window->Edit1->text();
        // The scanner types into whatever has the focus.
        QTest::keyClicks(QApplication::focusWidget(), u"6901234567890"_qs);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        QVERIFY(window->SpeedButton1->isEnabled());
        QVERIFY(window->Edit1->text() != stored);
        QCOMPARE(window->Edit2->text(), kRetailCustomer);
        QCOMPARE(window->Edit9->text(), QString());
        QCOMPARE(window->ClientDataSet1->RecordCount(), 1);
        QCOMPARE(window->ClientDataSet1->FieldByName(u"名称"_qs)->AsString(), u"可乐"_qs);
        QCOMPARE(window->Edit10->text(), QString());
    }

    // 新单 by the mouse where the cashier's cursor stood in the tender box (a sale given up, or one stored):
    // the cursor then stands in the code box, and the next scan is rung up, not taken as the tender.
    void firstScanAfterNewSale_data() {
        QTest::addColumn<bool>("stored");
        QTest::newRow("a sale given up") << false;
        QTest::newRow("a sale stored") << true;
    }
    void firstScanAfterNewSale() {
        QFETCH(bool, stored);
        auto window = tenDue(u"10"_qs);
        MessageCapture capture;
        capture.answers << IdYes; // the sale given up goes
        if (stored) {
            key(*window, Qt::Key_F11);
            window->Edit9->setFocus(); // F3, as for the next member's card
        }
        QTest::mouseClick(window->SpeedButton5, Qt::LeftButton);
        QCOMPARE(capture.texts(), stored ? QStringList() : QStringList{kDropUnsavedSaleQuestion});
        QCOMPARE(QApplication::focusWidget(), window->Edit10);
        QTest::keyClicks(QApplication::focusWidget(), u"6901234567890"_qs);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(capture.shown.size(), stored ? 0 : 1);
        QCOMPARE(window->Edit13->text(), u"0"_qs);
        QCOMPARE(window->ClientDataSet1->RecordCount(), 1);
        QCOMPARE(window->ClientDataSet1->FieldByName(u"名称"_qs)->AsString(), u"可乐"_qs);
    }

    // After a sale stored, the next member's card read into the card box with its Enter: the Enter starts
    // the next sale, and the card read is that sale's.
    void aCardReadAfterASaleIsTheNextSales() {
        auto window = tenDue(u"10"_qs);
        MessageCapture capture;
        key(*window, Qt::Key_F11);
        QVERIFY(!window->SpeedButton1->isEnabled());
        key(*window, Qt::Key_F3);
        QTest::keyClicks(window->Edit9, u"8001"_qs);
        QTest::keyClick(window->Edit9, Qt::Key_Return);
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        QVERIFY(window->SpeedButton1->isEnabled());
        QCOMPARE(window->Edit9->text(), u"8001"_qs);
        QCOMPARE(window->Edit2->text(), u"王五"_qs);
        QCOMPARE(QApplication::focusWidget(), window->Edit10);
        ring(*window, u"12345"_qs);
        QCOMPARE(window->ClientDataSet1->FieldByName(u"卡号"_qs)->AsString(), u"8001"_qs);
    }
};

static int salesaveMain(int argc, char** argv) {
    Platform::Application app(argc, argv);
    return TillTest::RunOnEachDatabase<TestSaleSave>(argc, argv);
}
KV_TEST_FUNCTION(salesaveMain)

#include "tst_salesave.moc"
