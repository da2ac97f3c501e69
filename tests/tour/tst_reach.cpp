// The tour's reach check on windows made for it: a control past the window's edge is out of reach unless a
// scroll area scrolls to it; a window larger than the screen puts what lies beyond out of reach.

#include "tests/runner/windowtest.h"
#include "tests/tour/reach.h"

#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

class TestReach : public QObject {
    Q_OBJECT

    // A window of the given size with a button 关闭 at x, either straight on it or inside a scroll area.
    static std::unique_ptr<QWidget> window(QSize size, int x, bool scrolls) {
        auto window = std::make_unique<QWidget>();
        window->setGeometry(QRect(QPoint(0, 0), size));
        QWidget* holder = window.get();
        if (scrolls) {
            auto* area = new QScrollArea(window.get());
            auto* content = new QWidget;
            content->setFixedSize(x + 200, 100);
            area->setWidget(content);
            (new QVBoxLayout(window.get()))->addWidget(area);
            holder = content;
        }
        auto* close = new QPushButton(u"关闭"_s, holder);
        close->setObjectName(u"SpeedButton4"_s);
        close->setGeometry(x, 10, 64, 24);
        return window;
    }

private slots:
    void controlsOutOfReach_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("x");
        QTest::addColumn<bool>("scrolls");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("inside") << QSize(400, 200) << 300 << false << true;
        QTest::newRow("past the right edge") << QSize(400, 200) << 380 << false << false;
        QTest::newRow("past the edge in a scroll area") << QSize(400, 200) << 900 << true << true;
        QTest::newRow("past the screen") << QSize(3000, 200) << 2800 << false << false;
    }
    void controlsOutOfReach() {
        QFETCH(QSize, size);
        QFETCH(int, x);
        QFETCH(bool, scrolls);
        QFETCH(bool, reachable);
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().width() < 3000);
        auto shown = window(size, x, scrolls);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        const QStringList unreachable = Tour::unreachableControls(*shown);
        QCOMPARE(unreachable.isEmpty(), reachable);
        if (!reachable)
            QVERIFY2(unreachable.constFirst().startsWith(u"SpeedButton4 (QPushButton) \"关闭\""_s),
                     qPrintable(unreachable.join(u"; "_s)));
    }

    void hiddenControlsDoNotCount() {
        auto shown = window(QSize(400, 200), 380, false);
        shown->findChild<QPushButton*>()->hide();
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        QVERIFY(Tour::unreachableControls(*shown).isEmpty());
    }
};

KV_WINDOW_TEST(TestReach)
#include "tst_reach.moc"
