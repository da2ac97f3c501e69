// The hand-over: the shift's figures as the database sums them, the hand-over with the amounts the
// window sends, its printout on the port, the login that follows, and a cancel that changes nothing.

#include "platform/dataset/clientdataset.h"
#include "platform/ui/application.h"
#include "platform/ui/messagecapture.h"
#include "rules/providers/catalogue.h"
#include "tests/runner/testentry.h"
#include "tests/support/testfiles.h"
#include "tests/till/salesession.h"
#include "till/core/handover.h"
#include "till/core/shiftopening.h"
#include "till/posxiaosou.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

using namespace Tolvin;
using namespace Platform;

namespace {

const QString kCashier = u"收银员"_qs;

// A shift of 收银员: the login row with 50 in the drawer, eleven sales of 300 taking 100 in all, one
// return of 20 paid out.
void seedShift(TillTest::TillServer& server) {
    const QString row =
        u"insert into vipminxi (日期, 单据号, 单据类型, 操作员, 交班, Pos销售, 实收金额, Pos退货, "
        "实付金额, 备注, 登录金额) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_qs;
    const QString day = QDate::currentDate().toString(u"yyyy-MM-dd"_qs);
    server.exec(row, {day + u" 08:00:00"_qs, QVariant(), QVariant(), kCashier, false, QVariant(), QVariant(),
                      QVariant(), QVariant(), u"开始登录"_qs, 50});
    for (int i = 1; i <= 11; ++i)
        server.exec(row, {day + u" 09:00:00"_qs, u"SX%1"_qs.arg(i), u"Pos销售"_qs, kCashier, false,
                          i < 11 ? 27 : 30, i < 11 ? 9 : 10, QVariant(), QVariant(), QVariant(), QVariant()});
    server.exec(row, {day + u" 10:00:00"_qs, u"ST1"_qs, u"Pos退货"_qs, kCashier, false, QVariant(),
                      QVariant(), 20, 20, QVariant(), QVariant()});
}

} // namespace

class TestHandover : public QObject {
    Q_OBJECT
    const Sedran::DbSettings::Kind m_kind;
    std::unique_ptr<TillTest::SaleSession> m_session;

    int count(const QString& sql, const QVariantList& values = {}) {
        return m_session->server().scalar(sql, values).toInt();
    }

public:
    explicit TestHandover(Sedran::DbSettings::Kind kind) : m_kind(kind) {}

private slots:
    void init() {
        m_session = std::make_unique<TillTest::SaleSession>(&seedShift, m_kind);
        QVERIFY(m_session->ready());
        TestSupport::writeFile(u"Pos.ini"_qs,
                               u"[title]\ntitle1=某店\n[printer]\nLPT1=lpt1.bin\n"_qs.toUtf8());
    }
    void cleanup() { m_session.reset(); }

    void printout() {
        QStringEncoder gbk("GBK");
        const QByteArray bytes =
            HandoverPrintout(u"某店"_qs, {u"a"_qs, u"b"_qs}, {u"c"_qs}, u"12"_qs, u"GBK"_qs);
        const QByteArray rule(32, '-');
        QCOMPARE(bytes, "\x1b\x40\x1c\x26\x1c\x0f" + gbk.encode(u"某店"_qs) + "\n" + rule + "\na\nb\n" +
                            rule + "\nc\n" + gbk.encode(u"实交金额：12\n"_qs) + rule + "\n" +
                            gbk.encode(u"收银员签名：\n"_qs) + "\n\n\n\n");
    }

    void handOverAndTheNextLogin() {
        TForm1& main = m_session->main();
        MessageCapture capture;
        capture.answers << IdYes;
        QStringList shown;
        capture.onDialog = [&](QDialog& dialog) {
            auto* handover = qobject_cast<TForm2*>(&dialog);
            if (!handover)
                return; // the login of the next cashier: closed
            for (QLabel* line : {handover->Label6, handover->Label4, handover->Label7, handover->Label8,
                                 handover->Label9, handover->Label10, handover->Label11})
                shown << line->text();
            QCOMPARE(handover->Edit1->text(), u"130.00"_qs);
            // The box shows the amount due selected: what the cashier types replaces it.
            QCOMPARE(handover->focusWidget(), handover->Edit1);
            QCOMPARE(handover->Edit1->selectedText(), u"130.00"_qs);
            QTest::keyClicks(handover->Edit1, u"12x0"_qs); // letters do not reach the box
            QCOMPARE(handover->Edit1->text(), u"120"_qs);
            // The editing keys reach it, with the texts an X server gives them: Ctrl+A selects what it
            // holds, Delete takes it away.
            QTest::sendKeyEvent(QTest::Click, handover->Edit1, Qt::Key_A, u"\x01"_qs, Qt::ControlModifier);
            QCOMPARE(handover->Edit1->selectedText(), u"120"_qs);
            QTest::sendKeyEvent(QTest::Click, handover->Edit1, Qt::Key_Delete, u"\x7f"_qs, Qt::NoModifier);
            QCOMPARE(handover->Edit1->text(), QString());
            QTest::keyClicks(handover->Edit1, u"120"_qs);
            QTest::keyClick(handover->Edit1, Qt::Key_Home);
            QTest::sendKeyEvent(QTest::Click, handover->Edit1, Qt::Key_Delete, u"\x7f"_qs, Qt::NoModifier);
            QCOMPARE(handover->Edit1->text(), u"20"_qs);
            QTest::keyClicks(handover->Edit1, u"1"_qs);
            QCOMPARE(handover->Edit1->text(), u"120"_qs);
            QVERIFY(handover->grab().save(QDir(m_session->startDir()).filePath(u"till_handover.png"_qs)));
            // The slip's moments are the hand-over's, however long the window stood open.
            QTest::qWait(1100);
            handover->SpeedButton1->click();
        };
        main.Image3Click();
        QCOMPARE(shown, (QStringList{u"开单张数:12"_qs, u"当班时钱箱金额:50"_qs, u"Pos销售金额:300"_qs,
                                     u"实收金额:100"_qs, u"Pos退货金额:20"_qs, u"实付金额:20"_qs,
                                     u"应交金额:130.00"_qs}));
        // The question names both amounts, so that a slip of the finger is seen before it is stored.
        QCOMPARE(capture.texts(), QStringList{u"应交金额:130.00\n实交金额：120\n\n确实要交班吗?"_qs});
        QCOMPARE(capture.dialogs, (QStringList{u"Form2"_qs, u"Form15"_qs}));
        QCOMPARE(main.Tag, int(HandoverDone));
        QCOMPARE(
            count(
                u"select count(*) from banbei where 应交金额 = 130 and 实交金额 = 120 and 欠交金额 = 10"_qs),
            1);
        QCOMPARE(count(u"select count(*) from vipminxi where 交班 = ? or 交班 is null"_qs, {false}), 0);
        const QByteArray printed = TestSupport::readFile(u"lpt1.bin"_qs);
        QStringEncoder gbk("GBK");
        QVERIFY(printed.contains(QByteArray(gbk.encode(u"应交金额:130.00\r\n实交金额：120\r\n"_qs))));
        QCOMPARE(printed.count("\x1b\x40"), 1);
        const QString slip = QStringDecoder("GBK").decode(printed);
        const QRegularExpressionMatch printedAt = QRegularExpression(u"打印日期:(.*)\r\n"_qs).match(slip);
        const QRegularExpressionMatch until = QRegularExpression(u"至:(.*)\r\n"_qs).match(slip);
        QVERIFY2(printedAt.hasMatch() && until.hasMatch(), qPrintable(slip));
        QCOMPARE(printedAt.captured(1), until.captured(1));
        // The shift is closed: the next login opens a new one.
        Platform::ClientDataSet shifts;
        shifts.SetRemoteServer(main.SocketConnection1);
        shifts.ProviderName = Rules::Providers::kJournal;
        QCOMPARE(OpenShift(shifts, kCashier, QDateTime::currentDateTime()), ShiftOpening::Opened);
    }

    // No printer where the settings name one (or, unset, at the first parallel port): the hand-over is
    // stored and the next login follows, the cashier is told that the slip was not printed, and no file
    // stands in for the printer.
    void handOverWithoutAPrinter_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("device");
        QTest::newRow("a device that is not there")
            << u"LPT1=/dev/kv-test-lp9\n"_qs << u"/dev/kv-test-lp9"_qs;
        QTest::newRow("unset: the first parallel port") << QString() << u"/dev/lp0"_qs;
    }
    void handOverWithoutAPrinter() {
        QFETCH(QString, setting);
        QFETCH(QString, device);
        // A plain file there (left by a till that made one) is no printer either, and stays as it is.
        if (QFileInfo(device).exists() && !QFileInfo(device).isFile())
            QSKIP("this machine has a device at that path");
        const qint64 sizeBefore = QFileInfo::exists(device) ? QFileInfo(device).size() : -1;
        TestSupport::writeFile(u"Pos.ini"_qs, (u"[title]\ntitle1=某店\n[printer]\n"_qs + setting).toUtf8());
        TForm1& main = m_session->main();
        MessageCapture capture;
        capture.answers << IdYes;
        capture.onDialog = [](QDialog& dialog) {
            if (auto* handover = qobject_cast<TForm2*>(&dialog))
                handover->SpeedButton1->click();
        };
        main.Image3Click();
        QCOMPARE(capture.texts(), (QStringList{u"应交金额:130.00\n实交金额：130.00\n\n确实要交班吗?"_qs,
                                               u"交班单打印失败：打印机未连接（%1）"_qs.arg(device)}));
        QCOMPARE(capture.last().title, u"提示信息"_qs);
        QCOMPARE(capture.dialogs, (QStringList{u"Form2"_qs, u"Form15"_qs}));
        QCOMPARE(count(u"select count(*) from banbei"_qs), 1);
        QCOMPARE(QFileInfo::exists(device) ? QFileInfo(device).size() : -1,
                 sizeBefore); // nothing made or written
    }

    void answeringNoOrCancellingChangesNothing_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("no to the question") << false;
        QTest::newRow("Escape") << true;
    }
    void answeringNoOrCancellingChangesNothing() {
        QFETCH(bool, escape);
        TForm1& main = m_session->main();
        MessageCapture capture;
        capture.onDialog = [&](QDialog& dialog) {
            auto& handover = static_cast<TForm2&>(dialog);
            handover.SpeedButton2->click(); // a printout first
            if (escape)
                QTest::keyClick(handover.Edit1, Qt::Key_Escape);
            else
                handover.SpeedButton1->click();
        };
        main.Image3Click();
        QCOMPARE(capture.dialogs, QStringList{u"Form2"_qs});
        QCOMPARE(main.Tag, int(HandoverPending));
        QCOMPARE(count(u"select count(*) from banbei"_qs), 0);
        QCOMPARE(count(u"select count(*) from vipminxi where 交班 = ?"_qs, {false}), 13);
        QCOMPARE(TestSupport::readFile(u"lpt1.bin"_qs).count("\x1b\x40"), 1);
    }
};

static int handoverMain(int argc, char** argv) {
    Platform::Application app(argc, argv);
    return TillTest::RunOnEachDatabase<TestHandover>(argc, argv);
}
KV_TEST_FUNCTION(handoverMain)

#include "tst_handover.moc"
