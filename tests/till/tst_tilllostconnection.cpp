// The data server goes away while a sale is on the till's screen: the till says so at once in the system's
// words, a save then fails with the same words and stores nothing of the sale, and the sale stays on
// screen with its lines, unsaved; once the server is back, the same sale is saved, once. A connection that
// breaks at the commit leaves the till not knowing whether the sale was stored: the next save asks the
// server first, and a sale stored already is shown saved under its number rather than stored again.

#include "platform/dataset/clientdataset.h"
#include "platform/ui/application.h"
#include "platform/ui/messagecapture.h"
#include "rules/bills/lostsave.h"
#include "svr/schema/connectionfault.h"
#include "tests/runner/testentry.h"
#include "tests/support/commitbreaker.h"
#include "tests/support/owncluster.h"
#include "tests/support/personclick.h"
#include "tests/support/testfiles.h"
#include "tests/till/salesession.h"
#include "tests/till/tillshop.h"
#include "till/core/membercard.h"
#include "till/core/unsavedsale.h"
#include "till/poskaidan.h"

#include <QApplication>
#include <QTest>
#include <optional>

using namespace Tolvin;
using namespace Platform;
using namespace Qt::StringLiterals;
using TestSupport::CommitBreaker;
using TestSupport::Cut;

Q_DECLARE_METATYPE(TestSupport::Cut)

class TestTillLostConnection : public QObject {
    Q_OBJECT
    const Sedran::DbSettings::Kind m_kind;

    // The sale window with two goods rung up (7.00) and `tendered` in the tender box, the receipt printer a
    // file.
    static std::unique_ptr<Tolvin::TForm9> saleOfTwoGoods(TillTest::SaleSession& session,
                                                          const QString& tendered) {
        TestSupport::writeFile(u"Pos.ini"_s, "[printer]\nLPT1=lpt1.bin\n");
        auto window = session.openSaleWindow();
        TillTest::ring(*window, u"1001"_s);
        TillTest::ring(*window, u"6901234567890"_s);
        window->Edit13->setText(tendered);
        return window;
    }

public:
    explicit TestTillLostConnection(Sedran::DbSettings::Kind kind) : m_kind(kind) {}

private slots:
    void saysSoAndStoresNothing() {
        TillTest::SaleSession session(&TillTest::seedShopForSale, m_kind);
        QVERIFY(session.ready());
        auto window = saleOfTwoGoods(session, u"10"_s);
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

    // The connection breaks at the commit, or the server stops there and the wait for its answer ends with
    // the time-out, the sale staying on screen; the server is gone at the next 保存 too: asked first whether
    // the sale was stored, with the server back, the sale is stored once, under the number shown.
    void savedOnceWhateverTheCommitBecame_data() {
        QTest::addColumn<Cut>("cut");
        QTest::addColumn<bool>("lineAdded"); // the cashier rings one more goods item before saving again
        QTest::addColumn<QString>("note");   // the hint line's note about the earlier attempt
        QTest::addColumn<QString>("words");  // the failed save's

        const QString lost = u"与数据服务器的连接已断开"_s;
        const QString silent = u"数据服务器在 4 秒内没有响应, 连接已断开"_s;
        QTest::newRow("stored, its answer lost")
            << Cut::AnswerLost << false << Rules::kLostSaveStoredNote << lost;
        QTest::newRow("stored, a line added since")
            << Cut::AnswerLost << true << Rules::kLostSaveChangedNote << lost;
        QTest::newRow("not stored") << Cut::BeforeCommit << false << QString() << lost;
        QTest::newRow("not stored, a line added since") << Cut::BeforeCommit << true << QString() << lost;
        QTest::newRow("stored, the server silent")
            << Cut::AnswerHeld << false << Rules::kLostSaveStoredNote << silent;
        QTest::newRow("not stored, the server silent") << Cut::CommitHeld << false << QString() << silent;
    }
    void savedOnceWhateverTheCommitBecame() {
        QFETCH(Cut, cut);
        QFETCH(bool, lineAdded);
        QFETCH(QString, note);
        QFETCH(QString, words);
        TillTest::SaleSession session(&TillTest::seedShopForSale, m_kind);
        QVERIFY(session.ready());
        TSocketConnection& connection = *session.main().SocketConnection1;
        connection.Timeout = 4000; // the wait for a silent server, shortened from the shop's 45 s
        CommitBreaker breaker(quint16(connection.Port), cut);
        QVERIFY(breaker.isListening());
        connection.Close();
        connection.Port = breaker.serverPort();
        connection.Open();
        auto window = saleOfTwoGoods(session, u"20"_s);
        const auto stored = [&](const char* sql) { return session.server().scalar(QString::fromUtf8(sql)); };

        MessageCapture capture;
        QTest::keyClick(window->Edit10, Qt::Key_F11);
        QCOMPARE(capture.texts(), QStringList{words});
        QVERIFY(window->SpeedButton1->isEnabled());
        QCOMPARE(window->ClientDataSet1->RecordCount(), 2); // the sale stays on screen
        QCOMPARE(window->Edit6->text(), u"7.00"_s);
        QCOMPARE(stored("select count(*) from shanchaxin").toInt(), TestSupport::committed(cut) ? 2 : 0);
        if (lineAdded)
            TillTest::ring(*window, u"1002"_s);
        // A stored attempt holds the lines of the first 保存; a sale not stored is stored as it is now.
        const int rows = TestSupport::committed(cut) ? 2 : window->ClientDataSet1->RecordCount();

        // The server cannot say whether the sale was stored: nothing is stored again, the sale stays unsaved.
        session.server().stopServing();
        capture.clear();
        window->Edit10->setFocus();
        QTest::keyClick(window->Edit10, Qt::Key_F11);
        QVERIFY2(capture.texts().contains(Rules::kLostSaveUnknownNote.arg(u"与数据服务器的连接已断开"_s)),
                 qPrintable(capture.texts().join(u'|')));
        QVERIFY(window->SpeedButton1->isEnabled());
        QCOMPARE(stored("select count(*) from shanchaxin").toInt(), TestSupport::committed(cut) ? 2 : 0);

        QVERIFY(session.server().serveAgain());
        capture.clear();
        window->Edit10->setFocus();
        QTest::keyClick(window->Edit10, Qt::Key_F11);
        QVERIFY2(!capture.texts().contains(u"与数据服务器的连接已断开"_s),
                 qPrintable(capture.texts().join(u'|')));
        QVERIFY(!window->SpeedButton1->isEnabled());
        QCOMPARE(stored("select count(*) from shanchaxin").toInt(), rows);
        QCOMPARE(stored("select count(distinct 单据号) from shanchaxin").toInt(), 1);
        QCOMPARE(stored("select count(*) from kehumin").toInt(), 1);
        const QString number = stored("select 单据号 from shanchaxin limit 1").toString();
        QCOMPARE(window->Edit1->text(), number);
        QCOMPARE(window->Edit8->text(), stored("select 单号 from shanchaxin limit 1").toString());
        QVERIFY(!TestSupport::readFile(u"lpt1.bin"_s).isEmpty()); // the drawer opened for it
        if (note.isEmpty())
            QVERIFY2(!window->Label12->text().contains(number), qPrintable(window->Label12->text()));
        else
            QVERIFY2(window->Label12->text().contains(note.arg(number)), qPrintable(window->Label12->text()));
        if (cut == Cut::AnswerLost && !lineAdded)
            window->grab().save(session.startDir() + u"/till-lostsave-recovered.png"_s);
    }

    // The sale window with a sale of two goods whose save lost its answer at the commit (stored or not); for
    // a recall, a sale of one goods (1002) parked before. Its connection goes through `route`, armed once the
    // sale is rung up.
    static std::unique_ptr<Tolvin::TForm9> saleWithLostAnswer(TillTest::SaleSession& session,
                                                              TestSupport::CommitBreakerRoute& route,
                                                              bool parkOneFirst) {
        TestSupport::writeFile(u"Pos.ini"_s, "[printer]\nLPT1=lpt1.bin\n");
        auto window = session.openSaleWindow();
        if (parkOneFirst) {
            TillTest::ring(*window, u"1002"_s);
            window->Button12Click();
        }
        TillTest::ring(*window, u"1001"_s);
        TillTest::ring(*window, u"6901234567890"_s);
        window->Edit13->setText(u"20"_s);
        route.through();
        MessageCapture capture;
        window->Edit10->setFocus();
        QTest::keyClick(window->Edit10, Qt::Key_F11);
        if (capture.texts() != QStringList{u"与数据服务器的连接已断开"_s})
            qWarning() << capture.texts();
        return window;
    }
    // 新单, 关闭 or a recall of the parked sale: what leaves the sale on screen.
    static void leaveSale(Tolvin::TForm9& window, const QString& how, TillTest::SaleSession& session) {
        if (how == u"新单"_s)
            window.SpeedButton5->click();
        else if (how == u"关闭"_s)
            window.SpeedButton4->click();
        else
            window.RecallSuspendedSale(
                session.server().scalar(u"select max(挂单单号) from kuadan"_s).toLongLong());
    }

    // After a save whose answer was lost, 新单, 关闭 and a recall ask the server first and say what it found.
    // Stored: said with its number, no question whether to give it up (it is not unsaved), no drawer; the
    // sale goes, and a new sale is a sale of its own, stored under its own number with the drawer. Not
    // stored: the question says so, and the sale kept is stored once.
    void lostSaleSettledBeforeItLeaves_data() {
        QTest::addColumn<Cut>("cut");
        QTest::addColumn<QString>("how");
        for (const QString& how : {u"新单"_s, u"关闭"_s, u"取单"_s}) {
            QTest::addRow("%s, stored", qPrintable(how)) << Cut::AnswerLost << how;
            QTest::addRow("%s, not stored", qPrintable(how)) << Cut::BeforeCommit << how;
        }
    }
    void lostSaleSettledBeforeItLeaves() {
        QFETCH(Cut, cut);
        QFETCH(QString, how);
        TillTest::SaleSession session(&TillTest::seedShopForSale, m_kind);
        QVERIFY(session.ready());
        TestSupport::CommitBreakerRoute route(*session.main().SocketConnection1, cut);
        QVERIFY(route.isListening());
        auto window = saleWithLostAnswer(session, route, how == u"取单"_s);
        const auto stored = [&](const QString& sql) { return session.server().scalar(sql); };
        QCOMPARE(stored(u"select count(*) from shanchaxin"_s).toInt(), TestSupport::committed(cut) ? 2 : 0);
        QVERIFY(window->SpeedButton1->isEnabled());

        MessageCapture capture;
        if (TestSupport::committed(cut)) {
            const QString number = stored(u"select 单据号 from shanchaxin limit 1"_s).toString();
            leaveSale(*window, how, session);
            QCOMPARE(capture.texts(), QStringList{Rules::kLostSaveStoredNote.arg(number)});
            QVERIFY(TestSupport::readFile(u"lpt1.bin"_s).isEmpty()); // no drawer for it now
            QCOMPARE(stored(u"select count(*) from shanchaxin"_s).toInt(), 2);
            if (how == u"关闭"_s) {
                QVERIFY(!window->isVisible());
                return;
            }
            // The next sale is its own: unsaved, under another number, stored as rung up.
            QVERIFY(window->SpeedButton1->isEnabled());
            QVERIFY(window->Edit1->text() != number);
            QCOMPARE(window->ClientDataSet1->RecordCount(), how == u"取单"_s ? 1 : 0);
            if (how == u"新单"_s)
                TillTest::ring(*window, u"1002"_s);
            window->Edit13->setText(u"20"_s);
            capture.clear();
            window->Edit10->setFocus();
            QTest::keyClick(window->Edit10, Qt::Key_F11);
            QVERIFY2(capture.texts().isEmpty(), qPrintable(capture.texts().join(u'|')));
            QVERIFY(!window->SpeedButton1->isEnabled());
            QCOMPARE(stored(u"select count(distinct 单据号) from shanchaxin"_s).toInt(), 2);
            QCOMPARE(
                stored(u"select count(*) from shanchaxin where 单据号 = '%1'"_s.arg(window->Edit1->text()))
                    .toInt(),
                1);
            QVERIFY(!TestSupport::readFile(u"lpt1.bin"_s).isEmpty()); // the drawer, for the sale stored now
            return;
        }
        // Not stored: the question says so; kept, the sale is stored once.
        const QString question = Rules::questionAfterLostSave({}, kDropUnsavedSaleQuestion);
        capture.answers << IdNo;
        leaveSale(*window, how, session);
        QCOMPARE(capture.texts(), QStringList{question});
        QVERIFY(window->isVisible());
        QCOMPARE(window->ClientDataSet1->RecordCount(), 2);
        QVERIFY(window->SpeedButton1->isEnabled());
        capture.clear();
        window->Edit10->setFocus();
        QTest::keyClick(window->Edit10, Qt::Key_F11);
        QVERIFY2(capture.texts().isEmpty(), qPrintable(capture.texts().join(u'|')));
        QCOMPARE(stored(u"select count(*) from shanchaxin"_s).toInt(), 2);
        QCOMPARE(stored(u"select count(*) from baocun"_s).toInt(), 1);
        // Stored now, it goes without a word.
        leaveSale(*window, how, session);
        QCOMPARE(capture.texts(), QStringList());
    }

    // After a sale whose save lost its answer, the cashier types the next customer's card: entered (F3, the
    // number, Enter), or F5 pressed over it (a card not opened yet). The card is the next customer's, not a
    // change of that sale: stored, the plain note, then the card taken for the next sale (F5 opens 会员登记
    // for it); not stored, the question says so. No drawer, receipt or bill comes of it.
    void nextCustomersCardAfterALostSale_data() {
        QTest::addColumn<Cut>("cut");
        QTest::addColumn<QString>("card");
        QTest::addColumn<int>("key");
        for (const auto& [card, key] :
             {std::pair{u"8001"_s, int(Qt::Key_Return)}, {u"8003"_s, int(Qt::Key_F5)}}) {
            const char* how = key == Qt::Key_F5 ? "F5" : "Enter";
            QTest::addRow("%s, stored", how) << Cut::AnswerLost << card << key;
            QTest::addRow("%s, not stored", how) << Cut::BeforeCommit << card << key;
        }
    }
    void nextCustomersCardAfterALostSale() {
        QFETCH(Cut, cut);
        QFETCH(QString, card);
        QFETCH(int, key);
        TillTest::SaleSession session(&TillTest::seedShopForSale, m_kind);
        QVERIFY(session.ready());
        TestSupport::CommitBreakerRoute route(*session.main().SocketConnection1, cut);
        QVERIFY(route.isListening());
        auto window = saleWithLostAnswer(session, route, false);
        const auto bills = [&] {
            return session.server().scalar(u"select count(distinct 单据号) from shanchaxin"_s).toInt();
        };
        const int stored = TestSupport::committed(cut) ? 1 : 0;
        QCOMPARE(bills(), stored);

        MessageCapture capture;
        capture.answers << IdYes; // to the question over a sale not stored: the next customer's turn
        QTest::keyClick(window->Edit10, Qt::Key_F3);
        QCOMPARE(QApplication::focusWidget(), window->Edit9);
        QTest::keyClicks(window->Edit9, card);
        QTest::keyClick(window->Edit9, Qt::Key(key));
        if (stored) {
            const QString number =
                session.server().scalar(u"select 单据号 from shanchaxin limit 1"_s).toString();
            QVERIFY2(capture.texts() == QStringList{Rules::kLostSaveStoredNote.arg(number)},
                     qPrintable(capture.texts().join(u'|')));
        } else {
            QCOMPARE(capture.texts(), QStringList{Rules::questionAfterLostSave({}, kCardClearsSaleQuestion)});
        }
        QCOMPARE(window->Edit9->text(), card);
        if (key == Qt::Key_F5) {
            QCOMPARE(capture.dialogs, QStringList{u"Form36"_s});
        } else {
            QCOMPARE(window->Edit2->text(), u"王五"_s); // the card's customer, the next sale's
            QCOMPARE(QApplication::focusWidget(),
                     window->Edit10); // where the next customer's goods are scanned
            QVERIFY(window->SpeedButton1->isEnabled());
            QCOMPARE(window->ClientDataSet1->RecordCount(), 0);
        }
        QVERIFY(TestSupport::readFile(u"lpt1.bin"_s).isEmpty()); // no drawer, no receipt
        QCOMPARE(bills(), stored);
        QCOMPARE(session.server().scalar(u"select count(*) from baocun"_s).toInt(), stored);
    }

    // The server still cannot say what became of the lost save: 新单, 关闭 and a recall say so and keep the
    // sale on screen, unsaved; with the server back, the same command finds it stored and goes on.
    void lostSaleStaysWhileTheServerCannotSay_data() {
        QTest::addColumn<QString>("how");
        for (const QString& how : {u"新单"_s, u"关闭"_s, u"取单"_s})
            QTest::newRow(qPrintable(how)) << how;
    }
    void lostSaleStaysWhileTheServerCannotSay() {
        QFETCH(QString, how);
        TillTest::SaleSession session(&TillTest::seedShopForSale, m_kind);
        QVERIFY(session.ready());
        TestSupport::CommitBreakerRoute route(*session.main().SocketConnection1, Cut::AnswerLost);
        QVERIFY(route.isListening());
        auto window = saleWithLostAnswer(session, route, how == u"取单"_s);
        const QString number = session.server().scalar(u"select 单据号 from shanchaxin limit 1"_s).toString();

        MessageCapture capture;
        session.server().stopServing();
        QTRY_VERIFY(!capture.texts().isEmpty()); // the server gone, said at once
        capture.clear();
        leaveSale(*window, how, session);
        QCOMPARE(capture.texts().size(), 1);
        QVERIFY2(capture.last().text.startsWith(Rules::kLostSaveUnknownNote.section(u'\n', 0, 0)),
                 qPrintable(capture.last().text));
        QVERIFY(window->isVisible());
        QCOMPARE(window->ClientDataSet1->RecordCount(), 2);
        QCOMPARE(window->Edit6->text(), u"7.00"_s);
        QVERIFY(window->SpeedButton1->isEnabled());

        QVERIFY(session.server().serveAgain());
        capture.clear();
        leaveSale(*window, how, session);
        QCOMPARE(capture.texts(), QStringList{Rules::kLostSaveStoredNote.arg(number)});
        QCOMPARE(session.server().scalar(u"select count(*) from shanchaxin"_s).toInt(), 2);
        QCOMPARE(window->isVisible(), how != u"关闭"_s);
    }

    // Two equal sales of one cashier, one after the other: the second's answer lost before the server had
    // its commit. Asked by its attempt, the server says it was not stored (the first, alike in every column
    // and stored a moment before, is another attempt), and 保存 stores it: both are stored.
    void equalSalesAreBothStored() {
        TillTest::SaleSession session(&TillTest::seedShopForSale, m_kind);
        QVERIFY(session.ready());
        TestSupport::CommitBreakerRoute route(*session.main().SocketConnection1, Cut::BeforeCommit);
        QVERIFY(route.isListening());
        TestSupport::writeFile(u"Pos.ini"_s, "[printer]\nLPT1=lpt1.bin\n");
        auto window = session.openSaleWindow();
        MessageCapture capture;
        for (int sale = 0; sale < 2; ++sale) {
            if (sale == 1) {
                window->SpeedButton5->click();
                route.through();
            }
            TillTest::ring(*window, u"1001"_s);
            window->Edit13->setText(u"20"_s);
            window->Edit10->setFocus();
            QTest::keyClick(window->Edit10, Qt::Key_F11);
        }
        QCOMPARE(capture.texts(), QStringList{u"与数据服务器的连接已断开"_s});
        QCOMPARE(session.server().scalar(u"select count(distinct 单据号) from shanchaxin"_s).toInt(), 1);
        capture.clear();
        window->Edit10->setFocus();
        QTest::keyClick(window->Edit10, Qt::Key_F11);
        QVERIFY2(capture.texts().isEmpty(), qPrintable(capture.texts().join(u'|')));
        QVERIFY(!window->SpeedButton1->isEnabled());
        QCOMPARE(session.server().scalar(u"select count(distinct 单据号) from shanchaxin"_s).toInt(), 2);
        QCOMPARE(session.server().scalar(u"select count(*) from shanchaxin"_s).toInt(), 2);
    }

    // An outage while a sale is on screen (the data server gone, or PostgreSQL stopped under it): the
    // cashier clicks another program, the till again, and saves. The failure is said once in the system's
    // words, the till goes on with the sale on screen, unsaved, and stores it once when the outage is over.
    void windowsSwitchedDuringAnOutage_data() {
        QTest::addColumn<bool>("databaseStopped");
        QTest::newRow("data server gone") << false;
        if (m_kind == Sedran::DbSettings::Kind::Postgres)
            QTest::newRow("PostgreSQL stopped") << true;
    }
    void windowsSwitchedDuringAnOutage() {
        QFETCH(bool, databaseStopped);
        // The PostgreSQL stopped is one of the test's own, named to the session for this case only.
        std::unique_ptr<TestSupport::OwnCluster> cluster;
        std::optional<TestSupport::OwnCluster::Named> named;
        if (databaseStopped) {
            KV_START_OWN_CLUSTER(cluster);
            named.emplace(*cluster);
        }
        TillTest::SaleSession session(&TillTest::seedShopForSale, m_kind);
        QVERIFY(session.ready());
        auto window = saleOfTwoGoods(session, u"10"_s);

        MessageCapture capture;
        capture.takesFocus = true; // each box takes the activation from the till, as a real one
        if (databaseStopped)
            QVERIFY(cluster->down());
        else
            session.server().stopServing();
        const QString words =
            databaseStopped ? Sedran::connectionLostMessage() : u"与数据服务器的连接已断开"_s;
        // A server gone is said at once, while nobody asks anything.
        const qsizetype told = databaseStopped ? 0 : 1;
        QTRY_COMPARE(capture.shown.size(), told);

        // Another program, the till again, and 保存.
        QWidget elsewhere;
        elsewhere.resize(200, 100);
        elsewhere.show();
        QVERIFY(TestSupport::personClick(&elsewhere));
        QVERIFY(TestSupport::personClick(window->Edit10));
        QTest::qWait(300); // time for a box that would come
        QCOMPARE(capture.shown.size(), told);
        QTest::keyClick(window->Edit10, Qt::Key_F11);
        QTRY_COMPARE(capture.shown.size(), told + 1);
        QTest::qWait(300); // time for a box that would come again
        QVERIFY2(capture.texts().mid(told) == QStringList{words}, qPrintable(capture.texts().join(u'|')));
        QVERIFY(window->isVisible());
        QTRY_VERIFY(window->isActiveWindow());
        QVERIFY(window->SpeedButton1->isEnabled());
        QCOMPARE(window->ClientDataSet1->RecordCount(), 2);
        QCOMPARE(window->Edit6->text(), u"7.00"_s);

        // The outage is over: nothing of the sale was stored, and it is stored now, once.
        if (databaseStopped) {
            QVERIFY(cluster->up());
            QVERIFY(session.server().reconnect());
        } else {
            QVERIFY(session.server().serveAgain());
        }
        QCOMPARE(session.server().scalar(u"select count(*) from shanchaxin"_s).toInt(), 0);
        capture.clear();
        QTest::keyClick(window->Edit10, Qt::Key_F11);
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        QVERIFY(!window->SpeedButton1->isEnabled());
        QCOMPARE(session.server().scalar(u"select count(*) from shanchaxin"_s).toInt(), 2);
        QCOMPARE(session.server().scalar(u"select count(distinct 单据号) from shanchaxin"_s).toInt(), 1);
    }
};

static int tillLostConnectionMain(int argc, char** argv) {
    Platform::Application app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    return TillTest::RunOnEachDatabase<TestTillLostConnection>(argc, argv);
}
KV_TEST_FUNCTION(tillLostConnectionMain)

#include "tst_tilllostconnection.moc"
