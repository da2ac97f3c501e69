/*
 * Tests WindowRegistry. ClassName drops the namespace. Track makes the newest window of a class
 * the one Current returns, and Current reads null once that window is deleted, while deleting an
 * older window changes nothing. A WindowRegistration in scope provides a factory that Create uses,
 * and Create tracks what it builds. An unknown name gives null and has no factory.
 */
#include "backoffice/shell/windowregistry.h"
#include "tests/runner/testentry.h"

#include <QTest>
#include <QWidget>

namespace Kavrel {
class TForm98 : public QWidget {
    Q_OBJECT
public:
    // TForm98 tracks itself but has no factory. TForm99 is only reached through a registration.
    TForm98() { WindowRegistry::Track(this); }
};
class TForm99 : public QWidget {
    Q_OBJECT
};
} // namespace Kavrel

using namespace Kavrel;

class TestWindowRegistry : public QObject {
    Q_OBJECT
private slots:
    void classNameDropsNamespace() {
        QCOMPARE(WindowRegistry::ClassName(TForm98::staticMetaObject), u"TForm98"_qs);
        QCOMPARE(WindowRegistry::ClassName(QWidget::staticMetaObject), u"QWidget"_qs);
    }

    void newestWindowReplacesPointerAndGoneWindowReadsNull() {
        auto* first = new TForm98;
        QCOMPARE(WindowRegistry::Current<TForm98>(), first);
        auto* second = new TForm98;
        QCOMPARE(WindowRegistry::Current<TForm98>(), second);
        delete first; // an older window going away leaves the pointer alone
        QCOMPARE(WindowRegistry::Current(u"TForm98"_qs), second);
        delete second;
        QCOMPARE(WindowRegistry::Current<TForm98>(), nullptr);
    }

    void unknownClassReadsNull() {
        QCOMPARE(WindowRegistry::Current(u"TForm0"_qs), nullptr);
        QVERIFY(!WindowRegistry::HasFactory(u"TForm0"_qs));
        // Create gives null for a class with no factory instead of failing.
        QCOMPARE(WindowRegistry::Create(u"TForm0"_qs), nullptr);
    }

    void createUsesFactoryAndTracks() {
        const WindowRegistration<TForm99> registration;
        QVERIFY(WindowRegistry::HasFactory(u"TForm99"_qs));
        QVERIFY(WindowRegistry::RegisteredClasses().contains(u"TForm99"_qs));
        QVERIFY(!WindowRegistry::RegisteredClasses().contains(u"TForm98"_qs)); // tracked, never registered
        std::unique_ptr<QWidget> window(WindowRegistry::Create(u"TForm99"_qs));
        QVERIFY(qobject_cast<TForm99*>(window.get()));
        QCOMPARE(WindowRegistry::Current<TForm99>(), window.get());
        // Destroying the window that Create built clears Current.
        window.reset();
        QCOMPARE(WindowRegistry::Current<TForm99>(), nullptr);
    }
};

KV_TEST_WIDGETS(TestWindowRegistry)
#include "tst_windowregistry.moc"
