// The cashier's login: the offered names, every outcome of the password check, a name typed with blanks,
// the shift opened once, the opening-cash dialog, and the ways the dialog ends without a login. Runs on
// SQLite, and again on PostgreSQL when the test cluster runs: the name lookup and the open-shift query are
// the database's.

#include "forms/xiugaimima.h"
#include "platform/dataset/clientdataset.h"
#include "platform/security/passwordhash.h"
#include "platform/ui/application.h"
#include "platform/ui/messagecapture.h"
#include "rules/providers/catalogue.h"
#include "tests/runner/testentry.h"
#include "tests/till/tillserver.h"
#include "till/core/shiftopening.h"
#include "till/denlu.h"
#include "till/pos.h"
#include "till/qianxian.h"

#include <QTest>

using namespace Tolvin;
using namespace Platform;
using TillTest::kCashierPassword;

namespace {

// Answers the opening-cash dialog with an amount, typed as a cashier types it; any other dialog is closed.
std::function<void(QDialog&)> typeOpeningCash(const QString& typed) {
    return [typed](QDialog& dialog) {
        auto* cash = qobject_cast<TForm3*>(&dialog);
        if (!cash)
            return;
        cash->Edit1->clear();
        QTest::keyClicks(cash->Edit1, typed);
        QTest::mouseClick(cash->SpeedButton1, Qt::LeftButton);
    };
}

} // namespace

class TestTillLogin : public QObject {
    Q_OBJECT
    Sedran::DbSettings::Kind m_kind;
    std::unique_ptr<TillTest::TillServer> m_server;
    std::unique_ptr<TForm1> m_main;

    // The drawer amount stored on the cashier's open shift.
    double openingCash(const QString& cashier) {
        return m_server
            ->scalar(u"select 登录金额 from vipminxi where 操作员 = ? and 交班 = 0 and 备注 = '开始登录'"_qs,
                     {cashier})
            .toDouble();
    }

    int shiftRows(const QString& name) {
        return m_server->scalar(u"select count(*) from vipminxi where 操作员 = ? and 交班 = 0"_qs, {name})
            .toInt();
    }

    // Logs in through the dialog; the opening-cash dialog, if any, gets `cash`.
    std::unique_ptr<TForm15> logIn(MessageCapture& capture, const QString& name, const QString& password,
                                   const QString& cash = u"0"_qs) {
        capture.onDialog = typeOpeningCash(cash);
        auto login = std::make_unique<TForm15>(*m_main);
        login->show();
        login->ComboBox1->setCurrentText(name);
        login->Edit1->setText(password);
        QTest::mouseClick(login->BitBtn1, Qt::LeftButton);
        return login;
    }

public:
    explicit TestTillLogin(Sedran::DbSettings::Kind kind) : m_kind(kind) {}

private slots:
    void initTestCase() {
        m_server = std::make_unique<TillTest::TillServer>(m_kind);
        m_main = m_server->connectedMainWindow();
        QVERIFY(m_main);
    }
    void cleanupTestCase() {
        m_main.reset();
        m_server.reset();
    }

    void offersFrontDeskOperatorsWithEmptyName() {
        TForm15 login(*m_main);
        login.show();
        QCOMPARE(login.windowTitle(), u"用户登录(前台)"_qs);
        QStringList names;
        for (int i = 0; i < login.ComboBox1->count(); ++i)
            names << login.ComboBox1->itemText(i);
        QCOMPARE(names, (QStringList{u"收银员"_qs, u"张三"_qs, u"空码"_qs, u"留白"_qs}));
        QCOMPARE(login.ComboBox1->currentText(), QString());
        QCOMPARE(login.Edit1->echoMode(), QLineEdit::Password);
        // With a name typed the list is left alone.
        login.ComboBox1->clear();
        login.ComboBox1->setCurrentText(u"张"_qs);
        login.ComboBox1DropDown();
        QCOMPARE(login.ComboBox1->count(), 0);
    }

    // With no front-desk operator to offer, the login says where the back office makes one; with one, it
    // says nothing of it.
    void saysWhereACashierIsMadeWhileThereIsNone() {
        {
            TForm15 login(*m_main);
            login.show();
            QVERIFY(login.Label3->isHidden());
        }
        QVERIFY(m_server->exec(u"update chaozhuoyuan set 属性 = '停用' where 属性 = '前台操作员'"_qs));
        TForm15 login(*m_main);
        login.show();
        QVERIFY(m_server->exec(u"update chaozhuoyuan set 属性 = '前台操作员' where 属性 = '停用'"_qs));
        QCOMPARE(login.ComboBox1->count(), 0);
        QVERIFY(login.Label3->isVisible());
        QCOMPARE(login.Label3->text(), kNoCashierHint);
        QVERIFY(login.Label3->text().contains(u"权限设置"_qs));
        QVERIFY(login.Label3->text().contains(u"修改密码"_qs));
        QVERIFY(login.geometry().contains(QRect(login.Label3->mapTo(&login, QPoint()), login.Label3->size())
                                              .translated(login.geometry().topLeft())));
    }

    void outcomes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message"); // empty: logged in
        QTest::newRow("cashier") << u"收银员"_qs << kCashierPassword << QString();
        QTest::newRow("typed blanks are trimmed") << u"收银员"_qs << u"  1234 "_qs << QString();
        QTest::newRow("back-office operator typed by hand") << u"经理"_qs << u"jl"_qs << QString();
        QTest::newRow("wrong password") << u"收银员"_qs << u"4321"_qs << u"密码输入有误！请确认。"_qs;
        QTest::newRow("no password refuses text") << u"空码"_qs << u"x"_qs << u"密码输入有误！请确认。"_qs;
        QTest::newRow("stored blanks never match")
            << u"留白"_qs << u" pad "_qs << u"密码输入有误！请确认。"_qs;
        QTest::newRow("unknown name") << u"李四"_qs << u"1234"_qs << u"用户名不存在！请确认。"_qs;
        QTest::newRow("name is bound, not spliced")
            << u"x' or '1'='1"_qs << u"1234"_qs << u"用户名不存在！请确认。"_qs;
    }
    void outcomes() {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, message);
        m_main->SetCurrentOperator(QString());
        MessageCapture capture;
        auto login = logIn(capture, name, password);
        if (message.isEmpty()) {
            QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
            QCOMPARE(login->Tag, 1);
            QCOMPARE(login->result(), int(QDialog::Accepted));
            QCOMPARE(m_main->CurrentOperator(), name);
            QCOMPARE(m_main->ClientDataSet3->FieldByName(u"姓名"_qs)->AsString(), name); // TillOperatorRow
            QCOMPARE(shiftRows(name), 1);
            return;
        }
        QCOMPARE(capture.texts(), QStringList{message});
        QCOMPARE(capture.last().title, u"提示信息"_qs);
        QCOMPARE(capture.last().icon(), int(MbIconInformation));
        QCOMPARE(login->Tag, 0);
        QVERIFY(login->isVisible());
        QCOMPARE(m_main->CurrentOperator(), QString());
        QVERIFY(capture.dialogs.isEmpty());
        if (message == u"用户名不存在！请确认。") {
            QCOMPARE(login->ComboBox1->currentText(), name);
            QVERIFY(login->ComboBox1->hasFocus() || login->ComboBox1->lineEdit()->hasFocus());
        } else {
            QCOMPARE(login->Edit1->text(), QString());
            QVERIFY(login->Edit1->hasFocus());
        }
    }

    // A cashier without a password logs in with an empty box and chooses one before his shift opens:
    // anyone could sell and open the drawer in his name otherwise.
    void cashierWithoutPasswordChoosesOne_data() {
        QTest::addColumn<bool>("chooses");
        QTest::newRow("chosen") << true;
        QTest::newRow("取消") << false;
    }
    void cashierWithoutPasswordChoosesOne() {
        QFETCH(bool, chooses);
        const QString name = chooses ? u"新收银员甲"_qs : u"新收银员乙"_qs;
        QVERIFY(m_server->exec(u"insert into chaozhuoyuan (编号, 姓名, 属性) values (?, ?, '前台操作员')"_qs,
                               {name, name}));
        m_main->SetCurrentOperator(QString());
        MessageCapture capture;
        capture.onDialog = [&](QDialog& dialog) {
            if (auto* choose = qobject_cast<Forms::TForm19*>(&dialog)) {
                QCOMPARE(choose->windowTitle(), Forms::kFirstPasswordTitle);
                QCOMPARE(choose->BitBtn2->text(), u"取消"_qs);
                if (!chooses) {
                    QTest::mouseClick(choose->BitBtn2, Qt::LeftButton);
                    return;
                }
                choose->Edit3->setText(u"5678"_qs);
                choose->Edit4->setText(u"5678"_qs);
                QTest::mouseClick(choose->BitBtn1, Qt::LeftButton);
                return;
            }
            typeOpeningCash(u"0"_qs)(dialog);
        };
        auto login = std::make_unique<TForm15>(*m_main);
        login->show();
        login->ComboBox1->setCurrentText(name);
        QTest::mouseClick(login->BitBtn1, Qt::LeftButton);
        QCOMPARE(capture.dialogs.value(0), u"Form19"_qs);
        const QString stored =
            m_server->scalar(u"select Pass from chaozhuoyuan where 姓名 = ?"_qs, {name}).toString();
        if (!chooses) {
            QCOMPARE(capture.dialogs.size(), 1);
            QCOMPARE(login->Tag, 0);
            QVERIFY(login->isVisible());
            QCOMPARE(m_main->CurrentOperator(), QString());
            QCOMPARE(shiftRows(name), 0);
            QVERIFY(verifyPassword(QString(), stored));
            return;
        }
        QCOMPARE(capture.texts(), QStringList{u"密码设置成功"_qs});
        QCOMPARE(login->Tag, 1);
        QCOMPARE(m_main->CurrentOperator(), name);
        QCOMPARE(shiftRows(name), 1);
        QVERIFY(verifyPassword(u"5678"_qs, stored));
    }

    // Names are stored without blanks at their ends: one typed with them, by hand or by an input method's
    // full-width space, is the same cashier.
    void aNameTypedWithBlanksLogsIn_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("trailing blank") << u"收银员 "_qs;
        QTest::newRow("trailing full-width blank") << u"收银员　"_qs;
        QTest::newRow("leading blanks") << u"  收银员"_qs;
        QTest::newRow("full-width at both ends") << u"　收银员　"_qs;
        QTest::newRow("tab and blank") << u"\t收银员 "_qs;
    }
    void aNameTypedWithBlanksLogsIn() {
        QFETCH(QString, typed);
        m_main->SetCurrentOperator(QString());
        MessageCapture capture;
        auto login = logIn(capture, typed, kCashierPassword);
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        QCOMPARE(login->Tag, 1);
        QCOMPARE(m_main->CurrentOperator(), u"收银员"_qs);
        QCOMPARE(shiftRows(u"收银员"_qs), 1);
    }

    void shiftOpenedOnceAndNotTwice() {
        const QString cashier = u"张三"_qs;
        QCOMPARE(shiftRows(cashier), 0);
        MessageCapture capture;
        logIn(capture, cashier, u"zs"_qs, u"250.5"_qs);
        QCOMPARE(capture.dialogs, QStringList{u"Form3"_qs});
        QCOMPARE(shiftRows(cashier), 1);
        QCOMPARE(m_server->scalar(u"select 登录金额 from vipminxi where 操作员 = ?"_qs, {cashier}).toDouble(),
                 250.5);
        QCOMPARE(m_server->scalar(u"select 备注 from vipminxi where 操作员 = ?"_qs, {cashier}).toString(),
                 u"开始登录"_qs);
        QVERIFY(m_server->scalar(u"select 日期 from vipminxi where 操作员 = ?"_qs, {cashier}).isValid());

        // Again, as after a restart of the till or on a second till: the open shift is found.
        capture.clear();
        auto again = logIn(capture, cashier, u"zs"_qs);
        QCOMPARE(again->Tag, 1);
        QVERIFY(capture.dialogs.isEmpty());
        QCOMPARE(shiftRows(cashier), 1);

        // After the hand-over closed the shift, the next login opens a new one.
        QVERIFY(m_server->exec(u"update vipminxi set 交班 = 1 where 操作员 = ?"_qs, {cashier}));
        capture.clear();
        logIn(capture, cashier, u"zs"_qs, u"80"_qs);
        QCOMPARE(capture.dialogs, QStringList{u"Form3"_qs});
        QCOMPARE(shiftRows(cashier), 1);
        QCOMPARE(m_server->scalar(u"select count(*) from vipminxi where 操作员 = ?"_qs, {cashier}).toInt(),
                 2);
    }

    void openingCashBox() {
        m_server->exec(u"update vipminxi set 交班 = 1"_qs);
        MessageCapture capture;
        QString typed;
        QString shownAfterBadAmount;
        capture.onDialog = [&](QDialog& dialog) {
            auto& cash = static_cast<TForm3&>(dialog);
            QCOMPARE(cash.Edit1->text(), u"0"_qs);
            QVERIFY(cash.windowFlags() & Qt::FramelessWindowHint);
            cash.Edit1->clear();
            QTest::keyClicks(cash.Edit1, u"1.a2-b."_qs); // letters and signs do not pass
            typed = cash.Edit1->text();
            QTest::keyClick(cash.Edit1, Qt::Key_Escape); // no cancel command
            QVERIFY(cash.isVisible());
            QTest::keyClick(cash.Edit1, Qt::Key_Return);
            shownAfterBadAmount = capture.shown.isEmpty() ? QString() : capture.last().text;
            QVERIFY(cash.isVisible()); // "1.2." is no amount: the dialog stays for correction
            QTest::keyClick(cash.Edit1, Qt::Key_Backspace);
            QTest::keyClick(cash.Edit1, Qt::Key_Return);
        };
        auto login = std::make_unique<TForm15>(*m_main);
        login->show();
        login->ComboBox1->setCurrentText(u"收银员"_qs);
        login->Edit1->setText(kCashierPassword);
        login->BitBtn1Click();
        QCOMPARE(typed, u"1.2."_qs);
        QVERIFY(shownAfterBadAmount.contains(u"1.2."_qs));
        QCOMPARE(
            m_server
                ->scalar(u"select 登录金额 from vipminxi where 操作员 = ? and 交班 = 0"_qs, {u"收银员"_qs})
                .toDouble(),
            1.2);
    }

    void openingCashKeptEmptyWhenClosedWithoutConfirming() {
        m_server->exec(u"update vipminxi set 交班 = 1"_qs);
        MessageCapture capture; // the dialog is closed without 确 定
        auto login = std::make_unique<TForm15>(*m_main);
        login->show();
        login->ComboBox1->setCurrentText(u"收银员"_qs);
        login->Edit1->setText(kCashierPassword);
        login->BitBtn1Click();
        QCOMPARE(login->Tag, 1);
        QVERIFY(
            m_server
                ->scalar(u"select 登录金额 from vipminxi where 操作员 = ? and 交班 = 0"_qs, {u"收银员"_qs})
                .isNull());
    }

    // A till stopped while the opening cash was asked leaves the shift row without it, and the hand-over
    // counted no cash at the start: the next login asks it again, with its "0" selected so that the amount
    // typed replaces it, and stores it in that row. Once it is stored nothing is asked.
    void openingCashAskedAgainWhileTheShiftHasNone() {
        const QString cashier = u"收银员"_qs;
        QVERIFY(m_server->exec(u"update vipminxi set 交班 = 1"_qs));
        const auto logInAsking = [&](const std::function<void(QDialog&)>& cash) {
            // Without a handler the box closes unconfirmed, as a stopped till leaves it.
            MessageCapture capture;
            capture.onDialog = cash;
            TForm15 login(*m_main);
            login.show();
            login.ComboBox1->setCurrentText(cashier);
            login.Edit1->setText(kCashierPassword);
            login.BitBtn1Click();
            return capture.dialogs;
        };
        QCOMPARE(logInAsking({}), QStringList{u"Form3"_qs});
        // The cashier sold on another till meanwhile: the shift's sale row has no 登录金额 either.
        QVERIFY(m_server->exec(u"insert into vipminxi (日期, 单据号, 单据类型, 操作员, 交班, Pos销售) "
                               "values (?, 'SX9', 'Pos销售', ?, 0, 5)"_qs,
                               {QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_qs), cashier}));

        QString selected;
        QString typed;
        const QStringList asked = logInAsking([&](QDialog& dialog) {
            auto& cash = static_cast<TForm3&>(dialog);
            selected = cash.Edit1->selectedText();
            QTest::keyClicks(cash.Edit1, u"100"_qs);
            typed = cash.Edit1->text();
            QTest::keyClick(cash.Edit1, Qt::Key_Return);
        });
        QCOMPARE(asked, QStringList{u"Form3"_qs});
        QCOMPARE(selected, u"0"_qs);
        QCOMPARE(typed, u"100"_qs);
        const auto shiftRow = [&](const QString& column) {
            return m_server->scalar(
                u"select %1 from vipminxi where 操作员 = ? and 交班 = 0 and 备注 = '开始登录'"_qs.arg(column),
                {cashier});
        };
        QCOMPARE(shiftRow(u"count(*)"_qs).toInt(), 1);
        QCOMPARE(shiftRow(u"登录金额"_qs).toDouble(), 100.0);
        QVERIFY(m_server->scalar(u"select 登录金额 from vipminxi where 单据号 = 'SX9'"_qs).isNull());

        QCOMPARE(logInAsking({}), QStringList());
    }

    // Two tills logging one cashier in while his shift has no opening cash both ask it: the amount typed
    // last stands, and neither is refused (the second stayed in the amount box for good).
    void openingCashFromTwoTills() {
        const QString cashier = u"收银员"_qs;
        QVERIFY(m_server->exec(u"update vipminxi set 交班 = 1"_qs));
        Platform::ClientDataSet first;
        Platform::ClientDataSet second;
        for (Platform::ClientDataSet* shifts : {&first, &second}) {
            shifts->SetRemoteServer(m_main->SocketConnection1);
            shifts->ProviderName = Rules::Providers::kJournal;
        }
        QCOMPARE(OpenShift(first, cashier, QDateTime::currentDateTime()), ShiftOpening::Opened);
        QCOMPARE(OpenShift(second, cashier, QDateTime::currentDateTime()), ShiftOpening::CashMissing);
        StoreOpeningCash(first, 50);
        StoreOpeningCash(second, 60);
        QCOMPARE(openingCash(cashier), 60.0);
    }

    // A cashier who also writes member bills in the back office has their journal rows under his name with
    // 交班 false: they open no shift at the till. The login found them as his open shift, asked no opening
    // cash and stored no shift row, so that the hand-over counted the office's takings as his.
    void aBackOfficeMemberBillOpensNoShift() {
        const QString cashier = u"收银员"_qs;
        QVERIFY(m_server->exec(u"update vipminxi set 交班 = 1"_qs));
        QVERIFY(
            m_server->exec(u"insert into vipminxi (日期, 单据号, 单据类型, 操作员, 交班, Pos销售, 实收金额) "
                           "values (?, 'XS1', '销售单', ?, 0, 300, 300)"_qs,
                           {QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_qs), cashier}));
        Platform::ClientDataSet shifts;
        shifts.SetRemoteServer(m_main->SocketConnection1);
        shifts.ProviderName = Rules::Providers::kJournal;
        QCOMPARE(OpenShift(shifts, cashier, QDateTime::currentDateTime()), ShiftOpening::Opened);
        StoreOpeningCash(shifts, 40);
        QCOMPARE(OpenShift(shifts, cashier, QDateTime::currentDateTime()), ShiftOpening::OpenAlready);
        QCOMPARE(openingCash(cashier), 40.0);
    }

    void enterMovesToPasswordThenLogsIn() {
        MessageCapture capture;
        TForm15 login(*m_main);
        login.show();
        login.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&login));
        login.ComboBox1->setFocus();
        login.ComboBox1->setCurrentText(u"收银员"_qs); // typed Chinese arrives through an input method
        QTest::keyClick(login.ComboBox1->lineEdit(), Qt::Key_Return);
        QVERIFY(login.Edit1->hasFocus());
        QCOMPARE(login.Tag, 0);
        QTest::keyClicks(login.Edit1, kCashierPassword);
        QTest::keyClick(login.Edit1, Qt::Key_Return);
        QCOMPARE(login.Tag, 1);
        QVERIFY(capture.shown.isEmpty());
    }

    void quitAndCloseBoxLogNobodyIn_data() {
        QTest::addColumn<bool>("quitButton");
        QTest::newRow("退出") << true;
        QTest::newRow("close box") << false;
    }
    void quitAndCloseBoxLogNobodyIn() {
        QFETCH(bool, quitButton);
        MessageCapture capture;
        capture.onDialog = [quitButton](QDialog& dialog) {
            auto& login = static_cast<TForm15&>(dialog);
            login.ComboBox1->setCurrentText(u"收银员"_qs);
            login.Edit1->setText(u"wrong"_qs);
            login.BitBtn1Click();
            if (quitButton)
                QTest::mouseClick(login.BitBtn2, Qt::LeftButton);
            else
                login.close();
        };
        QVERIFY(!m_main->RunLogin());
        QCOMPARE(capture.dialogs, QStringList{u"Form15"_qs});
    }
};

static int tillloginMain(int argc, char** argv) {
    Platform::Application app(argc, argv);
    int status = 0;
    TestTillLogin onSqlite(Sedran::DbSettings::Kind::Sqlite);
    status |= QTest::qExec(&onSqlite, argc, argv);
    if (TestSupport::postgresAvailable()) {
        TestTillLogin onPostgres(Sedran::DbSettings::Kind::Postgres);
        status |= QTest::qExec(&onPostgres, argc, argv);
    }
    return status;
}
KV_TEST_FUNCTION(tillloginMain)

#include "tst_tilllogin.moc"
