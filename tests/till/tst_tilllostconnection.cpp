// The data server goes away while a sale is on the till's screen: the till says so at once in the system's
// words, a save then fails with the same words and stores nothing of the sale, and the sale stays on
// screen with its lines, unsaved; once the server is back, the same sale is saved, once.

#include "platform/dataset/clientdataset.h"
#include "platform/ui/application.h"
#include "platform/ui/messagecapture.h"
#include "tests/runner/testentry.h"
#include "tests/support/testfiles.h"
#include "tests/till/salesession.h"
#include "tests/till/tillshop.h"
#include "till/poskaidan.h"

#include <QApplication>
#include <QTest>

using namespace Tolvin;
using namespace Platform;
using namespace Qt::StringLiterals;

class TestTillLostConnection : public QObject {
    Q_OBJECT

private slots:
    void saysSoAndStoresNothing() {
        TillTest::SaleSession session(&TillTest::seedShopForSale);
        QVERIFY(session.ready());
        TestSupport::writeFile(u"Pos.ini"_s, "[printer]\nLPT1=lpt1.bin\n");
        auto window = session.openSaleWindow();
        TillTest::ring(*window, u"1001"_s);
        TillTest::ring(*window, u"6901234567890"_s);
        window->Edit13->setText(u"10"_s);
        const QVariant counter = session.server().scalar(u"select i14 from baobiao"_s);

        MessageCapture capture;
        session.server().stopServing();
        // Said at once, while nobody asked anything of the server.
        QTRY_COMPARE(capture.texts(), QStringList{u"与数据服务器的连接已断开"_s});
        QCOMPARE(capture.last().title, kInfoTitle);
        QCOMPARE(capture.last().icon(), int(MbIconWarning));

        // 保存 fails with the same words; the sale stays on screen, unsaved, and nothing of it is stored.
        capture.clear();
        window->Edit10->setFocus();
        QTest::keyClick(window->Edit10, Qt::Key_F11);
        QCOMPARE(capture.texts(), QStringList{u"与数据服务器的连接已断开"_s});
        QCOMPARE(capture.last().title, kInfoTitle);
        QVERIFY(window->SpeedButton1->isEnabled());
        QCOMPARE(window->ClientDataSet1->RecordCount(), 2);
        QCOMPARE(window->Edit6->text(), u"7.00"_s);
        QCOMPARE(session.server().scalar(u"select i14 from baobiao"_s), counter);
        for (const char* table : {"shanchaxin", "kehumin", "vipminxi", "kehuchaxin"})
            QCOMPARE(session.server().scalar(u"select count(*) from "_s + QString::fromLatin1(table)).toInt(),
                     0);
        QVERIFY(TestSupport::readFile(u"lpt1.bin"_s).isEmpty()); // no drawer opened for it

        // The server is back: the same sale is saved, once.
        QVERIFY(session.server().serveAgain());
        capture.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
        QVERIFY2(!capture.texts().contains(u"与数据服务器的连接已断开"_s),
                 qPrintable(capture.texts().join(u'|')));
        QVERIFY(!window->SpeedButton1->isEnabled());
        QCOMPARE(session.server().scalar(u"select i14 from baobiao"_s).toLongLong(),
                 counter.toLongLong() + 1);
        QCOMPARE(session.server().scalar(u"select count(*) from shanchaxin"_s).toInt(), 2);
        QCOMPARE(session.server().scalar(u"select count(distinct 单据号) from shanchaxin"_s).toInt(), 1);
    }
};

static int tillLostConnectionMain(int argc, char** argv) {
    Platform::Application app(argc, argv);
    TestTillLostConnection test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
KV_TEST_FUNCTION(tillLostConnectionMain)

#include "tst_tilllostconnection.moc"
