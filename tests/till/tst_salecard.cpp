// The member card at the till against a live server: the retail customer and the system card made at the
// first sale, the card states and their messages, binding the card's customer, the card box's keys, and
// the gift hint (none in a return) and the gift dialog's columns.

#include "platform/dataset/clientdataset.h"
#include "platform/ui/application.h"
#include "platform/ui/messagecapture.h"
#include "tests/runner/testentry.h"
#include "tests/till/salesession.h"
#include "tests/till/tillshop.h"
#include "till/core/lineentry.h"
#include "till/core/membercard.h"
#include "till/poskaidan.h"
#include "till/zhanson.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

using namespace Tolvin;
using namespace Platform;
using TillTest::ring;
using namespace Qt::StringLiterals;

class TestSaleCard : public QObject {
    Q_OBJECT
    const Sedran::DbSettings::Kind m_kind;
    std::unique_ptr<TillTest::SaleSession> m_session;

    std::unique_ptr<TForm9> openWindow(int mode = SaleMode) { return m_session->openSaleWindow(mode); }
    int count(const QString& sql) { return m_session->server().scalar(sql).toInt(); }

public:
    explicit TestSaleCard(Sedran::DbSettings::Kind kind) : m_kind(kind) {}

private slots:
    void initTestCase() {
        m_session = std::make_unique<TillTest::SaleSession>(&TillTest::seedShop, m_kind);
        QVERIFY(m_session->ready());
    }
    void cleanupTestCase() { m_session.reset(); }

    // First in this class: the database has neither yet.
    void firstSaleMakesTheRetailCustomerAndTheSystemCard() {
        const QString retail = u"select count(*) from neibuzenyuan where 姓名 = '零售客户'"_qs;
        const QString system = u"select count(*) from vipcard where 备注 = '系统增加'"_qs;
        QCOMPARE(count(retail), 0);
        {
            auto window = openWindow();
            QCOMPARE(count(retail), 1);
            QCOMPARE(m_session->server()
                         .scalar(u"select 销价类型 from neibuzenyuan where 姓名 = '零售客户'"_qs)
                         .toString(),
                     u"零售价"_qs);
            QCOMPARE(m_session->server()
                         .scalar(u"select 编号 from neibuzenyuan where 姓名 = '零售客户'"_qs)
                         .toString(),
                     u"系统增加"_qs);
            QCOMPARE(count(system), 1);
            QCOMPARE(m_session->server()
                         .scalar(u"select 对应客户 || 卡状态 || 名称 from vipcard where 备注 = '系统增加'"_qs)
                         .toString(),
                     u"零售客户已开通系统增加"_qs);
            // Made and bound in the same pass: the first scan of the first sale is taken.
            QCOMPARE(window->Edit2->text(), u"零售客户"_qs);
            MessageCapture capture;
            ring(*window, u"1001"_qs);
            QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
            QCOMPARE(window->ClientDataSet1->RecordCount(), 1);
            QCOMPARE(window->ClientDataSet1->FieldByName(u"名称"_qs)->AsString(), u"可乐"_qs);
        }
        auto again = openWindow();
        QCOMPARE(again->Edit2->text(), u"零售客户"_qs);
        QCOMPARE(count(retail), 1);
        QCOMPARE(count(system), 1);
    }

    void cardStates_data() {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("customer");
        QTest::newRow("opened: its customer") << u"8001"_qs << QString() << u"王五"_qs;
        QTest::newRow("not opened") << u"8003"_qs << u"该卡未开通，请按F5会员登记开通。"_qs << QString();
        QTest::newRow("void") << u"8004"_qs << u"该卡已作废，不能使用。"_qs << QString();
        QTest::newRow("expired") << u"8005"_qs << u"该卡已过期，不能使用。"_qs << QString();
        QTest::newRow("another state: loaded, never bound") << u"8006"_qs << QString() << QString();
        QTest::newRow("opened without a customer") << u"8007"_qs << QString() << QString();
    }
    void cardStates() {
        QFETCH(QString, card);
        QFETCH(QString, message);
        QFETCH(QString, customer);
        auto window = openWindow();
        MessageCapture capture;
        window->Edit9->setFocus();
        QTest::keyClicks(window->Edit9, card);
        // A number is looked up once it is complete, not on a digit: here as the box is left.
        QCOMPARE(window->Edit2->text(), u"零售客户"_qs);
        QVERIFY(capture.shown.isEmpty());
        window->Edit10->setFocus();
        QCOMPARE(capture.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty()) {
            QCOMPARE(capture.last().title, u"提示信息"_qs);
            QCOMPARE(capture.last().icon(), int(MbIconInformation));
            QVERIFY(window->Edit9->hasFocus());
        } else {
            QVERIFY(window->Edit10->hasFocus());
        }
        QCOMPARE(window->Edit2->text(), customer);
    }

    void unknownNumberKeepsTheSale() {
        auto window = openWindow();
        ring(*window, u"1001"_qs);
        QCOMPARE(window->ClientDataSet1->RecordCount(), 1);
        MessageCapture capture;
        window->Edit9->setFocus();
        QTest::keyClicks(window->Edit9, u"8099"_qs);
        QTest::keyClick(window->Edit9, Qt::Key_Return);
        QCOMPARE(capture.texts(), QStringList{u"卡号不存在。"_qs});
        QVERIFY(window->Edit9->hasFocus());
        QCOMPARE(window->Edit2->text(), u"零售客户"_qs);
        QCOMPARE(window->ClientDataSet1->RecordCount(), 1);
    }

    // A card refused sends the cashier back to the box with its number selected: the box takes digits and
    // Backspace only, and the next number typed or scanned replaces the wrong one instead of running on.
    void aRefusedNumberIsSelectedForTheNext_data() {
        QTest::addColumn<QString>("card");
        QTest::addColumn<bool>("enter"); // else the cashier leaves the box for the code box (F2)
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown, Enter") << u"8099"_qs << true << u"卡号不存在。"_qs;
        QTest::newRow("unknown, left") << u"8099"_qs << false << u"卡号不存在。"_qs;
        QTest::newRow("not opened, Enter") << u"8003"_qs << true << u"该卡未开通，请按F5会员登记开通。"_qs;
        QTest::newRow("void, left") << u"8004"_qs << false << u"该卡已作废，不能使用。"_qs;
        QTest::newRow("expired, Enter") << u"8005"_qs << true << u"该卡已过期，不能使用。"_qs;
    }
    void aRefusedNumberIsSelectedForTheNext() {
        QFETCH(QString, card);
        QFETCH(bool, enter);
        QFETCH(QString, message);
        auto window = openWindow();
        MessageCapture capture;
        window->Edit9->setFocus();
        QTest::keyClicks(window->Edit9, card);
        QTest::keyClick(window->Edit9, enter ? Qt::Key_Return : Qt::Key_F2);
        QCOMPARE(capture.texts(), QStringList{message});
        QVERIFY(window->Edit9->hasFocus());
        QCOMPARE(window->Edit9->selectedText(), card);
        QTest::keyClicks(window->Edit9, u"8001"_qs);
        QCOMPARE(window->Edit9->text(), u"8001"_qs);
        QTest::keyClick(window->Edit9, Qt::Key_Return);
        QCOMPARE(window->Edit2->text(), u"王五"_qs);
        QCOMPARE(capture.shown.size(), 1);
    }

    // Goods rung up, then the member's card typed: the cashier is asked before the goods go, once the
    // number is complete.
    void aCardTypedOverGoodsAsksFirst() {
        auto window = openWindow();
        ring(*window, u"1001"_qs);
        MessageCapture capture;
        capture.answers << IdNo;
        window->Edit9->setFocus();
        QTest::keyClicks(window->Edit9, u"8001"_qs);
        QVERIFY(capture.shown.isEmpty()); // no digit asks
        QTest::keyClick(window->Edit9, Qt::Key_Return);
        QCOMPARE(capture.texts(), QStringList{kCardClearsSaleQuestion});
        QVERIFY(capture.last().typedAheadIgnored);
        QCOMPARE(window->Edit9->text(), QString()); // the sale's own card again
        QCOMPARE(window->Edit2->text(), u"零售客户"_qs);
        QCOMPARE(window->ClientDataSet1->RecordCount(), 1);
        QCOMPARE(QApplication::focusWidget(), window->Edit10);

        capture.answers << IdYes;
        window->Edit9->setFocus();
        QTest::keyClicks(window->Edit9, u"8001"_qs);
        QTest::keyClick(window->Edit9, Qt::Key_Return);
        QCOMPARE(window->Edit2->text(), u"王五"_qs);
        QVERIFY(window->ClientDataSet1->IsEmpty());
        QCOMPARE(capture.shown.size(), 2);
    }

    // The question as it stands on the screen, over goods rung up, when a card reader ends the number with
    // its Enter and a key comes right behind it (the next scan's end, a second Enter): the key typed ahead
    // answers nothing, and the cashier's own key, pressed while the question stands, answers it. Looked up
    // on every digit, the question came on the last one and the reader's Enter answered it no.
    void aCardOverGoodsIsAnsweredOnlyByAKeyPressedWhileAsked() {
        auto window = openWindow();
        ring(*window, u"1001"_qs);
        MessagePresenter* const captured = setMessagePresenter(nullptr); // real boxes
        const auto back = qScopeGuard([captured] { setMessagePresenter(captured); });
        bool numberEnded = false;
        QStringList asked; // each question, and whether it stood before the number was ended
        // The cashier reads what stands and answers yes with its key, after a pause no key typed ahead
        // outlasts.
        QTimer reads;
        reads.setInterval(kTypedAheadMs * 3);
        connect(&reads, &QTimer::timeout, window.get(), [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            asked << (numberEnded ? QString() : u"on a digit: "_s) + box->text();
            QVERIFY(box->grab().save(QDir(m_session->startDir()).filePath(u"till_card_question.png"_s)));
            QTest::keyClick(box, Qt::Key_Y);
        });
        reads.start();
        // The key behind the reader's Enter reaches whatever stands when it arrives: the question.
        QTimer typedAhead;
        typedAhead.setInterval(1);
        connect(&typedAhead, &QTimer::timeout, window.get(), [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                typedAhead.stop();
                QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
            }
        });
        window->Edit9->setFocus();
        QTest::keyClicks(window->Edit9, u"8001"_qs);
        numberEnded = true;
        typedAhead.start();
        QTest::keyClick(window->Edit9, Qt::Key_Return);
        typedAhead.stop();
        reads.stop();
        QCOMPARE(asked, QStringList{kCardClearsSaleQuestion});
        QCOMPARE(window->Edit2->text(), u"王五"_qs);
        QVERIFY(window->ClientDataSet1->IsEmpty());
        QCOMPARE(QApplication::focusWidget(), window->Edit10);
    }

    void anotherCardRestartsTheSale() {
        auto window = openWindow();
        window->Edit9->setFocus();
        QTest::keyClicks(window->Edit9, u"8001"_qs);
        QTest::keyClick(window->Edit9, Qt::Key_Return);
        QCOMPARE(window->Edit2->text(), u"王五"_qs);
        ring(*window, u"1001"_qs);
        // Leaving the box unchanged binds the same customer: the sale goes on.
        window->Edit9->setFocus();
        window->Edit10->setFocus();
        QCOMPARE(window->ClientDataSet1->RecordCount(), 1);
        // Another number of the same customer restarts it.
        QVERIFY(m_session->server().exec(u"update vipcard set 对应客户 = '王五' where 卡号 = '8002'"_qs));
        window->Edit9->setFocus();
        window->Edit9->setText(u"8002"_qs);
        window->Edit10->setFocus();
        QCOMPARE(window->Edit2->text(), u"王五"_qs);
        QVERIFY(window->ClientDataSet1->IsEmpty());
        QVERIFY(m_session->server().exec(u"update vipcard set 对应客户 = '赵六' where 卡号 = '8002'"_qs));
    }

    void cardBoxTakesDigitsOnly() {
        auto window = openWindow();
        window->Edit9->setFocus();
        QTest::keyClicks(window->Edit9, u"80a0b1-"_qs);
        QCOMPARE(window->Edit9->text(), u"8001"_qs);
        QTest::keyClick(window->Edit9, Qt::Key_Backspace);
        QCOMPARE(window->Edit9->text(), u"800"_qs);
        // Enter checks the card and takes the cursor to the code box.
        QTest::keyClicks(window->Edit9, u"1"_qs);
        QTest::keyClick(window->Edit9, Qt::Key_Return);
        QCOMPARE(window->Edit2->text(), u"王五"_qs);
        QVERIFY(window->Edit10->hasFocus());
    }

    // The card taken, the goods scanned next are the member's: left in the card box, they ran on behind the
    // card's number, which was then refused and the member dropped.
    void scansAfterACardAreTheMembers() {
        auto window = openWindow();
        MessageCapture capture;
        window->Edit9->setFocus();
        QTest::keyClicks(window->Edit9, u"8001"_qs);
        QTest::keyClick(window->Edit9, Qt::Key_Return);
        for (const QString& scan : {u"6901234567890"_qs, u"1001"_qs}) {
            QTest::keyClicks(QApplication::focusWidget(), scan);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        QCOMPARE(window->Edit9->text(), u"8001"_qs);
        QCOMPARE(window->Edit2->text(), u"王五"_qs);
        QCOMPARE(window->ClientDataSet1->RecordCount(), 2);
        QCOMPARE(window->ClientDataSet1->FieldByName(u"卡号"_qs)->AsString(), u"8001"_qs);
        QCOMPARE(QApplication::focusWidget(), window->Edit10);
    }

    void levelGoesWithTheCard() {
        auto window = openWindow();
        QVERIFY(window->ClientDataSet19->IsEmpty()); // the system card has no level
        TillTest::useCard(*window, u"8001"_qs);
        QCOMPARE(window->ClientDataSet19->FieldByName(u"等级名称"_qs)->AsString(), u"金卡"_qs);
        MessageCapture capture;
        TillTest::useCard(*window, u"8099"_qs); // no card: the level stays
        QCOMPARE(capture.texts(), QStringList{u"卡号不存在。"_qs});
        QVERIFY(window->ClientDataSet18->IsEmpty());
        QCOMPARE(window->ClientDataSet19->RecordCount(), 1);
    }

    // A member card whose level is empty or gone earns no points: the hint line says so in red as the card
    // is read, no box stops the cashier, and the sale goes on.
    void aCardWithoutAStoredLevelIsNamed_data() {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("hint");
        QTest::newRow("no level") << u"8010"_qs << QString() << u"提示：该卡没有卡等级，本单不积分。"_qs;
        QTest::newRow("level deleted since")
            << u"8011"_qs << u"银卡"_qs
            << u"提示：该卡的卡等级“银卡”不存在，本单不积分。请在后台会员等级设置中添加该等级。"_qs;
    }
    void aCardWithoutAStoredLevelIsNamed() {
        QFETCH(QString, card);
        QFETCH(QString, level);
        QFETCH(QString, hint);
        m_session->server().exec(u"insert into vipcard (卡号, 卡状态, 卡等级, 对应客户, 当前积分) "
                                 "values (?, '已开通', ?, '王五', 0)"_qs,
                                 {card, level.isEmpty() ? QVariant() : QVariant(level)});
        auto window = openWindow();
        QVERIFY(!window->Label12->text().contains(u"不积分"_qs)); // the system card earns none by design
        MessageCapture capture;
        TillTest::useCard(*window, card);
        QCOMPARE(window->Edit2->text(), u"王五"_qs);
        QCOMPARE(window->Label12->text(), hint);
        QVERIFY(window->Label12->styleSheet().contains(u"red"_qs));
        ring(*window, u"1001"_qs);
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        QCOMPARE(window->ClientDataSet1->RecordCount(), 1);
        QCOMPARE(window->Label12->text(), hint);
        // A card with its level stored earns points again, and the hint goes.
        TillTest::useCard(*window, u"8002"_qs);
        QVERIFY(!window->Label12->text().contains(u"不积分"_qs));
        window.reset();
        m_session->server().exec(u"delete from vipcard where 卡号 = ?"_qs, {card});
    }

    void newSaleForTheRetailCustomer() {
        auto window = openWindow();
        window->Edit9->setFocus();
        window->Edit9->setText(u"8001"_qs);
        window->Edit10->setFocus();
        QCOMPARE(window->Edit2->text(), u"王五"_qs);
        QTest::mouseClick(window->SpeedButton5, Qt::LeftButton);
        QCOMPARE(window->Edit9->text(), QString());
        // The empty card box loads the system card, whose customer is bound at once.
        QCOMPARE(window->Edit2->text(), u"零售客户"_qs);
        QCOMPARE(window->ClientDataSet18->FieldByName(u"备注"_qs)->AsString(), u"系统增加"_qs);
        ring(*window, u"1001"_qs);
        QCOMPARE(window->ClientDataSet1->RecordCount(), 1);
    }

    // Goods scanned while the sale has no customer (a card that binds none) are refused with the reason
    // and where to put it right, in the hint line: no box takes the next scan. Nothing is added.
    void goodsWithoutACustomerAreRefusedWithTheReason_data() {
        QTest::addColumn<QString>("card");
        QTest::newRow("not opened") << u"8003"_qs;
        QTest::newRow("another state") << u"8006"_qs;
        QTest::newRow("opened without a customer") << u"8007"_qs;
        QTest::newRow("unknown number") << u"8099"_qs;
    }
    void goodsWithoutACustomerAreRefusedWithTheReason() {
        QFETCH(QString, card);
        auto window = openWindow();
        MessageCapture capture;
        TillTest::useCard(*window, card);
        ring(*window, u"1001"_qs);
        QVERIFY(!capture.texts().contains(kNoCustomerMessage));
        QCOMPARE(window->Label12->text(), kNoCustomerMessage);
        QVERIFY(window->ClientDataSet1->IsEmpty());
        QVERIFY(window->Edit10->text().isEmpty());
    }

    void giftHintFollowsTheAmountDue() {
        auto window = openWindow();
        window->Edit9->setFocus();
        window->Edit9->setText(u"8001"_qs);
        window->Edit10->setFocus();
        QCOMPARE(window->Edit2->text(), u"王五"_qs);
        // 95 points and one per 1.00: 8.8 of 销价2 less 95 percent is 8.36, so 103 reach the gift from 100.
        ring(*window, u"1001"_qs);
        QCOMPARE(window->Edit6->text(), u"8.36"_qs);
        QCOMPARE(window->Label12->text(), u"提示：该会员有待赠送礼品。按F7查看。"_qs);
        QVERIFY(!window->ClientDataSet21->IsEmpty());
        MessageCapture capture;
        capture.answers << IdYes;
        QTest::keyClick(window->Edit10, Qt::Key_F7);
        QTest::keyClick(window->Edit10, Qt::Key_F8); // the line goes: 95 reach none
        QCOMPARE(capture.texts(), QStringList{u"确实要删除此记录吗?"_qs});
        QCOMPARE(window->Label12->text(),
                 u"提示: F2条码 F3卡号 F4客户来款 F5会员信息 F6打印 F7赠送礼品 F8删除 "
                 "Page Up挂单 Page Down 取单 End 开钱箱 F11 保存 Home 打印"_qs);
        QTest::keyClick(window->Edit10, Qt::Key_F7);
        QCOMPARE(capture.last().text, u"该会员没有待赠送礼品。"_qs);
    }

    // The gift dialog shows what each gift costs and gives beside its name, without scrolling: 开始积分,
    // 结束积分, 每次赠送数量 and 增减积分 stood past the dialog's edge behind a name column of 60 characters,
    // and the columns the points are kept in showed as well.
    void giftDialogShowsWhatAGiftCosts() {
        auto window = openWindow();
        TillTest::useCard(*window, u"8001"_qs);
        ring(*window, u"1001"_qs);
        QVERIFY(!window->ClientDataSet21->IsEmpty());
        TForm4 gifts(*window);
        gifts.show();
        QVERIFY(QTest::qWaitForWindowExposed(&gifts));
        const QAbstractItemModel& grid = *gifts.DBGrid1->model();
        QStringList titles;
        for (int column = 0; column < grid.columnCount(); ++column)
            titles << grid.headerData(column, Qt::Horizontal).toString();
        const QStringList costs{u"商品编号"_qs, u"商品名称"_qs,     u"数量"_qs,    u"开始积分"_qs,
                                u"结束积分"_qs, u"每次赠送数量"_qs, u"增减积分"_qs};
        QCOMPARE(titles.mid(0, costs.size()), costs);
        for (const QString& kept : {u"码数"_qs, u"参与积分"_qs, u"增加积分"_qs, u"减少积分"_qs})
            QVERIFY2(!titles.contains(kept), qPrintable(kept));
        const QHeaderView& header = *gifts.DBGrid1->horizontalHeader();
        const int last = costs.size() - 1;
        QVERIFY2(header.sectionViewportPosition(last) + header.sectionSize(last) <=
                     gifts.DBGrid1->viewport()->width(),
                 qPrintable(u"增减积分 ends at %1 of %2"_qs
                                .arg(header.sectionViewportPosition(last) + header.sectionSize(last))
                                .arg(gifts.DBGrid1->viewport()->width())));
        QCOMPARE(grid.data(grid.index(0, titles.indexOf(u"增减积分"_qs))).toString(), u"-100"_qs);
    }

    // A return of the member's goods offers no gift: F7 does nothing there, and the return takes points
    // off. The hint line said "该会员有待赠送礼品。按F7查看。" all the same.
    void aReturnOffersNoGift() {
        auto window = openWindow(ReturnMode);
        window->Edit9->setFocus();
        window->Edit9->setText(u"8001"_qs);
        window->Edit10->setFocus();
        QCOMPARE(window->Edit2->text(), u"王五"_qs);
        ring(*window, u"1001"_qs);
        QCOMPARE(window->Edit6->text(), u"8.36"_qs);
        QCOMPARE(window->Label12->text(),
                 u"提示: F2条码 F3卡号 F4客户来款 F5会员信息 F6打印 F7赠送礼品 F8删除 "
                 "Page Up挂单 Page Down 取单 End 开钱箱 F11 保存 Home 打印"_qs);
        MessageCapture capture;
        QTest::keyClick(window->Edit10, Qt::Key_F7);
        QVERIFY(capture.shown.isEmpty());
        QVERIFY(capture.dialogs.isEmpty());
    }
};

static int salecardMain(int argc, char** argv) {
    Platform::Application app(argc, argv);
    return TillTest::RunOnEachDatabase<TestSaleCard>(argc, argv);
}
KV_TEST_FUNCTION(salecardMain)
#include "tst_salecard.moc"
