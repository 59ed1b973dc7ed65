// Checking documents: duplicate numbers, the check's steps, shortages and atomicity.
#include <gtest/gtest.h>

#include <functional>

#include "core/bookssql.h"
#include "core/comm.h"
#include "db/datamodule.h"
#include "platform/paths.h"
#include "support/books.h"
#include "support/failures.h"

using namespace testing_support;
using Status = docs::ActionResult::Status;

namespace {

const QString kN = QStringLiteral("CJ23050610001");

class DocCheck : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped()) return;
    platform::clock::fix(QDateTime(QDate(2023, 5, 6), QTime(9, 30)));
    setSetting("cs_cs032", 0);
    addGoods("20000001", "螺丝", 4.5);
    addGoods("20000002", "螺母", 2);
  }
  void TearDown() override {
    books::testhooks::failAtStatement(0);
    platform::clock::release();
    BooksTest::TearDown();
  }
  // An unchecked (or checked) receipt under kN entered by `op`, with one line of `qty`.
  void receiptOf(const QString& op, double qty, int status = 0, const QString& date = "2023-05-06") {
    DocHeader h;
    h.number = kN;
    h.enteredBy = op;
    h.status = status;
    h.date = date;
    DocLine l{"20000001", qty, 1};
    l.enteredBy = op;
    storePurchaseReceipt(h, {l});
  }
  void expectPosted(const docs::ActionResult& r) { ASSERT_EQ(r.status, Status::Posted) << r.message.toStdString(); }
  // A and B saved under kN and A checked it, which moved B's document; answers the number it
  // was moved to.
  QString clashCheckedByA() {
    receiptOf("opA", 1);
    receiptOf("opB", 2);
    signIn("opA");
    expectPosted(checkPurchaseReceipt(kN));
    return QStringLiteral("CJ23050610002");
  }
  QString numberOf(const QString& op) { return text("select gl_djh from jxc_jhd where a_name=? order by id", {op}); }
  double linesOf(const QString& number) { return num("select sum(jh_sl) from jxc_jhsp where gl_djh=?", {number}); }
  int headers(const QString& number) { return count("select count(*) from jxc_jhd where gl_djh=?", {number}); }
};

TEST_P(DocCheck, OneHeaderOrLinesOnlyChangeNothing) {
  receiptOf("opA", 1);
  const QString before = booksSnapshot();
  resolveDuplicateDocNumbers(kN, "CJ");
  EXPECT_EQ(booksSnapshot(), before);
  dm().execSql("delete from jxc_jhd");
  const QString linesOnly = booksSnapshot();
  resolveDuplicateDocNumbers(kN, "CJ");
  resolveDuplicateDocNumbers(kN, "QQ");
  EXPECT_EQ(booksSnapshot(), linesOnly);
}

TEST_P(DocCheck, TheCheckingOperatorKeepsTheNumber) {
  receiptOf("opA", 1);
  receiptOf("opB", 2);
  signIn("opB");
  resolveDuplicateDocNumbers(kN, "CJ");
  EXPECT_EQ(numberOf("opB"), kN);
  EXPECT_EQ(numberOf("opA"), "CJ23050610002");
  EXPECT_DOUBLE_EQ(linesOf(kN), 2);
  EXPECT_DOUBLE_EQ(linesOf("CJ23050610002"), 1);
}

TEST_P(DocCheck, WithoutTheCheckerTheFirstOperatorKeepsIt) {
  receiptOf("opA", 1);
  receiptOf("opB", 2);
  receiptOf("opC", 4);
  signIn("opZ");
  resolveDuplicateDocNumbers(kN, "CJ");
  EXPECT_EQ(numberOf("opA"), kN);
  // The two renumbered documents never share a number.
  const QString b = numberOf("opB"), c = numberOf("opC");
  EXPECT_NE(b, c);
  EXPECT_TRUE(b == "CJ23050610002" || b == "CJ23050610003");
  EXPECT_DOUBLE_EQ(linesOf(b), 2);
  EXPECT_DOUBLE_EQ(linesOf(c), 4);
}

TEST_P(DocCheck, RenumberingSkipsNumbersHeldOnlyByAHeader) {
  receiptOf("opA", 1);
  receiptOf("opB", 2, 0, "2023-05-07 10:00");
  dm().execSql("insert into jxc_jhd (gl_djh,a_name,j_status,j_jhrq) values ('CJ23050710001','opX',0,'2023-05-07')");
  signIn("opA");
  resolveDuplicateDocNumbers(kN, "CJ");
  EXPECT_EQ(numberOf("opB"), "CJ23050710002");  // for its own date, past the header-only number
}

// The clashing document has no number left on its day: the check is refused with the
// numbering's own text and nothing moves or posts.
TEST_P(DocCheck, ADayWithoutSerialsLeftRefusesTheRenumberingAndMovesNothing) {
  receiptOf("opA", 1);
  receiptOf("opB", 2);
  dm().execSql("insert into jxc_jhsp (gl_djh,g_sn,a_name,jh_sl,jh_zsl) values ('CJ23050699999','20000002','opX',1,1)");
  signIn("opA");
  const QString before = booksSnapshot();
  const docs::ActionResult r = checkPurchaseReceipt(kN);
  EXPECT_EQ(r.status, Status::Refused);
  EXPECT_EQ(r.message, "单据编号CJ230506的流水号已达到99999，当天无法再生成新的单据编号！");
  EXPECT_EQ(booksSnapshot(), before);
  EXPECT_EQ(headers(kN), 2);
  EXPECT_EQ(testing_support::count(QStringLiteral("select count(*) from jxc_djh_moves")), 0);
}

TEST_P(DocCheck, ACheckedHeaderKeepsTheNumber) {
  receiptOf("opA", 1, 1);
  dm().execSql("insert into jxc_jhd (gl_djh,a_name,j_status,j_jhrq,ghs_sn,ck_sn,u_sn) values (?,'opA',0,'2023-05-06',"
               "'100001','100001','100001')",
               {kN});
  receiptOf("opB", 2);
  signIn("opB");
  const docs::ActionResult r = checkPurchaseReceipt(kN);
  // B's document was not checked: he is told where it went.
  EXPECT_EQ(r.status, Status::Renumbered);
  EXPECT_EQ(r.movedTo, "CJ23050610002");
  EXPECT_EQ(r.message, "单据CJ23050610001已被重新编号为CJ23050610002，请按新单号审核！");
  EXPECT_EQ(headers(kN), 1);               // A's unchecked duplicate is gone
  EXPECT_DOUBLE_EQ(linesOf(kN), 1);         // A's lines stay with A's checked header
  EXPECT_EQ(numberOf("opB"), "CJ23050610002");
  EXPECT_EQ(count("select count(*) from jxc_goodslist"), 0);
}

TEST_P(DocCheck, AnOperatorsOwnDuplicatesAreNotRenumbered) {
  receiptOf("opA", 1, 1);
  dm().execSql("insert into jxc_jhd (gl_djh,a_name,j_status,j_jhrq) values (?,'opA',0,'2023-05-06')", {kN});
  resolveDuplicateDocNumbers(kN, "CJ");
  EXPECT_EQ(headers(kN), 1);
  dm().execSql("delete from jxc_jhd");
  dm().execSql("delete from jxc_jhsp");
  receiptOf("opA", 1);
  dm().execSql("insert into jxc_jhd (gl_djh,a_name,j_status,j_jhrq,ghs_sn,ck_sn,u_sn) values (?,'opA',0,'2023-05-06',"
               "'100001','100001','100001')",
               {kN});
  signIn("opA");
  resolveDuplicateDocNumbers(kN, "CJ");
  EXPECT_EQ(headers(kN), 2);
  const docs::ActionResult r = checkPurchaseReceipt(kN);
  EXPECT_EQ(r.status, Status::Posted) << r.message.toStdString();
  EXPECT_EQ(headers(kN), 1);
  EXPECT_EQ(text("select j_status from jxc_jhd where gl_djh=?", {kN}), "1");
}

// A and B save under one number; A checks it.  B's document moves with his lines only, and
// B's own check of the old number tells him where it went; checked there, it is posted.
TEST_P(DocCheck, AClashingDocumentIsToldWhereItWentAndPostedThere) {
  const QString moved = clashCheckedByA();
  EXPECT_EQ(numberOf("opB"), moved);
  EXPECT_DOUBLE_EQ(linesOf(kN), 1);
  EXPECT_DOUBLE_EQ(linesOf(moved), 2);
  EXPECT_EQ(count("select count(*) from jxc_djh_moves where gl_djh=? and gl_newdjh=? and a_name='opB' and m_rq=?",
                  {kN, moved, "2023-05-06"}),
            1);

  signIn("opB");
  const QString before = booksSnapshot();
  docs::ActionResult r = checkPurchaseReceipt(kN);
  EXPECT_EQ(r.status, Status::Renumbered);
  EXPECT_EQ(r.movedTo, moved);
  EXPECT_EQ(r.message, "单据CJ23050610001已被重新编号为CJ23050610002，请按新单号审核！");
  EXPECT_EQ(booksSnapshot(), before);
  expectPosted(checkPurchaseReceipt(r.movedTo));
  EXPECT_DOUBLE_EQ(num("select sum(gl_sl) from jxc_goodslist where gl_djh=?", {moved}), 2);
  EXPECT_DOUBLE_EQ(num("select sum(gl_sl) from jxc_goodslist where gl_djh=?", {kN}), 1);
  // Checked at the new number, the old one answers as checked elsewhere, never as his own.
  r = checkPurchaseReceipt(kN);
  EXPECT_EQ(r.status, Status::Renumbered);
  EXPECT_EQ(r.movedTo, moved);
  EXPECT_EQ(checkPurchaseReceipt(moved).status, Status::AlreadyChecked);
  // The operator who checked, and one whose document never moved, hear "already checked".
  signIn("opA");
  EXPECT_EQ(checkPurchaseReceipt(kN).status, Status::AlreadyChecked);
  signIn("opC");
  r = checkPurchaseReceipt(kN);
  EXPECT_EQ(r.status, Status::AlreadyChecked);
  EXPECT_EQ(r.movedTo, "");
  const QStringList v = booksViolations();
  EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();
}

// A document moved twice is followed to where it is now.
TEST_P(DocCheck, ARenumberedDocumentIsFollowedAcrossMoves) {
  // Someone else saved under B's new number and checked it first.
  const QString second = clashCheckedByA();
  DocHeader h;
  h.number = second;
  h.enteredBy = "opC";
  DocLine l{"20000002", 4, 1};
  l.enteredBy = "opC";
  storePurchaseReceipt(h, {l});
  signIn("opC");
  expectPosted(checkPurchaseReceipt(second));
  EXPECT_EQ(numberOf("opB"), "CJ23050610003");
  signIn("opB");
  const docs::ActionResult r = checkPurchaseReceipt(kN);
  EXPECT_EQ(r.status, Status::Renumbered);
  EXPECT_EQ(r.movedTo, "CJ23050610003");
  expectPosted(checkPurchaseReceipt(r.movedTo));
}

// B's screen was given the number his earlier document was moved to and checked at: the new
// document saved there is his next document, not a copy of the checked one.
TEST_P(DocCheck, ANewDocumentUnderOnesOwnCheckedNumberIsNotACopy) {
  const QString second = clashCheckedByA();
  signIn("opB");
  expectPosted(checkPurchaseReceipt(second));
  DocHeader h;
  h.number = second;
  storePurchaseReceipt(h, {{"20000002", 5, 1}});
  const docs::ActionResult r = checkPurchaseReceipt(second);
  EXPECT_EQ(r.status, Status::Renumbered) << r.message.toStdString();
  EXPECT_EQ(r.movedTo, "CJ23050610003");
  EXPECT_DOUBLE_EQ(linesOf(second), 2);
  // Asked again (another operator's check moved it), the old number still points to it
  // until it is checked, and then answers as checked.
  EXPECT_EQ(checkPurchaseReceipt(second).movedTo, "CJ23050610003");
  expectPosted(checkPurchaseReceipt(r.movedTo));
  EXPECT_EQ(checkPurchaseReceipt(second).status, Status::AlreadyChecked);
  EXPECT_DOUBLE_EQ(num("select g_kc from jxc_goods where g_sn='20000002'"), 5);
  EXPECT_EQ(count("select count(*) from jxc_jhd where j_status=1"), 3);
}

// Lines carry their operator.  While A checks, B is still entering his document under the
// same number: his lines are saved, his header is not.  A's check posts A's lines only; B's
// leave for a number of their own, and B's header, saved later under the old number, joins
// them there.
TEST_P(DocCheck, ACheckNeverPostsAnotherOperatorsLines) {
  receiptOf("opA", 1);
  dm().execSql("insert into jxc_jhsp (gl_djh,g_sn,jh_dj,jh_sl,jh_zsl,jh_je,jh_rksl,jh_qxsl,jh_dzl,a_name,id2,id3) "
               "values (?,'20000002',2,7,7,14,7,0,1,'opB',0,0)",
               {kN});
  dm().execSql("insert into jxc_jhsp (gl_djh,g_sn,jh_dj,jh_sl,jh_zsl,jh_je,jh_rksl,jh_qxsl,jh_dzl,a_name,id2,id3) "
               "values (?,'20000001',1,3,3,3,3,0,1,null,0,0)",
               {kN});
  signIn("opA");
  docs::ActionResult r = checkPurchaseReceipt(kN);
  expectPosted(r);
  EXPECT_EQ(r.movedTo, "");
  const QString moved = "CJ23050610002";
  // A's own line and the line without an operator are A's document; B's line is not.
  EXPECT_DOUBLE_EQ(num("select sum(gl_sl) from jxc_goodslist where gl_djh=?", {kN}), 4);
  EXPECT_EQ(count("select count(*) from jxc_goodslist where g_sn='20000002'"), 0);
  EXPECT_EQ(text("select gl_djh from jxc_jhsp where a_name='opB'"), moved);
  EXPECT_DOUBLE_EQ(num("select g_kc from jxc_goods where g_sn='20000002'"), 0);

  // B's screen still shows the old number when he saves his header.
  DocHeader header;
  header.number = kN;
  header.enteredBy = "opB";
  header.due = 14;
  storePurchaseReceipt(header, {});
  signIn("opB");
  r = checkPurchaseReceipt(kN);
  EXPECT_EQ(r.status, Status::Renumbered);
  EXPECT_EQ(r.movedTo, moved);
  EXPECT_EQ(numberOf("opB"), moved);
  expectPosted(checkPurchaseReceipt(moved));
  EXPECT_DOUBLE_EQ(num("select g_kc from jxc_goods where g_sn='20000002'"), 7);
  const QStringList v = booksViolations();
  EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();
}

// Checking the document of another operator (a supervisor checks what a clerk entered):
// the header's own operator owns the lines, not the one who checks.
TEST_P(DocCheck, ASupervisorsCheckPostsTheHeadersOwnLines) {
  receiptOf("opA", 1);
  dm().execSql("insert into jxc_jhsp (gl_djh,g_sn,jh_dj,jh_sl,jh_zsl,jh_je,jh_rksl,jh_qxsl,jh_dzl,a_name,id2,id3) "
               "values (?,'20000002',2,5,5,10,5,0,1,'opB',0,0)",
               {kN});
  signIn("opZ");
  const docs::ActionResult r = checkPurchaseReceipt(kN);
  expectPosted(r);
  EXPECT_EQ(r.movedTo, "");
  EXPECT_DOUBLE_EQ(num("select sum(gl_sl) from jxc_goodslist where gl_djh=?", {kN}), 1);
  EXPECT_EQ(text("select gl_djh from jxc_jhsp where a_name='opB'"), "CJ23050610002");
}

TEST_P(DocCheck, CheckingTwiceAndCheckingNothing) {
  const QString n = storePurchaseReceipt({}, {{"20000001", 1, 1}});
  EXPECT_EQ(checkPurchaseReceipt(n).status, Status::Posted);
  const QString after = booksSnapshot();
  EXPECT_EQ(checkPurchaseReceipt(n).status, Status::AlreadyChecked);
  EXPECT_EQ(booksSnapshot(), after);
  EXPECT_EQ(checkPurchaseReceipt("CJ23050699999").status, Status::NoLines);
  EXPECT_EQ(checkSale("XS23050699999").status, Status::NoLines);
}

TEST_P(DocCheck, ShortageQuestionComesFirstAndIsRepeatedInside) {
  expectPosted(checkPurchaseReceipt(storePurchaseReceipt({}, {{"20000001", 5, 1}})));
  const QString sale = storeSale({}, {{"20000001", 6, 2}});
  // Negative stock refused: the message is a refusal, and the check refuses whatever the caller says.
  EXPECT_EQ(documentShortage("XS", sale), "该单据中至少一种商品库存不足，\r\n\r\n“螺丝（20000001）”：不能销售！");
  const QString before = booksSnapshot();
  docs::ActionResult r = checkSale(sale, true);
  EXPECT_EQ(r.status, Status::Refused);
  EXPECT_EQ(r.message, "该单据中至少一种商品库存不足，\r\n\r\n“螺丝（20000001）”：不能销售！");
  EXPECT_EQ(booksSnapshot(), before);
  // Negative stock allowed: a question; the check goes ahead only when it was answered.
  setSetting("cs_kc", 1);
  const QString question = documentShortage("XS", sale);
  EXPECT_EQ(question, "该单据中至少一种商品库存不足\r\n\r\n“螺丝（20000001）”：销售将会出现负库存，是否继续？");
  r = checkSale(sale, false);
  EXPECT_EQ(r.status, Status::Refused);
  EXPECT_EQ(r.message, question);
  EXPECT_EQ(booksSnapshot(), before);
  expectPosted(checkSale(sale, true));
  EXPECT_DOUBLE_EQ(num("select kc_zsl from jxc_kcsp where g_sn='20000001' and ck_sn='100001'"), -1);
  EXPECT_EQ(documentShortage("CJ", sale), "");
}

VERINTO_ENGINES(DocCheck);

// ---------------------------------------------------------------------------
// Atomicity: a failure at any statement of a check leaves the books exactly as before.

struct CheckAtomicCase {
  const char* name;
  int costMethod;
  // Prepares the books and stores the document; answers its number.
  std::function<QString(DocCheck&)> prepare;
  std::function<docs::ActionResult(const QString&)> check;
};

class DocCheckAtomicity : public DocCheck {
 protected:
  void runCase(const CheckAtomicCase& c);
};

void DocCheckAtomicity::runCase(const CheckAtomicCase& c) {
  SCOPED_TRACE(c.name);
  setSetting("cs_cs032", c.costMethod);
  setSetting("cs_kp", 1);
  setSetting("cs_cs007", 1);
  setSetting("cs_cs008", 1);
  const QString number = c.prepare(*this);
  const FailingAction check{
      .action =
          [&] {
            const docs::ActionResult r = c.check(number);
            ASSERT_EQ(r.status, Status::Posted) << r.message.toStdString();
          },
      .watched = &booksTables,
  };
  Counted counted;
  ASSERT_NO_FATAL_FAILURE(counted = expectFailureAtEveryStatement(check, 5));
  ASSERT_NO_FATAL_FAILURE(expectFailureOnEachTable(check, counted.changed()));
  const docs::ActionResult r = c.check(number);
  ASSERT_EQ(r.status, Status::Posted) << r.message.toStdString();
  const QStringList v = booksViolations();
  EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();
}

QString stocked(DocCheck&) {
  DocHeader h;
  h.date = "2023-05-01";
  const QString n = storePurchaseReceipt(h, {{"20000001", 20, 5}, {"20000002", 20, 2}});
  if (checkPurchaseReceipt(n).status != Status::Posted) ADD_FAILURE() << "stock receipt not posted";
  return n;
}

const std::vector<CheckAtomicCase>& checkAtomicCases() {
  static const std::vector<CheckAtomicCase> cases = [] {
    std::vector<CheckAtomicCase> v;
    for (int method : {0, 1}) {
      v.push_back({method ? "receipt, FIFO" : "receipt, moving average", method,
                   [](DocCheck&) {
                     dm().execSql("insert into jxc_cgsp (gl_djh,g_sn,jh_sl,jh_rksl,jh_qxsl) values ('CD1','20000001',9,0,0)");
                     dm().execSql("update jxc_cgsp set id2=id");
                     DocHeader h;
                     h.paid = 20;
                     h.freightPayer = "我方付运费";
                     h.freight = 5;
                     h.packing = 2;
                     h.invoice = 30;
                     DocLine l{"20000001", 3, 5};
                     l.orderLine = num("select id from jxc_cgsp");
                     return storePurchaseReceipt(h, {l, {"20000002", 4, 2}});
                   },
                   [](const QString& n) { return checkPurchaseReceipt(n); }});
      v.push_back({method ? "purchase return, FIFO" : "purchase return, moving average", method,
                   [](DocCheck& t) {
                     const QString receipt = stocked(t);
                     DocHeader h;
                     h.paid = 10;
                     h.invoice = 10;
                     DocLine named{"20000001", 2, 5};
                     named.layerDoc = receipt;
                     named.link = num("select id from jxc_jhsp where g_sn='20000001' and gl_djh=?", {receipt});
                     return storePurchaseReturn(h, {named, {"20000002", 1, 2}});
                   },
                   [](const QString& n) { return checkPurchaseReturn(n); }});
      v.push_back({method ? "sale, FIFO" : "sale, moving average", method,
                   [](DocCheck& t) {
                     stocked(t);
                     dm().execSql("insert into jxc_xssp (gl_djh,g_sn,ls_sl,ls_cksl,ls_dhbz) values ('XD1','20000001',9,0,0)");
                     dm().execSql("update jxc_xssp set id2=id");
                     DocHeader h;
                     h.paid = 30;
                     h.freightPayer = "我方付运费";
                     h.freight = 4;
                     h.invoice = 30;
                     DocLine l{"20000001", 3, 10};
                     l.cost = 5;
                     l.orderLine = num("select id from jxc_xssp");
                     const QString n = storeSale(h, {l, {"20000002", 2, 4}});
                     setSetting("cs_xsjgts", 1);
                     settleSaleDiscount(n, 35, 38);
                     return n;
                   },
                   [](const QString& n) { return checkSale(n); }});
      v.push_back({method ? "sales return, FIFO" : "sales return, moving average", method,
                   [](DocCheck& t) {
                     stocked(t);
                     const QString sale = storeSale({}, {{"20000001", 3, 10}});
                     if (checkSale(sale).status != Status::Posted) ADD_FAILURE() << "sale not posted";
                     DocHeader h;
                     h.paid = 10;
                     h.invoice = 10;
                     DocLine back{"20000001", 1, 10};
                     back.layerDoc = sale;
                     back.link = num("select id2 from jxc_cklist where gl_djh=? order by id limit 1", {sale});
                     return storeSalesReturn(h, {back, {"20000002", 1, 4}});
                   },
                   [](const QString& n) { return checkSalesReturn(n); }});
    }
    v.push_back({"customer receipt with a write-off", 0,
                 [](DocCheck&) {
                   MoneyDoc d;
                   d.paid = 500;
                   d.due = 500.3;
                   d.writeOff = 0.3;
                   return storeMoneyDocument(d);
                 },
                 [](const QString& n) { return checkCustomerReceipt(n); }});
    v.push_back({"supplier payment with a write-off", 0,
                 [](DocCheck&) {
                   MoneyDoc d;
                   d.kind = "FK";
                   d.paid = 200;
                   d.due = 200.2;
                   d.writeOff = 0.2;
                   return storeMoneyDocument(d);
                 },
                 [](const QString& n) { return checkSupplierPayment(n); }});
    return v;
  }();
  return cases;
}

TEST_P(DocCheckAtomicity, EveryStepOfEveryCheck) {
  for (size_t i = 0; i < checkAtomicCases().size(); ++i) {
    if (i > 0) {
      // A fresh account set for each case.
      dm().ADOConn.close();
      target_ = openFreshAccountSet(GetParam(), platform::paths::dataDir());
      signIn();
      addGoods("20000001", "螺丝", 4.5);
      addGoods("20000002", "螺母", 2);
    }
    runCase(checkAtomicCases()[i]);
    if (HasFatalFailure()) return;
  }
}

VERINTO_ENGINES(DocCheckAtomicity);

}  // namespace
