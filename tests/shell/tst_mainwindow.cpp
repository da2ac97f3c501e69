/*
 * Tests the back office main frame TForm1: its title, status panels, counters and connection
 * settings, extensions run for each new frame, the exit question with the close questions of its
 * child windows, and OpenImportQuery, which opens or raises an inquiry child and writes its mode
 * text onto that window's status button. Each test gets a new shown frame from init. cleanup sets
 * FormModeTag to 1 so the frame goes without asking, which the "tag 1" row of closeQuestion
 * confirms. MessageCapture records each box shown and answers it from the answers queued in
 * advance. TForm25 is found through a WindowRegistration or as an open child; TForm54 tracks
 * itself in WindowRegistry.
 */
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/remote/socketconnection.h"
#include "platform/ui/messagecapture.h"
#include "rules/providers/catalogue.h"
#include "tests/runner/windowtest.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenuBar>

namespace Kavrel {

// Stand-ins for the inquiry windows, which live in a later library.
class TForm25 : public QWidget {
    Q_OBJECT
public:
    // Unlike TForm54 it does not call Track, so WindowRegistry::Current finds it only when it was
    // built through a registered factory. Its hidden Button3 only carries the text that
    // OpenImportQuery writes and buttonText reads.
    TForm25() {
        setWindowTitle(QStringLiteral("单据查询"));
        auto* flag = new QPushButton(QStringLiteral("单据状态"), this);
        flag->setObjectName(QStringLiteral("Button3"));
        flag->hide();
    }
};
class TForm54 : public QWidget {
    Q_OBJECT
public:
    // Tracking itself lets WindowRegistry::Current(u"TForm54") find it even though the menu
    // handler in orderInquiryRunsMenuItem builds it with new rather than through a factory.
    TForm54() {
        WindowRegistry::Track(this);
        setWindowTitle(QStringLiteral("订单查询"));
        auto* flag = new QPushButton(QStringLiteral("单据状态"), this);
        // The order inquiry's status button is Button1, while the bill inquiry's is Button3, and
        // OpenImportQuery writes to the one that belongs to each class.
        flag->setObjectName(QStringLiteral("Button1"));
        flag->hide();
    }
};

// A child window with its own close question, answered by the test.
class TChildWithQuestion : public QWidget {
    Q_OBJECT
public:
    // allow is what FormCloseQuery returns when the frame asks this child before closing, and
    // closedAtExit counts the FormClose calls the frame makes once it really closes.
    bool allow = true;
    int closedAtExit = 0;
    Q_INVOKABLE bool FormCloseQuery() { return allow; }
    Q_INVOKABLE void FormClose() { ++closedAtExit; }
};

} // namespace Kavrel

using namespace Kavrel;
using namespace Platform;

namespace {

// Gives an empty string when the window is null or has no button of that name, so a failed lookup
// fails the comparison instead of dereferencing null.
QString buttonText(QWidget* window, const char* name) {
    auto* button = window ? window->findChild<QAbstractButton*>(QLatin1String(name)) : nullptr;
    return button ? button->text() : QString();
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TForm1> form;

private slots:
    // Built from default StartupSettings and shown, so child windows and FormModeTag never carry
    // over from one test to the next.
    void init() {
        form = std::make_unique<TForm1>(StartupSettings{});
        form->show();
    }
    void cleanup() {
        form->FormModeTag = 1; // lets the frame go without a question
        form.reset();
    }

    void frameAndRegisters() {
        QCOMPARE(form->windowTitle(), u"Venkor进销存管理系统 v11.05"_qs);
        // The global Form1() hands back the frame made in init.
        QCOMPARE(Form1(), form.get());
        QCOMPARE(form->FormModeTag, 0);
        auto* panel0 = form->findChild<QLabel*>(u"StatusBar1Panel0"_qs);
        QVERIFY(panel0);
        // Panel 0 holds the fixed operator label, and panel 1 holds the name given to
        // SetCurrentOperator, which starts empty.
        QCOMPARE(panel0->text(), u"当前操作员："_qs);
        QCOMPARE(form->CurrentOperator(), QString());
        QCOMPARE(form->StatusNotePanel(), QString());
        form->SetCurrentOperator(u"管理员"_qs);
        QCOMPARE(form->findChild<QLabel*>(u"StatusBar1Panel1"_qs)->text(), u"管理员"_qs);
        QVERIFY(form->Button1->isHidden());
        QCOMPARE(form->BillNumberRegister(), u"2009072700034"_qs);
        QCOMPARE(form->SocketConnection1->ServerName, u"Sedran.comtest"_qs);
        QCOMPARE(form->SocketConnection1->ServerGUID, u"{840AC7B9-A2D7-4755-BEB9-B11C9B046763}"_qs);
        QCOMPARE(form->SocketConnection1->Host, u"127.0.0.1"_qs);
        // Building the frame sets the connection's server, GUID and host but does not connect.
        QVERIFY(!form->SocketConnection1->Connected());
        QCOMPARE(form->ClientDataSet2->ProviderName, Rules::Providers::kCounters);
        QCOMPARE(form->ClientDataSet1->ProviderName, Rules::Providers::kRights);
    }

    void extensionsRunForEveryMainWindow() {
        auto runs = std::make_shared<int>(0); // the extension stays registered for later windows
        // The callback runs on each TForm1 built after registration, so it runs for second but not
        // for the frame made in init.
        TForm1::RegisterExtension([runs](TForm1& frame) {
            ++*runs;
            frame.MainMenu1->addMenu(u"系统维护"_qs)->setObjectName(u"N1"_qs);
        });
        TForm1 second{StartupSettings{}};
        QCOMPARE(*runs, 1);
        QVERIFY(second.MainMenu1->findChild<QMenu*>(u"N1"_qs));
        QVERIFY(!form->MainMenu1->findChild<QMenu*>(u"N1"_qs)); // made before the registration
    }

    // Only tag 1 skips the question. Tags 0, 88 and -1 each ask once and the answer decides, so
    // Yes closes and No keeps the frame open.
    void closeQuestion_data() {
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("questions");
        QTest::newRow("yes closes") << 0 << int(IdYes) << true << 1;
        QTest::newRow("no stays") << 0 << int(IdNo) << false << 1;
        QTest::newRow("tag 1 closes without asking") << 1 << int(IdNo) << true << 0;
        QTest::newRow("another code asks") << 88 << int(IdNo) << false << 1;
        QTest::newRow("negative code asks") << -1 << int(IdYes) << true << 1;
    }
    void closeQuestion() {
        QFETCH(int, tag);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(int, questions);
        MessageCapture capture;
        capture.answers << answer;
        form->FormModeTag = tag;
        // close() reports whether the frame went, and its visibility must agree with that result.
        QCOMPARE(form->close(), closes);
        QCOMPARE(capture.shown.size(), questions);
        if (questions) {
            QCOMPARE(capture.last().text, u"确实要退出系统吗?"_qs);
            QCOMPARE(capture.last().title, u"提示信息"_qs);
            QCOMPARE(capture.last().buttons(), int(MbYesNo));
        }
        QCOMPARE(form->isVisible(), !closes);
    }

    // Children are asked first, and one refusal stops the close before the exit question. So no
    // box appears and both children stay.
    void refusingChildKeepsFrameWithoutQuestion() {
        auto* first = new TChildWithQuestion;
        auto* second = new TChildWithQuestion;
        form->ShowChild(first);
        form->ShowChild(second);
        second->allow = false;
        MessageCapture capture;
        // The one queued Yes is used only by the second close, because the first close shows no
        // box.
        capture.answers << IdYes;
        QVERIFY(!form->close());
        QVERIFY(capture.shown.isEmpty());
        QCOMPARE(form->ChildWindows().size(), 2);

        second->allow = true;
        QVERIFY(form->close());
        QCOMPARE(capture.texts(), QStringList{u"确实要退出系统吗?"_qs});
        // Once the question is answered Yes, every child gets FormClose exactly once.
        QCOMPARE(first->closedAtExit, 1);
        QCOMPARE(second->closedAtExit, 1);
    }

    // Children are told FormClose only after a Yes, so answering No leaves the child open and
    // uncounted.
    void noAnswerKeepsChildrenOpen() {
        auto* child = new TChildWithQuestion;
        form->ShowChild(child);
        MessageCapture capture;
        capture.answers << IdNo;
        QVERIFY(!form->close());
        QCOMPARE(child->closedAtExit, 0);
        QCOMPARE(form->ChildWindows(), QList<QWidget*>{child});
    }

    void billInquiryOpenedOnceAndSwitched() {
        // The registration puts a TForm25 factory in place for this scope, and OpenImportQuery
        // creates the inquiry through it when none is open.
        const WindowRegistration<TForm25> registration;
        form->OpenImportQuery(u"新单引入单据"_qs);
        auto* inquiry = WindowRegistry::Current<TForm25>();
        QVERIFY(inquiry);
        QCOMPARE(form->ChildWindows(), QList<QWidget*>{inquiry});
        QCOMPARE(buttonText(inquiry, "Button3"), u"新单引入单据"_qs);

        auto* other = new QWidget;
        other->setWindowTitle(u"销售单"_qs);
        form->ShowChild(other);
        // With another child active, the call reuses the existing inquiry instead of opening a
        // second one. It rewrites the button text and makes the inquiry active.
        form->OpenImportQuery(u"引入查看单据"_qs);
        QCOMPARE(form->ChildWindows().size(), 2);
        QCOMPARE(buttonText(inquiry, "Button3"), u"引入查看单据"_qs);
        QCOMPARE(form->MdiArea->activeSubWindow()->widget(), inquiry);
    }

    void billInquiryFromMenuSwitchedToImport() {
        auto* fromMenu = new TForm25;
        form->ShowChild(fromMenu);
        // A TForm25 opened directly, with no factory registered, is reused and switched to the
        // import text.
        form->OpenImportQuery(u"新单引入单据"_qs);
        QCOMPARE(form->ChildWindows(), QList<QWidget*>{fromMenu});
        QCOMPARE(buttonText(fromMenu, "Button3"), u"新单引入单据"_qs);
    }

    void orderInquiryRunsMenuItem() {
        auto* menu = form->MainMenu1->addMenu(u"查询统计"_qs);
        auto* item = menu->addAction(u"订单查询"_qs);
        item->setObjectName(u"N75"_qs);
        // OpenImportQuery with 订单查询 triggers menu item N75. This handler plays that item: it sets
        // tag 75, then raises an open order inquiry or shows a new one.
        QObject::connect(item, &QAction::triggered, form.get(), [this] {
            form->FormModeTag = 75;
            if (QWidget* open = form->FindChildByCaption(u"订单查询"_qs))
                form->RaiseChild(open);
            else
                form->ShowChild(new TForm54);
        });
        form->OpenImportQuery(u"订单查询"_qs);
        QCOMPARE(form->FormModeTag, 75);
        auto* order = WindowRegistry::Current(u"TForm54"_qs);
        QVERIFY(order);
        QCOMPARE(buttonText(order, "Button1"), u"订单查询"_qs);

        // Resetting the text and clearing the tag shows that the second call writes both again
        // even though the handler only raises.
        order->findChild<QAbstractButton*>(u"Button1"_qs)->setText(u"单据状态"_qs);
        form->FormModeTag = 0;
        form->OpenImportQuery(u"订单查询"_qs); // raised, not created again, and switched all the same
        QCOMPARE(form->ChildWindows(), QList<QWidget*>{order});
        QCOMPARE(form->FormModeTag, 75);
        QCOMPARE(buttonText(order, "Button1"), u"订单查询"_qs);
    }

    // With no N75 item, the call still sets FormModeTag to 75 but opens nothing.
    void orderInquiryWithoutMenuWritesCode() {
        form->OpenImportQuery(u"订单查询"_qs);
        QCOMPARE(form->FormModeTag, 75);
        QVERIFY(form->ChildWindows().isEmpty());
    }

    void otherModeDoesNothing() {
        const WindowRegistration<TForm25> registration;
        // At mode 3 the call does nothing even with a factory registered. The other tests call it
        // at mode 0.
        form->FormModeTag = 3;
        form->OpenImportQuery(u"单据查询"_qs);
        QVERIFY(form->ChildWindows().isEmpty());
        QCOMPARE(form->FormModeTag, 3);
    }

    void minimisedChildStaysMinimisedWhenRaised() {
        auto* child = new QWidget;
        child->setWindowTitle(u"单据查询"_qs);
        form->ShowChild(child);
        // ShowChild wraps the child in a QMdiSubWindow, so its parent widget is that subwindow.
        auto* sub = qobject_cast<QMdiSubWindow*>(child->parentWidget());
        sub->showMinimized();
        // A second child takes the focus, so RaiseChild has to switch the active subwindow back.
        form->ShowChild(new QWidget);
        form->RaiseChild(form->FindChildByCaption(u"单据查询"_qs));
        QVERIFY(sub->isMinimized());
        QCOMPARE(form->MdiArea->activeSubWindow(), sub);
    }
};

KV_WINDOW_TEST(TestMainWindow)
#include "tst_mainwindow.moc"
