/*
 * Tests cursor movement over ClientDataSet: Bof and Eof after each kind of move, scroll callbacks,
 * Locate, bookmarks, and the signals sent to attached controls. Rows come from the fixture's
 * numbered and goods packets. RecNo counts from 1 and is 0 when there are no rows.
 */
#include "datasetfixture.h"
#include "platform/dataset/clientdataset.h"
#include "tests/runner/testentry.h"

#include <QSignalSpy>
#include <QTest>

using namespace Platform;

class TstNavigation : public QObject {
    Q_OBJECT
private slots:
    void bofEof_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("moves"); // F first, L last, N next, P prior, +k / -k MoveBy
        QTest::addColumn<int>("recNo");
        QTest::addColumn<bool>("bof");
        QTest::addColumn<bool>("eof");
        // On an empty dataset Bof and Eof are both set, and no move clears either one.
        QTest::newRow("empty after open") << 0 << "" << 0 << true << true;
        QTest::newRow("empty next") << 0 << "N" << 0 << true << true;
        QTest::newRow("empty last") << 0 << "L" << 0 << true << true;
        QTest::newRow("empty prior") << 0 << "P" << 0 << true << true;
        QTest::newRow("one row after open") << 1 << "" << 1 << true << false;
        QTest::newRow("one row next") << 1 << "N" << 1 << false << true;
        QTest::newRow("one row next prior") << 1 << "N P" << 1 << true << false;
        QTest::newRow("after open") << 3 << "" << 1 << true << false;
        QTest::newRow("next moves off bof") << 3 << "N" << 2 << false << false;
        // Bof and Eof flag a refused move, not a position: Next onto the last row leaves Eof
        // false, and only a further Next that stays put sets it.
        QTest::newRow("onto last row: no eof") << 3 << "N N" << 3 << false << false;
        QTest::newRow("next that does not move") << 3 << "N N N" << 3 << false << true;
        QTest::newRow("prior onto first: no bof") << 3 << "N P" << 1 << false << false;
        QTest::newRow("prior that does not move") << 3 << "N P P" << 1 << true << false;
        QTest::newRow("first") << 3 << "N N N F" << 1 << true << false;
        // Last sets Eof at once, unlike stepping onto the last row with Next; a MoveBy clipped at
        // either end sets the flag on that side, while an exact +2 does not.
        QTest::newRow("last") << 3 << "L" << 3 << false << true;
        QTest::newRow("last prior") << 3 << "L P" << 2 << false << false;
        QTest::newRow("moveby past end") << 3 << "+5" << 3 << false << true;
        QTest::newRow("moveby past start") << 3 << "L -7" << 1 << true << false;
        QTest::newRow("moveby exact") << 3 << "+2" << 3 << false << false;
    }
    void bofEof() {
        QFETCH(int, rows);
        QFETCH(QString, moves);
        ClientDataSet ds;
        ds.LoadPacket(numberedPacket(rows));
        for (const QString& m : moves.split(u' ', Qt::SkipEmptyParts)) {
            if (m == u"F")
                ds.First();
            else if (m == u"L")
                ds.Last();
            else if (m == u"N")
                ds.Next();
            else if (m == u"P")
                ds.Prior();
            else
                ds.MoveBy(m.toInt());
        }
        QTEST(ds.RecNo(), "recNo");
        QTEST(ds.Bof(), "bof");
        QTEST(ds.Eof(), "eof");
    }

    void moveByReturnsDistanceMoved_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("distance");
        QTest::addColumn<int>("moved");
        // From row 1 of 3, asking for 9 moves only 2, because MoveBy returns the distance actually
        // moved, and 0 when it is already at Bof.
        QTest::newRow("forward clipped") << 1 << 9 << 2;
        QTest::newRow("backward clipped") << 2 << -9 << -1;
        QTest::newRow("backward at bof") << 1 << -1 << 0;
        QTest::newRow("forward") << 1 << 1 << 1;
    }
    void moveByReturnsDistanceMoved() {
        QFETCH(int, start);
        QFETCH(int, distance);
        ClientDataSet ds;
        ds.LoadPacket(numberedPacket(3));
        ds.SetRecNo(start);
        QTEST(ds.MoveBy(distance), "moved");
    }

    void walkVisitsEveryRowOnce_data() {
        QTest::addColumn<int>("rows");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("several") << 5;
    }
    void walkVisitsEveryRowOnce() {
        QFETCH(int, rows);
        ClientDataSet ds;
        ds.LoadPacket(numberedPacket(rows));
        QList<qint64> seen;
        // Both walks rely on Eof or Bof turning true only on the move past the end, so every row
        // is visited once and an empty set visits none.
        for (ds.First(); !ds.Eof(); ds.Next())
            seen.append(ds.FieldByName("id")->AsInteger());
        QCOMPARE(seen.size(), rows);
        QList<qint64> back;
        for (ds.Last(); !ds.Bof(); ds.Prior())
            back.append(ds.FieldByName("id")->AsInteger());
        QCOMPARE(back.size(), rows);
        // The backward walk starts on the last row, whose id equals the row count.
        if (rows > 0)
            QCOMPARE(back.first(), qint64(rows));
    }

    void scrollEventsWrapEveryMove() {
        ClientDataSet ds;
        ds.LoadPacket(numberedPacket(3));
        QStringList log;
        ds.BeforeScroll = [&](ClientDataSet& d) { log << QStringLiteral("before %1").arg(d.RecNo()); };
        ds.AfterScroll = [&](ClientDataSet& d) { log << QStringLiteral("after %1").arg(d.RecNo()); };
        ds.Next();
        ds.Last();
        // Each move fires BeforeScroll on the old row and AfterScroll on the new one, so Next from
        // row 1 logs before 1 and then after 2.
        QCOMPARE(log, QStringList({"before 1", "after 2", "before 2", "after 3"}));
    }

    void locate_data() {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<bool>("caseInsensitive");
        QTest::addColumn<bool>("partial");
        QTest::addColumn<int>("recNo"); // 0: not found, the current row stays the second
        QTest::newRow("exact text") << "名称" << QVariantList{"apple"} << false << false << 3;
        QTest::newRow("case matters") << "名称" << QVariantList{"APPLE"} << false << false << 0;
        QTest::newRow("case ignored") << "名称" << QVariantList{"APPLE"} << true << false << 3;
        // With case respected, App skips apple on row 3 and matches row 4.
        QTest::newRow("partial") << "名称" << QVariantList{"App"} << false << true << 4;
        // The text 4.00 is compared as a number against 单价, while abc against 数量 simply fails to
        // match rather than throwing.
        QTest::newRow("number from text") << "单价" << QVariantList{"4.00"} << false << false << 4;
        QTest::newRow("two fields") << "名称;单价" << QVariantList{"apple", 3} << false << false << 3;
        QTest::newRow("two fields no row") << "名称;单价" << QVariantList{"apple", 4} << false << false << 0;
        // A null search value finds the row whose 数量 is null.
        QTest::newRow("null") << "数量" << QVariantList{QVariant()} << false << false << 4;
        QTest::newRow("not a number") << "数量" << QVariantList{"abc"} << false << false << 0;
    }
    void locate() {
        QFETCH(QString, fields);
        QFETCH(QVariantList, values);
        QFETCH(bool, caseInsensitive);
        QFETCH(bool, partial);
        QFETCH(int, recNo);
        ClientDataSet ds;
        ds.LoadPacket(goodsPacket());
        ds.Next();
        // The search starts from row 2, so a miss shows that the cursor did not move.
        QCOMPARE(ds.Locate(fields, values, caseInsensitive, partial), recNo != 0);
        QCOMPARE(ds.RecNo(), recNo ? recNo : 2);
    }

    void locateUnknownFieldThrows() {
        ClientDataSet ds;
        ds.LoadPacket(goodsPacket());
        QVERIFY_THROWS_EXCEPTION(DataError, ds.Locate("nope", QVariant(1)));
    }

    void bookmarkSurvivesReordering() {
        ClientDataSet ds;
        ds.LoadPacket(goodsPacket());
        ds.Locate("编号", QVariant("02"));
        const auto mark = ds.GetBookmark();
        // Sorting by 单价 makes 02 the first row, and the bookmark still finds it.
        ds.SetIndexFieldNames("单价");
        ds.First();
        QVERIFY(ds.BookmarkValid(mark));
        ds.GotoBookmark(mark);
        QCOMPARE(ds.FieldByName("编号")->AsString(), QString("02"));
        QCOMPARE(ds.RecNo(), 1);
        // Deleting the bookmarked row invalidates the bookmark, and GotoBookmark then throws.
        ds.Delete();
        QVERIFY(!ds.BookmarkValid(mark));
        QVERIFY_THROWS_EXCEPTION(DataError, ds.GotoBookmark(mark));
    }

    void disabledControlsSendNothingUntilEnabled() {
        ClientDataSet ds;
        ds.LoadPacket(numberedPacket(3));
        QSignalSpy reset(&ds, &ClientDataSet::dataReset);
        QSignalSpy current(&ds, &ClientDataSet::currentChanged);
        QSignalSpy row(&ds, &ClientDataSet::rowChanged);
        // The calls nest: after two DisableControls the first EnableControls still sends nothing,
        // and the second sends one dataReset and one currentChanged in place of every queued
        // change, with no rowChanged.
        ds.DisableControls();
        ds.DisableControls();
        ds.Last();
        ds.Edit();
        ds.FieldByName("name")->SetValue("x");
        ds.Post();
        ds.Delete();
        ds.EnableControls();
        QCOMPARE(reset.size() + current.size() + row.size(), 0);
        ds.EnableControls();
        QCOMPARE(reset.size(), 1);
        QCOMPARE(current.size(), 1);
        // currentChanged carries a zero-based row, RecNo minus one.
        QCOMPARE(current.last().at(0).toInt(), ds.RecNo() - 1);
        QCOMPARE(row.size(), 0);
    }

    void currentChangedFollowsMoves() {
        ClientDataSet ds;
        ds.LoadPacket(numberedPacket(3));
        QSignalSpy current(&ds, &ClientDataSet::currentChanged);
        ds.Next();
        ds.Last();
        QCOMPARE(current.size(), 2);
        // Next from row 1 reports index 1 (RecNo 2), and Last reports 2 (RecNo 3).
        QCOMPARE(current.at(0).at(0).toInt(), 1);
        QCOMPARE(current.at(1).at(0).toInt(), 2);
    }

    void navigationPostsPendingEdit() {
        ClientDataSet ds;
        ds.LoadPacket(numberedPacket(3));
        ds.Edit();
        ds.FieldByName("name")->SetValue("changed");
        // Moving off a row in Edit posts it first, so the state is back to Browse and the change
        // is counted once.
        ds.Next();
        QCOMPARE(ds.State(), DataSetState::Browse);
        ds.First();
        QCOMPARE(ds.FieldByName("name")->AsString(), QString("changed"));
        QCOMPARE(ds.ChangeCount(), 1);
    }

    void closedDatasetRefusesNavigation() {
        ClientDataSet ds;
        // A dataset that was never loaded refuses to move and throws DataError, with RecNo 0 and
        // no records.
        QVERIFY_THROWS_EXCEPTION(DataError, ds.Next());
        QCOMPARE(ds.RecNo(), 0);
        QCOMPARE(ds.RecordCount(), 0);
    }
};

KV_TEST_CORE(TstNavigation)
#include "tst_navigation.moc"
