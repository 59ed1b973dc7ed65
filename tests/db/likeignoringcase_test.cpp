// The case-insensitive match the rules search with: the same rows on both engines, whatever
// the case of the letters typed or stored, and the pattern's own % _ and \ taken literally.
#include "db/datamodule.h"
#include "db/database.h"
#include "support/testsupport.h"

using namespace testing_support;

namespace {

class LikeIgnoringCase : public EngineDbTest {
 protected:
  void SetUp() override {
    EngineDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Connection& c = dm().ADOConn;
    c.exec(QStringLiteral("create table t_names (id integer, g_name varchar(40))"));
    int id = 0;
    for (const char* name : {"ABC-1", "abc_2", "Abc%3", "xyz", "张三ABC"})
      c.exec(QStringLiteral("insert into t_names (id,g_name) values (?,?)"), {++id, QString::fromUtf8(name)});
  }
  // The ids of the names containing `typed`, in order.
  static QString found(const QString& typed) {
    Connection& c = dm().ADOConn;
    Query q(&c);
    q.setSql(QStringLiteral("select id from t_names where ") + c.likeIgnoringCase(QStringLiteral("g_name")) +
                 QStringLiteral(" order by id"),
             {likeContaining(typed.toLower())});
    q.open();
    QStringList ids;
    while (q.next()) ids << q.value(0).toString();
    return ids.join(QLatin1Char(','));
  }
};
VERINTO_ENGINES(LikeIgnoringCase);

TEST_P(LikeIgnoringCase, FindsTheSameRowsWhateverTheCase) {
  const struct {
    const char* typed;
    const char* ids;
  } cases[] = {
      {"abc", "1,2,3,5"}, {"ABC", "1,2,3,5"}, {"aBc-", "1"}, {"c_", "2"}, {"C%", "3"}, {"三a", "5"}, {"q", ""},
  };
  for (const auto& k : cases)
    EXPECT_EQ(found(QString::fromUtf8(k.typed)), QString::fromLatin1(k.ids)) << k.typed;
}

}  // namespace
