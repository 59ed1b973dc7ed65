#pragma once
#include <QString>

// Operators' passwords are stored as salted PBKDF2-SHA256 hashes in the form
// "pbkdf2$<iterations>$<salt, base64>$<hash, base64>"; an empty password stays empty, so a
// new account set's administrator signs in with an empty password.  Callers hash and
// verify what was typed, trimmed of surrounding blanks and nothing else: never passed
// through a sanitiser, which could empty a password ("^^^^^^") or make two equal.
namespace passwords {

// The stored form of a password: "" for "", otherwise a new salted hash.
QString hashPassword(const QString& password);

// Whether `password` matches the stored value.  An empty stored value matches only the
// empty password; a hash is checked by recomputing it; any other stored value is a
// password of an older file kept in clear text and is compared as it stands.
bool verifyPassword(const QString& password, const QString& stored);

// True when the stored value is one of our hashes; a non-empty stored value that is not
// is an old clear-text password, to be rehashed once it has matched.
bool isHashed(const QString& stored);

// PBKDF2 with HMAC-SHA256 (RFC 8018), exposed for its test vectors.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int keyLength);

}  // namespace passwords
