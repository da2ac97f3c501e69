// The back office over the real programs when the data server or the dispatcher goes away mid-session:
// it says so at once in its own words; what was stored stays stored and a list keeps the change it had not
// sent yet; the next request reaches a data server again when the dispatcher is there to start one, and
// fails with the same words while nothing answers.

#include "backoffice/masterdata/partners/gonyinshanshuri.h"
#include "backoffice/masterdata/partners/linchu.h"
#include "backoffice/shell/denlu.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/menu/mainmenu.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/messagecapture.h"
#include "tests/e2e/installation.h"
#include "tests/runner/windowtest.h"
#include "tests/support/tempdatabase.h"

#include <QDir>
#include <QSqlQuery>
#include <QToolButton>

#include <csignal>
#include <sys/types.h>

using namespace Qt::StringLiterals;
using namespace Kavrel;
using namespace Platform;

namespace {

const QString kLost = u"与数据服务器的连接已断开"_s;

enum class Goes { Server, Dispatcher };

// The supplier's name as the database holds it; empty when there is no such supplier.
QString storedSupplier(const TestSupport::TempDatabase& database, const QString& code) {
    QString name;
    {
        QSqlDatabase db = database.connect(u"check"_s);
        QSqlQuery query(db);
        query.prepare(u"select 供应商名称 from gonyinshan where 供应商编号 = ?"_s);
        query.addBindValue(code);
        if (query.exec() && query.next())
            name = query.value(0).toString();
    }
    QSqlDatabase::removeDatabase(u"check"_s);
    return name;
}

// The supplier box filled in as the person would.
TForm4& fillSupplierBox(QDialog& dialog, const QString& code, const QString& name) {
    auto& box = static_cast<TForm4&>(dialog);
    box.SetInputText(u"供应商编号"_s, code);
    box.SetInputText(u"供应商名称"_s, name);
    return box;
}

} // namespace

Q_DECLARE_METATYPE(Goes)

class TestLostConnection : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::TempDatabase> database;
    std::unique_ptr<E2e::Installation> installation;
    QString previousDir;

private slots:
    void init() {
        database = TestSupport::TempDatabase::create(Sedran::DbSettings::Kind::Sqlite);
        installation = std::make_unique<E2e::Installation>();
        installation->useDatabase(database->settings());
        QVERIFY(installation->registerServer());
        QVERIFY(installation->startDispatcher());
        previousDir = QDir::currentPath();
        QDir::setCurrent(installation->path());
    }

    void cleanup() {
        QDir::setCurrent(previousDir);
        installation.reset();
        database.reset();
    }

    void saysSoAndLosesNothing_data() {
        QTest::addColumn<Goes>("goes");
        QTest::newRow("the data server ends") << Goes::Server;
        QTest::newRow("the dispatcher ends") << Goes::Dispatcher;
    }

    void saysSoAndLosesNothing() {
        QFETCH(Goes, goes);
        StartupSettings settings;
        settings.host = u"127.0.0.1"_s;
        settings.port = installation->port();
        auto form = std::make_unique<TForm1>(settings);
        MessageCapture capture;
        capture.onDialog = [](QDialog& dialog) {
            auto& login = static_cast<TForm15&>(dialog);
            login.Edit1->setText(TestSupport::kAdminPassword);
            QTest::mouseClick(login.BitBtn1, Qt::LeftButton);
        };
        QVERIFY(form->FormCreate());
        form->show();

        // A supplier stored through its box, then deleted in the list but not sent.
        MainMenu::Of(*form)->Item(u"N7"_s)->trigger();
        auto* list = qobject_cast<TForm3*>(form->FindChildByCaption(u"供应商资料"_s));
        QVERIFY(list);
        capture.onDialog = [](QDialog& dialog) {
            QVERIFY(fillSupplierBox(dialog, u"LOST1"_s, u"断线商贸"_s).Save());
            dialog.reject();
        };
        list->SpeedButton1Click();
        QCOMPARE(storedSupplier(*database, u"LOST1"_s), u"断线商贸"_s);
        QVERIFY(list->ClientDataSet1->Locate(u"供应商编号"_s, u"LOST1"_s));
        capture.answers << IdYes;
        list->SpeedButton5Click();
        QCOMPARE(list->ClientDataSet1->ChangeCount(), 1);
        QVERIFY2(capture.unanswered == 0, qPrintable(capture.texts().join(u'|')));
        capture.clear();

        const qint64 server = installation->runningServer();
        QVERIFY(server != 0);
        if (goes == Goes::Server)
            ::kill(pid_t(server), SIGKILL);
        else
            installation->stopDispatcher();

        // Said at once, while nobody asked anything of the server.
        QTRY_COMPARE(capture.texts(), QStringList{kLost});
        QCOMPARE(capture.last().title, kInfoTitle);
        QVERIFY(!form->SocketConnection1->Connected());

        if (goes == Goes::Server) {
            // The dispatcher is still there and starts a new data server: the next save reaches it and
            // stores what the list kept, and a new record's box saves too.
            capture.clear();
            QTest::mouseClick(list->SpeedButton3, Qt::LeftButton);
            QVERIFY2(capture.texts().isEmpty(), qPrintable(capture.texts().join(u'|')));
            QVERIFY(form->SocketConnection1->Connected());
            QCOMPARE(list->ClientDataSet1->ChangeCount(), 0);
            QVERIFY(storedSupplier(*database, u"LOST1"_s).isEmpty());
            capture.onDialog = [](QDialog& dialog) {
                QVERIFY(fillSupplierBox(dialog, u"LOST2"_s, u"重连商贸"_s).Save());
                dialog.reject();
            };
            list->SpeedButton1Click();
            QCOMPARE(storedSupplier(*database, u"LOST2"_s), u"重连商贸"_s);
            capture.clear();
            capture.answers << IdYes;
            QVERIFY(form->close());
            QCOMPARE(capture.texts(), QStringList{u"确实要退出系统吗?"_s});
            form.reset();
            return;
        }

        // With nothing to reach, 保 存 fails with the same words and keeps the deletion for a later save.
        capture.clear();
        QTest::mouseClick(list->SpeedButton3, Qt::LeftButton);
        QCOMPARE(capture.texts(), QStringList{kLost});
        QCOMPARE(list->ClientDataSet1->ChangeCount(), 1);
        QCOMPARE(storedSupplier(*database, u"LOST1"_s), u"断线商贸"_s);

        // A new record's box keeps what was typed when its save cannot reach the server.
        capture.clear();
        capture.onDialog = [](QDialog& dialog) {
            TForm4& box = fillSupplierBox(dialog, u"LOST2"_s, u"未存商贸"_s);
            QTest::mouseClick(box.Button1, Qt::LeftButton);
            QCOMPARE(box.InputText(u"供应商名称"_s), u"未存商贸"_s);
            dialog.reject();
        };
        list->SpeedButton1Click();
        QCOMPARE(capture.texts(), QStringList{kLost});
        QVERIFY(storedSupplier(*database, u"LOST2"_s).isEmpty());

        // Closing asks about the unsent deletion, then whether to end; nothing else is said.
        capture.clear();
        capture.answers << IdYes << IdYes;
        QVERIFY(form->close());
        QCOMPARE(capture.texts(), (QStringList{u"数据已修改未保存退出吗?"_s, u"确实要退出系统吗?"_s}));
        form.reset();
        if (goes == Goes::Dispatcher)
            QVERIFY2(E2e::processEnds(server, 5000), "the data server outlived its dispatcher's client");
    }
};

KV_WINDOW_TEST(TestLostConnection)
#include "tst_lostconnection.moc"
