// Suspended sales against a live server: two sales parked and the first recalled with its customer, card
// and lines; a recalled sale's parked rows removed by its save only; a recall over an unsaved sale; a return
// recalled into the sale window; a recall after its goods were renamed or deleted; deleting one sale and
// emptying the list.

#include "platform/dataset/clientdataset.h"
#include "platform/ui/application.h"
#include "platform/ui/messagecapture.h"
#include "tests/runner/testentry.h"
#include "tests/support/testfiles.h"
#include "tests/till/salesession.h"
#include "tests/till/tillshop.h"
#include "till/core/suspendedsales.h"
#include "till/core/unsavedsale.h"
#include "till/kuadan.h"
#include "till/poskaidan.h"

#include <QApplication>
#include <QTest>

using namespace Tolvin;
using namespace Platform;
using TillTest::ring;
using TillTest::takeFirstGift;
using TillTest::useCard;

class TestSuspended : public QObject {
    Q_OBJECT
    // What happens between the recall of parked sale 1 and the save.
    enum AfterRecall { Nothing, NewSale, OtherCustomer, OtherRecall, ParkedAgainElsewhere, GoneElsewhere };

    const Sedran::DbSettings::Kind m_kind;
    std::unique_ptr<TillTest::SaleSession> m_session;

    int count(const QString& sql, const QVariantList& values = {}) {
        return m_session->server().scalar(sql, values).toInt();
    }
    static void key(TForm9& window, Qt::Key k) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &window, k);
    }
    static QStringList lineNames(TForm9& window) {
        QStringList names;
        ClientDataSet& lines = *window.ClientDataSet1;
        for (lines.First(); !lines.Eof(); lines.Next())
            names << lines.FieldByName(u"名称"_qs)->AsString();
        return names;
    }
    // Page Down, then the list's action on the row of that suspended number.
    static QStringList inList(TForm9& window, MessageCapture& capture, qint64 number,
                              void (TForm5::*action)()) {
        QStringList numbers;
        capture.onDialog = [&](QDialog& dialog) {
            auto& list = static_cast<TForm5&>(dialog);
            ClientDataSet& rows = *window.ClientDataSet23;
            for (rows.First(); !rows.Eof(); rows.Next())
                numbers << rows.FieldByName(u"挂单单号"_qs)->AsString();
            for (rows.First(); !rows.Eof() && rows.FieldByName(u"挂单单号"_qs)->AsInteger() != number;)
                rows.Next();
            (list.*action)();
        };
        key(window, Qt::Key_PageDown);
        capture.onDialog = {};
        return numbers;
    }

    // A sale window with 芬达 and 可乐 parked under number 1 and recalled.
    std::unique_ptr<TForm9> recalledSale(MessageCapture& capture) {
        auto window = m_session->openSaleWindow();
        ring(*window, u"1003"_qs);
        ring(*window, u"1001"_qs);
        key(*window, Qt::Key_PageUp);
        inList(*window, capture, 1, &TForm5::DBGrid2DblClick);
        return window;
    }

public:
    explicit TestSuspended(Sedran::DbSettings::Kind kind) : m_kind(kind) {}

private slots:
    void init() {
        m_session = std::make_unique<TillTest::SaleSession>(&TillTest::seedShopForSale, m_kind);
        QVERIFY(m_session->ready());
        // The drawer of a saved sale opens on a file here.
        TestSupport::writeFile(u"Pos.ini"_qs, "[printer]\nLPT1=lpt1.bin\n");
    }
    void cleanup() { m_session.reset(); }

    void suspendTwoAndRecallTheFirst() {
        auto window = m_session->openSaleWindow();
        key(*window, Qt::Key_PageUp); // nothing to park
        QCOMPARE(count(u"select count(*) from kuadan"_qs), 0);
        useCard(*window, u"8002"_qs);
        ring(*window, u"12345"_qs);
        ring(*window, u"1003"_qs);
        const QString due = window->Edit6->text();
        key(*window, Qt::Key_PageUp);
        QCOMPARE(window->Edit2->text(), u"零售客户"_qs);
        QVERIFY(window->ClientDataSet1->IsEmpty());
        QCOMPARE(
            count(
                u"select count(*) from kuadan where 挂单单号 = 1 and 对应客户 = '赵六' and 卡号 = '8002' and "
                "单据类型 = 'Pos销售' and 追踪 = 'F'"_qs),
            2);
        ring(*window, u"1001"_qs);
        key(*window, Qt::Key_PageUp);
        QCOMPARE(count(u"select count(*) from kuadan where 挂单单号 = 2"_qs), 1);

        MessageCapture capture;
        QCOMPARE(inList(*window, capture, 1, &TForm5::DBGrid2DblClick),
                 (QStringList{u"2"_qs, u"1"_qs, u"1"_qs}));
        QCOMPARE(window->Edit2->text(), u"赵六"_qs);
        QCOMPARE(window->Edit9->text(), u"8002"_qs);
        QCOMPARE(lineNames(*window), (QStringList{u"橙汁"_qs, u"芬达"_qs}));
        QCOMPARE(window->Edit6->text(), due);
        QVERIFY(window->SpeedButton1->isEnabled());
        QCOMPARE(count(u"select count(*) from kuadan"_qs), 3); // recalled, not removed
        // The recalled sale posts as any other.
        window->Edit13->setText(u"100"_qs);
        window->SpeedButton1Click();
        QVERIFY(!window->SpeedButton1->isEnabled());
        QCOMPARE(count(u"select count(*) from shanchaxin where 往来单位 = '赵六' and 卡号 = '8002'"_qs), 2);
        QVERIFY(capture.shown.isEmpty());
    }

    // A recalled sale shows the number it will be stored under, as the counters stand at the recall: the
    // number it showed when it was parked went to the sale stored in the meantime.
    void aRecalledSaleShowsTheNumberItWillBeStoredUnder() {
        auto window = m_session->openSaleWindow();
        ring(*window, u"1003"_qs);
        const QString parkedWith = window->Edit1->text();
        key(*window, Qt::Key_PageUp);
        ring(*window, u"1001"_qs);
        window->Edit13->setText(u"100"_qs);
        window->SpeedButton1Click();
        QCOMPARE(window->Edit1->text(), parkedWith); // the sale stored meanwhile took that number
        window->SpeedButton5Click();
        const QString next = window->Edit1->text();
        QVERIFY(next != parkedWith);

        MessageCapture capture;
        inList(*window, capture, 1, &TForm5::DBGrid2DblClick);
        QCOMPARE(lineNames(*window), QStringList{u"芬达"_qs});
        QCOMPARE(window->Edit1->text(), next);
        window->Edit13->setText(u"100"_qs);
        window->SpeedButton1Click();
        QVERIFY(!window->SpeedButton1->isEnabled());
        QCOMPARE(window->Edit1->text(), next);
        QCOMPARE(count(u"select count(*) from shanchaxin where 单据号 = ? and 名称 = '芬达'"_qs, {next}), 1);
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
    }

    // A recalled sale parked again replaces its parked rows: it is listed once, and recalled once.
    void parkingARecalledSaleAgain() {
        MessageCapture capture;
        auto window = recalledSale(capture);
        ring(*window, u"1001"_qs);
        key(*window, Qt::Key_PageUp);
        QCOMPARE(inList(*window, capture, 0, &TForm5::SpeedButton2Click),
                 (QStringList{u"1"_qs, u"1"_qs, u"1"_qs}));
        QCOMPARE(count(u"select count(*) from kuadan where 名称 = '可乐'"_qs), 2);
        QVERIFY(capture.shown.isEmpty());
    }

    // A recalled sale stays parked until it is stored: its save removes its rows in the sale's transaction,
    // so that it cannot be recalled and charged again. A sale dropped after the recall (新单, another
    // customer, another recall) leaves them, and the sale stored next removes none. Rows under the number
    // parked at another moment are a sale another till parked since, and stay; rows gone before the save
    // (another till saved or deleted the sale) let it through once the cashier says so, noted in the hint
    // line.
    void savingARecalledSale_data() {
        QTest::addColumn<int>("after");
        QTest::addColumn<QStringList>("parked"); // the list's rows after the save, by number
        QTest::addColumn<QStringList>("stored"); // the goods of the sale stored
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<bool>("noted");
        const QStringList both{u"2"_qs, u"1"_qs, u"1"_qs};
        const QStringList recalled{u"芬达"_qs, u"可乐"_qs};
        const QStringList drop{kDropUnsavedSaleQuestion};
        QTest::newRow("saved") << int(Nothing) << QStringList{u"2"_qs} << recalled << QStringList() << false;
        QTest::newRow("新单") << int(NewSale) << both << QStringList{u"可乐"_qs} << drop << false;
        QTest::newRow("another customer")
            << int(OtherCustomer) << both << QStringList{u"可乐"_qs} << QStringList() << false;
        QTest::newRow("another recall")
            << int(OtherRecall) << QStringList{u"1"_qs, u"1"_qs} << QStringList{u"橙汁"_qs} << drop << false;
        const QStringList gone{kParkedSaleGoneQuestion};
        QTest::newRow("parked again under its number")
            << int(ParkedAgainElsewhere) << both << recalled << gone << true;
        QTest::newRow("gone") << int(GoneElsewhere) << QStringList{u"2"_qs} << recalled << gone << true;
    }
    void savingARecalledSale() {
        QFETCH(int, after);
        QFETCH(QStringList, parked);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, asked);
        QFETCH(bool, noted);
        auto window = m_session->openSaleWindow();
        ring(*window, u"1003"_qs);
        ring(*window, u"1001"_qs);
        key(*window, Qt::Key_PageUp);
        ring(*window, u"12345"_qs);
        key(*window, Qt::Key_PageUp);

        MessageCapture capture;
        inList(*window, capture, 1, &TForm5::DBGrid2DblClick);
        QCOMPARE(lineNames(*window), (QStringList{u"芬达"_qs, u"可乐"_qs}));
        capture.answers << IdYes;
        switch (AfterRecall(after)) {
        case Nothing:
            break;
        case NewSale:
            window->SpeedButton5Click();
            ring(*window, u"1001"_qs);
            break;
        case OtherCustomer:
            window->Edit2->setText(u"赵六"_qs);
            ring(*window, u"1001"_qs);
            break;
        case OtherRecall:
            inList(*window, capture, 2, &TForm5::DBGrid2DblClick);
            break;
        case ParkedAgainElsewhere:
            // Another till's sale under the same number, parked the same day at another moment.
            QVERIFY(
                m_session->server().exec(u"update kuadan set 日期 = '%1 00:00:00' where 挂单单号 = 1"_qs.arg(
                    QDate::currentDate().toString(Qt::ISODate))));
            break;
        case GoneElsewhere:
            QVERIFY(m_session->server().exec(u"delete from kuadan where 挂单单号 = 1"_qs));
            break;
        }
        QCOMPARE(lineNames(*window), stored);
        window->Edit13->setText(u"100"_qs);
        window->SpeedButton1Click();
        QVERIFY(!window->SpeedButton1->isEnabled());
        QCOMPARE(capture.texts(), asked);
        QCOMPARE(window->Label12->text().contains(kParkedSaleGoneNote), noted);

        // One sale stored, and Page Down lists what is parked still.
        QCOMPARE(count(u"select count(distinct 单据号) from shanchaxin"_qs), 1);
        QCOMPARE(count(u"select count(*) from shanchaxin"_qs), int(stored.size()));
        QCOMPARE(inList(*window, capture, 0, &TForm5::SpeedButton2Click), parked);
        // The next sale removes nothing.
        window->SpeedButton5Click();
        ring(*window, u"1003"_qs);
        window->Edit13->setText(u"100"_qs);
        window->SpeedButton1Click();
        QVERIFY(!window->SpeedButton1->isEnabled());
        QCOMPARE(count(u"select count(*) from kuadan"_qs), int(parked.size()));
        QCOMPARE(capture.texts(), asked);
    }

    // Two tills recalled one parked sale and the other stored it: this one asks before storing it again, and
    // no stores nothing, the sale kept on screen with its tender at hand.
    void aRecalledSaleStoredElsewhereAsksFirst() {
        MessageCapture capture;
        auto window = recalledSale(capture);
        QVERIFY(m_session->server().exec(u"delete from kuadan where 挂单单号 = 1"_qs));
        window->Edit13->setText(u"100"_qs);
        capture.answers << IdNo;
        window->SpeedButton1Click();
        QCOMPARE(capture.texts(), QStringList{kParkedSaleGoneQuestion});
        QVERIFY(window->SpeedButton1->isEnabled());
        QCOMPARE(count(u"select count(*) from shanchaxin"_qs), 0);
        QCOMPARE(lineNames(*window), (QStringList{u"芬达"_qs, u"可乐"_qs}));
        QVERIFY(window->Edit13->hasFocus());
    }

    // Enter recalls the selected sale (the newest, on top) as the list opens: the list has the focus,
    // its tool buttons take none. Its close button reads "关 闭".
    void enterRecallsAsTheListOpens() {
        auto window = m_session->openSaleWindow();
        for (const char* code : {"1001", "1003"}) {
            ring(*window, QString::fromLatin1(code));
            key(*window, Qt::Key_PageUp);
        }
        window->Edit10->setFocus();
        MessageCapture capture;
        capture.onDialog = [&](QDialog& dialog) {
            auto& list = static_cast<TForm5&>(dialog);
            QCOMPARE(list.SpeedButton2->text(), u"关 闭"_qs);
            list.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&list));
            QCOMPARE(QApplication::focusWidget(), list.DBGrid2);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY(!list.isVisible());
        };
        key(*window, Qt::Key_PageDown);
        QCOMPARE(capture.dialogs, QStringList{u"Form5"_qs});
        QCOMPARE(lineNames(*window), QStringList{u"芬达"_qs});
        QVERIFY(capture.shown.isEmpty());
    }

    // A recall over goods rung up and not stored asks first: no keeps the open sale, yes brings the
    // suspended sale in its place.
    void recallOverAnUnsavedSaleAsks_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("no") << int(IdNo) << QStringList{u"可乐"_qs};
        QTest::newRow("yes") << int(IdYes) << QStringList{u"芬达"_qs};
    }
    void recallOverAnUnsavedSaleAsks() {
        QFETCH(int, answer);
        QFETCH(QStringList, lines);
        auto window = m_session->openSaleWindow();
        ring(*window, u"1003"_qs);
        key(*window, Qt::Key_PageUp);
        ring(*window, u"1001"_qs);
        MessageCapture capture;
        capture.answers << answer;
        inList(*window, capture, 1, &TForm5::DBGrid2DblClick);
        QCOMPARE(capture.texts(), QStringList{kDropUnsavedSaleQuestion});
        QCOMPARE(lineNames(*window), lines);
    }

    void returnRecalledIntoTheSaleWindow() {
        {
            auto returns = m_session->openSaleWindow(ReturnMode);
            ring(*returns, u"1003"_qs);
            key(*returns, Qt::Key_PageUp);
        }
        auto window = m_session->openSaleWindow();
        MessageCapture capture;
        inList(*window, capture, 1, &TForm5::DBGrid2DblClick);
        QCOMPARE(window->windowTitle(), u"Pos退货"_qs);
        QVERIFY(window->Edit13->isHidden());
        QVERIFY(!window->Edit7->isReadOnly());
        QCOMPARE(window->Label5->text(), u"应付金额"_qs);
        QCOMPARE(lineNames(*window), QStringList{u"芬达"_qs});
        QCOMPARE(window->ClientDataSet1->FieldByName(u"领取数量"_qs)->Label(), u"销退数量"_qs);

        // Once the return is stored, the window's next customer buys again: a refund in his place paid
        // out money and put stock back.
        window->Edit7->setText(window->Edit6->text());
        window->SpeedButton1Click();
        QVERIFY(!window->SpeedButton1->isEnabled());
        window->SpeedButton5Click();
        QCOMPARE(window->windowTitle(), u"Pos销售"_qs);
        QVERIFY(window->Edit13->isVisible());
        QCOMPARE(window->Label5->text(), u"应收金额"_qs);
        QCOMPARE(window->ClientDataSet1->FieldByName(u"领取数量"_qs)->Label(), u"销售数量"_qs);
        ring(*window, u"1001"_qs);
        window->Edit13->setText(u"100"_qs);
        window->SpeedButton1Click();
        QCOMPARE(count(u"select count(*) from shanchaxin where 单据类型 = 'Pos销售' and 名称 = '可乐'"_qs),
                 1);
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
    }

    // A recall rings each parked line up from its goods as they are now, found by code and unit: goods
    // renamed since come back under their new name with the parked quantity; goods deleted since stay out,
    // named in the hint line (a box would take the next scan), the rest of the sale comes back. Nothing
    // else is said, and the parked rows stay.
    void recallAfterTheGoodsChanged_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("lines"); // name, unit, quantity
        QTest::addColumn<QString>("notice");
        // The goods box's rename: the goods row and its extra-unit rows.
        QTest::newRow("renamed") << u"update kuchun set 名称 = '可口可乐' where 名称 = '可乐'"_qs
                                 << QStringList{u"可口可乐 个 3"_qs, u"可口可乐 盒 1"_qs, u"芬达 瓶 1"_qs}
                                 << QString();
        QTest::newRow("code changed")
            << u"update kuchun set 编号 = '2001' where 名称 = '可乐'"_qs
            << QStringList{u"可乐 个 3"_qs, u"可乐 盒 1"_qs, u"芬达 瓶 1"_qs} << QString();
        QTest::newRow("deleted") << u"delete from kuchun where 名称 = '可乐'"_qs
                                 << QStringList{u"芬达 瓶 1"_qs}
                                 << u"挂单中的商品“可乐（个）”、“可乐（盒）”已不存在，未取回。"_qs;
        QTest::newRow("extra unit deleted") << u"delete from kuchun where 名称 = '可乐' and 单位 = '盒'"_qs
                                            << QStringList{u"可乐 个 3"_qs, u"芬达 瓶 1"_qs}
                                            << u"挂单中的商品“可乐（盒）”已不存在，未取回。"_qs;
    }
    void recallAfterTheGoodsChanged() {
        QFETCH(QString, change);
        QFETCH(QStringList, lines);
        QFETCH(QString, notice);
        auto window = m_session->openSaleWindow();
        ring(*window, u"1001"_qs);
        key(*window, Qt::Key_Right);
        key(*window, Qt::Key_Right);
        ring(*window, u"6901234567891"_qs); // 可乐 in 盒
        ring(*window, u"1003"_qs);
        key(*window, Qt::Key_PageUp);
        QVERIFY(m_session->server().exec(change));

        MessageCapture capture;
        inList(*window, capture, 1, &TForm5::DBGrid2DblClick);
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        QStringList recalled;
        ClientDataSet& data = *window->ClientDataSet1;
        for (data.First(); !data.Eof(); data.Next())
            recalled << u"%1 %2 %3"_qs.arg(data.FieldByName(u"名称"_qs)->AsString(),
                                           data.FieldByName(u"单位"_qs)->AsString(),
                                           data.FieldByName(u"领取数量"_qs)->AsString());
        QCOMPARE(recalled, lines);
        QCOMPARE(window->Label12->text().startsWith(u"挂单中的商品"_qs), !notice.isEmpty());
        if (!notice.isEmpty())
            QCOMPARE(window->Label12->text(), notice);
        QCOMPARE(count(u"select count(*) from kuadan"_qs), 3);
        // The recalled sale posts under the goods' current names; the next sale says nothing of it.
        window->Edit13->setText(u"100"_qs);
        window->SpeedButton1Click();
        QVERIFY(!window->SpeedButton1->isEnabled());
        QStringList posted;
        for (const QString& line : lines)
            posted << line.section(u' ', 0, 0);
        for (const QString& name : posted)
            QCOMPARE(count(u"select count(*) from shanchaxin where 名称 = ?"_qs, {name}),
                     int(posted.count(name)));
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        window->SpeedButton5Click();
        QVERIFY(!window->Label12->text().startsWith(u"挂单中的商品"_qs));
    }

    // A gift the member's points paid for comes back from 取单 as a gift: no price asked for, its points
    // taken from the card once, and stored as 赠品, not as goods sold at 0.00.
    void giftComesBackAsAGift() {
        QVERIFY(m_session->server().exec(u"delete from liping"_qs));
        QVERIFY(m_session->server().exec(u"insert into liping (商品名称, 开始积分, 结束积分, 增减积分, "
                                         "每次赠送量) values ('橙汁', 0, 100000, -50, 1)"_qs));
        auto window = m_session->openSaleWindow();
        useCard(*window, u"8001"_qs);
        ring(*window, u"1003"_qs);
        MessageCapture capture;
        takeFirstGift(capture);
        key(*window, Qt::Key_F7);
        QCOMPARE(window->ClientDataSet1->RecordCount(), 2);
        const QString hint = window->Label12->text();
        const QString due = window->Edit6->text();
        key(*window, Qt::Key_PageUp);
        inList(*window, capture, 1, &TForm5::DBGrid2DblClick);
        QCOMPARE(lineNames(*window), (QStringList{u"芬达"_qs, u"橙汁"_qs}));
        ClientDataSet& line = *window->ClientDataSet1;
        QVERIFY(line.FieldByName(u"赠品"_qs)->AsBoolean());
        QCOMPARE(line.FieldByName(u"单价"_qs)->AsFloat(), 0.0);
        QCOMPARE(line.FieldByName(u"积分"_qs)->AsInteger(), -50);
        QCOMPARE(window->Edit6->text(), due);
        QCOMPARE(window->Button11->text(), u"-50.00"_qs);
        QCOMPARE(window->Label12->text(), hint);

        const qint64 points =
            m_session->server().scalar(u"select 当前积分 from vipcard where 卡号 = '8001'"_qs).toLongLong();
        window->Edit13->setText(u"100"_qs);
        window->SpeedButton1Click();
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        QVERIFY(!window->SpeedButton1->isEnabled());
        const QString bill = window->Edit1->text();
        QCOMPARE(count(u"select count(*) from shanchaxin where 单据号 = ? and 名称 = '橙汁' and 赠品 = ?"_qs,
                       {bill, true}),
                 1);
        QCOMPARE(
            m_session->server().scalar(u"select 当前积分 from vipcard where 卡号 = '8001'"_qs).toLongLong(),
            points + qint64(due.toDouble()) - 50);
    }

    void deleteOneAndEmpty() {
        auto window = m_session->openSaleWindow();
        for (const char* code : {"1001", "1003", "12345"}) {
            ring(*window, QString::fromLatin1(code));
            key(*window, Qt::Key_PageUp);
        }
        MessageCapture capture;
        capture.answers << IdYes;
        inList(*window, capture, 2, &TForm5::SpeedButton3Click);
        QCOMPARE(capture.texts(), QStringList{u"确实要删除此单据吗?"_qs});
        QCOMPARE(count(u"select count(*) from kuadan where 挂单单号 = 2"_qs), 0);
        QCOMPARE(count(u"select count(*) from kuadan"_qs), 2);
        capture.answers << IdNo;
        inList(*window, capture, 1, &TForm5::SpeedButton1Click);
        QCOMPARE(count(u"select count(*) from kuadan"_qs), 2);
        capture.answers << IdYes;
        inList(*window, capture, 1, &TForm5::SpeedButton1Click);
        QCOMPARE(capture.texts().last(), u"确实要清空表吗?"_qs);
        QCOMPARE(count(u"select count(*) from kuadan"_qs), 0);
        // An empty list asks nothing.
        capture.clear();
        inList(*window, capture, 1, &TForm5::SpeedButton3Click);
        QVERIFY(capture.shown.isEmpty());
    }
};

static int suspendedMain(int argc, char** argv) {
    Platform::Application app(argc, argv);
    return TillTest::RunOnEachDatabase<TestSuspended>(argc, argv);
}
KV_TEST_FUNCTION(suspendedMain)

#include "tst_suspended.moc"
