/*
 * Checks password hashing in three steps: the key derivation against fixed expected bytes, the
 * text form that hashPassword builds, and verifyPassword on pairs of typed and stored text. Two
 * hashes of one password differ by their salt, so the later tests compare no hash with a fixed
 * text; they look at its form or feed it back into verifyPassword.
 */
#include <gtest/gtest.h>

#include "core/passwords.h"

using namespace passwords;

TEST(Passwords, Pbkdf2MatchesTheStandardVectors) {
  struct Case {
    int iterations;
    const char* hex;
  };
  // PBKDF2-HMAC-SHA256, password "password", salt "salt", 32 bytes.
  for (const Case& c : {Case{1, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
                        Case{2, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
                        Case{4096, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"}}) {
    EXPECT_EQ(pbkdf2Sha256("password", "salt", c.iterations, 32).toHex(), QByteArray(c.hex)) << c.iterations;
  }
  // A key longer than one block.
  EXPECT_EQ(pbkdf2Sha256("passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 40).toHex(),
            QByteArray("348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"));
  // A password longer than HMAC's block (100 bytes of UTF-8: taken by its hash), at the count
  // of iterations the stored hashes use.
  EXPECT_EQ(pbkdf2Sha256((QString(30, QChar(0x957F)) + QString(10, QLatin1Char('x'))).toUtf8(), "0123456789abcdef",
                         60000, 32)
                .toHex(),
            QByteArray("be2a5963b0828dff019f7185338ccb40ebb4a049fdbb3cacf49ffb4d3c9f961d"));
}

TEST(Passwords, EmptyStaysEmptyAndHashesAreSalted) {
  EXPECT_EQ(hashPassword(QString()), QString());
  const QString a = hashPassword(QStringLiteral("秘密123"));
  const QString b = hashPassword(QStringLiteral("秘密123"));
  EXPECT_TRUE(a.startsWith(QStringLiteral("pbkdf2$")));
  // Three dollar signs part the text into four fields, the first being the mark pbkdf2.
  EXPECT_EQ(a.split(QLatin1Char('$')).size(), 4);
  EXPECT_NE(a, b);  // a new salt each time
  EXPECT_TRUE(isHashed(a));
  EXPECT_FALSE(isHashed(QStringLiteral("secret")));
  EXPECT_FALSE(isHashed(QString()));
  EXPECT_FALSE(a.contains(QStringLiteral("秘密")));
}

TEST(Passwords, Verification) {
  const QString stored = hashPassword(QStringLiteral("a‘b"));
  struct Case {
    const char* typed;
    QString stored;
    bool ok;
  };
  // Stored text without the mark is compared as it stands, with upper and lower case kept apart:
  // old matches, Old does not. An empty stored value accepts the empty password and refuses x. The
  // last case carries the mark but its last two fields are empty, and it must fail rather than
  // match.
  const std::vector<Case> cases = {
      {"a‘b", stored, true},       {"a'b", stored, false},     {"A‘B", stored, false},  {"", stored, false},
      {"", QString(), true},        {"x", QString(), false},    {"old", QStringLiteral("old"), true},
      {"Old", QStringLiteral("old"), false},                     {"", QStringLiteral("old"), false},
      {"x", QStringLiteral("pbkdf2$1$$"), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(verifyPassword(QString::fromUtf8(c.typed), c.stored), c.ok) << c.typed << " vs " << c.stored.toStdString();
  // A tampered hash no longer matches.
  QString tampered = stored;
  // Taking B when the character is already A makes sure that the text really changes; a fixed
  // replacement could by chance leave the hash as it was.
  tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
  EXPECT_FALSE(verifyPassword(QStringLiteral("a‘b"), tampered));
}
