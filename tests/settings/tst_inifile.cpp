// IniFile: settings files as people write them (UTF-8 or GBK, any case, comments) read alike, and written
// back keeping every line that was not touched.

#include "platform/settings/inifile.h"
#include "tests/runner/testentry.h"
#include "tests/support/testfiles.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using Platform::IniFile;
using TestSupport::readFile;
using TestSupport::writeFile;

// Each case writes raw bytes into a temporary folder and reads them through IniFile; cases that
// save check the result either with a second IniFile or against the exact bytes on disk.
class TestIniFile : public QObject {
    Q_OBJECT
private slots:
    void readsWhatPeopleWrite_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("root");
        QStringEncoder gbk("GBK");
        QTest::newRow("UTF-8") << u"[pictures]\nroot=商品图片\n"_qs.toUtf8() << u"商品图片"_qs;
        QTest::newRow("GBK") << QByteArray(gbk.encode(u"[pictures]\nroot=商品图片\n"_qs)) << u"商品图片"_qs;
        // The row begins with a UTF-8 byte-order mark; the blanks around the value are dropped and
        // the backslash in d:\pic is kept as written.
        QTest::newRow("byte-order mark, CRLF, blanks")
            << QByteArray("\xef\xbb\xbf[Pictures]\r\n  Root = d:\\pic  \r\n") << u"d:\\pic"_qs;
        // Lines starting with ';' or '#' are not keys, so the lookup returns an empty QString.
        QTest::newRow("comments are no keys") << QByteArray("[pictures]\n;root=x\n#root=y\n") << QString();
        // A matching key under another section does not count, and a section with no lines yields
        // empty.
        QTest::newRow("key of another section") << QByteArray("[other]\nroot=x\n[pictures]\n") << QString();
    }
    void readsWhatPeopleWrite() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, root);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Server.ini"));
        writeFile(path, bytes);
        IniFile file(path);
        QVERIFY(file.load());
        QCOMPARE(file.value(u"pictures"_qs, u"root"_qs), root);
    }
    void keysMatchWithoutCase() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.ini"));
        writeFile(path, "[Config]\r\nSCR = 12\r\n");
        IniFile file(path);
        QVERIFY(file.load());
        QCOMPARE(file.value(u"config"_qs, u"scr"_qs), u"12"_qs);
        // The section and key are named in different cases from the file, yet after saving, a
        // fresh reader finds 13 under lower-case names.
        file.setValue(u"CONFIG"_qs, u"Scr"_qs, u"13"_qs);
        QVERIFY(file.save());
        IniFile again(path);
        QVERIFY(again.load());
        QCOMPARE(again.value(u"config"_qs, u"scr"_qs), u"13"_qs);
    }
    void newKeyGoesIntoItsSection() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.ini"));
        writeFile(path, "[config]\nscr=1\n\n[server]\nip=x\n");
        IniFile file(path);
        QVERIFY(file.load());
        file.setValue(u"config"_qs, u"chancu"_qs, u"B"_qs);
        file.setValue(u"new"_qs, u"k"_qs, u"v"_qs);
        QVERIFY(file.save());
        // The expected bytes show where new entries go: a new key goes after its section's last
        // key and before the blank line, and an unknown section is appended after a blank line at
        // the end, with every other line unchanged.
        QCOMPARE(readFile(path), QByteArray("[config]\nscr=1\nchancu=B\n\n[server]\nip=x\n\n[new]\nk=v\n"));
    }

    void oneValueAtATime() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Pos.ini"));
        // A file that does not exist yet reads as empty, and storeValue then creates it.
        QCOMPARE(IniFile::readValue(path, u"config"_qs, u"scr"_qs), QString());
        QVERIFY(IniFile::storeValue(path, u"config"_qs, u"scr"_qs, u"800"_qs));
        QCOMPARE(IniFile::readValue(path, u"CONFIG"_qs, u"SCR"_qs), u"800"_qs);
        // A file that exists but cannot be read is left alone.
        const QString folder = dir.filePath(QStringLiteral("folder.ini"));
        QVERIFY(QDir().mkdir(folder));
        // A folder stands at the file's path, so storeValue returns false and readValue gives an
        // empty QString.
        QVERIFY(!IniFile::storeValue(folder, u"config"_qs, u"scr"_qs, u"1"_qs));
        QCOMPARE(IniFile::readValue(folder, u"config"_qs, u"scr"_qs), QString());
    }
};

KV_TEST_CORE(TestIniFile)
#include "tst_inifile.moc"
