#include "platform/dataset/clientdataset.h"
#include "platform/ui/dbedits.h"
#include "platform/ui/messagecapture.h"
#include "tests/runner/windowtest.h"

#include <QVBoxLayout>

using namespace Platform;

namespace {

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
    ClientDataSet data;
    QWidget window;
    DBEdit* name = new DBEdit(&window);
    DBComboBox* level = new DBComboBox(&window);
    DBCheckBox* active = new DBCheckBox(QStringLiteral("已开通"), &window);
    DBDateEdit* birthday = new DBDateEdit(&window);
    QLineEdit* other = new QLineEdit(&window);
    QStringList changes;

    EditsFixture() {
        data.LoadPacket(membersPacket());
        for (Field* field : data.Fields())
            field->OnChange = [this](Field& changed) { changes << changed.FieldName(); };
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
    bool shown() { return QTest::qWaitForWindowActive(&window); }
};

} // namespace

class TstDBEdits : public QObject {
    Q_OBJECT
private slots:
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
        f.data.FieldByName(QStringLiteral("姓名"))->SetAsString(QStringLiteral("王五"));
        QCOMPARE(f.name->text(), QStringLiteral("王五"));
    }

    void typedTextIsWrittenOnceWhenFinished() {
        EditsFixture f;
        QVERIFY(f.shown());
        f.name->setFocus();
        f.name->selectAll();
        QTest::keyClicks(f.name, QStringLiteral("Zhao6"));
        QVERIFY(f.changes.isEmpty());
        f.other->setFocus();
        QCOMPARE(f.changes, QStringList{QStringLiteral("姓名")});
        QCOMPARE(f.data.State(), DataSetState::Edit);
        QCOMPARE(f.data.FieldByName(QStringLiteral("姓名"))->AsString(), QStringLiteral("Zhao6"));
        // Focus passing through without typing writes nothing.
        f.name->setFocus();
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
        f.data.CheckBrowseMode();
        QVERIFY(f.name->hasFocus());
        QCOMPARE(f.changes, QStringList{QStringLiteral("姓名")});
        QCOMPARE(f.data.ChangeCount(), 1);
        QCOMPARE(f.data.FieldByName(QStringLiteral("姓名"))->AsString(), QStringLiteral("Zhao6"));
        f.data.Next();
        f.data.CheckBrowseMode();
        QCOMPARE(f.changes.size(), 1);
        QCOMPARE(f.data.ChangeCount(), 1);
    }

    void textTypedIntoAnEmptyDataSetMakesOneRow() {
        EditsFixture f;
        QVERIFY(f.shown());
        DataPacket empty = membersPacket();
        empty.rows.clear();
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
        emit f.level->activated(2);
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
        QCOMPARE(f.data.FieldByName(QStringLiteral("生日"))->AsDateTime(),
                 QDateTime(QDate(1981, 12, 24), QTime(0, 0)));
    }

    void readOnlyFieldCannotBeTyped() {
        EditsFixture f;
        f.data.FieldByName(QStringLiteral("姓名"))->ReadOnly = true;
        f.data.Next();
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
        delete window;
    }

    void editOutlivingItsDataSetShowsNothing() {
        QWidget window;
        auto* data = new ClientDataSet;
        data->LoadPacket(membersPacket());
        auto* name = new DBEdit(&window);
        name->setDataField(data, QStringLiteral("姓名"));
        delete data;
        QTRY_VERIFY(name->text().isEmpty());
        QVERIFY(name->isReadOnly());
    }
};

KV_WINDOW_TEST(TstDBEdits)
#include "tst_dbedits.moc"
