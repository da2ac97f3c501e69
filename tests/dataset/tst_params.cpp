/*
 * Checks how ClientDataSet passes its provider name, command text and parameters to a
 * FakeAppServer, and how it takes back rows, affected-row counts, output values and errors. Each
 * test points a dataset at the fake with SetRemoteServer and sets its fields. It then calls Open,
 * Execute or Refresh and compares what the fake recorded (lastProvider, lastSql, lastParams,
 * fetchCount) with the dataset's own state. Open comes before RecNo, Refresh or Delete, and
 * parameters keep their values from one call to the next.
 */
#include "datasetfixture.h"
#include "fakeappserver.h"
#include "platform/dataset/clientdataset.h"
#include "tests/runner/testentry.h"

#include <QTest>

using namespace Platform;

class TstParams : public QObject {
    Q_OBJECT
private slots:
    void openSendsProviderTextAndParams_data() {
        QTest::addColumn<QString>("commandText");
        QTest::addColumn<bool>("sqlSent");
        // With its own text the dataset sends that SQL; with an empty text no SQL goes out, so
        // lastSql stays empty and the provider's own query runs.
        QTest::newRow("own text") << "select * from kuchun where 编号 = ?" << true;
        QTest::newRow("provider's text") << "" << false;
    }
    void openSendsProviderTextAndParams() {
        QFETCH(QString, commandText);
        QFETCH(bool, sqlSent);
        FakeAppServer server;
        server.packet = goodsPacket();
        ClientDataSet ds;
        ds.SetRemoteServer(&server);
        ds.ProviderName = "DataSetProvider5";
        ds.CommandText = commandText;
        ds.AddParam("", FieldType::Text).value = "01";
        ds.Open();
        QCOMPARE(server.lastProvider, QString("DataSetProvider5"));
        QCOMPARE(server.lastSql.has_value(), sqlSent);
        if (sqlSent)
            QCOMPARE(*server.lastSql, commandText);
        QCOMPARE(server.lastParams.size(), 1);
        QCOMPARE(server.lastParams[0].value, QVariant("01"));
        QCOMPARE(ds.RecordCount(), 4);
        ds.Open(); // already open: no second request
        QCOMPARE(server.fetchCount, 1);
    }

    void paramsKeepValuesAndTakeOutputs() {
        FakeAppServer server;
        server.executeResult.rowsAffected = 2;
        // The fake answers with the output under an upper-case name, so the dataset has to match
        // it to "@jieguo" regardless of case.
        server.executeResult.params = {{"@JIEGUO", FieldType::Int, qint64(7), ParamDirection::Output}};
        ClientDataSet ds;
        ds.SetRemoteServer(&server);
        ds.ProviderName = "DataSetProvider20";
        ds.AddParam("@pianhao", FieldType::Text).value = "A";
        ds.AddParam("@jieguo", FieldType::Int, ParamDirection::Output);
        // Lookup ignores case, and an output parameter starts null until a call fills it.
        QVERIFY(ds.ParamByName("@JieGuo").value.isNull());
        ds.Execute();
        QCOMPARE(ds.RowsAffected(), qint64(2));
        QCOMPARE(ds.ParamByName("@jieguo").value, QVariant(qint64(7)));
        ds.Execute();
        QCOMPARE(server.lastParams[0].value, QVariant("A")); // kept between calls
        // The output value taken from the first call is sent again on the second.
        QCOMPARE(server.lastParams[1].value, QVariant(qint64(7)));
        // Adding a name that already exists in another case returns the existing parameter rather
        // than a second one.
        QCOMPARE(&ds.AddParam("@PIANHAO", FieldType::Text), &ds.ParamByName("@pianhao"));
        QVERIFY_THROWS_EXCEPTION(DataError, ds.ParamByName("@nope"));
    }

    void serverErrorsReachTheCaller() {
        FakeAppServer server;
        server.failWith = "Invalid column name 'x'";
        ClientDataSet ds;
        ds.SetRemoteServer(&server);
        // A server failure surfaces as DataError and leaves the dataset closed; a dataset with no
        // server set fails the same way.
        QVERIFY_THROWS_EXCEPTION(DataError, ds.Open());
        QVERIFY(!ds.Active());
        QVERIFY_THROWS_EXCEPTION(DataError, ds.Execute());
        ClientDataSet unbound;
        QVERIFY_THROWS_EXCEPTION(DataError, unbound.Open());
    }

    void refreshRefetchesAndKeepsPosition() {
        FakeAppServer server;
        server.packet = numberedPacket(3);
        ClientDataSet ds;
        ds.SetRemoteServer(&server);
        ds.Open();
        ds.SetRecNo(2);
        // rows[1] is record 2 (RecNo counts from 1) and column 1 is the "name" field, so the
        // change lands on the current record.
        server.packet.rows[1][1] = "changed";
        ds.Refresh();
        QCOMPARE(server.fetchCount, 2);
        QCOMPARE(ds.RecNo(), 2);
        QCOMPARE(ds.FieldByName("name")->AsString(), QString("changed"));
        // Delete leaves one unsent change, which is why the next Refresh throws and ChangeCount
        // stays at 1.
        ds.Delete();
        QVERIFY_THROWS_EXCEPTION(DataError, ds.Refresh()); // pending changes are not thrown away
        QCOMPARE(ds.ChangeCount(), 1);
    }
};

KV_TEST_CORE(TstParams)
#include "tst_params.moc"
