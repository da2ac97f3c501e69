// The purge of old history rows (TForm18 and PurgeRows) against a live server: exactly the rows of the
// flagged tables inside the range go, with the save attempts of those days, in one transaction.

#include "adminfixture.h"

#include "backoffice/shell/admin/empti.h"
#include "backoffice/shell/admin/purge.h"
#include "platform/dataset/clientdataset.h"
#include "platform/remote/socketconnection.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagecapture.h"
#include "tests/runner/windowtest.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QScreen>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace Kavrel;

namespace {
// Five times around March 2009: one second before it, its first day, its middle, its last second
// and the day after. The range 1 to 31 March removes the middle three, so the end date covers the
// whole of its day.
const QStringList kDates{u"2009-02-28 23:59:59"_s, u"2009-03-01"_s, u"2009-03-15 10:00:00"_s,
                         u"2009-03-31 23:59:59"_s, u"2009-04-01"_s};
}

class TestPurge : public QObject {
    Q_OBJECT
    std::unique_ptr<AdminTest::Fixture> fixture;

    // count(*) through the fixture's direct connection, not through the server.
    int count(const QString& table) {
        return fixture->column(u"select count(*) from %1"_s.arg(table)).first().toInt();
    }
    // Runs the dialog: flags the categories at those rows by double-click, sets the range, deletes.
    QStringList purge(const QList<int>& flagged, const QDate& from, const QDate& to, int answer) {
        Platform::MessageCapture capture;
        capture.answers << answer;
        TForm18 dialog(&fixture->form());
        dialog.show();
        for (int row : flagged) {
            const QModelIndex index = dialog.DBGrid2->model()->index(row, 0);
            const QPoint at = dialog.DBGrid2->visualRect(index).center();
            // A single click comes before the double-click, as a real double-click starts with a
            // press.
            QTest::mouseClick(dialog.DBGrid2->viewport(), Qt::LeftButton, {},
                              at); // a double-click's first press
            QTest::mouseDClick(dialog.DBGrid2->viewport(), Qt::LeftButton, {}, at);
        }
        dialog.DateTimePicker1->setDate(from);
        dialog.DateTimePicker2->setDate(to);
        // ToolButton1 starts the deletion; the messages it showed are returned in order.
        dialog.ToolButton1->click();
        return capture.texts();
    }

    // One row per date in each of three tables; each baocun 标识 carries its date, so a surviving
    // row names the day it came from.
    void insertDatedRows() {
        for (const QString& date : kDates) {
            fixture->sql(u"insert into shanchaxin (单据号, 日期) values ('XS1', ?)"_s, {date});
            fixture->sql(u"insert into kehumin (日期) values (?)"_s, {date});
            fixture->sql(u"insert into baocun (标识, 单据号, 日期) values (?, 'XS1', ?)"_s,
                         {u"attempt "_s + date, date});
        }
    }

private slots:
    void init() {
        fixture = std::make_unique<AdminTest::Fixture>();
        insertDatedRows();
    }
    void cleanup() { fixture.reset(); }

    void listsTheSevenCategoriesUnflagged() {
        TForm18 dialog(&fixture->form());
        dialog.show();
        // Seven categories, the first 客户明细 and unflagged, and the start date defaults to today.
        QCOMPARE(dialog.ClientDataSet1->RecordCount(), 7);
        QCOMPARE(dialog.ClientDataSet1->FieldByName(u"表名"_s)->AsString(), u"客户明细"_s);
        QCOMPARE(dialog.ClientDataSet1->FieldByName(u"允许删除"_s)->DisplayText(), u"否"_s);
        QCOMPARE(dialog.DateTimePicker1->date(), QDate::currentDate());
    }

    // The date line keeps off the dialog's left edge, and the dialog stands in the middle of the screen.
    void datesKeepOffTheEdgeAndTheDialogIsCentred() {
        TForm18 dialog(&fixture->form());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QLabel* label = nullptr;
        for (QLabel* candidate : dialog.findChildren<QLabel*>())
            if (candidate->text() == u"删除日期："_s)
                label = candidate;
        QVERIFY(label);
        // The label's left edge must sit at least 6 pixels inside the dialog.
        QVERIFY2(label->mapTo(&dialog, QPoint(0, 0)).x() >= 6, qPrintable(QString::number(label->x())));
        const QPoint offCentre =
            dialog.frameGeometry().center() - dialog.screen()->availableGeometry().center();
        // The dialog's centre may be at most 40 pixels, counted as Manhattan length, from the
        // centre of the screen's available area.
        QVERIFY2(offCentre.manhattanLength() <= 40,
                 qPrintable(u"%1,%2"_s.arg(offCentre.x()).arg(offCentre.y())));
    }

    void deletesExactlyTheFlaggedTablesRowsInRange_data() { AdminTest::Fixture::addDatabaseColumn(); }
    void deletesExactlyTheFlaggedTablesRowsInRange() {
        QFETCH(Sedran::DbSettings::Kind, kind);
        if (kind != Sedran::DbSettings::Kind::Sqlite) {
            fixture.reset(); // one fixture at a time: they share the connection name
            fixture = std::make_unique<AdminTest::Fixture>(kind);
            insertDatedRows();
        }
        // Only row 2 is flagged: shanchaxin loses its three March rows and keeps the first and
        // last dates, while kehumin keeps all five.
        const QStringList shown = purge({2}, QDate(2009, 3, 1), QDate(2009, 3, 31), Platform::IdYes);
        QCOMPARE(shown, QStringList({u"确实要按所选日期删除表中数据吗"_s, u"已删除所选时间段的数据!"_s}));
        QCOMPARE(fixture->column(u"select 日期 from shanchaxin order by 日期"_s),
                 QVariantList({kDates.first(), kDates.last()}));
        QCOMPARE(count(u"kehumin"_s), kDates.size());
        // The save attempts of those days went with them.
        QCOMPARE(fixture->column(u"select 标识 from baocun order by 日期"_s),
                 QVariantList({u"attempt "_s + kDates.first(), u"attempt "_s + kDates.last()}));
    }

    void doubleClickTwiceUnflags() {
        // Row 0 is flagged and unflagged again by its two double-clicks, so only row 2's table
        // loses rows: shanchaxin keeps 2 of 5 and kehumin all 5.
        purge({0, 0, 2}, QDate(2009, 3, 1), QDate(2009, 3, 31), Platform::IdYes);
        QCOMPARE(count(u"kehumin"_s), kDates.size());
        QCOMPARE(count(u"shanchaxin"_s), 2);
    }

    void nothingGoesWithoutYesOrWithAReversedRange_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        // A no to the question, or a start after the end with a yes, must both leave every row.
        QTest::newRow("answered no") << int(Platform::IdNo) << QDate(2009, 3, 1) << QDate(2009, 3, 31);
        QTest::newRow("first after second")
            << int(Platform::IdYes) << QDate(2009, 3, 31) << QDate(2009, 3, 1);
    }
    void nothingGoesWithoutYesOrWithAReversedRange() {
        QFETCH(int, answer);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        // Rows 0 and 2 are flagged, so a deletion would show in kehumin or shanchaxin.
        const QStringList shown = purge({0, 2}, from, to, answer);
        QCOMPARE(count(u"kehumin"_s), kDates.size());
        QCOMPARE(count(u"shanchaxin"_s), kDates.size());
        QCOMPARE(count(u"baocun"_s), kDates.size());
        // Nothing deleted is not said to be deleted.
        QVERIFY2(!shown.contains(u"已删除所选时间段的数据!"_s), qPrintable(shown.join(u'|')));
    }

    // With no table chosen nothing is asked and nothing said to be deleted.
    void noTableChosenSaysSo() {
        const QStringList shown = purge({}, QDate(2009, 3, 1), QDate(2009, 3, 31), Platform::IdYes);
        QCOMPARE(shown, QStringList{u"没有选择要删除数据的表!"_s});
        QCOMPARE(count(u"shanchaxin"_s), kDates.size());
    }

    void onlyTheCategoriesTablesCanBePurged() {
        // PurgeRows refuses a table outside the categories by throwing DataError, and chaozhuoyuan
        // keeps its one row.
        QVERIFY_THROWS_EXCEPTION(Platform::DataError,
                                 PurgeRows(*fixture->form().SocketConnection1, {u"chaozhuoyuan"_s},
                                           QDate(2000, 1, 1), QDate(2100, 1, 1)));
        QCOMPARE(count(u"chaozhuoyuan"_s), 1);
    }

    void aFailingTableLeavesEveryTableAsItWas() {
        // Dropping the second table makes its part fail after kehumin's part; kehumin still has
        // all five rows, since the deletions share one transaction.
        fixture->sql(u"drop table kehuchaxin"_s);
        QVERIFY_THROWS_EXCEPTION(Platform::DataError, PurgeRows(*fixture->form().SocketConnection1,
                                                                {u"kehumin"_s, u"kehuchaxin"_s},
                                                                QDate(2009, 3, 1), QDate(2009, 3, 31)));
        QCOMPARE(count(u"kehumin"_s), kDates.size());
    }
};

KV_WINDOW_TEST(TestPurge)
#include "tst_purge.moc"
