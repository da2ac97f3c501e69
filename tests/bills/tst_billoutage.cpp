// An outage under the back office with a 销售单 open (the data server gone, or its PostgreSQL stopped):
// the clerk clicks another window of the program, then another program, then the bill again, and saves.
// Each failure is said once, in the system's words, the program goes on with every window open, and the
// bill stays on screen, unsaved, to be stored once when the outage is over.

#include "backoffice/bills/linwupin.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/messagecapture.h"
#include "svr/schema/connectionfault.h"
#include "tests/masterdata/masterfixture.h"
#include "tests/runner/windowtest.h"
#include "tests/support/owncluster.h"
#include "tests/support/personclick.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <optional>

using namespace Qt::StringLiterals;
using namespace Kavrel;
using Platform::MessageCapture;

namespace {

enum class Outage {
    ServerGone,      // the data server's process ended
    DatabaseStopped, // PostgreSQL stopped under the data server
};

} // namespace

Q_DECLARE_METATYPE(Outage)

class TestBillOutage : public QObject {
    Q_OBJECT
    QTemporaryDir workDir;
    QString startDir;

private slots:
    void initTestCase() {
        startDir = QDir::currentPath();
        QDir::setCurrent(workDir.path()); // the settings file the bill window keeps is written here
    }
    void cleanupTestCase() { QDir::setCurrent(startDir); }

    void windowsSwitchedAndSavedDuringAnOutage_data() {
        QTest::addColumn<Sedran::DbSettings::Kind>("kind");
        QTest::addColumn<Outage>("outage");
        QTest::addColumn<QString>("words");
        const QString serverGone = u"与数据服务器的连接已断开"_s;
        QTest::newRow("SQLite, data server gone")
            << Sedran::DbSettings::Kind::Sqlite << Outage::ServerGone << serverGone;
        if (!TestSupport::postgresAvailable())
            return;
        QTest::newRow("PostgreSQL, data server gone")
            << Sedran::DbSettings::Kind::Postgres << Outage::ServerGone << serverGone;
        QTest::newRow("PostgreSQL stopped") << Sedran::DbSettings::Kind::Postgres << Outage::DatabaseStopped
                                            << Sedran::connectionLostMessage();
    }
    void windowsSwitchedAndSavedDuringAnOutage() {
        QFETCH(Sedran::DbSettings::Kind, kind);
        QFETCH(Outage, outage);
        QFETCH(QString, words);
        // A PostgreSQL stopped by the test is one of its own, named to the fixtures for this case only.
        std::unique_ptr<TestSupport::OwnCluster> cluster;
        std::optional<TestSupport::OwnCluster::Named> named;
        if (outage == Outage::DatabaseStopped) {
            KV_START_OWN_CLUSTER(cluster);
            named.emplace(*cluster);
        }
        MasterFixture fx;
        const auto stopFixture = qScopeGuard([&] { fx.stop(); });
        QVERIFY(fx.start(u"billoutage"_s, kind));
        fx.form->SetCurrentOperator(u"管理员"_s);
        fx.sql(u"delete from chancu"_s);
        fx.sql(u"insert into chancu (仓库名称) values ('总仓')"_s);
        fx.sql(u"insert into neibuzenyuan (编号, 姓名, 拼音码, 业务员, 客户单号, F5) "
               "values ('K1', '张三', 'zs', '李四', 4, 0)"_s);
        fx.sql(
            u"insert into kuchun (编号, 名称, 单位, 条码, 类别, 拼音码, 最近销价, 最近进价, 进货均价, 单价, "
            "kushulian) values ('101', '可乐', '瓶', '6901', '饮料', '101', 3.5, 2.0, 2.5, 3.5, 30)"_s);
        fx.form->resize(1024, 768);
        fx.form->show();
        QVERIFY(QTest::qWaitForWindowActive(fx.form.get()));

        // A 销售单 of one 可乐 to 张三, unsaved, and the navigation window beside it.
        fx.form->FormModeTag = 1;
        QPointer<TForm9> bill = qobject_cast<TForm9*>(CreateChild(*fx.form, u"TForm9"_s));
        QVERIFY(bill);
        bill->Edit2->setText(u"张三"_s);
        bill->Edit3->setText(u"可乐"_s);
        QVERIFY(bill->ClientDataSet2->Locate(u"名称"_s, u"可乐"_s));
        bill->DBGrid2DblClick();
        QCOMPARE(bill->ClientDataSet1->RecordCount(), 1);
        QPointer<QWidget> navigation = CreateChild(*fx.form, u"TForm2"_s);
        QVERIFY(navigation);
        const int children = fx.form->MdiArea->subWindowList().size();

        switch (outage) {
        case Outage::ServerGone:
            fx.server.reset();
            break;
        case Outage::DatabaseStopped:
            QVERIFY(cluster->down());
            break;
        }
        MessageCapture capture;
        capture.takesFocus = true; // each box takes the activation from the back office, as a real one
        // A server gone is said at once, while nobody asks anything.
        const qsizetype told = outage == Outage::ServerGone ? 1 : 0;
        QTRY_COMPARE(capture.shown.size(), told);
        const auto saidOnce = [&capture](const QString& text) {
            QTest::qWait(300); // time for a box that would come again
            return capture.texts().count(text) == 1 && capture.last().kind == Platform::MessageKind::Error;
        };

        // The bill, whose activation reads its column settings: said once, the bill active.
        QVERIFY(TestSupport::personClick(bill->Edit3));
        QTRY_COMPARE(capture.shown.size(), told + 1);
        QCOMPARE(capture.last().text, words);
        QTRY_COMPARE(fx.form->MdiArea->activeSubWindow(), bill->parentWidget());
        // Another window of the program, another program, and the bill again: nothing more is said.
        QVERIFY(TestSupport::personClick(navigation));
        QWidget elsewhere;
        elsewhere.resize(200, 100);
        elsewhere.show();
        QVERIFY(TestSupport::personClick(&elsewhere));
        QVERIFY(TestSupport::personClick(bill->Edit3));
        QTRY_COMPARE(fx.form->MdiArea->activeSubWindow(), bill->parentWidget());
        QTest::qWait(300);
        QCOMPARE(capture.shown.size(), told + 1);
        // 保存 fails with the words of the outage, said once more; the program goes on with its windows.
        capture.clear();
        QVERIFY(TestSupport::personClick(bill->SpeedButton1));
        QTRY_VERIFY(!capture.shown.isEmpty());
        QVERIFY2(saidOnce(words), qPrintable(capture.texts().join(u'|')));
        QCOMPARE(capture.shown.size(), 1);
        QVERIFY(bill);
        QVERIFY(navigation);
        QCOMPARE(fx.form->MdiArea->subWindowList().size(), children);
        QCOMPARE(fx.form->MdiArea->activeSubWindow(), bill->parentWidget());
        QVERIFY(fx.form->grab().save(QDir(startDir).filePath(u"billoutage.png"_s)));
        QCOMPARE(bill->ClientDataSet1->RecordCount(), 1);
        QVERIFY(bill->SpeedButton1->isEnabled());

        // The outage is over: nothing of the bill was stored, and the same bill is stored, once.
        switch (outage) {
        case Outage::ServerGone:
            fx.server = std::make_unique<TestSupport::LiveServer>(fx.database->settings(), nullptr,
                                                                  quint16(fx.form->SocketConnection1->Port));
            break;
        case Outage::DatabaseStopped: {
            QVERIFY(cluster->up());
            QSqlDatabase own = QSqlDatabase::database(fx.connection); // went with the cluster's stop
            own.close();
            QVERIFY(own.open());
            break;
        }
        }
        QCOMPARE(fx.value(u"select count(*) from shanchaxin"_s).toInt(), 0);
        capture.clear();
        QVERIFY(TestSupport::personClick(bill->SpeedButton1));
        QTRY_VERIFY(!bill->SpeedButton1->isEnabled());
        QCOMPARE(fx.value(u"select count(*) from shanchaxin"_s).toInt(), 1);
    }
};

KV_WINDOW_TEST(TestBillOutage)
#include "tst_billoutage.moc"
