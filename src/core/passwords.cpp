#include "core/passwords.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

namespace passwords {
namespace {

constexpr int kIterations = 60000;
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
const QString kPrefix = QStringLiteral("pbkdf2");

// Compares without stopping at the first difference.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int keyLength) {
  QByteArray key;
  QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
  for (quint32 block = 1; key.size() < keyLength; ++block) {
    QByteArray counter(4, '\0');
    counter[0] = static_cast<char>((block >> 24) & 0xff);
    counter[1] = static_cast<char>((block >> 16) & 0xff);
    counter[2] = static_cast<char>((block >> 8) & 0xff);
    counter[3] = static_cast<char>(block & 0xff);
    mac.reset();
    mac.addData(salt);
    mac.addData(counter);
    QByteArray u = mac.result();
    QByteArray t = u;
    for (int i = 1; i < iterations; ++i) {
      mac.reset();
      mac.addData(u);
      u = mac.result();
      for (qsizetype j = 0; j < t.size(); ++j) t[j] = static_cast<char>(t[j] ^ u[j]);
    }
    key += t;
  }
  return key.left(keyLength);
}

QString hashPassword(const QString& password) {
  if (password.isEmpty()) return {};
  QByteArray salt(kSaltBytes, '\0');
  QRandomGenerator* rng = QRandomGenerator::system();
  for (char& c : salt) c = static_cast<char>(rng->bounded(256));
  const QByteArray key = pbkdf2Sha256(password.toUtf8(), salt, kIterations, kKeyBytes);
  return kPrefix + QLatin1Char('$') + QString::number(kIterations) + QLatin1Char('$') +
         QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(key.toBase64());
}

bool isHashed(const QString& stored) {
  const QStringList parts = stored.split(QLatin1Char('$'));
  return parts.size() == 4 && parts[0] == kPrefix && parts[1].toInt() > 0 && !parts[2].isEmpty() && !parts[3].isEmpty();
}

bool verifyPassword(const QString& password, const QString& stored) {
  if (stored.isEmpty()) return password.isEmpty();
  if (!isHashed(stored)) return password == stored;
  const QStringList parts = stored.split(QLatin1Char('$'));
  const int iterations = parts[1].toInt();
  const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
  const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
  if (expected.isEmpty()) return false;
  return sameBytes(pbkdf2Sha256(password.toUtf8(), salt, iterations, static_cast<int>(expected.size())), expected);
}

}  // namespace passwords
