// The check of a department return on both engines and both cost methods: the ledger rows
// that take part of an issue back, the stock they raise (a missing stock row made), the
// returned quantity on the issue line kept in its own unit, the income of the returned cost,
// FIFO give-backs and the return's own batch per base unit, the limits tested inside the
// check (over-return, two pending returns of one line, a cancelled issue), scrap documents
// that are only marked checked, and check then cancel leaving the books as they were.
#include <gtest/gtest.h>

#include "deptbooks.h"
#include "core/docactions.h"
#include "core/doccheck.h"
#include "core/documentkinds.h"
#include "db/datamodule.h"

using namespace testing_support;
using Status = docs::ActionResult::Status;

namespace deptreturn_check {
namespace {

const QString kScrew = QStringLiteral("30000001");
const QString kStore = QStringLiteral("100001");
const QString kOther = QStringLiteral("100009");  // a warehouse that never held the screws
const QString kDept = QStringLiteral("100002");   // 生产部

struct ReturnLine {
  qlonglong issueLine = 0;
  double qty = 0;     // in the issue line's unit
  double price = 0;   // cost per line unit
  double factor = 1;  // base units per line unit
};

class DeptReturnCheck : public deptbooks::DeptBooksTest {
 protected:
  void SetUp() override {
    DeptBooksTest::SetUp();
    if (IsSkipped()) return;
    addGoods(kScrew, QStringLiteral("螺丝"), 2);
    addWarehouse(kOther, QStringLiteral("备用仓"));
  }

  // Empty books under the cost method, holding `received` screws bought at 2.00.
  void startBooks(int method, bool negativeAllowed = false, double received = 100) {
    clearBooks();
    costing(method, negativeAllowed);
    receiveGoods(kScrew, QStringLiteral("2023-05-02"), received, 2);
  }

  // A checked issue of `qty` units of `factor` screws at `price` per unit; answers its number.
  QString issue(double qty, double price, double factor = 1, const QString& date = QStringLiteral("2023-05-08 10:00")) {
    const QString n = QStringLiteral("LY2305080000") + QString::number(++serial_);
    dm().execSql("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,g_zhxs,ly_zsl,ly_dj,ly_zje,dw_name,a_name,ly_flag,idck,"
                 "gl_djh2) values (?,?,?,?,?,?,?,'个','测试员',1,0,'')",
                 {n, kScrew, qty, factor, qty * factor, price, qty * price});
    dm().execSql("insert into jxc_bmlyd (gl_djh,ck_sn,de_sn,u_sn,a_name,ly_rq,ly_zje,ly_note,ly_status,ly_flag,"
                 "ly_checker,ly_chkrq) values (?,?,?,'100001','测试员',?,?,'领料',0,1,'','')",
                 {n, kStore, kDept, date, qty * price});
    cancelbooks::expectPosted(docs::runCheck(docs::kind("LY"), n));
    return n;
  }
  qlonglong lineOf(const QString& issueNumber) {
    return text("select id from jxc_bmlysp where gl_djh=? order by id limit 1", {issueNumber}).toLongLong();
  }

  // A return saved unchecked as the return screen saves it: lines copied from the issue line
  // with its consumption key, the header total negated.
  QString storeReturn(const std::vector<ReturnLine>& lines, const QString& prefix = QStringLiteral("LT"),
                      const QString& warehouse = kStore) {
    const QString n = prefix + QStringLiteral("2305090000") + QString::number(++serial_);
    double total = 0;
    for (const ReturnLine& l : lines) {
      dm().execSql("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,g_zhxs,ly_zsl,ly_dj,ly_zje,dw_name,a_name,ly_flag,"
                   "gl_djh2,id2,idck,ly_hhsl,ly_qxsl,t_ph) select ?,g_sn,?,?,?,?,?,dw_name,'测试员',-1,gl_djh,id,"
                   "coalesce(idck,0),0,0,'回' from jxc_bmlysp where id=?",
                   {n, l.qty, l.factor, l.qty * l.factor, l.price, l.qty * l.price, l.issueLine});
      total += l.qty * l.price;
    }
    dm().execSql("insert into jxc_bmlyd (gl_djh,ck_sn,de_sn,u_sn,a_name,ly_rq,ly_zje,ly_note,ly_status,ly_flag,"
                 "ly_checker,ly_chkrq) values (?,?,?,'100001','测试员','2023-05-09 11:00',?,'退料',0,-1,'','')",
                 {n, warehouse, kDept, -total});
    return n;
  }

  docs::ActionResult check(const QString& number) { return docs::runCheck(docs::kind("LT"), number); }

  double stockOf(const QString& warehouse = kStore, const char* column = "kc_sl") {
    return num(QStringLiteral("select %1 from jxc_kcsp where g_sn=? and ck_sn=?").arg(QLatin1String(column)),
               {kScrew, warehouse});
  }
  double returned(qlonglong issueLine) { return num("select ly_hhsl from jxc_bmlysp where id=?", {issueLine}); }

  int serial_ = 0;
};

// One return line as the table gives it, against an issue of screws received at 2.00.
struct PostCase {
  const char* name;
  int method;
  double issued, factor;  // the issue line: units of `factor` screws
  double back;            // units returned
  const char* warehouse;  // where the return goes
  double baseQty, total, recorded;
};

TEST_P(DeptReturnCheck, LinesTakeTheIssueBackAtTheirCostPerBaseUnit) {
  for (const PostCase& c : std::vector<PostCase>{
           {"3 at 2.00, moving average", 0, 10, 1, 3, "100001", 3, 6, 3},
           {"3 at 2.00, FIFO", 1, 10, 1, 3, "100001", 3, 6, 3},
           {"a carton of 12, moving average", 0, 2, 12, 1, "100001", 12, 24, 1},
           {"a carton of 12, FIFO", 1, 2, 12, 1, "100001", 12, 24, 1},
           {"into a warehouse without a stock row, moving average", 0, 10, 1, 3, "100009", 3, 6, 3},
           {"into a warehouse without a stock row, FIFO", 1, 10, 1, 3, "100009", 3, 6, 3},
       }) {
    SCOPED_TRACE(c.name);
    startBooks(c.method);
    const QString wh = QString::fromLatin1(c.warehouse);
    const QString is = issue(c.issued, 2 * c.factor, c.factor);
    const qlonglong line = lineOf(is);
    const bool hadRow = count("select count(*) from jxc_kcsp where g_sn=? and ck_sn=?", {kScrew, wh}) > 0;
    const double before = hadRow ? stockOf(wh) : 0, goodsBefore = num("select g_kc from jxc_goods where g_sn=?", {kScrew});
    const QString n = storeReturn({{line, c.back, 2 * c.factor, c.factor}}, QStringLiteral("LT"), wh);
    ASSERT_EQ(check(n).status, Status::Posted);

    EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=? and gl_flag='lt'", {n}), 1);
    EXPECT_NEAR(num("select gl_sl from jxc_goodslist where gl_djh=?", {n}), -c.baseQty, 1e-8);
    EXPECT_NEAR(num("select gl_zje from jxc_goodslist where gl_djh=?", {n}), -c.total, 1e-8);
    EXPECT_NEAR(num("select gl_dj from jxc_goodslist where gl_djh=?", {n}), 2, 1e-8) << "per base unit";
    EXPECT_EQ(text("select ghs_name from jxc_goodslist where gl_djh=?", {n}), "生产部");
    EXPECT_EQ(text("select id2 from jxc_goodslist where gl_djh=?", {n}).toLongLong(), line);
    EXPECT_NEAR(stockOf(wh), before + c.baseQty, 1e-8);
    EXPECT_NEAR(stockOf(wh, "kc_zsl"), before + c.baseQty, 1e-8);
    if (!hadRow) {
      EXPECT_NEAR(stockOf(wh, "kc_cbj"), 2, 1e-8);
    }
    EXPECT_NEAR(num("select g_kc from jxc_goods where g_sn=?", {kScrew}), goodsBefore + c.baseQty, 1e-8);
    // The issue line records the return in its own unit.
    EXPECT_NEAR(returned(line), c.recorded, 1e-8);
    EXPECT_NEAR(num("select fy_je from jxc_yyfy where gl_djh=?", {n}), c.total, 1e-8);
    EXPECT_EQ(text("select fy_note from jxc_yyfy where gl_djh=?", {n}), "退回单" + n + "成本收入");
    EXPECT_EQ(text("select fy_lx||'/'||fy_kmmc||'/'||fy_chk||'/'||fy_flag||'/'||de_sn from jxc_yyfy where gl_djh=?", {n}),
              "收入/现金/1/2/" + kDept);
    EXPECT_EQ(count("select count(*) from jxc_log where log_note=?", {QString("增加已审核部门退回单" + n + "，共1种商品")}),
              1);
    if (c.method == 1) {
      // The issue's pieces get the base quantity back; the return is a batch of its own.
      EXPECT_NEAR(num("select sum(gl_sysl) from jxc_cklist where gl_djh=?", {is}), c.issued * c.factor - c.baseQty,
                  1e-8);
      EXPECT_NEAR(num("select sum(gl_sl) from jxc_cklist where gl_djh=? and gl_flag='lt'", {n}), c.baseQty, 1e-8);
      EXPECT_NEAR(num("select gl_sl from jxc_rklist where gl_djh=? and gl_flag='lt'", {n}), c.baseQty, 1e-8);
      EXPECT_NEAR(num("select gl_dj from jxc_rklist where gl_djh=?", {n}), 2, 1e-8);
      EXPECT_EQ(text("select id2 from jxc_rklist where gl_djh=?", {n}),
                text("select id from jxc_bmlysp where gl_djh=?", {n}));
    } else {
      EXPECT_EQ(count("select count(*) from jxc_rklist where gl_djh=?", {n}) +
                    count("select count(*) from jxc_cklist where gl_djh=?", {n}),
                0);
    }
    expectSoundBooks();
    // Cancelled, the carton's return takes back just what it recorded.
    ASSERT_TRUE(cancelbooks::cancelConfirmed(docs::kind("LT"), n));
    EXPECT_NEAR(returned(line), 0, 1e-8);
    expectSoundBooks();
  }
}

// The limits hold inside the check: what checked returns took counts, and several lines or
// several pending returns of one issue line cannot together exceed it.
TEST_P(DeptReturnCheck, NoReturnExceedsItsIssueLine) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method);
    startBooks(method);
    const QString is = issue(10, 2);
    const qlonglong line = lineOf(is);
    ASSERT_EQ(check(storeReturn({{line, 4, 2}})).status, Status::Posted);
    const QString over = storeReturn({{line, 7, 2}});
    const QString books = booksSnapshot();
    const docs::ActionResult r = check(over);
    EXPECT_EQ(r.status, Status::Refused);
    EXPECT_EQ(r.message.toStdString(),
              QString("商品【" + kScrew + "】的退回数量超过领用单【" + is + "】的剩余数量，不能审核！").toStdString());
    EXPECT_EQ(booksSnapshot(), books) << "a refused check writes nothing";
    // Two pending returns of the remaining 6: the first passes, the second is refused.
    const QString first = storeReturn({{line, 6, 2}}), second = storeReturn({{line, 6, 2}});
    EXPECT_EQ(check(first).status, Status::Posted);
    EXPECT_EQ(check(second).status, Status::Refused);
    EXPECT_NEAR(returned(line), 10, 1e-8);
    // Two lines of one return that together exceed the line are refused as well.
    dm().execSql("delete from jxc_bmlyd where gl_djh in (?,?)", {over, second});
    dm().execSql("delete from jxc_bmlysp where gl_djh in (?,?)", {over, second});
    const QString is2 = issue(5, 2);
    const QString both = storeReturn({{lineOf(is2), 3, 2}, {lineOf(is2), 3, 2}});
    EXPECT_EQ(check(both).status, Status::Refused);
    expectSoundBooks();
  }
}

TEST_P(DeptReturnCheck, AReturnOfACancelledIssueIsRefused) {
  startBooks(0);
  const QString is = issue(10, 2);
  const QString n = storeReturn({{lineOf(is), 3, 2}});
  ASSERT_TRUE(cancelbooks::cancelConfirmed(docs::kind("LY"), is));
  const docs::ActionResult r = check(n);
  EXPECT_EQ(r.status, Status::Refused);
  EXPECT_EQ(r.message.toStdString(),
            QString("商品【" + kScrew + "】的领用单【" + is + "】不存在或未审核，不能审核退回单！").toStdString());
  EXPECT_EQ(text("select ly_status from jxc_bmlyd where gl_djh=?", {n}), "0");
  expectSoundBooks();
}

// A return whose handler, warehouse or line goods is gone is refused whole.
TEST_P(DeptReturnCheck, AReturnWhoseHandlerWarehouseOrGoodsIsGoneIsRefused) {
  startBooks(0);
  const qlonglong line = lineOf(issue(10, 2));
  for (const char* gone : {"update jxc_bmlyd set u_sn='999999' where gl_djh=?",
                           "update jxc_bmlyd set ck_sn='999999' where gl_djh=?",
                           "update jxc_bmlysp set g_sn='99999999' where gl_djh=?"}) {
    SCOPED_TRACE(gone);
    const QString n = storeReturn({{line, 3, 2}});
    dm().execSql(QString::fromUtf8(gone), {n});
    const QString books = booksSnapshot();
    EXPECT_EQ(check(n).status, Status::Refused);
    EXPECT_EQ(booksSnapshot(), books);
  }
}

// Under FIFO the return's batch, once drawn on by a later issue, stops its cancel whatever
// negative stock allows.
TEST_P(DeptReturnCheck, FifoCancelIsRefusedOnceTheReturnsBatchWasDrawnOn) {
  for (bool negative : {false, true}) {
    SCOPED_TRACE(negative);
    startBooks(1, negative, 10);
    const QString is = issue(10, 2);
    const QString n = storeReturn({{lineOf(is), 3, 2}});
    ASSERT_EQ(check(n).status, Status::Posted);
    issue(2, 2, 1, QStringLiteral("2023-05-10 10:00"));
    EXPECT_NEAR(num("select gl_sysl from jxc_rklist where gl_djh=?", {n}), 1, 1e-8);
    const docs::Prepared p = docs::prepareCancel(docs::kind("LT"), n);
    EXPECT_TRUE(p.refused());
    EXPECT_TRUE(p.questions.isEmpty() || p.questions.size() == 1);  // only the confirmation may come first
    EXPECT_EQ(text("select ly_status from jxc_bmlyd where gl_djh=?", {n}), "1");
  }
}

// A scrap document is only marked checked.
TEST_P(DeptReturnCheck, AScrapDocumentIsOnlyMarkedChecked) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method);
    startBooks(method);
    const qlonglong line = lineOf(issue(10, 2));
    const QString n = storeReturn({{line, 3, 2}}, QStringLiteral("LF"));
    const checkfix::Snapshot before = checkfix::snapshotAll();
    ASSERT_EQ(check(n).status, Status::Posted);
    EXPECT_EQ(text("select ly_status||'/'||ly_checker||'/'||ly_chkrq from jxc_bmlyd where gl_djh=?", {n}),
              "1/测试员/2023-05-12");
    EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=?", {n}), 0);
    EXPECT_EQ(count("select count(*) from jxc_yyfy where gl_djh=?", {n}), 0);
    EXPECT_NEAR(returned(line), 0, 1e-8);
    EXPECT_NEAR(stockOf(), 90, 1e-8);
    EXPECT_TRUE(cancelbooks::cancelConfirmed(docs::kind("LT"), n));
    EXPECT_EQ(checkfix::describeDifferences(before, checkfix::snapshotAll()).toStdString(), "");
  }
}

// Two operators' scrap documents under one number: the check moves one of them to a fresh
// scrap number, never to a return number.
TEST_P(DeptReturnCheck, AScrapNamesakeMovesToAScrapNumber) {
  startBooks(0);
  const qlonglong line = lineOf(issue(10, 2));
  const QString n = storeReturn({{line, 3, 2}}, QStringLiteral("LF"));
  dm().execSql("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,g_zhxs,ly_zsl,ly_dj,ly_zje,dw_name,a_name,ly_flag,gl_djh2,id2,"
               "idck,ly_hhsl,ly_qxsl,t_ph) select gl_djh,g_sn,ly_sl,g_zhxs,ly_zsl,ly_dj,ly_zje,dw_name,'乙',ly_flag,"
               "gl_djh2,id2,idck,0,0,t_ph from jxc_bmlysp where gl_djh=?",
               {n});
  dm().execSql("insert into jxc_bmlyd (gl_djh,ck_sn,de_sn,u_sn,a_name,ly_rq,ly_zje,ly_note,ly_status,ly_flag,ly_checker,"
               "ly_chkrq) select gl_djh,ck_sn,de_sn,u_sn,'乙',ly_rq,ly_zje,ly_note,0,ly_flag,'','' from jxc_bmlyd where "
               "gl_djh=?",
               {n});
  check(n);
  EXPECT_EQ(count("select count(*) from jxc_bmlyd where gl_djh like 'LT%'"), 0);
  EXPECT_EQ(count("select count(*) from jxc_bmlysp where gl_djh like 'LT%'"), 0);
  EXPECT_EQ(count("select count(distinct gl_djh) from jxc_bmlyd where gl_djh like 'LF%'"), 2);
}

// A second check does nothing; check then cancel leaves every table as it was.
TEST_P(DeptReturnCheck, CheckTwiceThenCancelLeavesTheBooksAsTheyWere) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method);
    startBooks(method);
    const QString is = issue(10, 2);
    const QString is2 = issue(2, 24, 12);
    const QString n = storeReturn({{lineOf(is), 3, 2}, {lineOf(is2), 1, 24, 12}});
    expectCheckTwiceThenCancel(docs::kind("LT"), n);
  }
}

VERINTO_ENGINES(DeptReturnCheck);

}  // namespace
}  // namespace deptreturn_check
