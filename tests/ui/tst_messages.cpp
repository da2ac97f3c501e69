#include "platform/dataset/dataerror.h"
#include "platform/ui/messagecapture.h"
#include "platform/ui/testmain.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

using namespace Platform;

// A handler in the windows' own style: asks first, acts only on yes.
static int deleteIfConfirmed(int& lines) {
    if (messageBox(QStringLiteral("确实要删除此记录吗?"), QStringLiteral("提示信息"), 36) != IdYes)
        return lines;
    return --lines;
}

class TstMessages : public QObject {
    Q_OBJECT
private slots:
    void boxesRecordTitleTextAndIcon_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("flags");
        QTest::newRow("information") << 0 << "提示信息!" << 64;
        QTest::newRow("warning") << 1 << "提示信息" << 48;
        QTest::newRow("question") << 2 << "提示信息" << 36;
        QTest::newRow("plain") << 3 << QCoreApplication::applicationName() << 0;
        QTest::newRow("error") << 4 << QCoreApplication::applicationName() << 16;
    }
    void boxesRecordTitleTextAndIcon() {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(int, flags);
        MessageCapture capture;
        const QString text = QStringLiteral("名称已存在!，请重输!");
        switch (kind) {
        case 0:
            informationBox(text, title);
            break;
        case 1:
            warningBox(text);
            break;
        case 2:
            questionBox(text);
            break;
        case 3:
            plainBox(text);
            break;
        default:
            errorBox(text);
        }
        QCOMPARE(capture.shown.size(), 1);
        QCOMPARE(capture.last().title, title);
        QCOMPARE(capture.last().text, text);
        QCOMPARE(capture.last().flags, flags);
        QCOMPARE(capture.last().kind, kind == 3   ? MessageKind::Plain
                                      : kind == 4 ? MessageKind::Error
                                                  : MessageKind::Box);
    }

    void questionAnsweredNoStopsTheAction() {
        MessageCapture capture;
        int lines = 3;
        capture.answers << IdNo;
        QCOMPARE(deleteIfConfirmed(lines), 3);
        capture.answers << IdYes;
        QCOMPARE(deleteIfConfirmed(lines), 2);
        QCOMPARE(capture.shown.size(), 2);
        QCOMPARE(capture.last().icon(), int(MbIconQuestion));
        QCOMPARE(capture.unanswered, 0);
    }

    void answersGoOnlyToBoxesWithAChoice() {
        MessageCapture capture;
        capture.answers << IdYes;
        informationBox(QStringLiteral("已保存"));
        QVERIFY(questionBox(QStringLiteral("确实要交班吗?")));
        QVERIFY(capture.answers.isEmpty());
    }

    void emptyQueueAnswersNoAndIsCounted() {
        MessageCapture capture;
        QVERIFY(!questionBox(QStringLiteral("单据未保存退出吗?")));
        QCOMPARE(messageBox(QStringLiteral("继续?"), QStringLiteral("提示信息"), MbOkCancel), int(IdCancel));
        QCOMPARE(capture.unanswered, 2);
    }

    void captureRestoresThePresenterItReplaced() {
        MessageCapture outer;
        {
            MessageCapture inner;
            informationBox(QStringLiteral("内"));
            QCOMPARE(inner.shown.size(), 1);
        }
        informationBox(QStringLiteral("外"));
        QCOMPARE(outer.texts(), QStringList{QStringLiteral("外")});
    }

    void dialogIsFilledAndAccepted() {
        MessageCapture capture;
        QDialog dialog;
        dialog.setObjectName(QStringLiteral("TForm19"));
        auto* edit = new QLineEdit(&dialog);
        edit->setObjectName(QStringLiteral("Edit1"));
        auto* ok = new QPushButton(QStringLiteral("确定"), &dialog);
        connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        capture.onDialog = [](QDialog& shown) {
            QVERIFY(shown.isVisible());
            shown.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("123"));
            QTest::mouseClick(shown.findChild<QPushButton*>(), Qt::LeftButton);
        };
        QCOMPARE(execDialog(dialog), int(QDialog::Accepted));
        QCOMPARE(edit->text(), QStringLiteral("123"));
        QCOMPARE(capture.dialogs, QStringList{QStringLiteral("TForm19")});
        QVERIFY(!dialog.isVisible());
    }

    void dialogLeftOpenIsRejected() {
        MessageCapture capture;
        QDialog dialog;
        QCOMPARE(execDialog(dialog), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
    }

    void uncaughtErrorInASlotShowsTheErrorBox_data() {
        QTest::addColumn<bool>("dataError");
        QTest::newRow("DataError") << true;
        QTest::newRow("std::exception") << false;
    }
    void uncaughtErrorInASlotShowsTheErrorBox() {
        QFETCH(bool, dataError);
        MessageCapture capture;
        QPushButton button(QStringLiteral("保存"));
        QStringList steps;
        connect(&button, &QPushButton::clicked, [&] {
            steps << QStringLiteral("first");
            if (dataError)
                throw DataError(QStringLiteral("违反了 PRIMARY KEY 约束"));
            throw std::runtime_error("转换失败");
            steps << QStringLiteral("second");
        });
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(steps, QStringList{QStringLiteral("first")});
        QCOMPARE(capture.shown.size(), 1);
        QCOMPARE(capture.last().kind, MessageKind::Error);
        QCOMPARE(capture.last().text,
                 dataError ? QStringLiteral("违反了 PRIMARY KEY 约束") : QStringLiteral("转换失败"));
        // The loop goes on: the next click runs the handler again.
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(steps.size(), 2);
    }
};

KV_GUI_TEST_MAIN(TstMessages)
#include "tst_messages.moc"
