// The till as a kiosk runs it: on an X display without a window manager, at 1280 × 1024, 1024 × 768 and
// 800 × 600. Every window and dialog of the till, both logins and a message box stand on the screen at their
// own size (the sale window filling the screen, 取单 no wider than it), with every control inside, by Qt's
// geometry and by the X server's (xwininfo); the sale window's boxes show a whole bill number, amount and
// barcode on each screen.
// The message boxes and both logins' drop-down lists show on the screen as they are painted, and the
// boxes are as wide as their whole title. Every dialog and box shows its title in a caption strip of its
// own (no window manager draws one), the logins also at start, before any window of the till is shown. Once a
// box closed by a key on the X server's keyboard goes, the keyboard is back with the sale window under it. A
// picture of the screen is kept at each window (build/screens/till-<size>/), for a person to look at.
//
// The test runs itself once per screen size, each run on an Xvfb display of its own; without Xvfb or
// xwininfo it is skipped.

#include "backoffice/shell/denlu.h"
#include "forms/xiugaimima.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/application.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/messagecapture.h"
#include "tests/runner/testentry.h"
#include "tests/support/baredisplay/baredisplay.h"
#include "tests/support/baredisplay/owncaptioncheck.h"
#include "tests/till/salesession.h"
#include "tests/till/tillshop.h"
#include "till/core/membercard.h"
#include "till/core/unsavedsale.h"
#include "till/denlu.h"
#include "till/huiyuandenji.h"
#include "till/kuadan.h"
#include "till/mima.h"
#include "till/pos.h"
#include "till/poskaidan.h"
#include "till/posxiaosou.h"
#include "till/qianxian.h"
#include "till/zhanson.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTimer>

using namespace Tolvin;
using namespace Platform;
using namespace TestSupport;
using namespace Qt::StringLiterals;

namespace {

// Where the X server has a top-level window (no window manager: no frame around it).
QRect xGeometry(const QWidget& window) {
    QProcess xwininfo;
    xwininfo.start(u"xwininfo"_s, {u"-id"_s, QString::number(window.winId())});
    if (!xwininfo.waitForFinished(30000))
        return {};
    const QString out = QString::fromLocal8Bit(xwininfo.readAllStandardOutput());
    const auto number = [&out](const QString& label) {
        const QRegularExpressionMatch m = QRegularExpression(label + u":\\s+(-?\\d+)"_s).match(out);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    return QRect(number(u"Absolute upper-left X"_s), number(u"Absolute upper-left Y"_s), number(u"Width"_s),
                 number(u"Height"_s));
}

// The width a line edit gives its text, by the style's own measure.
int textRoom(const QLineEdit& edit) {
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.lineWidth =
        edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    constexpr int lineEditMargins = 2 * 2; // QLineEdit's own margin on each side of the text
    return contents.width() - lineEditMargins - edit.textMargins().left() - edit.textMargins().right();
}

// A part of a list or table (a cell editor, its corner button), which the list clips.
bool insideAList(const QWidget& control) {
    for (const QWidget* w = control.parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(w))
            return true;
    return false;
}

} // namespace

class TestTillKiosk : public QObject {
    Q_OBJECT
    std::unique_ptr<TillTest::SaleSession> m_session;
    QDir m_pictures;

    QScreen& screen() { return *QGuiApplication::primaryScreen(); }

    // The window stands on the screen at its size, Qt and the X server agreeing, with every control it
    // shows inside it; a picture of the screen is kept under the name. Its size is the one given, else its
    // fixed size, else at least what its layout needs.
    void verifyOnScreen(QWidget& window, const QString& name, const QSize& size = QSize()) {
        QVERIFY2(QTest::qWaitForWindowExposed(&window), qPrintable(name));
        QTest::qWait(100); // what the window paints after it is mapped
        const QRect x = xGeometry(window);
        QCOMPARE(x, window.geometry());
        if (size.isValid())
            QCOMPARE(x.size(), size);
        else if (window.minimumSize() == window.maximumSize())
            QCOMPARE(x.size(), window.minimumSize());
        else
            QVERIFY2(x.width() >= window.minimumSizeHint().width() &&
                         x.height() >= window.minimumSizeHint().height(),
                     qPrintable(u"%1: %2x%3, its layout needs %4x%5"_s.arg(name)
                                    .arg(x.width())
                                    .arg(x.height())
                                    .arg(window.minimumSizeHint().width())
                                    .arg(window.minimumSizeHint().height())));
        QVERIFY2(screen().geometry().contains(x),
                 qPrintable(
                     u"%1 at %2,%3 %4x%5"_s.arg(name).arg(x.x()).arg(x.y()).arg(x.width()).arg(x.height())));
        for (QWidget* control : window.findChildren<QWidget*>()) {
            if (!control->isVisible() ||
                !(qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control) ||
                  qobject_cast<QComboBox*>(control) || qobject_cast<QLabel*>(control)))
                continue;
            if (insideAList(*control)) // a list's own parts scroll and clip with it
                continue;
            const QRect at(control->mapToGlobal(QPoint(0, 0)), control->size());
            QVERIFY2(x.contains(at),
                     qPrintable(u"%1: %2 %3 at %4,%5 %6x%7"_s.arg(name)
                                    .arg(QString::fromLatin1(control->metaObject()->className()))
                                    .arg(control->objectName())
                                    .arg(at.x())
                                    .arg(at.y())
                                    .arg(at.width())
                                    .arg(at.height())));
        }
        QVERIFY(screen().grabWindow(0).save(m_pictures.filePath(name + u".png"_s)));
    }

    // The screen shows the window's own picture where the window stands: nothing else draws there on a
    // bare display, so a window left unpainted would show as a black patch. (The screen is read as a
    // plain image of the root window; xwd -root is no witness here, it leaves a window that lies wholly
    // inside another one black.)
    void verifyPainted(QWidget& window, const QString& name) {
        QVERIFY2(QTest::qWaitForWindowExposed(&window), qPrintable(name));
        QTest::qWait(100); // what the window paints after it is mapped
        const QImage own = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage seen = screen()
                                .grabWindow(0, window.x(), window.y(), window.width(), window.height())
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(seen.size(), own.size());
        qsizetype same = 0;
        for (int y = 0; y < own.height(); ++y)
            for (int x = 0; x < own.width(); ++x)
                same += own.pixel(x, y) == seen.pixel(x, y);
        const qsizetype all = qsizetype(own.width()) * own.height();
        QVERIFY2(same * 100 >= all * 95,
                 qPrintable(u"%1: %2 of %3 pixels as painted"_s.arg(name).arg(same).arg(all)));
    }

    // A drop-down list opened over its window, painted; a picture of the screen is kept under the name.
    void verifyListPainted(QComboBox& box, const QString& name) {
        box.showPopup();
        const QScopeGuard close([&box] { box.hidePopup(); }); // also when a check fails
        verifyPainted(*box.view()->window(), name);
        QVERIFY(screen().grabWindow(0).save(m_pictures.filePath(name + u".png"_s)));
    }

    // The sale window as the cashier opens it from the main window's picture; `inside` runs while it is up,
    // `opened` with each dialog opened over it.
    void inSaleWindow(MessageCapture& capture, const std::function<void(TForm9&)>& inside,
                      const std::function<void(QDialog&)>& opened = {}) {
        capture.onDialog = [&](QDialog& dialog) {
            if (auto* sale = qobject_cast<TForm9*>(&dialog))
                inside(*sale);
            else if (opened)
                opened(dialog);
        };
        m_session->main().Image1Click();
    }

    // A key in the code box, the sale window active (nothing activates a window on a bare display).
    static void key(TForm9& sale, Qt::Key k) {
        sale.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&sale));
        sale.Edit10->setFocus();
        QTest::keyClick(sale.Edit10, k);
    }

private slots:
    void initTestCase() {
        KV_SKIP_WITHOUT_BARE_DISPLAY();
        const QString size = bareDisplaySize();
        m_pictures = QDir(QStringLiteral(KV_SCREENS_DIR) + u"/till-"_s + size);
        QVERIFY(m_pictures.mkpath(u"."_s));
        m_session = std::make_unique<TillTest::SaleSession>(&TillTest::seedShopForSale);
        QVERIFY(m_session->ready());
        // The sale window shows the settings it keeps; none here.
        QFile::remove(u"Pos.ini"_s);
    }
    void cleanupTestCase() { m_session.reset(); }

    // At start no window of the till is shown yet: the login stands alone, and shows its caption; so does
    // the back office's, which has no window under it.
    void loginsAtStart() {
        QVERIFY(!m_session->main().isVisible());
        MessageCapture capture;
        capture.onDialog = [&](QDialog& dialog) {
            verifyOnScreen(dialog, u"00 "_s + dialog.windowTitle() + u" 启动时"_s);
            verifyOwnCaption(dialog);
        };
        TForm15 till(m_session->main());
        execDialog(till);
        Kavrel::TForm15 backOffice(m_session->main().SocketConnection1);
        execDialog(backOffice);
        QCOMPARE(capture.dialogs, (QStringList{u"Form15"_s, u"Form15"_s}));
    }

    void mainWindowCentred() {
        TForm1& main = m_session->main();
        main.show();
        verifyOnScreen(main, u"01 主窗口"_s, QSize(649, 480));
        // Centred, but for the frame a window manager would draw around it.
        const QPoint off = main.geometry().center() - screen().availableGeometry().center();
        QVERIFY2(qAbs(off.x()) <= 8 && qAbs(off.y()) <= 32, qPrintable(u"%1,%2"_s.arg(off.x()).arg(off.y())));
    }

    void tillLoginAndOpeningCash() {
        QVERIFY(m_session->server().exec(u"delete from vipminxi"_s));
        MessageCapture capture;
        QStringList seen;
        capture.onDialog = [&](QDialog& dialog) {
            seen << dialog.objectName();
            if (auto* login = qobject_cast<TForm15*>(&dialog)) {
                verifyOnScreen(*login, u"02 用户登录(前台)"_s);
                verifyOwnCaption(*login);
                verifyListPainted(*login->ComboBox1, u"02 用户登录(前台) 下拉列表"_s);
                login->ComboBox1->setCurrentText(u"收银员"_s);
                login->Edit1->setText(TillTest::kCashierPassword);
                login->BitBtn1Click();
            } else if (auto* cash = qobject_cast<TForm3*>(&dialog)) {
                verifyOnScreen(*cash, u"03 输入钱箱金额"_s);
                cash->SpeedButton1Click();
            }
        };
        QVERIFY(m_session->main().RunLogin());
        QCOMPARE(seen, (QStringList{u"Form15"_s, u"Form3"_s}));
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
    }

    // The login while no cashier is offered, with its hint where one is made.
    void tillLoginWithoutCashiers() {
        QVERIFY(
            m_session->server().exec(u"update chaozhuoyuan set 属性 = '停用' where 属性 = '前台操作员'"_s));
        MessageCapture capture;
        capture.onDialog = [&](QDialog& dialog) {
            auto& login = static_cast<TForm15&>(dialog);
            QVERIFY(login.Label3->isVisible());
            verifyOnScreen(login, u"02 用户登录(前台) 没有前台操作员"_s);
        };
        TForm15 login(m_session->main());
        execDialog(login);
        QVERIFY(
            m_session->server().exec(u"update chaozhuoyuan set 属性 = '前台操作员' where 属性 = '停用'"_s));
        QCOMPARE(capture.dialogs, QStringList{u"Form15"_s});
    }

    void backOfficeLogin() {
        MessageCapture capture;
        bool shown = false;
        capture.onDialog = [&](QDialog& dialog) {
            verifyOnScreen(dialog, u"04 用户登录(后台)"_s);
            verifyOwnCaption(dialog);
            verifyListPainted(*static_cast<Kavrel::TForm15&>(dialog).ComboBox1,
                              u"04 用户登录(后台) 下拉列表"_s);
            shown = true;
        };
        Kavrel::TForm15 login(m_session->main().SocketConnection1);
        execDialog(login);
        QVERIFY(shown);
    }

    void saleWindowFillsTheScreen() {
        MessageCapture capture;
        inSaleWindow(capture, [&](TForm9& sale) {
            verifyOnScreen(sale, u"05 Pos销售"_s, screen().availableGeometry().size());
            QCOMPARE(sale.geometry().topLeft(), screen().availableGeometry().topLeft());
            TillTest::ring(sale, u"1001"_s);
            TillTest::ring(sale, u"6901234567890"_s);
            QCOMPARE(sale.ClientDataSet1->RecordCount(), 2);
            verifyOnScreen(sale, u"06 Pos销售 两行"_s, screen().availableGeometry().size());
        });
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
    }

    // A box over the sale window gives the keyboard back to the window when it goes: on a bare display the
    // X server left it with the screen's root once a box closed by the cashier's Enter went, nothing gave
    // it back, and the scan after a sale's "开钱箱失败" went nowhere.
    void keyboardBackAfterABox() {
        MessageCapture capture;
        inSaleWindow(capture, [&](TForm9& sale) {
            // Modal over the main window, as the cashier's 销售 opens it.
            sale.hide();
            sale.setWindowModality(Qt::ApplicationModal);
            sale.show();
            sale.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&sale));
            // The cashier's click in the code box: the X server's input as it comes at a till.
            clickOnTheScreen(sale.Edit10->mapToGlobal(sale.Edit10->rect().center()));
            QTRY_VERIFY(sale.Edit10->hasFocus());
            MessagePresenter* const captured = setMessagePresenter(nullptr); // a real box
            const QScopeGuard back([captured] { setMessagePresenter(captured); });
            bool boxActive = false;
            QTimer::singleShot(0, &sale, [&boxActive] {
                QWidget* box = QApplication::activeModalWidget();
                QVERIFY(box);
                const QScopeGuard close([box] { box->close(); }); // when a check fails
                boxActive = QTest::qWaitForWindowActive(box);
                QTRY_COMPARE(keyboardFocus(), xcb_window_t(box->winId()));
                pressOnTheKeyboard(kReturnKey); // which closes the box
                QTRY_VERIFY(!box->isVisible());
            });
            plainBox(u"开钱箱失败"_s, &sale);
            QVERIFY(boxActive);
            QTRY_COMPARE(keyboardFocus(), xcb_window_t(sale.winId()));
            QTRY_VERIFY(sale.Edit10->hasFocus());
        });
    }

    // The longest values the boxes hold: a bill number of 16 characters, amounts to 99,999.99, a barcode
    // of 13 digits, shown whole on each screen.
    void saleBoxesShowTheirWholeValues() {
        MessageCapture capture;
        inSaleWindow(capture, [&](TForm9& sale) {
            QVERIFY(QTest::qWaitForWindowExposed(&sale));
            const QList<std::pair<QLineEdit*, QString>> values{
                {sale.Edit1, u"20240307SX100000"_s}, {sale.Edit4, u"99999.99"_s},
                {sale.Edit6, u"99999.99"_s},         {sale.Edit7, u"99999.99"_s},
                {sale.Edit13, u"99999.99"_s},        {sale.Edit14, u"-99999.99"_s},
                {sale.Edit10, u"6901234567890"_s},   {sale.Edit8, u"99999"_s}};
            for (const auto& [box, value] : values)
                box->setText(value);
            QTest::qWait(50);
            for (const auto& [box, value] : values)
                QVERIFY2(box->fontMetrics().horizontalAdvance(value) <= textRoom(*box),
                         qPrintable(u"%1: %2 px for %3, room %4"_s.arg(box->objectName())
                                        .arg(box->fontMetrics().horizontalAdvance(value))
                                        .arg(value)
                                        .arg(textRoom(*box))));
            verifyOnScreen(sale, u"07 Pos销售 最长的值"_s, screen().availableGeometry().size());
        });
    }

    // A dialog over the sale window that shows its own caption (no window manager draws one) and leaves
    // the sale window's hint line in view where the screen has room for both.
    void verifyCaptionAndHintLine(QDialog& dialog, const TForm9& sale) {
        verifyOwnCaption(dialog);
        if (screen().availableGeometry().height() < 768)
            return; // 800 × 600: the dialogs are taller than the room above the hint line
        const QRect hint(sale.Label12->mapToGlobal(QPoint(0, 0)), sale.Label12->size());
        QVERIFY2(!dialog.frameGeometry().intersects(hint),
                 qPrintable(u"%1 at %2,%3 %4x%5 covers the hint line at y %6"_s.arg(dialog.objectName())
                                .arg(dialog.x())
                                .arg(dialog.y())
                                .arg(dialog.width())
                                .arg(dialog.height())
                                .arg(hint.y())));
    }

    void dialogsOfTheSaleWindow() {
        MessageCapture capture;
        TForm9* saleWindow = nullptr;
        inSaleWindow(
            capture,
            [&](TForm9& sale) {
                saleWindow = &sale;
                TillTest::useCard(sale, u"8001"_s);
                TillTest::ring(sale, u"1001"_s);
                TillTest::ring(sale, u"1001"_s);
                key(sale, Qt::Key_F7);  // 95 points and those of the sale reach the gift
                key(sale, Qt::Key_F5);  // the card is open: its holder
                key(sale, Qt::Key_End); // the drawer's password
                key(sale, Qt::Key_PageUp);
                key(sale, Qt::Key_PageDown);
            },
            [&](QDialog& dialog) {
                if (auto* list = qobject_cast<TForm5*>(&dialog)) {
                    verifyOnScreen(*list, u"08 取单"_s);
                    verifyCaptionAndHintLine(*list, *saleWindow);
                    if (screen().availableGeometry().width() >= 1024) {
                        QVERIFY(list->width() >= list->DBGrid2->widthForAllColumns());
                        QVERIFY2(!list->DBGrid2->horizontalScrollBar()->isVisible(),
                                 "the list scrolls sideways");
                    } else {
                        // The list gives up width: as wide as the screen, but for a window manager's frame.
                        QCOMPARE(list->width(), screen().availableGeometry().width() - 8);
                    }
                } else if (qobject_cast<TForm6*>(&dialog)) {
                    verifyOnScreen(dialog, u"09 输入密码"_s);
                    verifyOwnCaption(dialog);
                } else if (qobject_cast<TForm36*>(&dialog)) {
                    verifyOnScreen(dialog, u"10 会员登记"_s);
                    verifyCaptionAndHintLine(dialog, *saleWindow);
                } else if (qobject_cast<TForm4*>(&dialog)) {
                    verifyOnScreen(dialog, u"11 赠送礼品"_s);
                    verifyOwnCaption(dialog);
                }
            });
        QCOMPARE(capture.dialogs, (QStringList{u"Form9"_s, u"Form4"_s, u"Form36"_s, u"Form6"_s, u"Form5"_s}));
    }

    void handoverAndPasswordChange() {
        MessageCapture capture;
        QStringList seen;
        capture.onDialog = [&](QDialog& dialog) {
            seen << dialog.objectName();
            if (qobject_cast<TForm2*>(&dialog)) {
                // The slip keeps its room below the caption.
                const int caption = dialog.findChild<QLabel*>(u"Caption"_s)->height();
                verifyOnScreen(dialog, u"12 交班"_s, QSize(277, 421 + caption));
            } else if (qobject_cast<Forms::TForm19*>(&dialog)) {
                verifyOnScreen(dialog, u"13 修改密码"_s);
            }
            verifyOwnCaption(dialog);
        };
        m_session->main().Image3Click();
        m_session->main().Image10Click();
        QCOMPARE(seen, (QStringList{u"Form2"_s, u"Form19"_s}));
    }

    // Real boxes, as the cashier sees them over the main window (or alone, at start): at their size, as
    // wide as their whole title, with their caption, painted.
    void messageBox_data() {
        QTest::addColumn<int>(
            "kind"); // 0 information, 1 plain, 2 question, 3 warning, 4 question after a card
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("overMain"); // else no window of the till is shown yet
        QTest::newRow("information") << 0 << u"客户来款不足"_s << u"14 提示信息"_s << true;
        QTest::newRow("plain") << 1 << u"开钱箱失败"_s << u"15 开钱箱失败"_s << true;
        QTest::newRow("the hand-over's question")
            << 2 << u"应交金额:162.00\n实交金额：16162\n\n确实要交班吗?"_s << u"16 确实要交班吗"_s << true;
        QTest::newRow("a start without the database")
            << 3
            << u"连接数据库失败!\n\n无法连接数据库: PostgreSQL "
               u"拒绝了用户“kvshop”的登录（所用的密码取自环境变量 "
               "KV_PG_PASSWORD，因为 Server.ini [database] 没有写 password）：请改正 KV_PG_PASSWORD 或 "
               "Server.ini "
               "[database] 的 user，或在 Server.ini [database] 的 password 写上它的密码"_s
            << u"17 连接数据库失败"_s << false;
        QTest::newRow("the exit question") << 2 << u"确实要退出系统吗?"_s << u"18 确实要退出系统吗"_s << true;
        QTest::newRow("the close question") << 2 << kDropUnsavedSaleQuestion << u"19 放弃销售单"_s << true;
        QTest::newRow("the card message")
            << 0 << CardMessage(CardVerdict::NotOpened) << u"20 该卡未开通"_s << true;
        QTest::newRow("the card question") << 4 << kCardClearsSaleQuestion << u"21 使用此会员卡"_s << true;
    }
    void messageBox() {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, picture);
        QFETCH(bool, overMain);
        TForm1& main = m_session->main();
        QWidget* const parent = overMain ? &main : nullptr;
        if (!overMain)
            main.hide();
        const QScopeGuard shownAgain([&main] { main.show(); });
        bool checked = false;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            const QScopeGuard close([box] { box->accept(); }); // also when a check fails
            verifyOnScreen(*box, picture);
            verifyPainted(*box, picture);
            verifyOwnCaption(*box);
            QVERIFY2(box->width() >= LeastWidthForTitle(box->windowTitle()),
                     qPrintable(u"%1 < %2"_s.arg(box->width()).arg(LeastWidthForTitle(box->windowTitle()))));
            checked = true;
        });
        switch (kind) {
        case 0:
            informationBox(text, kInfoTitle, parent);
            break;
        case 1:
            plainBox(text, parent);
            break;
        case 2:
            questionBox(text, kInfoTitle, parent);
            break;
        case 3:
            warningBox(text, kInfoTitle, parent);
            break;
        default:
            questionAfterEntry(text, kInfoTitle, parent);
        }
        QVERIFY(checked);
    }
};

KV_BARE_DISPLAY_TEST(TestTillKiosk, u"1280x1024"_s, u"1024x768"_s, u"800x600"_s)

#include "tst_tillkiosk.moc"
