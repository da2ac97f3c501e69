/*
 * Drives data-aware boxes bound to fields of a ClientDataSet holding two members, in a shown
 * window with a plain QLineEdit to take the focus away. Each test builds a fresh EditsFixture,
 * whose OnChange handlers log each field written, so a test can tell when and how often a box
 * writes. Typed text is written when the focus leaves or when CheckBrowseMode posts; a picked item
 * or a click is written at once. Further tests cover an empty dataset, a missing date, a read-only
 * field, and boxes whose dataset or window is deleted first.
 */
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datetext.h"
#include "platform/ui/dbedits.h"
#include "platform/ui/messagecapture.h"
#include "tests/runner/windowtest.h"

#include <QCalendarWidget>
#include <QDir>
#include <QTableView>
#include <QVBoxLayout>

using namespace Platform;

namespace {

// Row 0 has every value; row 1 has no birthday, a null QVariant, which the missing-date tests rely
// on.
DataPacket membersPacket() {
    DataPacket packet;
    packet.fields = {{QStringLiteral("姓名"), FieldType::Text, 20},
                     {QStringLiteral("等级"), FieldType::Text, 20},
                     {QStringLiteral("开通"), FieldType::Bool, 0},
                     {QStringLiteral("生日"), FieldType::DateTime, 0}};
    packet.rows << QVariantList{QStringLiteral("张三"), QStringLiteral("金卡"), true,
                                QStringLiteral("1980-02-03 00:00:00")}
                << QVariantList{QStringLiteral("李四"), QStringLiteral("银卡"), false, QVariant()};
    return packet;
}

// Two members as a member window shows them.
struct EditsFixture {
    // Declared before window, so the window and its boxes are destroyed before the dataset they
    // show.
    ClientDataSet data;
    QWidget window;
    DBEdit* name = new DBEdit(&window);
    DBComboBox* level = new DBComboBox(&window);
    DBCheckBox* active = new DBCheckBox(QStringLiteral("已开通"), &window);
    DBDateEdit* birthday = new DBDateEdit(&window);
    QLineEdit* other = new QLineEdit(&window);
    // Field names in the order their OnChange fired; the list's length is the number of writes.
    QStringList changes;

    EditsFixture() {
        data.LoadPacket(membersPacket());
        for (Field* field : data.Fields())
            field->OnChange = [this](Field& changed) { changes << changed.FieldName(); };
        // Index 2, 普通卡, is the item the pick test chooses; 金卡 and 银卡 match the two stored levels.
        level->addItems({QStringLiteral("金卡"), QStringLiteral("银卡"), QStringLiteral("普通卡")});
        name->setDataField(&data, QStringLiteral("姓名"));
        level->setDataField(&data, QStringLiteral("等级"));
        active->setDataField(&data, QStringLiteral("开通"));
        birthday->setDataField(&data, QStringLiteral("生日"));
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : std::initializer_list<QWidget*>{name, level, active, birthday, other})
            layout->addWidget(w);
        window.show();
    }
    // Focus changes only reach an active window, so tests that move the focus wait on this first.
    bool shown() { return QTest::qWaitForWindowActive(&window); }
};

// Opens the box's calendar with the mouse and clicks the 10th of the month it opens on.
void pickTheTenth(DBDateEdit& box) {
    // The click lands 6 pixels in from the right edge, on the drop-down part that opens the
    // calendar.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(box.width() - 6, box.height() / 2));
    QCalendarWidget* calendar = box.calendarWidget();
    QTRY_VERIFY(calendar->isVisible());
    auto* days = calendar->findChild<QTableView*>();
    QVERIFY(days);
    // Row 0 and column 0 of the calendar's table are skipped; the first cell reading 10 is clicked
    // and the search ends there.
    for (int row = 1; row < days->model()->rowCount(); ++row) {
        for (int column = 1; column < days->model()->columnCount(); ++column) {
            const QModelIndex day = days->model()->index(row, column);
            if (day.data().toInt() == 10) {
                QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(day).center());
                return;
            }
        }
    }
    // Reached only when no cell reads 10, which fails the test.
    QFAIL("no 10th in the calendar");
}

} // namespace

class TstDBEdits : public QObject {
    Q_OBJECT
private slots:
    // The boxes show row 0 as soon as they are bound; the stored text "1980-02-03 00:00:00" shows
    // as 1980-02-03, and Next refreshes the boxes to row 1.
    void editsShowTheCurrentRow() {
        EditsFixture f;
        QCOMPARE(f.name->text(), QStringLiteral("张三"));
        QCOMPARE(f.level->currentText(), QStringLiteral("金卡"));
        QVERIFY(f.active->isChecked());
        QCOMPARE(f.birthday->date(), QDate(1980, 2, 3));
        QCOMPARE(f.birthday->text(), QStringLiteral("1980-02-03"));
        f.data.Next();
        QCOMPARE(f.name->text(), QStringLiteral("李四"));
        QCOMPARE(f.level->currentText(), QStringLiteral("银卡"));
        QVERIFY(!f.active->isChecked());
    }

    void editsFollowValuesWrittenByCode() {
        EditsFixture f;
        f.data.Edit();
        // A value set by code while editing appears in the box at once, before any post.
        f.data.FieldByName(QStringLiteral("姓名"))->SetAsString(QStringLiteral("王五"));
        QCOMPARE(f.name->text(), QStringLiteral("王五"));
    }

    void typedTextIsWrittenOnceWhenFinished() {
        EditsFixture f;
        QVERIFY(f.shown());
        f.name->setFocus();
        f.name->selectAll();
        QTest::keyClicks(f.name, QStringLiteral("Zhao6"));
        // Keystrokes alone write nothing; leaving the box writes the field once and leaves the
        // record in Edit, not posted.
        QVERIFY(f.changes.isEmpty());
        f.other->setFocus();
        QCOMPARE(f.changes, QStringList{QStringLiteral("姓名")});
        QCOMPARE(f.data.State(), DataSetState::Edit);
        QCOMPARE(f.data.FieldByName(QStringLiteral("姓名"))->AsString(), QStringLiteral("Zhao6"));
        // Focus passing through without typing writes nothing.
        f.name->setFocus();
        // Passing through again without typing adds no second write, so the list keeps one entry.
        f.other->setFocus();
        QCOMPARE(f.changes.size(), 1);
    }

    // A tool button (保存) leaves the focus in the box: the dataset's post takes what is typed there; a
    // move writes nothing more, an empty date's today among it.
    void typedTextIsWrittenBeforeThePost() {
        EditsFixture f;
        QVERIFY(f.shown());
        f.name->setFocus();
        f.name->selectAll();
        QTest::keyClicks(f.name, QStringLiteral("Zhao6"));
        // CheckBrowseMode with the focus still in the box takes the typed text before posting,
        // giving one write and one change while the focus stays put.
        f.data.CheckBrowseMode();
        QVERIFY(f.name->hasFocus());
        QCOMPARE(f.changes, QStringList{QStringLiteral("姓名")});
        QCOMPARE(f.data.ChangeCount(), 1);
        QCOMPARE(f.data.FieldByName(QStringLiteral("姓名"))->AsString(), QStringLiteral("Zhao6"));
        f.data.Next();
        // Row 1 has no birthday, so this second post must find nothing pending in any box, leaving
        // both counts at one.
        f.data.CheckBrowseMode();
        QCOMPARE(f.changes.size(), 1);
        QCOMPARE(f.data.ChangeCount(), 1);
    }

    void textTypedIntoAnEmptyDataSetMakesOneRow() {
        EditsFixture f;
        QVERIFY(f.shown());
        DataPacket empty = membersPacket();
        empty.rows.clear();
        // With no rows there is no current record; typing and leaving the box creates one, and the
        // post counts a single change.
        f.data.LoadPacket(empty);
        f.name->setFocus();
        QTest::keyClicks(f.name, QStringLiteral("Zhao6"));
        f.other->setFocus();
        f.data.CheckBrowseMode();
        QCOMPARE(f.data.RecordCount(), 1);
        QCOMPARE(f.data.ChangeCount(), 1);
    }

    void pickedItemAndClickedBoxAreWritten() {
        EditsFixture f;
        QVERIFY(f.shown());
        f.level->setFocus();
        f.level->setCurrentIndex(2);
        // activated is emitted by hand because setCurrentIndex never emits it, and a user's pick
        // would.
        emit f.level->activated(2);
        // The click unticks row 0's stored true and is written at once, without the focus leaving.
        f.active->click();
        QCOMPARE(f.changes, (QStringList{QStringLiteral("等级"), QStringLiteral("开通")}));
        QCOMPARE(f.data.FieldByName(QStringLiteral("等级"))->AsString(), QStringLiteral("普通卡"));
        QVERIFY(!f.data.FieldByName(QStringLiteral("开通"))->AsBoolean());
    }

    void dateIsWrittenAsADate() {
        EditsFixture f;
        QVERIFY(f.shown());
        f.birthday->setFocus();
        f.birthday->setDate(QDate(1981, 12, 24));
        f.other->setFocus();
        QCOMPARE(f.changes, QStringList{QStringLiteral("生日")});
        // Leaving the box writes the date once, stored as a DateTime at midnight.
        QCOMPARE(f.data.FieldByName(QStringLiteral("生日"))->AsDateTime(),
                 QDateTime(QDate(1981, 12, 24), QTime(0, 0)));
    }

    // A member without a birthday shows an empty box, not a date of the box's own that the clerk would
    // take for a stored one; a date typed or picked is stored, an emptied box stores none again, and a
    // box passed through stores nothing.
    void missingDateShowsAnEmptyBox_data() {
        // row is the record moved to (0 has a birthday, 1 has none), action is what is done in the
        // box, and stored is the date expected after posting, invalid for none.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QDate>("stored");
        const QDate today = QDate::currentDate();
        QTest::newRow("passed through") << 1 << QString() << QDate();
        QTest::newRow("typed") << 1 << QStringLiteral("type") << QDate(1985, 4, 12);
        QTest::newRow("typed, saved in the box")
            << 1 << QStringLiteral("type and save") << QDate(1985, 4, 12);
        // The expected pick is the 10th of today's month, the month the calendar opens on for an
        // empty box.
        QTest::newRow("picked") << 1 << QStringLiteral("pick") << QDate(today.year(), today.month(), 10);
        QTest::newRow("emptied") << 0 << QStringLiteral("empty") << QDate();
        QTest::newRow("stored date passed through") << 0 << QString() << QDate(1980, 2, 3);
    }
    void missingDateShowsAnEmptyBox() {
        QFETCH(int, row);
        QFETCH(QString, action);
        QFETCH(QDate, stored);
        EditsFixture f;
        QVERIFY(f.shown());
        f.data.MoveBy(row);
        // Only row 1's box, with no stored date, may show empty text.
        QCOMPARE(f.birthday->text().trimmed().isEmpty(), row == 1);
        f.birthday->setFocus();
        if (action.startsWith(u"type"))
            QTest::keyClicks(f.birthday, QStringLiteral("19850412"));
        if (action == u"pick")
            pickTheTenth(*f.birthday);
        if (action == u"empty") {
            f.birthday->selectAll();
            QTest::keyClick(f.birthday, Qt::Key_Delete);
        }
        if (action.endsWith(u"save"))
            f.data.CheckBrowseMode();
        f.other->setFocus();
        f.data.CheckBrowseMode();
        const Field* birthday = f.data.FieldByName(QStringLiteral("生日"));
        QCOMPARE(birthday->IsNull(), !stored.isValid());
        if (stored.isValid())
            QCOMPARE(birthday->AsDateTime(), QDateTime(stored, QTime(0, 0)));
        // Only an action counts a change; passing through either row posts nothing, and the box
        // then shows the stored date through dateText, or nothing.
        QCOMPARE(f.data.ChangeCount(), action.isEmpty() ? 0 : 1);
        QCOMPARE(f.birthday->text().trimmed(), stored.isValid() ? dateText(stored) : QString());
        // A picture of the empty birthday box is saved under screenshots next to the test binary,
        // for a person to look at.
        if (action.isEmpty() && row == 1) {
            const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
            QDir().mkpath(folder);
            QVERIFY(f.window.grab().save(folder + QStringLiteral("/dbedits_no_birthday.png")));
        }
    }

    void readOnlyFieldCannotBeTyped() {
        EditsFixture f;
        f.data.FieldByName(QStringLiteral("姓名"))->ReadOnly = true;
        f.data.Next();
        // The box is checked after a move, once it shows a record of the now read-only field.
        QVERIFY(f.name->isReadOnly());
    }

    // A window makes its dataset first, so deletes it first among its children: a ticked box that showed
    // the dataset's end unticked itself by looking through the window's children, half of them gone.
    void windowDeletedWithATickedBox() {
        auto* window = new QWidget;
        auto* data = new ClientDataSet(window);
        data->LoadPacket(membersPacket());
        auto* active = new DBCheckBox(QStringLiteral("已开通"), window);
        active->setDataField(data, QStringLiteral("开通"));
        QVERIFY(active->isChecked());
        // Nothing is compared: the test holds if the window's deletion completes.
        delete window;
    }

    void editOutlivingItsDataSetShowsNothing() {
        QWidget window;
        auto* data = new ClientDataSet;
        data->LoadPacket(membersPacket());
        auto* name = new DBEdit(&window);
        name->setDataField(data, QStringLiteral("姓名"));
        delete data;
        // Polled, so the box may empty some time after the delete returns rather than at once.
        QTRY_VERIFY(name->text().isEmpty());
        QVERIFY(name->isReadOnly());
    }
};

KV_WINDOW_TEST(TstDBEdits)
#include "tst_dbedits.moc"
