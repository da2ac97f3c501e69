// The vehicle list TForm55 and its box TForm56 against a live server: vehicles added, refused and edited,
// the unset dates, the searches, CarPick into the bill window, the picture, the column settings and the
// printout.

#include "backoffice/bills/linwupin.h"
#include "backoffice/extensions/car.h"
#include "backoffice/extensions/carshuri.h"
#include "backoffice/masterdata/goods/picturepane.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "platform/dataset/clientdataset.h"
#include "platform/report/report.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagecapture.h"
#include "tests/masterdata/picturefixture.h"
#include "tests/runner/windowtest.h"

#include <QBuffer>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace Kavrel;
using Platform::IdYes;
using Platform::MessageCapture;

// The list is held in a QPointer so that it turns null once the window is deleted.
// closingWithARefusedRowAsks and carPickWritesOwnerAndPlateIntoTheBill rely on that to tell
// whether the window went away.
class TestCarList : public QObject {
    Q_OBJECT
    MasterFixture fx;
    QTemporaryDir pictures;
    QPointer<TForm55> list;
    QByteArray jpeg;

    void addCar(const QString& plate, const QString& owner, const QString& model, const QString& mobile,
                const QString& picture = {}) {
        // An empty picture path is bound as a typed null string, so the column holds NULL rather
        // than ''. Each vehicle gets its owner plus 司机 as driver, 5 seats and the same purchase
        // date.
        fx.sql(u"insert into car (车牌号码, 车主, 车型, 手机号码, 架驶员, 图片路径, 座位数, 购买日期) "
               "values (?, ?, ?, ?, ?, ?, ?, ?)"_s,
               {plate, owner, model, mobile, owner + u"司机"_s,
                picture.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : picture, 5,
                u"2020-05-06 00:00:00"_s});
    }
    QStringList plates() {
        // The walk moves ClientDataSet1's cursor to its end. The plates are sorted so that the
        // checks do not depend on the order the server returns the rows in.
        QStringList result;
        Platform::ClientDataSet& data = *list->ClientDataSet1;
        for (data.First(); !data.Eof(); data.Next())
            result << data.FieldByName(u"车牌号码"_s)->AsString();
        result.sort();
        return result;
    }
    // Runs the box in a mode on the list's current row; `fill` types into it and saves. What it said.
    QStringList inBox(int mode, const std::function<void(TForm56&)>& fill) {
        // Mode 1 triggers menu item N1 and mode 2 calls SpeedButton2Click; any other mode (10 in
        // the tests) triggers N3. The box is rejected after `fill` runs, so the call returns, and
        // the result holds every message captured while the box was up.
        MessageCapture capture;
        capture.onDialog = [&](QDialog& dialog) {
            if (auto* box = qobject_cast<TForm56*>(&dialog)) {
                fill(*box);
                box->reject();
            }
        };
        QAction* item = mode == 1 ? list->PopupMenu1->findChild<QAction*>(u"N1"_s)
                                  : list->PopupMenu1->findChild<QAction*>(u"N3"_s);
        if (mode == 2)
            list->SpeedButton2Click();
        else
            item->trigger();
        return capture.texts();
    }
    // This flushes deleteLater so that closed windows are really gone, and the QPointers null,
    // before the next check.
    static void processDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

private slots:
    void initTestCase() {
        QVERIFY(fx.start(u"carlist"_s));
        // The fixture serves a 200 × 150 picture from the temporary directory; its bytes are kept
        // for the stored-picture check.
        jpeg = servePicture(fx, pictures.path(), QSize(200, 150), QColor(200, 60, 40), u"car.jpg"_s);
        QVERIFY(!jpeg.isEmpty());
    }
    void cleanupTestCase() { fx.stop(); }
    void init() {
        // Each test starts with exactly two vehicles: 湘A12345 with a picture path and 湘B54321
        // without one.
        fx.sql(u"delete from car"_s);
        addCar(u"湘A12345"_s, u"张三"_s, u"轿车"_s, u"13800001111"_s, u"d:\\pic\\car.jpg"_s);
        addCar(u"湘B54321"_s, u"李四"_s, u"货车"_s, u"13900002222"_s);
        list = qobject_cast<TForm55*>(ShowChildByCaption(*fx.form, 76, u"车辆资料"_s, u"TForm55"_s));
        QVERIFY(list);
    }
    void cleanup() {
        if (list) {
            // Pending changes are cancelled first, so that closing through SpeedButton7 does not
            // stop on the unsaved-data question, the one closingWithARefusedRowAsks answers with
            // No.
            list->ClientDataSet1->CancelUpdates();
            list->SpeedButton7Click();
        }
        processDeletes();
        // Several tests set FormModeTag (1, 120, 955), so it is put back to 0 for the next one.
        fx.form->FormModeTag = 0;
    }

    void opensFromTheMenuOnceWithEveryVehicle() {
        // Opening through the menu leaves the frame's FormModeTag at 76. A second
        // ShowChildByCaption returns the same window instead of making another.
        QCOMPARE(fx.form->FormModeTag, 76);
        QCOMPARE(list->windowTitle(), u"车辆资料"_s);
        QCOMPARE(Form55(), list.data());
        QCOMPARE(ShowChildByCaption(*fx.form, 76, u"车辆资料"_s, u"TForm55"_s), list.data()); // raised
        QCOMPARE(plates(), (QStringList{u"湘A12345"_s, u"湘B54321"_s}));
        // The 44 fields match the 44 columns of CarColumns in tst_carrecord. The purchase date is
        // displayed without its time.
        QCOMPARE(list->ClientDataSet1->Fields().size(), 44);
        QCOMPARE(list->ComboBox1->currentText(), u"车牌号码"_s);
        QCOMPARE(list->ComboBox1->count(), 6);
        QVERIFY(list->ClientDataSet1->Locate(u"车牌号码"_s, u"湘A12345"_s));
        QCOMPARE(list->ClientDataSet1->FieldByName(u"购买日期"_s)->DisplayText(), u"2020-05-06"_s);
    }

    void searchesTheColumnTheSelectorNames_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("plate part") << u"车牌号码"_s << u"A12"_s << QStringList{u"湘A12345"_s};
        // "b5" finding 湘B54321 shows the match ignores case. The quote row shows that a quote
        // finds nothing instead of breaking the query. Blank text lists every vehicle.
        QTest::newRow("plate, any case") << u"车牌号码"_s << u"b5"_s << QStringList{u"湘B54321"_s};
        QTest::newRow("owner") << u"车主"_s << u"李"_s << QStringList{u"湘B54321"_s};
        QTest::newRow("model") << u"车型"_s << u"轿"_s << QStringList{u"湘A12345"_s};
        QTest::newRow("mobile") << u"手机号码"_s << u"1390"_s << QStringList{u"湘B54321"_s};
        QTest::newRow("driver") << u"架驶员"_s << u"张三司"_s << QStringList{u"湘A12345"_s};
        QTest::newRow("owner is not the plate") << u"车牌号码"_s << u"张"_s << QStringList{};
        QTest::newRow("quote") << u"车主"_s << u"'"_s << QStringList{};
        QTest::newRow("blank lists all") << u"车主"_s << u"  "_s << QStringList{u"湘A12345"_s, u"湘B54321"_s};
    }
    void searchesTheColumnTheSelectorNames() {
        QFETCH(QString, mode);
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        list->ComboBox1->setCurrentText(mode);
        list->Edit1->setText(text);
        QCOMPARE(plates(), found);
    }

    void aTypedSelectorRunsTheLastSearchAgain() {
        // Choosing 颜色, which is not one of the selector's columns, keeps the last search (owner 李)
        // rather than searching 颜色. Clearing the text then lists both vehicles again.
        list->Edit1->setText(u"李"_s);
        list->ComboBox1->setCurrentText(u"车主"_s);
        QCOMPARE(plates(), QStringList{u"湘B54321"_s});
        list->ComboBox1->setCurrentText(u"颜色"_s);
        QCOMPARE(plates(), QStringList{u"湘B54321"_s});
        list->Edit1->clear();
        QCOMPARE(plates().size(), 2);
    }

    void blankAddStoresEveryColumnAndStartsAgain() {
        const QStringList said = inBox(1, [&](TForm56& box) {
            // In add mode the next and prior buttons BitBtn1 and BitBtn2 are off. An unset date
            // picker shows the day for none, and the seat box starts at "0".
            QCOMPARE(box.BitBtn4->text(), u"新增"_s);
            QVERIFY(!box.BitBtn1->isEnabled() && !box.BitBtn2->isEnabled());
            QCOMPARE(box.findChild<QDateEdit*>(u"DateTimePicker13"_s)->date(), QDate(1899, 12, 30));
            QCOMPARE(box.findChild<QLineEdit*>(u"Edit6"_s)->text(), u"0"_s);
            box.findChild<QLineEdit*>(u"Edit1"_s)->setText(u"湘C11111"_s);
            box.findChild<QLineEdit*>(u"Edit10"_s)->setText(u"王五"_s);
            box.findChild<QComboBox*>(u"ComboBox6"_s)->setEditText(u"平安保险"_s);
            box.findChild<QLineEdit*>(u"Edit22"_s)->setText(u"5000"_s);
            box.findChild<QDateEdit*>(u"DateTimePicker9"_s)->setDate(QDate(2024, 7, 8));
            box.findChild<QLineEdit*>(u"Edit24"_s)->setText(u"常客"_s);
            // BitBtn4Click returns true when the vehicle is stored. The box then clears for the
            // next vehicle and keeps only the insurer.
            QVERIFY(box.BitBtn4Click());
            // ready for the next vehicle: the insurer stays, 常规保养数 is empty, the dates start again
            QVERIFY(box.findChild<QLineEdit*>(u"Edit1"_s)->text().isEmpty());
            QCOMPARE(box.findChild<QComboBox*>(u"ComboBox6"_s)->currentText(), u"平安保险"_s);
            QCOMPARE(box.findChild<QLineEdit*>(u"Edit22"_s)->text(), u"0"_s);
            QVERIFY(box.findChild<QLineEdit*>(u"Edit23"_s)->text().isEmpty());
            QCOMPARE(box.findChild<QDateEdit*>(u"DateTimePicker9"_s)->date(), QDate(1899, 12, 30));
            box.findChild<QLineEdit*>(u"Edit1"_s)->setText(u"湘C22222"_s);
            box.findChild<QLineEdit*>(u"Edit10"_s)->setText(u"王五"_s);
            QVERIFY(box.BitBtn4Click());
        });
        QCOMPARE(said, QStringList{});
        // The list's Tag keeps the mode the box was last opened in.
        QCOMPARE(list->Tag, 1);
        QSqlQuery row =
            fx.sql(u"select 车主, 保险公司, 保养里程, 常规保养数, 座位数, 最近维修, 年检日期, 备注 "
                   "from car where 车牌号码 = '湘C11111'"_s);
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), u"王五"_s);
        QCOMPARE(row.value(1).toString(), u"平安保险"_s);
        // The first vehicle keeps the typed 5000 and the seat box's 0. Its unset 年检日期 is stored as
        // the day for none rather than NULL.
        QCOMPARE(row.value(2).toInt(), 5000);
        QCOMPARE(row.value(3).toInt(), 0);
        QCOMPARE(row.value(4).toInt(), 0);
        QVERIFY(row.value(5).toString().startsWith(u"2024-07-08"_s));
        QVERIFY(row.value(6).toString().startsWith(u"1899-12-30"_s));
        QCOMPARE(row.value(7).toString(), u"常客"_s);
        // The second vehicle was saved with Edit23 empty, so its 常规保养数 is NULL, while the insurer
        // carried over from the first entry was stored with it.
        QVERIFY(fx.value(u"select 常规保养数 from car where 车牌号码 = '湘C22222'"_s).isNull());
        QCOMPARE(fx.value(u"select 保险公司 from car where 车牌号码 = '湘C22222'"_s).toString(),
                 u"平安保险"_s);
        // A change count of 0 means the box's adds were sent to the server, not left pending in
        // the change log.
        QCOMPARE(list->ClientDataSet1->ChangeCount(), 0);
        QVERIFY(list->ClientDataSet1->Locate(u"车牌号码"_s, u"湘C11111"_s));
        QCOMPARE(list->ClientDataSet1->FieldByName(u"季检日期"_s)->DisplayText(), u"1899-12-30"_s);
    }

    void refusedAndStoredEntries_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("seats");
        // Mode 1 adds, 2 edits the current row and 10 copies it.
        QTest::addColumn<QString>("message"); // "" : stored
        QTest::newRow("add, plate taken")
            << 1 << u"湘B54321"_s << u"赵六"_s << u"5"_s << u"车牌号码已存在!，请重输!"_s;
        // A trailing blank still counts as the taken plate, so the plate is compared without its
        // blanks. Likewise a plate of blanks counts as no plate.
        QTest::newRow("add, plate taken but for blanks")
            << 1 << u"湘B54321 "_s << u"赵六"_s << u"5"_s << u"车牌号码已存在!，请重输!"_s;
        QTest::newRow("add, no plate")
            << 1 << u"  "_s << u"赵六"_s << u"5"_s << u"车牌号码不能为空!，请重输!"_s;
        QTest::newRow("add, no owner")
            << 1 << u"湘D1"_s << QString() << u"5"_s << u"车主不能为空!，请重输!"_s;
        QTest::newRow("add, half a seat")
            << 1 << u"湘D1"_s << u"赵六"_s << u"4.5"_s << u"座位数必须是整数!"_s;
        QTest::newRow("copy, plate unchanged")
            << 10 << u"湘A12345"_s << u"张三"_s << u"5"_s << u"车牌号码已存在!，请重输!"_s;
        // A copy must get a new plate. An edit may keep its own plate but may not take another
        // vehicle's.
        QTest::newRow("copy, new plate") << 10 << u"湘A99999"_s << u"张三"_s << u"5"_s << QString();
        QTest::newRow("edit, same plate") << 2 << u"湘A12345"_s << u"张三丰"_s << u"7"_s << QString();
        QTest::newRow("edit, other's plate")
            << 2 << u"湘B54321"_s << u"张三"_s << u"5"_s << u"车牌号码已存在!，请重输!"_s;
        QTest::newRow("edit, new plate") << 2 << u"湘A00001"_s << u"张三"_s << u"5"_s << QString();
    }
    void refusedAndStoredEntries() {
        QFETCH(int, mode);
        QFETCH(QString, plate);
        QFETCH(QString, owner);
        QFETCH(QString, seats);
        QFETCH(QString, message);
        // The current row is 湘A12345, so edit and copy open the box filled from it; its 车型 is 轿车.
        QVERIFY(list->ClientDataSet1->Locate(u"车牌号码"_s, u"湘A12345"_s));
        const QStringList said = inBox(mode, [&](TForm56& box) {
            if (mode != 1) // filled from the current row
                QCOMPARE(box.findChild<QLineEdit*>(u"Edit2"_s)->text(), u"轿车"_s);
            // Only in edit mode can the box step to another row, so BitBtn1 is on just then.
            QCOMPARE(box.BitBtn1->isEnabled(), mode == 2);
            box.findChild<QLineEdit*>(u"Edit1"_s)->setText(plate);
            box.findChild<QLineEdit*>(u"Edit10"_s)->setText(owner);
            box.findChild<QLineEdit*>(u"Edit6"_s)->setText(seats);
            QCOMPARE(box.BitBtn4Click(), message.isEmpty());
        });
        QCOMPARE(said, message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(list->Tag, mode);
        const int cars = fx.value(u"select count(*) from car"_s).toInt();
        // Only a stored copy adds a third row. An edit replaces its row, and every refusal leaves
        // the two rows from init.
        QCOMPARE(cars, message.isEmpty() && mode == 10 ? 3 : 2);
        if (message.isEmpty()) {
            QCOMPARE(fx.value(u"select 车主 from car where 车牌号码 = ?"_s, {plate}).toString(), owner);
            QCOMPARE(fx.value(u"select 座位数 from car where 车牌号码 = ?"_s, {plate}).toInt(),
                     seats.toInt());
            // The copied or edited row keeps the located row's purchase date, although the box
            // never touched it.
            QCOMPARE(fx.value(u"select 购买日期 from car where 车牌号码 = ?"_s, {plate}).toString().left(10),
                     u"2020-05-06"_s); // the dates of the row went along
        }
        QCOMPARE(list->ClientDataSet1->ChangeCount(), 0);
    }

    void nextAndPriorRecordRefillTheBox() {
        QVERIFY(list->ClientDataSet1->Locate(u"车牌号码"_s, u"湘A12345"_s));
        // The cursor is put on the first row, so the box opens on it. BitBtn2 steps to a different
        // row and refills the box, and BitBtn1 steps back to the first.
        list->ClientDataSet1->First();
        const QString first = list->ClientDataSet1->FieldByName(u"车牌号码"_s)->AsString();
        inBox(2, [&](TForm56& box) {
            QCOMPARE(box.findChild<QLineEdit*>(u"Edit1"_s)->text(), first);
            box.BitBtn2->click();
            QVERIFY(box.findChild<QLineEdit*>(u"Edit1"_s)->text() != first);
            QVERIFY(box.BitBtn1->isEnabled());
            box.BitBtn1->click();
            QCOMPARE(box.findChild<QLineEdit*>(u"Edit1"_s)->text(), first);
        });
    }

    void keysOfTheBox() {
        const QStringList said = inBox(1, [&](TForm56& box) {
            box.show();
            auto* plate = box.findChild<QLineEdit*>(u"Edit1"_s);
            plate->setFocus();
            // Return moves on to the next field, here from Edit1 (plate) to Edit2.
            QTest::keyClick(plate, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), box.findChild<QWidget*>(u"Edit2"_s));
            auto* owner = box.findChild<QLineEdit*>(u"Edit10"_s);
            auto* seats = box.findChild<QLineEdit*>(u"Edit6"_s);
            seats->clear();
            // The seat box keeps only digits: "1a2-" leaves "12", with one message for the letter
            // and one for the minus sign, in that order.
            QTest::keyClicks(seats, u"1a2-"_s); // each key dropped is said
            QCOMPARE(seats->text(), u"12"_s);
            auto* count = box.findChild<QLineEdit*>(u"Edit23"_s);
            count->setFocus();
            // From Edit23 the Return chain runs on through Edit24 and Edit25 to the store button
            // BitBtn4.
            QTest::keyClick(count, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), box.findChild<QWidget*>(u"Edit24"_s));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), box.findChild<QWidget*>(u"Edit25"_s));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), box.BitBtn4);
            plate->setText(u"湘E2"_s);
            owner->setText(u"钱七"_s);
            owner->setFocus();
            // F6 stores the vehicle from any field, here from the owner box; an empty plate
            // afterwards shows the store happened.
            QTest::keyClick(owner, Qt::Key_F6);
            QVERIFY(plate->text().isEmpty()); // stored: the box starts again
        });
        QCOMPARE(said, (QStringList{u"座位数只能输入数字和小数点。"_s, u"座位数不能为负数。"_s}));
        QCOMPARE(fx.value(u"select 座位数 from car where 车牌号码 = '湘E2'"_s).toInt(), 12);
    }

    void deleteAsksThenSendsAtOnce() {
        QVERIFY(list->ClientDataSet1->Locate(u"车牌号码"_s, u"湘B54321"_s));
        MessageCapture capture;
        // The delete asks first and, answered Yes, removes the current row 湘B54321. SpeedButton3
        // then sends the change log, leaving one vehicle on the server.
        capture.answers = {IdYes};
        list->SpeedButton5Click();
        QCOMPARE(capture.texts(), QStringList{u"确实要删除此记录吗?"_s});
        list->SpeedButton3Click();
        QCOMPARE(fx.value(u"select count(*) from car"_s).toInt(), 1);
    }

    void carPickWritesOwnerAndPlateIntoTheBill() {
        // With FormModeTag 1 the frame creates the bill window TForm9. With tag 120 the same call
        // returns the list already open instead of a new one.
        fx.form->FormModeTag = 1;
        QPointer<TForm9> bill = qobject_cast<TForm9*>(CreateChild(*fx.form, u"TForm9"_s));
        QVERIFY(bill);
        fx.form->FormModeTag = 120;
        QCOMPARE(ShowChildByCaption(*fx.form, 120, u"车辆资料"_s, u"TForm55"_s), list.data());
        QVERIFY(list->ClientDataSet1->Locate(u"车牌号码"_s, u"湘B54321"_s));
        // In pick mode a double click writes the owner into the bill's Edit2 and the plate into
        // its Edit10, then closes the list; processDeletes lets the QPointer turn null.
        list->DBGrid1DblClick();
        QCOMPARE(bill->Edit2->text(), u"李四"_s);
        QCOMPARE(bill->Edit10->text(), u"湘B54321"_s);
        processDeletes();
        QVERIFY(list.isNull()); // the list closes after the pick
        bill->close();
        processDeletes();
    }

    void aDoubleClickWithoutAPickEdits() {
        // Under tag 955 a double click is not a pick. It opens the box, titled 车辆资料输入, in edit
        // mode, so the list's Tag becomes 2.
        fx.form->FormModeTag = 955;
        QStringList boxes;
        MessageCapture capture;
        capture.onDialog = [&](QDialog& dialog) {
            boxes << dialog.windowTitle();
            dialog.reject();
        };
        list->DBGrid1DblClick();
        QCOMPARE(boxes, QStringList{u"车辆资料输入"_s});
        QCOMPARE(list->Tag, 2);
    }

    void rightClickShowsThePicture() {
        // The frame is enlarged so the picture has room. The shared check right-clicks the row
        // with a picture, expects its 200 × 150 size, and uses 湘B54321 as the row without one.
        fx.form->resize(1200, 560);
        checkRightClickPicture(*list, u"车牌号码"_s, u"湘A12345"_s, QSize(200, 150), u"湘B54321"_s,
                               QDir::temp().filePath(u"carlist.png"_s));
    }

    void aChosenPictureIsStoredOnTheServer() {
        // The box is built directly in add mode on the list's data set, with no menu involved. The
        // screenshot is taken only when the picture check passed.
        TForm56 box({list, list->ClientDataSet1, BoxMode::Add});
        QTemporaryDir local;
        checkPictureStored(box, local, u"v.jpg"_s, jpeg, pictures.path());
        if (QTest::currentTestFailed())
            return;
        box.grab().save(QDir::temp().filePath(u"carbox.png"_s));
    }

    void columnSettingsHideAColumn() {
        fx.sql(u"delete from xianshi where 表名 = '车辆资料表'"_s);
        // One xianshi row with 显示 0 hides 车架号. Button2Click applies the settings, and columns
        // without a row, such as 车主, stay visible. The row is removed again afterwards.
        fx.sql(u"insert into xianshi (表名, 字段名, 显示, 宽度) values ('车辆资料表', '车架号', 0, 10)"_s);
        list->Button2Click();
        QVERIFY(!list->ClientDataSet1->FieldByName(u"车架号"_s)->Visible);
        QVERIFY(list->ClientDataSet1->FieldByName(u"车主"_s)->Visible);
        fx.sql(u"delete from xianshi where 表名 = '车辆资料表'"_s);
    }

    void printoutShowsDatesWithoutTheirTime() {
        // Only the plate, the owner and the purchase date stay visible for the printout.
        for (Platform::Field* field : list->ClientDataSet1->Fields())
            field->Visible =
                QStringList{u"车牌号码"_s, u"车主"_s, u"购买日期"_s}.contains(field->FieldName());
        QVERIFY(list->Printout().Prepare());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"cars.pdf"_s);
        QVERIFY(list->Printout().Report().ExportToPdf(pdf));
        QProcess text;
        // The exported PDF is read back as text with pdftotext. The purchase date must appear
        // without 00:00:00.
        text.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
        QVERIFY(text.waitForFinished(10000));
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(out.contains(u"车辆资料表"_s), qPrintable(out));
        QVERIFY(out.contains(u"湘A12345"_s));
        QVERIFY(out.contains(u"2020-05-06"_s));
        QVERIFY(!out.contains(u"00:00:00"_s));
        QFile::copy(pdf, QDir::temp().filePath(u"cars.pdf"_s));
    }

    void closingWithARefusedRowAsks() {
        list->ClientDataSet1->Append();
        // The plate is longer than the column takes, so sending the change log leaves one refused
        // change and SendChangeLog returns 1.
        list->ClientDataSet1->FieldByName(u"车牌号码"_s)->SetAsString(u"湘A1234567890123"_s); // too long
        list->ClientDataSet1->FieldByName(u"车主"_s)->SetAsString(u"某人"_s);
        list->ClientDataSet1->Post();
        MessageCapture capture;
        QCOMPARE(list->SendChangeLog(), 1);
        capture.answers = {Platform::IdNo};
        // Answered No, the unsaved-data question keeps the window open, so the QPointer is still
        // set after the deletes are flushed.
        list->SpeedButton7Click();
        QVERIFY(capture.texts().contains(u"数据已修改未保存退出吗?"_s));
        processDeletes();
        QVERIFY(!list.isNull());
    }
};

KV_WINDOW_TEST(TestCarList)
#include "tst_carlist.moc"
