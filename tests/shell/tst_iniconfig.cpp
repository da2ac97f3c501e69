/*
 * Tests of IniConfigValue, one routine that reads or writes Server.ini in the current working
 * directory depending on its two arguments. "getwidth", "getchancumin" and "读取单价小数" read the scr,
 * chancu and dianjiexiaoshu keys of the [config] section, and "读取路径" gives the working directory.
 * Any other first argument is a write, selected by the second argument, and the routine returns
 * "10" for it. The tests check that reads ignore other sections, that a missing file or key reads
 * as empty, and that a write keeps the rest of the file and its GBK encoding. init and cleanup
 * give every test its own empty directory.
 */
#include "backoffice/shell/iniconfig.h"
#include "tests/runner/testentry.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace Kavrel;

using TestSupport::readFile;
using TestSupport::writeFile;

namespace {

// Produces GBK bytes, unlike the toUtf8 text the other tests write, so the routine has to detect
// and decode that encoding.
QByteArray gbk(const QString& text) {
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

} // namespace

// Every test runs in a fresh working directory, where the routine finds its "Server.ini".
class TestIniConfigValue : public QObject {
    Q_OBJECT
    QString m_oldDir;
    // Recreated in init and deleted in cleanup, so no Server.ini carries over from one test to the
    // next.
    std::unique_ptr<QTemporaryDir> m_dir;

    QString ini() const { return m_dir->filePath(QStringLiteral("Server.ini")); }

private slots:
    void init() {
        // Remembered so cleanup can return to it.
        m_oldDir = QDir::currentPath();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_dir->path()));
    }
    void cleanup() {
        // The old directory is restored before the temporary one is removed, so the process is
        // never left inside a deleted folder.
        QDir::setCurrent(m_oldDir);
        m_dir.reset();
    }

    void readsGiveStoredText_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("expected");
        QTest::newRow("getwidth") << u"getwidth"_qs << u"640"_qs;
        QTest::newRow("getchancumin") << u"getchancumin"_qs << u"二号仓"_qs;
        QTest::newRow("读取单价小数") << u"读取单价小数"_qs << u"3"_qs;
    }
    void readsGiveStoredText() {
        QFETCH(QString, command);
        QFETCH(QString, expected);
        // The [server] section comes first, so a read has to take its key from [config] and not
        // from the first match in the file.
        writeFile(ini(), u"[server]\nip=\n[config]\nscr=640\nchancu=二号仓\ndianjiexiaoshu=3\n"_qs.toUtf8());
        QCOMPARE(IniConfigValue(command, QString()), expected);
        QCOMPARE(IniConfigValue(command, u"仓库"_qs), expected); // the value does not matter to a read
    }

    void readsOfMissingKeysAreEmpty_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("getwidth") << u"getwidth"_qs;
        QTest::newRow("getchancumin") << u"getchancumin"_qs;
        QTest::newRow("读取单价小数") << u"读取单价小数"_qs;
    }
    void readsOfMissingKeysAreEmpty() {
        QFETCH(QString, command);
        QCOMPARE(IniConfigValue(command, QString()), QString());
        QVERIFY(!QFile::exists(ini())); // a read never creates the file
        // Every key exists but under [other], so only a [config] section counts for reads.
        writeFile(ini(), "[other]\nscr=1\nchancu=x\ndianjiexiaoshu=2\n");
        QCOMPARE(IniConfigValue(command, QString()), QString());
    }

    void readsGbkFile() {
        writeFile(ini(), gbk(u"[config]\nchancu=一号仓库\n"_qs));
        QCOMPARE(IniConfigValue(u"getchancumin"_qs, QString()), u"一号仓库"_qs);
    }

    void pathIsWorkingDirectory() {
        const QString path = IniConfigValue(u"读取路径"_qs, QString());
        // Compared after converting separators, because the routine may return native backslashes
        // where currentPath uses forward slashes.
        QCOMPARE(QDir::fromNativeSeparators(path), QDir::currentPath());
        QVERIFY(!path.endsWith(QDir::separator()));
    }

    void writes_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("readBack");
        QTest::addColumn<QString>("expected");
        // For width and warehouse the first argument is the new value and the second picks the
        // key: empty for scr, "仓库" for chancu. For decimals the first argument names the key and
        // the second is the value.
        QTest::newRow("width") << u"812"_qs << QString() << u"getwidth"_qs << u"812"_qs;
        QTest::newRow("warehouse") << u"三号仓"_qs << u"仓库"_qs << u"getchancumin"_qs << u"三号仓"_qs;
        QTest::newRow("decimals") << u"单价小数"_qs << u"4"_qs << u"读取单价小数"_qs << u"4"_qs;
    }
    void writes() {
        QFETCH(QString, command);
        QFETCH(QString, value);
        QFETCH(QString, readBack);
        QFETCH(QString, expected);
        // Run with no Server.ini present, so a write must create the file, and it returns "10".
        QCOMPARE(IniConfigValue(command, value), u"10"_qs);
        QCOMPARE(IniConfigValue(readBack, QString()), expected);
    }

    void writeKeepsOtherLinesAndSections() {
        // The comment line, the blank line and the [server] section must all come back byte for
        // byte.
        const QByteArray before = "; shop settings\n[server]\nip=10.0.0.5\n\n[config]\nscr=100\nchancu=A\n";
        writeFile(ini(), before);
        QCOMPARE(IniConfigValue(u"200"_qs, QString()), u"10"_qs);
        QCOMPARE(readFile(ini()), QByteArray(before).replace("scr=100", "scr=200"));
        QCOMPARE(IniConfigValue(u"单价小数"_qs, u"2"_qs), u"10"_qs);
        // dianjiexiaoshu was absent, so it is appended as a new line at the end of the file, which
        // here is also the end of [config].
        QCOMPARE(readFile(ini()), QByteArray(before).replace("scr=100", "scr=200") + "dianjiexiaoshu=2\n");
    }

    void writeKeepsGbkEncoding() {
        writeFile(ini(), gbk(u"[config]\nchancu=一号仓库\n"_qs));
        // An existing GBK file is written back in GBK, not converted to UTF-8.
        IniConfigValue(u"二号仓库"_qs, u"仓库"_qs);
        QCOMPARE(readFile(ini()), gbk(u"[config]\nchancu=二号仓库\n"_qs));
    }

    void otherValueWritesNothing() {
        writeFile(ini(), "[config]\nscr=5\n");
        // An unrecognised selector still returns "10", but the file is left exactly as it was.
        QCOMPARE(IniConfigValue(u"77"_qs, u"宽度"_qs), u"10"_qs);
        QCOMPARE(readFile(ini()), QByteArray("[config]\nscr=5\n"));
    }

    // A warehouse named like a read command is read, not stored.
    void warehouseNamedLikeReadCommandReads() {
        writeFile(ini(), "[config]\nscr=5\nchancu=A\n");
        // The read commands are checked before the "仓库" selector, so the value is read back and
        // chancu keeps "A".
        QCOMPARE(IniConfigValue(u"getwidth"_qs, u"仓库"_qs), u"5"_qs);
        QCOMPARE(IniConfigValue(u"getchancumin"_qs, QString()), u"A"_qs);
    }

    void failedWriteGivesTen() {
        // A folder at the file's path makes the write fail. The routine still answers "10", and
        // the next read finds nothing.
        QVERIFY(QDir().mkdir(ini())); // a folder where the file should be
        QCOMPARE(IniConfigValue(u"300"_qs, QString()), u"10"_qs);
        QCOMPARE(IniConfigValue(u"getwidth"_qs, QString()), QString());
    }
};

KV_TEST_CORE(TestIniConfigValue)

#include "tst_iniconfig.moc"
