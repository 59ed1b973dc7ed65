/*
 * Turns a password into a salted PBKDF2 string for storage and checks a typed password against a
 * stored one. Hashing draws a new salt, derives the key and joins method, iteration count, salt
 * and key with "$". Checking splits that text again, derives a key with the stored salt and count,
 * and compares the two. The derivation takes its first round from Qt's HMAC and the others from
 * the SHA-256 block function here, so both must give the same HMAC for the same key.
 */
#include "core/passwords.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>
#include <array>

namespace passwords {
namespace {

// Used for new hashes only: verifyPassword takes the count from the stored text, so a change here
// leaves existing hashes verifiable.
constexpr int kIterations = 60000;
constexpr int kSaltBytes = 16;
// One SHA-256 digest, so the derivation runs a single output block; a longer key would repeat all
// the iterations for each further 32 bytes.
constexpr int kKeyBytes = 32;
const QString kPrefix = QStringLiteral("pbkdf2");

// Compares without stopping at the first difference.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

// SHA-256 (FIPS 180-4) on one 64-byte block given as 16 big-endian words.  PBKDF2 runs its
// HMAC tens of thousands of times over a 32-byte value: with the key's two padded blocks
// taken into a state once, each round is two blocks here, where a general HMAC hashes four
// and allocates its buffers each time.
using Words = std::array<quint32, 8>;

constexpr Words kInitial{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
constexpr quint32 kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5, 0xd807aa98, 0x12835b01,
    0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc,
    0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147,
    0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116, 0x1e376c08,
    0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3, 0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208,
    0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must lie between 1 and 31: at 0 the left shift would be by 32, which is undefined for a 32-bit
// value.
constexpr quint32 rotr(quint32 x, int n) { return (x >> n) | (x << (32 - n)); }

Words compress(const Words& state, const quint32 (&block)[16]) {
  quint32 w[64];
  for (int i = 0; i < 16; ++i) w[i] = block[i];
  for (int i = 16; i < 64; ++i) {
    const quint32 s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const quint32 s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  quint32 a = state[0], b = state[1], c = state[2], d = state[3], e = state[4], f = state[5], g = state[6], h = state[7];
  for (int i = 0; i < 64; ++i) {
    const quint32 t1 = h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
    const quint32 t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  // Adding the incoming state, modulo 2^32, lets the result serve as the start state for the next
  // block.
  return {state[0] + a, state[1] + b, state[2] + c, state[3] + d, state[4] + e, state[5] + f, state[6] + g, state[7] + h};
}

// The state after one 64-byte block of the key (at most 64 bytes) XORed with `pad`.
Words paddedKeyState(const QByteArray& key, unsigned char pad) {
  quint32 block[16];
  for (int i = 0; i < 16; ++i) {
    quint32 word = 0;
    for (int j = 0; j < 4; ++j) {
      const int at = 4 * i + j;
      // Bytes past the key's end count as 0 before the XOR, so they become the pad itself.
      const auto byte = static_cast<unsigned char>(at < key.size() ? key[at] : 0);
      word = (word << 8) | static_cast<unsigned char>(byte ^ pad);
    }
    block[i] = word;
  }
  return compress(kInitial, block);
}

// One HMAC-SHA256 of a 32-byte message from the key's inner and outer states: the message and
// then the digest each fill one padded block (a 32-byte message after a 64-byte block: 768 bits).
Words hmacOfDigest(const Words& inner, const Words& outer, const Words& message) {
  quint32 block[16] = {};
  for (int i = 0; i < 8; ++i) block[i] = message[i];
  // The padding bit follows the 8 message words directly; words 9 to 14 stay 0 and the last holds
  // the length in bits, (64 + 32) × 8. The digest pass reuses this padding, as only words 0 to 7
  // are replaced.
  block[8] = 0x80000000;
  block[15] = 768;
  const Words digest = compress(inner, block);
  for (int i = 0; i < 8; ++i) block[i] = digest[i];
  return compress(outer, block);
}

// Reads 32 bytes as big-endian words; the input must hold at least that many.
Words wordsOf(const QByteArray& bytes) {
  Words out{};
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 4; ++j) out[i] = (out[i] << 8) | static_cast<unsigned char>(bytes[4 * i + j]);
  return out;
}

}  // namespace

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int keyLength) {
  // HMAC takes a key longer than a block by its hash.
  const QByteArray key =
      password.size() > 64 ? QCryptographicHash::hash(password, QCryptographicHash::Sha256) : password;
  const Words inner = paddedKeyState(key, 0x36), outer = paddedKeyState(key, 0x5c);
  QByteArray out;
  // Takes the password unshortened, since Qt itself hashes a key longer than the block.
  QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
  // Block numbers start at 1 and go into the HMAC as 4 big-endian bytes after the salt. For a
  // keyLength of 40 two blocks give 64 bytes, cut to 40 at the end.
  for (quint32 block = 1; out.size() < keyLength; ++block) {
    QByteArray counter(4, '\0');
    counter[0] = static_cast<char>((block >> 24) & 0xff);
    counter[1] = static_cast<char>((block >> 16) & 0xff);
    counter[2] = static_cast<char>((block >> 8) & 0xff);
    counter[3] = static_cast<char>(block & 0xff);
    mac.reset();
    mac.addData(salt);
    mac.addData(counter);
    Words u = wordsOf(mac.result());
    Words t = u;
    // Starts at 1 because the HMAC above was the first round: 60000 iterations mean 59999 passes
    // here.
    for (int i = 1; i < iterations; ++i) {
      u = hmacOfDigest(inner, outer, u);
      for (int j = 0; j < 8; ++j) t[j] ^= u[j];
    }
    for (const quint32 word : t)
      for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((word >> shift) & 0xff);
  }
  return out.left(keyLength);
}

// The result has 82 characters with the present constants: 6 + 5 + 24 + 44 and three separators.
// An empty password gives an empty string instead of a hash.
QString hashPassword(const QString& password) {
  if (password.isEmpty()) return {};
  QByteArray salt(kSaltBytes, '\0');
  QRandomGenerator* rng = QRandomGenerator::system();
  for (char& c : salt) c = static_cast<char>(rng->bounded(256));
  const QByteArray key = pbkdf2Sha256(password.toUtf8(), salt, kIterations, kKeyBytes);
  return kPrefix + QLatin1Char('$') + QString::number(kIterations) + QLatin1Char('$') +
         QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(key.toBase64());
}

// Base64 never contains "$", so a hash splits into exactly four parts. A count that is no number
// reads as 0 and is rejected.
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
  // Text without valid base64 characters decodes to nothing; a derived key of length 0 would then
  // equal it for every password.
  if (expected.isEmpty()) return false;
  return sameBytes(pbkdf2Sha256(password.toUtf8(), salt, iterations, static_cast<int>(expected.size())), expected);
}

}  // namespace passwords
