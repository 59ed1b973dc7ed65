// The check of a production receipt and of a production return on both engines and both
// cost methods: one "sc" (or negative "st") ledger row per line with the department as
// partner, the stock it raises or lowers (a missing stock row made at the unit cost), the
// goods' average over all warehouses, FIFO batches keyed by the ledger rows and a return's
// consumptions of them, the return's shortage test, the log line, the refusal of a document
// whose master rows are gone, a failure at any statement leaving nothing, and check then
// cancel leaving the books as they were.
#include <gtest/gtest.h>

#include "cancelbooks.h"
#include "core/bookssql.h"
#include "core/docactions.h"
#include "core/doccheck.h"
#include "core/documentkinds.h"
#include "db/database.h"
#include "db/datamodule.h"

using namespace testing_support;
using Status = docs::ActionResult::Status;

namespace production_check_tests {

const QString kBolt = QStringLiteral("31000001");
const QString kNew = QStringLiteral("31000002");  // never received: no stock row anywhere
const QString kStore = QStringLiteral("100001");
const QString kOther = QStringLiteral("100002");
const QString kDept = QStringLiteral("100002");  // 生产部

struct ReceiptLine {
  QString goods;
  double qty = 0, price = 0;
};

class ProductionCheck : public BooksTest {
 public:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped()) return;
    platform::clock::fix(QDateTime(QDate(2023, 5, 12), QTime(9, 0)));
    addGoods(kBolt, QStringLiteral("螺栓"), 10, 10);
    addGoods(kNew, QStringLiteral("新品"), 7, 6);
  }
  void TearDown() override {
    platform::clock::release();
    BooksTest::TearDown();
  }

  void clearBooks() {
    for (const char* t : {"jxc_goodslist", "jxc_kcsp", "jxc_rklist", "jxc_cklist", "jxc_jhd", "jxc_jhsp", "jxc_scrkd",
                          "jxc_scrksp", "jxc_ysyfk", "jxc_xjyh", "jxc_fpdjb", "jxc_log"})
      dm().execSql(QStringLiteral("delete from ") + QLatin1String(t));
    dm().execSql("update jxc_goods set g_kc=0,g_pjjj=6 where g_sn=?", {kNew});
    dm().execSql("update jxc_goods set g_kc=0,g_pjjj=10 where g_sn=?", {kBolt});
  }

  QString receive(const QString& date, double qty, double price, const QString& warehouse = kStore) {
    DocHeader h;
    h.date = date;
    h.warehouse = warehouse;
    const QString n = storePurchaseReceipt(h, {{kBolt, qty, price}});
    cancelbooks::expectPosted(checkPurchaseReceipt(n));
    return n;
  }

  // A receipt saved unchecked as the production receipt screen saves it.
  // With `flag` -1 a return, its lines naming the receipt batch `batchNumber`/`batchKey`.
  QString storeReceipt(const std::vector<ReceiptLine>& lines, const QString& date = QStringLiteral("2023-05-08 10:00"),
                       int flag = 1, const QString& batchNumber = {}, qlonglong batchKey = 0) {
    const QString n = QString(flag > 0 ? "SC" : "ST") + QStringLiteral("2305080000") + QString::number(++serial_);
    double total = 0;
    for (const ReceiptLine& l : lines) {
      dm().execSql("insert into jxc_scrksp (gl_djh,g_sn,sc_sl,sc_dj,sc_zje,sc_flag,sc_bz,a_name,gl_djh2,idck) values "
                   "(?,?,?,?,?,?,'批次A','测试员',?,?)",
                   {n, l.goods, l.qty, l.price, l.qty * l.price, flag, batchNumber, batchKey});
      total += l.qty * l.price;
    }
    // A return's header stores minus its total.
    dm().execSql("insert into jxc_scrkd (gl_djh,ghs_sn,de_sn,ck_sn,sc_rq,sc_flag,sc_yfje,sc_sfje,sc_status,sc_checker,"
                 "sc_chkrq,u_sn,sc_note,a_name) values (?,'',?,?,?,?,?,?,0,'','','100001','成品',?)",
                 {n, kDept, kStore, date, flag, flag * total, flag * total, QStringLiteral("测试员")});
    return n;
  }
  QString storeReturn(const std::vector<ReceiptLine>& lines, const QString& batchNumber = {}, qlonglong batchKey = 0) {
    return storeReceipt(lines, QStringLiteral("2023-05-10 11:00"), -1, batchNumber, batchKey);
  }
  // A receipt of bolts, checked.
  QString made(double qty, double price, const QString& date = QStringLiteral("2023-05-08 10:00")) {
    const QString n = storeReceipt({{kBolt, qty, price}}, date);
    cancelbooks::expectPosted(check(n));
    return n;
  }

  docs::ActionResult check(const QString& number) { return docs::runCheck(*docs::kindByPrefix(number.left(2)), number); }

  void expectSoundBooks() {
    const QStringList v = booksViolations();
    EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();
  }
  double stockOf(const QString& goods, const char* column = "kc_sl", const QString& warehouse = kStore) {
    return num(QStringLiteral("select %1 from jxc_kcsp where g_sn=? and ck_sn=?").arg(QLatin1String(column)),
               {goods, warehouse});
  }
  double average(const QString& goods) { return num("select g_pjjj from jxc_goods where g_sn=?", {goods}); }

  int serial_ = 0;
};

// Each case starts from empty books, receives what it says, checks one receipt and compares.
struct PostCase {
  const char* name;
  int method;
  std::function<void(ProductionCheck&)> before;
  std::vector<ReceiptLine> lines;
  double stock;        // the bolts' (or the new goods') stock row afterwards
  double stockCost;    // its average cost
  double goodsAverage; // the goods' average over all warehouses
};

TEST_P(ProductionCheck, LinesComeInAtTheirOwnCost) {
  const std::vector<PostCase> cases{
      {"no stock row: made at the unit cost", 0, {}, {{kNew, 4, 9}}, 4, 9, 9},
      {"no stock row, FIFO", 1, {}, {{kNew, 4, 9}}, 4, 9, 9},
      {"stock at 10, 10 more at 13", 0, [](ProductionCheck& t) { t.receive("2023-05-02", 10, 10); },
       {{kBolt, 10, 13}}, 20, 11.5, 11.5},
      {"two lines of one goods", 0, [](ProductionCheck& t) { t.receive("2023-05-02", 10, 10); },
       {{kBolt, 5, 12}, {kBolt, 5, 14}}, 20, 11.5, 11.5},
      {"two lines of one goods, FIFO", 1, [](ProductionCheck& t) { t.receive("2023-05-02", 10, 10); },
       {{kBolt, 5, 12}, {kBolt, 5, 14}}, 20, 11.5, 11.5},
      {"no book quantity anywhere: the unit cost", 0,
       [](ProductionCheck& t) {
         // 5 bolts here and -5 in the other warehouse: the goods hold nothing on the books.
         t.receive("2023-05-02", 5, 10);
         dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_zcb,kc_xssl) values (?,?,-9,-9,10,-90,0)",
                      {kBolt, kOther});
       },
       {{kBolt, 4, 20}}, 9, 130.0 / 9, 20},
      {"negative stock before", 0,
       [](ProductionCheck& t) {
         // 2 received at 10, 4 sold with negative stock allowed: -2 on the books.
         setSetting("cs_kc", 1);
         t.receive("2023-05-02", 2, 10);
         DocHeader s;
         s.date = "2023-05-03";
         cancelbooks::expectPosted(checkSale(storeSale(s, {{kBolt, 4, 15}}), true));
       },
       {{kBolt, 6, 12}}, 4, 11.5, 11.5},  // as the walk values stock that was below zero
  };
  for (const PostCase& c : cases) {
    SCOPED_TRACE(c.name);
    clearBooks();
    setSetting("cs_cs032", c.method);
    if (c.before) c.before(*this);
    const QString goods = c.lines.front().goods;
    const double goodsStockBefore = num("select g_kc from jxc_goods where g_sn=?", {goods});
    const QString n = storeReceipt(c.lines);
    ASSERT_EQ(check(n).status, Status::Posted);

    ASSERT_EQ(count("select count(*) from jxc_goodslist where gl_djh=? and gl_flag='sc'", {n}),
              static_cast<int>(c.lines.size()));
    const books::Rows rows = books::select(
        QStringLiteral("select gl_sl,gl_dj,gl_zje,ghs_sn,ghs_name,gl_pjjj,gl_bz,gl_note,u_name,gl_kdrq,gl_checker,"
                       "gl_chkrq,id from jxc_goodslist where gl_djh=? order by id"),
        {n});
    double qty = 0;
    for (int i = 0; i < rows.size(); ++i) {
      EXPECT_NEAR(rows.num(i, 0), c.lines[i].qty, 1e-8);
      EXPECT_NEAR(rows.num(i, 1), c.lines[i].price, 1e-8);
      EXPECT_NEAR(rows.num(i, 2), c.lines[i].qty * c.lines[i].price, 1e-8);
      EXPECT_EQ(rows.str(i, 3), kDept);
      EXPECT_EQ(rows.str(i, 4), "生产部");
      EXPECT_EQ(rows.str(i, 6), "批次A");
      EXPECT_EQ(rows.str(i, 7), "成品");
      EXPECT_EQ(rows.str(i, 9), "2023-05-08 10:00");
      EXPECT_EQ(rows.str(i, 10) + "/" + rows.str(i, 11), "测试员/2023-05-12");
      qty += c.lines[i].qty;
    }
    EXPECT_NEAR(stockOf(goods), c.stock, 1e-8);
    EXPECT_NEAR(stockOf(goods, "kc_zsl"), c.stock, 1e-8);
    EXPECT_NEAR(stockOf(goods, "kc_cbj"), c.stockCost, 0.006);
    EXPECT_NEAR(average(goods), c.goodsAverage, 0.006);
    EXPECT_NEAR(num("select g_kc from jxc_goods where g_sn=?", {goods}), goodsStockBefore + qty, 1e-8);
    EXPECT_EQ(text("select sc_checker||'/'||sc_chkrq||'/'||sc_status from jxc_scrkd where gl_djh=?", {n}),
              "测试员/2023-05-12/1");
    EXPECT_EQ(count("select count(*) from jxc_log where log_note=?",
                    {QString("增加生产加入库商品" + n + "，共" + QString::number(c.lines.size()) + "种商品")}),
              1);
    if (c.method == 1) {
      // One open batch per ledger row, keyed by the row.
      EXPECT_EQ(count("select count(*) from jxc_rklist a join jxc_goodslist b on a.id2=b.id where a.gl_djh=? and "
                      "a.gl_flag='sc' and a.gl_sysl=a.gl_sl and a.gl_sl=b.gl_sl and a.gl_kdrq='2023-05-08' and "
                      "a.gl_dj=b.gl_dj and a.ck_sn=?",
                      {n, kStore}),
                static_cast<int>(c.lines.size()));
    } else {
      EXPECT_EQ(count("select count(*) from jxc_rklist where gl_djh=?", {n}), 0);
    }
    EXPECT_EQ(count("select count(*) from jxc_ysyfk where gl_djh=?", {n}) +
                  count("select count(*) from jxc_xjyh where gl_djh=?", {n}),
              0)
        << "a receipt moves no money";
    if (QString::fromUtf8(c.name).startsWith("no book quantity"))
      continue;  // hand-made stock rows stand outside the ledger
    expectSoundBooks();
  }
}

// A second check does nothing; check then cancel leaves every table as it was; checked again
// after the cancel, FIFO makes the batches afresh.
TEST_P(ProductionCheck, CheckTwiceCancelAndCheckAgain) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method);
    clearBooks();
    setSetting("cs_cs032", method);
    receive("2023-05-02", 10, 10);
    const QString n = storeReceipt({{kBolt, 3, 12}, {kBolt, 2, 9}});
    const checkfix::Snapshot before = checkfix::snapshotAll();
    ASSERT_EQ(check(n).status, Status::Posted);
    expectSoundBooks();
    const checkfix::Snapshot checked = checkfix::snapshotAll();
    EXPECT_EQ(check(n).status, Status::AlreadyChecked);
    EXPECT_EQ(checkfix::describeDifferences(checked, checkfix::snapshotAll()).toStdString(), "");
    EXPECT_TRUE(cancelbooks::cancelConfirmed(docs::kind("SC"), n));
    EXPECT_EQ(checkfix::describeDifferences(before, checkfix::snapshotAll()).toStdString(), "");
    ASSERT_EQ(check(n).status, Status::Posted);
    EXPECT_EQ(count("select count(*) from jxc_rklist where gl_djh=?", {n}), method == 1 ? 2 : 0);
    EXPECT_EQ(count("select count(*) from jxc_rklist a join jxc_goodslist b on a.id2=b.id where a.gl_djh=?", {n}),
              method == 1 ? 2 : 0)
        << "the new batches name the new ledger rows";
    expectSoundBooks();
  }
}

// A receipt or return whose handler, warehouse or department is gone, or a line whose goods is
// gone, is refused, and nothing is written.
TEST_P(ProductionCheck, MissingMasterRowsRefuseTheCheck) {
  struct Gone {
    const char* sql;
    const char* message;
  };
  for (const Gone& g : {Gone{"update jxc_scrkd set u_sn='999999' where gl_djh=?", "的经办人、仓库或生产部门不存在，不能审核！"},
                        Gone{"update jxc_scrkd set ck_sn='999999' where gl_djh=?", "的经办人、仓库或生产部门不存在，不能审核！"},
                        Gone{"update jxc_scrkd set de_sn='999999' where gl_djh=?", "的经办人、仓库或生产部门不存在，不能审核！"},
                        Gone{"update jxc_scrksp set g_sn='99999999' where gl_djh=?", ""}}) {
    for (int flag : {1, -1}) {
      SCOPED_TRACE(QString(QString::fromUtf8(g.sql) + QString::number(flag)).toStdString());
      if (flag < 0) made(5, 12);
      const QString n = storeReceipt({{kBolt, 3, 12}}, QStringLiteral("2023-05-10 11:00"), flag);
      dm().execSql(QString::fromUtf8(g.sql), {n});
      const QString books = booksSnapshot();
      const docs::ActionResult r = check(n);
      EXPECT_EQ(r.status, Status::Refused);
      // A return moved to a warehouse that is gone holds nothing there: its shortage comes first.
      const bool shortFirst = flag < 0 && QString::fromUtf8(g.sql).contains("ck_sn");
      if (*g.message && !shortFirst) {
        EXPECT_EQ(r.message.toStdString(), QString("单据" + n + g.message).toStdString());
      }
      EXPECT_FALSE(r.message.isEmpty());
      EXPECT_EQ(booksSnapshot(), books);
      EXPECT_EQ(text("select sc_status from jxc_scrkd where gl_djh=?", {n}), "0");
    }
  }
}

TEST_P(ProductionCheck, AFailureAtAnyStatementLeavesNothing) {
  for (int method : {0, 1}) {
    for (int flag : {1, -1}) {
      SCOPED_TRACE(QString(QString::number(method) + " " + QString::number(flag)).toStdString());
      clearBooks();
      setSetting("cs_cs032", method);
      receive("2023-05-02", 10, 10);
      if (flag < 0) made(4, 11);
      const QString n = flag > 0 ? storeReceipt({{kBolt, 3, 12}, {kNew, 2, 9}})
                                 : storeReturn({{kBolt, 3, 12}, {kBolt, 2, 9}});
      cancelbooks::expectEveryFailedStatementLeavesNothing(*docs::kindByPrefix(n.left(2)), n);
      expectSoundBooks();
    }
  }
}

// Returns: each case starts from empty books, makes what it says, checks one return.
struct ReturnCase {
  const char* name;
  int method;
  double made;          // the bolts received at 10 before
  double qty, price;    // the return line
  double stock;         // the bolts' stock row afterwards
  double goodsAverage;  // the goods' average over all warehouses
};

TEST_P(ProductionCheck, ReturnLinesLeaveAtTheirOwnCost) {
  const std::vector<ReturnCase> cases{
      {"3 at 10", 0, 10, 3, 10, 7, 10},
      {"3 at 10, FIFO", 1, 10, 3, 10, 7, 10},
      {"stock summing to 0: the unit cost", 0, 3, 3, 12, 0, 12},
      // Under FIFO the row leaves at what its pieces cost (10), not at the line's price.
      {"stock summing to 0, FIFO", 1, 3, 3, 12, 0, 10},
  };
  for (const ReturnCase& c : cases) {
    SCOPED_TRACE(c.name);
    clearBooks();
    setSetting("cs_cs032", c.method);
    made(c.made, 10);
    const double goodsStockBefore = num("select g_kc from jxc_goods where g_sn=?", {kBolt});
    const QString n = storeReturn({{kBolt, c.qty, c.price}});
    ASSERT_EQ(check(n).status, Status::Posted);

    const books::Rows rows = books::select(
        QStringLiteral("select gl_sl,gl_zje,gl_sysl,gl_dj,ghs_sn,ghs_name,gl_bz,gl_note,gl_flag from jxc_goodslist "
                       "where gl_djh=? order by id"),
        {n});
    ASSERT_EQ(rows.size(), 1);
    const double rowPrice = c.method == 1 ? 10 : c.price;  // every bolt was made at 10
    EXPECT_NEAR(rows.num(0, 0), -c.qty, 1e-8);
    EXPECT_NEAR(rows.num(0, 1), -c.qty * rowPrice, 1e-8);
    EXPECT_NEAR(rows.num(0, 2), c.qty, 1e-8);
    EXPECT_NEAR(rows.num(0, 3), rowPrice, 1e-8);
    EXPECT_EQ(rows.str(0, 4) + "/" + rows.str(0, 5) + "/" + rows.str(0, 6) + "/" + rows.str(0, 7) + "/" +
                  rows.str(0, 8),
              QString(kDept + "/生产部/批次A/成品/st"));
    EXPECT_NEAR(stockOf(kBolt), c.stock, 1e-8);
    EXPECT_NEAR(stockOf(kBolt, "kc_zsl"), c.stock, 1e-8);
    EXPECT_NEAR(num("select g_kc from jxc_goods where g_sn=?", {kBolt}), goodsStockBefore - c.qty, 1e-8);
    EXPECT_NEAR(average(kBolt), c.goodsAverage, 0.006);
    EXPECT_EQ(text("select sc_checker||'/'||sc_chkrq||'/'||sc_status from jxc_scrkd where gl_djh=?", {n}),
              "测试员/2023-05-12/1");
    // The header keeps minus the total the return posted: what its pieces cost under FIFO,
    // the average (every bolt was made at 10) under the moving average.
    EXPECT_NEAR(num("select sc_yfje from jxc_scrkd where gl_djh=?", {n}), -c.qty * 10, 1e-8);
    EXPECT_NEAR(num("select sc_sfje from jxc_scrkd where gl_djh=?", {n}), -c.qty * 10, 1e-8);
    EXPECT_EQ(count("select count(*) from jxc_log where log_note=?", {QString("增加生产退库单" + n + "，共1种商品")}), 1);
    EXPECT_NEAR(num("select coalesce(sum(gl_sl),0) from jxc_cklist where gl_djh=?", {n}), c.method == 1 ? c.qty : 0,
                1e-8);
    expectSoundBooks();
  }
}

// Beyond the warehouse's stock (or its batches): refused without negative stock, asked with
// it; a goods without a stock row or batch holds nothing.
TEST_P(ProductionCheck, ReturnBeyondStockIsRefusedOrAsked) {
  for (int method : {0, 1}) {
    for (const QString& goods : {kBolt, kNew}) {
      SCOPED_TRACE(QString(QString::number(method) + " " + goods).toStdString());
      clearBooks();
      setSetting("cs_cs032", method);
      made(2, 10);
      const QString n = storeReturn({{goods, 3, 10}});
      const QString head = method == 1 ? QStringLiteral("该单据中至少一种商品库存批次不足，\r\n\r\n“")
                                       : QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“");
      // The goods by its name and code.
      const QString named = (goods == kBolt ? QStringLiteral("螺栓（") : QStringLiteral("新品（")) + goods + QStringLiteral("）");
      setSetting("cs_kc", 0);
      const QString books = booksSnapshot();
      docs::Prepared p = docs::prepareCheck(docs::kind("ST"), n);
      EXPECT_EQ(p.refusal.toStdString(), QString(head + named + "”：不能退货！").toStdString());
      docs::ActionResult r = check(n);
      EXPECT_EQ(r.status, Status::Refused);
      EXPECT_EQ(r.message, p.refusal);
      EXPECT_EQ(booksSnapshot(), books);

      setSetting("cs_kc", 1);
      p = docs::prepareCheck(docs::kind("ST"), n);
      ASSERT_EQ(p.questions.size(), 1);
      EXPECT_EQ(p.questions.front().toStdString(),
                QString(head + named + "”：退货将会出现负库存，是否继续？").toStdString());
      EXPECT_EQ(check(n).status, Status::Refused) << "not answered";
      EXPECT_EQ(booksSnapshot(), books);
      ASSERT_EQ(docs::runCheck(docs::kind("ST"), n, {.accepted = p.questions}).status, Status::Posted);
      EXPECT_NEAR(stockOf(goods), goods == kBolt ? -1 : -3, 1e-8);
      setSetting("cs_kc", 0);
    }
  }
}

// Under FIFO a line takes first from the receipt batch it names, then from the oldest.
TEST_P(ProductionCheck, ReturnTakesTheNamedBatchThenTheOldest) {
  clearBooks();
  setSetting("cs_cs032", 1);
  const QString first = made(5, 10, QStringLiteral("2023-05-02 08:00"));
  const QString second = made(5, 14, QStringLiteral("2023-05-04 08:00"));
  const QString third = made(5, 16, QStringLiteral("2023-05-06 08:00"));
  const qlonglong key = text("select id from jxc_goodslist where gl_djh=?", {second}).toLongLong();
  const QString n = storeReturn({{kBolt, 7, 14}}, second, key);
  ASSERT_EQ(check(n).status, Status::Posted);
  EXPECT_NEAR(num("select gl_sysl from jxc_rklist where gl_djh=?", {second}), 0, 1e-8);
  EXPECT_NEAR(num("select gl_sysl from jxc_rklist where gl_djh=?", {first}), 3, 1e-8);
  EXPECT_NEAR(num("select gl_sysl from jxc_rklist where gl_djh=?", {third}), 5, 1e-8);
  expectSoundBooks();
}

// Check then cancel leaves every table as it was, under both methods.
TEST_P(ProductionCheck, ReturnCheckThenCancelLeavesTheBooks) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method);
    clearBooks();
    setSetting("cs_cs032", method);
    const QString receipt = made(10, 10);
    const qlonglong key = text("select id from jxc_goodslist where gl_djh=?", {receipt}).toLongLong();
    const QString n = storeReturn({{kBolt, 3, 10}, {kBolt, 2, 10}}, receipt, key);
    const checkfix::Snapshot before = checkfix::snapshotAll();
    ASSERT_EQ(check(n).status, Status::Posted);
    expectSoundBooks();
    EXPECT_EQ(check(n).status, Status::AlreadyChecked);
    EXPECT_TRUE(cancelbooks::cancelConfirmed(docs::kind("ST"), n));
    EXPECT_EQ(checkfix::describeDifferences(before, checkfix::snapshotAll()).toStdString(), "");
  }
}

VERINTO_ENGINES(ProductionCheck);

}  // namespace production_check_tests
