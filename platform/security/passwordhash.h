#pragma once
// Passwords are stored as salted, slow hashes: "pbkdf2-sha256$<iterations>$<salt>$<hash>" (base64).
// A stored value in any other form is a password kept in plain text by an older installation.

#include <QString>

namespace Platform {

QString hashPassword(const QString& password);

// Compares in constant time (for a given stored length). *needsRehash (when given) is set when the
// password matched but the stored form is plain text or weaker than hashPassword's.
bool verifyPassword(const QString& typed, const QString& stored, bool* needsRehash = nullptr);

} // namespace Platform
