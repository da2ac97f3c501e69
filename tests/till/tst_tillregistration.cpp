// Member registration at the till against a live server: what F5 opens for each card, a new card
// registered, a registered card's holder changed, the refusals that store nothing, and a registration whose
// connection went with its commit settled by its attempt, the card taken for a sale at once.

#include "platform/ui/application.h"
#include "platform/ui/datebox.h"
#include "platform/ui/messagecapture.h"
#include "rules/bills/lostsave.h"
#include "tests/runner/testentry.h"
#include "tests/support/commitbreaker.h"
#include "tests/till/salesession.h"
#include "tests/till/tillshop.h"
#include "till/huiyuandenji.h"
#include "till/poskaidan.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace Tolvin;
using namespace Platform;
using namespace Qt::StringLiterals;
using TestSupport::Cut;

class TestTillRegistration : public QObject {
    Q_OBJECT
    const Sedran::DbSettings::Kind m_kind;
    std::unique_ptr<TillTest::SaleSession> m_session;

    QString column(const QString& card, const QString& name) {
        return m_session->server()
            .scalar(u"select %1 from vipcard where 卡号 = '%2'"_s.arg(name, card))
            .toString();
    }
    // F5 on the card; the dialog, if one opens, is handed to `work` while it is shown.
    QStringList pressF5(const QString& card, MessageCapture& capture,
                        const std::function<void(TForm36&)>& work) {
        auto window = m_session->openSaleWindow();
        window->Edit9->setText(card);
        capture.onDialog = [&](QDialog& dialog) {
            if (auto* form = qobject_cast<TForm36*>(&dialog))
                work(*form);
        };
        QTest::keyClick(window->Edit10, Qt::Key_F5);
        m_lastCustomer = window->Edit2->text();
        return capture.dialogs;
    }
    // A date-time column as "yyyy-MM-dd HH:mm:ss", whichever database stored it.
    QString moment(const QString& card, const QString& name) {
        return column(card, name).replace(u'T', u' ').left(19);
    }
    QString m_lastCustomer; // the sale window's customer box after F5
    int memberCustomers() {
        return m_session->server()
            .scalar(u"select count(*) from neibuzenyuan where 姓名 = '普通会员'"_s)
            .toInt();
    }

public:
    explicit TestTillRegistration(Sedran::DbSettings::Kind kind) : m_kind(kind) {}

private slots:
    void initTestCase() {
        m_session = std::make_unique<TillTest::SaleSession>(&TillTest::seedShopForSale, m_kind);
        QVERIFY(m_session->ready());
        QVERIFY(m_session->server().exec(
            u"update vipcard set 失效日期 = '2030-01-31 00:00:00', 发卡日期 = '2020-05-06 07:08:09' "
            "where 卡号 in ('8001', '8003')"_s));
        QVERIFY(m_session->server().exec(u"update vipcard set 手机 = '13900000000' where 卡号 = '8001'"_s));
    }
    void cleanupTestCase() { m_session.reset(); }

    void f5OpensForNewAndRegisteredCards_data() {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("caption"); // empty: nothing opens
        QTest::newRow("not opened: register") << u"8003"_s << u"登记"_s;
        QTest::newRow("opened: modify") << u"8001"_s << u"修改"_s;
        QTest::newRow("void") << u"8004"_s << QString();
        QTest::newRow("expired") << u"8005"_s << QString();
        QTest::newRow("another state") << u"8006"_s << QString();
        QTest::newRow("empty box: the system card") << u" "_s << QString();
    }
    void f5OpensForNewAndRegisteredCards() {
        QFETCH(QString, card);
        QFETCH(QString, caption);
        MessageCapture capture;
        QString shown, mobile, registered, customer;
        const QStringList dialogs = pressF5(card, capture, [&](TForm36& form) {
            shown = form.SpeedButton2->text();
            mobile = form.HolderBox(u"Edit3"_s)->text();
            registered = form.Edit18->text();
            customer = form.HolderBox(u"Edit31"_s)->text();
            QVERIFY(!form.Edit11->isEnabled());
            QVERIFY(!form.SpeedButton1->isEnabled());
            QVERIFY(form.HolderBox(u"Edit31"_s)->isReadOnly());
            if (shown == u"修改"_s)
                QVERIFY(form.grab().save(QDir(m_session->startDir()).filePath(u"till_registration.png"_s)));
        });
        QCOMPARE(dialogs, caption.isEmpty() ? QStringList() : QStringList{u"Form36"_s});
        QCOMPARE(shown, caption);
        if (caption == u"修改"_s) {
            QCOMPARE(mobile, u"13900000000"_s);
            QCOMPARE(customer, u"王五"_s);
            QVERIFY(registered.startsWith(u"2020-05-06"_s));
        } else if (caption == u"登记"_s) {
            QCOMPARE(mobile, QString());
            QCOMPARE(customer, u"普通会员"_s);
            QVERIFY(registered.startsWith(QDate::currentDate().toString(u"yyyy-MM-dd"_s)));
        }
        QVERIFY(capture.shown.isEmpty());
    }

    void refusalsStoreNothing_data() {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("no holder") << u"8003"_s << u"Edit1"_s << u"  "_s << u"持有人不能为空。"_s;
        QTest::newRow("registered without a customer")
            << u"8007"_s << u"Edit1"_s << u"孙八"_s << u"对应客户名称不能为空。"_s;
        QTest::newRow("height not a number") << u"8001"_s << u"Edit21"_s << u"高"_s << u"会员卡登记失败。"_s;
    }
    void refusalsStoreNothing() {
        QFETCH(QString, card);
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        const QString before = column(card, u"coalesce(持有人, '') || 卡状态 || coalesce(身高, 0)"_s);
        const int customers = memberCustomers();
        MessageCapture capture;
        bool stillOpen = false;
        pressF5(card, capture, [&](TForm36& form) {
            form.HolderBox(box)->setText(text);
            form.SpeedButton2->click();
            stillOpen = form.isVisible() && form.result() == QDialog::Rejected;
        });
        QCOMPARE(capture.shown.size(), 1);
        QVERIFY2(capture.last().text.startsWith(message), qPrintable(capture.last().text));
        QCOMPARE(capture.last().title, u"提示信息"_s);
        QVERIFY(stillOpen);
        QCOMPARE(column(card, u"coalesce(持有人, '') || 卡状态 || coalesce(身高, 0)"_s), before);
        QCOMPARE(memberCustomers(), customers);
    }

    void registersANewCard() {
        MessageCapture capture;
        const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
        pressF5(u"8003"_s, capture, [&](TForm36& form) {
            // No date of its own that a cashier would take for the member's; the box comes after 性别 in
            // the cursor's order, not first, where it took the cursor from 持卡人.
            QVERIFY(form.DateTimePicker1->isEmpty());
            QCOMPARE(form.ComboBox1->nextInFocusChain(), form.DateTimePicker1);
            QCOMPARE(form.DateTimePicker1->text().trimmed(), QString());
            form.HolderBox(u"Edit1"_s)->setText(u"李四"_s);
            form.HolderBox(u"Edit2"_s)->setText(u"0571-1234"_s);
            form.HolderBox(u"Edit21"_s)->setText(u"170"_s);
            form.ComboBox1->setCurrentText(u"女"_s);
            form.SpeedButton2->click();
            QCOMPARE(form.result(), int(QDialog::Accepted));
        });
        QCOMPARE(capture.texts(), QStringList{u"会员卡登记成功。"_s});
        QCOMPARE(column(u"8003"_s, u"卡状态 || 持有人 || 电话 || 对应客户 || 身高"_s),
                 u"已开通李四0571-1234普通会员170"_s);
        QVERIFY(!m_session->server().scalar(u"select 性别 from vipcard where 卡号 = '8003'"_s).toBool());
        const QDateTime issued =
            QDateTime::fromString(moment(u"8003"_s, u"发卡日期"_s), u"yyyy-MM-dd HH:mm:ss"_s);
        QVERIFY2(issued >= start && issued <= QDateTime::currentDateTime(), qPrintable(issued.toString()));
        // The end of validity is the back office's.
        QVERIFY(column(u"8003"_s, u"失效日期"_s).startsWith(u"2030-01-31"_s));
        // No birthday was picked: none is stored, not the box's first date.
        QVERIFY(m_session->server().scalar(u"select 生日 from vipcard where 卡号 = '8003'"_s).isNull());
        // The sale window reloaded the card: the sale starts afresh.
        QCOMPARE(m_lastCustomer, QString());
    }

    // A card registered here belongs to the customer "普通会员". A new shop has none: the registration makes
    // it as the till makes the retail customer, so that the card's goods take their price.
    void registrationOnANewShopMakesItsCustomer() {
        QVERIFY(m_session->server().exec(u"delete from neibuzenyuan where 姓名 = '普通会员'"_s));
        QVERIFY(m_session->server().exec(u"insert into vipcard (卡号, 卡状态) values ('8009', '未开通')"_s));
        MessageCapture capture;
        pressF5(u"8009"_s, capture, [&](TForm36& form) {
            form.HolderBox(u"Edit1"_s)->setText(u"周九"_s);
            form.SpeedButton2->click();
        });
        QCOMPARE(capture.texts(), QStringList{u"会员卡登记成功。"_s});
        QCOMPARE(memberCustomers(), 1);
        QCOMPARE(m_session->server()
                     .scalar(u"select 编号 || 备注 || 销价类型 from neibuzenyuan where 姓名 = '普通会员'"_s)
                     .toString(),
                 u"系统增加系统增加零售价"_s);

        auto window = m_session->openSaleWindow();
        capture.clear();
        TillTest::useCard(*window, u"8009"_s);
        QCOMPARE(window->Edit2->text(), u"普通会员"_s);
        TillTest::ring(*window, u"1001"_s);
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        QCOMPARE(window->ClientDataSet1->RecordCount(), 1);
        QCOMPARE(window->ClientDataSet1->FieldByName(u"单价"_s)->AsFloat(), 3.5);
        QCOMPARE(window->ClientDataSet1->FieldByName(u"金额"_s)->AsFloat(), 3.5);
    }

    void modifiesARegisteredCard() {
        MessageCapture capture;
        pressF5(u"8001"_s, capture, [&](TForm36& form) {
            QVERIFY(form.DateTimePicker1->isEmpty());
            form.HolderBox(u"Edit3"_s)->setText(u"13811112222"_s);
            form.SpeedButton2->click();
        });
        QCOMPARE(capture.texts(), QStringList{u"会员卡修改成功。"_s});
        QCOMPARE(column(u"8001"_s, u"卡状态 || 持有人 || 手机 || 对应客户"_s),
                 u"已开通持卡人13811112222王五"_s);
        QVERIFY(moment(u"8001"_s, u"发卡日期"_s) == u"2020-05-06 07:08:09"_s);
        QVERIFY(column(u"8001"_s, u"失效日期"_s).startsWith(u"2030-01-31"_s));
        // It had no birthday and none was picked.
        QVERIFY(m_session->server().scalar(u"select 生日 from vipcard where 卡号 = '8001'"_s).isNull());

        // Any day is a birthday, the box's old first day too, and shows when the card is opened again.
        pressF5(u"8001"_s, capture, [&](TForm36& form) {
            form.DateTimePicker1->setValue(QDate(2009, 10, 20));
            form.SpeedButton2->click();
        });
        QVERIFY(column(u"8001"_s, u"生日"_s).startsWith(u"2009-10-20"_s));
        pressF5(u"8001"_s, capture, [&](TForm36& form) {
            QCOMPARE(form.DateTimePicker1->value(), QDate(2009, 10, 20));
            form.reject();
        });
    }

    // 修改 over goods rung up for the card: the holder's data binds no other customer and prices nothing,
    // so the sale goes on with its goods, unasked; they were thrown away without a word.
    void modifyKeepsTheGoodsRungUp() {
        auto window = m_session->openSaleWindow();
        TillTest::useCard(*window, u"8001"_s);
        const QString customer = window->Edit2->text();
        QVERIFY(!customer.isEmpty());
        TillTest::ring(*window, u"1001"_s);
        QCOMPARE(window->ClientDataSet1->RecordCount(), 1);
        const QString amount = window->Edit6->text();
        MessageCapture capture;
        capture.onDialog = [&](QDialog& dialog) {
            if (auto* form = qobject_cast<TForm36*>(&dialog)) {
                QCOMPARE(form->SpeedButton2->text(), u"修改"_s);
                form->HolderBox(u"Edit2"_s)->setText(u"0571-7654"_s);
                form->SpeedButton2->click();
            }
        };
        QTest::keyClick(window->Edit10, Qt::Key_F5);
        QCOMPARE(capture.dialogs, QStringList{u"Form36"_s});
        QCOMPARE(capture.texts(), QStringList{u"会员卡修改成功。"_s});
        QCOMPARE(column(u"8001"_s, u"电话"_s), u"0571-7654"_s);
        QCOMPARE(window->ClientDataSet1->RecordCount(), 1);
        QCOMPARE(window->Edit2->text(), customer);
        QCOMPARE(window->Edit6->text(), amount);
        QVERIFY(window->SpeedButton1->isEnabled());
    }

    void exitClosesWithoutSaving() {
        MessageCapture capture;
        pressF5(u"8001"_s, capture, [&](TForm36& form) {
            QVERIFY(form.minimumSize() == form.maximumSize());
            form.HolderBox(u"Edit1"_s)->setText(u"改名"_s);
            QTest::keyClick(&form, Qt::Key_Escape);
            QCOMPARE(form.result(), int(QDialog::Rejected));
        });
        QVERIFY(capture.shown.isEmpty());
        QCOMPARE(column(u"8001"_s, u"持有人"_s), u"持卡人"_s);
    }

    // 登记 loses its answer with the connection, the commit stored or never reached the server; the
    // cashier corrects a box, then presses 登记 again or 退出. The server is asked by the attempt: stored,
    // it is said and not stored again; not stored, it is stored now (退出 asks first, answered no); the
    // server still gone at 退出, it is said and the dialog closes all the same. Either way the sale takes the
    // card at once (once the server is back), and the card holds one registration.
    void lostRegistrationSettled_data() {
        QTest::addColumn<int>("cut");
        QTest::addColumn<QString>("how");  // what the cashier presses after the lost answer
        QTest::addColumn<QString>("card"); // a card of its own, 未开通
        int card = 8101;
        for (const QString& how : {u"登记"_s, u"退出"_s}) {
            QTest::addRow("stored, %s", qPrintable(how))
                << int(Cut::AnswerLost) << how << QString::number(card++);
            QTest::addRow("not stored, %s", qPrintable(how))
                << int(Cut::BeforeCommit) << how << QString::number(card++);
        }
        QTest::newRow("stored, 退出 while the server cannot say")
            << int(Cut::AnswerLost) << u"退出，不能确认"_s << QString::number(card);
    }
    void lostRegistrationSettled() {
        QFETCH(int, cut);
        QFETCH(QString, how);
        QFETCH(QString, card);
        const bool stored = TestSupport::committed(Cut(cut));
        QVERIFY(m_session->server().exec(
            u"insert into vipcard (卡号, 卡状态, 卡等级) values (?, '未开通', '金卡')"_s, {card}));
        const int attempts = m_session->server().scalar(u"select count(*) from baocun"_s).toInt();
        auto window = m_session->openSaleWindow();
        TestSupport::CommitBreakerRoute route(*m_session->main().SocketConnection1, Cut(cut));
        QVERIFY(route.isListening());
        route.through();
        window->Edit9->setText(card);

        MessageCapture capture;
        QStringList lost, settled;
        capture.onDialog = [&](QDialog& dialog) {
            auto* form = qobject_cast<TForm36*>(&dialog);
            if (!form)
                return;
            form->HolderBox(u"Edit1"_s)->setText(u"李四"_s);
            form->HolderBox(u"Edit2"_s)->setText(u"0571-1111"_s);
            form->SpeedButton2->click();
            lost = capture.texts();
            QVERIFY(form->isVisible());
            capture.clear();
            form->HolderBox(u"Edit2"_s)->setText(u"0571-2222"_s);
            if (how != u"登记"_s) {
                if (how != u"退出"_s)
                    m_session->server().stopServing();
                else if (!stored)
                    capture.answers << IdNo; // the cashier stays to register it
                form->SpeedButton3->click();
            }
            if (form->isVisible())
                form->SpeedButton2->click();
            settled = capture.texts();
            QVERIFY(!form->isVisible());
        };
        QTest::keyClick(window->Edit10, Qt::Key_F5);
        QCOMPARE(lost, QStringList{u"与数据服务器的连接已断开"_s}); // F5 opened the dialog
        if (how == u"退出，不能确认"_s) {
            // Said (the server's going may be said on its own first), and closed.
            QVERIFY2(settled.last().startsWith(Rules::kLostRegistrationUnknownNote.section(u'\n', 0, 0)),
                     qPrintable(settled.join(u'|')));
            QVERIFY(m_session->server().serveAgain());
        } else {
            Rules::LostSaveWindow registration;
            registration.notStoredNote = Rules::kLostRegistrationNotStoredNote;
            QStringList expected{stored ? Rules::kLostRegistrationStoredNote.arg(card)
                                        : u"会员卡登记成功。"_s};
            if (!stored && how == u"退出"_s)
                expected.prepend(Rules::questionAfterLostSave(registration, u"确实要退出吗?"_s));
            QCOMPARE(settled, expected);
        }

        // The card binds the sale at once, and its goods are taken.
        capture.clear();
        TillTest::useCard(*window, card);
        TillTest::ring(*window, u"1001"_s);
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        QCOMPARE(window->Edit2->text(), u"普通会员"_s);
        QCOMPARE(window->ClientDataSet1->RecordCount(), 1);
        // Stored once: as first stored, or as the cashier corrected it before it was stored.
        QCOMPARE(column(card, u"卡状态 || 持有人 || 电话 || 对应客户"_s),
                 u"已开通李四%1普通会员"_s.arg(stored ? u"0571-1111"_s : u"0571-2222"_s));
        QCOMPARE(m_session->server().scalar(u"select count(*) from baocun"_s).toInt(), attempts + 1);
        QCOMPARE(memberCustomers(), 1);
    }
};

static int tillregistrationMain(int argc, char** argv) {
    Platform::Application app(argc, argv);
    return TillTest::RunOnEachDatabase<TestTillRegistration>(argc, argv);
}
KV_TEST_FUNCTION(tillregistrationMain)
#include "tst_tillregistration.moc"
