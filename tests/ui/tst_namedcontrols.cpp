/*
 * Runs window tests on the helpers that create Qt objects under a parent window with a given
 * object name, so the window can later find each one by that name. Each slot builds a plain
 * QWidget, makes objects through makeNamed, named or one of the named factories, and checks the
 * name, the parent and whatever the factory sets: text, read-only state, buddy, display format and
 * calendar popup, tool button style and sizes. Data-driven slots run the same checks over rows of
 * kinds and settings.
 */
#include "platform/dataset/clientdataset.h"
#include "platform/ui/namedcontrols.h"
#include "tests/runner/windowtest.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Platform;
using namespace Qt::StringLiterals;

class TstNamedControls : public QObject {
    Q_OBJECT
private slots:
    // The window finds each object by the name it was given, whatever kind of object it is.
    void everyKindOfObjectIsFoundByItsName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className");
        QTest::newRow("edit") << u"Edit1"_s << u"QLineEdit"_s;
        QTest::newRow("action") << u"N5"_s << u"QAction"_s;
        // The class name is compared with its namespace, as the meta-object reports it.
        QTest::newRow("dataset") << u"ClientDataSet1"_s << u"Platform::ClientDataSet"_s;
        QTest::newRow("button") << u"SpeedButton9"_s << u"QToolButton"_s;
    }
    void everyKindOfObjectIsFoundByItsName() {
        QFETCH(QString, name);
        QFETCH(QString, className);
        QWidget window;
        // makeNamed takes the type, parent and name, then constructor arguments; named names an
        // object already made and takes the name as a QString or a plain literal.
        makeNamed<QLineEdit>(&window, "Edit1", u"0.00"_s);
        named(new QAction(u"打印预览"_s, &window), u"N5"_s);
        makeNamed<ClientDataSet>(&window, "ClientDataSet1");
        named(new QToolButton(&window), "SpeedButton9");
        // findChild searches the whole tree; the parent check below confirms each object is a
        // direct child of the window.
        QObject* found = window.findChild<QObject*>(name);
        QVERIFY(found);
        QCOMPARE(QString::fromLatin1(found->metaObject()->className()), className);
        QCOMPARE(found->parent(), &window);
    }

    void makeNamedPassesItsArgumentsBeforeTheParent() {
        QWidget window;
        // The extra argument goes to the constructor ahead of the parent, as in QLineEdit(text,
        // parent) and QDateEdit(date, parent).
        auto* box = makeNamed<QLineEdit>(&window, "Edit5", u"0.00"_s);
        QCOMPARE(box->objectName(), u"Edit5"_s);
        QCOMPARE(box->text(), u"0.00"_s);
        QCOMPARE(box->parentWidget(), &window);
        auto* picker = makeNamed<QDateEdit>(&window, "DateTimePicker1", QDate(2009, 10, 20));
        QCOMPARE(picker->date(), QDate(2009, 10, 20));
    }

    void labelsNameTheirBox_data() {
        QTest::addColumn<bool>("withBuddy");
        QTest::addColumn<QString>("text");
        QTest::newRow("with its box") << true << u"上欠数："_s;
        QTest::newRow("alone") << false << u"累计结欠"_s;
        // An empty text still gives a label that is named, placed and given its buddy.
        QTest::newRow("empty until the window fills it") << true << QString();
    }
    void labelsNameTheirBox() {
        QFETCH(bool, withBuddy);
        QFETCH(QString, text);
        QWidget window;
        // A read-only line edit with its starting text.
        auto* box = namedReadOnlyBox(&window, "Edit4", u"0.00"_s);
        QLabel* label = namedLabel(&window, "Label3", text, withBuddy ? box : nullptr);
        QCOMPARE(label->objectName(), u"Label3"_s);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->parentWidget(), &window);
        QCOMPARE(label->buddy(), withBuddy ? box : nullptr);
        QCOMPARE(box->objectName(), u"Edit4"_s);
        QCOMPARE(box->text(), u"0.00"_s);
        QVERIFY(box->isReadOnly());
    }

    void datePickersShowTheirFormatWithTheCalendar_data() {
        QTest::addColumn<bool>("dateOnly");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("shown");
        // Without a format the picker shows kShortDateFormat, so 2024-03-07 09:05:30 set below
        // shows as 2024-03-07 only.
        QTest::newRow("day picker") << false << QString() << u"2024-03-07"_s;
        QTest::newRow("date edit") << true << QString() << u"2024-03-07"_s;
        QTest::newRow("day and time") << false << kDateTimeFormat << u"2024-03-07 09:05:30"_s;
    }
    void datePickersShowTheirFormatWithTheCalendar() {
        QFETCH(bool, dateOnly);
        QFETCH(QString, format);
        QFETCH(QString, shown);
        QWidget window;
        QDateTimeEdit* picker = nullptr;
        // Three forms: QDateEdit as template argument, the default picker type, or an explicit
        // display format.
        if (dateOnly)
            picker = namedDatePicker<QDateEdit>(&window, "DateTimePicker1");
        else if (format.isEmpty())
            picker = namedDatePicker(&window, "DateTimePicker1");
        else
            picker = namedDatePicker(&window, "DateTimePicker1", format);
        QCOMPARE(picker->objectName(), u"DateTimePicker1"_s);
        QCOMPARE(picker->parentWidget(), &window);
        // Only the template form gives a QDateEdit; the other two must not.
        QCOMPARE(qobject_cast<QDateEdit*>(picker) != nullptr, dateOnly);
        QCOMPARE(picker->displayFormat(), format.isEmpty() ? kShortDateFormat : format);
        QVERIFY(picker->calendarPopup());
        picker->setDateTime(QDateTime(QDate(2024, 3, 7), QTime(9, 5, 30)));
        QCOMPARE(picker->text(), shown);
        QCOMPARE(picker->date(), QDate(2024, 3, 7));
    }

    void toolButtonsTakeTheirWindowsLook_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("autoRaise");
        QTest::addColumn<QSize>("minimumSize");
        // QSize(0, 0) means no minimum is set on the button.
        QTest::newRow("plain") << int(Qt::ToolButtonIconOnly) << false << QSize(0, 0);
        QTest::newRow("bill bar") << int(Qt::ToolButtonTextOnly) << false << QSize(0, 26);
        QTest::newRow("till") << int(Qt::ToolButtonTextOnly) << false << QSize(96, 40);
        QTest::newRow("list bar") << int(Qt::ToolButtonIconOnly) << true << QSize(64, 0);
        QTest::newRow("inquiry bar") << int(Qt::ToolButtonTextOnly) << true << QSize(0, 0);
    }
    void toolButtonsTakeTheirWindowsLook() {
        QFETCH(int, style);
        QFETCH(bool, autoRaise);
        QFETCH(QSize, minimumSize);
        QWidget window;
        QToolButton* button = namedToolButton(
            &window, "SpeedButton1", u"保存"_s,
            {.style = Qt::ToolButtonStyle(style), .autoRaise = autoRaise, .minimumSize = minimumSize});
        QCOMPARE(button->objectName(), u"SpeedButton1"_s);
        QCOMPARE(button->text(), u"保存"_s);
        QCOMPARE(button->parentWidget(), &window);
        QCOMPARE(int(button->toolButtonStyle()), style);
        QCOMPARE(button->autoRaise(), autoRaise);
        QCOMPARE(button->minimumSize(), minimumSize);
        // The factory must leave the focus policy alone; the reference is a default-built
        // QToolButton.
        QCOMPARE(button->focusPolicy(), QToolButton().focusPolicy()); // left as every tool button has it
    }
};

KV_WINDOW_TEST(TstNamedControls)
#include "tst_namedcontrols.moc"
