#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "db/pycomm.h"

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }
// Readable failures: compare as UTF-8.
std::string s(const QString& text) { return text.toStdString(); }

struct CodeCase {
  const char* text;
  const char* code;
};

TEST(PyInitials, ShortCodesOfTexts) {
  const CodeCase cases[] = {
      {"默认员工", "MRYG"},
      {"所有类别", "SYLB"},
      {"优惠商品", "YHSP"},
      // characters with several readings always take the first one
      {"银行存款", "YXCK"},
      {"重庆", "ZQ"},
      {"行长", "XC"},
      {"单丁万", "DDW"},
      // text that is not Chinese stays, Latin letters come out upper case
      {"A4纸 (500张)", "A4Z (500Z)"},
      {"abc银行xyz", "ABCYXXYZ"},
      {"hello, world!", "HELLO, WORLD!"},
      {"〇号仓库", "〇HCK"},          // U+3007 lies outside the block
      {"甲｜乙", "J｜Y"},              // full-width punctuation stays
      {"（一）、二。", "（Y）、E。"},
      {"一龥", "YY"},                  // both ends of the block
      {"㐀", "㐀"},                    // U+3400, before the block
      {"鿦", "鿦"},                    // U+9FA6, just past it
      {"𠀀", "𠀀"},                    // beyond the basic plane: both halves stay
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(s(getPyInitials(u(c.text))), c.code) << c.text;
}

struct CharCase {
  const char* ch;
  bool firstOnly;
  const char* result;
};

TEST(PyInitials, InitialsOfOneCharacter) {
  const CharCase cases[] = {
      {"单", false, "dcs"}, {"单", true, "d"},   {"行", false, "xh"}, {"长", false, "cz"},
      {"重", false, "zc"},  {"丁", false, "dz"}, {"万", false, "wm"}, {"万", true, "w"},
      {"工", false, "g"},   {"A", true, "A"},    {"a", false, "a"},   {"〇", true, "〇"},
      {"｜", false, "｜"},  {"", true, ""},      {"", false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(s(getPyInitialOfChar(u(c.ch), c.firstOnly)), c.result) << c.ch << " firstOnly=" << c.firstOnly;
    if (*c.ch) {
      EXPECT_EQ(s(getPyInitialOfChar(u(c.ch).at(0), c.firstOnly)), c.result) << c.ch;
    }
  }
}

TEST(PyInitials, EveryCharacterOfTheBlockHasAnEntry) {
  using namespace pycomm_detail;
  ASSERT_EQ(kTableChars, 20902);
  ASSERT_EQ(qstrlen(kInitialsTable), size_t(kTableChars) * 3);
  int several = 0;
  for (int i = 0; i < kTableChars; ++i) {
    const char* e = kInitialsTable + 3 * i;
    const QString at = QStringLiteral("U+%1").arg(kFirstChar + i, 4, 16);
    ASSERT_TRUE(e[0] >= 'a' && e[0] <= 'z') << qPrintable(at);
    for (int slot = 0; slot < 3; ++slot) {
      if (e[slot] == ' ') continue;
      ASSERT_TRUE(e[slot] >= 'a' && e[slot] <= 'z') << qPrintable(at);
      ASSERT_TRUE(e[slot] != 'i' && e[slot] != 'u' && e[slot] != 'v') << qPrintable(at);
    }
    ASSERT_FALSE(e[1] == ' ' && e[2] != ' ') << qPrintable(at);  // blanks only at the end
    ASSERT_TRUE(e[1] == ' ' || (e[1] != e[0] && e[2] != e[0] && e[2] != e[1])) << qPrintable(at);
    if (e[1] != ' ') ++several;
    // the routine reads the same entry
    const QChar ch(char16_t(kFirstChar + i));
    ASSERT_EQ(getPyInitialOfChar(ch, false), QString::fromLatin1(e, 3).trimmed()) << qPrintable(at);
  }
  EXPECT_GT(several, 400);
  EXPECT_LT(several, 1500);
}

TEST(PyInitials, AnsiBytesAreDecodedFromTheCodePage) {
  EXPECT_EQ(s(getPyInitialsAnsi(QByteArray::fromHex("d2f8d0d0b4e6bfee"))), "YXCK");  // 银行存款
  EXPECT_EQ(s(getPyInitialsAnsi(QByteArray::fromHex("4134d6bd"))), "A4Z");           // A4纸
  EXPECT_EQ(s(getPyInitialsAnsi(QByteArray::fromHex("a996a3fc"))), "〇｜");
  EXPECT_EQ(s(getPyInitialsAnsi(QByteArray("abc?"))), "ABC?");
  EXPECT_EQ(s(getPyInitialsAnsi(QByteArray())), "");
}

TEST(PyInitials, CharactersTheCodePageCannotHoldBecomeQuestionMarks) {
  const CodeCase cases[] = {
      {"默认员工", "MRYG"},
      {"默认ก员工", "MR?YG"},     // Thai is not in GBK
      {"行😀长", "X?C"},           // one mark for the whole character
      {"€100", "€100"},           // CP936 holds the euro sign
      {"a4纸 (500张)", "A4Z (500Z)"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(s(getPyInitialsAnsi(u(c.text))), c.code) << c.text;
  EXPECT_EQ(toAnsi(u("默认ก")), QByteArray::fromHex("c4acc8cf3f"));
  EXPECT_EQ(s(fromAnsi(toAnsi(u("所有类别")))), "所有类别");
}

}  // namespace
