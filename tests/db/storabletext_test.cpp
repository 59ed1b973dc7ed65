// Texts the engines would take differently: NUL (U+0000) and half of a surrogate pair are
// refused where values are bound, with one message on both engines and nothing stored; a
// whole pair is stored and read back as typed.
#include "db/datamodule.h"
#include "db/database.h"
#include "support/testsupport.h"

#include <functional>
#include <string>

using namespace testing_support;

namespace {

class StorableText : public EngineDbTest {
 protected:
  void SetUp() override {
    EngineDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    dm().ADOConn.exec(QStringLiteral("create table t_notes (id integer, a_name varchar(20), note varchar(200))"));
  }
  static int rows() { return dm().ADOConn.scalar(QStringLiteral("select count(*) from t_notes")).toInt(); }
};
VERINTO_ENGINES(StorableText);

TEST_P(StorableText, NulAndLoneSurrogateHalvesAreRefusedAlikeAndNothingIsStored) {
  struct Case {
    const char* name;
    QString text;
  };
  const std::vector<Case> cases = {
      {"NUL inside", QStringLiteral("abc") + QChar(0) + QStringLiteral("def")},
      {"NUL at the end", QStringLiteral("张三") + QChar(0)},
      {"lone high half", QString(QChar(0xD800))},
      {"high half before a letter", QString(QChar(0xD800)) + QStringLiteral("x")},
      {"lone low half", QStringLiteral("a") + QChar(0xDC00)},
      {"halves in the wrong order", QString(QChar(0xDC00)) + QChar(0xD800)},
  };
  Connection& c = dm().ADOConn;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A note saved, a name signed in with, a lookup by name, a statement opened for a grid.
    auto refused = [&](const std::function<void()>& run) {
      try {
        run();
        ADD_FAILURE() << "not refused";
      } catch (const SqlError& e) {
        EXPECT_EQ(e.message(), unstorableTextMessage());
      }
    };
    refused([&] { c.exec(QStringLiteral("insert into t_notes (id,a_name,note) values (1,?,?)"), {QStringLiteral("李四"), k.text}); });
    refused([&] {
      Transaction tx(c);
      c.exec(QStringLiteral("insert into t_notes (id,a_name,note) values (2,'x','')"));
      c.exec(QStringLiteral("update t_notes set a_name=? where id=2"), {k.text});
      tx.commit();
    });
    refused([&] { c.scalar(QStringLiteral("select count(*) from t_notes where a_name=?"), {k.text}); });
    refused([&] {
      Query q(&c);
      q.setSql(QStringLiteral("select id from t_notes where note like ?"), {k.text});
      q.open();
    });
    EXPECT_EQ(rows(), 0);
    // The connection goes on as before.
    c.exec(QStringLiteral("insert into t_notes (id,a_name,note) values (3,?,?)"), {QStringLiteral("王五"), QStringLiteral("ok")});
    EXPECT_EQ(rows(), 1);
    c.exec(QStringLiteral("delete from t_notes"));
  }
}

TEST_P(StorableText, AWholeSurrogatePairIsStoredAsTyped) {
  const QString typed = QStringLiteral("备注") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("😀x");
  dm().ADOConn.exec(QStringLiteral("insert into t_notes (id,a_name,note) values (1,'a',?)"), {typed});
  EXPECT_EQ(dm().ADOConn.scalar(QStringLiteral("select note from t_notes where note=?"), {typed}), typed);
}

// Texts written to a varchar(n) column of the schema: one refusal on both engines before the
// statement runs, counted in characters.
class ColumnLengths : public AccountSetTest {
 protected:
  static int rows() { return dm().ADOConn.scalar(QStringLiteral("select count(*) from jxc_xjyh")).toInt(); }
};
VERINTO_ENGINES(ColumnLengths);

TEST_P(ColumnLengths, OverLongTextIsRefusedAlikeAndAFullOneIsStored) {
  Connection& c = dm().ADOConn;
  const QString full = QString(32, QChar(0x73B0));  // 32 characters: xj_kmmc is varchar(32)
  const QString wide = QString::fromUcs4(std::u32string(32, U'\U0001F600').c_str(), 32);  // 32 characters, 64 UTF-16 units
  const QString over = full + QStringLiteral("金");
  const QString expected = columnTooLongMessage(QStringLiteral("xj_kmmc"), 32);
  const int seeded = rows();
  auto refusal = [&](const std::function<void()>& run) -> QString {
    try {
      run();
    } catch (const SqlError& e) {
      return e.message();
    }
    return {};
  };
  EXPECT_EQ(refusal([&] {
              c.exec(QStringLiteral("insert into jxc_xjyh (xj_rq,xj_kmmc,xj_je) values (?,?,round(?+0.000000001,2))"),
                     {QStringLiteral("2023-05-06"), over, 1.5});
            }),
            expected);
  EXPECT_EQ(rows(), seeded);
  // An insert that answers the id of its row is checked alike.
  EXPECT_EQ(refusal([&] {
              c.scalar(QStringLiteral("insert into jxc_xjyh (xj_rq,xj_kmmc,xj_je) values (?,?,?) returning id"),
                       {QStringLiteral("2023-05-06"), over, 1.5});
            }),
            expected);
  EXPECT_EQ(rows(), seeded);
  c.exec(QStringLiteral("insert into jxc_xjyh (xj_rq,xj_kmmc,xj_je) values (?,?,?)"), {QStringLiteral("2023-05-06"), full, 1.5});
  c.exec(QStringLiteral("insert into jxc_xjyh (xj_rq,xj_kmmc,xj_je) values (?,?,?)"), {QStringLiteral("2023-05-06"), wide, 2.5});
  EXPECT_EQ(rows(), seeded + 2);
  EXPECT_EQ(refusal([&] {
              Transaction tx(c);
              c.exec(QStringLiteral("update jxc_xjyh set xj_je=?, xj_kmmc=? where xj_kmmc=?"), {3.0, over, full});
              tx.commit();
            }),
            expected);
  EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from jxc_xjyh where xj_kmmc=?"), {full}), QStringLiteral("1"));
  EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from jxc_xjyh where xj_kmmc=?"), {wide}), QStringLiteral("1"));
}

}  // namespace
