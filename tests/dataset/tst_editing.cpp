/*
 * Checks how ClientDataSet edits rows: where Insert and Append place the new row, how Cancel, Post
 * and moving away end an edit, and the order of the Before/After hooks. It also checks where the
 * cursor lands after Delete and which Qt signals a view receives. Rows come from numberedPacket.
 * ids reads the id column in display order through ValueAt rather than by moving the cursor.
 */
#include "datasetfixture.h"
#include "platform/dataset/clientdataset.h"
#include "tests/runner/testentry.h"

#include <QSignalSpy>
#include <QTest>

using namespace Platform;

namespace {

QStringList ids(ClientDataSet& ds) {
    QStringList out;
    for (int row = 0; row < ds.RecordCount(); ++row)
        out << ds.ValueAt(row, ds.FieldByName("id")->Index()).toString();
    return out;
}

} // namespace

class TstEditing : public QObject {
    Q_OBJECT
private slots:
    // RecNo is 1-based. Inserting at 2 puts 9 before id 2, and it becomes record 2; inserting at 1
    // makes it record 1. Append always lands at the end, record 4 of 4.
    void newRowsTakeTheirPlace_data() {
        QTest::addColumn<int>("recNo");
        QTest::addColumn<bool>("append");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<int>("newRecNo");
        QTest::newRow("insert before current") << 2 << false << QStringList{"1", "9", "2", "3"} << 2;
        QTest::newRow("insert at first") << 1 << false << QStringList{"9", "1", "2", "3"} << 1;
        QTest::newRow("append at end") << 1 << true << QStringList{"1", "2", "3", "9"} << 4;
    }
    void newRowsTakeTheirPlace() {
        QFETCH(int, recNo);
        QFETCH(bool, append);
        ClientDataSet ds;
        ds.LoadPacket(numberedPacket(3));
        ds.SetRecNo(recNo);
        append ? ds.Append() : ds.Insert();
        QCOMPARE(ds.State(), DataSetState::Insert);
        // RecordCount already counts the row before it is posted.
        QCOMPARE(ds.RecordCount(), 4);
        ds.FieldByName("id")->SetValue(9);
        ds.Post();
        QTEST(ids(ds), "order");
        QTEST(ds.RecNo(), "newRecNo");
        QFETCH(QStringList, order);
        QStringList stored; // natural order, as the server would receive it
        // Data().rows must follow the display order too, so the new row is stored where it was
        // placed.
        for (const QVariantList& r : ds.Data().rows)
            stored << r.at(0).toString();
        QCOMPARE(stored, order);
    }

    // Cancelling the append drops the row and leaves the cursor on the last row, record 2.
    // Cancelling the edit brings back r2 and logs nothing.
    void cancelDropsTheNewRowOrTheEdit() {
        ClientDataSet ds;
        ds.LoadPacket(numberedPacket(2));
        ds.Append();
        ds.FieldByName("id")->SetValue(9);
        ds.Cancel();
        QCOMPARE(ids(ds), QStringList({"1", "2"}));
        QCOMPARE(ds.RecNo(), 2);
        ds.Edit();
        ds.FieldByName("name")->SetValue("x");
        ds.Cancel();
        QCOMPARE(ds.FieldByName("name")->AsString(), QString("r2"));
        QCOMPARE(ds.ChangeCount(), 0);
    }

    // Values set in OnNewRecord do not mark the row as modified, so moving away with First
    // discards it. An explicit Post keeps such a row.
    void checkBrowseModeCancelsAnUntouchedNewRow() {
        ClientDataSet ds;
        ds.LoadPacket(numberedPacket(2));
        ds.OnNewRecord = [](ClientDataSet& d) { d.FieldByName("name")->SetValue("default"); };
        ds.Append();
        QCOMPARE(ds.FieldByName("name")->AsString(), QString("default"));
        QVERIFY(!ds.Modified());
        ds.First();
        QCOMPARE(ds.RecordCount(), 2);
        ds.Append();
        ds.Post(); // an explicit post keeps even an untouched row
        QCOMPARE(ds.RecordCount(), 3);
    }

    // Edit on an empty dataset switches to Insert state instead, so the Post adds a row.
    void editOnEmptyDataSetAppends() {
        ClientDataSet ds;
        ds.LoadPacket(numberedPacket(0));
        ds.Edit();
        QCOMPARE(ds.State(), DataSetState::Insert);
        ds.Post();
        QCOMPARE(ds.RecordCount(), 1);
    }

    // SetValue in Browse state throws and leaves the stored value as it was.
    void writingOutsideEditThrows() {
        ClientDataSet ds;
        ds.LoadPacket(numberedPacket(1));
        QVERIFY_THROWS_EXCEPTION(DataError, ds.FieldByName("name")->SetValue("x"));
        QCOMPARE(ds.FieldByName("name")->AsString(), QString("r1"));
    }

    // beforeDelete still sees the posted x, while afterDelete sees r2, the row the cursor moved to
    // after the first row was deleted.
    void eventsRunInOrder() {
        ClientDataSet ds;
        ds.LoadPacket(numberedPacket(2));
        QStringList log;
        ds.BeforePost = [&](ClientDataSet& d) { log << "beforePost:" + d.FieldByName("name")->AsString(); };
        ds.AfterPost = [&](ClientDataSet& d) { log << "afterPost:" + QString::number(int(d.State())); };
        ds.BeforeDelete = [&](ClientDataSet& d) {
            log << "beforeDelete:" + d.FieldByName("name")->AsString();
        };
        ds.AfterDelete = [&](ClientDataSet& d) { log << "afterDelete:" + d.FieldByName("name")->AsString(); };
        ds.Edit();
        ds.FieldByName("name")->SetValue("x");
        ds.Post();
        ds.Delete();
        QCOMPARE(log, QStringList({"beforePost:x", "afterPost:1", "beforeDelete:x", "afterDelete:r2"}));
    }

    // A throw from BeforePost aborts Post: the dataset stays in Edit state and no change is
    // logged.
    void beforePostCanRefuse() {
        ClientDataSet ds;
        ds.LoadPacket(numberedPacket(1));
        ds.BeforePost = [](ClientDataSet& d) {
            if (d.FieldByName("name")->AsString().isEmpty())
                throw DataError("名称不能为空");
        };
        ds.Edit();
        ds.FieldByName("name")->Clear();
        QVERIFY_THROWS_EXCEPTION(DataError, ds.Post());
        QCOMPARE(ds.State(), DataSetState::Edit);
        QCOMPARE(ds.ChangeCount(), 0);
    }

    // Deleting a middle row lands on the next one (3), and deleting the last row lands on the new
    // last row (2).
    void deleteMovesToTheNextRow_data() {
        QTest::addColumn<int>("recNo");
        QTest::addColumn<QString>("now");
        QTest::newRow("middle") << 2 << "3";
        QTest::newRow("last") << 3 << "2";
    }
    void deleteMovesToTheNextRow() {
        QFETCH(int, recNo);
        ClientDataSet ds;
        ds.LoadPacket(numberedPacket(3));
        ds.SetRecNo(recNo);
        ds.Delete();
        QTEST(ds.FieldByName("id")->AsString(), "now");
        QVERIFY(!ds.Bof() && !ds.Eof());
    }

    // Once the dataset is empty, RecNo is 0, Bof and Eof both hold, and a further Delete throws.
    void deletingEveryRowEndsAtBofAndEof() {
        ClientDataSet ds;
        ds.LoadPacket(numberedPacket(3));
        while (!ds.IsEmpty())
            ds.Delete();
        QVERIFY(ds.Bof() && ds.Eof());
        QCOMPARE(ds.RecNo(), 0);
        QVERIFY_THROWS_EXCEPTION(DataError, ds.Delete());
    }

    void signalsTellViewsWhatChanged() {
        ClientDataSet ds;
        ds.LoadPacket(numberedPacket(3));
        ds.Next();
        // The spies attach after Next, so only the signals from the edit and post are counted.
        QSignalSpy row(&ds, &ClientDataSet::rowChanged);
        QSignalSpy state(&ds, &ClientDataSet::stateChanged);
        QSignalSpy reset(&ds, &ClientDataSet::dataReset);
        ds.Edit();
        ds.FieldByName("name")->SetValue("x");
        ds.Post();
        QCOMPARE(row.size(), 2);
        // The first argument of the first rowChanged is 1.
        QCOMPARE(row.first().at(0).toInt(), 1);
        QCOMPARE(state.size(), 2);
        QCOMPARE(reset.size(), 0);
        ds.Append();
        // Append raises dataReset once, while the edit and post raised none.
        QCOMPARE(reset.size(), 1);
    }
};

KV_TEST_CORE(TstEditing)
#include "tst_editing.moc"
