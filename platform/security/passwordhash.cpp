/*
 * Creates and checks password hashes in the form "scheme$iterations$salt$hash", using
 * PBKDF2-SHA256 with a random 16-byte salt. verifyPassword parses the stored form. A value not in
 * that form is compared directly as text, while a parsed one is re-derived with its own salt and
 * count. The optional flag tells the caller to store a fresh hashPassword result.
 */
#include "platform/security/passwordhash.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace Platform {

namespace {

constexpr int kIterations = 100000;
constexpr int kMaxIterations = 10000000; // a stored count beyond this is damage, not a hash to run
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
const QLatin1String kScheme("pbkdf2-sha256");

QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              kHashBytes);
}

bool equalConstantTime(const QByteArray& a, const QByteArray& b) {
    // A length mismatch makes the result false in advance, and the loop always runs over b's full
    // length, with missing bytes of a read as 0, so the time taken depends on b's length only.
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    const qsizetype n = b.size();
    for (qsizetype i = 0; i < n; ++i)
        diff |= static_cast<unsigned char>((i < a.size() ? a[i] : 0) ^ b[i]);
    return diff == 0;
}

} // namespace

QString hashPassword(const QString& password) {
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // Fills 16 / 4 = 4 random 32-bit words, which are exactly the 16 salt bytes.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kScheme)
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toBase64()),
             QString::fromLatin1(derive(password, salt, kIterations).toBase64()));
}

bool verifyPassword(const QString& typed, const QString& stored, bool* needsRehash) {
    if (needsRehash)
        *needsRehash = false;
    const QStringList parts = stored.split(QLatin1Char('$'));
    bool numeric = false;
    // The count is parsed only when there are exactly four parts; otherwise it stays 0.
    const int iterations = parts.size() == 4 ? parts[1].toInt(&numeric) : 0;
    // Anything not in the hashed form is compared as plain text, and a match asks for a rehash.
    if (parts.size() != 4 || parts[0] != kScheme || !numeric || iterations <= 0) {
        const bool match = equalConstantTime(typed.toUtf8(), stored.toUtf8());
        if (match && needsRehash)
            *needsRehash = true;
        return match;
    }
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    // An empty hash or an iteration count above the limit fails without running the derivation.
    if (expected.isEmpty() || iterations > kMaxIterations)
        return false;
    const bool match = equalConstantTime(derive(typed, salt, iterations), expected);
    // For example, a stored count of 50000 or a hash shorter than 32 bytes asks for a rehash.
    if (match && needsRehash)
        *needsRehash = iterations < kIterations || expected.size() < kHashBytes;
    return match;
}

} // namespace Platform
