#include "core/oplog.h"

#include "core/loginstate.h"
#include "db/datamodule.h"
#include "platform/clock.h"

void writeLog(const QString& note) {
  dm().execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values (?,?,?)"),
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

QString apply(const QString& text, std::initializer_list<Replacement> table) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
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

QString approvalPrecheck(const QString&, const QString&) { return QStringLiteral("ok"); }
QString unapprovalPrecheck(const QString&) { return QStringLiteral("ok"); }
