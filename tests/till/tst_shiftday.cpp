// A day at the till as two cashiers play it: 收银员 opens with 100.00 in the drawer, sells for cash with
// change, with the exact amount, on a member's card (his discount, points and a gift for points), again on
// that card after the office recharged it, parks a sale and recalls it, reprints a receipt, pays back a
// return, and hands over to 张三, who sells twice and hands over in turn. What each reads afterwards is one
// table: the hand-over window, its slip and the receipts on the printer port, and in the back office
// 前台当班信息, 班别查询, 会员明细 with the card, and 日销售汇总. Then a sale stored on the cashier's other
// till while his hand-over window is open.

#include "backoffice/inquiries/core/periodsummary.h"
#include "backoffice/inquiries/core/shiftinquiry.h"
#include "backoffice/membership/core/journalquery.h"
#include "backoffice/membership/core/recharge.h"
#include "platform/dataset/boundquery.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/dataerror.h"
#include "platform/dataset/declarefields.h"
#include "platform/remote/socketconnection.h"
#include "platform/ui/application.h"
#include "platform/ui/messagecapture.h"
#include "rules/providers/catalogue.h"
#include "tests/runner/testentry.h"
#include "tests/support/testfiles.h"
#include "tests/till/salesession.h"
#include "tests/till/tillshop.h"
#include "till/denlu.h"
#include "till/kuadan.h"
#include "till/posxiaosou.h"
#include "till/qianxian.h"

#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTest>

using namespace Tolvin;
using namespace Platform;
using TillTest::ring;

namespace {

const QString kCashierA = u"收银员"_qs;
const QString kCashierB = u"张三"_qs;

void typeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

void key(TForm9& window, Qt::Key k) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &window, k);
}

// The card as a reader types it: F3 selects the box, the digits replace what it held, Enter takes it.
void swipeCard(TForm9& window, const QString& number) {
    key(window, Qt::Key_F3);
    QTest::keyClicks(window.Edit9, number);
    QTest::keyClick(window.Edit9, Qt::Key_Return);
}

// The login dialog and the opening-cash dialog, answered for a cashier.
std::function<void(QDialog&)> loginAs(const QString& name, const QString& password, const QString& cash) {
    return [=](QDialog& dialog) {
        if (auto* login = qobject_cast<TForm15*>(&dialog)) {
            login->ComboBox1->setCurrentText(name);
            login->Edit1->setText(password);
            QTest::mouseClick(login->BitBtn1, Qt::LeftButton);
        } else if (auto* opening = qobject_cast<TForm3*>(&dialog)) {
            typeInto(opening->Edit1, cash);
            QTest::mouseClick(opening->SpeedButton1, Qt::LeftButton);
        }
    };
}

// The bill number's running part, "SX00003": the date before it is the day of the run.
QString billTail(const QString& billNumber) {
    return billNumber.right(7);
}

} // namespace

class TestShiftDay : public QObject {
    Q_OBJECT
    const Sedran::DbSettings::Kind m_kind;
    std::unique_ptr<TillTest::SaleSession> m_session;
    QHash<QString, QString> m_read; // what each reader was shown, by the table's names
    int m_handovers = 0;

    TForm1& till() { return m_session->main(); }
    AppServer& connection() { return *till().SocketConnection1; }

    // The port's bytes as the printer's code page reads them, line ends as the paper has them.
    static QString portText() {
        QString text = QStringDecoder("GBK").decode(TestSupport::readFile(u"lpt1.bin"_qs));
        return text.remove(u'\r');
    }

    // Tender typed, 保存 (F11) and " Pos打印" (F6): the sale stored, its receipt and the drawer; the bill
    // number's running part.
    QString sell(TForm9& window, const QString& tendered) {
        MessageCapture capture;
        typeInto(window.Edit13, tendered);
        key(window, Qt::Key_F11);
        key(window, Qt::Key_F6);
        // What the till said instead, where it said anything: the comparison shows it.
        return capture.shown.isEmpty() ? billTail(window.Edit1->text()) : capture.texts().join(u'|');
    }

    // 交班 with the counted amount, the slip printed, and the next cashier's login.
    void handOver(const QString& counted, const std::function<void(QDialog&)>& nextLogin,
                  const std::function<void()>& meanwhile = {}) {
        MessageCapture capture;
        capture.answers << IdYes;
        capture.onDialog = [&](QDialog& dialog) {
            auto* handover = qobject_cast<TForm2*>(&dialog);
            if (!handover) {
                nextLogin(dialog);
                return;
            }
            QStringList lines;
            for (QLabel* line : {handover->Label6, handover->Label4, handover->Label7, handover->Label8,
                                 handover->Label9, handover->Label10, handover->Label11})
                lines << line->text();
            m_read.insert(u"交班 %1"_qs.arg(till().CurrentOperator()), lines.join(u' '));
            QVERIFY(handover->grab().save(
                QDir(m_session->startDir()).filePath(u"till_shift_handover%1.png"_qs.arg(++m_handovers))));
            if (meanwhile)
                meanwhile();
            typeInto(handover->Edit1, counted);
            handover->SpeedButton1->click();
        };
        till().Image3Click();
        QCOMPARE(capture.shown.size(), 1);
        QVERIFY2(capture.last().text.endsWith(u"\n实交金额：%1\n\n确实要交班吗?"_qs.arg(counted)),
                 qPrintable(capture.last().text));
    }

    // 前台当班信息: each front-desk operator with an open shift, as the back office lists him.
    QString openShifts() {
        ClientDataSet figures;
        figures.SetRemoteServer(&connection());
        figures.ProviderName = Rules::Providers::kBatchEntry;
        QStringList rows;
        for (const QString& name : {kCashierA, kCashierB}) {
            const QDateTime now = QDateTime::currentDateTime();
            figures.Close();
            figures.Params() = Kavrel::OpenShiftParams(name, now);
            figures.Open();
            if (const auto row = Kavrel::OpenShift(name, Kavrel::ShiftFiguresOf(figures), now))
                rows << u"%1 %2 %3 %4 %5 %6 %7 %8"_qs.arg(row->operatorName)
                            .arg(row->bills)
                            .arg(row->sales)
                            .arg(row->received)
                            .arg(row->returns)
                            .arg(row->paidOut)
                            .arg(row->drawer)
                            .arg(row->due);
        }
        return rows.join(u" | "_qs);
    }

    // The rows of a query, each its columns' texts joined by blanks.
    QString rowsOf(const Platform::BoundQuery& query, const QString& provider = Rules::Providers::kAnySql) {
        ClientDataSet rows;
        rows.SetRemoteServer(&connection());
        rows.ProviderName = provider;
        OpenQuery(rows, query);
        QStringList out;
        ForEachRow(rows, [&] {
            QStringList values;
            for (const Field* field : rows.Fields())
                values << field->AsString();
            out << values.join(u' ');
        });
        return out.join(u" | "_qs);
    }

    // Three days about today: a day that turns while the test runs stays inside.
    Kavrel::ShiftSearch shiftsOfTheDay() const {
        const QDate today = QDate::currentDate();
        return {today.addDays(-1), today.addDays(1), u"操作员"_qs, QString()};
    }

    void readTheBackOffice() {
        const Kavrel::ShiftSearch search = shiftsOfTheDay();
        Platform::BoundQuery finished = Kavrel::FinishedShiftsQuery(search);
        finished.sql.replace(u"Select *"_qs,
                             u"Select 操作员, Pos销售, 实收金额, Pos退货, 实付金额, 应交金额, "
                             "实交金额, 欠交金额, 钱箱金额"_qs);
        m_read.insert(u"班别查询"_qs, rowsOf(finished));
        ClientDataSet sums;
        sums.SetRemoteServer(&connection());
        sums.ProviderName = Rules::Providers::kAnySql;
        OpenQuery(sums, Kavrel::FinishedShiftSumsQuery(search));
        QVariantList values;
        for (const Field* field : sums.Fields())
            values << field->Value();
        m_read.insert(u"班别查询 合计"_qs, Kavrel::ShiftSumPanels(values).join(u' '));

        Platform::BoundQuery journal =
            Kavrel::JournalQuery(search.from, search.to, u"卡号"_qs, u"8001"_qs, Kavrel::kAllBillTypes);
        journal.sql.replace(u"Select *"_qs,
                            u"Select 单据类型, 增加积分, 减少积分, 当前积分, 充值金额, 当前余额"_qs,
                            Qt::CaseInsensitive);
        QStringList journalRows = rowsOf(journal, Rules::Providers::kJournal).split(u" | "_qs);
        journalRows.sort();
        m_read.insert(u"会员明细 8001"_qs, journalRows.join(u" | "_qs));
        m_read.insert(
            u"会员卡 8001"_qs,
            rowsOf({u"select 当前积分, 总积分, 当前余额 from vipcard where 卡号 = ?"_qs, {u"8001"_qs}}));

        const Kavrel::PeriodSummaryMode& daily = Kavrel::periodSummaryMode(80);
        ClientDataSet summary;
        summary.SetRemoteServer(&connection());
        Kavrel::DeclareProcedureParams(summary, {u"@ri1"_qs, u"@ri2"_qs, u"@liexin"_qs});
        Kavrel::SetPeriodSummaryParams(summary, daily, search.from, search.to);
        summary.Open();
        double sales = 0, returns = 0, net = 0;
        ForEachRow(summary, [&] {
            sales += summary.FieldByName(u"Pos销售"_qs)->AsFloat();
            returns += summary.FieldByName(u"Pos退货"_qs)->AsFloat();
            net += summary.FieldByName(u"销售金额"_qs)->AsFloat();
        });
        m_read.insert(u"日销售汇总"_qs, u"%1 %2 %3"_qs.arg(sales).arg(returns).arg(net));
    }

    void readThePort(const QString& recalled) {
        const QString port = portText();
        const auto lineAfter = [&port](const QString& start, const QString& marker) {
            const qsizetype at = port.indexOf(marker, port.indexOf(start));
            return at < 0 ? QString() : port.mid(at, port.indexOf(u'\n', at) - at);
        };
        m_read.insert(u"小票 SX00001"_qs, lineAfter(u"SX00001"_qs, u"来款:"_qs));
        m_read.insert(u"小票 SX00002"_qs, lineAfter(u"SX00002"_qs, u"来款:"_qs));
        m_read.insert(u"小票 SX00003"_qs, lineAfter(u"SX00003"_qs, u"数量:"_qs));
        m_read.insert(u"小票 ST00001"_qs, lineAfter(u"ST00001"_qs, u"实付:"_qs));
        // The receipts of the recalled sale, whatever day its number carries.
        m_read.insert(u"小票 重打"_qs,
                      QString::number(port.count(QRegularExpression(u"单号:\\d{8}"_qs + recalled + u'\n'))));
        m_read.insert(u"交班单 收银员"_qs, lineAfter(u"收银员:收银员"_qs, u"应交金额:"_qs) + u' ' +
                                               lineAfter(u"收银员:收银员"_qs, u"实交金额："_qs));
        m_read.insert(u"交班单 张三"_qs, lineAfter(u"收银员:张三\n打印"_qs, u"应交金额:"_qs));
    }

    void playTheDay() {
        const auto firstLogin = loginAs(kCashierA, TillTest::kCashierPassword, u"100"_qs);
        MessageCapture opening;
        opening.onDialog = firstLogin;
        TForm15 login(till());
        login.show();
        firstLogin(login);
        QCOMPARE(opening.dialogs, QStringList{u"Form3"_qs});

        auto window = m_session->openSaleWindow();
        ring(*window, u"1001"_qs);  // 可乐 3.50
        ring(*window, u"12345"_qs); // 橙汁 6.00
        QCOMPARE(sell(*window, u"20"_qs), u"SX00001"_qs);
        ring(*window, u"1003"_qs); // 芬达 4.00
        QCOMPARE(sell(*window, u"4"_qs), u"SX00002"_qs);
        // 王五's card: his price class and discount, 14 points, and a gift for 100 of his 109.
        swipeCard(*window, u"8001"_qs);
        ring(*window, u"12345"_qs);
        ring(*window, u"1001"_qs);
        {
            MessageCapture gift;
            TillTest::takeFirstGift(gift);
            key(*window, Qt::Key_F7);
        }
        QCOMPARE(sell(*window, u"50"_qs), u"SX00003"_qs);

        const Kavrel::RechargeOutcome recharge = Kavrel::StoreRecharge(
            connection(), {u"8001"_qs, u"100"_qs, QString(), u"经理"_qs, QDateTime::currentDateTime()});
        QVERIFY(recharge.stored);
        swipeCard(*window, u"8001"_qs);
        ring(*window, u"12345"_qs);
        QCOMPARE(sell(*window, u"10"_qs), u"SX00004"_qs);

        // Two 芬达 parked for a customer who went back for his wallet; the next customer is served.
        key(*window, Qt::Key_Return); // the next sale, on no card
        ring(*window, u"1003"_qs);
        ring(*window, u"1003"_qs);
        key(*window, Qt::Key_PageUp);
        ring(*window, u"12345"_qs);
        QCOMPARE(sell(*window, u"6"_qs), u"SX00005"_qs);
        {
            MessageCapture recall;
            recall.onDialog = [](QDialog& dialog) { static_cast<TForm5&>(dialog).DBGrid2DblClick(); };
            key(*window, Qt::Key_PageDown);
        }
        const QString recalled = sell(*window, u"10"_qs);
        QCOMPARE(recalled, u"SX00006"_qs);
        {
            MessageCapture reprint;
            reprint.answers << IdYes;
            key(*window, Qt::Key_F6);
            QCOMPARE(reprint.texts(), QStringList{u"已打印。是否再次打印?"_qs});
        }
        QVERIFY(window->grab().save(QDir(m_session->startDir()).filePath(u"till_shift_sale.png"_qs)));
        window.reset();

        // The first customer brings the 橙汁 back and is paid 6.00.
        auto refund = m_session->openSaleWindow(ReturnMode);
        ring(*refund, u"12345"_qs);
        typeInto(refund->Edit7, u"6"_qs);
        {
            MessageCapture capture;
            key(*refund, Qt::Key_F11);
            key(*refund, Qt::Key_F6);
            QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        }
        QCOMPARE(billTail(refund->Edit1->text()), u"ST00001"_qs);
        refund.reset();

        m_read.insert(u"前台当班信息 交班前"_qs, openShifts());
        handOver(u"140"_qs, loginAs(kCashierB, u"zs"_qs, u"50"_qs));
        QCOMPARE(till().CurrentOperator(), kCashierB);
        m_read.insert(u"前台当班信息 张三当班"_qs, openShifts());

        auto second = m_session->openSaleWindow();
        ring(*second, u"1001"_qs);
        QCOMPARE(sell(*second, u"5"_qs), u"SX00007"_qs);
        ring(*second, u"12345"_qs);
        QCOMPARE(sell(*second, u"10"_qs), u"SX00008"_qs);
        second.reset();
        handOver(u"59.5"_qs, loginAs(kCashierA, TillTest::kCashierPassword, u"0"_qs));
        QCOMPARE(till().CurrentOperator(), kCashierA);

        readTheBackOffice();
        readThePort(recalled);
    }

public:
    explicit TestShiftDay(Sedran::DbSettings::Kind kind) : m_kind(kind) {}

private slots:
    void initTestCase() {
        m_session = std::make_unique<TillTest::SaleSession>(
            [](TillTest::TillServer& server) {
                TillTest::seedShopForSale(server);
                server.exec(u"update vipcard set 是否储值 = ?, 当前余额 = 0 where 卡号 = '8001'"_qs, {true});
            },
            m_kind);
        QVERIFY(m_session->ready());
        TestSupport::writeFile(u"Pos.ini"_qs, (u"[title]\ntitle1=某店\nend1=谢谢\n[printer]\nLPT1="_qs +
                                               QDir::current().filePath(u"lpt1.bin"_qs) + u"\n"_qs)
                                                  .toUtf8());
        try {
            playTheDay();
        } catch (const DataError& e) {
            QFAIL(qPrintable(e.message()));
        }
    }
    void cleanupTestCase() { m_session.reset(); }

    void whatEachReads_data() {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char* reader, const QString& expected) {
            QTest::newRow(reader) << QString::fromUtf8(reader) << expected;
        };
        // 收银员: 9.50 + 4.00 + 14.06 (5.70 and 8.36, the gift free) + 5.70 + 6.00 + 8.00 taken, 6.00
        // paid back, 100.00 in the drawer at the start.
        row("交班 收银员", u"开单张数:7 当班时钱箱金额:100 Pos销售金额:47.26 实收金额:47.26 Pos退货金额:6 "
                           "实付金额:6 应交金额:141.26"_qs);
        row("交班 张三", u"开单张数:2 当班时钱箱金额:50 Pos销售金额:9.5 实收金额:9.5 Pos退货金额:0 "
                         "实付金额:0 应交金额:59.50"_qs);
        row("交班单 收银员", u"应交金额:141.26 实交金额：140"_qs);
        row("交班单 张三", u"应交金额:59.50"_qs);
        row("小票 SX00001", u"来款:20.00        找零:10.50"_qs);
        row("小票 SX00002", u"来款:4.00         找零:0.00"_qs);
        row("小票 SX00003", u"数量:3.00         金额:14.06"_qs);
        row("小票 ST00001", u"实付:6.00"_qs);
        row("小票 重打", u"2"_qs);
        row("前台当班信息 交班前", u"收银员 7 47.26 47.26 6 6 100 141.26"_qs);
        row("前台当班信息 张三当班", u"张三 0 0 0 0 0 50 50.00"_qs);
        row("班别查询", u"收银员 47.26 47.26 6 6 141.26 140 1.26 100 | 张三 9.5 9.5 0 0 59.5 59.5 0 50"_qs);
        row("班别查询 合计", u"Pos销售：56.76 实收金额：56.76 Pos退货：6.00 实付金额：6.00 应交金额：200.76 "
                             "实交金额：199.50 欠交金额：1.26"_qs);
        // 95 points, 14 for SX00003 less 100 for its gift, 100.00 recharged, 5 points for SX00004; the
        // till's sales leave the stored value where the recharge put it.
        // In the order of their texts: the gift's row, SX00003's, SX00004's, the recharge's.
        row("会员明细 8001", u"Pos销售  100 9   | Pos销售 14  109   | Pos销售 5  14   | 充值   9 100 100"_qs);
        row("会员卡 8001", u"14 219 100"_qs);
        row("日销售汇总", u"56.76 6 50.76"_qs);
    }
    void whatEachReads() {
        QFETCH(QString, reader);
        QFETCH(QString, expected);
        QVERIFY2(m_read.contains(reader), qPrintable(reader));
        QCOMPARE(m_read.value(reader), expected);
    }

    // 收银员, back with nothing in the drawer, also stands at a second till, which stores a sale of 10.00
    // while his hand-over window shows 0.00 due: he owes the 10.00, in 班别查询 and on his slip.
    void handOverTakesASaleStoredMeanwhile() {
        QCOMPARE(till().CurrentOperator(), kCashierA);
        QFile::remove(u"lpt1.bin"_qs);
        handOver(u"0"_qs, loginAs(kCashierB, u"zs"_qs, u"0"_qs), [this] {
            QVERIFY(m_session->server().exec(
                u"insert into vipminxi (日期, 单据号, 单据类型, 操作员, 交班, Pos销售, 实收金额, 客户来款, "
                u"找零) "
                "values (?, 'SX99999', 'Pos销售', ?, ?, 10, 10, 10, 0)"_qs,
                {QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_qs), kCashierA, false}));
        });
        QCOMPARE(m_read.value(u"交班 收银员"_qs), u"开单张数:0 当班时钱箱金额:0 Pos销售金额:0 实收金额:0 "
                                                  "Pos退货金额:0 实付金额:0 应交金额:0.00"_qs);
        QCOMPARE(
            rowsOf({u"select Pos销售, 实收金额, 应交金额, 实交金额, 欠交金额 from banbei where 操作员 = ? "
                    "and 钱箱金额 = 0"_qs,
                    {kCashierA}}),
            u"10 10 10 0 10"_qs);
        const QString slip = portText();
        QVERIFY2(slip.contains(u"开单张数:1\n当班时钱箱金额:0\nPos销售金额:10\n实收金额:10\n"_qs),
                 qPrintable(slip));
        QVERIFY2(slip.contains(u"应交金额:10.00\n实交金额：0\n"_qs), qPrintable(slip));
    }
};

static int shiftDayMain(int argc, char** argv) {
    Platform::Application app(argc, argv);
    return TillTest::RunOnEachDatabase<TestShiftDay>(argc, argv);
}
KV_TEST_FUNCTION(shiftDayMain)

#include "tst_shiftday.moc"
