// A call that waits long for the data server says so over the windows, counting the seconds, until the
// wait ends however it ends: the answer, a lost connection, the time-out; a quick answer shows nothing.

#include "platform/dataset/dataerror.h"
#include "platform/remote/socketconnection.h"
#include "rules/providers/catalogue.h"
#include "tests/runner/windowtest.h"
#include "tests/support/scriptedserver.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace Platform;

namespace ServerWait {

enum class Ending { Quick, Answer, Loss, TimeOut };

QList<QWidget*> notices() {
    QList<QWidget*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == u"ServerWaitNotice")
            found << widget;
    return found;
}

QLabel* shownNotice() {
    for (QWidget* widget : notices())
        if (widget->isVisible())
            return qobject_cast<QLabel*>(widget);
    return nullptr;
}

// The seconds a notice's text tells, -1 for another text.
int secondsOf(const QString& text) {
    static const QRegularExpression notice(u"^正在等待数据服务器响应，请稍候…（已等待 (\\d+) 秒）$"_s);
    const QRegularExpressionMatch match = notice.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// What the test sees while the call waits.
struct DuringTheWait {
    QStringList texts; // each text the notice showed, in turn
    QRect place;
    bool waitCursor = false;
    bool windowActive = false;
    bool counted = false; // as many texts as the test waited for
};

} // namespace ServerWait

using namespace ServerWait;
Q_DECLARE_METATYPE(ServerWait::Ending)

class TstServerWait : public QObject {
    Q_OBJECT
private slots:
    void aLongWaitIsShownUntilItEnds_data() {
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<QString>("error");
        QTest::newRow("quick answer") << Ending::Quick << QString();
        QTest::newRow("answer after two seconds") << Ending::Answer << QString();
        QTest::newRow("connection lost") << Ending::Loss << u"与数据服务器的连接已断开"_s;
        QTest::newRow("time-out") << Ending::TimeOut << u"数据服务器在 3 秒内没有响应, 连接已断开"_s;
    }

    void aLongWaitIsShownUntilItEnds() {
        QFETCH(Ending, ending);
        QFETCH(QString, error);
        QTcpSocket* held = nullptr;
        QCborMap heldRequest;
        TestSupport::ScriptedServer server([&](const QCborMap& r, QTcpSocket* socket) {
            if (TestSupport::isHello(r) || ending == Ending::Quick)
                return TestSupport::ok(r);
            held = socket;
            heldRequest = r;
            return QCborMap();
        });
        TSocketConnection connection;
        connection.Port = server.serverPort();
        connection.Timeout = ending == Ending::TimeOut ? 3000 : 60000;
        connection.Open();
        QWidget window;
        window.resize(600, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        DuringTheWait seen;
        if (ending != Ending::Quick)
            QTimer::singleShot(0, &window, [&] { // inside the call's wait
                const qsizetype texts =
                    ending == Ending::Answer ? 2 : 1; // the answer waits for one more second
                seen.counted = QTest::qWaitFor(
                    [&] {
                        if (const QLabel* notice = shownNotice();
                            notice && !seen.texts.contains(notice->text())) {
                            seen.texts << notice->text();
                            seen.place = notice->frameGeometry();
                            seen.waitCursor = QGuiApplication::overrideCursor() &&
                                              QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
                            seen.windowActive = QApplication::activeWindow() == &window;
                        }
                        return seen.texts.size() >= texts;
                    },
                    20000);
                if (ending == Ending::Answer && held)
                    held->write(Wire::encodeFrame(TestSupport::ok(heldRequest)));
                if (ending == Ending::Loss && held)
                    held->disconnectFromHost();
            });
        QString failure;
        try {
            connection.fetch(Rules::Providers::kGoods, u"select * from kuchun"_s, {});
        } catch (const DataError& e) {
            failure = e.message();
        }
        QCOMPARE(failure, error);

        if (ending == Ending::Quick) {
            QVERIFY(seen.texts.isEmpty());
        } else {
            QVERIFY(seen.counted);
            QVERIFY2(secondsOf(seen.texts.first()) >= 2, qPrintable(seen.texts.first()));
            if (ending == Ending::Answer) // counting up each second
                QCOMPARE(secondsOf(seen.texts.last()), secondsOf(seen.texts.first()) + 1);
            QVERIFY(seen.waitCursor);
            QVERIFY(seen.windowActive); // the window keeps the keyboard
            QVERIFY2((seen.place.center() - window.frameGeometry().center()).manhattanLength() <= 2,
                     "centred over the window");
        }
        // Gone the moment the call returns, and the cursor with it.
        QVERIFY(notices().isEmpty());
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

KV_WINDOW_TEST(TstServerWait)
#include "tst_serverwait.moc"
