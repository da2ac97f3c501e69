// The graphic navigation window inside a main window with the menu installed: categories, pictures
// running their menu items, the rights mirror, the hover highlight, and a screenshot to look at.

#include "backoffice/shell/menu/navigationarea.h"
#include "backoffice/shell/menu/navigationlayout.h"
#include "backoffice/shell/menu/navigationwindow.h"
#include "backoffice/shell/menu/navpicture.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/ui/messagecapture.h"
#include "tests/menu/menufixture.h"
#include "tests/runner/windowtest.h"

#include <QAction>
#include <QDir>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolButton>

using namespace Kavrel;
using namespace Platform;
using MenuTest::Frame;

namespace {

// Returns the object names of the pictures visible within Panel3, in Pictures() order. isVisibleTo
// checks visibility only up to Panel3, so the result does not depend on whether the main window
// itself is on screen.
QStringList visiblePictures(const TForm2& navigation) {
    QStringList names;
    for (NavPicture* picture : navigation.Pictures()) {
        if (picture->isVisibleTo(navigation.Panel3))
            names << picture->objectName();
    }
    return names;
}

// Builds a move event with no buttons held and sends it synchronously, so the widget's handler has
// already run when this returns; the global point comes from mapToGlobal.
void moveMouse(QWidget* widget, const QPoint& at) {
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

} // namespace

class TestNavigation : public QObject {
    Q_OBJECT
    std::unique_ptr<Frame> f;
    TForm2* nav = nullptr;

private slots:
    // Every test starts with a new Frame and a navigation window opened from menu item N12. nav is
    // fetched through Form2() after the click.
    void init() {
        f = std::make_unique<Frame>();
        f->menu->N12Click(); // 图形导航, as the program opens it
        nav = Form2();
        QVERIFY(nav);
    }
    // Resetting destroys the Frame, whose destructor deletes all open subwindows, so tests cannot
    // see each other's windows.
    void cleanup() { f.reset(); }

    void opensMaximisedWithTheSalesCategory() {
        QCOMPARE(nav->windowTitle(), u"图形导航"_qs);
        QVERIFY(f->frameOf(nav)->isMaximized());
        QCOMPARE(nav->CurrentCategory(), int(SalesCategory));
        QVERIFY(nav->Button(u"SpeedButton1"_qs)->isChecked());
        // The sales category shows eight pictures. Image3 also appears in the purchase and stock
        // lists, so a picture can belong to more than one category.
        QCOMPARE(visiblePictures(*nav),
                 (QStringList{u"Image1"_qs, u"Image2"_qs, u"Image3"_qs, u"Image13"_qs, u"Image24"_qs,
                              u"Image25"_qs, u"Image28"_qs, u"Image29"_qs}));
    }

    void categories_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("pictures");
        QTest::newRow("帐务管理") << u"SpeedButton4"_qs
                                  << QStringList{u"Image4"_qs, u"Image5"_qs, u"Image16"_qs, u"Image17"_qs};
        QTest::newRow("进货管理") << u"SpeedButton2"_qs
                                  << QStringList{u"Image3"_qs, u"Image6"_qs, u"Image8"_qs, u"Image15"_qs};
        QTest::newRow("库存管理") << u"SpeedButton3"_qs
                                  << QStringList{u"Image3"_qs, u"Image7"_qs, u"Image14"_qs, u"Image27"_qs};
        QTest::newRow("会员管理") << u"SpeedButton9"_qs
                                  << QStringList{u"Image18"_qs, u"Image19"_qs, u"Image20"_qs,
                                                 u"Image21"_qs, u"Image22"_qs, u"Image23"_qs};
        QTest::newRow("系统维护") << u"SpeedButton5"_qs
                                  << QStringList{u"Image10"_qs, u"Image11"_qs, u"Image12"_qs};
    }
    // Clicks the category button, checks which pictures show, then counts the checked buttons in
    // Panel2. A count of exactly 1 shows the buttons act exclusively.
    void categories() {
        QFETCH(QString, button);
        QToolButton* category = nav->Button(button);
        QTest::mouseClick(category, Qt::LeftButton);
        QTEST(visiblePictures(*nav), "pictures");
        int down = 0;
        for (QToolButton* other : nav->Panel2->findChildren<QToolButton*>())
            down += other->isChecked();
        QCOMPARE(down, 1);
        QVERIFY(category->isChecked());
    }

    // The first click opens 销售单 with code 1. After N35 writes code 36, a second click on the same
    // picture raises that window instead of opening another one: two children remain (navigation
    // and sales), sales is active, and no message appears.
    void pictureRunsItsMenuItem() {
        MessageCapture capture;
        QTest::mouseClick(nav->Picture(u"Image1"_qs), Qt::LeftButton);
        QCOMPARE(f->form->FormModeTag, 1);
        QWidget* sales = f->child(u"销售单"_qs);
        QVERIFY(sales);

        f->menu->N35Click(); // nothing registered: the 单据查询 button below only writes its code
        QCOMPARE(f->form->FormModeTag, 36);
        QTest::mouseClick(nav->Picture(u"Image1"_qs), Qt::LeftButton);
        QCOMPARE(f->children().size(), 2);
        QCOMPARE(f->activeChild(), sales);
        QVERIFY(capture.shown.isEmpty());
    }

    // Opening 进货单 first makes the sales picture hit the refusal. The message names both bills, and
    // the child count stays at two.
    void pictureAppliesTheOneBillWindowRule() {
        MessageCapture capture;
        f->menu->N3Click(); // 进货单
        QTest::mouseClick(nav->Picture(u"Image1"_qs), Qt::LeftButton);
        QCOMPARE(capture.texts(), QStringList{u"请先关闭进货单,再打开销售单"_qs});
        QCOMPARE(f->children().size(), 2);
    }

    // Every category button, picture and bottom button has its click handler, named after it.
    void everyControlHasItsHandler() {
        // The expected 37 checks the size of the three definition tables together before the slot
        // names are built from them.
        QStringList controls;
        for (const NavCategoryDef& def : NavCategories())
            controls << def.button;
        for (const NavPictureDef& def : NavPictures())
            controls << def.name;
        for (const NavButtonDef& def : NavBottomButtons())
            controls << def.button;
        QCOMPARE(controls.size(), 37);
        QStringList handlers{u"Shape2MouseMove()"_qs};
        for (const QString& control : controls)
            handlers << control + u"Click()"_qs;
        for (const NavPictureDef& def : NavPictures())
            handlers << def.name + u"MouseMove()"_qs;
        // indexOfSlot needs the normalized signature, parentheses included. QVERIFY2 prints the
        // missing slot's name when the check fails.
        for (const QString& handler : handlers) {
            const QByteArray slot = handler.toLatin1();
            QVERIFY2(nav->metaObject()->indexOfSlot(slot) >= 0, slot.constData());
        }
    }

    // Highlighting a second picture does not clear the first, while Shape2MouseMove clears every
    // picture at once.
    void hoverHandlers() {
        nav->Image13MouseMove();
        nav->Image24MouseMove();
        QVERIFY(!nav->Picture(u"Image13"_qs)->Transparent());
        QVERIFY(!nav->Picture(u"Image24"_qs)->Transparent());
        QVERIFY(nav->Picture(u"Image1"_qs)->Transparent());
        nav->Shape2MouseMove();
        for (NavPicture* picture : nav->Pictures())
            QVERIFY(picture->Transparent());
    }

    void handlersDoWhatTheirControlDoes_data() {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("category");
        QTest::newRow("进货单 picture") << u"Image8Click"_qs << 2 << int(SalesCategory);
        QTest::newRow("费用单 picture") << u"Image17Click"_qs << 11 << int(SalesCategory);
        QTest::newRow("往来单位查询 button") << u"SpeedButton7Click"_qs << 37 << int(SalesCategory);
        QTest::newRow("会员管理 category") << u"SpeedButton9Click"_qs << -7 << int(MembersCategory);
        QTest::newRow("系统维护 category") << u"SpeedButton5Click"_qs << -7 << int(SystemCategory);
    }
    // FormModeTag is preset to -7 so a handler that writes no code leaves it unchanged, which is
    // what the category rows expect. invokeMethod returns false if no invokable member has that
    // name.
    void handlersDoWhatTheirControlDoes() {
        QFETCH(QString, handler);
        MessageCapture capture;
        f->form->FormModeTag = -7;
        QVERIFY(QMetaObject::invokeMethod(nav, handler.toLatin1().constData()));
        QTEST(f->form->FormModeTag, "code");
        QTEST(nav->CurrentCategory(), "category");
    }

    // An error while the window is built shows in the error box; nothing opens and the class's pointer
    // stays empty.
    void windowThatCannotBeBuiltShowsTheError() {
        // The click writes code 42, then building TForm45 throws. The test expects exactly one
        // error box with the exception text, no registered TForm45, and the navigation window as
        // the only child.
        MessageCapture capture;
        QTest::mouseClick(nav->Picture(u"Image3"_qs), Qt::LeftButton); // 库存状况
        QCOMPARE(f->form->FormModeTag, 42);
        QCOMPARE(capture.shown.size(), 1);
        QCOMPARE(capture.last().kind, MessageKind::Error);
        QCOMPARE(capture.last().text, u"服务器没有响应"_qs);
        QVERIFY(!WindowRegistry::Current(u"TForm45"_qs));
        QCOMPARE(f->children(), QList<QWidget*>{nav});
    }

    // FormActivate re-reads the menu's rights. With N2 off, the sales picture ignores a hover and
    // stays transparent.
    void disabledPictureIgnoresTheMouse() {
        f->menu->SetItemEnabled(u"N2"_qs, false);
        nav->FormActivate();
        NavPicture* sales = nav->Picture(u"Image1"_qs);
        moveMouse(sales, QPoint(10, 10));
        QVERIFY(sales->Transparent());
    }

    void bottomButtonRunsItsItem() {
        QTest::mouseClick(nav->Button(u"SpeedButton10"_qs), Qt::LeftButton);
        QCOMPARE(f->form->FormModeTag, 70); // 欠款追缴
    }

    // N66 governs picture Image3 and N35 governs button SpeedButton6, while Image1 stays usable. A
    // click on the disabled picture leaves code 0 in place, and the picture stays disabled in
    // every category that shows it.
    void disabledItemDisablesItsPicture() {
        f->menu->SetItemEnabled(u"N66"_qs, false); // 库存状况
        f->menu->SetItemEnabled(u"N35"_qs, false); // 单据查询
        nav->FormActivate();
        NavPicture* stock = nav->Picture(u"Image3"_qs);
        QVERIFY(!stock->isEnabled());
        QVERIFY(!nav->Button(u"SpeedButton6"_qs)->isEnabled());
        QVERIFY(nav->Picture(u"Image1"_qs)->isEnabled());

        f->form->FormModeTag = 0;
        QTest::mouseClick(stock, Qt::LeftButton);
        QCOMPARE(f->form->FormModeTag, 0);
        for (int category : {PurchaseCategory, StockCategory}) {
            nav->ShowCategory(category);
            QVERIFY(stock->isVisibleTo(nav->Panel3));
            QVERIFY(!stock->isEnabled());
        }

        // Widened rights show only in a navigation window opened afresh.
        f->menu->SetItemEnabled(u"N66"_qs, true);
        nav->FormActivate();
        QVERIFY(!stock->isEnabled());
    }

    // The program opens the navigation window right after it activated the main window, whose rights
    // must already show in the first mirror.
    void startUpMirrorsTheOperatorsRights() {
        // The fixture is dropped first, so this test's main window is the only one. The operator's
        // rights are checked at the navigation window's first mirror, after the main window became
        // active.
        f.reset();
        TForm1 form{StartupSettings{}};
        form.SetCurrentOperator(u"收银员"_qs); // no rights can be read without a server
        form.showMaximized();
        form.activateWindow();
        auto* navigation = qobject_cast<TForm2*>(CreateChild(form, u"TForm2"_qs));
        QVERIFY(navigation);
        QTRY_VERIFY(form.isActiveWindow());
        QVERIFY(!MainMenu::Of(form)->IsItemEnabled(u"N35"_qs));
        QVERIFY(!navigation->Picture(u"Image1"_qs)->isEnabled());
        QVERIFY(!navigation->Button(u"SpeedButton6"_qs)->isEnabled());
        // Set to 1 before the window goes out of scope, as Frame's destructor does.
        form.FormModeTag = 1;
    }

    // Only setActiveSubWindow brings the navigation window forward here, with no direct
    // FormActivate call, and that alone applies the narrowed rights.
    void mirrorRunsWhenTheWindowIsActivated() {
        f->menu->N8Click(); // another child becomes active
        QVERIFY(f->activeChild() != nav);
        f->menu->SetItemEnabled(u"N2"_qs, false);
        f->form->MdiArea->setActiveSubWindow(f->frameOf(nav));
        QVERIFY(!nav->Picture(u"Image1"_qs)->isEnabled());
    }

    // With N2, N25 and N66 all off, Image10 and Image12 stay enabled, but Image11 goes disabled.
    void ungovernedPicturesStayEnabled() {
        for (const QString& component : {u"N2"_qs, u"N25"_qs, u"N66"_qs})
            f->menu->SetItemEnabled(component, false);
        nav->FormActivate();
        for (const QString& name : {u"Image10"_qs, u"Image12"_qs})
            QVERIFY(nav->Picture(name)->isEnabled());
        QVERIFY(!nav->Picture(u"Image11"_qs)->isEnabled());
    }

    // A picture the operator may not use is drawn in greys; a usable one in its colours.
    void disabledPicturesAreDrawnGrey_data() {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("usable") << true;
        QTest::newRow("not usable") << false;
    }
    // Renders with DrawChildren only, so no window background is drawn and the pixels come from
    // the picture's own painting. It counts pixels with alpha above 0 and HSV saturation above 40
    // out of 255; a grey such as (128,128,128) has saturation 0 and is not counted. The enabled
    // state is restored before the comparison.
    void disabledPicturesAreDrawnGrey() {
        QFETCH(bool, enabled);
        NavPicture* picture = nav->Picture(u"Image11"_qs);
        picture->setEnabled(enabled);
        QImage drawn(picture->size(), QImage::Format_ARGB32);
        drawn.fill(Qt::transparent);
        picture->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren); // its own painting alone
        picture->setEnabled(true);
        int coloured = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QColor pixel = drawn.pixelColor(x, y);
                coloured += pixel.alpha() > 0 && pixel.hsvSaturation() > 40;
            }
        QCOMPARE(coloured > 0, enabled);
    }

    // The highlight survives a move inside Panel3 away from the ellipse and clears only when the
    // mouse reaches Shape2's centre.
    void hoverHighlightsUntilTheEllipse() {
        NavPicture* picture = nav->Picture(u"Image13"_qs);
        QVERIFY(picture->Transparent());
        moveMouse(picture, QPoint(10, 10));
        QVERIFY(!picture->Transparent());
        moveMouse(nav->Panel3, nav->Panel3->Origin() + QPoint(2, 2)); // outside the ellipse
        QVERIFY(!picture->Transparent());
        moveMouse(nav->Panel3, nav->Panel3->Shape2().center());
        QVERIFY(picture->Transparent());
    }

    // The queued IdNo answers the exit question with No, so the main window stays visible.
    void exitPictureAsksTheFrameQuestion() {
        MessageCapture capture;
        capture.answers << IdNo;
        nav->ShowCategory(SystemCategory);
        f->form->FormModeTag = 0;
        QTest::mouseClick(nav->Picture(u"Image12"_qs), Qt::LeftButton);
        QCOMPARE(capture.texts(), QStringList{u"确实要退出系统吗?"_qs});
        QVERIFY(f->form->isVisible());
    }

    // With another child open, N12 raises the existing navigation window instead of adding one,
    // leaving two children. Once its frame is closed and the deferred delete has run, Form2() is
    // empty, and N12 builds a new window that starts again in the sales category.
    void menuItemRaisesOrRecreates() {
        nav->ShowCategory(MembersCategory);
        f->menu->N8Click();
        f->menu->N12Click();
        QCOMPARE(f->activeChild(), nav);
        QCOMPARE(f->children().size(), 2);

        f->frameOf(nav)->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Form2());
        f->menu->N12Click();
        QVERIFY(Form2());
        QCOMPARE(Form2()->CurrentCategory(), int(SalesCategory));
    }

    // processEvents lets the resize take effect before the grab. Both images are saved in the
    // current directory, the second with a members picture highlighted.
    void screenshot() {
        f->form->resize(1024, 720);
        QCoreApplication::processEvents();
        const QString path = QDir::current().absoluteFilePath(u"menu-navigation.png"_qs);
        QVERIFY(f->form->grab().save(path));
        nav->ShowCategory(MembersCategory);
        NavPicture* card = nav->Picture(u"Image21"_qs);
        moveMouse(card, QPoint(5, 5));
        QVERIFY(f->form->grab().save(QDir::current().absoluteFilePath(u"menu-navigation-members.png"_qs)));
        qInfo() << "screenshots in" << QDir::currentPath();
    }
};

KV_WINDOW_TEST(TestNavigation)
#include "tst_graphicnavigation.moc"
