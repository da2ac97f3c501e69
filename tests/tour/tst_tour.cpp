// The screenshot tour: every window of the back office, opened on a screen of 1366 × 768 (or the size
// KV_TOUR_SCREEN names, "1024x768") against a small database, one picture each, and each control of it
// within reach there. A window joins by registering with the WindowRegistry.

#include "backoffice/shell/denlu.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/menu/menuitems.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/ui/application.h"
#include "platform/ui/messagecapture.h"
#include "tests/runner/testentry.h"
#include "tests/tour/reach.h"
#include "tests/tour/tourframe.h"

#include <QDialog>
#include <QDir>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace Kavrel;

namespace {

// The screen of this run: KV_TOUR_SCREEN ("1024x768"), else 1366 × 768.
QSize tourScreen() {
    const QStringList size = qEnvironmentVariable("KV_TOUR_SCREEN", u"1366x768"_s).split(u'x');
    return size.size() == 2 ? QSize(size[0].toInt(), size[1].toInt()) : QSize();
}

struct Stop {
    QString name; // the menu item's window caption, or the class for a window no item opens
    QString windowClass;
    int code = kNoCode;
    bool modal = false;
};

// Each menu item that opens a registered window, then every registered class that no item opens.
QList<Stop> tourStops() {
    QList<Stop> stops;
    QSet<QString> reached;
    for (const MenuItemDef& item : MenuItems()) {
        if (item.windowClass.isEmpty() || !WindowRegistry::HasFactory(item.windowClass))
            continue;
        const QString name = item.windowCaption.isEmpty() ? item.caption : item.windowCaption;
        stops.append({name, item.windowClass, item.code, item.pattern == ItemPattern::Modal});
        reached.insert(item.windowClass);
    }
    for (const QString& windowClass : WindowRegistry::RegisteredClasses()) {
        if (!reached.contains(windowClass))
            stops.append({windowClass, windowClass, kNoCode, false});
    }
    return stops;
}

QString fileNameFor(const QString& caption) {
    QString name = caption.trimmed();
    name.replace(u'/', u'_');
    return name.isEmpty() ? u"untitled"_s : name;
}

} // namespace

class TestTour : public QObject {
    Q_OBJECT
    std::unique_ptr<Tour::Frame> tour;
    TForm1* frame = nullptr;
    std::unique_ptr<Platform::MessageCapture> capture;
    const QSize screen = tourScreen();
    QDir screens{u"%1/%2x%3"_s.arg(QStringLiteral(KV_SCREENS_DIR)).arg(screen.width()).arg(screen.height())};
    QSet<QString> written;

    // One picture per caption; a second window of the same caption gets the class name added.
    void save(const QPixmap& picture, const QString& caption, const QString& windowClass) {
        QString name = fileNameFor(caption);
        if (written.contains(name))
            name += u" ("_s + windowClass + u')';
        written.insert(name);
        QVERIFY2(picture.save(screens.filePath(name + u".png"_s)), qPrintable(name));
    }

    // Every control of the window within reach on this screen, or it scrolls to it.
    void verifyReachable(const QWidget& window) {
        const QStringList unreachable = Tour::unreachableControls(window);
        QVERIFY2(unreachable.isEmpty(),
                 qPrintable(u"%1 is out of reach: "_s.arg(window.windowTitle()) + unreachable.join(u"; "_s)));
    }

    // The boxes and dialogs a window shows while it opens are photographed and checked too, then
    // dismissed.
    void photographDialogs(const QString& opener) {
        capture->onDialog = [this, opener](QDialog& dialog) {
            QTest::qWait(20);
            save(dialog.grab(), opener + u" - "_s + dialog.windowTitle(), dialog.objectName());
            verifyReachable(dialog);
            dialog.reject();
        };
    }

private slots:
    void initTestCase() {
        QVERIFY2(screen.isValid(), "KV_TOUR_SCREEN is no size such as 1024x768");
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), screen);
        QVERIFY(screens.mkpath(u"."_s));
        tour = std::make_unique<Tour::Frame>();
        QVERIFY(tour->connect());
        frame = &tour->window();
        frame->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        capture = std::make_unique<Platform::MessageCapture>();
    }

    void cleanupTestCase() {
        capture.reset();
        tour.reset();
    }

    void cleanup() { tour->closeChildren(); }

    void login() {
        photographDialogs(u"用户登录(后台)"_s);
        TForm15 dialog(frame->SocketConnection1, frame);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        save(dialog.grab(), dialog.windowTitle(), u"TForm15"_s);
        verifyReachable(dialog);
    }

    void window_data() {
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("modal");
        const QList<Stop> stops = tourStops();
        QVERIFY(!stops.isEmpty());
        for (const Stop& stop : stops)
            QTest::newRow(qPrintable(stop.name + u' ' + stop.windowClass))
                << stop.windowClass << stop.code << stop.modal;
    }

    // Builds the window as its opener would, shows it and photographs it with the frame around it (a
    // dialog alone).
    void window() {
        QFETCH(QString, windowClass);
        QFETCH(int, code);
        QFETCH(bool, modal);
        photographDialogs(windowClass);
        if (code != kNoCode)
            frame->FormModeTag = code;
        QWidget* window = nullptr;
        try {
            std::unique_ptr<QWidget> created(WindowRegistry::Create(windowClass));
            QVERIFY2(created, "the registered factory built nothing");
            auto* dialog = qobject_cast<QDialog*>(created.get());
            if (modal || dialog) {
                created->setParent(frame, created->windowFlags() | Qt::Dialog);
                created->show();
                QVERIFY(QTest::qWaitForWindowExposed(created.get()));
                QTest::qWait(50);
                save(created->grab(), created->windowTitle(), windowClass);
                verifyReachable(*created);
                return;
            }
            window = created.release();
            const bool maximised = window->windowState().testFlag(Qt::WindowMaximized);
            frame->ShowChild(window);
            if (maximised)
                qobject_cast<QMdiSubWindow*>(window->parentWidget())->showMaximized();
        } catch (const std::exception& error) {
            QFAIL(qPrintable(u"%1 cannot be built: %2"_s.arg(windowClass, QString::fromUtf8(error.what()))));
        }
        QTest::qWait(50);
        save(frame->grab(), window->windowTitle(), windowClass);
        verifyReachable(*window);
    }
};

static int tourMain(int argc, char** argv) {
    // The offscreen screen is as large as the shop's.
    const QSize screen = tourScreen();
    QTemporaryDir dir;
    const QString config = dir.filePath(u"screen.json"_s);
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(uR"({"screens": [{"name": "tour", "x": 0, "y": 0, "width": %1, "height": %2,
                                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})"_s.arg(screen.width())
                   .arg(screen.height())
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    Platform::Application app(argc, argv);
    TestTour test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
KV_TEST_FUNCTION(tourMain)

#include "tst_tour.moc"
