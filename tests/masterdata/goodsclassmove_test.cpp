/*
 * Moves goods classes within the tree and checks keys, parents, codes and the class codes stored
 * with goods. A key does double duty: children point to it as their parent, and sibling moves
 * rewrite it to change the order, so one move can renumber unrelated classes. Codes are rebuilt
 * for the moved class and its whole branch, and goods in those classes must follow. Each test
 * compares text pictures of the tree and the goods with expected strings, starting from the tree
 * that resetTree lays down.
 */
#include <gtest/gtest.h>

#include "masterdata/goodsclasses.h"
#include "masterfixture.h"

namespace {

namespace gc = masterdata::goodsclasses;
using gc::MoveMode;

// The tree every case starts from (the seeded root 1 and default class 2 aside):
//   A 3 "1001" > A1 4 "1001100" > A1a 5 "1001100100";  B 6 "1002";  C 7 "1003" > D 8 "1003100"
// with the goods G1 in A, G2 in A1a and G3 in B.
class GoodsClassMoveTest : public mdtest::MasterDataTest {
 protected:
  void SetUp() override {
    MasterDataTest::SetUp();
    // A skip raised in the base SetUp ends just that function, so this one must stop by itself
    // before it touches the database.
    if (IsSkipped()) return;
    for (const char* sn : {"G1", "G2", "G3"}) testing_support::addGoods(QString::fromUtf8(sn), QString::fromUtf8(sn));
    resetTree();
  }
  // Restores the classes between cases without adding the goods again. The delete spares the root,
  // whose parent is 0, and the default class.
  static void resetTree() {
    dm().execSql(QStringLiteral("delete from jxc_goodsclass where gc_pid<>0 and gc_sn<>?"), {gc::kDefaultClassCode});
    const struct {
      const char* name;
      qint64 key, parent;
      const char* code;
    } classes[] = {{"A", 3, 1, "1001"}, {"A1", 4, 3, "1001100"}, {"A1a", 5, 4, "1001100100"},
                   {"B", 6, 1, "1002"}, {"C", 7, 1, "1003"},     {"D", 8, 7, "1003100"}};
    for (const auto& c : classes)
      dm().execSql(QStringLiteral("insert into jxc_goodsclass (gc_sn,gc_name,gc_jm,gc_key,gc_pid,gc_cid) values (?,?,?,?,?,?)"),
                   {QString::fromUtf8(c.code), QString::fromUtf8(c.name), QString::fromUtf8(c.name), c.key, c.parent, c.key});
    // A move rewrites the class code of goods, so these have to be set back along with the tree.
    const std::pair<const char*, const char*> goods[] = {{"G1", "1001"}, {"G2", "1001100100"}, {"G3", "1002"}};
    for (const auto& [sn, code] : goods)
      dm().execSql(QStringLiteral("update jxc_goods set gc_sn=? where g_sn=?"), {QString::fromUtf8(code), QString::fromUtf8(sn)});
  }
  // "name/key/parent name/code" of every class added above, by name ("-" for the root as parent).
  static QString treeRows() {
    // Parents are shown by name because their keys change in a move. The self join finds a parent
    // through its current key, so a child left pointing at an old key shows up as a wrong or empty
    // parent.
    Query q(&dm().ADOConn);
    q.setSql(QStringLiteral("select c.gc_name,c.gc_key,case when p.gc_pid=0 then '-' else p.gc_name end,c.gc_sn "
                            "from jxc_goodsclass c left join jxc_goodsclass p on p.gc_key=c.gc_pid "
                            "where c.gc_key>2 order by c.gc_name"));
    q.open();
    QStringList out;
    while (q.next()) out << q.str(0) + QLatin1Char('/') + q.str(1) + QLatin1Char('/') + q.str(2) + QLatin1Char('/') + q.str(3);
    return out.join(QLatin1Char(';'));
  }
  static QString goodsCodes() {
    Query q(&dm().ADOConn);
    // Sorted by code, so the text is the same on every engine and run.
    q.setSql(QStringLiteral("select g_sn,gc_sn from jxc_goods where g_sn like 'G%' order by g_sn"));
    q.open();
    QStringList out;
    while (q.next()) out << q.str(0) + QLatin1Char('=') + q.str(1);
    return out.join(QLatin1Char(' '));
  }
};

const QString kStartTree = QStringLiteral("A/3/-/1001;A1/4/A/1001100;A1a/5/A1/1001100100;B/6/-/1002;C/7/-/1003;D/8/C/1003100");
const QString kStartGoods = QStringLiteral("G1=1001 G2=1001100100 G3=1002");

TEST_P(GoodsClassMoveTest, MovesShiftKeysAndCodesFollow) {
  struct Case {
    const char* what;
    qint64 moved, target;
    MoveMode mode;
    const char* code;
    const char* tree;
    const char* goods;
  };
  // In a sibling move the moved class takes the key at its new place and the classes between shift
  // by one. Moving A from 3 to after B gives A 6, while A1, A1a and B drop from 4, 5, 6 to 3, 4,
  // 5. Moving C from 7 to after A gives C 4, while A1, A1a and B rise to 5, 6, 7. Moves under a
  // class leave the keys alone. The new code is one past the largest among the new siblings: 1004
  // after 1003 at the top, or 1002100 as the first child of B.
  const Case cases[] = {
      {"A with its branch after its next sibling B (down the list)", 3, 6, MoveMode::NextSibling, "1004",
       "A/6/-/1004;A1/3/A/1004100;A1a/4/A1/1004100100;B/5/-/1002;C/7/-/1003;D/8/C/1003100",
       "G1=1004 G2=1004100100 G3=1002"},
      {"B before its previous sibling A (up the list)", 6, 3, MoveMode::PreviousSibling, "1004",
       "A/4/-/1001;A1/5/A/1001100;A1a/6/A1/1001100100;B/3/-/1004;C/7/-/1003;D/8/C/1003100",
       "G1=1001 G2=1001100100 G3=1004"},
      {"C with its child after A, past A's branch (up the list)", 7, 3, MoveMode::NextSibling, "1004",
       "A/3/-/1001;A1/5/A/1001100;A1a/6/A1/1001100100;B/7/-/1002;C/4/-/1004;D/8/C/1004100",
       "G1=1001 G2=1001100100 G3=1002"},
      {"A down the list before C: its branch is keyed before it and stays under it", 3, 7, MoveMode::PreviousSibling, "1004",
       "A/6/-/1004;A1/3/A/1004100;A1a/4/A1/1004100100;B/5/-/1002;C/7/-/1003;D/8/C/1003100",
       "G1=1004 G2=1004100100 G3=1002"},
      {"A1 under the root (the dialog's first node)", 4, 1, MoveMode::Under, "1004",
       "A/3/-/1001;A1/4/-/1004;A1a/5/A1/1004100;B/6/-/1002;C/7/-/1003;D/8/C/1003100", "G1=1001 G2=1004100 G3=1002"},
      {"A under B", 3, 6, MoveMode::Under, "1002100",
       "A/3/B/1002100;A1/4/A/1002100100;A1a/5/A1/1002100100100;B/6/-/1002;C/7/-/1003;D/8/C/1003100",
       "G1=1002100 G2=1002100100100 G3=1002"},
      {"A1a before B, from the third level to the top", 5, 6, MoveMode::PreviousSibling, "1004",
       "A/3/-/1001;A1/4/A/1001100;A1a/5/-/1004;B/6/-/1002;C/7/-/1003;D/8/C/1003100", "G1=1001 G2=1004 G3=1002"},
      {"A1 under its own parent takes the next code there", 4, 3, MoveMode::Under, "1001101",
       "A/3/-/1001;A1/4/A/1001101;A1a/5/A1/1001101100;B/6/-/1002;C/7/-/1003;D/8/C/1003100", "G1=1001 G2=1001101100 G3=1002"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Stops at once if the reset left anything behind, since every expected string assumes this
    // start.
    ASSERT_EQ(treeRows(), kStartTree);
    const gc::MoveResult r = gc::moveClass(c.moved, c.target, c.mode);
    ASSERT_TRUE(r.moved()) << r.refusal.toStdString();
    EXPECT_EQ(r.newCode, QString::fromUtf8(c.code));
    EXPECT_EQ(treeRows(), QString::fromUtf8(c.tree));
    EXPECT_EQ(goodsCodes(), QString::fromUtf8(c.goods));
    // Renumbering must not give two classes the same key, because their children could then no
    // longer be told apart.
    EXPECT_EQ(rows(QStringLiteral("select count(distinct gc_key) from jxc_goodsclass")), rows(QStringLiteral("select count(*) from jxc_goodsclass")));
    resetTree();
  }
}

TEST_P(GoodsClassMoveTest, RefusalsLeaveTreeAndGoods) {
  struct Case {
    qint64 moved, target;
    MoveMode mode;
    const char* refusal;
  };
  // The root can neither be moved nor have siblings, and a class cannot go below itself, which
  // would cut its branch off from the root.
  const Case cases[] = {
      {3, 3, MoveMode::Under, "移动的类别不能与目标类别相同，请选择其他类别！"},
      {6, 1, MoveMode::NextSibling, "当前类别是最高级类别，不能出现同级别的类别！"},
      {6, 1, MoveMode::PreviousSibling, "当前类别是最高级类别，不能出现同级别的类别！"},
      {3, 5, MoveMode::Under, "不能将类别移动到它自己的下级类别中！"},
      {4, 5, MoveMode::NextSibling, "不能将类别移动到它自己的下级类别中！"},
      // 10 characters of A1a plus 7 of D pass the limit; A (4) and A1 (7) would not.
      {3, 8, MoveMode::Under, "类别‘A1a’ 层数移动之后超过底层，不能移动到下级类别！"},
      {1, 3, MoveMode::Under, "请选择类别！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    // One tree serves all the cases without a reset, because a refused move must leave it as it
    // was.
    EXPECT_EQ(gc::moveClass(c.moved, c.target, c.mode).refusal, QString::fromUtf8(c.refusal));
    EXPECT_EQ(treeRows(), kStartTree);
    EXPECT_EQ(goodsCodes(), kStartGoods);
  }
  // Sibling moves take no depth test: A1a lands beside D, two levels deeper than A would allow.
  EXPECT_TRUE(gc::moveClass(3, 8, MoveMode::NextSibling).moved());
  // A gets 1003101, the code after D's 1003100. A1 then becomes 1003101100 and A1a 1003101100100,
  // which is 13 characters.
  EXPECT_EQ(value(QStringLiteral("select gc_sn from jxc_goodsclass where gc_name='A1a'")), "1003101100100");
}

TEST_P(GoodsClassMoveTest, FailureMidwayLeavesEverything) {
  testing_support::injectTableFailure(QStringLiteral("jxc_goods"));
  // A move writes classes as well as goods, so an error on the goods table must also take back the
  // new keys, parents and codes.
  EXPECT_ANY_THROW(gc::moveClass(3, 6, MoveMode::NextSibling));
  testing_support::removeTableFailure(QStringLiteral("jxc_goods"));
  EXPECT_EQ(treeRows(), kStartTree);
  EXPECT_EQ(goodsCodes(), kStartGoods);
}

VERINTO_ENGINES(GoodsClassMoveTest);

}  // namespace
