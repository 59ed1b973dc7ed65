// A document dated before 500 later rows of a ledger (cash, partner, invoice, goods) is
// checked and cancelled: after each, every running column of that ledger equals what a walk
// row by row from the first row gives, and the cancel gives back the running columns the
// later rows had before the check.
#include <gtest/gtest.h>

#include <functional>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/comm.h"
#include "core/goodsledger.h"
#include "core/rounding.h"
#include "db/datamodule.h"
#include "support/books.h"
#include "cancelbooks.h"

using namespace testing_support;

namespace {

constexpr int kLaterRows = 500;
const QString kGoods = QStringLiteral("20000001");

// The running columns of a ledger as stored, and as the row-by-row walk gives them, one
// text per row ("id: columns").
struct Ledger {
  const char* name;
  std::function<void()> seedLaterRows;  // 500 rows dated after the document, running columns walked
  std::function<QStringList()> stored;
  std::function<QStringList()> walked;
};

QString fmt(double v) { return QString::number(v, 'f', 8); }

// A simple running sum over `table`'s rows in order: `change` is the row's amount.
QStringList runningSum(const QString& table, const QString& filter, const QString& change, const QString& balance,
                       bool walk) {
  const books::Rows r = books::select(QStringLiteral("select id,") + change + QStringLiteral(",") + balance +
                                      QStringLiteral(" from ") + table + QStringLiteral(" where ") + filter +
                                      QStringLiteral(" order by ") +
                                      (table == QLatin1String("jxc_xjyh") ? QStringLiteral("xj_rq")
                                       : table == QLatin1String("jxc_ysyfk") ? QStringLiteral("k_rq")
                                                                             : QStringLiteral("fp_rq")) +
                                      QStringLiteral(",id"));
  QStringList out;
  double b = 0;
  for (int i = 0; i < r.size(); ++i) {
    b = round8(b + r.num(i, 1));
    out << QString::number(r.integer(i, 0)) + QStringLiteral(": ") + fmt(walk ? b : r.num(i, 2));
  }
  return out;
}

QStringList partnerRunning(bool walk) {
  return runningSum("jxc_ysyfk", "k_type='ghs' and k_ghskh='100001'",
                    "coalesce(k_qcje,0)+coalesce(k_yfje,0)-coalesce(k_sfje,0)", "k_ljje", walk);
}

QStringList invoiceRunning(bool walk) {
  return runningSum("jxc_fpdjb", "fp_type='ghs' and fp_ghskh='100001' and fp_check<>0",
                    "coalesce(fp_qcje,0)+coalesce(fp_yfje,0)-coalesce(fp_kpje,0)", "fp_ljje", walk);
}

QStringList goodsWalk(bool walk) {
  books::WalkSettings ws;
  ws.costMethod = books::setting(QStringLiteral("cs_cs032"));
  ws.moneyDecimals = books::moneyDecimals();
  ws.qtyDecimals = books::qtyDecimals();
  ws.totalDecimals = books::totalDecimals();
  books::WalkState st;
  st.p = num("select g_pjjj from jxc_goods where g_sn=?", {kGoods});
  const books::Rows r = books::select(
      QStringLiteral("select id,gl_flag,gl_sl,gl_je,gl_dj,gl_zcb,gl_sqsl,gl_sqje,gl_pjjj,gl_kc,gl_kczje from jxc_goodslist "
                     "where g_sn=? and ck_sn='100001' order by gl_kdrq,id"),
      {kGoods});
  QStringList out;
  for (int i = 0; i < r.size(); ++i) {
    const double sqsl = round8(st.q), sqje = round8(st.v);
    books::walkStep(st, r.str(i, 1), r.num(i, 2), r.num(i, 3), r.num(i, 4), r.num(i, 5), ws);
    const QString cols = walk ? QStringList{fmt(sqsl), fmt(sqje), fmt(round8(st.p)), fmt(round8(st.q)), fmt(round8(st.v))}.join(QLatin1Char(' '))
                              : QStringList{fmt(r.num(i, 6)), fmt(r.num(i, 7)), fmt(r.num(i, 8)), fmt(r.num(i, 9)),
                                            fmt(r.num(i, 10))}
                                    .join(QLatin1Char(' '));
    out << QString::number(r.integer(i, 0)) + QStringLiteral(": ") + cols;
  }
  return out;
}

// "" when the rows agree, else the first row that differs and the row counts.
std::string firstDifference(const QStringList& a, const QStringList& b) {
  for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) return QString(a[i] + QStringLiteral("  vs  ") + b[i]).toStdString();
  if (a.size() != b.size()) return "rows " + std::to_string(a.size()) + " vs " + std::to_string(b.size());
  return {};
}

QString laterDate(int i) { return QDate(2023, 6, 1).addDays(i % 200).toString(QStringLiteral("yyyy-MM-dd")); }

std::vector<Ledger> ledgers() {
  return {
      {"cash",
       [] {
         for (int i = 0; i < kLaterRows; ++i)
           dm().execSql("insert into jxc_xjyh (xj_kmmc,xj_rq,xj_je,xj_chk,gl_djh) values ('现金',?,?,'1','LATER')",
                        {laterDate(i), i % 3 == 0 ? -7.25 : 3.5});
         recalcAccountBalance(QStringLiteral("现金"), QStringLiteral("2000-01-01"));
       },
       [] { return runningSum("jxc_xjyh", "xj_kmmc='现金' and xj_chk='1'", "xj_je", "xj_ljje", false); },
       [] { return runningSum("jxc_xjyh", "xj_kmmc='现金' and xj_chk='1'", "xj_je", "xj_ljje", true); }},
      {"partner",
       [] {
         for (int i = 0; i < kLaterRows; ++i)
           dm().execSql("insert into jxc_ysyfk (k_type,k_ghskh,k_rq,k_qcje,k_yfje,k_sfje,gl_djh) "
                        "values ('ghs','100001',?,0,?,?,'LATER')",
                        {laterDate(i), i % 2 ? 12.5 : 0.0, i % 2 ? 0.0 : 4.125});
         recalcPartnerLedger(QStringLiteral("100001"), QStringLiteral("ghs"), QStringLiteral("2000-01-01"));
       },
       [] { return partnerRunning(false); }, [] { return partnerRunning(true); }},
      {"invoice",
       [] {
         for (int i = 0; i < kLaterRows; ++i)
           dm().execSql("insert into jxc_fpdjb (fp_type,fp_ghskh,fp_rq,fp_check,fp_qcje,fp_yfje,fp_kpje,gl_djh) "
                        "values ('ghs','100001',?,1,0,?,?,'LATER')",
                        {laterDate(i), i % 2 ? 9.75 : 0.0, i % 2 ? 0.0 : 6.0});
         recalcInvoiceLedger(QStringLiteral("100001"), QStringLiteral("ghs"), QStringLiteral("2000-01-01"));
       },
       [] { return invoiceRunning(false); }, [] { return invoiceRunning(true); }},
      {"goods",
       [] {
         // Receipts and sales of the goods after the document; the walk writes their running
         // columns, the stock row follows the ledger.
         for (int i = 0; i < kLaterRows; ++i) {
           const bool in = i % 3 != 2;
           dm().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_je,gl_dj,gl_zcb) "
                        "values (?,'LATER',?,?,'100001',?,?,?,0)",
                        {in ? QStringLiteral("cj") : QStringLiteral("xs"), laterDate(i), kGoods, in ? 3.0 : 2.0,
                         in ? 3.0 * (5 + i % 4) : 2.0 * 9, in ? double(5 + i % 4) : 9.0});
         }
         dm().execSql("update jxc_kcsp set kc_zsl=kc_zsl+? where g_sn=? and ck_sn='100001'",
                      {num("select sum(case when gl_flag='cj' then gl_sl else -gl_sl end) from jxc_goodslist "
                           "where gl_djh='LATER'"),
                       kGoods});
         books::StatementScope scope;
         books::recalcMovingAverageFrom(kGoods, QStringLiteral("100001"), QStringLiteral("2000-01-01"),
                                        QStringLiteral("cj"));
       },
       [] { return goodsWalk(false); }, [] { return goodsWalk(true); }},
  };
}

class BackdatedWalks : public BooksTest {};

TEST_P(BackdatedWalks, CheckAndCancelBeforeLaterRowsKeepEveryRunningColumn) {
  platform::clock::fix(QDateTime(QDate(2023, 12, 30), QTime(9, 0)));
  addGoods(kGoods, "螺丝", 5);
  setSetting("cs_kp", 1);  // purchases write the invoice ledger
  for (const Ledger& l : ledgers()) {
    SCOPED_TRACE(l.name);
    // An earlier receipt, then the ledger's later rows.
    DocHeader first;
    first.date = QStringLiteral("2023-05-01");
    first.paid = 40;
    first.invoice = 50;
    cancelbooks::expectPosted(checkPurchaseReceipt(storePurchaseReceipt(first, {{kGoods, 10, 5}})));
    l.seedLaterRows();
    const QStringList before = l.stored();
    ASSERT_GE(before.size(), kLaterRows);
    ASSERT_EQ(firstDifference(before, l.walked()), "");

    // The back-dated document touches all four ledgers: goods in, paid in cash, the rest on
    // the supplier, an invoice.
    DocHeader h;
    h.date = QStringLiteral("2023-05-06");
    h.paid = 30.125;
    h.invoice = 45.5;
    const QString number = storePurchaseReceipt(h, {{kGoods, 12, 6.25}});
    cancelbooks::expectPosted(checkPurchaseReceipt(number));
    const QStringList checked = l.stored();
    EXPECT_EQ(checked.size(), before.size() + 1);
    EXPECT_EQ(firstDifference(checked, l.walked()), "");
    EXPECT_NE(firstDifference(checked.mid(checked.size() - kLaterRows), before.mid(before.size() - kLaterRows)), "");

    ASSERT_TRUE(cancelbooks::cancelConfirmed(docs::kind("CJ"), number));
    EXPECT_EQ(firstDifference(l.stored(), l.walked()), "");
    EXPECT_EQ(firstDifference(l.stored(), before), "");

    // The next case starts from empty books.
    for (const char* t : {"jxc_xjyh", "jxc_ysyfk", "jxc_fpdjb", "jxc_goodslist", "jxc_jhd", "jxc_jhsp", "jxc_rklist"})
      dm().execSql(QStringLiteral("delete from ") + QLatin1String(t));
    dm().execSql("update jxc_kcsp set kc_zsl=0,kc_zcb=0,kc_cbj=0");
  }
}

VERINTO_ENGINES(BackdatedWalks);

}  // namespace
