// The rule of a password change without the dialog: the old password against the stored one (hashed,
// plain from an older database, or none), the new one confirmed.

#include "platform/security/passwordhash.h"
#include "rules/operators/operatorpassword.h"
#include "tests/runner/testentry.h"

#include <QTest>

using namespace Platform;

class TestPasswordRules : public QObject {
    Q_OBJECT
private slots:
    void changeAccepted_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<bool>("accepted");
        // One hash of abc serves every row that stores a hash, so wrong and unconfirmed cases
        // differ from the match only in what is typed.
        const QString hash = hashPassword(u"abc"_qs);
        QTest::newRow("hash matches") << hash << u"abc"_qs << u"x"_qs << u"x"_qs << true;
        QTest::newRow("plain text of an older database")
            << u"abc"_qs << u"abc"_qs << u"x"_qs << u"x"_qs << true;
        // A null stored password accepts a null old one: having no password means an empty old
        // password matches.
        QTest::newRow("empty stored, empty old") << QString() << QString() << u"x"_qs << u"x"_qs << true;
        QTest::newRow("wrong old") << hash << u"abd"_qs << u"x"_qs << u"x"_qs << false;
        // The old password is right here, yet the change is refused because the confirmation
        // differs from the new password.
        QTest::newRow("unconfirmed") << hash << u"abc"_qs << u"x"_qs << u"y"_qs << false;
    }
    void changeAccepted() {
        QFETCH(QString, stored);
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, confirmation);
        QFETCH(bool, accepted);
        QCOMPARE(Rules::PasswordChangeAccepted(stored, oldPassword, newPassword, confirmation), accepted);
    }
};

KV_TEST_CORE(TestPasswordRules)

#include "tst_passwordrule.moc"
