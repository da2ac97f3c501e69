// The customer list TForm5 and its box TForm6 against a live server: the price class column and its
// round trip, what the box keeps after an add, number inputs, the salesman list, the printout, and what
// 删 除 asks, or refuses for the till's retail customer.

#include "backoffice/masterdata/partners/leiburenyuanshuri.h"
#include "backoffice/masterdata/partners/yuangong.h"
#include "platform/dataset/clientdataset.h"
#include "platform/report/crosstab.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagecapture.h"
#include "tests/masterdata/masterfixture.h"
#include "tests/masterdata/salemeantime.h"
#include "tests/runner/windowtest.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace Kavrel;
using Platform::IdNo;
using Platform::IdYes;
using Platform::MessageCapture;

// Each test gets a fresh TForm5 opened by init on two customers, K01 and K02, and closed again by
// cleanup. Most tests drive the customer box TForm6 from MessageCapture's onDialog hook while it
// is shown modally, then check the rows through stored or storedCount. Those read the database
// directly, not the form's dataset.
class TestCustomerList : public QObject {
    Q_OBJECT
    MasterFixture fx;
    // QPointer goes null once the form is deleted, which lets cleanup skip a form that is already
    // gone.
    QPointer<TForm5> list;

    // The column name is formatted into the SQL text, while the code is bound as a parameter. A
    // missing row gives a null QVariant, which aNumberBoxWithoutANumberWritesNothing relies on.
    QVariant stored(const QString& column, const QString& code) {
        return fx.value(u"select %1 from neibuzenyuan where 编号 = ?"_s.arg(column), {code});
    }
    // The row is written behind the form's back, so Reload is what makes the list show it.
    void addRetailCustomer() {
        fx.sql(u"insert into neibuzenyuan (编号, 姓名, 备注, 销价类型, F1, F3, F5) values "
               "('系统增加', '零售客户', '系统增加', '零售价', 258.8, 258.8, 0)"_s);
        list->Reload();
    }
    int storedCount(const QString& code) {
        return fx.value(u"select count(*) from neibuzenyuan where 编号 = ?"_s, {code}).toInt();
    }

private slots:
    // With PostgreSQL chosen and no cluster available, the whole class is skipped instead of
    // failing.
    void initTestCase() {
        if (masterDataKind() == Sedran::DbSettings::Kind::Postgres && !TestSupport::postgresAvailable())
            QSKIP("no PostgreSQL cluster");
        QVERIFY(fx.start(u"customers"_s));
    }
    void cleanupTestCase() { fx.stop(); }
    // Runs before every test and every data row, so each starts with exactly K01 and K02. K01's F5
    // of 99.5 drives the delete question and its F1 of 1234.5 drives the printout. K02 owes
    // nothing.
    void init() {
        fx.sql(u"delete from neibuzenyuan"_s);
        fx.sql(u"insert into neibuzenyuan (编号, 姓名, 拼音码, 地址, F1, F5, 销价类型, 折扣) values "
               "('K01', '张三', 'ZS', '湘江路8号', 1234.5, 99.5, '销价2', 2.5), "
               "('K02', '李四', 'LS', '北路', 0, 0, '销价4', 0)"_s);
        list = new TForm5;
        fx.form->ShowChild(list);
    }
    // Unsaved changes are cancelled before SpeedButton7Click, so edits left pending by a failed
    // test are not carried over.
    void cleanup() {
        if (list) {
            list->ClientDataSet1->CancelUpdates();
            list->SpeedButton7Click();
        }
        // No event loop runs between tests, so deleteLater'd objects are destroyed here rather
        // than piling up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void priceClassColumnShowsTheName() {
        QVERIFY(list->ClientDataSet1->Locate(u"编号"_s, u"K01"_s));
        // K01 stores the class 销价2, which the list shows as 商场. K02's 销价4 shows as an empty
        // string.
        QCOMPARE(list->ClientDataSet1->FieldByName(u"xiaojialiexin"_s)->AsString(), u"商场"_s);
        QVERIFY(list->ClientDataSet1->Locate(u"编号"_s, u"K02"_s));
        QCOMPARE(list->ClientDataSet1->FieldByName(u"xiaojialiexin"_s)->AsString(), QString());
        QVERIFY(!list->DBGrid1->shadesSelected());
    }

    // In this mode, a fragment of the address finds the customer as well.
    void codeNameModeFindsByAddress() {
        list->ComboBox1->setCurrentText(u"编号名称"_s);
        list->Edit1->setText(u"湘江"_s);
        QCOMPARE(list->ClientDataSet1->RecordCount(), 1);
        QCOMPARE(list->ClientDataSet1->FieldByName(u"姓名"_s)->AsString(), u"张三"_s);
    }

    void searchModes_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("codes");
        // In 名称 mode, matches come from name and pinyin but not from the code. An unknown mode
        // such as 全部 lists every row.
        QTest::newRow("名称 by name") << u"名称"_s << u"张"_s << QStringList{u"K01"_s};
        QTest::newRow("名称 by pinyin") << u"名称"_s << u"ls"_s << QStringList{u"K02"_s};
        QTest::newRow("名称 not by code") << u"名称"_s << u"K02"_s << QStringList();
        QTest::newRow("编号") << u"编号"_s << u"K02"_s << QStringList{u"K02"_s};
        QTest::newRow("编号名称 by telephone") << u"编号名称"_s << u"5550"_s << QStringList{u"K02"_s};
        QTest::newRow("电话") << u"电话"_s << u"5550"_s << QStringList{u"K02"_s};
        QTest::newRow("手机") << u"手机"_s << u"139"_s << QStringList{u"K01"_s};
        QTest::newRow("手机 not by telephone") << u"手机"_s << u"5550"_s << QStringList();
        QTest::newRow("typed mode lists all") << u"全部"_s << u"张"_s << QStringList{u"K01"_s, u"K02"_s};
    }
    void searchModes() {
        QFETCH(QString, mode);
        QFETCH(QString, text);
        QFETCH(QStringList, codes);
        // These numbers are stored before the search, so the telephone and mobile rows have
        // something to match.
        fx.sql(u"update neibuzenyuan set 电话 = '0731-5550' where 编号 = 'K02'"_s);
        fx.sql(u"update neibuzenyuan set 手机 = '13900001111' where 编号 = 'K01'"_s);
        list->ComboBox1->setCurrentText(mode);
        list->Edit1->setText(text);
        QStringList found;
        // Walks the filtered dataset from First to Eof. Codes are sorted afterwards, so the order
        // of rows does not matter.
        for (list->ClientDataSet1->First(); !list->ClientDataSet1->Eof(); list->ClientDataSet1->Next())
            found << list->ClientDataSet1->FieldByName(u"编号"_s)->AsString();
        found.sort();
        QCOMPARE(found, codes);
    }

    // Inside the box, the defaults are checked first: 零售价, discount 0, and today's date. After
    // Save, the box keeps open and clears 编号 through 业务员. Class, discount, credit limit and date
    // stay as they were for the next entry. The empty credit limit comes back as 0.
    void addStoresTheClassAndKeepsTheTermsForTheNext() {
        MessageCapture capture;
        QStringList after;
        capture.onDialog = [&](QDialog& dialog) {
            auto& box = static_cast<TForm6&>(dialog);
            QCOMPARE(box.InputText(u"销价类型"_s), u"零售价"_s);
            QCOMPARE(box.InputText(u"折扣"_s), u"0"_s);
            QCOMPARE(box.InputText(u"huankuanriqi"_s), QDate::currentDate().toString(Qt::ISODate));
            box.SetInputText(u"编号"_s, u"K10"_s);
            box.SetInputText(u"姓名"_s, u"王五"_s);
            box.SetInputText(u"营业执照号"_s, u"YZ-1"_s);
            box.SetInputText(u"业务员"_s, u"小刘"_s);
            box.SetInputText(u"销价类型"_s, u"商场"_s);
            box.SetInputText(u"折扣"_s, u"5"_s);
            box.SetInputText(u"信用额度"_s, u""_s); // empty counts as 0
            static_cast<QDateEdit*>(box.Input(u"huankuanriqi"_s))->setDate(QDate(2026, 12, 31));
            QVERIFY(box.Save());
            for (const QString& field : {u"编号"_s, u"姓名"_s, u"拼音码"_s, u"营业执照号"_s, u"业务员"_s,
                                         u"销价类型"_s, u"折扣"_s, u"信用额度"_s, u"huankuanriqi"_s})
                after << box.InputText(field);
            dialog.reject();
        };
        list->SpeedButton1Click();
        QVERIFY2(capture.texts().isEmpty(), qPrintable(capture.texts().join(u'|')));
        QCOMPARE(after, QStringList({{}, {}, {}, {}, {}, u"商场"_s, u"5"_s, u"0"_s, u"2026-12-31"_s}));
        // The class chosen in the box as 商场 is stored as 销价2. The pinyin code WW is derived from
        // the name 王五.
        QCOMPARE(stored(u"销价类型"_s, u"K10"_s).toString(), u"销价2"_s);
        QCOMPARE(stored(u"营业执照号"_s, u"K10"_s).toString(), u"YZ-1"_s);
        QCOMPARE(stored(u"拼音码"_s, u"K10"_s).toString(), u"WW"_s);
        QCOMPARE(stored(u"折扣"_s, u"K10"_s).toDouble(), 5.0);
        QCOMPARE(stored(u"信用额度"_s, u"K10"_s).toDouble(), 0.0);
        // SQLite keeps the wire's text, PostgreSQL a timestamp.
        const QString deadline = stored(u"huankuanriqi"_s, u"K10"_s).toString().left(19).replace(u'T', u' ');
        QCOMPARE(deadline, u"2026-12-31 00:00:00"_s);
        QVERIFY(list->ClientDataSet1->Locate(u"编号"_s, u"K10"_s));
        QCOMPARE(list->ClientDataSet1->FieldByName(u"xiaojialiexin"_s)->AsString(), u"商场"_s);
    }

    // In edit mode, Save and F6 from a focused input both store the row without closing the
    // dialog, whose result stays Rejected. Each save disables Button1, and Button4Click enables it
    // again.
    void editShowsTheStoredClassAndDisablesSave() {
        QVERIFY(list->ClientDataSet1->Locate(u"编号"_s, u"K01"_s));
        MessageCapture capture;
        capture.onDialog = [&](QDialog& dialog) {
            auto& box = static_cast<TForm6&>(dialog);
            QCOMPARE(box.InputText(u"销价类型"_s), u"销价2"_s);
            QCOMPARE(box.InputText(u"折扣"_s), u"2.5"_s);
            const QList<QLabel*> labels = box.findChildren<QLabel*>();
            QVERIFY(std::any_of(labels.cbegin(), labels.cend(),
                                [](const QLabel* l) { return l->text() == u"%(设为零无折扣)"_s; }));
            // The screenshot is written beside the test binary. Nothing compares it.
            box.grab().save(QCoreApplication::applicationDirPath() + u"/customerbox.png"_s);
            box.SetInputText(u"职务"_s, u"店长"_s);
            QVERIFY(box.Save());
            QCOMPARE(stored(u"职务"_s, u"K01"_s).toString(), u"店长"_s);
            QVERIFY(!box.Button1->isEnabled());
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            box.Input(u"职务"_s)->setFocus();
            box.SetInputText(u"职务"_s, u"经理"_s);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
            QCOMPARE(stored(u"职务"_s, u"K01"_s).toString(), u"经理"_s);
            QVERIFY(!box.Button1->isEnabled());
            box.Button4Click();
            QVERIFY(box.Button1->isEnabled());
            dialog.reject();
        };
        list->SpeedButton2Click();
        QVERIFY(capture.texts().isEmpty());
        QCOMPARE(stored(u"职务"_s, u"K01"_s).toString(), u"经理"_s);
        QCOMPARE(stored(u"销价类型"_s, u"K01"_s).toString(), u"销价2"_s);
    }

    // A sale on credit while the list is open moves the customer's balance and running number behind it:
    // an edit of the customer is stored all the same, over what the sale left; an edit of a customer
    // another operator changed meanwhile is still refused, and stores nothing.
    void anEditAfterACreditSale_data() {
        QTest::addColumn<QString>("meantime"); // besides the sale
        QTest::addColumn<bool>("kept");
        QTest::newRow("the sale alone") << QString() << true;
        QTest::newRow("the address changed by another operator")
            << u"update neibuzenyuan set 地址 = '南路' where 编号 = 'K01'"_s << false;
    }
    // Selling 1 at price 2 on credit to 张三 raises K01's F5 from 99.5 to 101.5 and leaves 客户单号 at
    // 1. The box then stores a new telephone with F6. With only the sale in between, the edit is
    // stored. With the address also changed, it is refused, and the phone stays null. The sale's
    // balance and number survive either way.
    void anEditAfterACreditSale() {
        QFETCH(QString, meantime);
        QFETCH(bool, kept);
        fx.sql(u"delete from kuchun"_s);
        fx.sql(u"delete from fact_kuchun"_s);
        fx.sql(
            u"insert into kuchun (编号, 名称, 单位, 单价, kushulian) values ('S01', '矿泉水', '瓶', 2, 10)"_s);
        QVERIFY(list->ClientDataSet1->Locate(u"编号"_s, u"K01"_s));
        auto till = fx.server->connectClient();
        QVERIFY(sellMeanwhile(*till, u"矿泉水"_s, u"张三"_s, 1, 2));
        if (!meantime.isEmpty())
            fx.sql(meantime);
        MessageCapture capture;
        capture.onDialog = [&](QDialog& dialog) {
            auto& box = static_cast<TForm6&>(dialog);
            box.Input(u"电话"_s)->setFocus();
            box.SetInputText(u"电话"_s, u"13900001111"_s);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
            dialog.reject();
        };
        list->SpeedButton2Click();
        QCOMPARE(capture.texts(),
                 kept ? QStringList()
                      : QStringList{u"有1条记录未能保存:\n记录已被其他用户修改或删除，请刷新后重新输入。"_s});
        QCOMPARE(stored(u"电话"_s, u"K01"_s).toString(), kept ? u"13900001111"_s : QString());
        QCOMPARE(stored(u"F5"_s, u"K01"_s).toDouble(), 101.5);
        QCOMPARE(stored(u"客户单号"_s, u"K01"_s).toInt(), 1);
    }

    // The Return key on the focused grid must open the box on the current row, K02, just as a
    // double click does.
    void enterOnTheGridActsAsADoubleClick() {
        fx.form->FormModeTag = 22; // the menu's code: no pick, the box in edit mode
        QVERIFY(list->ClientDataSet1->Locate(u"编号"_s, u"K02"_s));
        MessageCapture capture;
        QString shown;
        capture.onDialog = [&](QDialog& dialog) {
            shown = static_cast<TForm6&>(dialog).InputText(u"姓名"_s);
            dialog.reject();
        };
        list->DBGrid1->setFocus();
        QTest::keyClick(list->DBGrid1, Qt::Key_Return);
        // The mode is reset before the checks, so a failed check leaves no mode for the next test.
        fx.form->FormModeTag = 0;
        QCOMPARE(shown, u"李四"_s);
    }

    // The blank after 李四 does not get past the duplicate check against K02's 李四.
    void duplicateNameIsRefused() {
        MessageCapture capture;
        capture.onDialog = [&](QDialog& dialog) {
            auto& box = static_cast<TForm6&>(dialog);
            box.SetInputText(u"编号"_s, u"K11"_s);
            box.SetInputText(u"姓名"_s, u"李四 "_s);
            QVERIFY(!box.Save());
            dialog.reject();
        };
        list->SpeedButton1Click();
        QCOMPARE(capture.texts(), QStringList{u"客户名称已存在!，请重输!"_s});
    }

    // Names and codes are stored without blanks at either end, full-width ones included, since the
    // postings look them up so; a name too long for a whole pinyin code gets as much of it as the column
    // holds.
    void namesAndCodesAreStoredAsTheyAreLookedUp_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QString>("storedPinyin");
        // Each code, blanks and all, ends up stored as K20. The pinyin code is built from the
        // trimmed name.
        QTest::newRow("blank before") << u" K20"_s << u" 前空格户"_s << u"前空格户"_s << u"QKGH"_s;
        QTest::newRow("full-width blank after") << u"K20　"_s << u"王五　"_s << u"王五"_s << u"WW"_s;
        QTest::newRow("full-width before, blank after")
            << u"　K20 "_s << u"　赵六 "_s << u"赵六"_s << u"ZL"_s;
        QTest::newRow("blanks of both kinds around")
            << u" 　K20　 "_s << u"　 孙七 　"_s << u"孙七"_s << u"SQ"_s;
        const QString ten = u"一二三四五六七八九十"_s;
        // For 25 characters, the pinyin column keeps only the initials of the first 20: YESSWLQBJS
        // twice. The name itself is stored whole.
        QTest::newRow("25 characters") << u"K20"_s << ten + ten + u"一二三四五"_s
                                       << ten + ten + u"一二三四五"_s << u"YESSWLQBJSYESSWLQBJS"_s;
    }
    void namesAndCodesAreStoredAsTheyAreLookedUp() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, storedName);
        QFETCH(QString, storedPinyin);
        MessageCapture capture;
        capture.onDialog = [&](QDialog& dialog) {
            auto& box = static_cast<TForm6&>(dialog);
            box.SetInputText(u"编号"_s, code);
            box.SetInputText(u"姓名"_s, name);
            // Blanks in the data tag are replaced with dashes, giving each row's screenshot its
            // own file name.
            const QString tag = QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'-');
            box.grab().save(QCoreApplication::applicationDirPath() + u"/customerbox-%1.png"_s.arg(tag));
            QVERIFY(box.Save());
            dialog.reject();
        };
        list->SpeedButton1Click();
        QVERIFY2(capture.texts().isEmpty(), qPrintable(capture.texts().join(u'|')));
        QCOMPARE(stored(u"姓名"_s, u"K20"_s).toString(), storedName);
        QCOMPARE(stored(u"拼音码"_s, u"K20"_s).toString(), storedPinyin);
    }

    // A pinyin code of 21 ASCII letters is 21 bytes, one over the 20 allowed. Save fails, focus
    // moves to that field, and the message gives the byte count.
    void aPinyinCodeTypedOverItsWidthIsRefused() {
        MessageCapture capture;
        capture.onDialog = [&](QDialog& dialog) {
            auto& box = static_cast<TForm6&>(dialog);
            box.SetInputText(u"编号"_s, u"K21"_s);
            box.SetInputText(u"姓名"_s, u"钱八"_s);
            box.SetInputText(u"拼音码"_s, u"QBQBQBQBQBQBQBQBQBQBQ"_s);
            QVERIFY(!box.Save());
            QCOMPARE(box.focusWidget(), box.Input(u"拼音码"_s));
            dialog.reject();
        };
        list->SpeedButton1Click();
        QCOMPARE(capture.texts(),
                 QStringList{u"字段“拼音码”的内容过长: 最多 20 个字节 (10 个汉字), 现有 21 个字节"_s});
        QCOMPARE(storedCount(u"K21"_s), 0);
    }

    // A discount typed with a Chinese input method in full-width mode is a number like any other.
    void fullWidthDigitsAreANumber() {
        MessageCapture capture;
        capture.onDialog = [&](QDialog& dialog) {
            auto& box = static_cast<TForm6&>(dialog);
            box.SetInputText(u"编号"_s, u"K22"_s);
            box.SetInputText(u"姓名"_s, u"周九"_s);
            // Full-width digits and point, as an input method types them, are stored as 95.5.
            box.SetInputText(u"折扣"_s, u"９５．５"_s);
            QVERIFY(box.Save());
            dialog.reject();
        };
        list->SpeedButton1Click();
        QVERIFY2(capture.texts().isEmpty(), qPrintable(capture.texts().join(u'|')));
        QCOMPARE(stored(u"折扣"_s, u"K22"_s).toDouble(), 95.5);
    }

    // 1.2.3 is not a number. The refusal comes before the dataset changes: no change is counted,
    // the state stays Browse, and no K12 row exists.
    void aNumberBoxWithoutANumberWritesNothing() {
        MessageCapture capture;
        capture.onDialog = [&](QDialog& dialog) {
            auto& box = static_cast<TForm6&>(dialog);
            box.SetInputText(u"编号"_s, u"K12"_s);
            box.SetInputText(u"姓名"_s, u"赵六"_s);
            box.SetInputText(u"折扣"_s, u"1.2.3"_s);
            QVERIFY(!box.Save());
            QCOMPARE(box.focusWidget(), box.Input(u"折扣"_s));
            dialog.reject();
        };
        list->SpeedButton1Click();
        QCOMPARE(capture.texts(), QStringList{u"折扣必须是数字!"_s});
        QCOMPARE(list->ClientDataSet1->ChangeCount(), 0);
        QCOMPARE(list->ClientDataSet1->State(), Platform::DataSetState::Browse);
        QVERIFY(stored(u"姓名"_s, u"K12"_s).isNull());
    }

    // Staff rows inserted as 王强, 艾米, 李明 come back from StaffNames in a sorted order, not in the
    // order they were inserted.
    void salesmenAreEveryStaffMemberSorted() {
        fx.sql(u"delete from yuangon"_s);
        fx.sql(u"insert into yuangon (编号, 姓名) values ('1', '王强'), ('2', '艾米'), ('3', '李明')"_s);
        QCOMPARE(StaffNames(fx.form->SocketConnection1), QStringList({u"艾米"_s, u"李明"_s, u"王强"_s}));
    }

    // A customer who owes is named with the balance; 否 keeps him, and so does 保 存 afterwards.
    void deleteNamesTheBalanceAndNoKeepsTheCustomer_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("deleted");
        const QString owing = u"客户“张三”尚有欠款 99.50 元，删除后欠款记录也将删除。确实要删除吗?"_s;
        // K01 owes 99.5, so the question names the balance as 99.50. K02 owes nothing and gets the
        // plain question. The queued answer decides whether a deletion is pending.
        QTest::newRow("owing, no") << u"K01"_s << int(IdNo) << owing << false;
        QTest::newRow("owing, yes") << u"K01"_s << int(IdYes) << owing << true;
        QTest::newRow("owing nothing") << u"K02"_s << int(IdYes) << u"确实要删除此记录吗?"_s << true;
    }
    void deleteNamesTheBalanceAndNoKeepsTheCustomer() {
        QFETCH(QString, code);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(bool, deleted);
        QVERIFY(list->ClientDataSet1->Locate(u"编号"_s, code));
        MessageCapture capture;
        capture.answers << answer;
        list->SpeedButton5->click();
        QCOMPARE(capture.texts(), QStringList{question});
        // The question offers Yes and No only.
        QCOMPARE(capture.last().buttons(), int(Platform::MbYesNo));
        QCOMPARE(list->ClientDataSet1->ChangeCount(), deleted ? 1 : 0);
        // After SpeedButton3Click, the database shows the row gone only when the answer was Yes.
        list->SpeedButton3Click();
        QCOMPARE(storedCount(code), deleted ? 0 : 1);
    }

    // The till books every sale without a card to the retail customer by its name: deleted or renamed, a
    // running till could sell nothing.
    void theRetailCustomerIsNeitherDeletedNorRenamed() {
        // The row is inserted under code 系统增加 with F1 258.8. Deleting it is refused with an
        // OK-only message, even though a Yes is queued.
        addRetailCustomer();
        QVERIFY(list->ClientDataSet1->Locate(u"编号"_s, u"系统增加"_s));
        MessageCapture capture;
        capture.answers << IdYes;
        list->SpeedButton5->click();
        QCOMPARE(capture.texts(), QStringList{u"零售客户是前台销售使用的客户，不能删除!"_s});
        QCOMPARE(capture.last().buttons(), int(Platform::MbOk));
        QCOMPARE(list->ClientDataSet1->ChangeCount(), 0);

        // Renaming is refused and focus returns to the name. Once the name is put back, the
        // telephone can still be saved, and F1 stays 258.8.
        capture.clear();
        capture.onDialog = [&](QDialog& dialog) {
            auto& box = static_cast<TForm6&>(dialog);
            box.SetInputText(u"姓名"_s, u"散客"_s);
            QVERIFY(!box.Save());
            QCOMPARE(box.focusWidget(), box.Input(u"姓名"_s));
            box.SetInputText(u"姓名"_s, u"零售客户"_s);
            box.SetInputText(u"电话"_s, u"0731-1234"_s);
            QVERIFY(box.Save()); // the rest of the row stays open to edits
            dialog.reject();
        };
        list->SpeedButton2Click();
        QCOMPARE(capture.texts(), QStringList{u"零售客户是前台销售使用的客户，不能改名!"_s});
        QCOMPARE(stored(u"姓名"_s, u"系统增加"_s).toString(), u"零售客户"_s);
        QCOMPARE(stored(u"电话"_s, u"系统增加"_s).toString(), u"0731-1234"_s);
        QCOMPARE(stored(u"F1"_s, u"系统增加"_s).toDouble(), 258.8);
    }

    // The question as it is shown: Enter answers it with its default, 否.
    void theQuestionsDefaultKeepsTheCustomer() {
        QVERIFY(list->ClientDataSet1->Locate(u"编号"_s, u"K01"_s));
        QString shown;
        // click blocks inside the message box's own modal loop, so this zero-delay timer runs
        // while the box is shown. Return picks its default button, No.
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            shown = box->text();
            box->grab().save(QCoreApplication::applicationDirPath() + u"/customerdeletequestion.png"_s);
            QTest::keyClick(box, Qt::Key_Return);
        });
        list->SpeedButton5->click();
        QCOMPARE(shown, u"客户“张三”尚有欠款 99.50 元，删除后欠款记录也将删除。确实要删除吗?"_s);
        // No deletion is pending after the default answer.
        QCOMPARE(list->ClientDataSet1->ChangeCount(), 0);
    }

    // The filter to code K01 leaves a single row for the crosstab.
    void printoutCellsOfACustomerRow() {
        list->ComboBox1->setCurrentText(u"编号"_s);
        list->Edit1->setText(u"K01"_s);
        Platform::CrossTabData cells;
        FillGridCrossTab(*list->ClientDataSet1, list->Printout().Config(), cells);
        QCOMPARE(cells.rowCount(), 1);
        // F1's 1234.5 shows as 1234.50 under 销售金额. Pinyin, shop name and class are not printout
        // columns.
        QCOMPARE(cells.cell(0, u"销售金额"_s), u"1234.50"_s);
        QCOMPARE(cells.cell(0, u"客户名称"_s), u"张三"_s);
        QCOMPARE(cells.cell(0, u"折扣"_s), u"2.5"_s); // not a money label: as it is
        QVERIFY(!cells.columns().contains(u"拼音码"_s));
        QVERIFY(!cells.columns().contains(u"本店名"_s));
        QVERIFY(!cells.columns().contains(u"销价类型"_s));
        QCOMPARE(list->Printout().Config().title, u"客户资料表"_s);
    }
};

KV_WINDOW_TEST(TestCustomerList)
#include "tst_customerlist.moc"
