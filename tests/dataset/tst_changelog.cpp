/*
 * Drives ClientDataSet's change log through scripted edits on the goods packet and checks what
 * Delta, ChangeCount, ApplyUpdates, CancelUpdates, RevertRecord and MergeChangeLog leave behind.
 * play turns a short script into Append/Insert/Locate/Edit/Delete/Post calls. describe flattens a
 * change list into one string, so each expected log reads as text. Tests that apply go through
 * FakeAppServer, whose refuse map decides which change indexes come back as failures.
 */
#include "datasetfixture.h"
#include "fakeappserver.h"
#include "platform/dataset/clientdataset.h"
#include "tests/runner/testentry.h"

#include <QTest>

using namespace Platform;

namespace {

// Runs a script of edits on the goods packet: "e02:名称=x" edits row 编号 02, "d03" deletes it,
// "a05:名称=y" appends a row with 编号 05, "i05" inserts one before the current row.
void play(ClientDataSet& ds, const QString& script) {
    for (const QString& step : script.split(u' ', Qt::SkipEmptyParts)) {
        // The first character is the operation and characters 1–2 are the 编号 key, so every key in
        // a script must be exactly two characters long.
        const QChar op = step[0];
        const QString key = step.mid(1, 2);
        if (op == u'a' || op == u'i') {
            // The new row's 编号 is set before any assignment, so a later step can Locate it by key.
            op == u'a' ? ds.Append() : ds.Insert();
            ds.FieldByName("编号")->SetValue(key);
        } else {
            // On a failed Locate, QVERIFY returns from play, so the remaining steps are skipped.
            QVERIFY(ds.Locate("编号", QVariant(key)));
            if (op == u'd') {
                ds.Delete();
                continue;
            }
            ds.Edit();
        }
        // mid(4) skips the operation, the two key characters and the colon. For "e02:名称=x" this
        // leaves "名称=x". A step with no colon, such as "d03" or "a06", leaves an empty string and
        // makes no assignments.
        for (const QString& assignment : step.mid(4).split(u',', Qt::SkipEmptyParts)) {
            const QStringList parts = assignment.split(u'=');
            // Values are assigned as text and left to the field's own conversion, for example "3"
            // into the Float 数量.
            ds.FieldByName(parts[0])->SetValue(parts[1]);
        }
        // An edit that changes nothing still posts here, and the "unchanged edit" row shows that
        // such a post logs no change.
        ds.Post();
    }
}

// Each change becomes kind[old][new], with values joined by '|' and a null written as "null". An
// insert has no old values and a delete no new ones, so their bracket is empty. An empty text
// shows as nothing: in "mod[02|香蕉|0|1.2|]" the trailing bar is row 02's empty 仓库, which is
// distinct from "null".
QString describe(const QList<Change>& changes) {
    QStringList out;
    for (const Change& c : changes) {
        // Any kind other than Insert or Modify prints as "del".
        const QString kind = c.kind == ChangeKind::Insert   ? "ins"
                             : c.kind == ChangeKind::Modify ? "mod"
                                                            : "del";
        auto text = [](const QVariantList& values) {
            QStringList parts;
            for (const QVariant& v : values)
                parts << (v.isNull() ? QStringLiteral("null") : v.toString());
            return parts.join(u'|');
        };
        out << kind + "[" + text(c.oldValues) + "][" + text(c.newValues) + "]";
    }
    return out.join(u' ');
}

} // namespace

class TstChangeLog : public QObject {
    Q_OBJECT
private slots:
    // Several rows show the log collapsing. An edit back to the fetched values drops the change,
    // an insert that is later deleted vanishes, and an insert that is later modified stays a
    // single insert carrying the new values.
    void delta_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("changeCount");
        QTest::addColumn<QString>("delta");
        QTest::newRow("nothing") << "" << 0 << "";
        QTest::newRow("unchanged edit") << "e02:名称=香蕉" << 0 << "";
        // "e02:" runs Edit and Post with no assignment, which logs nothing.
        QTest::newRow("edit with no assignment") << "e02:" << 0 << "";
        QTest::newRow("modify keeps fetched values")
            << "e02:名称=梨 e02:数量=3" << 1 << "mod[02|香蕉|0|1.2|][02|梨|3|1.2|]";
        QTest::newRow("modify back to fetched") << "e02:名称=梨 e02:名称=香蕉" << 0 << "";
        QTest::newRow("insert") << "a05:名称=桃" << 1 << "ins[][05|桃|null|null|null]";
        QTest::newRow("insert then modify is one insert")
            << "a05:名称=桃 e05:数量=2" << 1 << "ins[][05|桃|2|null|null]";
        QTest::newRow("insert then delete leaves nothing") << "a05:名称=桃 d05" << 0 << "";
        // A delete after a modify carries the originally fetched values (苹果), not the edited 梨.
        QTest::newRow("modify then delete sends original")
            << "e01:名称=梨 d01" << 1 << "del[01|苹果|10|2.5|总仓][]";
        // The log keeps the order the changes were made in, not row order: delete 03, then modify
        // 01, then insert 06.
        QTest::newRow("changes in order made")
            << "d03 e01:单价=9 a06" << 3
            << "del[03|apple|5|3|分仓][] mod[01|苹果|10|2.5|总仓][01|苹果|10|9|总仓] "
               "ins[][06|null|null|null|null]";
    }
    void delta() {
        QFETCH(QString, script);
        ClientDataSet ds;
        // There is no server here, so the log is built entirely on the client.
        ds.LoadPacket(goodsPacket());
        play(ds, script);
        QTEST(ds.ChangeCount(), "changeCount");
        QTEST(describe(ds.Delta()), "delta");
    }

    // The script makes four changes in this order: modify 01, delete 02, insert 07, modify 03.
    // Refusing indexes 1 and 3 leaves the delete of 02 and the modify of 03 pending, and the other
    // two are applied.
    void applyKeepsExactlyTheRefusedRows() {
        FakeAppServer server;
        server.packet = goodsPacket();
        ClientDataSet ds;
        ds.setObjectName("ClientDataSet1");
        ds.SetRemoteServer(&server);
        ds.ProviderName = "DataSetProvider5";
        ds.CommandText = "select * from kuchun";
        ds.Open();
        play(ds, "e01:名称=梨 d02 a07:名称=枣 e03:数量=1");
        // Set after play so the indexes refer to positions in the batch ApplyUpdates is about to
        // send.
        server.refuse = {{1, "Record not found or changed by another user"}, {3, "数量 太小"}};

        // The return value equals the number of refused changes.
        QCOMPARE(ds.ApplyUpdates(-1), 2);

        QCOMPARE(server.applied.size(), 1);
        const auto& call = server.applied.first();
        QCOMPARE(call.provider, QString("DataSetProvider5"));
        QCOMPARE(call.sql, QString("select * from kuchun"));
        // The -1 passed to ApplyUpdates reaches the server unchanged as maxErrors.
        QCOMPARE(call.maxErrors, -1);
        QCOMPARE(call.changes.size(), 4);
        QCOMPARE(ds.ChangeCount(), 2);
        QCOMPARE(describe(ds.Delta()),
                 QString("del[02|香蕉|0|1.2|][] mod[03|apple|5|3|分仓][03|apple|1|3|分仓]"));
        QCOMPARE(ds.UpdateErrors().size(), 2);
        QCOMPARE(ds.UpdateErrors()[0].kind, ChangeKind::Delete);
        // The refused delete reports recNo 0, since its row is no longer among the records.
        QCOMPARE(ds.UpdateErrors()[0].recNo, 0);
        QCOMPARE(ds.UpdateErrors()[0].message, QString("Record not found or changed by another user"));
        QCOMPARE(ds.UpdateErrors()[1].kind, ChangeKind::Modify);
        QCOMPARE(ds.UpdateErrors()[1].message, QString("数量 太小"));
        // A refused modify's recNo can be handed to SetRecNo, and here it lands on row 03.
        ds.SetRecNo(ds.UpdateErrors()[1].recNo);
        QCOMPARE(ds.FieldByName("编号")->AsString(), QString("03"));

        // A second apply sends only what is left, and a clean answer empties the log.
        server.refuse.clear();
        // With refuse cleared, the second batch holds only the two leftover changes, and the clean
        // answer empties both the log and UpdateErrors.
        QCOMPARE(ds.ApplyUpdates(-1), 0);
        QCOMPARE(server.applied.last().changes.size(), 2);
        QCOMPARE(ds.ChangeCount(), 0);
        QVERIFY(ds.UpdateErrors().isEmpty());
        // Four rows remain: 01, 03, 04 and the inserted 07, with 02 gone.
        QCOMPARE(ds.RecordCount(), 4);
    }

    // Each script puts the change under test first, so refusing index 0 targets it while the e01
    // modify that follows is applied. recNo is where the refused row sits. The appended 07 after
    // four rows is 5, row 03 is 3, and a deleted row reports 0.
    void eachKindOfRefusedChangeStaysPending_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("recNo");
        QTest::addColumn<QString>("left");
        QTest::newRow("insert") << "a07:名称=枣 e01:名称=梨" << 5 << "ins[][07|枣|null|null|null]";
        QTest::newRow("modify") << "e03:数量=1 e01:名称=梨" << 3
                                << "mod[03|apple|5|3|分仓][03|apple|1|3|分仓]";
        QTest::newRow("delete") << "d04 e01:名称=梨" << 0 << "del[04|Apple|null|4|null][]";
    }
    void eachKindOfRefusedChangeStaysPending() {
        QFETCH(QString, script);
        FakeAppServer server;
        server.refuse = {{0, "违反了 PRIMARY KEY 约束"}};
        ClientDataSet ds;
        ds.SetRemoteServer(&server);
        ds.LoadPacket(goodsPacket());
        play(ds, script);
        QCOMPARE(ds.ApplyUpdates(-1), 1);
        QTEST(describe(ds.Delta()), "left");
        QCOMPARE(ds.UpdateErrors().size(), 1);
        QTEST(ds.UpdateErrors().first().recNo, "recNo");
        QCOMPARE(ds.UpdateErrors().first().message, QString("违反了 PRIMARY KEY 约束"));
        ds.CancelUpdates(); // the refused change can still be taken back; the applied one stays
        QCOMPARE(ds.ChangeCount(), 0);
        // Finding 梨 shows that the applied 01 modify survived CancelUpdates.
        QVERIFY(ds.Locate("名称", QVariant("梨")));
        // Four rows in every case: cancelling drops the unapplied insert or brings the deleted row
        // back.
        QCOMPARE(ds.RecordCount(), 4);
    }

    // After a clean apply, the applied values become the originals, so the next edit's old values
    // show 梨 rather than the fetched 苹果.
    void appliedRowsMergeAsNewOriginals() {
        FakeAppServer server;
        ClientDataSet ds;
        ds.SetRemoteServer(&server);
        ds.LoadPacket(goodsPacket());
        play(ds, "e01:名称=梨");
        ds.ApplyUpdates(-1);
        play(ds, "e01:名称=桃");
        QCOMPARE(describe(ds.Delta()), QString("mod[01|梨|10|2.5|总仓][01|桃|10|2.5|总仓]"));
    }

    // failWith makes apply throw before recording anything, and the dataset keeps both changes so
    // they can be sent again.
    void failedApplyKeepsTheWholeLog() {
        FakeAppServer server;
        ClientDataSet ds;
        ds.SetRemoteServer(&server);
        ds.LoadPacket(goodsPacket());
        play(ds, "e01:名称=梨 d02");
        server.failWith = "连接已断开";
        try {
            ds.ApplyUpdates(-1);
            // Reached only if ApplyUpdates returned normally.
            QFAIL("no error");
        } catch (const DataError& e) {
            QCOMPARE(e.message(), QString("连接已断开"));
        }
        QCOMPARE(ds.ChangeCount(), 2);
    }

    // With no server set, ApplyUpdates throws and the single delete stays logged.
    void applyWithoutServerThrows() {
        ClientDataSet ds;
        ds.LoadPacket(goodsPacket());
        play(ds, "d01");
        QVERIFY_THROWS_EXCEPTION(DataError, ds.ApplyUpdates(-1));
        QCOMPARE(ds.ChangeCount(), 1);
    }

    // ApplyUpdates posts the edit that is still open itself. The calculated 金额 is left out of both
    // the fields sent and the change values.
    void applyPostsPendingEditAndSendsNoCalculatedFields() {
        FakeAppServer server;
        ClientDataSet ds;
        ds.SetRemoteServer(&server);
        // Once fields are declared, only these three exist, and the packet's other columns are
        // ignored.
        ds.AddField("编号", FieldType::Text, 20);
        ds.AddField("金额", FieldType::Float, 0, FieldKind::Calculated);
        ds.AddField("数量", FieldType::Float);
        ds.OnCalcFields = [](ClientDataSet& d) {
            d.FieldByName("金额")->SetValue(d.FieldByName("数量")->AsFloat() * 2);
        };
        ds.LoadPacket(goodsPacket());
        ds.Edit();
        ds.FieldByName("数量")->SetValue(4);
        QCOMPARE(ds.FieldByName("金额")->AsFloat(), 8.0);
        ds.ApplyUpdates(-1);
        const auto& call = server.applied.first();
        // Only 编号 and 数量 are sent, even though 金额 was declared between them.
        QCOMPARE(call.fields.size(), 2);
        QCOMPARE(call.fields[1].name, QString("数量"));
        // Row 01's 数量 went from 10 to 4, and 金额 appears in neither value list.
        QCOMPARE(describe(call.changes), QString("mod[01|10][01|4]"));
        // Browse state shows the open edit was posted, not left pending.
        QCOMPARE(ds.State(), DataSetState::Browse);
    }

    void cancelUpdatesRestoresRowsInPlace() {
        ClientDataSet ds;
        ds.LoadPacket(goodsPacket());
        // A copy taken before the edits, so the restored rows can be compared in order, deleted
        // rows included.
        const DataPacket before = ds.Data();
        play(ds, "e01:名称=梨 d02 a07 e03:数量=1 d04");
        ds.CancelUpdates();
        QCOMPARE(ds.ChangeCount(), 0);
        QCOMPARE(ds.Data().rows, before.rows);
        QCOMPARE(ds.RecordCount(), 4);
    }

    // Only the current row's change goes; the rest of the log stays as it was.
    void revertRecordDropsTheCurrentRowsChange_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("delta");
        QTest::addColumn<int>("records");
        // After play, the current row is the last one posted, the appended 07. RevertRecord
        // removes that insert and leaves four rows.
        QTest::newRow("inserted row goes") << "e01:名称=梨 a07:名称=桃"
                                           << "mod[01|苹果|10|2.5|总仓][01|梨|10|2.5|总仓]" << 4;
        // Here the current row is 02, so its modify goes and 香蕉 comes back, while the 07 insert
        // stays.
        QTest::newRow("modified row gets its values back") << "a07:名称=桃 e02:名称=梨"
                                                           << "ins[][07|桃|null|null|null]" << 5;
        // "e03:" posts nothing, so row 03 has no change and RevertRecord keeps the delete of 04;
        // three rows remain.
        QTest::newRow("row without a change") << "d04 e03:"
                                              << "del[04|Apple|null|4|null][]" << 3;
    }
    void revertRecordDropsTheCurrentRowsChange() {
        QFETCH(QString, script);
        ClientDataSet ds;
        ds.LoadPacket(goodsPacket());
        play(ds, script);
        ds.RevertRecord();
        QTEST(describe(ds.Delta()), "delta");
        QTEST(ds.RecordCount(), "records");
        // Every case must end with 02 holding its fetched name.
        QVERIFY(ds.Locate("编号", QVariant("02")));
        QCOMPARE(ds.FieldByName("名称")->AsString(), QStringLiteral("香蕉"));
    }

    void mergeChangeLogMakesCurrentRowsOriginal() {
        ClientDataSet ds;
        ds.LoadPacket(goodsPacket());
        play(ds, "e01:名称=梨 d02 a07");
        // The current rows become the new originals, so the following CancelUpdates has nothing to
        // undo: 梨 stays and the deleted 02 does not return.
        ds.MergeChangeLog();
        QCOMPARE(ds.ChangeCount(), 0);
        QCOMPARE(ds.RecordCount(), 4);
        ds.CancelUpdates();
        QCOMPARE(ds.RecordCount(), 4);
        QVERIFY(ds.Locate("名称", QVariant("梨")));
    }

    // With LogChanges off, rows still change but nothing is logged. Four rows reflect 02 deleted
    // and 07 appended.
    void logChangesOffKeepsRowsLocal() {
        ClientDataSet ds;
        ds.LogChanges = false;
        ds.LoadPacket(goodsPacket());
        play(ds, "e01:名称=梨 d02 a07");
        QCOMPARE(ds.ChangeCount(), 0);
        QCOMPARE(ds.RecordCount(), 4);
    }

    void createdDataSetRowsLiveOnTheClient() {
        ClientDataSet ds;
        ds.AddField("编号", FieldType::Text, 20);
        ds.AddField("数量", FieldType::Float);
        // Starts an empty, active dataset from the declared fields, with no packet.
        ds.CreateDataSet();
        QVERIFY(ds.Bof() && ds.Eof());
        ds.Append();
        ds.FieldByName("编号")->SetValue("01");
        ds.Post();
        QCOMPARE(ds.RecordCount(), 1);
        // The unassigned 数量 stays a null QVariant.
        QCOMPARE(ds.Data().rows.first(), (QVariantList{"01", QVariant()}));
        ds.Close();
        // Close keeps the declared fields, so a second CreateDataSet starts empty with the same
        // layout.
        QCOMPARE(ds.FieldCount(), 2);
        ds.CreateDataSet();
        QCOMPARE(ds.RecordCount(), 0);
    }
};

KV_TEST_CORE(TstChangeLog)
#include "tst_changelog.moc"
