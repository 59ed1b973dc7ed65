// Money against one stored document, one routine for both sides: a receipt against a sale or
// sales return (SK), a payment against a purchase receipt or return (FK).  The proposal, the
// money document numbered for its date, its posting by the save-checks setting, the
// paid-later amount and the document's remark, refusals and failures that write nothing.
#include "core/documentmoney.h"

#include <gtest/gtest.h>

#include "accounts/accountsfixture.h"
#include "accounts/moneydocs.h"
#include "core/documentkinds.h"
#include "core/moneyposting.h"
#include "db/database.h"
#include "db/datamodule.h"
#include "support/failures.h"

using namespace testing_support;

namespace {

// One document kind money may be recorded against, stored as its entry screen stores it.
struct DmKindCase {
  const char* prefix;       // "XS"
  const char* moneyPrefix;  // "SK"
  double due, paid, later;  // as the screen shows them (returns are stored negated)
  double proposed;          // what is still open, as the dialog proposes it
  const char* partnerName;
  const char* log;          // the log line's start
  const char* balanceSql;   // the partner's balance
};

const DmKindCase kDmCases[] = {
    {"XS", "SK", 100, 30, 20, 50, "普通客户", "增加收款，客户：", "select kh_lwje from jxc_khxx where kh_sn='100001'"},
    {"XT", "SK", 100, 30, 20, -50, "普通客户", "增加收款，客户：", "select kh_lwje from jxc_khxx where kh_sn='100001'"},
    {"CJ", "FK", 1000, 300, 200, 500, "普通供货商", "增加付款，供货商：",
     "select ghs_lwje from jxc_ghsxx where ghs_sn='100001'"},
    {"CT", "FK", 100, 30, 20, -50, "普通供货商", "增加付款，供货商：",
     "select ghs_lwje from jxc_ghsxx where ghs_sn='100001'"},
};

class DocumentMoneyTest : public AccountsTest {
 protected:
  static const docs::DocumentKind& kindOf(const DmKindCase& c) { return *docs::kindByPrefix(c.prefix); }
  // The document with its old remark and the amount received or paid later, by an unchecked
  // money document of the day before the tests' days (the paid-later amount is always the sum
  // of the money against the document).
  static QString store(const DmKindCase& c, const QString& note = QStringLiteral("旧备注")) {
    const DocHeader h{.due = c.due, .paid = c.paid, .note = note};
    const QString p = QString::fromLatin1(c.prefix);
    const QString n = p == "XS"   ? storeSale(h, {})
                      : p == "XT" ? storeSalesReturn(h, {})
                      : p == "CJ" ? storePurchaseReceipt(h, {})
                                  : storePurchaseReturn(h, {});
    const docs::DocumentKind& k = kindOf(c);
    const double sign = k.amountSign;
    books::exec("update " + k.header() + " set " + col(k.head.paidLater) + "=? where gl_djh=?", {sign * c.later, n});
    const bool receipt = QLatin1String(c.moneyPrefix) == QLatin1String("SK");
    const QString earlier = QString::fromLatin1(c.moneyPrefix) + "230430" +
                            QString::number(10001 + count("select count(*) from jxc_ysyfk_dj where k_rq<'2023-05'"));
    books::exec("insert into jxc_ysyfk_dj (gl_djh,gl_djh2,k_ghskh,k_type,k_djlx,k_djtxt,k_rq,k_sfje,k_yfje,k_yhje,k_qcje,"
                "k_ljje,k_mlje,k_fkfs,u_sn,a_name,k_note,k_flag,k_check,k_checker,k_chkrq) "
                "values (?,?,'100001',?,?,?,'2023-04-30 09:00',?,0,0,0,0,0,'现金','100001','测试员','',-1,0,'','')",
                {earlier, n, receipt ? "kh" : "ghs", QString::fromLatin1(c.moneyPrefix), receipt ? "单据收款" : "单据付款",
                 sign * c.later});
    return n;
  }
  // The money documents of the tests' days, the earlier ones of store() left out.
  static int moneyDocuments() { return count("select count(*) from jxc_ysyfk_dj where k_rq>='2023-05'"); }
  static QString col(const char* name) { return docs::DocumentKind::col(name); }
  static double paidLater(const DmKindCase& c, const QString& n) {
    const docs::DocumentKind& k = kindOf(c);
    return num("select " + col(k.head.paidLater) + " from " + k.header() + " where gl_djh=?", {n});
  }
  static QString note(const DmKindCase& c, const QString& n) {
    const docs::DocumentKind& k = kindOf(c);
    return text("select " + col(k.head.note) + " from " + k.header() + " where gl_djh=?", {n});
  }
  static docs::DocumentMoney money(const QString& n, double amount, const QString& date = "2023-05-06") {
    return {.documentNumber = n, .date = date, .amount = amount, .handlerSn = "100001", .account = "现金", .note = "尾款"};
  }
};
VERINTO_ENGINES(DocumentMoneyTest);

TEST_P(DocumentMoneyTest, ProposesWhatIsOpenAndSavesTheMoneyDocumentOfTheDay) {
  for (const DmKindCase& c : kDmCases) {
    SCOPED_TRACE(c.prefix);
    const QString n = store(c);
    const docs::DocumentMoneyProposal p = docs::proposeDocumentMoney(n);
    ASSERT_TRUE(p.found);
    const double sign = kindOf(c).amountSign;
    EXPECT_NEAR(p.due, sign * c.due, 1e-8);
    EXPECT_NEAR(p.paidAtEntry, sign * c.paid, 1e-8);
    EXPECT_NEAR(p.paidLater, sign * c.later, 1e-8);
    EXPECT_NEAR(p.amount, c.proposed, 1e-8);
    EXPECT_EQ(p.partnerName, c.partnerName);
    EXPECT_EQ(p.handlerName, text("select u_name from jxc_user where u_sn='100001'"));
    EXPECT_EQ(p.account, "现金");
    EXPECT_NEAR(p.partnerBalance, num(c.balanceSql), 1e-8);

    // Dated the day before: the number series and the date of that day.
    const int serial =
        10001 + count("select count(*) from jxc_ysyfk_dj where k_djlx=? and k_rq like '2023-05-05%'", {c.moneyPrefix});
    const docs::DocumentMoneySaved s = docs::saveDocumentMoney(money(n, p.amount, "2023-05-05"));
    EXPECT_EQ(s.number, QString::fromLatin1(c.moneyPrefix) + "230505" + QString::number(serial));
    EXPECT_FALSE(s.posted);
    const books::Rows r = books::select("select * from jxc_ysyfk_dj where gl_djh=?", {s.number});
    ASSERT_EQ(r.size(), 1);
    const bool receipt = QLatin1String(c.moneyPrefix) == QLatin1String("SK");
    EXPECT_EQ(r.str(0, "k_rq"), "2023-05-05 09:30");
    EXPECT_EQ(r.str(0, "gl_djh2"), n);
    EXPECT_EQ(r.str(0, "k_ghskh"), "100001");
    EXPECT_EQ(r.str(0, "k_type"), receipt ? "kh" : "ghs");
    EXPECT_EQ(r.str(0, "k_djlx"), c.moneyPrefix);
    EXPECT_EQ(r.str(0, "k_djtxt"), receipt ? "单据收款" : "单据付款");
    EXPECT_EQ(r.str(0, "k_fkfs"), "现金");
    EXPECT_EQ(r.str(0, "u_sn"), "100001");
    EXPECT_EQ(r.str(0, "a_name"), "测试员");
    EXPECT_NEAR(r.num(0, "k_sfje"), c.proposed, 1e-8);
    for (const char* zero : {"k_yfje", "k_yhje", "k_qcje", "k_ljje", "k_mlje", "k_check"}) {
      EXPECT_EQ(r.num(0, zero), 0) << zero;
    }
    EXPECT_EQ(r.integer(0, "k_flag"), -1);
    const QString word = receipt ? "收款" : "付款";
    EXPECT_EQ(r.str(0, "k_note"), "单据【" + n + "】" + word + " 尾款");
    const QString amountText = QString::number(c.proposed);
    EXPECT_EQ(text("select log_note from jxc_log order by id desc limit 1"),
              QString::fromUtf8(c.log) + c.partnerName + "，金额：" + amountText);
    // The paid-later amount and the remark of the document's own table.
    EXPECT_NEAR(paidLater(c, n), sign * c.later + c.proposed, 1e-8);
    const QString expectedNote =
        "旧备注  " + word + ":" + s.number + "金额:" + amountText + "，" + word + "日期：2023-05-05 09:30 尾款";
    EXPECT_EQ(note(c, n), expectedNote);
    EXPECT_EQ(s.documentNote, expectedNote);
    expectBooksHold();
  }
  // The return's receipt went to the return's table only.
  EXPECT_EQ(count("select count(*) from jxc_lsxsd where ls_hkje=70"), 1);
  EXPECT_EQ(count("select count(*) from jxc_xsthd where th_hkje=-70"), 1);
}

// The paid-later amount follows the save whether saving checks or not; the partner's ledger
// follows at once or at the money document's check; check and cancel leave the amount.
TEST_P(DocumentMoneyTest, ThePaidLaterAmountFollowsTheSaveWhileTheLedgerFollowsTheCheck) {
  for (const DmKindCase& c : kDmCases) {
    for (const bool checks : {true, false}) {
      SCOPED_TRACE(std::string(c.prefix) + (checks ? " checks" : " saves"));
      const QString n = store(c);
      setSetting(QStringLiteral("cs_shdj"), checks ? 1 : 0);
      const double before = num(c.balanceSql);
      const double later = paidLater(c, n);
      const docs::DocumentMoneySaved s = docs::saveDocumentMoney(money(n, c.proposed));
      EXPECT_EQ(s.posted, checks);
      EXPECT_NEAR(paidLater(c, n), later + c.proposed, 1e-8);
      EXPECT_NEAR(num(c.balanceSql), checks ? before - c.proposed : before, 1e-8);
      EXPECT_EQ(count("select count(*) from jxc_xjyh where gl_djh=?", {s.number}), checks ? 1 : 0);
      EXPECT_EQ(count("select count(*) from jxc_ysyfk where gl_djh=?", {s.number}), checks ? 1 : 0);
      const accounts::MoneySide& side = *accounts::moneySideOfNumber(s.number);
      if (!checks) {
        EXPECT_TRUE(accounts::checkMoneyDocument(side, s.number).posted());
      }
      EXPECT_NEAR(num(c.balanceSql), before - c.proposed, 1e-8);
      EXPECT_NEAR(paidLater(c, n), later + c.proposed, 1e-8);
      EXPECT_EQ(accounts::cancelMoneyDocument(side, s.number).status, docs::ActionResult::Status::Cancelled);
      EXPECT_NEAR(num(c.balanceSql), before, 1e-8);
      EXPECT_NEAR(paidLater(c, n), later + c.proposed, 1e-8);
      expectBooksHold();
    }
  }
}

TEST_P(DocumentMoneyTest, RefusalsWriteNothing) {
  const QString sale = store(kDmCases[0]);
  const QString receipt = store(kDmCases[2]);
  const auto with = [](docs::DocumentMoney m, auto change) {
    change(m);
    return m;
  };
  struct Case {
    docs::DocumentMoney money;
    QString refusal;
  } const cases[] = {
      {money(sale, 0), "收款不能为0！"},
      {money(receipt, 0.000000001), "付款不能为0！"},
      {with(money(sale, 10), [](auto& m) { m.handlerSn.clear(); }), "经办人不能为空！"},
      {with(money(sale, 10), [](auto& m) { m.account = "  "; }), "请选择收款账户！"},
      {with(money(receipt, 10), [](auto& m) { m.account.clear(); }), "请选择付款账户！"},
      {money("XD23050610001", 10), "只能对销售单、采购单或其退货单进行收付款！"},
  };
  const QString before = booksSnapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal.toStdString());
    EXPECT_EQ(docs::documentMoneyRefusal(c.money), c.refusal);
    try {
      docs::saveDocumentMoney(c.money);
      ADD_FAILURE() << "saved";
    } catch (const CoreError& e) {
      EXPECT_EQ(e.message(), c.refusal);
    }
  }
  // Refused inside the transaction: an account deleted meanwhile, a document gone.
  const struct {
    docs::DocumentMoney money;
    QString refusal;
  } inside[] = {
      {with(money(sale, 10), [](auto& m) { m.account = "旧账户"; }), "该收款账户已不存在，请重新选择收款账户！"},
      {money("XS23050699999", 10), "单据XS23050699999不存在！"},
  };
  for (const auto& c : inside) {
    EXPECT_EQ(docs::documentMoneyRefusal(c.money), "");
    try {
      docs::saveDocumentMoney(c.money);
      ADD_FAILURE() << "saved";
    } catch (const CoreError& e) {
      EXPECT_EQ(e.message(), c.refusal);
    }
  }
  EXPECT_EQ(booksSnapshot(), before);
  EXPECT_EQ(moneyDocuments(), 0);
  EXPECT_NEAR(paidLater(kDmCases[0], sale), 20, 1e-8);
  EXPECT_EQ(note(kDmCases[0], sale), "旧备注");
}

// A failure at any step (the posting's cash row, the log line, the document's own update)
// takes back the money document, the posting, the paid-later amount and the remark.
TEST_P(DocumentMoneyTest, AnInjectedFailureWritesNothing) {
  setSetting(QStringLiteral("cs_shdj"), 1);
  const DmKindCase& c = kDmCases[0];
  const QString n = store(c);
  EXPECT_EQ(moneyDocuments(), 0);
  EXPECT_NEAR(paidLater(c, n), 20, 1e-8);
  EXPECT_EQ(note(c, n), "旧备注");
  const auto watched = [&] {
    return View{{QStringLiteral("books"), booksSnapshot()},
                {QStringLiteral("money documents"), QString::number(moneyDocuments())},
                {QStringLiteral("log rows"), QString::number(count("select count(*) from jxc_log"))},
                {QStringLiteral("paid later"), QString::number(paidLater(c, n), 'f', 8)},
                {QStringLiteral("remark"), note(c, n)}};
  };
  ASSERT_NO_FATAL_FAILURE(expectFailureOnEachTable(
      {.action = [&] { docs::saveDocumentMoney(money(n, 50)); }, .watched = watched, .raises = Raises::Anything},
      {QStringLiteral("jxc_xjyh"), QStringLiteral("jxc_log"), QStringLiteral("jxc_lsxsd")}));
  // A posting that refuses (the handler is gone) rolls back the same way.
  docs::DocumentMoney m = money(n, 50);
  m.handlerSn = "999999";
  EXPECT_THROW(docs::saveDocumentMoney(m), CoreError);
  EXPECT_EQ(moneyDocuments(), 0);
  EXPECT_NEAR(paidLater(c, n), 20, 1e-8);
  // And then it saves.
  EXPECT_TRUE(docs::saveDocumentMoney(money(n, 50)).posted);
  expectBooksHold();
}

// The old remark gives way so the money's text stays whole within 200 characters; the
// remark is bound, quotes and all.
TEST_P(DocumentMoneyTest, ALongRemarkKeepsTheMoneysTextWhole) {
  for (const DmKindCase& c : {kDmCases[1], kDmCases[2]}) {
    SCOPED_TRACE(c.prefix);
    const QString n = store(c, QString(190, QChar(u'旧')));
    docs::DocumentMoney m = money(n, 12.5);
    m.note = "O'Brien; --";
    const docs::DocumentMoneySaved s = docs::saveDocumentMoney(m);
    const QString stored = note(c, n);
    EXPECT_EQ(stored.size(), 200);
    EXPECT_EQ(stored, s.documentNote);
    const QString word = QLatin1String(c.moneyPrefix) == QLatin1String("SK") ? "收款" : "付款";
    // The remark as bound: the sanitiser's full-width quote, nothing cut.
    const QString tail = "  " + word + ":" + s.number + "金额:12.5，" + word + "日期：2023-05-06 09:30 O‘Brien; －－";
    EXPECT_TRUE(stored.endsWith(tail)) << stored.toStdString();
    EXPECT_EQ(stored.left(200 - tail.size()), QString(200 - tail.size(), QChar(u'旧')));
  }
}

TEST(DocumentMoneyNote, TheOldRemarkIsShortenedSoTheMoneysTextFits) {
  const QString money = QStringLiteral("  收款:SK23050610001金额:500，收款日期：2023-05-06 10:00 尾款");
  const QString note = docs::paidDocumentNote(QString(190, QChar(u'旧')), money);
  EXPECT_EQ(note.size(), 200);
  EXPECT_TRUE(note.endsWith(money));
  EXPECT_EQ(docs::paidDocumentNote(QStringLiteral("短"), money), QStringLiteral("短") + money);
  EXPECT_EQ(docs::paidDocumentNote(QStringLiteral("短"), QString(250, QChar(u'长'))).size(), 200);
}

}  // namespace
