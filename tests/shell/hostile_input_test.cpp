// Hostile text in every routine that takes text from an operator: quotes, LIKE wildcards,
// NUL and other control characters, 10,000 characters, broken UTF-8 and UTF-16.  Each is
// refused with a message or stored as cleaned, the same on both engines, and nothing else
// changes; searches find only what literally contains the key.
#include <gtest/gtest.h>

#include "adminfixture.h"
#include "core/oplog.h"
#include "core/passwords.h"
#include "inventory/stockquery.h"
#include "shell/logviewer.h"
#include "shell/operators.h"
#include "shell/reminders.h"
#include "shell/roles.h"

namespace {

struct Hostile {
  const char* label;
  QString text;
  const char* refusal;  // the end of the message ("" when stored as cleaned)
  QString stored = {};  // the name as stored, when it is not refused
};

std::vector<Hostile> hostileNames() {
  return {
      {"quotes", QStringLiteral("O'Brien \"x\""), "", QStringLiteral("O\u2018Brien \u201Cx\u201C")},
      {"underscore", QStringLiteral("a_b"), "", QStringLiteral("a_b")},
      {"percent", QStringLiteral("a%b"), "", QStringLiteral("a\uFF05b")},
      {"NUL", QStringLiteral("admin") + QChar(0), "不能包含控制字符或无效字符！"},
      {"NUL inside", QStringLiteral("ad") + QChar(0) + QStringLiteral("min"), "不能包含控制字符或无效字符！"},
      {"tab", QStringLiteral("a\tb"), "不能包含控制字符或无效字符！"},
      {"line break", QStringLiteral("a\nb"), "不能包含控制字符或无效字符！"},
      {"escape", QStringLiteral("a") + QChar(0x1b) + QStringLiteral("b"), "不能包含控制字符或无效字符！"},
      {"carets only", QStringLiteral("^^^"), "必须填写！"},
      {"backticks only", QStringLiteral(" `` "), "必须填写！"},
      {"33 characters", QString(33, QChar(0x540D)), "不能超过32个字符！"},
      {"10,000 characters", QString(10000, QLatin1Char('x')), "不能超过32个字符！"},
      {"32 characters", QString(32, QChar(0x540D)), "", QString(32, QChar(0x540D))},
      {"invalid UTF-8", QString::fromUtf8("\xff\xfe\xc3名"), "", QStringLiteral("\uFFFD\uFFFD\uFFFD名")},
      {"lone surrogate", QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b"), "不能包含控制字符或无效字符！"},
      {"surrogate pair", QStringLiteral("a") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("b"), "",
       QStringLiteral("a\U0001F600b")},
  };
}

class HostileInput : public AdminDbTest {
 protected:
  void SetUp() override {
    AdminDbTest::SetUp();
    if (IsSkipped()) return;
    addRole(QStringLiteral("100002"), QStringLiteral("业务员"));
  }
  static operators::OperatorEntry entry(const QString& name, const QString& pwd = {}) {
    operators::OperatorEntry e;
    e.name = name;
    e.password = pwd;
    e.passwordAgain = pwd;
    e.roleSn = QStringLiteral("100002");
    return e;
  }
  static QString tableText(const QString& table) {
    QStringList rows;
    Query q(&dm().ADOConn);
    q.setSql(QStringLiteral("select * from ") + table + QStringLiteral(" order by id"));
    q.open();
    while (q.next()) {
      QStringList cells;
      for (int i = 0; i < q.fieldCount(); ++i) cells << q.str(i);
      rows << cells.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char('\n'));
  }
};

// The name routines: operators (add, and modify of an existing one) and roles.
TEST_P(HostileInput, NamesAreRefusedWithAMessageOrStoredAsCleaned) {
  ASSERT_EQ(operators::addOperator(entry(QStringLiteral("张三"))), QString());
  const qint64 zhang = scalar(QStringLiteral("select id from jxc_admin where a_name='张三'")).toLongLong();
  struct Routine {
    const char* name;
    const char* caption;
    const char* table;
    const char* column;
    std::function<QString(const QString&)> run;
  };
  const std::vector<Routine> routines = {
      {"addOperator", "用户名称", "jxc_admin", "a_name", [](const QString& t) { return operators::addOperator(entry(t)); }},
      {"modifyOperator", "用户名称", "jxc_admin", "a_name",
       [zhang](const QString& t) { return operators::modifyOperator(zhang, entry(t)); }},
      {"saveRole", "角色名称", "jxc_role", "r_name", [](const QString& t) { return roles::saveRole(true, 0, t, {}); }},
  };
  for (const Routine& r : routines) {
    for (const Hostile& h : hostileNames()) {
      SCOPED_TRACE(std::string(r.name) + " / " + h.label);
      const QString table = QString::fromLatin1(r.table);
      const QString before = tableText(table);
      const QString refusal = r.run(h.text);
      if (*h.refusal) {
        EXPECT_EQ(refusal, QString::fromUtf8(r.caption) + QString::fromUtf8(h.refusal));
        EXPECT_EQ(tableText(table), before) << "a refusal changed the table";
        continue;
      }
      ASSERT_EQ(refusal, QString());
      const QString cleaned = h.stored;
      ASSERT_FALSE(cleaned.isEmpty());
      EXPECT_EQ(count(table, QStringLiteral("%1=?").arg(QString::fromLatin1(r.column)), {cleaned}), 1);
      // Back to the start for the next case.
      if (QLatin1String(r.name) == QLatin1String("modifyOperator"))
        ASSERT_EQ(operators::modifyOperator(zhang, entry(QStringLiteral("张三"))), QString());
      else
        exec(QStringLiteral("delete from %1 where %2=?").arg(table, QString::fromLatin1(r.column)), {cleaned});
    }
  }
  // A copy whose name would outgrow the column is refused, not cut or left to the engine.
  operators::CopyBuffer buffer = operators::copyOperator(*operators::operatorById(zhang));
  buffer.name = QStringLiteral("复制 ") + QString(26, QChar(0x540D));
  EXPECT_EQ(operators::pasteOperator(buffer), QStringLiteral("用户名称不能超过32个字符！"));
}

// Passwords are never cleaned: each hostile text is its own password and only it opens.
TEST_P(HostileInput, PasswordsAreStoredAsTyped) {
  int n = 0;
  for (const Hostile& h : hostileNames()) {
    SCOPED_TRACE(h.label);
    const QString name = QStringLiteral("员工%1").arg(++n);
    ASSERT_EQ(operators::addOperator(entry(name, h.text)), QString());
    const QString stored = scalar(QStringLiteral("select a_pwd from jxc_admin where a_name=?"), {name});
    EXPECT_TRUE(passwords::isHashed(stored));
    EXPECT_TRUE(passwords::verifyPassword(h.text.trimmed(), stored));
    EXPECT_FALSE(passwords::verifyPassword(sanitizeInput(h.text.trimmed()) + QLatin1Char('x'), stored));
  }
}

// The texts the searches below look through.  Two hold a hostile key as the program stores
// it cleaned (quotes and the percent sign in their full-width forms), so that the key finds
// them only when the search cleans it the same way.
const QString kCleanedQuotes = QStringLiteral("O\u2018Brien \u201Cx\u201C");
const QString kCleanedPercent = QStringLiteral("a\uFF05b");
const QStringList kNotes{QStringLiteral("A_1"), QStringLiteral("AB1"), QStringLiteral("A1"), QStringLiteral("A%1"),
                         QStringLiteral("AX1"), kCleanedQuotes,         kCleanedPercent};
const QStringList kGoodsNames{QStringLiteral("A_1"), QStringLiteral("AB1"), kCleanedQuotes, kCleanedPercent};

// What a search for each hostile key finds among the log lines (searched by note and by
// operator, "admin" on every line) and among the goods: the texts holding the key as
// cleaned (NUL, carets and backticks dropped; the halves of a broken pair dropped, as no
// engine stores them).  A key that cleans to nothing finds everything.
struct Finds {
  QStringList logNotes;
  QStringList goods;
};
const QMap<QString, Finds>& hostileFinds() {
  static const QMap<QString, Finds> finds{
      {"quotes", {{kCleanedQuotes}, {kCleanedQuotes}}},
      {"underscore", {}},
      {"percent", {{kCleanedPercent}, {kCleanedPercent}}},
      {"NUL", {kNotes, {}}},         // "admin": the operator of every line
      {"NUL inside", {kNotes, {}}},  // the same
      {"tab", {}},
      {"line break", {}},
      {"escape", {}},
      {"carets only", {kNotes, kGoodsNames}},
      {"backticks only", {kNotes, kGoodsNames}},
      {"33 characters", {}},
      {"10,000 characters", {}},
      {"32 characters", {}},
      {"invalid UTF-8", {}},
      {"lone surrogate", {{QStringLiteral("AB1")}, {QStringLiteral("AB1")}}},  // "ab"
      {"surrogate pair", {}},
  };
  return finds;
}

QStringList sorted(QStringList texts) {
  texts.sort();
  return texts;
}

// The searches typed by a person: % and _ are taken literally, hostile keys find what
// contains them as cleaned and raise nothing, on both engines.
TEST_P(HostileInput, SearchesTakeWildcardsLiterally) {
  platform::clock::fix(QDateTime(QDate(2023, 5, 6), QTime(10, 0)));
  for (const QString& note : kNotes)
    exec(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2023-05-06 09:00:00','admin',?)"),
         {note});
  auto logNotes = [](const QString& key) {
    QStringList out;
    for (const logviewer::LogLine& l : logviewer::search(QDate(2023, 5, 1), QDate(2023, 5, 31), key)) out << l.note;
    return sorted(out);
  };
  EXPECT_EQ(logNotes(QStringLiteral("_")), QStringList{QStringLiteral("A_1")});
  EXPECT_EQ(logNotes(QStringLiteral("A_1")), QStringList{QStringLiteral("A_1")});
  EXPECT_EQ(logNotes(QStringLiteral("\\")), QStringList());
  for (const Hostile& h : hostileNames()) {
    SCOPED_TRACE(h.label);
    ASSERT_TRUE(hostileFinds().contains(QString::fromUtf8(h.label)));
    QStringList found;
    EXPECT_NO_THROW(found = logNotes(h.text));
    EXPECT_EQ(found, sorted(hostileFinds().value(QString::fromUtf8(h.label)).logNotes));
  }

  for (int i = 0; i < kGoodsNames.size(); ++i)
    addGoods(QString::number(20000001 + i), kGoodsNames[i], QString());
  exec(QStringLiteral("update jxc_goods set g_zdkc=5,g_kc=1"));
  auto lowStock = [](const QString& key) {
    const Statement s = inventory::stock::alarmStatement(QStringLiteral("-1"), key, true);
    QStringList out;
    Query q(&dm().ADOConn);
    q.setSql(s.sql, s.params);
    q.open();
    while (q.next()) out << q.str(QStringLiteral("g_name"));
    return sorted(out);
  };
  EXPECT_EQ(lowStock(QStringLiteral("_")), QStringList{QStringLiteral("A_1")});
  EXPECT_EQ(lowStock(QStringLiteral("%")), QStringList{kCleanedPercent});  // the sign itself, not any text
  for (const Hostile& h : hostileNames()) {
    SCOPED_TRACE(h.label);
    QStringList found;
    EXPECT_NO_THROW(found = lowStock(h.text));
    EXPECT_EQ(found, sorted(hostileFinds().value(QString::fromUtf8(h.label)).goods));
  }
}

VERINTO_ENGINES(HostileInput);

}  // namespace
