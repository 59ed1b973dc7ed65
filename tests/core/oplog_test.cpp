/*
 * Checks the character replacement applied to entered text, the approval hooks and the operation
 * log. The sanitiser and hook tests are plain calls without a database, while the log tests write
 * through writeLog and read jxc_log back. A log row takes its operator from the login state and
 * its moment from the clock, so the operator is set before writing.
 */
#include "core/oplog.h"
#include "coretest.h"

using namespace Qt::StringLiterals;

TEST(Sanitisers, EveryReplacementAndRemoval) {
  // The light form changes only the single quote, question mark and percent sign and drops the
  // backtick. The name form does what the full one does except that it keeps brackets, plus, minus
  // and slash, so 2023-05-06 survives it. Quotes are not paired: both ends of ''x'' turn into the
  // same opening mark.
  struct Case {
    QString in;
    QString full;   // sanitizeInput
    QString light;  // sanitizeInputLight
    QString name;   // sanitizeName
  } cases[] = {
      {u"'"_s, u"‘"_s, u"‘"_s, u"‘"_s},
      {u"?"_s, u"？"_s, u"？"_s, u"？"_s},
      {u"%"_s, u"％"_s, u"％"_s, u"％"_s},
      {u"!"_s, u"！"_s, u"!"_s, u"！"_s},
      {u"$"_s, u"￥"_s, u"$"_s, u"￥"_s},
      {u"&"_s, u"＆"_s, u"&"_s, u"＆"_s},
      {u","_s, u"，"_s, u","_s, u"，"_s},
      {u"("_s, u"（"_s, u"("_s, u"("_s},
      {u")"_s, u"）"_s, u")"_s, u")"_s},
      {u"+"_s, u"＋"_s, u"+"_s, u"+"_s},
      {u"-"_s, u"－"_s, u"-"_s, u"-"_s},
      {u"/"_s, u"／"_s, u"/"_s, u"/"_s},
      {u"@"_s, u"＠"_s, u"@"_s, u"＠"_s},
      {u"^"_s, u""_s, u"^"_s, u""_s},
      {u"~"_s, u"～"_s, u"~"_s, u"～"_s},
      {u"`"_s, u""_s, u""_s, u""_s},
      {u"\""_s, u"“"_s, u"\""_s, u"“"_s},
      {u"*#;[]_"_s, u"*#;[]_"_s, u"*#;[]_"_s, u"*#;[]_"_s},  // pass unchanged
      {u"O'Neil 50% off!"_s, u"O‘Neil 50％ off！"_s, u"O‘Neil 50％ off!"_s, u"O‘Neil 50％ off！"_s},
      {u"2023-05-06"_s, u"2023－05－06"_s, u"2023-05-06"_s, u"2023-05-06"_s},
      {u"a^b`c"_s, u"abc"_s, u"a^bc"_s, u"abc"_s},
      {u"''x''"_s, u"‘‘x‘‘"_s, u"‘‘x‘‘"_s, u"‘‘x‘‘"_s},
      {u"中文 名称"_s, u"中文 名称"_s, u"中文 名称"_s, u"中文 名称"_s},
      {u""_s, u""_s, u""_s, u""_s},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sanitizeInput(c.in), c.full) << c.in.toStdString();
    EXPECT_EQ(sanitizeInputLight(c.in), c.light) << c.in.toStdString();
    EXPECT_EQ(sanitizeName(c.in), c.name) << c.in.toStdString();
  }
}

TEST(ApprovalHooks, AlwaysOk) {
  for (const QString& n : {u""_s, u"CJ23050610001"_s}) {
    EXPECT_EQ(approvalPrecheck(n, u"2023-05-06"_s), u"ok"_s);
    EXPECT_EQ(unapprovalPrecheck(n), u"ok"_s);
  }
}

class OpLogTest : public CoreDbTest {};
VERINTO_ENGINES(OpLogTest);

TEST_P(OpLogTest, WriteLogStoresMomentOperatorAndFirst200Characters) {
  exec(u"delete from jxc_log"_s);
  loginState().operatorName = u"zhang"_s;
  writeLog(u"登录系统"_s);
  // 250 characters, of which the first 200 are kept: 150 of the first kind and 50 x. The wide
  // character takes several bytes in UTF-8, so a limit counted in bytes would cut earlier and
  // fail.
  const QString longNote = QString(150, u'甲') + QString(100, u'x');
  writeLog(longNote);
  Query q(&dm().ADOConn);
  q.setSql(u"select log_time,a_name,log_note from jxc_log order by id"_s);
  q.open();
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.str(0), u"2023-05-06 10:00:00"_s);
  EXPECT_EQ(q.str(1), u"zhang"_s);
  EXPECT_EQ(q.str(2), u"登录系统"_s);
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.str(2), longNote.left(200));
  EXPECT_FALSE(q.next());
}

TEST_P(OpLogTest, FailedAppendRaises) {
  // Without its table the insert must fail, and the error has to reach the caller instead of being
  // swallowed.
  exec(u"drop table jxc_log"_s);
  EXPECT_THROW(writeLog(u"x"_s), SqlError);
}
