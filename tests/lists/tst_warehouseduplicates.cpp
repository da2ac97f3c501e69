// The warehouse duplicate check against a live server: the list's unsent rows count, deleted rows free
// their code, a row being edited does not count against itself, and a quote is only a character.

#include "backoffice/masterdata/core/valuetaken.h"
#include "platform/dataset/clientdataset.h"
#include "rules/providers/catalogue.h"
#include "tests/lists/livefixture.h"
#include "tests/runner/testentry.h"

using namespace Kavrel;

class TestWarehouseDuplicates : public QObject {
    Q_OBJECT
    ListsLiveFixture live;
    // Made anew in each init() and reset in cleanupTestCase() before live.stop(), because it holds
    // a pointer to live.client that it does not own.
    std::unique_ptr<Platform::ClientDataSet> list;

    // Append and Post only put the row into the list's change log, with nothing sent, so the
    // server still holds just the rows from init().
    void appendWarehouse(const QString& code, const QString& name) {
        list->Append();
        list->FieldByName(u"仓库编号"_qs)->SetAsString(code);
        list->FieldByName(u"仓库名称"_qs)->SetAsString(name);
        list->Post();
    }

private slots:
    void initTestCase() { live.start(u"warehouses"_qs); }
    void cleanupTestCase() {
        list.reset();
        live.stop();
    }
    void init() {
        // Each test starts from exactly two server rows, 01 总仓 and 02 门市, whatever the test before
        // it left.
        QVERIFY(live.exec(u"delete from chancu"_qs));
        QVERIFY(live.exec(u"insert into chancu (仓库编号, 仓库名称) values ('01', '总仓')"_qs));
        QVERIFY(live.exec(u"insert into chancu (仓库编号, 仓库名称) values ('02', '门市')"_qs));
        list = std::make_unique<Platform::ClientDataSet>();
        list->SetRemoteServer(live.client.get());
        list->ProviderName = Rules::Providers::kWarehouses;
        list->CommandText = u"select *  From chancu"_qs;
        // Opening loads both server rows through live.client and the warehouse provider, and the
        // change log starts empty.
        list->Open();
    }

    void duplicateAmongUnsentRowsRefused() {
        QVERIFY(!ValueTaken(*list, u"仓库编号"_qs, u"07"_qs, false));
        appendWarehouse(u"07"_qs, u"北仓"_qs);
        // The check trims blanks: " 07 " matches the unsent 07, and a row that exists only in the
        // change log counts as taken.
        QVERIFY(ValueTaken(*list, u"仓库编号"_qs, u" 07 "_qs, false));
        QVERIFY(ValueTaken(*list, u"仓库名称"_qs, u"北仓"_qs, false));
        QVERIFY(!ValueTaken(*list, u"仓库编号"_qs, u"08"_qs, false));
        // The lookups add nothing to the change log, so the one appended row is the only change.
        QCOMPARE(list->ChangeCount(), 1);
    }

    void serverRowsCount_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("taken");
        QTest::newRow("held code") << u"仓库编号"_qs << u"01"_qs << true;
        // The server's name is 门市, so a leading blank still matches; "0'1" must be taken as the
        // literal text and match neither 01 nor anything else.
        QTest::newRow("held name with a blank before it") << u"仓库名称"_qs << u" 门市"_qs << true;
        QTest::newRow("free code") << u"仓库编号"_qs << u"03"_qs << false;
        QTest::newRow("quote is a character") << u"仓库编号"_qs << u"0'1"_qs << false;
    }
    void serverRowsCount() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, taken);
        // The false argument means no row is being edited, so no row is left out of the check.
        QCOMPARE(ValueTaken(*list, field, value, false), taken);
    }

    void rowAddedByAnotherClientCounts() {
        QVERIFY(live.exec(u"insert into chancu (仓库编号, 仓库名称) values ('09', '西仓')"_qs));
        // The row is inserted on the server after the list was opened, yet it is found, so the
        // check does not rely only on the rows the list loaded.
        QVERIFY(ValueTaken(*list, u"仓库编号"_qs, u"09"_qs, false));
    }

    void editedRowKeepsItsOwnCode() {
        QVERIFY(list->Locate(u"仓库编号"_qs, u"01"_qs));
        // With the editing flag set, the current row (01) is left out, so its own code is free,
        // while 02 on another row is still taken.
        QVERIFY(!ValueTaken(*list, u"仓库编号"_qs, u"01"_qs, true));
        QVERIFY(ValueTaken(*list, u"仓库编号"_qs, u"02"_qs, true));
    }

    void unsentDeletionFreesTheCode() {
        QVERIFY(list->Locate(u"仓库编号"_qs, u"02"_qs));
        // The deletion is not sent and the server still has 02, yet the code counts as free
        // because the list's pending deletion is honoured.
        list->Delete();
        QVERIFY(!ValueTaken(*list, u"仓库编号"_qs, u"02"_qs, false));
    }

    void unsentRenameFreesTheOldCode() {
        QVERIFY(list->Locate(u"仓库编号"_qs, u"02"_qs));
        list->Edit();
        list->FieldByName(u"仓库编号"_qs)->SetAsString(u"12"_qs);
        // This is an unsent rename from 02 to 12: the server still holds 02 and has no 12, but the
        // check follows the list's pending state.
        list->Post();
        QVERIFY(!ValueTaken(*list, u"仓库编号"_qs, u"02"_qs, false));
        QVERIFY(ValueTaken(*list, u"仓库编号"_qs, u"12"_qs, false));
    }
};

KV_TEST_CORE(TestWarehouseDuplicates)
#include "tst_warehouseduplicates.moc"
