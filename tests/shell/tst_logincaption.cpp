// The back office's login on an X display without a window manager (Xvfb) at 1024 × 768 and 800 × 600, as
// the program shows it at start, with no window of its own under it: its title in a caption strip of its
// own, its boxes and buttons below it; none of its own where the X server knows a window manager. A
// picture in build/screens/logincaption-<size>/. Skipped without Xvfb.

#include "backoffice/shell/denlu.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/messagecapture.h"
#include "tests/runner/testentry.h"
#include "tests/support/baredisplay/baredisplay.h"
#include "tests/support/baredisplay/owncaptioncheck.h"
#include "tests/support/baredisplay/windowmanagersign.h"

#include <QTest>

#include <optional>

using namespace Kavrel;
using namespace Platform;
using namespace TestSupport;
using namespace Qt::StringLiterals;

class TestLoginCaption : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { KV_SKIP_WITHOUT_BARE_DISPLAY(); }

    void loginAtStart_data() {
        QTest::addColumn<bool>("windowManager");
        QTest::newRow("bare display") << false;
        QTest::newRow("a window manager") << true;
    }
    void loginAtStart() {
        QFETCH(bool, windowManager);
        std::optional<WindowManagerSign> sign;
        if (windowManager)
            sign.emplace(WindowManagerSign::Selection);
        MessageCapture capture;
        capture.onDialog = [&](QDialog& dialog) {
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            if (windowManager) {
                verifyNoOwnCaption(dialog);
                return;
            }
            verifyOwnCaption(dialog);
            QVERIFY(dialog.screen()->availableGeometry().contains(dialog.geometry()));
            QTest::qWait(100); // what the dialog paints after it is mapped
            keepScreenPicture(QStringLiteral(KV_SCREENS_DIR) + u"/logincaption-"_s + bareDisplaySize(),
                              u"用户登录(后台)"_s);
        };
        TForm15 login(nullptr); // as the main window makes it before it is shown
        execDialog(login);
        QCOMPARE(capture.dialogs, QStringList{u"Form15"_s});
    }
};

KV_BARE_DISPLAY_TEST(TestLoginCaption, u"1024x768"_s, u"800x600"_s)

#include "tst_logincaption.moc"
