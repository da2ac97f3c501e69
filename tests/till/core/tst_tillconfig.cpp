// Pos.ini through TillConfigValue and ReadTillTitles: the command words, the stores, a file in GBK, and
// the working directory as the only place the file is looked for.

#include "platform/settings/inifile.h"
#include "tests/runner/testentry.h"
#include "tests/support/testfiles.h"
#include "till/core/tillconfig.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace Tolvin;
using TestSupport::readFile;
using TestSupport::writeFile;

namespace {

// The config section is read straight from the file on disk, apart from TillConfigValue, so the
// tests see what was actually stored.
QString configValue(const QString& key) {
    Platform::IniFile ini(TillIniPath());
    ini.load();
    return ini.value(QStringLiteral("config"), key);
}

} // namespace

class TestTillConfig : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // This is the working directory from before the tests, restored once they are done.
    QString m_startDir;

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_startDir = QDir::currentPath();
    }
    // Every test starts in the temporary directory without Pos.ini, since TillIniPath is looked up
    // through the working directory.
    void init() {
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QFile::remove(m_dir.filePath(QStringLiteral("Pos.ini")));
    }
    void cleanupTestCase() { QDir::setCurrent(m_startDir); }

    // Reading without a file gives empty text and does not create the file.
    void readsWithoutFileGiveEmptyText() {
        QCOMPARE(TillConfigValue(u"getwidth"_qs, QString()), QString());
        QCOMPARE(TillConfigValue(u"getchancumin"_qs, u"仓库"_qs), QString());
        QVERIFY(!QFile::exists(TillIniPath()));
        QCOMPARE(ReadTillTitles().title1, QString());
    }

    // scr and chancu are the values expected in the file afterwards; each row starts from 640 and
    // 总仓.
    void stores_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("scr");
        QTest::addColumn<QString>("chancu");
        // A word with an empty target is stored as scr.
        QTest::newRow("width") << u"800"_qs << QString() << u"800"_qs << u"总仓"_qs;
        // The target 仓库 stores the word as chancu.
        QTest::newRow("warehouse") << u"门店"_qs << u"仓库"_qs << u"640"_qs << u"门店"_qs;
        QTest::newRow("another target stores nothing") << u"门店"_qs << u"颜色"_qs << u"640"_qs << u"总仓"_qs;
        QTest::newRow("a command word is read, not stored")
            << u"getwidth"_qs << u"仓库"_qs << u"640"_qs << u"总仓"_qs;
    }
    void stores() {
        QFETCH(QString, word);
        QFETCH(QString, target);
        QFETCH(QString, scr);
        QFETCH(QString, chancu);
        writeFile(TillIniPath(), "[title]\ntitle1=x\n[config]\nscr=640\nchancu=总仓\n");
        const QString answer = TillConfigValue(word, target);
        // getwidth answers the stored scr, and every other word answers 10, whether or not it is
        // stored.
        QCOMPARE(answer, word == u"getwidth" ? u"640"_qs : u"10"_qs);
        QCOMPARE(configValue(u"scr"_qs), scr);
        QCOMPARE(configValue(u"chancu"_qs), chancu);
        QCOMPARE(ReadTillTitles().title1, u"x"_qs); // the other section is kept
    }

    // With no file, storing creates Pos.ini and its config section, and the command words then
    // read both values back.
    void storeCreatesFileAndSection() {
        QCOMPARE(TillConfigValue(u"1020"_qs, QString()), u"10"_qs);
        QCOMPARE(TillConfigValue(u"东区仓库"_qs, u"仓库"_qs), u"10"_qs);
        QCOMPARE(TillConfigValue(u"getwidth"_qs, u"x"_qs), u"1020"_qs);
        QCOMPARE(TillConfigValue(u"getchancumin"_qs, QString()), u"东区仓库"_qs);
    }

    // The section and key differ in case from config and chancu yet are still found, and the CR LF
    // line ends are read as well.
    void gbkFileIsReadAndStaysGbk() {
        QStringEncoder gbk("GBK");
        writeFile(TillIniPath(),
                  gbk.encode(u"[CONFIG]\r\nChanCu=东区仓库\r\n[title]\r\ntitle1=欢迎光临本店\r\n"
                             u"end1=谢谢惠顾\r\nend2=请保留小票\r\n"_qs));
        QCOMPARE(TillConfigValue(u"getchancumin"_qs, QString()), u"东区仓库"_qs);
        const TillTitles titles = ReadTillTitles();
        QCOMPARE(titles.title1, u"欢迎光临本店"_qs);
        QCOMPARE(titles.end1, u"谢谢惠顾"_qs);
        QCOMPARE(titles.end2, u"请保留小票"_qs);
        // Storing rewrites the file in GBK, writes the key as chancu and keeps the title section.
        TillConfigValue(u"西区仓库"_qs, u"仓库"_qs);
        const QByteArray bytes = readFile(TillIniPath());
        QVERIFY(bytes.contains(QByteArray(gbk.encode(u"chancu=西区仓库"_qs))));
        QVERIFY(bytes.contains(QByteArray(gbk.encode(u"title1=欢迎光临本店"_qs))));
    }

    void unreadableFileReadsEmptyAndStoresNothing() {
        QVERIFY(QDir().mkdir(TillIniPath())); // a folder where the file should be
        // A path that cannot be read as a file reads empty; storing still answers 10 and leaves
        // the folder in place.
        QCOMPARE(TillConfigValue(u"getwidth"_qs, QString()), QString());
        QCOMPARE(TillConfigValue(u"800"_qs, QString()), u"10"_qs);
        QVERIFY(QFileInfo(TillIniPath()).isDir());
        QVERIFY(QDir().rmdir(TillIniPath()));
    }

    // The file is found through the current directory at each call: the other directory has none
    // and gets its own on storing, and moving back finds 500 again.
    void fileOfTheWorkingDirectoryOnly() {
        writeFile(TillIniPath(), "[config]\nscr=500\n");
        QTemporaryDir other;
        QVERIFY(QDir::setCurrent(other.path()));
        QCOMPARE(TillConfigValue(u"getwidth"_qs, QString()), QString());
        TillConfigValue(u"700"_qs, QString());
        QCOMPARE(TillConfigValue(u"getwidth"_qs, QString()), u"700"_qs);
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QCOMPARE(TillConfigValue(u"getwidth"_qs, QString()), u"500"_qs);
    }
};

KV_TEST_CORE(TestTillConfig)
#include "tst_tillconfig.moc"
