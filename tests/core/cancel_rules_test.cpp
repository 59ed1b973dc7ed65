// The refusals of the cancel routines and the faults they must not repeat: drawn-on layers,
// standing returns, shortages (with a missing stock row counted as 0), one transaction per
// cancel, receipts and payments made against a document, exact notes, the stocktake's
// counted differences and the layers it put aside.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "cancelbooks.h"
#include "core/ui/asking.h"
#include "checkfixtures.h"
#include "core/bookssql.h"
#include "core/cancelframe.h"
#include "core/comm.h"
#include "db/database.h"
#include "db/datamodule.h"

using namespace testing_support;
using namespace cancelbooks;

namespace {

const QString kF = QStringLiteral("20000006");

class CancelRules : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped()) return;
    platform::clock::fix(QDateTime(QDate(2023, 5, 12), QTime(9, 0)));
  }
  void TearDown() override {
    books::testhooks::failAtStatement(0);
    platform::clock::release();
    BooksTest::TearDown();
  }

  // Everything, the operation log included.
  struct State {
    checkfix::Snapshot tables;
    int logLines = 0;
    bool operator==(const State& o) const { return tables == o.tables && logLines == o.logLines; }
  };
  static State state() { return {checkfix::snapshotAll(), count("select count(*) from jxc_log")}; }
  static std::string diff(const State& a, const State& b) {
    return QString(checkfix::describeDifferences(a.tables, b.tables) +
                   (a.logLines != b.logLines ? QStringLiteral("log lines %1 -> %2").arg(a.logLines).arg(b.logLines)
                                             : QString()))
        .toStdString();
  }

  // A cancel in the batch context (no confirmation) that is refused with `text`: nothing changes.
  void expectRefusedInBatch(const docs::DocumentKind& kind, const QString& number, const QString& text) {
    const State before = state();
    ScriptedMessages messages;
    messages.expectInfo(text);
    const docs::ActionResult r = docs::cancelAsking(kind, number, /*batch=*/true);
    EXPECT_TRUE(messages.allConsumed()) << "refusal not shown: " << text.toStdString();
    EXPECT_FALSE(r.cancelled());
    const State after = state();
    EXPECT_TRUE(after == before) << diff(before, after);
  }

  static QString lastLog() { return text("select log_note from jxc_log order by id desc limit 1"); }

  // A checked purchase receipt of 10 A at 5 whose freight of 3 we pay: it writes an expense
  // row "采购单" + number + "产生的运费".
  static QString receiptPayingFreight() {
    DocHeader h;
    h.date = kDay;
    h.freight = 3;
    h.freightPayer = "我方付运费";
    const QString receipt = storePurchaseReceipt(h, {{kA, 10, 5}});
    expectPosted(checkPurchaseReceipt(receipt));
    return receipt;
  }
};

// ---------------------------------------------------------------------------
// FIFO: a document whose layers a later document drew on cannot be cancelled.

struct LayerCase {
  const char* name;
  std::function<QString(const Baseline&)> make;  // stores and checks the document
  const docs::DocumentKind* cancel;
  bool receiptText = false;  // the outsourcing receipt's own refusal text
};

std::vector<LayerCase> layerCases() {
  return {
      {"purchase receipt",
       [](const Baseline&) {
         DocHeader h;
         h.date = kDay;
         const QString n = storePurchaseReceipt(h, {{kA, 10, 5}});
         expectPosted(checkPurchaseReceipt(n));
         return n;
       },
       &docs::kind("CJ"), false},
      {"sales return",
       [](const Baseline& b) {
         DocHeader h;
         h.date = kDay;
         DocLine l{kA, 2, 9};
         l.layerDoc = b.laterSale;
         l.link = text("select idck from jxc_lsxssp where gl_djh=? and g_sn=? order by id", {b.laterSale, kA}).toLongLong();
         const QString n = storeSalesReturn(h, {l});
         expectPosted(checkSalesReturn(n));
         return n;
       },
       &docs::kind("XT"), false},
      {"transfer",
       [](const Baseline&) {
         const QString n = checkfix::storeTransfer(kDay, kMain, kSecond, {{kA, 5, 5}});
         checkfix::checkTransfer(n);
         return n;
       },
       &docs::kind("DB"), false},
      {"overflow",
       [](const Baseline&) {
         const QString n = checkfix::storeOverflow(kDay, kMain, {{kA, 3, 5}});
         checkfix::checkOverflow(n);
         return n;
       },
       &docs::kind("BY"), false},
      {"stocktake",
       [](const Baseline&) {
         const QString n = checkfix::storeStocktake(kDay, kMain, {{kA, 50, 5}});
         expectPosted(docs::runCheck(docs::kind("PD"), n));
         return n;
       },
       &docs::kind("PD"), false},
      {"production receipt",
       [](const Baseline&) {
         const QString n = checkfix::storeProductionReceipt(kDay, kMain, {{kA, 4, 5}});
         cancelbooks::expectPosted(docs::runCheck(docs::kind("SC"), n));
         return n;
       },
       &docs::kind("SC"), false},
      {"department return",
       [](const Baseline& b) {
         checkfix::Line l{kA, 2, 5};
         l.link = checkfix::lineId("jxc_bmlysp", b.issue, kA);
         const QString n = checkfix::storeDeptReturn(kDay, kMain, b.issue, {l});
         cancelbooks::expectPosted(docs::runCheck(docs::kind("LT"), n));
         return n;
       },
       &docs::kind("LT"), false},
      {"processing order",
       [](const Baseline&) {
         const QString n = checkfix::storeProcessingOrder(kDay, kMain, {{kA, 2, 5}}, {{kD, 4, 2, kA}});
         cancelbooks::expectPosted(docs::runCheck(docs::kind("JG"), n));
         return n;
       },
       &docs::kind("JG"), false},
      {"outsourcing receipt",
       [](const Baseline& b) {
         const QString n = checkfix::storeOutsourcingReceipt(kDay, b.outsourcing, 4, 0);
         checkfix::checkOutsourcingReceipt(n);
         return n;
       },
       &docs::kind("WS"), true},
  };
}

TEST_P(CancelRules, FifoLayersDrawnOnByALaterDocumentRefuseTheCancel) {
  const Baseline b = makeBaseline(1);
  ASSERT_FALSE(HasFatalFailure());
  for (const LayerCase& c : layerCases()) {
    SCOPED_TRACE(c.name);
    const QString n = c.make(b);
    // A loss takes one piece from the document's own layer.
    const books::Rows layer = books::select("select g_sn,ck_sn,id2,gl_dj from jxc_rklist where gl_djh=? and gl_sysl>0 "
                                            "order by id limit 1",
                                            {n});
    ASSERT_EQ(layer.size(), 1);
    const QString goods = layer.str(0, 0);
    const QString loss =
        checkfix::storeLoss(kDay, layer.str(0, 1), {{goods, 1, layer.num(0, 3), n, layer.integer(0, 2)}});
    checkfix::checkLoss(loss);
    ASSERT_EQ(num("select sum(gl_sl) from jxc_cklist where gl_djh=? and gl_djh2=?", {loss, n}), 1);

    const QString refusal =
        c.receiptText ? QString(QStringLiteral("该单据至少有一个商品【") + goods + QStringLiteral("】库存不足，不能取消审核！"))
                      : QStringLiteral("该单据的商品【") + goods + QStringLiteral("】入库批次已被单据【") + loss +
                            QStringLiteral("】使用，不能取消审核！\r\n\r\n请先取消审核单据【") + loss +
                            QStringLiteral("】，然后再取消审核！");
    // Refused whether negative stock is allowed or not.
    for (int allowed : {0, 1}) {
      setSetting("cs_kc", allowed);
      expectRefusedInBatch(*c.cancel, n, refusal);
    }
    setSetting("cs_kc", 0);
    // Once the loss is cancelled the layer is whole again and the document can go.
    EXPECT_TRUE(cancelInBatch(docs::kind("BS"), loss));
    EXPECT_TRUE(cancelInBatch(*c.cancel, n));
    EXPECT_EQ(count("select count(*) from jxc_rklist where gl_djh=?", {n}), 0);
  }
}

// ---------------------------------------------------------------------------
// A sale or department issue cannot be cancelled while a return of its goods stands.

TEST_P(CancelRules, AStandingReturnKeepsTheSaleAndTheIssueChecked) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method ? "FIFO" : "moving average");
    if (method == 1) {
      TearDown();
      SetUp();
    }
    const Baseline b = makeBaseline(method);
    ASSERT_FALSE(HasFatalFailure());

    DocHeader h;
    h.date = "2023-05-11";
    DocLine l{kA, 2, 9};
    l.layerDoc = b.laterSale;
    l.link = text("select idck from jxc_lsxssp where gl_djh=? and g_sn=? order by id", {b.laterSale, kA}).toLongLong();
    const QString salesReturn = storeSalesReturn(h, {l});
    expectPosted(checkSalesReturn(salesReturn));
    expectRefusedInBatch(docs::kind("XS"), b.laterSale,
                         QStringLiteral("单据") + b.laterSale + QStringLiteral("的商品已由退货单【") + salesReturn +
                             QStringLiteral("】退回，不能取消审核！\r\n\r\n请先取消审核该退货单，然后再取消审核！"));

    checkfix::Line back{kA, 3, 5};
    back.link = checkfix::lineId("jxc_bmlysp", b.issue, kA);
    const QString deptReturn = checkfix::storeDeptReturn(kDay, kMain, b.issue, {back});
    cancelbooks::expectPosted(docs::runCheck(docs::kind("LT"), deptReturn));
    expectRefusedInBatch(docs::kind("LY"), b.issue,
                         QStringLiteral("单据") + b.issue + QStringLiteral("的商品已由退货单【") + deptReturn +
                             QStringLiteral("】退回，不能取消审核！\r\n\r\n请先取消审核该退货单，然后再取消审核！"));

    // With the returns cancelled, the sale and the issue go, and the books hold.
    EXPECT_TRUE(cancelInBatch(docs::kind("XT"), salesReturn));
    EXPECT_TRUE(cancelInBatch(docs::kind("XS"), b.laterSale));
    EXPECT_TRUE(cancelInBatch(docs::kind("LT"), deptReturn));
    EXPECT_TRUE(cancelInBatch(docs::kind("LY"), b.issue));
    if (method == 0) {
      EXPECT_TRUE(booksViolations().isEmpty()) << booksViolations().join("\n").toStdString();
    }
    EXPECT_EQ(count("select count(*) from jxc_cklist where gl_djh in (?,?,?,?)",
                    {b.laterSale, b.issue, salesReturn, deptReturn}),
              0);
  }
}

// ---------------------------------------------------------------------------
// Shortages under moving average: a question with negative stock allowed, a refusal without;
// a goods without a stock row in the warehouse counts as 0.

TEST_P(CancelRules, ShortageIsAQuestionOrARefusalAndAMissingStockRowCountsAsZero) {
  makeBaseline(0);
  ASSERT_FALSE(HasFatalFailure());
  addGoods(kF, "弹簧", 2);
  DocHeader h;
  h.date = kDay;
  const QString receipt = storePurchaseReceipt(h, {{kF, 10, 2}});
  expectPosted(checkPurchaseReceipt(receipt));
  h.date = "2023-05-09";
  expectPosted(checkSale(storeSale(h, {{kF, 8, 4}})));

  const QString refusal = QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“弹簧（") + kF + QStringLiteral("）”：不能出库！");
  const QString question =
      QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“弹簧（") + kF + QStringLiteral("）”：出库将会出现负库存，是否继续？");
  const State before = state();
  {
    ScriptedMessages m;
    m.expectQuestion(books::cancel::standardQuestion(receipt), true).expectInfo(refusal);
    docs::cancelAsking(docs::kind("CJ"), receipt);
    EXPECT_TRUE(m.allConsumed());
  }
  EXPECT_TRUE(state() == before) << diff(before, state());
  setSetting("cs_kc", 1);
  const State allowed = state();
  {
    ScriptedMessages m;
    m.expectQuestion(books::cancel::standardQuestion(receipt), true).expectQuestion(question, false);
    const docs::ActionResult r = docs::cancelAsking(docs::kind("CJ"), receipt);
    EXPECT_TRUE(m.allConsumed());
    EXPECT_FALSE(r.cancelled());
  }
  EXPECT_TRUE(state() == allowed) << diff(allowed, state());
  {
    ScriptedMessages m;
    m.expectQuestion(books::cancel::standardQuestion(receipt), true).expectQuestion(question, true);
    EXPECT_TRUE(docs::cancelAsking(docs::kind("CJ"), receipt).cancelled());
  }
  EXPECT_DOUBLE_EQ(num("select kc_zsl from jxc_kcsp where g_sn=? and ck_sn=?", {kF, kMain}), -8);
  EXPECT_DOUBLE_EQ(num("select g_kc from jxc_goods where g_sn=?", {kF}), -8);
  EXPECT_TRUE(booksViolations().isEmpty()) << booksViolations().join("\n").toStdString();

  // A transfer whose goods have no stock row left in the receiving warehouse (a stock tool
  // removed it): the row counts as 0, so the goods are short.
  setSetting("cs_kc", 0);
  const QString transfer = checkfix::storeTransfer(kDay, kMain, kSecond, {{kB, 4, 3}});
  checkfix::checkTransfer(transfer);
  dm().execSql("delete from jxc_kcsp where g_sn=? and ck_sn=?", {kB, kSecond});
  expectRefusedInBatch(docs::kind("DB"), transfer,
                       QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“螺母（") + kB + QStringLiteral("）”：不能出库！"));
  // Accepted with negative stock allowed: the stock row is made again, below zero.
  setSetting("cs_kc", 1);
  {
    ScriptedMessages m;
    m.expectQuestion(QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“螺母（") + kB +
                         QStringLiteral("）”：出库将会出现负库存，是否继续？"),
                     true);
    EXPECT_TRUE(docs::cancelAsking(docs::kind("DB"), transfer, /*batch=*/true).cancelled());
  }
  EXPECT_DOUBLE_EQ(num("select kc_zsl from jxc_kcsp where g_sn=? and ck_sn=?", {kB, kSecond}), -4);
}

// ---------------------------------------------------------------------------
// One transaction: a failure at any statement leaves everything as it was, the log and the
// unchecked namesakes included.

struct CancelAtomicCase {
  const char* name;
  int costMethod;
  std::function<QString(const Baseline&)> make;  // stores and checks
  const docs::DocumentKind* cancel;
  const char* header;
  const char* status;
};

std::vector<CancelAtomicCase> cancelAtomicCases() {
  return {
      {"purchase receipt, moving average", 0,
       [](const Baseline&) {
         DocHeader h;
         h.date = kDay;
         h.paid = 10;
         h.freight = 2;
         h.freightPayer = "我方付运费";
         h.invoice = 5;
         const QString n = storePurchaseReceipt(h, {{kA, 10, 5.5}, {kB, 3, 3}});
         expectPosted(checkPurchaseReceipt(n));
         return n;
       },
       &docs::kind("CJ"), "jxc_jhd", "j_status"},
      {"stocktake, FIFO", 1,
       [](const Baseline&) {
         const QString n = checkfix::storeStocktake(kDay, kMain, {{kA, 50, 5}, {kB, 95, 3}});
         expectPosted(docs::runCheck(docs::kind("PD"), n));
         return n;
       },
       &docs::kind("PD"), "jxc_kcpd", "pd_status"},
      {"department return, FIFO", 1,
       [](const Baseline& b) {
         checkfix::Line l{kA, 2, 5};
         l.link = checkfix::lineId("jxc_bmlysp", b.issue, kA);
         const QString n = checkfix::storeDeptReturn(kDay, kMain, b.issue, {l});
         cancelbooks::expectPosted(docs::runCheck(docs::kind("LT"), n));
         return n;
       },
       &docs::kind("LT"), "jxc_bmlyd", "ly_status"},
  };
}

TEST_P(CancelRules, AFailureAtAnyStatementChangesNothing) {
  bool first = true;
  for (const CancelAtomicCase& c : cancelAtomicCases()) {
    SCOPED_TRACE(c.name);
    if (!first) {
      TearDown();
      SetUp();
    }
    first = false;
    const Baseline b = makeBaseline(c.costMethod);
    ASSERT_FALSE(HasFatalFailure());
    const QString n = c.make(b);
    // An unchecked namesake under the same number, saved by another operator.
    dm().execSql(QStringLiteral("insert into %1 (gl_djh,%2,a_name) values (?,0,'另一位')")
                     .arg(QLatin1String(c.header), QLatin1String(c.status)),
                 {n});
    const int logLines = count("select count(*) from jxc_log");
    const FailingAction cancel{
        .action = [&] { EXPECT_TRUE(docs::runCancel(*c.cancel, n, docs::Answers{{}, /*batch=*/true}).cancelled()); },
        .watched =
            [] {
              View v = everyTable();
              v.insert(QStringLiteral("log lines"), QString::number(count("select count(*) from jxc_log")));
              return v;
            },
    };
    ASSERT_NO_FATAL_FAILURE(expectFailureAtEveryStatement(cancel, 10));
    // And then it goes: the namesake is deleted and the log line written with the commit.
    EXPECT_TRUE(cancelInBatch(*c.cancel, n));
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where gl_djh=?").arg(QLatin1String(c.header)), {n}), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where %2=0 and gl_djh=?")
                        .arg(QLatin1String(c.header), QLatin1String(c.status)),
                    {n}),
              1);
    EXPECT_EQ(count("select count(*) from jxc_log"), logLines + 1);
    EXPECT_TRUE(lastLog().endsWith(n));
  }
}

// A refused cancel writes no log line and keeps the unchecked namesakes; a committed one
// writes exactly its line.
TEST_P(CancelRules, LogLineAndNamesakesOnlyWithTheCommit) {
  makeBaseline(0);
  ASSERT_FALSE(HasFatalFailure());
  addGoods(kF, "弹簧", 2);
  DocHeader h;
  h.date = kDay;
  const QString receipt = storePurchaseReceipt(h, {{kF, 10, 2}});
  expectPosted(checkPurchaseReceipt(receipt));
  expectPosted(checkSale(storeSale(h, {{kF, 8, 4}})));
  dm().execSql("insert into jxc_jhd (gl_djh,j_status,a_name) values (?,0,'另一位')", {receipt});
  {
    ScriptedMessages m;
    m.expectQuestion(books::cancel::standardQuestion(receipt), true)
        .expectInfo(QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“弹簧（") + kF + QStringLiteral("）”：不能出库！"));
    docs::cancelAsking(docs::kind("CJ"), receipt);
  }
  EXPECT_EQ(count("select count(*) from jxc_jhd where j_status=0 and gl_djh=?", {receipt}), 1);
  EXPECT_NE(lastLog(), QStringLiteral("取消审核采购进货单") + receipt);

  // A No to the confirmation changes nothing either.
  const State before = state();
  EXPECT_FALSE(cancelConfirmed(docs::kind("CJ"), receipt, {}, false));
  EXPECT_TRUE(state() == before);

  setSetting("cs_kc", 1);
  {
    ScriptedMessages m;
    m.expectQuestion(books::cancel::standardQuestion(receipt), true)
        .expectQuestion(QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“弹簧（") + kF +
                            QStringLiteral("）”：出库将会出现负库存，是否继续？"),
                        true);
    docs::cancelAsking(docs::kind("CJ"), receipt);
  }
  EXPECT_EQ(count("select count(*) from jxc_jhd where gl_djh=?", {receipt}), 1);
  EXPECT_EQ(text("select j_status from jxc_jhd where gl_djh=?", {receipt}), "0");
  EXPECT_EQ(text("select a_name from jxc_jhd where gl_djh=?", {receipt}), loginState().operatorName);
  EXPECT_EQ(lastLog(), QStringLiteral("取消审核采购进货单") + receipt);
}

// ---------------------------------------------------------------------------
// Receipts and payments made against a document go with it, completely.

TEST_P(CancelRules, PaymentsAndReceiptsAgainstADocumentAreRemovedWithEveryBalance) {
  makeBaseline(0);
  ASSERT_FALSE(HasFatalFailure());
  DocHeader h;
  h.date = kDay;
  h.paid = 10;
  const QString receipt = settledZero(storePurchaseReceipt(h, {{kA, 10, 5}}), "jxc_jhd", "j_hkje");
  const QString sale = settledZero(storeSale(h, {{kB, 5, 6}}), "jxc_lsxsd", "ls_hkje");
  const checkfix::Snapshot before = checkfix::snapshotAll({"jxc_jhsp.id2", "jxc_lsxssp.id2", "jxc_lsxssp.ls_dhbz",
                                                           "jxc_lsxsd.ls_lr", "jxc_lsxsd.ls_dhbz"},
                                                          {});
  expectPosted(checkPurchaseReceipt(receipt));
  expectPosted(checkSale(sale));

  // A payment of the receipt with a write-off, and a receipt of money for the sale, on
  // another account.
  MoneyDoc pay;
  pay.kind = "FK";
  pay.date = "2023-05-09";
  pay.due = 40;
  pay.paid = 38;
  pay.writeOff = 2;
  pay.related = receipt;
  pay.note = "单据【" + receipt + "】付款";
  const QString payment = storeMoneyDocument(pay);
  expectPosted(checkSupplierPayment(payment));
  MoneyDoc take;
  take.date = "2023-05-09";
  take.due = 30;
  take.paid = 30;
  take.account = "银行";
  take.related = sale;
  take.note = "单据【" + sale + "】收款";
  const QString moneyIn = storeMoneyDocument(take);
  expectPosted(checkCustomerReceipt(moneyIn));
  const QString writeOff = text("select gl_djh from jxc_ysyfk where gl_djh2=?", {payment});
  ASSERT_FALSE(writeOff.isEmpty());
  ASSERT_EQ(count("select count(*) from jxc_goodslist where gl_djh=?", {writeOff}), 1);

  EXPECT_TRUE(cancelConfirmed(docs::kind("CJ"), receipt));
  EXPECT_TRUE(cancelConfirmed(docs::kind("XS"), sale));
  for (const QString& n : {payment, moneyIn, writeOff}) {
    SCOPED_TRACE(n.toStdString());
    EXPECT_EQ(count("select count(*) from jxc_ysyfk_dj where gl_djh=?", {n}), 0);
    EXPECT_EQ(count("select count(*) from jxc_ysyfk where gl_djh=? or gl_djh2=?", {n, n}), 0);
    EXPECT_EQ(count("select count(*) from jxc_xjyh where gl_djh=?", {n}), 0);
    EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=?", {n}), 0);
  }
  EXPECT_TRUE(booksViolations().isEmpty()) << booksViolations().join("\n").toStdString();
  const checkfix::Snapshot after = checkfix::snapshotAll({"jxc_jhsp.id2", "jxc_lsxssp.id2", "jxc_lsxssp.ls_dhbz",
                                                          "jxc_lsxsd.ls_lr", "jxc_lsxsd.ls_dhbz"},
                                                         {});
  EXPECT_EQ(checkfix::describeDifferences(before, after).toStdString(), "");
}

// Rows that merely mention the number in their note are not the document's.
TEST_P(CancelRules, NotesAreMatchedExactly) {
  makeBaseline(0);
  ASSERT_FALSE(HasFatalFailure());
  const QString receipt = receiptPayingFreight();
  ASSERT_EQ(count("select count(*) from jxc_yyfy where fy_note=?", {QString("采购单" + receipt + "产生的运费")}), 1);
  dm().execSql("insert into jxc_yyfy (gl_djh,fy_rq,fy_je,fy_note) values ('FY1',?,-1,?)",
               {kDay, QString("采购单" + receipt + "产生的运费补差")});
  dm().execSql("insert into jxc_xjyh (gl_djh,xj_rq,xj_je,xj_kmmc,xj_note,xj_chk) values ('XJ1',?,-1,'现金',?,'1')",
               {kDay, QString("另付" + receipt + "的搬运费")});
  EXPECT_TRUE(cancelConfirmed(docs::kind("CJ"), receipt));
  EXPECT_EQ(count("select count(*) from jxc_yyfy where gl_djh=?", {receipt}), 0);
  EXPECT_EQ(count("select count(*) from jxc_yyfy where gl_djh='FY1'"), 1);
  EXPECT_EQ(count("select count(*) from jxc_xjyh where gl_djh='XJ1'"), 1);
  EXPECT_EQ(count("select count(*) from jxc_xjyh where gl_djh=?", {receipt}), 0);
}

// An entry of the expense and income register keeps its own number whatever its note says:
// one that reads exactly like a document's row stays when that document is cancelled.
TEST_P(CancelRules, HandEntriesReadingLikeADocumentsRowStay) {
  makeBaseline(0);
  ASSERT_FALSE(HasFatalFailure());
  const QString receipt = receiptPayingFreight();
  const double book = num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {kA, kMain});
  const QString stocktake = checkfix::storeStocktake(kDay, kMain, {{kA, book - 1, 5}});
  expectPosted(docs::runCheck(docs::kind("PD"), stocktake));
  struct Case {
    QString number;  // the document
    QString note;    // its row's note, which the hand entry copies
    QString cancelQuestion;
  };
  const std::vector<Case> cases{
      {stocktake, "商品盘点单" + stocktake + "成本差额", QStringLiteral("您的操作将取消当前的单据，确认吗？")},
      {receipt, "采购单" + receipt + "产生的运费", QString()},
  };
  int serial = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number.toStdString());
    ASSERT_EQ(count("select count(*) from jxc_yyfy where gl_djh=? and fy_note=?", {c.number, c.note}), 1);
    const QString entry = QStringLiteral("FY230512%1").arg(10001 + serial++);
    dm().execSql("insert into jxc_yyfy (gl_djh,fy_rq,fy_lx,fy_je,u_sn,fy_note,a_name,fy_sc,fy_flag,de_sn,fy_kmmc,fy_chk) "
                 "values (?,?,'费用',-1,'100001',?,'测试员','费用','1','100001','现金','1')",
                 {entry, kDay, c.note});
    const docs::DocumentKind& kind = docs::kind(c.number.left(2).toLatin1().constData());
    EXPECT_TRUE(cancelConfirmed(kind, c.number, c.cancelQuestion));
    EXPECT_EQ(count("select count(*) from jxc_yyfy where gl_djh=?", {c.number}), 0);
    EXPECT_EQ(count("select count(*) from jxc_yyfy where gl_djh=? and fy_note=?", {entry, c.note}), 1);
  }
}

// ---------------------------------------------------------------------------
// Stocktakes.

// Under moving average the cancel takes the counted difference off again: a sale of the
// stocktake's own day, checked after it, keeps its effect.
TEST_P(CancelRules, MovingAverageStocktakeCancelSubtractsTheCountedDifference) {
  makeBaseline(0);
  ASSERT_FALSE(HasFatalFailure());
  const double book = num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {kA, kMain});
  const double total = num("select g_kc from jxc_goods where g_sn=?", {kA});
  const QString n = checkfix::storeStocktake(kDay, kMain, {{kA, book - 3, 5}});
  expectPosted(docs::runCheck(docs::kind("PD"), n));
  EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {kA, kMain}), book - 3);
  DocHeader h;
  h.date = kDay;
  expectPosted(checkSale(storeSale(h, {{kA, 4, 9}})));
  EXPECT_TRUE(cancelConfirmed(docs::kind("PD"), n, QStringLiteral("您的操作将取消当前的单据，确认吗？")));
  EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {kA, kMain}), book - 4);
  EXPECT_DOUBLE_EQ(num("select kc_zsl from jxc_kcsp where g_sn=? and ck_sn=?", {kA, kMain}), book - 4);
  EXPECT_DOUBLE_EQ(num("select g_kc from jxc_goods where g_sn=?", {kA}), total - 4);
  EXPECT_TRUE(booksViolations().isEmpty()) << booksViolations().join("\n").toStdString();
}

// Business of a later day entered after the stocktake keeps it checked, also in the batch
// cancel of the stocktake screens.
TEST_P(CancelRules, LaterBusinessKeepsTheStocktakeChecked) {
  makeBaseline(0);
  ASSERT_FALSE(HasFatalFailure());
  const QString n = checkfix::storeStocktake(kDay, kMain, {{kA, 60, 5}});
  expectPosted(docs::runCheck(docs::kind("PD"), n));
  DocHeader h;
  h.date = "2023-05-09";
  const QString sale = storeSale(h, {{kA, 1, 9}});
  expectPosted(checkSale(sale));
  expectRefusedInBatch(docs::kind("PD"), n,
                       QStringLiteral("在【") + kDay + QStringLiteral("】日期之后盘点商品已发生业务，\r\n\r\n单号为：【") +
                           sale + QStringLiteral("】，\r\n\r\n该盘点单 ") + n + QStringLiteral(" 不能撤销！"));
  EXPECT_TRUE(cancelInBatch(docs::kind("XS"), sale));
  EXPECT_TRUE(cancelInBatch(docs::kind("PD"), n));
}

// Under FIFO the check closes the counted layers (nothing open, the same row) and the cancel
// reopens them with what they had open, so that the documents that drew on them before the
// count can still be cancelled.
TEST_P(CancelRules, FifoStocktakeClosesAndReopensTheCountedLayers) {
  const Baseline b = makeBaseline(1);
  ASSERT_FALSE(HasFatalFailure());
  const books::Rows layer = books::select("select id2,gl_sl,gl_sysl,gl_zje from jxc_rklist where gl_djh=? and g_sn=?",
                                          {b.receiptMain, kA});
  ASSERT_EQ(layer.size(), 1);
  ASSERT_LT(layer.num(0, 2), layer.num(0, 1));  // drawn on by the sale and the issue
  const QString n = checkfix::storeStocktake(kDay, kMain, {{kA, 70, 5}});
  expectPosted(docs::runCheck(docs::kind("PD"), n));
  const books::Rows closed = books::select("select id2,gl_sysl from jxc_rklist where gl_djh=? and g_sn=?",
                                           {b.receiptMain, kA});
  ASSERT_EQ(closed.size(), 1);
  EXPECT_EQ(closed.integer(0, 0), layer.integer(0, 0));
  EXPECT_DOUBLE_EQ(closed.num(0, 1), 0);
  EXPECT_TRUE(cancelInBatch(docs::kind("PD"), n));
  const books::Rows back = books::select("select gl_flag,id2,gl_sl,gl_sysl,gl_zje from jxc_rklist where gl_djh=? and g_sn=?",
                                         {b.receiptMain, kA});
  ASSERT_EQ(back.size(), 1);
  EXPECT_EQ(back.str(0, 0), "cj");
  EXPECT_EQ(back.integer(0, 1), layer.integer(0, 0));
  EXPECT_DOUBLE_EQ(back.num(0, 2), layer.num(0, 1));
  EXPECT_DOUBLE_EQ(back.num(0, 3), layer.num(0, 2));
  EXPECT_DOUBLE_EQ(back.num(0, 4), layer.num(0, 3));
  // The sale and the issue give their pieces back to it; then the receipt goes.
  EXPECT_TRUE(cancelInBatch(docs::kind("XS"), b.laterSale));
  EXPECT_TRUE(cancelInBatch(docs::kind("LY"), b.issue));
  EXPECT_DOUBLE_EQ(num("select gl_sysl from jxc_rklist where gl_djh=? and g_sn=?", {b.receiptMain, kA}),
                   layer.num(0, 1));
}

// A piece goes back to exactly the layer it names: when that layer is gone, the cancel fails
// instead of losing the quantity.
TEST_P(CancelRules, RestoringToAMissingLayerRefusesTheCancel) {
  const Baseline b = makeBaseline(1);
  ASSERT_FALSE(HasFatalFailure());
  const QString n = checkfix::storeLoss(kDay, kSecond, {{kC, 2, 8}});
  checkfix::checkLoss(n);
  dm().execSql("delete from jxc_rklist where gl_djh=? and g_sn=?", {b.receiptSecond, kC});
  expectRefusedInBatch(docs::kind("BS"), n,
                       QStringLiteral("单据【") + b.receiptSecond +
                           QStringLiteral("】的入库批次已不存在，无法退回出库数量，不能取消审核！"));
}

// Under FIFO a missing layer counts as holding nothing: a receipt whose layer is gone (a
// stock tool removed it) cannot be cancelled, whatever negative stock allows.
TEST_P(CancelRules, AMissingLayerCountsAsEmpty) {
  const Baseline b = makeBaseline(1);
  ASSERT_FALSE(HasFatalFailure());
  dm().execSql("delete from jxc_rklist where gl_djh=? and g_sn=?", {b.receiptSecond, kE});
  for (int allowed : {0, 1}) {
    setSetting("cs_kc", allowed);
    expectRefusedInBatch(docs::kind("CJ"), b.receiptSecond,
                         QStringLiteral("该单据的商品【") + kE +
                             QStringLiteral("】入库批次已被其他单据使用或已不存在，不能取消审核！"));
  }
}

// ---------------------------------------------------------------------------
// The frame: rights, the checker rule, guards, documents not checked.

TEST_P(CancelRules, RightsCheckerRuleAndGuards) {
  const Baseline b = makeBaseline(0);
  ASSERT_FALSE(HasFatalFailure());
  const QString zeros = QString(60, QLatin1Char('0'));
  QString cancelRight = zeros;
  cancelRight[2] = QLatin1Char('1');  // cggl 3
  dm().execSql("insert into jxc_role (r_sn,r_name,cggl,xsgl,scjg,scjh,kcgl,wlzk,tjgl,rcgl,qtcz) values "
               "('200001','无权',?,?,?,?,?,?,?,?,?)",
               {zeros, zeros, zeros, zeros, zeros, zeros, zeros, zeros, zeros});
  dm().execSql("insert into jxc_role (r_sn,r_name,cggl,xsgl,scjg,scjh,kcgl,wlzk,tjgl,rcgl,qtcz) values "
               "('200002','采购',?,?,?,?,?,?,?,?,?)",
               {cancelRight, zeros, zeros, zeros, zeros, zeros, zeros, zeros, zeros});
  dm().execSql("insert into jxc_admin (a_sn,a_name,r_sn,a_jy,a_jyt) values ('200001','甲','200001',0,0)");
  dm().execSql("insert into jxc_admin (a_sn,a_name,r_sn,a_jy,a_jyt) values ('200002','乙','200002',0,0)");
  dm().execSql("insert into jxc_admin (a_sn,a_name,r_sn,a_jy,a_jyt) values ('200003','丙','200002',0,0)");

  // Routines and their refusals without the right.
  const struct {
    const docs::DocumentKind* routine;
    const char* name;
  } rights[] = {
      {&docs::kind("CJ"), "采购进货单"}, {&docs::kind("CT"), "采购退货单"}, {&docs::kind("XS"), "商品销售单"},
      {&docs::kind("XT"), "销售退货单"},     {&docs::kind("XH"), "商品换货单"},  {&docs::kind("DB"), "库存调拨单"},
      {&docs::kind("PD"), "库存盘点单"},       {&docs::kind("CF"), "商品拆分单"},          {&docs::kind("KB"), "商品捆绑单"},
      {&docs::kind("BS"), "商品报损单"},            {&docs::kind("BY"), "商品报溢单"},       {&docs::kind("SC"), "生产入库单"},
      {&docs::kind("ST"), "生产退库单"}, {&docs::kind("LY"), "部门领用单"},     {&docs::kind("LT"), "部门退回单"},
      {&docs::kind("JG"), "产品加工单"}, {&docs::kind("WF"), "外发加工单"}, {&docs::kind("WS"), "外发收货单"},
      {&docs::kind("JH"), "客户借货单"},    {&docs::kind("HH"), "客户还货单"},
  };
  loginState().roleSn = "200001";
  loginState().operatorName = "甲";
  for (const auto& r : rights) {
    SCOPED_TRACE(r.name);
    expectRefusedInBatch(*r.routine, b.receiptMain,
                         QStringLiteral("您没有取消审核") + QString::fromUtf8(r.name) + QStringLiteral("的权限！"));
  }

  // The checker rule: 乙 may cancel his own check and the check of 丙 (whose role holds the
  // cancel right), not the check of 甲 (whose role does not).
  loginState().roleSn = "200002";
  loginState().operatorName = "乙";
  dm().execSql("update jxc_jhd set j_checker='甲' where gl_djh=?", {b.receiptMain});
  expectRefusedInBatch(docs::kind("CJ"), b.receiptMain,
                       QStringLiteral("单据：") + b.receiptMain +
                           QStringLiteral("，的审核人：甲\r\n\r\n不允许其他人取消审核！"));
  dm().execSql("update jxc_jhd set j_checker='丙' where gl_djh=?", {b.receiptSecond});
  EXPECT_TRUE(cancelInBatch(docs::kind("CJ"), b.receiptSecond));

  // Back to the administrator: the guards.
  signIn();
  dm().execSql("insert into jxc_rksp (gl_djh,g_sn,rk_sl) values (?,?,1)", {b.receiptMain, kA});
  expectRefusedInBatch(docs::kind("CJ"), b.receiptMain,
                       QStringLiteral("该单据") + b.receiptMain +
                           QStringLiteral("已有入库信息，不能取消审核！\r\n\r\n请在商品入库单中删除该单据的所有信息，"
                                          "\r\n\r\n然后再取消审核！"));
  dm().execSql("insert into jxc_cksp (gl_djh,gl_djh2,g_sn,ck_sl) values ('CK1',?,?,1)", {b.laterSale, kA});
  expectRefusedInBatch(docs::kind("XS"), b.laterSale,
                       QStringLiteral("该单据") + b.laterSale +
                           QStringLiteral("已有出库信息，不能取消审核！\r\n\r\n请在商品出库单中删除该单据的所有信息，"
                                          "\r\n\r\n然后再取消审核！"));

  const QString order = checkfix::storeProcessingOrder(kDay, kMain, {{kE, 2, 15}}, {{kA, 2, 5, kE}});
  cancelbooks::expectPosted(docs::runCheck(docs::kind("JG"), order));
  dm().execSql("update jxc_scjgdlb set jg_bfsl=1 where gl_djh=?", {order});
  expectRefusedInBatch(docs::kind("JG"), order, QStringLiteral("该单据已经出现报废信息，不能取消审核！"));
  dm().execSql("update jxc_scjgdlb set jg_bfsl=0 where gl_djh=?", {order});
  dm().execSql("insert into jxc_jgrksp (gl_djh,gl_djh2,g_sn,sc_sl) values ('JR1',?,?,1)", {order, kE});
  expectRefusedInBatch(docs::kind("JG"), order,
                       QStringLiteral("该单据已有入库信息，不能取消审核！请在生产入库单\r\n\r\n中删除该单据的所有信息，"
                                      "然后再取消审核！"));

  // An outsourcing order with a checked receipt stays, and so does one with an unchecked
  // receipt, which the cancel leaves to whoever entered it; once it is deleted the order goes.
  const QString received = checkfix::storeOutsourcingReceipt(kDay, b.outsourcing, 2, 0);
  checkfix::checkOutsourcingReceipt(received);
  expectRefusedInBatch(docs::kind("WF"), b.outsourcing, QStringLiteral("该单据已经收货，不能取消审核！"));
  EXPECT_TRUE(cancelInBatch(docs::kind("WS"), received));
  EXPECT_EQ(count("select count(*) from jxc_wfshd where gl_djh=?", {received}), 1);
  expectRefusedInBatch(docs::kind("WF"), b.outsourcing, QStringLiteral("该单据已有外发收货单，不能取消审核！"));
  EXPECT_EQ(count("select count(*) from jxc_wfshd where gl_djh=?", {received}), 1);
  dm().execSql("delete from jxc_wfshd where gl_djh=?", {received});
  EXPECT_TRUE(cancelConfirmed(docs::kind("WF"), b.outsourcing,
                              QStringLiteral("您的操作将取消该单据及\r\n\r\n物料调整信息与本单据有关的信息，\r\n\r\n"
                                             "确定取消审核吗？")));

  // A document that is not checked.
  expectRefusedInBatch(docs::kind("WF"), b.outsourcing,
                       QStringLiteral("单据") + b.outsourcing + QStringLiteral("未审核或已不存在，不能取消审核！"));
}

// A return row that names the line it returns (id2) moved only the book quantity; its
// cancel reopens that line.  Point-of-sale copies of a document go with its cancel.
TEST_P(CancelRules, ReturnRowsNamingTheirLineAndPointOfSaleCopies) {
  const Baseline b = makeBaseline(0);
  ASSERT_FALSE(HasFatalFailure());
  auto stock = [](const QString& goods) {
    return std::make_tuple(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {goods, kMain}),
                           num("select kc_zsl from jxc_kcsp where g_sn=? and ck_sn=?", {goods, kMain}),
                           num("select g_kc from jxc_goods where g_sn=?", {goods}));
  };

  // A purchase return naming its receipt line.
  DocHeader h;
  h.date = kDay;
  const QString ret = storePurchaseReturn(h, {{kA, 3, 5}});
  expectPosted(checkPurchaseReturn(ret));
  const long long receiptLine = checkfix::lineId("jxc_jhsp", b.receiptMain, kA);
  dm().execSql("update jxc_goodslist set id2=? where gl_djh=?", {receiptLine, ret});
  dm().execSql("update jxc_jhsp set jh_qxsl=1,jh_rksl=90 where id=?", {receiptLine});
  dm().execSql("update jxc_jhd set j_crk=1 where gl_djh=?", {b.receiptMain});
  dm().execSql("update jxc_thd set th_note='退回' where gl_djh=?", {ret});
  auto [sl, zsl, kc] = stock(kA);
  EXPECT_TRUE(cancelInBatch(docs::kind("CT"), ret));
  auto [sl2, zsl2, kc2] = stock(kA);
  EXPECT_DOUBLE_EQ(sl2, sl);
  EXPECT_DOUBLE_EQ(zsl2, zsl + 3);
  EXPECT_DOUBLE_EQ(kc2, kc);
  EXPECT_DOUBLE_EQ(num("select jh_qxsl from jxc_jhsp where id=?", {receiptLine}), 0);
  EXPECT_EQ(text("select j_crk from jxc_jhd where gl_djh=?", {b.receiptMain}), "0");
  EXPECT_EQ(text("select th_note from jxc_thd where gl_djh=?", {ret}), "");
  EXPECT_EQ(count("select count(*) from jxc_thsp where id2<>0 and gl_djh=?", {ret}), 0);

  // A sales return naming its sale line, with point-of-sale copies.
  const QString back = storeSalesReturn(h, {{kB, 1, 4}});
  expectPosted(checkSalesReturn(back));
  const long long saleLine = text("select id2 from jxc_lsxssp where gl_djh=? and g_sn=?", {b.laterSale, kB}).toLongLong();
  dm().execSql("update jxc_goodslist set id2=? where gl_djh=?", {saleLine, back});
  dm().execSql("update jxc_lsxssp set ls_qxsl=1 where id2=?", {saleLine});
  dm().execSql("update jxc_lsxsd set ls_crk=1 where gl_djh=?", {b.laterSale});
  dm().execSql("update jxc_lsxssp set ls_cksl=4 where gl_djh=? and g_sn=?", {b.laterSale, kA});  // not all shipped
  dm().execSql("update jxc_xsthd set th_qk=1 where gl_djh=?", {back});
  dm().execSql("insert into jxc_posxsd (gl_djh) values (?)", {back});
  dm().execSql("insert into jxc_posxssp (gl_djh,g_sn) values (?,?)", {back, kB});
  auto [bsl, bzsl, bkc] = stock(kB);
  const double sold = num("select kc_xssl from jxc_kcsp where g_sn=? and ck_sn=?", {kB, kMain});
  EXPECT_TRUE(cancelInBatch(docs::kind("XT"), back));
  auto [bsl2, bzsl2, bkc2] = stock(kB);
  EXPECT_DOUBLE_EQ(bsl2, bsl);
  EXPECT_DOUBLE_EQ(bzsl2, bzsl - 1);
  EXPECT_DOUBLE_EQ(bkc2, bkc);
  EXPECT_DOUBLE_EQ(num("select kc_xssl from jxc_kcsp where g_sn=? and ck_sn=?", {kB, kMain}), sold + 1);
  EXPECT_DOUBLE_EQ(num("select ls_qxsl from jxc_lsxssp where id2=?", {saleLine}), 0);
  EXPECT_EQ(text("select ls_crk from jxc_lsxsd where gl_djh=?", {b.laterSale}), "0");
  EXPECT_EQ(text("select th_qk from jxc_xsthd where gl_djh=?", {back}), "0");
  EXPECT_EQ(count("select count(*) from jxc_posxsd where gl_djh=?", {back}), 0);
  EXPECT_EQ(count("select count(*) from jxc_posxssp where gl_djh=?", {back}), 0);

  // A sale sold at the point of sale.
  dm().execSql("update jxc_lsxsd set ls_dhbz=1 where gl_djh=?", {b.laterSale});
  dm().execSql("insert into jxc_posxsd (gl_djh) values (?)", {b.laterSale});
  dm().execSql("insert into jxc_posxssp (gl_djh,g_sn) values (?,?)", {b.laterSale, kA});
  EXPECT_TRUE(cancelInBatch(docs::kind("XS"), b.laterSale));
  EXPECT_EQ(count("select count(*) from jxc_posxsd where gl_djh=?", {b.laterSale}), 0);
  EXPECT_EQ(count("select count(*) from jxc_posxssp where gl_djh=?", {b.laterSale}), 0);
  EXPECT_EQ(text("select ls_dhbz from jxc_lsxsd where gl_djh=?", {b.laterSale}), "0");
  EXPECT_TRUE(booksViolations().isEmpty()) << booksViolations().join("\n").toStdString();
}

// A loan line's quantities never fall below 0; the loan return is gone as a whole.
TEST_P(CancelRules, LoanReturnCancelKeepsLoanLinesAtZeroOrMore) {
  const Baseline b = makeBaseline(0);
  ASSERT_FALSE(HasFatalFailure());
  checkfix::Line given{kA, 2, 5};
  given.link = checkfix::lineId("jxc_khjhsp", b.loan, kA);
  const QString n = checkfix::makeCustomerLoanReturn(kDay, kMain, {given}, {});
  dm().execSql("update jxc_khjhsp set jh_hhsl=1 where id=?", {given.link});
  EXPECT_TRUE(cancelConfirmed(docs::kind("HH"), n));
  EXPECT_DOUBLE_EQ(num("select jh_hhsl from jxc_khjhsp where id=?", {given.link}), 0);
  for (const char* t : {"jxc_khjh", "jxc_khjhsp", "jxc_goodslist", "jxc_yyfy"})
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where gl_djh=?").arg(QLatin1String(t)), {n}), 0) << t;
}

VERINTO_ENGINES(CancelRules);

}  // namespace
