/*
 * Turns text into pinyin initials by table lookup and converts between Unicode and the 8-bit code
 * page. getPyInitials runs the per-character lookup over a whole text; the Ansi variants first
 * decode bytes or make a round trip through toAnsi and fromAnsi. No state is kept between calls.
 */
#include "db/pycomm.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <stdexcept>

using pycomm_detail::kFirstChar;
using pycomm_detail::kInitialsTable;
using pycomm_detail::kLastChar;

QString getPyInitialOfChar(QChar ch, bool firstOnly) {
  const char16_t code = ch.unicode();
  if (code < kFirstChar || code > kLastChar) return QString(ch);
  // The range check above keeps this inside the table: U+4E02 is character 2, so its slots start
  // at offset 6.
  const char* entry = kInitialsTable + 3 * (code - kFirstChar);
  QString result{QLatin1Char(entry[0])};
  if (!firstOnly) {
    // Slots fill from the left, so the first blank ends the readings.
    for (int slot = 1; slot < 3 && entry[slot] != ' '; ++slot) result += QLatin1Char(entry[slot]);
  }
  return result;
}

QString getPyInitialOfChar(const QString& ch, bool firstOnly) {
  if (ch.isEmpty()) return {};
  return getPyInitialOfChar(ch.at(0), firstOnly);
}

QString getPyInitials(const QString& text) {
  QString code;
  code.reserve(text.size());
  for (const QChar ch : text) {
    if (ch.unicode() < 128)
      code += ch;
    else
      code += getPyInitialOfChar(ch, true);
  }
  // Table letters are lower-case, and so may be the copied ASCII.
  return code.toUpper();
}

QByteArray toAnsi(const QString& text) {
  // The encoder writes "?" for every character GBK cannot hold (a surrogate pair counts
  // as one character), which is what a name stored through the code page would hold.
  QStringEncoder encoder(kAnsiCodePage, QStringConverter::Flag::Stateless);
  if (!encoder.isValid()) throw std::runtime_error("the GBK code page is not available");
  return encoder.encode(text);
}

QString fromAnsi(const QByteArray& bytes) {
  QStringDecoder decoder(kAnsiCodePage, QStringConverter::Flag::Stateless);
  if (!decoder.isValid()) throw std::runtime_error("the GBK code page is not available");
  return decoder.decode(bytes);
}

QString getPyInitialsAnsi(const QByteArray& ansiText) { return getPyInitials(fromAnsi(ansiText)); }

QString getPyInitialsAnsi(const QString& text) { return getPyInitialsAnsi(toAnsi(text)); }
