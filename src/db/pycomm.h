#pragma once
#include <QByteArray>
#include <QChar>
#include <QString>

// Pinyin initials: the short codes (g_jm, kh_jm, …) that let an operator find 默认员工
// by typing MRYG.  Each Chinese character of the CJK Unified Ideographs block
// U+4E00..U+9FA5 becomes the first letter of its principal Mandarin reading; every
// other character stays as it is; the code is upper case.

// The short code of a text: characters below 128 are copied, every other character is
// replaced by its first initial (characters outside the block stay unchanged), and the
// whole result is upper-cased.
QString getPyInitials(const QString& text);

// The same for a text held in the 8-bit code page (GBK/CP936): the bytes are decoded
// to Unicode first.
QString getPyInitialsAnsi(const QByteArray& ansiText);
// The short code of a name after it has passed through the 8-bit code page: a character
// that the code page cannot hold becomes "?" and stays "?" in the code.
QString getPyInitialsAnsi(const QString& text);

// The initial of one character: a character outside U+4E00..U+9FA5 is returned
// unchanged; inside, the lower-case initial of its principal reading, followed, when
// firstOnly is off, by the initials of its further readings (行 → "xh", 单 → "dcs").
QString getPyInitialOfChar(QChar ch, bool firstOnly);
// The same for a one-character text; an empty text gives an empty result, and only the
// first character of a longer text counts.
QString getPyInitialOfChar(const QString& ch, bool firstOnly);

// The 8-bit code page that names pass through (the system code page of a Chinese Windows).
inline constexpr char kAnsiCodePage[] = "GBK";
// Text ↔ the 8-bit code page; characters the code page cannot hold become "?".
QByteArray toAnsi(const QString& text);
QString fromAnsi(const QByteArray& bytes);

namespace pycomm_detail {
inline constexpr char16_t kFirstChar = 0x4E00;
inline constexpr char16_t kLastChar = 0x9FA5;
inline constexpr int kTableChars = kLastChar - kFirstChar + 1;  // 20,902
// Three letter slots per character, character c at 3 * (c - kFirstChar): slot 1 always a
// lower-case letter, slots 2 and 3 further initials or a blank.  Generated data.
extern const char kInitialsTable[kTableChars * 3 + 1];
}  // namespace pycomm_detail
