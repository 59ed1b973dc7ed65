// The check of a department issue on both engines and both cost methods: the ledger rows at
// the lines' cost per base unit, the stock it lowers (a missing stock row made negative), the
// expense of its total cost, the stock guard in base quantities, FIFO batches (the line's own
// first, then the oldest, every piece at the line's cost per base unit), a second check that
// does nothing, and check then cancel leaving the books as they were (the stock row the check
// made for unstocked goods removed).
#include <gtest/gtest.h>

#include "deptbooks.h"
#include "core/docactions.h"
#include "core/doccheck.h"
#include "core/documentkinds.h"
#include "db/datamodule.h"

using namespace testing_support;
using Status = docs::ActionResult::Status;

namespace {

const QString kScrew = QStringLiteral("30000001");
const QString kNew = QStringLiteral("30000002");  // never received: no stock row, no batch
const QString kStore = QStringLiteral("100001");
const QString kDept = QStringLiteral("100002");   // 生产部

struct IssueLine {
  QString goods;
  double qty = 0;     // in the line's unit
  double price = 0;   // cost per line unit
  double factor = 1;  // base units per line unit
  QString batchDoc = {};
  qlonglong batchKey = 0;
};

class DeptIssueCheck : public deptbooks::DeptBooksTest {
 protected:
  void SetUp() override {
    DeptBooksTest::SetUp();
    if (IsSkipped()) return;
    addGoods(kScrew, QStringLiteral("螺丝"), 10);
    addGoods(kNew, QStringLiteral("新料"), 7);
  }

  // A checked purchase receipt of the screws: `qty` at `price`.
  QString receive(const QString& date, double qty, double price) { return receiveGoods(kScrew, date, qty, price); }

  // An issue saved unchecked as the issue screen saves it.
  QString storeIssue(const std::vector<IssueLine>& lines, const QString& date = QStringLiteral("2023-05-08 10:00")) {
    const QString n = QStringLiteral("LY2305080000") + QString::number(++serial_);
    double total = 0;
    for (const IssueLine& l : lines) {
      dm().execSql("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,g_zhxs,ly_zsl,ly_dj,ly_zje,dw_name,a_name,ly_flag,"
                   "gl_djh2,idck,t_ph) values (?,?,?,?,?,?,?,'个','测试员',1,?,?,'备')",
                   {n, l.goods, l.qty, l.factor, l.qty * l.factor, l.price, l.qty * l.price, l.batchDoc, l.batchKey});
      total += l.qty * l.price;
    }
    dm().execSql("insert into jxc_bmlyd (gl_djh,ck_sn,de_sn,u_sn,a_name,ly_rq,ly_zje,ly_note,ly_status,ly_flag,"
                 "ly_checker,ly_chkrq) values (?,?,?,'100001','测试员',?,?,'领料',0,1,'','')",
                 {n, kStore, kDept, date, total});
    return n;
  }

  docs::ActionResult check(const QString& number, bool acceptShortage = false) {
    const docs::DocumentKind& k = docs::kind("LY");
    const docs::Prepared p = docs::prepareCheck(k, number);
    return docs::runCheck(k, number, {acceptShortage ? p.questions : QStringList{}});
  }

  double stockOf(const QString& goods, const char* column = "kc_sl") {
    return num(QStringLiteral("select %1 from jxc_kcsp where g_sn=? and ck_sn=?").arg(QLatin1String(column)),
               {goods, kStore});
  }

  int serial_ = 0;
};

// One line, as the table gives it, checked on an account set holding 100 screws at 10.
struct PostCase {
  const char* name;
  int method;
  IssueLine line;
  double baseQty, baseCost, total;
};

TEST_P(DeptIssueCheck, LinesPostAtTheirCostPerBaseUnit) {
  for (const PostCase& c : std::vector<PostCase>{
           {"3 at 10, moving average", 0, {kScrew, 3, 10}, 3, 10, 30},
           {"3 at 10, FIFO", 1, {kScrew, 3, 10}, 3, 10, 30},
           {"2 cartons of 12 at 120, moving average", 0, {kScrew, 2, 120, 12}, 24, 10, 240},
           {"2 cartons of 12 at 120, FIFO", 1, {kScrew, 2, 120, 12}, 24, 10, 240},
       }) {
    SCOPED_TRACE(c.name);
    clearBooks();
    costing(c.method, false);
    receive("2023-05-02", 100, 10);
    const double before = stockOf(kScrew), goodsBefore = num("select g_kc from jxc_goods where g_sn=?", {kScrew});
    const QString n = storeIssue({c.line});
    ASSERT_EQ(check(n).status, Status::Posted);

    EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=? and gl_flag='ly'", {n}), 1);
    EXPECT_NEAR(num("select gl_sl from jxc_goodslist where gl_djh=?", {n}), c.baseQty, 1e-8);
    EXPECT_NEAR(num("select gl_dj from jxc_goodslist where gl_djh=?", {n}), c.baseCost, 1e-8);
    EXPECT_NEAR(num("select gl_zje from jxc_goodslist where gl_djh=?", {n}), c.total, 1e-8);
    EXPECT_EQ(text("select ghs_sn from jxc_goodslist where gl_djh=?", {n}), kDept);
    EXPECT_EQ(text("select ghs_name from jxc_goodslist where gl_djh=?", {n}), "生产部");
    EXPECT_EQ(text("select gl_bz from jxc_goodslist where gl_djh=?", {n}), "备");
    EXPECT_EQ(text("select gl_note from jxc_goodslist where gl_djh=?", {n}), "领料");
    EXPECT_NEAR(stockOf(kScrew), before - c.baseQty, 1e-8);
    EXPECT_NEAR(stockOf(kScrew, "kc_zsl"), before - c.baseQty, 1e-8);
    EXPECT_NEAR(num("select g_kc from jxc_goods where g_sn=?", {kScrew}), goodsBefore - c.baseQty, 1e-8);
    // The line is its own key for returns; nothing returned or written off yet.
    EXPECT_EQ(count("select count(*) from jxc_bmlysp where gl_djh=? and id2=id and ly_hhsl=0 and ly_qxsl=0", {n}), 1);
    // The total cost is a checked expense of the department.
    EXPECT_NEAR(num("select fy_je from jxc_yyfy where gl_djh=?", {n}), -c.total, 1e-8);
    EXPECT_EQ(text("select fy_note from jxc_yyfy where gl_djh=?", {n}), "领用单" + n + "成本支出");
    EXPECT_EQ(text("select fy_kmmc||'/'||fy_chk||'/'||fy_flag||'/'||de_sn from jxc_yyfy where gl_djh=?", {n}),
              "现金/1/1/" + kDept);
    EXPECT_EQ(text("select ly_checker||'/'||ly_chkrq||'/'||ly_status from jxc_bmlyd where gl_djh=?", {n}),
              "测试员/2023-05-12/1");
    EXPECT_EQ(count("select count(*) from jxc_log where log_note=?",
                    {QString("增加已审核部门领用单" + n + "，共1种商品")}),
              1);
    if (c.method == 1) {
      EXPECT_NEAR(num("select sum(gl_sl) from jxc_cklist where gl_djh=?", {n}), c.baseQty, 1e-8);
      EXPECT_NEAR(num("select max(gl_cbj) from jxc_cklist where gl_djh=?", {n}), 10, 1e-8) << "per base unit";
    }
    expectSoundBooks();
  }
}

// The guard compares base quantities: 2 cartons of 12 against 20 in stock is short; so is a
// goods the warehouse never held.
struct GuardCase {
  const char* name;
  int method;
  bool negativeAllowed;
  IssueLine line;
  const char* message;
};

TEST_P(DeptIssueCheck, GuardTestsBaseQuantitiesAndUnstockedGoods) {
  const QString shortMa = "该单据中至少一种商品库存不足，\r\n\r\n“";
  const QString shortFifo = "该单据中至少一种商品库存批次不足，\r\n\r\n“";
  for (const GuardCase& c : std::vector<GuardCase>{
           {"cartons, moving average, refused", 0, false, {kScrew, 2, 120, 12}, "”：不能领用！"},
           {"cartons, FIFO, refused", 1, false, {kScrew, 2, 120, 12}, "”：不能出库！"},
           {"cartons, moving average, asked", 0, true, {kScrew, 2, 120, 12}, "”：领用将会出现负库存，是否继续？"},
           {"cartons, FIFO, asked", 1, true, {kScrew, 2, 120, 12}, "”：出库将会出现负库存，是否继续？"},
           {"no stock row, moving average, refused", 0, false, {kNew, 1, 7}, "”：不能领用！"},
           {"no batch, FIFO, refused", 1, false, {kNew, 1, 7}, "”：不能出库！"},
           {"no stock row, moving average, asked", 0, true, {kNew, 1, 7}, "”：领用将会出现负库存，是否继续？"},
           {"no batch, FIFO, asked", 1, true, {kNew, 1, 7}, "”：出库将会出现负库存，是否继续？"},
       }) {
    SCOPED_TRACE(c.name);
    clearBooks();
    costing(c.method, c.negativeAllowed);
    receive("2023-05-02", 20, 10);
    const QString n = storeIssue({c.line});
    // The goods by its name and code.
    const QString named = (c.line.goods == kScrew ? QStringLiteral("螺丝（") : QStringLiteral("新料（")) + c.line.goods +
                          QStringLiteral("）");
    const QString expected = (c.method == 1 ? shortFifo : shortMa) + named + QString::fromUtf8(c.message);
    const docs::Prepared p = docs::prepareCheck(docs::kind("LY"), n);
    if (c.negativeAllowed) {
      EXPECT_EQ(p.questions, QStringList{expected});
    } else {
      EXPECT_EQ(p.refusal, expected);
    }
    const QString books = booksSnapshot();
    const docs::ActionResult refused = check(n);
    EXPECT_EQ(refused.status, Status::Refused);
    EXPECT_EQ(refused.message, expected);
    EXPECT_EQ(booksSnapshot(), books) << "a refused check writes nothing";
    EXPECT_EQ(text("select ly_status from jxc_bmlyd where gl_djh=?", {n}), "0");
    if (c.negativeAllowed) {
      ASSERT_EQ(check(n, true).status, Status::Posted);
      if (c.line.goods == kNew) {
        // The goods' stock row is made with the negative quantity at the line's cost; under
        // the moving average the walk then leaves its average where it ends.
        EXPECT_NEAR(stockOf(kNew), -1, 1e-8);
        EXPECT_NEAR(stockOf(kNew, "kc_cbj"),
                    c.method == 0 ? num("select gl_pjjj from jxc_goodslist where g_sn=? order by id desc limit 1", {kNew})
                                  : 7,
                    1e-8);
      }
      if (c.method == 0) {
        expectSoundBooks();
      } else {
        // What no batch covers is recorded as a shortfall piece at the line's cost per base unit.
        const double over = c.line.goods == kNew ? 1 : 4;
        EXPECT_NEAR(num("select sum(gl_sl) from jxc_cklist where gl_djh=? and coalesce(gl_djh2,'')=''", {n}), over, 1e-8);
        EXPECT_NEAR(num("select max(gl_cbj) from jxc_cklist where gl_djh=?", {n}), c.line.goods == kNew ? 7 : 10, 1e-8);
      }
    }
  }
}

// Under FIFO a line takes its own batch up to what it holds and the rest oldest first (a line of
// 6 naming a batch of 4: its 4 and 2 of the oldest), and a line naming none the oldest; every piece carries its batch's cost,
// whatever the line's price, and the row and the department's expense their sum.
TEST_P(DeptIssueCheck, FifoTakesTheLinesOwnBatchFirstThenTheOldest) {
  costing(1, false);
  const QString oldest = receive("2023-05-01", 5, 8);
  const QString own = receive("2023-05-03", 4, 9);
  const qlonglong ownKey = text("select id2 from jxc_rklist where gl_djh=?", {own}).toLongLong();
  const QString beyond = storeIssue({{kScrew, 6, 10, 1, own, ownKey}});
  ASSERT_EQ(check(beyond).status, Status::Posted);
  EXPECT_NEAR(num("select sum(gl_sl) from jxc_cklist where gl_djh=? and gl_djh2=?", {beyond, own}), 4, 1e-8);
  EXPECT_NEAR(num("select sum(gl_sl) from jxc_cklist where gl_djh=? and gl_djh2=?", {beyond, oldest}), 2, 1e-8);
  EXPECT_NEAR(num("select sum(gl_zcb) from jxc_cklist where gl_djh=?", {beyond}), 4 * 9 + 2 * 8, 1e-8);
  const docs::Prepared undo = docs::prepareCancel(docs::kind("LY"), beyond);
  ASSERT_TRUE(docs::runCancel(docs::kind("LY"), beyond, {.accepted = undo.questions}).cancelled());
  dm().execSql("delete from jxc_bmlysp where gl_djh=?", {beyond});
  dm().execSql("delete from jxc_bmlyd where gl_djh=?", {beyond});
  const QString n = storeIssue({{kScrew, 4, 10, 1, own, ownKey}, {kScrew, 2, 10}});
  ASSERT_EQ(check(n).status, Status::Posted);
  EXPECT_NEAR(num("select gl_sysl from jxc_rklist where gl_djh=?", {own}), 0, 1e-8);
  EXPECT_NEAR(num("select gl_sysl from jxc_rklist where gl_djh=?", {oldest}), 3, 1e-8);
  EXPECT_NEAR(num("select gl_sl from jxc_cklist where gl_djh=? and gl_djh2=?", {n, own}), 4, 1e-8);
  EXPECT_NEAR(num("select gl_sl from jxc_cklist where gl_djh=? and gl_djh2=?", {n, oldest}), 2, 1e-8);
  EXPECT_NEAR(num("select gl_cbj from jxc_cklist where gl_djh=? and gl_djh2=?", {n, own}), 9, 1e-8);
  EXPECT_NEAR(num("select gl_cbj from jxc_cklist where gl_djh=? and gl_djh2=?", {n, oldest}), 8, 1e-8);
  EXPECT_NEAR(num("select sum(gl_zcb) from jxc_goodslist where gl_djh=? and gl_flag='ly'", {n}), 52, 1e-8);
  EXPECT_NEAR(num("select sum(gl_zje) from jxc_goodslist where gl_djh=? and gl_flag='ly'", {n}), 52, 1e-8);
  EXPECT_NEAR(num("select sum(fy_je) from jxc_yyfy where gl_djh=?", {n}), -52, 1e-8);
  expectSoundBooks();
}

// A second check does nothing; check then cancel leaves every table as it was, on both cost
// methods.
TEST_P(DeptIssueCheck, CheckTwiceThenCancelLeavesTheBooksAsTheyWere) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method);
    clearBooks();
    costing(method, false);
    receive("2023-05-02", 50, 10);
    const QString n = storeIssue({{kScrew, 3, 10}, {kScrew, 1, 120, 12}});
    dm().execSql("update jxc_bmlysp set id2=id,ly_hhsl=0,ly_qxsl=0,idck=case when ? = 1 then -1*id else 0 end "
                 "where gl_djh=?",
                 {method, n});
    expectCheckTwiceThenCancel(docs::kind("LY"), n);
  }
}

// The check of goods the warehouse never held makes its stock row; the cancel takes that row
// away again, on both cost methods.
TEST_P(DeptIssueCheck, CancelRemovesTheStockRowTheCheckMade) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method);
    clearBooks();
    costing(method, true);
    receive("2023-05-02", 50, 10);
    const QString n = storeIssue({{kNew, 2, 7}, {kScrew, 3, 10}});
    ASSERT_EQ(count("select count(*) from jxc_kcsp where g_sn=?", {kNew}), 0);
    ASSERT_EQ(check(n, true).status, Status::Posted);
    EXPECT_NEAR(stockOf(kNew), -2, 1e-8);
    EXPECT_TRUE(cancelbooks::cancelConfirmed(docs::kind("LY"), n));
    EXPECT_EQ(count("select count(*) from jxc_kcsp where g_sn=?", {kNew}), 0);
    EXPECT_EQ(count("select count(*) from jxc_kcsp where g_sn=? and ck_sn=?", {kScrew, kStore}), 1);
    EXPECT_NEAR(stockOf(kScrew), 50, 1e-8);
    expectSoundBooks();
  }
}

// A header whose handler or warehouse is gone is refused, and nothing is written.
TEST_P(DeptIssueCheck, AHeaderWhoseHandlerOrWarehouseIsGoneIsRefused) {
  // Negative stock allowed and the shortage accepted: a warehouse that is gone holds nothing.
  costing(0, true);
  receive("2023-05-02", 50, 10);
  for (const char* gone : {"update jxc_bmlyd set u_sn='999999' where gl_djh=?",
                           "update jxc_bmlyd set ck_sn='999999' where gl_djh=?"}) {
    SCOPED_TRACE(gone);
    const QString n = storeIssue({{kScrew, 3, 10}});
    dm().execSql(QString::fromUtf8(gone), {n});
    const QString books = booksSnapshot();
    const docs::ActionResult r = check(n, true);
    EXPECT_EQ(r.status, Status::Refused);
    EXPECT_EQ(r.message.toStdString(), QString("单据" + n + "的经办人或仓库不存在，不能审核！").toStdString());
    EXPECT_EQ(booksSnapshot(), books);
  }
}

// A line whose goods is gone, or whose unit has no factor, is refused after the header's
// own refusal (all read in one statement), and nothing is written.
TEST_P(DeptIssueCheck, ALineWhoseGoodsIsGoneOrHasNoFactorIsRefusedAfterTheHeader) {
  costing(0, true);
  receive("2023-05-02", 50, 10);
  struct Case {
    std::vector<const char*> changes;
    QString message;  // %1: the issue's number
  };
  const QString noFactor = QStringLiteral("商品“螺丝”的单位换算系数为0，无法换算基本单位单价，不能审核！");
  for (const Case& c :
       {Case{{"update jxc_bmlysp set g_sn='99999999' where gl_djh=?"}, "单据中的商品“99999999”不存在，不能审核！"},
        Case{{"update jxc_bmlysp set g_zhxs=0 where gl_djh=?"}, noFactor},
        Case{{"update jxc_bmlysp set g_zhxs=0 where gl_djh=?", "update jxc_bmlysp set g_sn='99999999' where gl_djh=?"},
             "单据中的商品“99999999”不存在，不能审核！"},
        Case{{"update jxc_bmlysp set g_zhxs=0 where gl_djh=?", "update jxc_bmlyd set u_sn='999999' where gl_djh=?"},
             "单据%1的经办人或仓库不存在，不能审核！"}}) {
    SCOPED_TRACE(c.message.toStdString());
    const QString n = storeIssue({{kScrew, 3, 10}});
    for (const char* change : c.changes) dm().execSql(QString::fromUtf8(change), {n});
    const QString books = booksSnapshot();
    const docs::ActionResult r = check(n, true);
    EXPECT_EQ(r.status, Status::Refused);
    EXPECT_EQ(r.message, c.message.contains(QStringLiteral("%1")) ? c.message.arg(n) : c.message);
    EXPECT_EQ(booksSnapshot(), books);
  }
}

VERINTO_ENGINES(DeptIssueCheck);

}  // namespace
