/*
 * Checks how goods classes are created, deleted, renamed and found, and which requests are refused
 * with a message. A class has a numeric key that links parent and child, and a code that starts
 * with its parent's code: four characters at the top, three more per level. Tests build branches
 * through create, or through insertClass when a key or code at the edge of a rule is needed, then
 * compare the returned result with the stored rows. An empty refusal text means success.
 */
#include <gtest/gtest.h>

#include "masterdata/goodsclasses.h"
#include "masterfixture.h"

namespace {

namespace gc = masterdata::goodsclasses;
using mdtest::MasterDataTest;

class GoodsClassesTest : public MasterDataTest {
 protected:
  // Reports a refusal as a non-fatal failure and still returns the row, so the test carries on and
  // later checks may fail as a consequence.
  static gc::ClassRow create(qint64 parentKey) {
    const gc::CreateResult r = gc::createClass(parentKey);
    EXPECT_TRUE(r.created()) << r.refusal.toStdString();
    return r.row;
  }
  // Counts the root and the default class too, so tests compare a count before with one after.
  static int classCount() { return rows(QStringLiteral("select count(*) from jxc_goodsclass")); }
  // Writes the row directly, past the rules of createClass, so a test can set any key, parent and
  // code. The key also serves as the class id.
  static void insertClass(qint64 key, qint64 parent, const QString& code) {
    dm().execSql(QStringLiteral("insert into jxc_goodsclass (gc_sn,gc_name,gc_jm,gc_key,gc_pid,gc_cid) values (?,'类',?,?,?,?)"),
                 {code, QStringLiteral("L"), key, parent, key});
  }
};

// Pure arithmetic, so a plain TEST without a database is enough. The next key is the largest plus
// one, stepping over a multiple of ten above ten: 9 gives 10, but 19 gives 21 and 99 gives 101.
TEST(GoodsClassKeys, NeverAMultipleOfTenAboveTen) {
  const std::pair<qint64, qint64> cases[] = {{2, 3}, {8, 9}, {9, 10}, {10, 11}, {18, 19}, {19, 21}, {99, 101}, {109, 111}, {199, 201}};
  for (const auto& [largest, next] : cases) EXPECT_EQ(gc::nextClassKey(largest), next) << largest;
}

TEST_P(GoodsClassesTest, CreatedClassesTakeKeyIdAndCodeByTheRules) {
  // The first class at the top of a new set, then the first children of the default class.
  const gc::ClassRow top = create(gc::kRootKey);
  // The root holds key 1 and the default class key 2, so the next is 3. The default class has code
  // 1000, which makes the next top-level code 1001.
  EXPECT_EQ(top.key, 3);
  EXPECT_EQ(top.classId, 3);
  EXPECT_EQ(top.code, "1001");
  EXPECT_EQ(top.name, "新类别");
  EXPECT_EQ(value(QStringLiteral("select gc_sn||'|'||gc_cid||'|'||gc_jm||'|'||gc_pid from jxc_goodsclass where gc_key=3")),
            "1001|3|XLB|1");
  EXPECT_EQ(create(2).code, "1000100");
  EXPECT_EQ(create(2).code, "1000101");

  // Largest key 19: the next one is 21, and 20 is never stored.
  insertClass(19, 1, QStringLiteral("1050"));
  const gc::ClassRow after19 = create(gc::kRootKey);
  EXPECT_EQ(after19.key, 21);
  EXPECT_EQ(after19.classId, 21);
  // The code follows the largest top-level code, 1050, and not the key, so the gap from 1002 to
  // 1049 stays unused.
  EXPECT_EQ(after19.code, "1051");
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goodsclass where gc_key=20")), 0);

  // The largest key deleted is used again, id and all.
  ASSERT_EQ(gc::deleteClass(21), "");
  // With 21 gone the largest key is 19 again, and the rule leads back to 21.
  EXPECT_EQ(create(gc::kRootKey).classId, 21);
}

TEST_P(GoodsClassesTest, RefusalsLeaveTheTreeUnchanged) {
  struct Case {
    const char* parentCode;  // a class inserted with this code under the default class
    const char* refusal;
  };
  // This class hangs directly under the default class although its code is a fourth-level one. The
  // depth limit therefore follows the length of the code, 4 + 3 * 3 = 13, and not the number of
  // parents.
  insertClass(50 + 1, 2, QStringLiteral("1000100100100"));  // fourth level, 13 characters
  insertClass(61, 51, QStringLiteral("1000100100100100"));  // fifth level, 16 characters
  insertClass(71, 2, QStringLiteral("1000999"));            // the last serial of "1000"
  insertClass(81, 1, QStringLiteral("9999"));               // the last top-level code
  const std::pair<qint64, const char*> cases[] = {
      {61, "该类别层数已到底层，不能添加下级类别！"},
      {2, "商品类别1000的下级类别编号已用完，无法再增加下级类别！"},
      {gc::kRootKey, "一级商品类别的编号已达到9999，无法再增加类别！"},
  };
  for (const auto& [parent, refusal] : cases) {
    SCOPED_TRACE(parent);
    // Taken afresh for each case, so a row stored despite the refusal is caught in the case that
    // caused it.
    const int before = classCount();
    const gc::CreateResult r = gc::createClass(parent);
    EXPECT_EQ(r.refusal, QString::fromUtf8(refusal));
    EXPECT_EQ(classCount(), before);
  }
  // The fourth level still takes a child, which is the fifth.
  EXPECT_EQ(create(51).code, "1000100100100101");
}

TEST_P(GoodsClassesTest, DeleteTakesTheWholeBranchUnlessGoodsSitInIt) {
  const gc::ClassRow top = create(gc::kRootKey);
  const gc::ClassRow child = create(top.key);
  const gc::ClassRow grandChild = create(child.key);
  const gc::ClassRow sibling = create(gc::kRootKey);
  EXPECT_EQ(gc::deleteRefusal(gc::kRootKey), "该类别是系统内置类别，不能删除！");
  EXPECT_EQ(gc::deleteClass(2), "该类别是系统内置类别，不能删除！");

  testing_support::addGoods(QStringLiteral("G1"), QStringLiteral("螺丝"));
  // The goods sits in the deepest class while the top one is deleted, so a check of the top
  // class's own goods would miss it.
  dm().execSql(QStringLiteral("update jxc_goods set gc_sn=? where g_sn='G1'"), {grandChild.code});
  const int before = classCount();
  EXPECT_EQ(gc::deleteClass(top.key), "该类别下有商品信息，不能删除！");
  EXPECT_EQ(classCount(), before);

  // Goods in a sibling class must not hold the branch back.
  dm().execSql(QStringLiteral("update jxc_goods set gc_sn=? where g_sn='G1'"), {sibling.code});
  EXPECT_EQ(gc::deleteClass(top.key), "");
  // The three are the top class, its child and its grandchild.
  EXPECT_EQ(classCount(), before - 3);
  EXPECT_FALSE(gc::classByKey(grandChild.key));
  EXPECT_TRUE(gc::classByKey(sibling.key));
}

TEST_P(GoodsClassesTest, RenameStoresAnyNameAndItsShortCode) {
  const gc::ClassRow c = create(gc::kRootKey);
  ASSERT_EQ(gc::renameClass(c.key, QStringLiteral("五金'配件")), "");
  // The ASCII quote is stored as a typographic one, so the name read back differs from the name
  // given.
  EXPECT_EQ(gc::classByKey(c.key)->name, QStringLiteral("五金‘配件"));
  EXPECT_TRUE(gc::classByKey(c.key)->shortCode.startsWith(QLatin1String("WJ")));
  EXPECT_EQ(gc::classByKey(c.key)->code, c.code);  // codes and ids stay
  ASSERT_EQ(gc::renameClass(c.key, QString()), "");
  EXPECT_EQ(gc::classByKey(c.key)->name, "");
  EXPECT_EQ(gc::renameClass(c.key, QStringLiteral("a\tb")), "类别名称不能包含控制字符或无效字符！");
  // Renaming the root gives no refusal, yet its name stays as it was; callers cannot tell from the
  // empty text that nothing was stored.
  ASSERT_EQ(gc::renameClass(gc::kRootKey, QStringLiteral("根")), "");
  EXPECT_EQ(gc::classByKey(gc::kRootKey)->name, "所有类别");
}

TEST_P(GoodsClassesTest, FindLooksAtShortCodeAndNameBelowTheRoot) {
  const gc::ClassRow c = create(gc::kRootKey);
  gc::renameClass(c.key, QStringLiteral("五金配件"));
  // The search text is lower case while the stored short code begins with WJ, so letter case does
  // not matter.
  EXPECT_EQ(gc::findClass(QStringLiteral("wj"))->key, c.key);
  EXPECT_EQ(gc::findClass(QStringLiteral("五金"))->key, c.key);
  EXPECT_EQ(gc::findClass(QStringLiteral("默认"))->key, 2);
  EXPECT_FALSE(gc::findClass(QStringLiteral("所有")));  // the root is never found
  EXPECT_FALSE(gc::findClass(QStringLiteral("配件")));  // only beginnings count
}

VERINTO_ENGINES(GoodsClassesTest);

}  // namespace
