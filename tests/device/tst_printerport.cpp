// The printer port: where a port's bytes go, what a text or raw session writes there, and failures that
// say why.

#include "platform/device/printerport.h"
#include "tests/runner/testentry.h"
#include "tests/support/testfiles.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using Platform::PortMode;
using Platform::PortSession;
using Platform::PrinterPortConfig;
using TestSupport::readFile;

// Drives PrinterPortConfig, PortSession, WriteToPort and PortHasPrinter against temporary files,
// real device nodes under /dev and loopback TCP listeners; each check reads back what reached the
// target, or the error text.
class TestPrinterPort : public QObject {
    Q_OBJECT
private slots:
    void targets_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("tcp");
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("port");
        QTest::newRow("device") << u"/dev/usb/lp0"_qs << false << u"/dev/usb/lp0"_qs << 9100;
        QTest::newRow("file, blanks dropped")
            << u"  /tmp/票据.bin "_qs << false << u"/tmp/票据.bin"_qs << 9100;
        QTest::newRow("network printer") << u"tcp://10.1.2.3:9101"_qs << true << u"10.1.2.3"_qs << 9101;
        // The scheme is matched regardless of case, and a host with no port gets 9100.
        QTest::newRow("network printer, usual port") << u"TCP://printer"_qs << true << u"printer"_qs << 9100;
        // An empty target falls back to /dev/lp0.
        QTest::newRow("unset: the first parallel port") << QString() << false << u"/dev/lp0"_qs << 9100;
    }
    void targets() {
        QFETCH(QString, target);
        QFETCH(bool, tcp);
        QFETCH(QString, where);
        QFETCH(int, port);
        const PrinterPortConfig config = PrinterPortConfig::fromTarget(target);
        QCOMPARE(config.kind == PrinterPortConfig::Kind::Tcp, tcp);
        // A TCP target keeps its address in host and any other target keeps it in path, so the
        // row's expected value is compared with the matching field.
        QCOMPARE(tcp ? config.host : config.path, where);
        QCOMPARE(int(config.tcpPort), port);
        // Every row's config starts in the GBK code page.
        QCOMPARE(config.codePage, u"GBK"_qs);
    }

    void settingsNameTargetAndCodePage() {
        QTemporaryDir dir;
        const QString ini = dir.filePath(u"Pos.ini"_qs);
        // Only the [Printer] section is read, and its key lpt1 is found under the name LPT1, so
        // the key lookup ignores case.
        TestSupport::writeFile(ini, "[title]\ntitle1=x\n[Printer]\nlpt1=/tmp/r.bin\nCodePage=UTF-8\n");
        const PrinterPortConfig config = PrinterPortConfig::fromIni(ini, u"LPT1"_qs);
        QCOMPARE(config.path, u"/tmp/r.bin"_qs);
        QCOMPARE(config.codePage, u"UTF-8"_qs);
        const PrinterPortConfig missing =
            PrinterPortConfig::fromIni(dir.filePath(u"none.ini"_qs), u"LPT1"_qs);
        QCOMPARE(missing.path, u"/dev/lp0"_qs);
        QCOMPARE(missing.codePage, u"GBK"_qs);
    }

    void sessionsWriteTheirBytes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text: LF as CR LF, a CR alone kept")
            << int(PortMode::Text) << u"GBK"_qs << QByteArray("\x1b@\xbf\xcd\xbb\xa7:\r\n\r\r\n", 12);
        QTest::newRow("raw: bytes as they are")
            << int(PortMode::Raw) << u"GBK"_qs << QByteArray("\x1b@\xbf\xcd\xbb\xa7:\n\r\n", 10);
        QTest::newRow("text in another code page")
            << int(PortMode::Text) << u"UTF-8"_qs
            << QByteArray("\x1b@\xe5\xae\xa2\xe6\x88\xb7:\r\n\r\r\n", 14);
    }
    void sessionsWriteTheirBytes() {
        QFETCH(int, mode);
        QFETCH(QString, codePage);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        // A path in a fresh temporary folder: the session creates the file, and each row reads
        // back only its own bytes.
        PrinterPortConfig config = PrinterPortConfig::fromTarget(dir.filePath(u"lpt1"_qs));
        config.codePage = codePage;
        PortSession session(config, PortMode(mode));
        QVERIFY(session.open());
        // write passes its bytes untouched; writeText encodes in the config's code page in both
        // modes and widens line ends in text mode only.
        QVERIFY(session.write("\x1b@"));
        QVERIFY(session.writeText(u"客户:\n\r\n"_qs));
        QVERIFY(session.close());
        QCOMPARE(readFile(config.path), bytes);
    }

    void sessionsFollowEachOther() {
        QTemporaryDir dir;
        const PrinterPortConfig config = PrinterPortConfig::fromTarget(dir.filePath(u"lpt1"_qs));
        // Two sessions on one file: the second appends after the first instead of truncating, and
        // each applies its own mode, so the raw LF stays bare while the text LF becomes CR LF.
        QVERIFY(Platform::WriteToPort(config, PortMode::Raw, "\x1bp\n"));
        QVERIFY(Platform::WriteToPort(config, PortMode::Text, "a\n"));
        QCOMPARE(readFile(config.path), QByteArray("\x1bp\na\r\n"));
    }

    void networkPrinterGetsEveryByte() {
        QTcpServer printer;
        QVERIFY(printer.listen(QHostAddress::LocalHost));
        PrinterPortConfig config =
            PrinterPortConfig::fromTarget(u"tcp://127.0.0.1:%1"_qs.arg(printer.serverPort()));
        // A 64 KiB tail checks that a long payload is delivered in full, not just its first part.
        const QByteArray big(64 * 1024, 'x');
        // The call completes before the test accepts the connection, so the bytes are read from
        // the connection afterwards.
        QVERIFY(Platform::WriteToPort(config, PortMode::Text, "ab\n" + big));
        QVERIFY(printer.waitForNewConnection(5000));
        QTcpSocket* peer = printer.nextPendingConnection();
        QByteArray received;
        // Reads until the 4 bytes of "ab\r\n" plus the tail have arrived, or until no data comes
        // for 5 seconds.
        while (received.size() < big.size() + 4 && peer->waitForReadyRead(5000))
            received += peer->readAll();
        QCOMPARE(received, "ab\r\n" + big);
    }

    // A device path is opened, never made: a missing printer (or a plain file left at its path) fails
    // the session with "打印机未连接" and leaves nothing behind; a present device takes the bytes. A file
    // path is made on the first session.
    void devicesAreOpenedNeverMade_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("plainFileThere");
        QTest::addColumn<bool>("written");
        QTest::newRow("missing device") << u"/dev/kv-test-missing-lp"_qs << false << false;
        QTest::newRow("missing device in a missing folder") << u"/dev/kv-test-usb/lp0"_qs << false << false;
        // A plain file under /dev/shm, named with this process's id so that runs don't collide,
        // sits where a device would be and must not be written to.
        QTest::newRow("plain file at a device path")
            << u"/dev/shm/kv-test-%1-lp"_qs.arg(QCoreApplication::applicationPid()) << true << false;
        QTest::newRow("present device") << u"/dev/null"_qs << false << true;
        // {dir} is replaced by the temporary folder before use, so this path is a file that the
        // session creates.
        QTest::newRow("file, made") << u"{dir}/receipts.bin"_qs << false << true;
    }
    void devicesAreOpenedNeverMade() {
        QFETCH(QString, target);
        QFETCH(bool, plainFileThere);
        QFETCH(bool, written);
        QTemporaryDir dir;
        target.replace(u"{dir}"_qs, dir.path());
        if (plainFileThere)
            TestSupport::writeFile(target, QByteArray());
        const bool existedBefore = QFileInfo::exists(target);
        // Removes only what lies under /dev and was made here, meaning the planted plain file or
        // anything the call created; /dev/null, which existed before, is left alone.
        const auto removeMade = qScopeGuard([&] {
            if (target.startsWith(u"/dev/"_qs) && (plainFileThere || !existedBefore))
                QFile::remove(target);
        });
        QString error;
        QCOMPARE(Platform::WriteToPort(PrinterPortConfig::fromTarget(target), PortMode::Raw, "\x1bp", &error),
                 written);
        if (written) {
            QVERIFY(error.isEmpty());
            QVERIFY(QFileInfo::exists(target));
        } else {
            // A refused device names its path in the message.
            QCOMPARE(error, u"打印机未连接（%1）"_qs.arg(target));
            // Failure creates nothing: the target exists afterwards exactly when it existed
            // before.
            QCOMPARE(QFileInfo::exists(target), existedBefore);
            if (plainFileThere)
                QVERIFY(readFile(target).isEmpty());
        }
    }

    void failuresSayWhy_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no such folder") << u"/nonexistent-kv/lpt1"_qs << u"GBK"_qs
                                        << u"打印机无法写入（/nonexistent-kv/lpt1）：文件夹不存在"_qs;
        // An unknown code page is reported by its own name.
        QTest::newRow("unknown code page") << u"{dir}/lpt1"_qs << u"KV-NOPAGE"_qs << u"KV-NOPAGE"_qs;
        QTest::newRow("a folder at the path")
            << u"{dir}"_qs << u"GBK"_qs << u"打印机无法写入（{dir}）：这是文件夹，不是打印机或文件"_qs;
        QTest::newRow("printer takes no more bytes")
            << u"/dev/full"_qs << u"GBK"_qs << u"写入失败，请检查打印机是否开机、有纸并已连接"_qs;
        QTest::newRow("network printer not listening")
            << u"tcp://127.0.0.1:{port}"_qs << u"GBK"_qs << u"网络打印机拒绝连接（127.0.0.1:{port}）"_qs;
    }
    void failuresSayWhy() {
        QFETCH(QString, target);
        QFETCH(QString, codePage);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QTcpServer closed; // a loopback port known to be free once closed
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 freePort = closed.serverPort();
        closed.close();
        // Fills both placeholders in a row's target or reason.
        const auto fill = [&](QString text) {
            return text.replace(u"{dir}"_qs, dir.path()).replace(u"{port}"_qs, QString::number(freePort));
        };
        reason = fill(reason);
        PrinterPortConfig config = PrinterPortConfig::fromTarget(fill(target));
        config.codePage = codePage;
        config.timeoutMs = 2000;
        QString error;
        QVERIFY(!Platform::WriteToPort(config, PortMode::Text, "x\n", &error));
        QVERIFY(!error.isEmpty());
        QVERIFY2(error.contains(reason), qPrintable(error));
        PortSession session(config, PortMode::Raw);
        // open may succeed where the fault shows only on writing, as with /dev/full, so a failure
        // at either step passes.
        QVERIFY(!(session.open() && session.write("x")));
        QVERIFY(!session.write("x")); // a failed session stays failed
        // close on a failed session also reports failure.
        QVERIFY(!session.close());
    }

    // A receipt printer on the first parallel port needs no setting; without one, a port needs a target.
    void portHasPrinter_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("firstParallelPort");
        QTest::addColumn<bool>("hasPrinter");
        QTest::newRow("nothing set, no device") << QString() << u"/dev/kv-test-missing-lp"_qs << false;
        // A target made only of blanks counts as unset.
        QTest::newRow("blank set, no device") << u"  "_qs << u"/dev/kv-test-missing-lp"_qs << false;
        QTest::newRow("nothing set, device there") << QString() << u"/dev/null"_qs << true;
        // A file or network target counts as a printer even while the first parallel port is
        // missing.
        QTest::newRow("a file set") << u"/tmp/receipts.bin"_qs << u"/dev/kv-test-missing-lp"_qs << true;
        QTest::newRow("a network printer set")
            << u"tcp://10.0.0.9"_qs << u"/dev/kv-test-missing-lp"_qs << true;
    }
    void portHasPrinter() {
        QFETCH(QString, target);
        QFETCH(QString, firstParallelPort);
        QFETCH(bool, hasPrinter);
        // The first parallel port is passed in, so the result doesn't depend on the test machine's
        // own /dev/lp0.
        QCOMPARE(Platform::PortHasPrinter(target, firstParallelPort), hasPrinter);
    }
};

KV_TEST_CORE(TestPrinterPort)
#include "tst_printerport.moc"
