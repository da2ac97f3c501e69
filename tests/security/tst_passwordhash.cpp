// Salted password hashes and their verification, including passwords left in plain text.

#include "platform/security/passwordhash.h"
#include "tests/runner/testentry.h"

#include <QPasswordDigestor>
#include <QTest>

// Checks the stored format, salting, verification of hashed and plain passwords, rejection of
// altered hashes, and the rehash flag.
class TestPasswordHash : public QObject {
    Q_OBJECT

private slots:
    void hashHasTheStoredForm();
    void sameInputGivesDifferentHashes();
    void verify_data();
    void verify();
    void damagedHashesNeverMatch_data();
    void damagedHashesNeverMatch();
    void weakerHashAsksForRehash();
};

// The stored form has four '$'-separated parts: the scheme, a round count of at least 100000, a
// 16-byte salt and a 32-byte key, both in base64. With a six-digit count it comes to 13 + 6 + 24 +
// 44 + 3 separators = 90 characters.
void TestPasswordHash::hashHasTheStoredForm() {
    const QString stored = Platform::hashPassword(QStringLiteral("密码abc"));
    const QStringList parts = stored.split(QLatin1Char('$'));
    QCOMPARE(parts.size(), 4);
    QCOMPARE(parts[0], QStringLiteral("pbkdf2-sha256"));
    QVERIFY(parts[1].toInt() >= 100000);
    QCOMPARE(QByteArray::fromBase64(parts[2].toLatin1()).size(), 16);
    QCOMPARE(QByteArray::fromBase64(parts[3].toLatin1()).size(), 32);
    QVERIFY(!stored.contains(QStringLiteral("密码abc")));
    QVERIFY(stored.size() <= 128); // chaozhuoyuan.Pass
}

// Each call draws its own salt, so the same password never produces the same string twice.
void TestPasswordHash::sameInputGivesDifferentHashes() {
    QVERIFY(Platform::hashPassword(QStringLiteral("1234")) != Platform::hashPassword(QStringLiteral("1234")));
}

// `stored` is either a hash or a password kept as plain text. A plain-text match must ask for a
// rehash; every other case must not. Matching is exact, so case, a trailing blank, a prefix or a
// longer input all fail. A plain password that splits into four '$' parts like a hash is still
// matched as plain text.
void TestPasswordHash::verify_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("matches");
    QTest::addColumn<bool>("rehash");
    const QString hashed = Platform::hashPassword(QStringLiteral("Secret 1"));
    QTest::newRow("hash, right") << QStringLiteral("Secret 1") << hashed << true << false;
    QTest::newRow("hash, other case") << QStringLiteral("secret 1") << hashed << false << false;
    QTest::newRow("hash, trailing blank") << QStringLiteral("Secret 1 ") << hashed << false << false;
    QTest::newRow("hash, empty") << QString() << hashed << false << false;
    QTest::newRow("plain, right") << QStringLiteral("abc") << QStringLiteral("abc") << true << true;
    QTest::newRow("plain, wrong") << QStringLiteral("abd") << QStringLiteral("abc") << false << false;
    QTest::newRow("plain, prefix") << QStringLiteral("ab") << QStringLiteral("abc") << false << false;
    QTest::newRow("plain, longer") << QStringLiteral("abcd") << QStringLiteral("abc") << false << false;
    QTest::newRow("plain, chinese") << QStringLiteral("管理") << QStringLiteral("管理") << true << true;
    // An empty typed password against an empty stored one counts as a match and asks for a rehash.
    QTest::newRow("plain, none set") << QString() << QString() << true << true;
    QTest::newRow("plain, dollar signs")
        << QStringLiteral("a$b$c$d") << QStringLiteral("a$b$c$d") << true << true;
}

void TestPasswordHash::verify() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, matches);
    QFETCH(bool, rehash);
    // Starts the flag at the opposite of the expected value. The comparison then passes only if
    // verifyPassword writes the flag in every case instead of leaving it as it was.
    bool needsRehash = !rehash;
    QCOMPARE(Platform::verifyPassword(typed, stored, &needsRehash), matches);
    QCOMPARE(needsRehash, rehash);
    // Without the flag pointer, the match result must be the same.
    QCOMPARE(Platform::verifyPassword(typed, stored), matches);
}

// Each row is a stored string built from a real hash of "x" with one part altered, or a hash of
// another password.
void TestPasswordHash::damagedHashesNeverMatch_data() {
    QTest::addColumn<QString>("stored");
    const QStringList parts = Platform::hashPassword(QStringLiteral("x")).split(QLatin1Char('$'));
    QTest::newRow("empty hash") << QStringLiteral("pbkdf2-sha256$100000$%1$").arg(parts[2]);
    QTest::newRow("other hash") << Platform::hashPassword(QStringLiteral("y"));
    QTest::newRow("other salt") << QStringLiteral("pbkdf2-sha256$100000$%1$%2")
                                       .arg(QStringLiteral("AAAAAAAAAAAAAAAAAAAAAA=="), parts[3]);
    QTest::newRow("absurd count") << QStringLiteral("pbkdf2-sha256$2000000000$%1$%2").arg(parts[2], parts[3]);
}

void TestPasswordHash::damagedHashesNeverMatch() {
    QFETCH(QString, stored);
    // Every altered form must reject the right password "x".
    QVERIFY(!Platform::verifyPassword(QStringLiteral("x"), stored));
}

void TestPasswordHash::weakerHashAsksForRehash() {
    // The same derivation with fewer rounds, as an older installation might have stored it.
    const QStringList parts = Platform::hashPassword(QStringLiteral("x")).split(QLatin1Char('$'));
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray key =
        QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, "x", salt, 1000, 32);
    const QString weak =
        QStringLiteral("pbkdf2-sha256$1000$%1$%2").arg(parts[2], QString::fromLatin1(key.toBase64()));
    bool needsRehash = false;
    QVERIFY(Platform::verifyPassword(QStringLiteral("x"), weak, &needsRehash));
    // 1000 is below the count that hashPassword stores (at least 100000), so a correct match must
    // still ask for a rehash.
    QVERIFY(needsRehash);
}

KV_TEST_CORE(TestPasswordHash)
#include "tst_passwordhash.moc"
