// The data server killed by its PID between a bill's commit and the answer, under the back office's bill
// window on the real programs, on each database: the commit is on the disk, the answer never comes. The
// dispatcher starts a new data server for the window's next request, and every way the clerk goes on (保存
// again, 新单, closing, 前单) asks it by the save's attempt first: the bill is stored once, the clerk told,
// and the stock, the numbers, the ledger and the attempts add up row by row.

#include "backoffice/bills/linwupin.h"
#include "backoffice/shell/denlu.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "platform/dataset/clientdataset.h"
#include "platform/remote/socketconnection.h"
#include "platform/ui/messagecapture.h"
#include "rules/bills/lostsave.h"
#include "tests/e2e/installation.h"
#include "tests/runner/windowtest.h"
#include "tests/support/commitbreaker.h"
#include "tests/support/tempdatabase.h"

#include <QDir>
#include <QPointer>
#include <QSqlQuery>

#include <csignal>
#include <sys/types.h>

using namespace Qt::StringLiterals;
using namespace Kavrel;
using namespace Platform;

class TestKilledAfterCommit : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::TempDatabase> database;
    std::unique_ptr<E2e::Installation> installation;
    std::unique_ptr<TForm1> form;
    QPointer<TForm9> bill;
    QString previousDir;

    // The first value of a statement, on a connection of the test's own.
    QVariant stored(const QString& sql) {
        QVariant value;
        {
            QSqlDatabase db = database->connect(u"check"_s);
            QSqlQuery query(db);
            if (query.exec(sql) && query.next())
                value = query.value(0);
        }
        QSqlDatabase::removeDatabase(u"check"_s);
        return value;
    }
    int count(const QString& sql) { return stored(sql).toInt(); }

    // Two 可乐 (3.50 each) to 张三 in the bill window, not saved.
    void typeSale() {
        bill->Edit2->setText(u"张三"_s);
        bill->Edit3->setText(u"可乐"_s);
        QVERIFY(bill->ClientDataSet2->Locate(u"名称"_s, u"可乐"_s));
        QVERIFY(bill->DBGrid2DblClick());
        ClientDataSet& lines = *bill->ClientDataSet1;
        if (lines.State() == DataSetState::Browse)
            lines.Edit();
        lines.FieldByName(u"领取数量"_s)->SetAsFloat(2);
        lines.Post();
    }

private slots:
    void init() {
        QFETCH(Sedran::DbSettings::Kind, kind);
        database = TestSupport::TempDatabase::create(kind);
        {
            QSqlDatabase db = database->connect(u"seed"_s);
            QSqlQuery q(db);
            QVERIFY(q.exec(u"insert into kuchun (编号, 名称, 单位, 拼音码, 最近销价, 单价, kushulian) "
                           "values ('101', '可乐', '瓶', 'kl', 3.5, 3.5, 100)"_s));
            QVERIFY(q.exec(u"insert into neibuzenyuan (编号, 姓名, 拼音码, 客户单号, F5) "
                           "values ('K1', '张三', 'zs', 0, 0)"_s));
        }
        QSqlDatabase::removeDatabase(u"seed"_s);
        installation = std::make_unique<E2e::Installation>();
        installation->useDatabase(database->settings());
        QVERIFY(installation->registerServer());
        QVERIFY(installation->startDispatcher());
        previousDir = QDir::currentPath();
        QDir::setCurrent(installation->path());

        StartupSettings settings;
        settings.host = u"127.0.0.1"_s;
        settings.port = installation->port();
        form = std::make_unique<TForm1>(settings);
        MessageCapture capture;
        capture.onDialog = [](QDialog& dialog) {
            auto& login = static_cast<TForm15&>(dialog);
            login.Edit1->setText(TestSupport::kAdminPassword);
            QTest::mouseClick(login.BitBtn1, Qt::LeftButton);
        };
        QVERIFY(form->FormCreate());
        form->show();
        form->FormModeTag = 1; // 销售单, as the menu writes it
        bill = qobject_cast<TForm9*>(CreateChild(*form, u"TForm9"_s));
        QVERIFY(bill);
    }

    void cleanup() {
        if (bill) {
            bill->ClientDataSet1->CancelUpdates();
            bill->FormClose();
        }
        form.reset();
        QDir::setCurrent(previousDir);
        installation.reset();
        database.reset();
    }

    void billStoredOnceWhicheverWayTheClerkGoesOn_data() {
        QTest::addColumn<Sedran::DbSettings::Kind>("kind");
        QTest::addColumn<QString>("how");
        QList<std::pair<const char*, Sedran::DbSettings::Kind>> kinds{
            {"sqlite", Sedran::DbSettings::Kind::Sqlite}};
        if (TestSupport::postgresAvailable())
            kinds.append({"postgres", Sedran::DbSettings::Kind::Postgres});
        for (const auto& [name, kind] : kinds)
            for (const QString& how : {u"保存"_s, u"新单"_s, u"关闭"_s, u"前单"_s})
                QTest::addRow("%s, %s", name, qPrintable(how)) << kind << how;
    }
    void billStoredOnceWhicheverWayTheClerkGoesOn() {
        QFETCH(QString, how);
        MessageCapture capture;
        const int counter = count(u"select i1 from baobiao"_s);
        // 前单 needs a bill before the one whose answer is lost.
        const int before = how == u"前单"_s ? 1 : 0;
        QString earlier;
        if (before) {
            typeSale();
            bill->SpeedButton1Click();
            earlier = bill->Edit1->text();
            QVERIFY(bill->SpeedButton5Click());
        }
        typeSale(); // adding a line stores a tracked price: the route is taken after it
        const qint64 killed = installation->runningServer();
        QVERIFY(killed != 0);
        TestSupport::CommitBreakerRoute route(*form->SocketConnection1, TestSupport::Cut::AnswerLost);
        QVERIFY(route.isListening());
        route.whenCommitStored([killed] { ::kill(pid_t(killed), SIGKILL); });
        route.through();
        capture.clear();
        bill->SpeedButton1Click();
        QVERIFY2(capture.texts().contains(u"与数据服务器的连接已断开"_s),
                 qPrintable(capture.texts().join(u'|')));
        QVERIFY(bill->SpeedButton1->isEnabled()); // the clerk does not know yet
        QCOMPARE(count(u"select count(distinct 单据号) from shanchaxin"_s), before + 1);
        const QString number = stored(u"select max(单据号) from shanchaxin"_s).toString();

        capture.clear();
        if (how == u"保存"_s)
            bill->SpeedButton1Click();
        else if (how == u"新单"_s)
            QVERIFY(bill->SpeedButton5Click());
        else if (how == u"关闭"_s)
            bill->SpeedButton4Click();
        else
            bill->SpeedButton6Click();
        QCOMPARE(capture.texts(), QStringList{Rules::kLostSaveStoredNote.arg(number)});
        QTRY_VERIFY(installation->runningServer() != 0 && installation->runningServer() != killed);
        int bills = before + 1;
        if (how == u"保存"_s) {
            QCOMPARE(bill->Edit1->text(), number);
            QVERIFY(!bill->SpeedButton1->isEnabled());
        } else if (how == u"新单"_s) {
            // The same goods typed again are a bill of their own.
            capture.clear();
            typeSale();
            bill->SpeedButton1Click();
            QCOMPARE(capture.texts(), QStringList());
            QVERIFY(bill->Edit1->text() != number);
            ++bills;
        } else if (how == u"关闭"_s) {
            QTRY_VERIFY(!bill);
        } else {
            QCOMPARE(bill->Edit1->text(), earlier);
        }

        // Row by row: each bill once, with its stock, its ledger row, its numbers and its attempt.
        QCOMPARE(count(u"select count(distinct 单据号) from shanchaxin"_s), bills);
        QCOMPARE(count(u"select count(*) from shanchaxin"_s), bills);
        QCOMPARE(stored(u"select kushulian from kuchun where 编号 = '101'"_s).toDouble(), 100.0 - 2 * bills);
        QCOMPARE(count(u"select count(*) from kehumin where 客户名称 = '张三'"_s), bills);
        QCOMPARE(count(u"select count(distinct 单据编号) from kehumin"_s), bills);
        QCOMPARE(count(u"select 客户单号 from neibuzenyuan where 姓名 = '张三'"_s), bills);
        QCOMPARE(count(u"select i1 from baobiao"_s), counter + bills);
        QCOMPARE(count(u"select count(*) from baocun"_s), bills);
        QCOMPARE(count(u"select count(*) from baocun b where exists "
                       "(select 1 from shanchaxin s where s.单据号 = b.单据号)"_s),
                 bills);
        QCOMPARE(count(u"select count(*) from kehumin k where not exists "
                       "(select 1 from shanchaxin s where s.单据号 = k.单据编号)"_s),
                 0);
    }
};

KV_WINDOW_TEST(TestKilledAfterCommit)
#include "tst_killedaftercommit.moc"
