// The staff box's checks against a live server, in their order, with the name as a bound value.

#include "backoffice/masterdata/lists/staffcheck.h"
#include "platform/dataset/clientdataset.h"
#include "tests/lists/livefixture.h"

using namespace Kavrel;

class TestStaffCheck : public QObject {
    Q_OBJECT
    ListsLiveFixture live;
    std::unique_ptr<Platform::ClientDataSet> copy;

private slots:
    void initTestCase() {
        live.start(u"staffcheck"_qs);
        // O'Neil is written with a doubled quote in this SQL; the check later receives the name
        // raw and must still find it.
        QVERIFY(live.exec(u"insert into yuangon (编号, 姓名) values ('01', '张三')"_qs));
        QVERIFY(live.exec(u"insert into yuangon (编号, 姓名) values ('02', 'O''Neil')"_qs));
        // CheckStaffEntry is handed this dataset on provider DataSetProvider7; it is never opened
        // here.
        copy = std::make_unique<Platform::ClientDataSet>();
        copy->SetRemoteServer(live.client.get());
        copy->ProviderName = u"DataSetProvider7"_qs;
    }
    void cleanupTestCase() {
        copy.reset();
        live.stop();
    }

    void entries_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QString taken = u"职员名称已存在，请重输!"_qs;
        // Names are trimmed before comparing, so ' 张三 ' is taken; codes may repeat; when editing,
        // the row's current name is no clash, but another staff member's name is.
        QTest::newRow("new, free") << u"03"_qs << u"李四"_qs << false << QString() << QString() << QString();
        QTest::newRow("new, name taken")
            << u"03"_qs << u"张三"_qs << false << QString() << taken << u"姓名"_qs;
        QTest::newRow("new, taken with blanks")
            << u"03"_qs << u" 张三 "_qs << false << QString() << taken << u"姓名"_qs;
        QTest::newRow("new, quoted name taken")
            << u"03"_qs << u"O'Neil"_qs << false << QString() << taken << u"姓名"_qs;
        QTest::newRow("edit, own name")
            << u"01"_qs << u"张三"_qs << true << u"张三"_qs << QString() << QString();
        QTest::newRow("edit, another's name")
            << u"01"_qs << u"O'Neil"_qs << true << u"张三"_qs << taken << u"姓名"_qs;
        QTest::newRow("shared code is fine")
            << u"01"_qs << u"王五"_qs << false << QString() << QString() << QString();
        // A blank code or a blank name fails with its own message and points focus at 编号 or 姓名
        // respectively.
        QTest::newRow("empty code") << u"  "_qs << u"王五"_qs << false << QString()
                                    << u"内部人员编号不能为空!"_qs << u"编号"_qs;
        QTest::newRow("empty name") << u"05"_qs << u" "_qs << false << QString()
                                    << u"内部人员姓名不能为空!"_qs << u"姓名"_qs;
    }
    // Message and focus are compared together, so a failing entry must give both the text and the
    // field to focus.
    void entries() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(bool, editing);
        QFETCH(QString, current);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        // A passing entry gives an empty message and an empty field.
        const StaffCheck check = CheckStaffEntry(*copy, code, name, editing, current);
        QCOMPARE(check.message, message);
        QCOMPARE(check.field, focus);
    }
};

QTEST_GUILESS_MAIN(TestStaffCheck)
#include "tst_staffcheck.moc"
