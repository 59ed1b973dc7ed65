/*
 * Writes the operation log and prepares typed text for storage. The three sanitisers differ only
 * in the table they hand to one shared replacement loop. The name check takes both the raw and the
 * cleaned text, so a caller sanitises first and passes the two together.
 */
#include "core/oplog.h"

#include "core/bookssql.h"
#include "core/loginstate.h"
#include "platform/clock.h"

void writeLog(const QString& note) {
  books::write(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values (?,?,?)"),
               {platform::clock::nowText(), loginState().operatorName, note.left(200)});
}

namespace {

struct Replacement {
  char16_t from;
  char16_t to;  // 0 = removed
};

// The full table; the light and name tables are subsets of it.
constexpr Replacement kQuote{u'\'', u'\u2018'};
constexpr Replacement kQuestion{u'?', u'\uFF1F'};
constexpr Replacement kPercent{u'%', u'\uFF05'};
constexpr Replacement kBang{u'!', u'\uFF01'};
constexpr Replacement kDollar{u'$', u'\uFFE5'};
constexpr Replacement kAmp{u'&', u'\uFF06'};
constexpr Replacement kComma{u',', u'\uFF0C'};
constexpr Replacement kOpen{u'(', u'\uFF08'};
constexpr Replacement kClose{u')', u'\uFF09'};
constexpr Replacement kPlus{u'+', u'\uFF0B'};
constexpr Replacement kMinus{u'-', u'\uFF0D'};
constexpr Replacement kSlash{u'/', u'\uFF0F'};
constexpr Replacement kAt{u'@', u'\uFF20'};
constexpr Replacement kCaret{u'^', 0};
constexpr Replacement kTilde{u'~', u'\uFF5E'};
constexpr Replacement kBacktick{u'`', 0};
constexpr Replacement kDoubleQuote{u'"', u'\u201C'};

// Each character is looked up once and what replaces it is not looked up again. No replacement is
// itself a source character, so cleaning a cleaned text changes nothing: "a'b^" gives "a‘b", and
// so does a second pass.
QString apply(const QString& text, std::initializer_list<Replacement> table) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    if (c.isNull()) continue;  // no engine stores NUL in text (a server refuses it outright)
    bool done = false;
    for (const Replacement& r : table) {
      if (c.unicode() == r.from) {
        if (r.to != 0) out.append(QChar(r.to));
        done = true;
        break;
      }
    }
    if (!done) out.append(c);
  }
  return out;
}

}  // namespace

QString sanitizeInput(const QString& text) {
  return apply(text, {kQuote, kQuestion, kPercent, kBang, kDollar, kAmp, kComma, kOpen, kClose, kPlus, kMinus, kSlash, kAt,
                      kCaret, kTilde, kBacktick, kDoubleQuote});
}

QString sanitizeInputLight(const QString& text) { return apply(text, {kQuote, kQuestion, kPercent, kBacktick}); }

QString sanitizeName(const QString& text) {
  return apply(text, {kQuote, kQuestion, kPercent, kBang, kDollar, kAmp, kComma, kAt, kCaret, kTilde, kBacktick,
                      kDoubleQuote});
}

bool hasControlCharacters(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    // A valid pair is stepped over as one character; without this its halves would be taken for
    // broken ones below.
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      ++i;
      continue;
    }
    // Only a surrogate without its partner gets here.
    if (c.isSurrogate() || c.category() == QChar::Other_Control) return true;
  }
  return false;
}

QString nameRefusal(const QString& caption, const QString& typed, const QString& cleaned, int maxLength) {
  // Tests the typed text because cleaning drops NUL, which would then go unnoticed.
  if (hasControlCharacters(typed)) return caption + QStringLiteral("不能包含控制字符或无效字符！");
  if (cleaned.trimmed().isEmpty()) return caption + QStringLiteral("必须填写！");
  // Counts code points, not UTF-16 units: a character stored as a surrogate pair counts as 1, not
  // 2. Surrounding spaces count too, as only the emptiness test trims.
  if (cleaned.toUcs4().size() > maxLength)
    return caption + QStringLiteral("不能超过") + QString::number(maxLength) + QStringLiteral("个字符！");
  return {};
}

QString approvalPrecheck(const QString&, const QString&) { return QStringLiteral("ok"); }
QString unapprovalPrecheck(const QString&) { return QStringLiteral("ok"); }
