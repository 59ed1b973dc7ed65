// The books hold after any sequence of documents: seeded random sequences of receipts (with
// discounts, unit conversions and prices of 8 decimals), sales, sales and purchase returns,
// transfers, losses, stocktakes above and below book, department issues and returns, and
// cancels of any checked document in any order the rules allow.  After every step the cost
// method's own invariant holds (under FIFO: the batches, the stock rows and the ledger are
// one value to the last total decimal, and no goods of 0 pieces in a warehouse keeps a
// value), and every few steps the whole books invariant.  Further sequences take every other
// path of value too: processing orders (a product on several lines, now and then a product
// without a bill, the lines now and then imported from a plan, and a product's second line
// now and then removed on the entry before the check), outsourcing orders received in parts
// (among them rows received piece by piece: 30 whose materials are worth a few cents, one at
// a time, and 1,000 at a cost of more decimals than the money's, 999 then 1) and their
// unreceived materials returned, production receipts and returns, opening stock (several
// fractional batches under FIFO), a settlement halfway and settled differences spread over
// the lines.  The cancels reach each of these paths' documents too, and a row that a cancelled
// receipt opened again is received again.  After every step value that passes from goods to
// goods keeps its figure to the cent, no row of pieces (ledger row, batch, receipt line,
// product line, order row) is worth less than 0 nor a return of unreceived materials more
// than 0, under FIFO no product comes in with value that no batch gave, and every spread line
// is its total less its tax.
//
// Sequences of their own take the other edges, each with its checks after every step:
// - transfers at every transfer-price setting and production returns at a typed cost under the
//   moving average: no positive stock is worth less than nothing, and a transfer under 成本均价
//   leaves its goods worth what they were;
// - money: freight and packing paid with sales and receipts, pending headers changed over a
//   balancing line (received in full, another difference, the rest to the ledger), receipts
//   and payments against documents with write-offs (changed, deleted, checked, cancelled): the
//   partners' and accounts' running balances equal their rows, each checked document owes what
//   its partner's ledger holds for it, each fee's cash row and expense row are one figure and a
//   changed header's lines add up to what it charges;
// - two warehouses under FIFO with negative stock allowed, pending sales moved between them:
//   per goods and warehouse the book equals the open batches less the pieces owed, and no batch
//   lies above its own quantity or below 0;
// - orders received and delivered in another unit than their rows', and returns beyond their
//   sale lines: every order row counts what still stands in its own unit, its closed mark
//   agrees, and no return passes what its sale line holds;
// - washers bought 1,000 for 2.80 (money in 4 decimals, totals in 2) taken in parts by sales
//   and issues, parts of those lines given back, a take in the middle cancelled before the
//   next; and bills of up to five materials on products of up to three lines, any of which is
//   edited or removed on the entry: no batch, piece or sales return line of positive quantity
//   is worth less than 0, and a processing order takes exactly what its standing lines' bills
//   need.
// A failure names the seed and the step; VERINTO_PROPERTY_SEED, VERINTO_PROPERTY_STEPS and
// VERINTO_PROPERTY_PATHS replay, lengthen or narrow a run by hand.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <functional>
#include <random>

#include "cancelbooks.h"
#include "checkfixtures.h"
#include "accounts/moneydocs.h"
#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/comm.h"
#include "core/docactions.h"
#include "core/documentkinds.h"
#include "core/documentmoney.h"
#include "core/errors.h"
#include "core/goodsledger.h"
#include "core/numbering.h"
#include "core/outsourcingreturn.h"
#include "core/purchaseposting.h"
#include "core/rounding.h"
#include "core/salesposting.h"
#include "documents/headerchange.h"
#include "db/bookstatements.h"
#include "db/datamodule.h"
#include "documents/draftlines.h"
#include "documents/headerchange.h"
#include "inventory/openingstock.h"
#include "inventory/settlement.h"
#include "platform/clock.h"
#include "processing/planimport.h"
#include "processing/processingorders.h"
#include "purchasing/pendingheader.h"
#include "sales/pendingheader.h"
#include "support/books.h"
#include "support/planrows.h"

using namespace testing_support;
namespace books_property {

using Status = docs::ActionResult::Status;

const QStringList kGoods{"30000001", "30000002", "30000003", "30000004"};
const QStringList kWarehouses{"100001", "100002"};
// Goods made from the goods above: in the shop (processing orders, production receipts) and
// by an outside processor (outsourcing orders).
const QStringList kProducts{"30000011", "30000012", "30000013"};
// The materials of the outsourcing rows received piece by piece, which no other document
// takes: one of less than a cent a piece (30 of them worth 0.20) and one at 3.33 of which a
// product takes half (1.665 a product, more decimals than the money's).
const QString kCentMaterial = QStringLiteral("30000021");
const QString kHalfMaterial = QStringLiteral("30000022");
// Washers: 1,000 bought for 2.80, 0.0028 a piece, with the money in 4 decimals.
const QString kWasher = QStringLiteral("30000031");

// The paths a sequence takes beyond the trading and stock documents.  Each can be switched on
// by itself; with none on a sequence is the one the first suites play.
struct Paths {
  bool processing = false;   // processing orders: several products, a product on several lines
  bool outsourcing = false;  // outsourcing orders, receipts in parts, unreceived materials returned
  bool production = false;   // production receipts and returns
  bool opening = false;      // opening stock before the first document (several batches under FIFO)
  bool settlement = false;   // a data settlement halfway
  bool spread = false;       // receipts and sales whose settled difference is spread over the lines
  bool cents = false;        // washers of less than a cent a piece taken, given back in parts, cancelled in the middle
  bool bills = false;        // bills of up to five materials, products on up to three lines edited or removed
  // Money paid with and against documents: freight and packing we pay, pending headers changed
  // over a balancing line (优惠商品), receipts and payments against a sale or receipt with a
  // write-off, changed, deleted, checked and cancelled.
  bool money = false;
  bool any() const {
    return processing || outsourcing || production || opening || settlement || spread || cents || bills || money;
  }
  // Transfers at every transfer-price setting (cs_dbdj) and production returns of the traded
  // goods at a cost typed on the line, each checked against what the goods were worth before
  // (transferValueFaults); played beside whatever else a sequence plays, under the moving
  // average.
  bool transfers = false;
  // Pending sales moved to the other warehouse by their header change before their check, under
  // FIFO with negative stock allowed: sales beyond the batches, receipts after them, cancels of
  // either.  Not one of the further paths above (any()): it plays the trading documents only.
  bool shortfalls = false;
  // Purchase and sales orders received and delivered in another unit than their rows' (and
  // cancelled), and returns beyond their sale lines (refused): the order rows and returns are
  // held to orderViolations and returnViolations after every step.  Not one of the further
  // paths above (any()) either.
  bool orders = false;
};
// The paths the suites below take: every one.  (VERINTO_PROPERTY_PATHS plays a few of them by
// hand.)
const Paths kEveryPath{.processing = true, .outsourcing = true, .production = true, .opening = true,
                       .settlement = true, .spread = true};
const Paths kTransfers{.transfers = true};
// The money paths by themselves.
const Paths kMoneyPaths{.money = true};
// The paths of small values: the washers, and processing orders of larger bills.
const Paths kCents{.cents = true};
const Paths kBills{.processing = true, .bills = true};

// A cost method the property runs under: its setting (cs_cs032) and what must hold after
// every step beyond the whole books invariant, which runs every few steps.  A method's
// assertions are its own; the sequences are the same.
struct CostMethod {
  const char* name;
  int setting;
  std::function<QStringList()> stepViolations;
  bool negativeStock = false;
  int returnsOverdrawn = 0;  // purchase returns checked for more than was held  // cs_kc: documents may take more than is held
};

// Per goods and warehouse, the stock row's book quantity and value (kc_zsl, kc_zcb) into
// `stockQty` and `stockValue`, and the ledger's last running quantity and value (gl_kc,
// gl_kczje) into `ledgerQty` and `ledgerValue` of the entry of `ledgers`.
template <class Entry>
void readBookEnds(QMap<QPair<QString, QString>, Entry>& ledgers) {
  const books::Rows k = books::select(QStringLiteral("select g_sn,ck_sn,kc_zsl,kc_zcb from jxc_kcsp where g_sn<>'00000000'"));
  for (int i = 0; i < k.size(); ++i) {
    Entry& e = ledgers[{k.str(i, 0), k.str(i, 1)}];
    e.stockQty = k.num(i, 2);
    e.stockValue = k.num(i, 3);
  }
  // Each ledger's last row, found through the walk's index.
  const books::Rows l = books::select(QStringLiteral(
      "select p.g_sn,p.ck_sn,l.gl_kc,l.gl_kczje from (select distinct g_sn,ck_sn from jxc_goodslist where "
      "g_sn<>'00000000') p join jxc_goodslist l on l.id=(select m.id from jxc_goodslist m where m.g_sn=p.g_sn and "
      "m.ck_sn=p.ck_sn order by m.gl_kdrq desc,m.id desc limit 1)"));
  for (int i = 0; i < l.size(); ++i) {
    Entry& e = ledgers[{l.str(i, 0), l.str(i, 1)}];
    e.ledgerQty = l.num(i, 2);
    e.ledgerValue = l.num(i, 3);
  }
}

// Under FIFO, per goods and warehouse: the open batches hold the book stock, a batch is worth
// what came in less what its standing pieces took (a batch of no open pieces worth nothing),
// and the batches, the stock row and the ledger's last running value are one figure to the
// last total decimal; a goods of 0 pieces keeps no value anywhere.
QStringList fifoStepViolations() {
  using books::Rows;
  using books::select;
  QStringList out;
  const int td = books::totalDecimals();
  const auto same = [td](double a, double b) { return std::fabs(roundTo(a, td) - roundTo(b, td)) < 1e-9; };
  struct Pair {
    double batchQty = 0, batchValue = 0, stockQty = 0, stockValue = 0, ledgerQty = 0, ledgerValue = 0;
  };
  QMap<QPair<QString, QString>, Pair> pairs;
  // Each batch beside what its standing pieces took; of the batches of no open pieces only
  // those whose value is not nothing (a filter looser than the rule held here).
  const Rows b = select(QStringLiteral(
      "select b.g_sn,b.ck_sn,coalesce(b.gl_djh,''),b.id2,b.gl_sysl,b.gl_zje,t.v from jxc_rklist b left join (select "
      "coalesce(gl_djh2,'') as d,rkid,sum(gl_zcb) as v from jxc_cklist where rkid<>0 group by coalesce(gl_djh2,''),"
      "rkid) t on t.d=coalesce(b.gl_djh,'') and t.rkid=b.id2 where coalesce(b.gl_sysl,0)>0 or "
      "abs(coalesce(b.gl_zje,0)-coalesce(t.v,0))>0.000000001"));
  for (int i = 0; i < b.size(); ++i) {
    const double value = b.num(i, 5) - b.num(i, 6);
    Pair& p = pairs[{b.str(i, 0), b.str(i, 1)}];
    if (b.num(i, 4) > 0) {
      p.batchQty += b.num(i, 4);
      p.batchValue += value;
    } else if (!same(value, 0)) {
      out << QStringLiteral("批次%1/%2没有剩余数量却有金额%3").arg(b.str(i, 2)).arg(b.integer(i, 3)).arg(value);
    }
  }
  readBookEnds(pairs);
  for (auto it = pairs.constBegin(); it != pairs.constEnd(); ++it) {
    const Pair& p = it.value();
    const QString where = QStringLiteral("商品%1仓库%2").arg(it.key().first, it.key().second);
    auto qtyText = [](double x) { return QString::number(x, 'f', books::qtyDecimals()); };
    auto moneyText = [](double x) { return QString::number(x, 'f', books::totalDecimals()); };
    if (std::fabs(p.batchQty - p.stockQty) > 1e-6)
      out << where + QStringLiteral("的批次结存%1不等于账面库存%2").arg(qtyText(p.batchQty), qtyText(p.stockQty));
    if (!same(p.batchValue, p.stockValue) || !same(p.batchValue, p.ledgerValue))
      out << where + QStringLiteral("的批次结存金额%1、库存金额%2、账页结存金额%3不一致")
                         .arg(moneyText(p.batchValue), moneyText(p.stockValue), moneyText(p.ledgerValue));
    if (std::fabs(p.stockQty) < 1e-6 && (!same(p.stockValue, 0) || !same(p.ledgerValue, 0)))
      out << where + QStringLiteral("没有库存却有金额%1（账页%2）").arg(moneyText(p.stockValue), moneyText(p.ledgerValue));
  }
  return out;
}

const CostMethod kFifo{"FIFO", 1, fifoStepViolations};

// Under FIFO with negative stock allowed, per goods and warehouse: the open batches less the
// pieces still owed (taken beyond the batches and not yet covered by a later batch) are the
// book stock in quantity and value, as the stock row and the ledger's last running value
// keep it (negative stock included); no batch of 0 pieces keeps a value.
QStringList owedBatchViolations() {
  using books::Rows;
  using books::select;
  QStringList out;
  const int td = books::totalDecimals();
  const auto same = [td](double a, double b) { return std::fabs(roundTo(a, td) - roundTo(b, td)) < 1e-9; };
  struct Ledger {
    double batchQty = 0, batchValue = 0, owedQty = 0, owedValue = 0, stockQty = 0, stockValue = 0, ledgerQty = 0,
           ledgerValue = 0;
  };
  QMap<QPair<QString, QString>, Ledger> ledgers;
  const Rows b = select(QStringLiteral(
      "select g_sn,ck_sn,coalesce(gl_djh,''),id2,gl_sysl,gl_zje-coalesce((select sum(k.gl_zcb) from jxc_cklist k where "
      "k.rkid=jxc_rklist.id2 and coalesce(k.gl_djh2,'')=coalesce(jxc_rklist.gl_djh,'') and k.rkid<>0),0) from "
      "jxc_rklist"));
  for (int i = 0; i < b.size(); ++i) {
    Ledger& l = ledgers[{b.str(i, 0), b.str(i, 1)}];
    if (b.num(i, 4) > 0) {
      l.batchQty += b.num(i, 4);
      l.batchValue += b.num(i, 5);
    } else if (b.num(i, 4) >= 0 && !same(b.num(i, 5), 0)) {
      out << QStringLiteral("批次%1/%2没有剩余数量却有金额%3").arg(b.str(i, 2)).arg(b.integer(i, 3)).arg(b.num(i, 5));
    }
  }
  // A piece of no batch (rkid 0, no batch number, not a give-back) is owed; a cover ("bq", at
  // its batch's value) with its correction ("bc", booked less taken) pays part of it back.
  const Rows o = select(QStringLiteral(
      "select g_sn,ck_sn,sum(case when gl_flag in ('bq','bc') then -gl_sl else gl_sl end),sum(case when gl_flag in "
      "('bq','bc') then -gl_zcb else gl_zcb end) from jxc_cklist where gl_flag in ('bq','bc') or (coalesce(rkid,0)=0 "
      "and coalesce(gl_djh2,'')='' and gl_flag not in ('xt','lt')) group by g_sn,ck_sn"));
  for (int i = 0; i < o.size(); ++i) {
    Ledger& l = ledgers[{o.str(i, 0), o.str(i, 1)}];
    l.owedQty = o.num(i, 2);
    l.owedValue = o.num(i, 3);
  }
  readBookEnds(ledgers);
  const auto qtyText = [](double x) { return QString::number(x, 'f', books::qtyDecimals()); };
  const auto moneyText = [td](double x) { return QString::number(x, 'f', td); };
  for (auto it = ledgers.constBegin(); it != ledgers.constEnd(); ++it) {
    const Ledger& l = it.value();
    const QString where = QStringLiteral("商品%1仓库%2").arg(it.key().first, it.key().second);
    const double qty = l.batchQty - l.owedQty, value = l.batchValue - l.owedValue;
    if (std::fabs(qty - l.stockQty) > 1e-6)
      out << where + QStringLiteral("的批次结存%1减欠数%2不等于账面库存%3")
                         .arg(qtyText(l.batchQty), qtyText(l.owedQty), qtyText(l.stockQty));
    if (!same(value, l.stockValue) || !same(value, l.ledgerValue))
      out << where + QStringLiteral("的批次结存金额%1减欠额%2、库存金额%3、账页结存金额%4不一致")
                         .arg(moneyText(l.batchValue), moneyText(l.owedValue), moneyText(l.stockValue),
                              moneyText(l.ledgerValue));
  }
  return out;
}

// Each goods' total stock is the sum of its stock rows, and no batch holds more than it was
// made with or less than 0.
QStringList stockRowAndBatchBoundViolations() {
  QStringList out;
  const books::Rows t = books::select(QStringLiteral(
      "select a.g_sn,a.g_kc,coalesce((select sum(b.kc_sl) from jxc_kcsp b where b.g_sn=a.g_sn),0) from jxc_goods a "
      "where a.g_sn<>'00000000'"));
  for (int i = 0; i < t.size(); ++i)
    if (std::fabs(t.num(i, 1) - t.num(i, 2)) > 1e-6)
      out << QStringLiteral("商品%1的库存合计%2不等于各仓库之和%3").arg(t.str(i, 0)).arg(t.num(i, 1)).arg(t.num(i, 2));
  const books::Rows b = books::select(QStringLiteral(
      "select coalesce(gl_djh,''),id2,gl_sysl,gl_sl from jxc_rklist where gl_sl>=0 and (gl_sysl<-0.000001 or "
      "gl_sysl>gl_sl+0.000001)"));
  for (int i = 0; i < b.size(); ++i)
    out << QStringLiteral("批次%1/%2的剩余数量%3不在0与其入库数量%4之间")
               .arg(b.str(i, 0))
               .arg(b.integer(i, 1))
               .arg(b.num(i, 2))
               .arg(b.num(i, 3));
  return out;
}

// FIFO with negative stock allowed: what must hold after every step is the two checks above.
const CostMethod kFifoShortfalls{"FIFO with negative stock", 1,
                                 [] { return owedBatchViolations() << stockRowAndBatchBoundViolations(); }, true};

// Under the moving average, per goods and warehouse in the walk's order: no positive stock
// has a negative value, 0 pieces are worth 0, an outgoing row leaves the average as it was
// (but a bundle or stocktake below book over positive stock that stays at or above zero,
// which takes its own amount off), and the stock row holds the last row's running quantity
// and value; a stock row without rows holds nothing.
QStringList averageStepViolations() {
  QStringList out;
  const double tol = 1e-8;
  // The walk's order is followed in the database (each row beside the average of the row before
  // it in its goods and warehouse), which gives back only the rows that may break a rule: its
  // filter is looser than the rules, which are held here to the rows it gives.
  const QStringList issuing{"xs", "xt", "ly", "lt", "dh", "jh"};
  const QString issues = QStringLiteral("('") + issuing.join(QStringLiteral("','")) + QStringLiteral("')");
  const books::Rows r = books::select(QStringLiteral(
      "select g_sn,ck_sn,gl_flag,gl_sl,gl_sqsl,gl_kc,gl_kczje,gl_pjjj,gl_djh,before_pjjj from (select g_sn,ck_sn,"
      "gl_flag,gl_sl,gl_sqsl,gl_kc,gl_kczje,gl_pjjj,gl_djh,gl_kdrq,id,lag(coalesce(gl_pjjj,0)) over (partition by "
      "g_sn,ck_sn order by gl_kdrq,id) as before_pjjj from jxc_goodslist where g_sn<>'00000000') x where "
      "(coalesce(gl_kc,0)>0 and coalesce(gl_kczje,0)<0) or (abs(coalesce(gl_kc,0))<=0.00000002 and "
      "coalesce(gl_kczje,0)<>0) or (before_pjjj is not null and before_pjjj<>coalesce(gl_pjjj,0) and "
      "((coalesce(gl_flag,'') in %1 and coalesce(gl_sl,0)>0) or (coalesce(gl_flag,'') not in %1 and "
      "coalesce(gl_sl,0)<0))) order by g_sn,ck_sn,gl_kdrq,id")
                                          .arg(issues));
  const QStringList ownAmount{"kb", "pd"};
  for (int i = 0; i < r.size(); ++i) {
    const QString where = r.str(i, 0) + QLatin1Char('/') + r.str(i, 1) + QLatin1Char(' ') + r.str(i, 8) +
                          QLatin1Char(' ') + r.str(i, 2) + QStringLiteral("：");
    const QString flag = r.str(i, 2);
    const double sl = r.num(i, 3), before = r.num(i, 4), kc = r.num(i, 5), value = r.num(i, 6), average = r.num(i, 7);
    if (kc > tol && value < -tol) out << where + QStringLiteral("%1件为负金额%2").arg(kc).arg(value);
    if (std::fabs(kc) <= tol && std::fabs(value) > tol) out << where + QStringLiteral("0件却有金额%1").arg(value);
    const bool outgoing = issuing.contains(flag) ? sl > tol : sl < -tol;
    const bool sameLedger = !r.value(i, 9).isNull();
    const bool takesOwnAmount = ownAmount.contains(flag) && before > tol && kc >= -tol;
    if (outgoing && sameLedger && !takesOwnAmount && std::fabs(r.num(i, 9) - average) > tol)
      out << where + QStringLiteral("出库改变了平均价%1→%2").arg(r.num(i, 9)).arg(average);
  }
  // Each stock row beside its ledger's last row (none: nothing).
  const books::Rows k = books::select(QStringLiteral(
      "select k.g_sn,k.ck_sn,k.kc_zsl,k.kc_zcb,l.gl_kc,l.gl_kczje from jxc_kcsp k left join jxc_goodslist l on "
      "l.id=(select m.id from jxc_goodslist m where m.g_sn=k.g_sn and m.ck_sn=k.ck_sn order by m.gl_kdrq desc,m.id "
      "desc limit 1) where k.g_sn<>'00000000' order by k.g_sn,k.ck_sn"));
  for (int i = 0; i < k.size(); ++i) {
    const std::pair<double, double> want{k.num(i, 4), k.num(i, 5)};
    if (std::fabs(k.num(i, 2) - want.first) > tol || std::fabs(k.num(i, 3) - want.second) > tol)
      out << k.str(i, 0) + QLatin1Char('/') + k.str(i, 1) +
                 QStringLiteral("：库存%1/%2，账页%3/%4").arg(k.num(i, 2)).arg(k.num(i, 3)).arg(want.first).arg(want.second);
  }
  return out;
}

// No stock of positive quantity is worth less than nothing: the stock rows, and every ledger
// row's running value after it.
QStringList negativeValueViolations() {
  QStringList out;
  const books::Rows k = books::select(QStringLiteral(
      "select g_sn,ck_sn,kc_zsl,kc_zcb from jxc_kcsp where g_sn<>'00000000' and kc_zsl>0.00000001 and "
      "kc_zcb<-0.00000001 order by g_sn,ck_sn"));
  for (int i = 0; i < k.size(); ++i)
    out << QStringLiteral("商品%1仓库%2：%3件为负金额%4").arg(k.str(i, 0), k.str(i, 1)).arg(k.num(i, 2)).arg(k.num(i, 3));
  const books::Rows l = books::select(QStringLiteral(
      "select g_sn,ck_sn,gl_djh,gl_flag,gl_kc,gl_kczje from jxc_goodslist where g_sn<>'00000000' and "
      "gl_kc>0.00000001 and gl_kczje<-0.00000001 order by g_sn,ck_sn,gl_kdrq,id"));
  for (int i = 0; i < l.size(); ++i)
    out << QStringLiteral("商品%1仓库%2 %3 %4：结存%5件为负金额%6")
               .arg(l.str(i, 0), l.str(i, 1), l.str(i, 2), l.str(i, 3))
               .arg(l.num(i, 4))
               .arg(l.num(i, 5));
  return out;
}

// What a goods is worth over every warehouse, and what it holds in one.
double goodsWorth(const QString& goods) {
  return num("select coalesce(sum(kc_zcb),0) from jxc_kcsp where g_sn=?", {goods});
}

// A transfer checked under 成本均价 leaves the goods worth what they were worth before: the
// leaving warehouse loses what the receiving one gains.  The receiving warehouse keeps its
// value as its average in the money decimals times its quantity, so it may differ by half a
// money cent a piece; a warehouse below zero averages what comes in over absolute values, so
// the figure holds only where the receiving warehouse held no less than 0 before.  "" when it
// holds.
QString transferValueFault(const QString& number, const QString& goods, double before, double receivingHeld) {
  if (receivingHeld < -1e-9) return {};
  const double after = goodsWorth(goods);
  const double receivingAfter =
      num("select coalesce(sum(kc_zsl),0) from jxc_kcsp where g_sn=? and ck_sn=(select ck_in from jxc_kcdbd where "
          "gl_djh=?)",
          {goods, number});
  const double allowed = 0.5 * std::pow(10.0, -books::moneyDecimals()) * std::fabs(receivingAfter) +
                         std::pow(10.0, -books::totalDecimals());
  if (std::fabs(after - before) <= allowed + 1e-9) return {};
  return QStringLiteral("按成本均价调拨%1后商品%2的金额由%3变为%4").arg(number, goods).arg(before).arg(after);
}

// Value that passes from goods to goods keeps its figure, to the last total decimal: what a
// closed outsourcing order's receipts and returned materials bring in is what its rows' materials
// cost; under FIFO what a processing order's materials took out of their batches is what its
// products brought in, and what an outsourcing order's materials took is what its rows cost.
// What a row moved is read off the walk: its running value less the one before it.
QStringList flowViolations() {
  using books::Rows;
  using books::select;
  QStringList out;
  const int td = books::totalDecimals();
  const auto same = [td](double a, double b) { return std::fabs(roundTo(a, td) - roundTo(b, td)) < 1e-9; };
  const auto money = [td](double x) { return QString::number(roundTo(x, td), 'f', td); };
  // No document of these sequences leaves goods sold but not handed out: a stock row's quantity
  // at hand is its book quantity.
  const Rows k = select(QStringLiteral("select g_sn,ck_sn,kc_sl,kc_zsl from jxc_kcsp where abs(kc_sl-kc_zsl)>0.000001"));
  for (int i = 0; i < k.size(); ++i)
    out << QStringLiteral("商品%1仓库%2的库存数量%3不等于账面数量%4")
               .arg(k.str(i, 0), k.str(i, 1))
               .arg(k.num(i, 2))
               .arg(k.num(i, 3));
  const Rows orders = select(QStringLiteral(
      "select o.gl_djh,o.cost,o.waiting,coalesce(w.v,0),coalesce(r.v,0),coalesce(m.v,0) from (select gl_djh,"
      "sum(coalesce(wf_zcb,0)) as cost,max(abs(coalesce(wf_sl,0)-coalesce(wf_shsl,0)-coalesce(wf_thsl,0))) as waiting "
      "from jxc_wfjgd where wf_status=1 group by gl_djh) o left join (select gl_fdmc as k,sum(gl_zje) as v from "
      "jxc_goodslist where gl_flag='ws' group by gl_fdmc) w on w.k=o.gl_djh left join (select gl_djh as k,sum(gl_zje) "
      "as v from jxc_goodslist where gl_flag='wp' and gl_sl>0 group by gl_djh) r on r.k=o.gl_djh left join (select "
      "k,sum(v) as v from (select gl_djh as k,") + books::sqlRound(QStringLiteral("sum(coalesce(pl_zcb,0))"), td) +
      QStringLiteral(" as v from jxc_wfjgdpl where coalesce(pl_note,'')<>'-99' group by gl_djh,g_sn) x group by k) m on "
      "m.k=o.gl_djh order by o.gl_djh"));
  QHash<QString, double> issuedCost;
  for (int i = 0; i < orders.size(); ++i) {
    const QString n = orders.str(i, 0);
    // What comes back is what the materials went out worth, each product's in the total decimals
    // (a row without materials sent nothing, whatever cost it was entered with, which under the
    // moving average it keeps).
    const double cost = orders.num(i, 1), in = orders.num(i, 3), again = orders.num(i, 4), sent = orders.num(i, 5);
    issuedCost.insert(n, cost);
    if (orders.num(i, 2) <= 1e-6 && !same(in + again, sent))
      out << QStringLiteral("外发加工单%1收回%2，退回配料%3，合计不等于配料出库%4").arg(n, money(in), money(again), money(sent));
  }
  if (!books::fifoCosting()) return out;
  const Rows moved = select(QStringLiteral(
      "select gl_djh,gl_flag,sum(d) from (select gl_djh,gl_flag,gl_sl,gl_kczje-coalesce(lag(gl_kczje) over (partition "
      "by g_sn,ck_sn order by gl_kdrq,id),0) as d from jxc_goodslist where g_sn<>'00000000') x where gl_flag in "
      "('jg','pl') or (gl_flag='wp' and gl_sl<0) group by gl_djh,gl_flag order by gl_djh,gl_flag"));
  QHash<QString, double> processed;
  for (int i = 0; i < moved.size(); ++i) {
    const QString n = moved.str(i, 0), flag = moved.str(i, 1);
    if (flag == QLatin1String("wp")) {
      if (!same(-moved.num(i, 2), issuedCost.value(n)))
        out << QStringLiteral("外发加工单%1的配料出库%2，不等于配料成本%3")
                   .arg(n, money(-moved.num(i, 2)), money(issuedCost.value(n)));
    } else {
      processed[n] += moved.num(i, 2);
    }
  }
  for (auto it = processed.constBegin(); it != processed.constEnd(); ++it)
    if (!same(it.value(), 0)) out << QStringLiteral("产品加工单%1的产品入库与配料出库相差%2").arg(it.key(), money(it.value()));
  return out;
}

// A value as the messages show it: in the total decimals.
QString moneyText(double x) {
  const int td = books::totalDecimals();
  return QString::number(roundTo(x, td), 'f', td);
}

// No value runs against its goods, and under FIFO no product comes in with value that left
// no batch:
//  - a ledger row that brings pieces in is worth 0 or more and one that takes pieces out
//    takes 0 or more off: its value has its quantity's sign (a stocktake, which may revalue,
//    and the balancing goods aside);
//  - no batch, receipt line, checked product line or order row of pieces is worth less than
//    0, nor a return of unreceived materials more than 0;
//  - under FIFO a processing order's product line whose product has no material line on the
//    order comes in at 0, and so does each receipt of an outsourcing order row whose product
//    has no material line on its order (with the labour, and the processing fee, when the
//    setting cs_cs024 counts them; a receipt whose order a settlement removed is left out), and
//    such a line or receipt without its ledger row breaks the rule as well.
// Totals that agree hide a row of the wrong sign; these do not.  One statement for them all:
// each rule selects four texts and two numbers of the rows that break it.  The products'
// rules are read with `products` (a product line or a receipt came in, or the whole books are
// read): a product comes in only at such a check.
QStringList valueViolations(bool products) {
  struct Rule {
    bool products;  // under FIFO, with `products`
    QString sql;
    // The message: of a row of pieces (its document, goods, quantity and value), or of a product
    // that came in (three texts, the value and what it should be), or a function's.
    const char* text;
    QString (*message)(const books::Rows&, int) = nullptr;
  };
  // The codes whose positive quantity takes goods out (a negative one brings them back).
  static const QStringList kSubtracting{"xs", "xt", "ly", "lt", "dh", "jh"};
  // What a row is worth to the stock: its cost, or its amount where it has none; an opening
  // row's is its amount, which the ledger and the stock summary read.
  const QString value = QStringLiteral("case when gl_flag='qc' then gl_je else %1 end").arg(books::rowValueSql());
  const bool labour = books::settingOn(QStringLiteral("cs_cs024"));
  const int td = books::totalDecimals();
  // Under FIFO a document dated on or before a settlement's day may have taken a batch dated
  // after it (open batches are taken oldest first, whatever their date): the settlement then
  // carries the standing at its day, below nothing in pieces yet worth more than nothing, or the
  // other way round, and the ledger runs from there to the stock row.  Its opening row is no
  // movement of pieces and value.
  const QString carried = books::fifoCosting() ? QStringLiteral(" and gl_flag<>'qc'") : QString();
  const Rule rules[] = {
      {false,
       QStringLiteral("select coalesce(gl_djh,''),gl_flag,g_sn,ck_sn,gl_sl,case when (%1)*gl_sl<0 then %1 else gl_zje "
                      "end from jxc_goodslist where g_sn<>'00000000' and gl_flag<>'pd'%2 and ((gl_sl>0.000001 and "
                      "((%1)<-0.000001 or gl_zje<-0.000001)) or (gl_sl<-0.000001 and ((%1)>0.000001 or "
                      "gl_zje>0.000001)))")
           .arg(value, carried),
       nullptr,
       [](const books::Rows& r, int i) -> QString {
         // As the walk moves it: pieces in are positive, so is the value they bring.
         const double towards = kSubtracting.contains(r.str(i, 2)) ? -1 : 1, sl = r.num(i, 5);
         return QStringLiteral("账页%1 %2 商品%3仓库%4：").arg(r.str(i, 1), r.str(i, 2), r.str(i, 3), r.str(i, 4)) +
                (sl * towards > 0 ? QStringLiteral("入库%1件金额为负%2") : QStringLiteral("出库%1件却增加金额%2"))
                    .arg(std::fabs(sl))
                    .arg(moneyText(r.num(i, 6) * towards));
       }},
      {false,
       QStringLiteral("select coalesce(gl_djh,'')||'/'||cast(id2 as text),g_sn,'','',gl_sl,gl_zje from jxc_rklist "
                      "where gl_sl>0 and gl_zje<-0.000001"),
       "批次%1：商品%2 %3件金额为负%4"},
      {false,
       QStringLiteral("select gl_djh,g_sn,'','',ws_sl,ws_zcb from jxc_wfshd where ws_status=1 and ws_sl>0 and "
                      "ws_zcb<-0.000001"),
       "外发收货单%1：%2 %3件金额为负%4"},
      {false,
       QStringLiteral("select l.gl_djh,l.g_sn,'','',l.jg_sl,l.jg_zcb from jxc_scjgdlb l where l.jg_sl>0 and "
                      "l.jg_zcb<-0.000001 and exists (select 1 from jxc_scjgd h where h.gl_djh=l.gl_djh and "
                      "h.jg_status=1)"),
       "产品加工单%1：产品%2 %3件金额为负%4"},
      {false,
       QStringLiteral("select gl_djh,g_sn,'','',wf_sl,wf_zcb from jxc_wfjgd where wf_status=1 and wf_sl>0 and "
                      "wf_zcb<-0.000001"),
       "外发加工单%1：产品%2 %3件配料成本为负%4"},
      {false,
       QStringLiteral("select gl_djh,pl_gsn,'','',pl_zsl,pl_zcb from jxc_wfjgdpl where pl_note='-99' and pl_zsl<0 and "
                      "pl_zcb>0.000001"),
       "外发加工单%1：退回配料%2 %3件金额为正%4"},
      {true,
       // (Each line's own row read by its number, not the whole ledger.)
       QStringLiteral("select * from (select l.gl_djh,cast(l.id as text) as id,l.g_sn,'' as e,(select sum(g.gl_zje) "
                      "from jxc_goodslist g where g.gl_djh=l.gl_djh and g.gl_flag='jg' and g.g_sn=l.g_sn and "
                      "g.id2=l.id2) as v,%1 as want from jxc_scjgdlb l where not exists (select 1 from jxc_scjgdpl m "
                      "where m.gl_djh=l.gl_djh and m.g_sn=l.g_sn) and exists (select 1 from jxc_scjgd h where "
                      "h.gl_djh=l.gl_djh and h.jg_status=1)) y where v is null or abs(v-want)>0.000001")
           .arg(labour ? books::sqlRound(QStringLiteral("coalesce(l.jg_zrgf,0)"), td) : QStringLiteral("0")),
       "产品加工单%1第%2行：产品%3没有配料，却以%4入库，应为%5"},
      {true,
       QStringLiteral("select * from (select w.gl_djh,w.g_sn,w.gl_djh2,'' as e,(select sum(g.gl_zje) from "
                      "jxc_goodslist g where g.gl_djh=w.gl_djh and g.gl_flag='ws' and g.g_sn=w.g_sn and g.id2=w.id2) as "
                      "v,%1 as want from jxc_wfjgd o join jxc_wfshd w on w.gl_djh2=o.gl_djh and w.g_sn=o.g_sn and "
                      "w.id2=o.id2 where w.ws_status=1 and not exists (select 1 from jxc_wfjgdpl m where "
                      "m.gl_djh=o.gl_djh and m.g_sn=o.g_sn)) y where v is null or abs(v-want)>0.000001")
           .arg(labour ? books::sqlRound(QStringLiteral("coalesce(w.ws_sl,0)*coalesce(w.ws_dj,0)"), td) : QStringLiteral("0")),
       "外发收货单%1：产品%2的外发加工单%3没有配料，却以%4入库，应为%5"},
  };
  QString sql;
  for (int k = 0; k < int(std::size(rules)); ++k) {
    if (rules[k].products && !(products && books::fifoCosting())) continue;
    sql += (sql.isEmpty() ? QString() : QStringLiteral(" union all ")) +
           QStringLiteral("select %1 as k,x.* from (").arg(k) + rules[k].sql + QStringLiteral(") x");
  }
  const books::Rows r = books::select(sql + QStringLiteral(" order by 1"));
  QStringList out;
  for (int i = 0; i < r.size(); ++i) {
    const Rule& rule = rules[r.integer(i, 0)];
    const QString text = QString::fromUtf8(rule.text);
    out << (rule.message    ? rule.message(r, i)
            : rule.products ? text.arg(r.str(i, 1), r.str(i, 2), r.str(i, 3), moneyText(r.num(i, 5)), moneyText(r.num(i, 6)))
                            : text.arg(r.str(i, 1), r.str(i, 2)).arg(r.num(i, 5)).arg(moneyText(r.num(i, 6))));
  }
  return out;
}

// A document whose settled difference was spread over its lines: each line's amount before tax
// is its total ÷ (1 + rate) in the total decimals and its tax the rest (at 0 % the whole total,
// no tax), and the lines total what was settled.  `x` is the lines' column prefix ("jh_", "ls_").
QStringList spreadViolations(const QString& number, const QString& lines, const QString& x, const QString& header,
                             const QString& settled) {
  QStringList out;
  const int td = books::totalDecimals();
  const books::Rows r = books::select(QStringLiteral("select id,%1zje,%1je,%1taxje,%1tax,%1sl,g_sn from %2 where gl_djh=? "
                                                     "order by id")
                                          .arg(x, lines),
                                      {number});
  double total = 0;
  for (int i = 0; i < r.size(); ++i) {
    const double zje = r.num(i, 1), je = r.num(i, 2), taxje = r.num(i, 3), rate = r.num(i, 4);
    total += zje;
    if (r.num(i, 5) <= 0 || r.str(i, 6) == QLatin1String("00000000")) continue;
    const QString where = number + QStringLiteral("第%1行：").arg(r.integer(i, 0));
    if (std::fabs(je + taxje - zje) > 1e-6)
      out << where + QStringLiteral("金额%1加税额%2不等于价税合计%3").arg(je).arg(taxje).arg(zje);
    double before = rate == 0 ? zje : roundTo(zje / (1 + rate / 100), td);
    if (std::fabs(before) > std::fabs(zje)) before = zje;  // a total of a fraction of a cent is all amount
    if (std::fabs(je - before) > 1e-6) out << where + QStringLiteral("金额%1，应为%2").arg(je).arg(before);
    if (rate == 0 && std::fabs(taxje) > 1e-6) out << where + QStringLiteral("税率为0却有税额%1").arg(taxje);
    if (zje >= 0 && taxje < -1e-9) out << where + QStringLiteral("税额为负%1").arg(taxje);
  }
  const double paid = num(QStringLiteral("select %1 from %2 where gl_djh=?").arg(settled, header), {number});
  if (std::fabs(total - paid) > 1e-6) out << number + QStringLiteral("：各行合计%1不等于结算金额%2").arg(total).arg(paid);
  return out;
}

// The money of the books: per partner and per account the running balance equals its rows and
// the partner's balance its last; every checked sale, receipt or return whose receipts and
// payments are all checked owes what its partner's ledger holds for it (its own row, the money
// against it and their write-offs); every cash row paid with a document has its expense row of
// the same figure and every freight or packing expense its cash row; and every document whose
// pending header changed over a balancing line has lines that add up to what it charges.
QStringList moneyViolations(const QSet<QString>& headersChanged) {
  using books::Rows;
  using books::select;
  QStringList out;
  const auto differs = [](double a, double b) { return std::fabs(a - b) > 0.000000005; };
  const auto running = [&](const QString& label, const QString& sql, int keys) {
    const Rows r = select(sql);
    QString key;
    double b = 0;
    for (int i = 0; i < r.size(); ++i) {
      QStringList k;
      for (int c = 0; c < keys; ++c) k << r.str(i, c);
      if (k.join('/') != key) {
        key = k.join('/');
        b = 0;
      }
      b = round8(b + r.num(i, keys + 1));
      if (differs(r.num(i, keys), b))
        out << label + QStringLiteral("%1第%2行的余额%3应为%4").arg(key).arg(r.integer(i, keys + 2)).arg(r.num(i, keys)).arg(b);
    }
  };
  running(QStringLiteral("往来账"),
          QStringLiteral("select k_type,k_ghskh,k_ljje,coalesce(k_qcje,0)+coalesce(k_yfje,0)-coalesce(k_sfje,0),id "
                         "from jxc_ysyfk order by k_type,k_ghskh,k_rq,id"),
          2);
  running(QStringLiteral("现金银行"),
          QStringLiteral("select xj_kmmc,xj_ljje,xj_je,id from jxc_xjyh where xj_chk='1' order by xj_kmmc,xj_rq,id"), 1);
  for (const auto& [table, kind] : {std::pair{"jxc_khxx", "kh"}, std::pair{"jxc_ghsxx", "ghs"}}) {
    const Rows p = select(QStringLiteral("select p.%1_sn,coalesce(p.%1_lwje,0),coalesce((select sum(coalesce(k.k_qcje,0)+"
                                         "coalesce(k.k_yfje,0)-coalesce(k.k_sfje,0)) from jxc_ysyfk k where k.k_type='%1' "
                                         "and k.k_ghskh=p.%1_sn),0) from %2 p")
                              .arg(QLatin1String(kind), QLatin1String(table)));
    for (int i = 0; i < p.size(); ++i)
      if (differs(p.num(i, 1), p.num(i, 2)))
        out << QStringLiteral("往来单位%1的余额%2应为%3").arg(p.str(i, 0)).arg(p.num(i, 1)).arg(p.num(i, 2));
  }

  // What each checked document still owes, against its share of its partner's ledger: its own
  // rows, the rows of the money against it (gl_djh2) and their write-offs' rows (gl_djh2 the
  // money's number), summed per document in one pass.
  QHash<QString, double> share;
  const Rows ledger = select(QStringLiteral(
      "select t.d,sum(t.v) from (select gl_djh as d,coalesce(k_qcje,0)+coalesce(k_yfje,0)-coalesce(k_sfje,0) as v "
      "from jxc_ysyfk union all select gl_djh2,coalesce(k_qcje,0)+coalesce(k_yfje,0)-coalesce(k_sfje,0) from "
      "jxc_ysyfk where coalesce(gl_djh2,'')<>'' union all select m.gl_djh2,coalesce(y.k_qcje,0)+coalesce(y.k_yfje,0)-"
      "coalesce(y.k_sfje,0) from jxc_ysyfk y join jxc_ysyfk_dj m on m.gl_djh=y.gl_djh2 where "
      "coalesce(m.gl_djh2,'')<>'') t group by t.d"));
  for (int i = 0; i < ledger.size(); ++i) share.insert(ledger.str(i, 0), ledger.num(i, 1));
  for (const char* prefix : {"XS", "CJ", "XT", "CT"}) {
    const docs::DocumentKind& k = docs::kind(prefix);
    const auto col = [&k](const char* c) {
      return *c ? QStringLiteral("coalesce(h.") + docs::DocumentKind::col(c) + QStringLiteral(",0)") : QStringLiteral("0");
    };
    const Rows d = select(QStringLiteral("select h.gl_djh,") + col(k.head.payable) + QLatin1Char('-') + col(k.head.paid) +
                          QLatin1Char('-') + col(k.head.discount) + QLatin1Char('-') + col(k.head.paidLater) +
                          QStringLiteral(" from ") + k.header() + QStringLiteral(" h where h.") + k.status() +
                          QStringLiteral("=1 and not exists (select 1 from jxc_ysyfk_dj m where m.gl_djh2=h.gl_djh and "
                                         "m.k_check=0)"));
    for (int i = 0; i < d.size(); ++i)
      if (differs(d.num(i, 1), share.value(d.str(i, 0))))
        out << QStringLiteral("单据%1尚欠%2，往来账中为%3").arg(d.str(i, 0)).arg(d.num(i, 1)).arg(share.value(d.str(i, 0)));
  }

  // Freight and packing paid with a document: its cash row and its expense row, one figure,
  // each row with exactly one partner.
  const struct {
    const char* sql;
    const char* message;
  } fees[] = {
      {"select a.gl_djh,a.xj_note,a.xj_je,(select count(*) from jxc_yyfy f where f.gl_djh=a.gl_djh and "
       "f.fy_note=a.xj_note and abs(f.fy_je-a.xj_je)<0.000000005) from jxc_xjyh a where a.xj_dlx='费用付款' and "
       "coalesce(a.gl_djh,'')<>''",
       "单据%1的费用付款%2（%3）没有金额相同的费用记录"},
      {"select f.gl_djh,f.fy_note,f.fy_je,(select count(*) from jxc_xjyh a where a.xj_dlx='费用付款' and "
       "a.gl_djh=f.gl_djh and a.xj_note=f.fy_note and abs(f.fy_je-a.xj_je)<0.000000005) from jxc_yyfy f where "
       "f.fy_note like '%产生的运费' or f.fy_note like '%产生的包装费'",
       "单据%1的费用%2（%3）没有金额相同的付款记录"},
  };
  for (const auto& f : fees) {
    const Rows r = select(QString::fromUtf8(f.sql));
    for (int i = 0; i < r.size(); ++i)
      if (r.integer(i, 3) != 1) out << QString::fromUtf8(f.message).arg(r.str(i, 0), r.str(i, 1)).arg(r.num(i, 2));
  }

  // A header changed over a balancing line: the lines add up to what the document charges.
  for (const QString& n : headersChanged) {
    const bool sale = docnumber::hasPrefix(n, "XS");
    const QString x = sale ? QStringLiteral("ls_") : QStringLiteral("j_"), lx = sale ? QStringLiteral("ls_") : QStringLiteral("jh_");
    const Rows h = select(QStringLiteral("select %1jsfs,%1yfje,%1sfje from %2 where gl_djh=?")
                              .arg(x, sale ? QStringLiteral("jxc_lsxsd") : QStringLiteral("jxc_jhd")),
                          {n});
    if (h.empty()) continue;
    const QString lines = sale ? QStringLiteral("jxc_lsxssp") : QStringLiteral("jxc_jhsp");
    const double total = num(QStringLiteral("select coalesce(sum(%1zje),0) from %2 where gl_djh=?").arg(lx, lines), {n});
    const int balancing = count(QStringLiteral("select count(*) from %1 where g_sn='00000000' and gl_djh=?").arg(lines), {n});
    const bool atPaid = h.integer(0, 0) == 0;
    const double charged = atPaid ? h.num(0, 2) : h.num(0, 1);
    if (differs(total, charged) || (!atPaid && balancing > 0) || (atPaid && !differs(h.num(0, 1), h.num(0, 2)) && balancing > 0))
      out << QStringLiteral("单据%1的明细合计%2不等于%3%4（优惠商品行%5）")
                 .arg(n)
                 .arg(total)
                 .arg(atPaid ? QStringLiteral("实收/实付") : QStringLiteral("应收/应付"))
                 .arg(charged)
                 .arg(balancing);
  }
  return out;
}

// No piece of positive quantity is worth less than 0: an open batch (what came in less what
// its standing pieces took), a piece taken or given back, what a piece taken still holds to
// give back, a sales return line's cost.
QStringList pieceViolations() {
  const QString batch = batchValueSql(QStringLiteral("jxc_rklist")), left = pieceValueLeftSql(QStringLiteral("jxc_cklist"));
  const books::Rows r = books::select(
      QStringLiteral("select '批次' as k,coalesce(gl_djh,'')||'/'||cast(id2 as text) as d,g_sn,gl_sysl as q,%1 as v from "
                     "jxc_rklist where gl_sysl>0.000001 and %1<-0.000001 union all select '出库明细',gl_djh||'/'||gl_flag,"
                     "g_sn,gl_sl,gl_zcb from jxc_cklist where gl_sl>0.000001 and gl_zcb<-0.000001 union all select "
                     "'出库明细余下',gl_djh||'/'||gl_flag,g_sn,gl_sysl,v from (select gl_djh,gl_flag,g_sn,gl_sysl,%2 as v "
                     "from jxc_cklist where gl_sysl>0.000001 and gl_flag not in ('xt','lt')) x where v<-0.000001 union all "
                     "select '销售退货单',gl_djh,g_sn,th_sl,th_zcb from jxc_xsthsp where th_sl>0.000001 and "
                     "th_zcb<-0.000001")
          .arg(batch, left));
  QStringList out;
  for (int i = 0; i < r.size(); ++i)
    out << QStringLiteral("%1%2：商品%3 %4件金额为负%5").arg(r.str(i, 0), r.str(i, 1), r.str(i, 2)).arg(r.num(i, 3)).arg(moneyText(r.num(i, 4)));
  return out;
}

// What a checked processing order took of each material in each warehouse (its "pl" rows),
// against what its standing lines' bills need: `needed` by material and warehouse.
QStringList takenMaterialViolations(const QString& number, const QHash<QPair<QString, QString>, double>& needed) {
  QStringList out;
  QHash<QPair<QString, QString>, double> taken;
  const books::Rows r = books::select(
      "select g_sn,ck_sn,-sum(gl_sl) from jxc_goodslist where gl_djh=? and gl_flag='pl' group by g_sn,ck_sn", {number});
  for (int i = 0; i < r.size(); ++i) taken.insert({r.str(i, 0), r.str(i, 1)}, r.num(i, 2));
  QSet<QPair<QString, QString>> keys;
  for (auto it = needed.constBegin(); it != needed.constEnd(); ++it) keys.insert(it.key());
  for (auto it = taken.constBegin(); it != taken.constEnd(); ++it) keys.insert(it.key());
  for (const auto& k : keys)
    if (std::fabs(taken.value(k) - needed.value(k)) > 1e-6)
      out << QStringLiteral("产品加工单%1：配料%2仓库%3出库%4，其各行的配料为%5")
                 .arg(number, k.first, k.second)
                 .arg(taken.value(k))
                 .arg(needed.value(k));
  return out;
}

// Under the moving average, after every step, every stored figure follows the walk:
// - each stock row the step moved (`seen` holds each row's quantity, average and value as the
//   last step left them; the first call only notes them, since the opening stock writes its
//   rows at the typed cost) has its average at its value over its quantity: |kc_zsl × kc_cbj −
//   kc_zcb| is at most half a money unit a piece;
// - a goods one of whose stock rows' averages the step moved has its own average g_pjjj over
//   its stock rows, weighted by book quantity, in the money decimals (where the book
//   quantities total more than nothing); a goods kept nowhere before the step whose rows all
//   came with it at the average it carried (in the money decimals) may keep that average
//   instead: a sale from nothing leaves at it, and a cancel that emptied the goods may have set
//   it to a line's unit price of more decimals;
// - a checked transfer whose arriving rows bring in what left (成本均价: every transfer but
//   those in `atPresetPrice`) brings in, line by line, what its leaving row takes off the
//   running value, and its line shows it; so the goods' value over the warehouses is what came
//   in less what left them, back-dated documents, cancels in the middle and transfers back and
//   forth notwithstanding.
QStringList storedAverageViolations(QHash<QPair<QString, QString>, std::array<double, 3>>& seen,
                                    const QSet<QString>& atPresetPrice) {
  QStringList out;
  const int md = books::moneyDecimals();
  const double half = 0.5 * std::pow(10.0, -md);
  const books::Rows k = books::select(QStringLiteral(
      "select g_sn,ck_sn,coalesce(kc_zsl,0),coalesce(kc_cbj,0),coalesce(kc_zcb,0) from jxc_kcsp where g_sn<>'00000000' "
      "order by g_sn,ck_sn"));
  QSet<QString> moved;
  QHash<QString, std::pair<double, double>> weighted;  // goods: Σ kc_zsl × kc_cbj, Σ kc_zsl
  // The goods kept somewhere as the step started, and the goods' averages then: `seen` keeps
  // them under the warehouse "".
  QSet<QString> keptBefore;
  QHash<QString, double> carried;
  for (auto it = seen.constBegin(); it != seen.constEnd(); ++it) {
    if (it.key().second.isEmpty())
      carried.insert(it.key().first, it.value()[0]);
    else
      keptBefore.insert(it.key().first);
  }
  // Of the goods kept nowhere before, those whose every row stands at the average they carried.
  QHash<QString, bool> atCarried;
  QHash<QPair<QString, QString>, std::array<double, 3>> now;
  const bool first =
      std::none_of(seen.keyBegin(), seen.keyEnd(), [](const QPair<QString, QString>& key) { return !key.second.isEmpty(); });
  for (int i = 0; i < k.size(); ++i) {
    const QString g = k.str(i, 0), w = k.str(i, 1);
    const double q = k.num(i, 2), p = k.num(i, 3), v = k.num(i, 4);
    const auto key = qMakePair(g, w);
    now.insert(key, {q, p, v});
    weighted[g].first += q * p;
    weighted[g].second += q;
    if (!keptBefore.contains(g) && carried.contains(g)) {
      const bool at = std::fabs(p - std::fabs(roundTo(carried.value(g), md))) <= 1e-9;
      atCarried.insert(g, atCarried.value(g, true) && at);
    }
    if (first) continue;
    const auto was = seen.constFind(key);
    const bool changed = was == seen.constEnd() || std::fabs((*was)[0] - q) > 1e-9 || std::fabs((*was)[1] - p) > 1e-9 ||
                         std::fabs((*was)[2] - v) > 1e-9;
    if (changed && std::fabs(q * p - v) > std::fabs(q) * half + 1e-8)
      out << QStringLiteral("商品%1仓库%2：%3件×均价%4与金额%5不符").arg(g, w).arg(q).arg(p).arg(v);
    if (was == seen.constEnd() || std::fabs((*was)[1] - p) > 1e-9) moved.insert(g);
  }
  QHash<QString, double> stored;  // g_pjjj by goods
  const books::Rows a = books::select(QStringLiteral("select g_sn,g_pjjj from jxc_goods where g_sn<>'00000000'"));
  for (int i = 0; i < a.size(); ++i) {
    stored.insert(a.str(i, 0), a.num(i, 1));
    now.insert(qMakePair(a.str(i, 0), QString()), {a.num(i, 1), 0, 0});
  }
  seen = now;
  for (const QString& g : moved) {
    const auto [sum, qty] = weighted.value(g);
    if (std::fabs(qty) <= 1e-6) continue;
    const double want = std::fabs(roundTo(sum / qty, md));
    const double have = stored.value(g);
    if (std::fabs(have - want) <= 1e-8) continue;
    if (atCarried.value(g, false) && std::fabs(have - carried.value(g)) <= 1e-9) continue;
    out << QStringLiteral("商品%1的平均价%2，其库存均价为%3").arg(g).arg(have).arg(want);
  }
  // Each leaving row of a checked transfer beside the arriving row in the same place among the
  // transfer's rows of its goods, and that row's line: one read for every transfer.
  const books::Rows t = books::select(QStringLiteral(
      "select o.gl_djh,o.g_sn,o.taken,o.gl_zcb,i.gl_je,d.db_zje,i.gl_djh from (select gl_djh,g_sn,id,gl_sqje-gl_kczje "
      "as taken,gl_zcb,row_number() over (partition by gl_djh,g_sn order by id) as n from jxc_goodslist where "
      "gl_flag='db' and gl_sl<0) o join jxc_kcdbd h on h.gl_djh=o.gl_djh and h.db_status=1 left join (select gl_djh,"
      "g_sn,gl_je,idck,row_number() over (partition by gl_djh,g_sn order by id) as n from jxc_goodslist where "
      "gl_flag='db' and gl_sl>0) i on i.gl_djh=o.gl_djh and i.g_sn=o.g_sn and i.n=o.n left join jxc_dbsp d on "
      "d.id=i.idck order by o.gl_djh,o.g_sn,o.id"));
  for (int i = 0; i < t.size(); ++i) {
    const QString n = t.str(i, 0), g = t.str(i, 1);
    if (atPresetPrice.contains(n)) continue;
    const double taken = t.num(i, 2);
    if (std::fabs(taken + t.num(i, 3)) > 1e-8)
      out << QStringLiteral("调拨单%1商品%2：出库记%3，实际%4").arg(n, g).arg(-t.num(i, 3)).arg(taken);
    if (t.value(i, 6).isNull()) continue;
    if (std::fabs(t.num(i, 4) - taken) > 1e-8)
      out << QStringLiteral("按成本均价调拨%1商品%2：调入%3，调出%4").arg(n, g).arg(t.num(i, 4)).arg(taken);
    const double shown = t.num(i, 5);
    if (std::fabs(shown - taken) > 1e-8)
      out << QStringLiteral("按成本均价调拨%1商品%2：单据金额%3，调出%4").arg(n, g).arg(shown).arg(taken);
  }
  return out;
}

const CostMethod kMovingAverage{"moving average", 0, averageStepViolations, true};

// The order rows: what each received (delivered) is what the checked receipts' (sales') lines
// naming it brought, in the row's own unit (base quantity over the row's factor); a row
// counted up to its quantity carries its closed mark and no other row does.
QStringList orderViolations() {
  QStringList out;
  struct Side {
    const char *orders, *lines, *headers, *status, *prefix, *done, *closed, *name;
  };
  for (const Side& s : {Side{"jxc_cgsp", "jxc_jhsp", "jxc_jhd", "j_status", "jh_", "jh_rksl", "jh_qxsl", "采购订单"},
                        Side{"jxc_xssp", "jxc_lsxssp", "jxc_lsxsd", "ls_status", "ls_", "ls_cksl", "ls_dhbz", "销售订单"}}) {
    const QString p = QLatin1String(s.prefix);
    const books::Rows r = books::select(
        QStringLiteral("select a.gl_djh,a.id,coalesce(a.%1sl,0),coalesce(a.%1zsl,0),coalesce(a.%2,0),coalesce(a.%3,0),"
                       "coalesce((select sum(coalesce(c.%1zsl,0)) from %4 c where c.id3=a.id2 and c.g_sn=a.g_sn and "
                       "exists (select 1 from %5 h where h.gl_djh=c.gl_djh and h.%6=1)),0) from %7 a where a.id2<>0 "
                       "order by a.id")
            .arg(p, QLatin1String(s.done), QLatin1String(s.closed), QLatin1String(s.lines), QLatin1String(s.headers),
                 QLatin1String(s.status), QLatin1String(s.orders)));
    for (int i = 0; i < r.size(); ++i) {
      const double ordered = r.num(i, 2), base = r.num(i, 3), done = r.num(i, 4), stands = r.num(i, 6);
      const bool closed = r.num(i, 5) != 0;
      const QString where = QLatin1String(s.name) + r.str(i, 0) + QStringLiteral("第%1行：").arg(r.integer(i, 1));
      const double expected = base != 0 && ordered != 0 ? stands * ordered / base : stands;
      if (std::fabs(done - expected) > 1e-6)
        out << where + QStringLiteral("已到%1，而仍有效的单据到了%2").arg(done).arg(expected);
      if (done > ordered + 1e-6 && !closed) out << where + QStringLiteral("已到%1超过订购%2却没有完成标记").arg(done).arg(ordered);
      if (closed != (done >= ordered - 1e-6))
        out << where + QStringLiteral("完成标记%1与已到%2/订购%3不符").arg(closed).arg(done).arg(ordered);
    }
  }
  return out;
}

// The checked returns that name a sale take back, per sale and goods, no more than the sale's
// lines of that goods sold.
QStringList returnViolations() {
  QStringList out;
  const books::Rows r = books::select(
      "select a.gl_djh2,a.g_sn,sum(a.th_zsl),coalesce((select sum(x.ls_zsl) from jxc_lsxssp x where "
      "x.gl_djh=a.gl_djh2 and x.g_sn=a.g_sn and exists (select 1 from jxc_lsxsd s where s.gl_djh=x.gl_djh and "
      "s.ls_status=1)),0) from jxc_xsthsp a where coalesce(a.gl_djh2,'')<>'' and exists (select 1 from jxc_xsthd t "
      "where t.gl_djh=a.gl_djh and t.th_status=1) group by a.gl_djh2,a.g_sn order by a.gl_djh2,a.g_sn");
  for (int i = 0; i < r.size(); ++i)
    if (r.num(i, 2) > r.num(i, 3) + 1e-6)
      out << QStringLiteral("销售单%1的商品%2退货%3超过所售%4").arg(r.str(i, 0), r.str(i, 1)).arg(r.num(i, 2)).arg(r.num(i, 3));
  return out;
}

class BooksProperty : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    platform::clock::fix(QDateTime(QDate(2023, 9, 30), QTime(9, 0)));
  }
  void TearDown() override {
    platform::clock::release();
    BooksTest::TearDown();
  }

  std::mt19937 rng;
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
  bool chance(int percent) { return pick(100) < percent; }
  // A price of up to 8 decimals: a third, a seventh or cents.
  double price() {
    const double base = 1 + pick(3000) / 100.0;
    switch (pick(3)) {
      case 0: return round8(base / 3);
      case 1: return round8(base / 7);
      default: return base;
    }
  }
  QString day(int step) {
    // Mostly forward, now and then a few days back.
    const int back = chance(10) ? pick(4) : 0;
    QDate d = QDate(2023, 5, 1).addDays(std::max(0, step / 25 - back));
    // Nothing is entered on or before a settled day.
    if (!settledUpTo.isEmpty()) d = std::max(d, QDate::fromString(settledUpTo, "yyyy-MM-dd").addDays(1));
    return d.toString("yyyy-MM-dd");
  }
  double held(const QString& goods, const QString& warehouse) {
    return num("select coalesce(max(kc_zsl),0) from jxc_kcsp where g_sn=? and ck_sn=?", {goods, warehouse});
  }
  // Whether a document may take goods of which `have` are held; with negative stock allowed
  // it may take up to 3 more than are held (`have` grows by them), else only what is held.
  bool mayTake(double& have) {
    if (!negativeStock) return have >= 1;
    have = std::max(have, 0.0) + 3;
    return true;
  }
  QString someGoods() { return traded[pick(traded.size())]; }
  QString someMaterial() { return kGoods[pick(kGoods.size())]; }
  QString someWarehouse() { return kWarehouses[pick(kWarehouses.size())]; }

  // Checks the document as a screen does, every question answered "Yes"; a refusal is one of
  // the outcomes a sequence allows.
  bool check(const char* prefix, const QString& number) {
    const docs::DocumentKind& kind = docs::kind(prefix);
    const docs::Prepared p = docs::prepareCheck(kind, number);
    if (p.refused()) return false;
    const docs::ActionResult r = docs::runCheck(kind, number, {.accepted = p.questions, .prepared = true});
    EXPECT_NE(r.status, Status::NoLines) << prefix << " " << number.toStdString();
    if (r.status != Status::Posted) return false;
    posted.push_back({prefix, number});
    if (std::string(prefix) == "DB" && books::setting(QStringLiteral("cs_dbdj")) != QLatin1String("0") &&
        !books::setting(QStringLiteral("cs_dbdj")).isEmpty())
      transfersAtPresetPrice.insert(number);
    productsCameIn = productsCameIn || std::string(prefix) == "JG" || std::string(prefix) == "WS";
    return true;
  }
  // Any checked document; now and then one whose cancel a further path must reach.
  bool cancelOne() {
    if (posted.empty()) return false;
    size_t i = size_t(pick(int(posted.size())));
    const QString soon = cancelSoon.empty() ? QString() : cancelSoon.front();
    if (!soon.isEmpty() && chance(50)) {
      cancelSoon.pop_front();
      for (size_t k = 0; k < posted.size(); ++k)
        if (posted[k].second == soon) i = k;
    } else if (!watched.isEmpty() && chance(40)) {
      // A kind of them drawn first, then half the time its newest document (which fewer
      // later documents have drawn on), else any.
      std::vector<size_t> of[kWatchedKinds];
      for (size_t k = 0; k < posted.size(); ++k)
        if (const auto it = watched.constFind(posted[k].second); it != watched.constEnd()) of[it->kind].push_back(k);
      std::vector<int> kinds;
      for (int k = 0; k < kWatchedKinds; ++k)
        if (!of[k].empty()) kinds.push_back(k);
      if (!kinds.empty()) {
        const int kind = kinds[size_t(pick(int(kinds.size())))];
        const std::vector<size_t>& c = of[kind];
        i = c[size_t(pick(int(c.size())))];
        if (chance(50))
          for (const size_t k : c)
            if (watched[posted[k].second].serial > watched[posted[i].second].serial) i = k;
        // An outsourcing order its receipts hold: its newest receipt goes first.
        if (kind == ReturnedMaterials) {
          const QString receipt = text("select coalesce(max(gl_djh),'') from jxc_wfshd where gl_djh2=? and ws_status=1",
                                       {posted[i].second});
          for (size_t k = 0; k < posted.size(); ++k)
            if (posted[k].second == receipt) i = k;
        }
      }
    }
    const QString number = posted[i].second;
    const docs::DocumentKind& kind = docs::kind(posted[i].first);
    const docs::Prepared p = docs::prepareCancel(kind, number);
    if (p.refused()) return false;
    // An owing document whose covering batch later documents drew on.
    const bool owedDrawnOn =
        paths.shortfalls &&
        count("select count(*) from jxc_cklist c,jxc_rklist b where c.gl_djh=? and c.gl_flag='bq' and "
              "b.gl_djh=c.gl_djh2 and b.id2=c.rkid and exists (select 1 from jxc_cklist k where k.gl_djh2=b.gl_djh "
              "and k.rkid=b.id2 and k.gl_flag<>'bq' and k.gl_djh<>?)",
              {number, number}) > 0;
    // The order rows an outsourcing receipt received, open again once it is cancelled.
    const books::Rows rows = std::string(posted[i].first) == "WS"
                                 ? books::select("select gl_djh2,g_sn,id2 from jxc_wfshd where gl_djh=?", {number})
                                 : books::Rows();
    if (!docs::runCancel(kind, number, {.accepted = p.questions}).cancelled()) return false;
    if (orderDocuments.remove(number)) ++orderDocumentsCancelled;
    if (owedDrawnOn) ++owingCancelledAfterDrawnOn;
    posted.erase(posted.begin() + long(i));
    if (const auto it = watched.constFind(number); it != watched.constEnd()) {
      ++cancelledWatched[it->kind];
      watched.erase(it);
    }
    for (int k = 0; k < rows.size(); ++k) reopened.insert(rowKey(rows.str(k, 0), rows.str(k, 1), rows.integer(k, 2)));
    return true;
  }
  static QString rowKey(const QString& order, const QString& product, qlonglong link) {
    return order + QLatin1Char('/') + product + QLatin1Char('/') + QString::number(link);
  }

  bool receipt(const QString& date) {
    DocHeader h;
    h.date = date;
    h.warehouse = someWarehouse();
    std::vector<DocLine> lines;
    for (int k = 0, n = 1 + pick(3); k < n; ++k) {
      DocLine l{someMaterial(), double(1 + pick(12)), price()};
      if (chance(25)) {
        l.factor = chance(50) ? 6 : 12;
        l.price = round8(l.price * l.factor);
      }
      if (chance(20)) l.taxRate = 13;
      lines.push_back(l);
    }
    const QString n = storePurchaseReceipt(h, lines);
    // A discount on some lines: the amount is the discounted price times the quantity.
    const books::Rows rows = books::select("select id,jh_dj,jh_sl,jh_tax from jxc_jhsp where gl_djh=?", {n});
    for (int i = 0; i < rows.size(); ++i) {
      if (!chance(40)) continue;
      const double rate = (80 + pick(20)) / 100.0;
      const double je = roundTo(rows.num(i, 1) * rows.num(i, 2) * rate, 2);
      const double tax = roundTo(je * rows.num(i, 3) / 100, 2);
      books::exec("update jxc_jhsp set jh_dzl=?,jh_je=?,jh_taxje=?,jh_zje=? where id=?",
                  {rate, je, tax, je + tax, rows.integer(i, 0)});
    }
    books::exec("update jxc_jhd set j_yfje=(select sum(jh_zje) from jxc_jhsp where gl_djh=?) where gl_djh=?", {n, n});
    if (paths.spread && chance(30)) return spreadReceipt(n);
    return check("CJ", n);
  }
  // A batch of the goods in the warehouse holding at least `qty`: its number and link.
  std::pair<QString, qlonglong> someBatch(const QString& goods, const QString& warehouse, double qty) {
    const books::Rows r = books::select("select coalesce(gl_djh,''),id2 from jxc_rklist where g_sn=? and ck_sn=? and "
                                        "gl_sysl>=? and gl_flag='cj' order by id",
                                        {goods, warehouse, qty});
    if (r.empty()) return {};
    const int i = pick(r.size());
    return {r.str(i, 0), r.integer(i, 1)};
  }
  bool sale(const QString& date) {
    DocHeader h;
    h.date = date;
    h.warehouse = someWarehouse();
    std::vector<DocLine> lines;
    for (int k = 0, n = 1 + pick(2); k < n; ++k) {
      const QString g = someGoods();
      double have = held(g, h.warehouse);
      if (!mayTake(have)) continue;
      DocLine l{g, double(1 + pick(int(std::min(have, 8.0)))), price()};
      // Gift lines at 0 among the pieces owed, now and then beyond what is held.
      if (paths.shortfalls && chance(15)) {
        l.gift = QStringLiteral("赠品");
        l.price = 0;
        if (negativeStock && chance(50)) l.qty = std::floor(std::max(0.0, have)) + 1 + pick(3);
      }
      if (chance(30)) {
        const auto [batch, link] = someBatch(g, h.warehouse, l.qty);
        l.layerDoc = batch;
        l.link = link;
      }
      lines.push_back(l);
    }
    if (lines.empty()) return false;
    const QString n = storeSale(h, lines);
    if (paths.spread && chance(30)) return spreadSale(n);
    return check("XS", n);
  }
  // A sale saved in one warehouse (its lines now and then naming a batch there) and moved to
  // the other by its header change before its check: the lines' batches of the first warehouse
  // are cleared, and the check takes from the second's.
  bool movedSale(const QString& date) {
    DocHeader h;
    h.date = date;
    h.warehouse = someWarehouse();
    const QString to = h.warehouse == kWarehouses[0] ? kWarehouses[1] : kWarehouses[0];
    std::vector<DocLine> lines;
    for (int k = 0, n = 1 + pick(2); k < n; ++k) {
      const QString g = someGoods();
      double have = held(g, to);
      if (!mayTake(have)) continue;
      DocLine l{g, double(1 + pick(int(std::min(have, 8.0)))), price()};
      if (chance(60)) {
        const auto [batch, link] = someBatch(g, h.warehouse, 1);
        l.layerDoc = batch;
        l.link = link;
      }
      lines.push_back(l);
    }
    if (lines.empty()) return false;
    const QString n = storeSale(h, lines);
    const std::optional<documents::StoredHeader> stored = documents::readStoredHeader(docs::kind("XS"), n);
    if (!stored) return false;
    const documents::TradeEntry change{.partnerSn = stored->partnerSn,
                                       .warehouseSn = to,
                                       .handlerSn = stored->handlerSn,
                                       .date = stored->dateTime.left(10),
                                       .settled = stored->paid,
                                       .settlement = stored->settlement,
                                       .account = stored->account,
                                       .note = stored->note,
                                       .invoiceNo = stored->invoiceNo,
                                       .invoice = stored->invoice};
    // A goods the other warehouse never held refuses the move; the sale stays pending.
    if (!sales::prepareSalesHeaderChange(n, change).refusal.isEmpty()) return false;
    const sales::SalesHeaderChanged moved = sales::changeSalesHeader(n, change);
    ++movedSales;
    if (!moved.clearedBatches.isEmpty()) ++batchesCleared;
    return check("XS", moved.number);
  }
  bool salesReturn(const QString& date) {
    const books::Rows sold = books::select(
        "select a.gl_djh,a.g_sn,a.ls_zsl,a.ls_dj,b.ck_sn,a.idck from jxc_lsxssp a,jxc_lsxsd b where "
        "a.gl_djh=b.gl_djh and b.ls_status=1 and a.g_sn<>'00000000' and a.ls_zsl>=1 order by a.id");
    if (sold.empty()) return false;
    const int s = pick(sold.size());
    DocHeader h;
    h.date = date;
    h.warehouse = sold.str(s, 4);
    // Part of what the line sold, now and then more than its pieces still hold.
    DocLine l{sold.str(s, 1), double(1 + pick(int(sold.num(s, 2)))), sold.num(s, 3)};
    if (chance(75)) {
      l.layerDoc = sold.str(s, 0);
      l.link = sold.integer(s, 5);
    }
    return check("XT", storeSalesReturn(h, {l}));
  }
  bool purchaseReturn(const QString& date) {
    DocHeader h;
    h.date = date;
    h.warehouse = someWarehouse();
    const QString g = someGoods();
    double have = held(g, h.warehouse);
    const double had = have;
    if (!mayTake(have)) return false;
    DocLine l{g, double(1 + pick(int(std::min(have, 6.0)))), price()};
    if (chance(50)) {
      const auto [batch, link] = someBatch(g, h.warehouse, l.qty);
      l.layerDoc = batch;
      l.link = link;
    }
    const bool posted = check("CT", storePurchaseReturn(h, {l}));
    if (posted && had < l.qty) ++returnsOverdrawn;
    return posted;
  }
  bool transfer(const QString& date) {
    const QString from = someWarehouse(), to = from == kWarehouses[0] ? kWarehouses[1] : kWarehouses[0];
    const QString g = someGoods();
    double have = held(g, from);
    if (!mayTake(have)) return false;
    return check("DB", checkfix::storeTransfer(date, from, to, {{g, double(1 + pick(int(std::min(have, 6.0)))), price()}}));
  }
  bool loss(const QString& date) {
    const QString w = someWarehouse(), g = someGoods();
    double have = held(g, w);
    if (!mayTake(have)) return false;
    return check("BS", checkfix::storeLoss(date, w, {{g, double(1 + pick(int(std::min(have, 3.0)))), price()}}));
  }
  bool stocktake(const QString& date) {
    const QString w = someWarehouse(), g = someGoods();
    double have = num("select coalesce(min(gl_sysl),0) from jxc_rklist where g_sn=? and ck_sn=? and gl_sysl>0 "
                            "and gl_kdrq=(select min(gl_kdrq) from jxc_rklist where g_sn=? and ck_sn=? and gl_sysl>0)",
                            {g, w, g, w});
    // Under the moving average, the stock of the goods in the warehouse.
    if (!books::fifoCosting()) have = held(g, w);
    if (have <= 0) return false;
    // The first batch counted above or below its book quantity, now and then at a price of
    // its own; with the further paths now and then as booked.
    const bool asBooked = paths.any() && chance(15);
    const double counted = asBooked ? have : std::max(0.0, have + (chance(50) ? 1 : -1) * (1 + pick(3)));
    const QString n = checkfix::storeStocktake(date, w, {{g, counted, 0}});
    if (chance(40))
      books::exec("update jxc_kcpdsp set pd_dj=? where id=(select min(id) from jxc_kcpdsp where gl_djh=?)", {price(), n});
    books::exec("update jxc_kcpdsp set pd_zje=(pd_sl-kc_sl)*pd_dj where gl_djh=?", {n});
    return check("PD", n);
  }
  bool deptIssue(const QString& date) {
    const QString w = someWarehouse(), g = someGoods();
    double have = held(g, w);
    if (!mayTake(have)) return false;
    return check("LY", checkfix::storeDeptIssue(date, w, {{g, double(1 + pick(int(std::min(have, 4.0)))), price()}}));
  }
  bool deptReturn(const QString& date) {
    const books::Rows issued = books::select(
        "select i.gl_djh,i.id,i.g_sn,i.ly_zsl-coalesce(i.ly_hhsl,0),h.ck_sn from jxc_bmlysp i,jxc_bmlyd h where "
        "i.gl_djh=h.gl_djh and h.ly_status=1 and h.ly_flag=1 and i.ly_flag=1 and i.ly_zsl-coalesce(i.ly_hhsl,0)>=1 "
        "order by i.id");
    if (issued.empty()) return false;
    const int i = pick(issued.size());
    checkfix::Line back{issued.str(i, 2), double(1 + pick(int(issued.num(i, 3)))), price()};
    back.link = issued.integer(i, 1);
    return check("LT", checkfix::storeDeptReturn(date, issued.str(i, 4), issued.str(i, 0), {back}));
  }

  // ---- The further paths.

  // What an entered line costs a material in a warehouse: its cost there, else a price.
  double costOf(const QString& goods, const QString& warehouse) {
    const double c = num("select coalesce(max(kc_cbj),0) from jxc_kcsp where g_sn=? and ck_sn=?", {goods, warehouse});
    return c > 0 ? c : price();
  }
  // A product's bill as an order's entry expands it: one or two materials per unit of the
  // product, each drawn from a warehouse of its own at its cost there.
  struct Part {
    QString goods, warehouse;
    double perUnit = 1, price = 0;
  };
  // Now and then a product without a bill: no material lines, entered at a cost of its own.
  std::vector<Part> someBill() {
    static const double perUnit[] = {0.5, 1, 1.5, 2};
    std::vector<Part> bill;
    if (chance(8)) return bill;
    for (int k = 0, m = paths.bills ? 1 + pick(5) : 1 + pick(2); k < m; ++k) {
      const QString g = someMaterial(), w = someWarehouse();
      bill.push_back({g, w, perUnit[pick(4)], costOf(g, w)});
    }
    return bill;
  }
  // What the entry puts on a product line of the bill per unit: its materials' cost, for a
  // product without a bill its own cost (in the money decimals).
  double enteredUnitCost(const QString& product, const std::vector<Part>& bill) {
    if (bill.empty()) return roundTo(costOf(product, kWarehouses[0]), books::moneyDecimals());
    double unit = 0;
    for (const Part& b : bill) unit += b.perUnit * b.price;
    return unit;
  }
  // How many of a product the bill lets an order make (at most `wanted`): as many as the
  // materials held still cover, where negative stock is allowed up to 3 more of each.
  double coverable(const std::vector<Part>& bill, double wanted, QHash<QPair<QString, QString>, double>& left) {
    double qty = wanted;
    for (const Part& b : bill) {
      const auto key = qMakePair(b.goods, b.warehouse);
      if (!left.contains(key)) {
        double have = held(b.goods, b.warehouse);
        left.insert(key, negativeStock ? std::max(have, 0.0) + 3 : have);
      }
      qty = std::min(qty, std::floor(left.value(key) / b.perUnit + 1e-9));
    }
    if (qty >= 1)
      for (const Part& b : bill) left[qMakePair(b.goods, b.warehouse)] -= b.perUnit * qty;
    return qty;
  }
  // The material lines of one product line (of `qty`) in `table`; answers the cost per unit
  // and of the line as the entry puts them on it.
  std::pair<double, double> writeMaterials(const QString& table, const QString& number, const QString& product,
                                           const std::vector<Part>& bill, double qty) {
    const double unit = enteredUnitCost(product, bill);
    if (bill.empty()) return {unit, unit * qty};
    double total = 0;
    for (const Part& b : bill) {
      const double zsl = b.perUnit * qty, cost = round8(zsl * b.price);
      books::exec("insert into " + table + " (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,ck_sn,pl_note,a_name) "
                  "values (?,?,?,?,?,?,?,?,?,'',?)",
                  {number, product, b.goods, b.perUnit, b.price, round8(b.perUnit * b.price), zsl, cost, b.warehouse,
                   books::operatorName()});
      total += cost;
    }
    return {unit, total};
  }

  // A processing order of one or two products, now and then a product on two lines (as the
  // import of a plan writes a product planned twice), each line with its own materials.  Now
  // and then its lines come from a checked plan through the plan's import, and now and then
  // the last line of a product on two lines is removed on the entry before the check.
  bool processingOrder(const QString& date) {
    struct Product {
      QString goods;
      std::vector<Part> bill;
      std::vector<double> lines;  // the quantity of each of its lines
    };
    std::vector<Product> products;
    QHash<QPair<QString, QString>, double> left;
    const int first = pick(2);
    for (int p = 0, n = 1 + pick(2); p < n; ++p) {
      Product x{kProducts[(first + p) % 2], someBill(), {}};
      for (int l = 0, productLines = chance(40) ? (paths.bills ? 2 + pick(2) : 2) : 1; l < productLines; ++l)
        if (const double qty = coverable(x.bill, 1 + pick(5), left); qty >= 1) x.lines.push_back(qty);
      if (!x.lines.empty()) products.push_back(x);
    }
    if (products.empty()) return false;
    if (paths.bills)
      for (const Product& x : products) writeBill(x.goods, x.bill);
    QString n;
    if (chance(25)) {
      // A plan of those lines imported into the order being entered.
      PlanRows plan{.number = QStringLiteral("PL%1%2").arg(QString(date).remove('-')).arg(++plans, 3, 10, QLatin1Char('0')),
                    .date = date + QStringLiteral(" 08:00"),
                    .products = {}};
      for (const Product& x : products) {
        const double unit = roundTo(enteredUnitCost(x.goods, x.bill), books::moneyDecimals());
        for (const double qty : x.lines) plan.products.push_back({x.goods, qty, 0, unit});
        for (const Part& b : x.bill) plan.materials.push_back({x.goods, b.goods, b.warehouse, b.perUnit, b.price});
      }
      storePlanRows(plan);
      documents::DraftLines draft(processing::processingKind(), books::operatorName(), date);
      const processing::PlanImportResult r = processing::importPlanIntoOrder(draft, plan.number);
      EXPECT_TRUE(r.refusal.isEmpty()) << r.refusal.toStdString();
      EXPECT_EQ(r.products, int(plan.products.size())) << plan.number.toStdString();
      n = draft.number();
    } else {
      n = nextDocNumberForDate(QStringLiteral("jxc_scjgdlb"), QStringLiteral("gl_djh"), QStringLiteral("JG"), date);
      for (const Product& x : products)
        for (const double qty : x.lines) {
          const auto [unit, total] = writeMaterials(QStringLiteral("jxc_scjgdpl"), n, x.goods, x.bill, qty);
          books::exec("insert into jxc_scjgdlb (gl_djh,g_sn,jg_sl,jg_rksl,jg_bfsl,jg_cb,jg_zcb,id2,pl_flag,a_name) "
                      "values (?,?,?,?,0,?,?,0,'1',?)",
                      {n, x.goods, qty, qty, roundTo(unit, books::moneyDecimals()),
                       roundTo(total, books::totalDecimals()), books::operatorName()});
        }
      books::exec("update jxc_scjgdpl set jg_rksl=pl_zsl where gl_djh=?", {n});
    }
    // "删除" on the entry: the last line of a product on two lines goes, its other line stays
    // with what its materials give.
    for (const Product& x : products) {
      if (x.lines.size() < 2 || !chance(50)) continue;
      const qlonglong line = qlonglong(num("select max(id) from jxc_scjgdlb where gl_djh=? and g_sn=?", {n, x.goods}));
      EXPECT_TRUE(processing::removeEntryLine(n, line, books::operatorName())) << n.toStdString();
      ++linesRemoved;
    }
    QHash<QPair<QString, QString>, double> needed;
    if (paths.bills)
      for (const Product& x : products) editOrRemoveLines(n, x.goods, date, x.bill, needed);
    const bool twice = count("select count(*) from (select g_sn from jxc_scjgdlb where gl_djh=? group by g_sn "
                             "having count(*)>1) x",
                             {n}) > 0;
    books::exec("insert into jxc_scjgd (gl_djh,ck_sn,de_sn,jg_scrq,jg_status,jg_checker,jg_chkrq,u_sn,a_name,jg_note) "
                "values (?,?,'100001',?,0,'','','100001',?,'')",
                {n, someWarehouse(), date, books::operatorName()});
    const bool ok = check("JG", n);
    if (ok && paths.bills) billFaults << takenMaterialViolations(n, needed);
    if (ok && twice) {
      ++productTwice;
      watch(n, TwoLines);
      if (chance(50)) cancelSoon.push_back(n);
    }
    return ok;
  }

  // The product's bill as the expansion of an edited line reads it.
  void writeBill(const QString& product, const std::vector<Part>& bill) {
    books::exec("delete from jxc_plxx where g_sn=?", {product});
    for (const Part& b : bill)
      books::exec("insert into jxc_plxx (g_sn,pl_gsn,pl_sl,ck_sn) values (?,?,?,?)", {product, b.goods, b.perUnit, b.warehouse});
  }
  // "修改" and "删除" on the entry of any line of a product on several lines: now and then one
  // line edited to part of its quantity (its materials expanded again from the bill), one
  // removed while another stays.  Adds what the standing lines' bills need to `needed`.
  void editOrRemoveLines(const QString& n, const QString& product, const QString& date, const std::vector<Part>& bill,
                         QHash<QPair<QString, QString>, double>& needed) {
    const auto lines = [&] {
      return books::select("select id,jg_sl from jxc_scjgdlb where gl_djh=? and g_sn=? order by id", {n, product});
    };
    books::Rows r = lines();
    if (r.size() > 1 && chance(60)) {
      const int i = pick(r.size());
      const double qty = 1 + pick(int(r.num(i, 1)));
      const processing::ExpansionCost c = processing::writeExpansion(
          {.mode = processing::ExpansionMode::EntryLine, .number = n, .id = r.integer(i, 0), .warehouse = kWarehouses[0],
           .date = date},
          product, {.qty = qty});
      EXPECT_TRUE(c.refusal.isEmpty()) << c.refusal.toStdString();
      ++linesEdited;
      r = lines();
    }
    if (r.size() > 1 && chance(40)) {
      EXPECT_TRUE(processing::removeEntryLine(n, r.integer(pick(r.size()), 0), books::operatorName())) << n.toStdString();
      ++anyLinesRemoved;
      r = lines();
    }
    for (int i = 0; i < r.size(); ++i)
      for (const Part& b : bill) needed[{b.goods, b.warehouse}] += b.perUnit * r.num(i, 1);
  }

  // The washers in the first warehouse: 1,000 bought for 2.80 when few are left; otherwise taken
  // in parts by a sale or a department issue (most of what is left, or a few), part of a
  // washer line given back naming it, or a take in the middle cancelled and 1 more taken.
  bool washers(const QString& date) {
    const QString w = kWarehouses[0];
    const double have = held(kWasher, w);
    if (have < 10) {
      DocHeader h;
      h.date = date;
      h.warehouse = w;
      return check("CJ", storePurchaseReceipt(h, {{kWasher, 1000, 0.0028}}));
    }
    const double qty = chance(40) ? std::max(1.0, have - 1 - pick(5)) : double(1 + pick(3));
    const int way = pick(100);
    if (way < 30) return washerSale(date, qty);
    if (way < 50) {
      if (!check("LY", checkfix::storeDeptIssue(date, w, {{kWasher, qty, 0.0028}}))) return false;
      washerTakes.push_back(posted.back().second);
      return true;
    }
    if (way < 65) {
      const books::Rows sold = books::select(
          "select a.gl_djh,a.idck,a.ls_zsl from jxc_lsxssp a join jxc_lsxsd b on a.gl_djh=b.gl_djh where b.ls_status=1 "
          "and a.g_sn=? and a.ls_zsl>=2 order by a.id",
          {kWasher});
      if (sold.empty()) return false;
      const int i = pick(sold.size());
      DocHeader h;
      h.date = date;
      h.warehouse = w;
      DocLine l{kWasher, double(1 + pick(int(std::min(3.0, sold.num(i, 2) - 1)))), 0.01};
      l.layerDoc = sold.str(i, 0);
      l.link = sold.integer(i, 1);
      if (!check("XT", storeSalesReturn(h, {l}))) return false;
      ++washersGivenBack;
      return true;
    }
    if (way < 80) {
      const books::Rows issued = books::select(
          "select i.gl_djh,i.id,i.ly_zsl-coalesce(i.ly_hhsl,0) from jxc_bmlysp i join jxc_bmlyd h on i.gl_djh=h.gl_djh "
          "where h.ly_status=1 and h.ly_flag=1 and i.ly_flag=1 and i.g_sn=? and i.ly_zsl-coalesce(i.ly_hhsl,0)>=2 order by i.id",
          {kWasher});
      if (issued.empty()) return false;
      const int i = pick(issued.size());
      checkfix::Line back{kWasher, double(1 + pick(int(std::min(3.0, issued.num(i, 2) - 1)))), 0.0028};
      back.link = issued.integer(i, 1);
      if (!check("LT", checkfix::storeDeptReturn(date, w, issued.str(i, 0), {back}))) return false;
      ++washersGivenBack;
      return true;
    }
    // A take before the newest cancelled, then 1 more taken from what it gave back.
    std::erase_if(washerTakes, [&](const QString& n) {
      return std::none_of(posted.begin(), posted.end(), [&](const auto& d) { return d.second == n; });
    });
    if (washerTakes.size() < 2) return false;
    const QString middle = washerTakes[size_t(pick(int(washerTakes.size()) - 1))];
    if (!cancelPosted(middle)) return false;
    ++washerMiddleCancels;
    // The cancel may move a row's average and the goods' with it, and the sale re-weight the
    // rows without moving one: the stored figures are checked after each.
    if (averagesFollowWalk) averageFaults << storedAverageViolations(averagesSeen, transfersAtPresetPrice);
    washerSale(date, 1);
    return true;
  }
  bool washerSale(const QString& date, double qty) {
    DocHeader h;
    h.date = date;
    h.warehouse = kWarehouses[0];
    if (!check("XS", storeSale(h, {{kWasher, qty, 0.01}}))) return false;
    washerTakes.push_back(posted.back().second);
    return true;
  }
  // The cancel of one checked document as its screen runs it.
  bool cancelPosted(const QString& number) {
    const auto it = std::find_if(posted.begin(), posted.end(), [&](const auto& d) { return d.second == number; });
    if (it == posted.end()) return false;
    const docs::DocumentKind& kind = docs::kind(it->first);
    const docs::Prepared p = docs::prepareCancel(kind, number);
    if (p.refused() || !docs::runCancel(kind, number, {.accepted = p.questions}).cancelled()) return false;
    posted.erase(it);
    watched.remove(number);
    return true;
  }

  // An outsourcing order row of `qty` of the product with the bill's materials, entered as
  // the entry leaves it.
  void writeOrderRow(const QString& n, const QString& product, const std::vector<Part>& bill, double qty,
                     const QString& date) {
    const auto [unit, total] = writeMaterials(QStringLiteral("jxc_wfjgdpl"), n, product, bill, qty);
    const double fee = price();
    books::exec("insert into jxc_wfjgd (gl_djh,g_sn,ghs_sn,de_sn,ck_sn,wf_fdrq,wf_sl,wf_dj,wf_cb,wf_zcb,wf_yfje,"
                "wf_sfje,wf_shsl,wf_thsl,wf_status,wf_flag,u_sn,a_name,wf_note) values (?,?,'100001','100001',?,?,?,?,"
                "?,?,?,0,0,0,0,'0','100001',?,'')",
                {n, product, someWarehouse(), date, qty, fee, roundTo(unit, books::moneyDecimals()),
                 roundTo(total, books::totalDecimals()), round8(qty * fee), books::operatorName()});
  }
  // An outsourcing order of one product, now and then two, often of 3 (received in parts).
  bool outsourcingOrder(const QString& date) {
    const QString n = nextDocNumberForDate(QStringLiteral("jxc_wfjgd"), QStringLiteral("gl_djh"), QStringLiteral("WF"), date);
    QHash<QPair<QString, QString>, double> left;
    QStringList products{kProducts[2]};
    if (chance(30)) products << kProducts[pick(2)];
    int rows = 0;
    for (const QString& product : products) {
      const std::vector<Part> bill = someBill();
      const double qty = coverable(bill, chance(50) ? 3 : 1 + pick(4), left);
      if (qty < 1) continue;
      writeOrderRow(n, product, bill, qty, date);
      ++rows;
    }
    return rows > 0 && check("WF", n);
  }
  // An order row whose receipts come piece by piece over later steps, so that the rounding of
  // a part bites: by turns 30 whose materials are worth 0.20 in all (a cent's fraction a
  // product), received one at a time, and 1,000 at 1.665 a product, received 999 then 1.  What
  // the row's materials take is received first where too little is held.
  bool orderByPieces(const QString& date) {
    const bool large = ordersByPieces % 2 == 1;
    const QString material = large ? kHalfMaterial : kCentMaterial, w = kWarehouses[0];
    const double qty = large ? 1000 : 30, perUnit = large ? 0.5 : 1;
    if (const double missing = std::ceil(qty * perUnit - held(material, w) - 1e-9); missing > 0) {
      DocHeader h;
      h.date = date;
      h.warehouse = w;
      if (!check("CJ", storePurchaseReceipt(h, {{material, missing, large ? 3.33 : 0.00666667}}))) return false;
    }
    const QString n = nextDocNumberForDate(QStringLiteral("jxc_wfjgd"), QStringLiteral("gl_djh"), QStringLiteral("WF"), date);
    writeOrderRow(n, kProducts[2], {{material, w, perUnit, costOf(material, w)}}, qty, date);
    if (!check("WF", n)) return false;
    byPieces.push_back({n, kProducts[2], qlonglong(num("select id2 from jxc_wfjgd where gl_djh=?", {n})),
                        large ? 999.0 : 1.0, large});
    ++ordersByPieces;
    return true;
  }

  // An order row still waiting for pieces.
  struct OpenRow {
    QString order, product;
    qlonglong link = 0;
    double waiting = 0, fee = 0, ordered = 0;
    QString date;
  };
  std::vector<OpenRow> openRows(const QString& also = {}, const QVariantList& params = {}) {
    const books::Rows r = books::select(
        "select gl_djh,g_sn,id2,wf_sl-coalesce(wf_shsl,0)-coalesce(wf_thsl,0),wf_dj,wf_sl,wf_fdrq from jxc_wfjgd where "
        "wf_status=1 and wf_sl-coalesce(wf_shsl,0)-coalesce(wf_thsl,0)>0.000001" + also + " order by id",
        params);
    std::vector<OpenRow> out;
    for (int i = 0; i < r.size(); ++i)
      out.push_back({r.str(i, 0), r.str(i, 1), r.integer(i, 2), r.num(i, 3), r.num(i, 4), r.num(i, 5), r.str(i, 6).left(10)});
    return out;
  }
  bool receivedByPieces(const OpenRow& r) const {
    return std::any_of(byPieces.begin(), byPieces.end(), [&](const ByPieces& b) {
      return b.order == r.order && b.product == r.product && b.link == r.link;
    });
  }
  // A receipt of `qty` of the row into either warehouse, not before the order, the fee paid
  // or left owing.
  bool receive(const OpenRow& row, double qty, const QString& date) {
    const QString day = std::max(date, row.date);
    const QString n = nextDocNumberForDate(QStringLiteral("jxc_wfshd"), QStringLiteral("gl_djh"), QStringLiteral("WS"), day);
    const double due = round8(qty * row.fee);
    books::exec("insert into jxc_wfshd (gl_djh,g_sn,ck_sn,ws_shrq,ws_sl,ws_dj,ws_bfsl,ws_yfje,ws_sfje,ws_bz,ws_note,"
                "ws_status,ws_checker,ws_chkrq,ws_kmmc,ws_shbz,id2,u_sn,a_name,gl_djh2) values (?,?,?,?,?,?,0,?,?,'','',0,"
                "'','','现金',0,?,'100001',?,?)",
                {n, row.product, someWarehouse(), day, qty, row.fee, due, chance(50) ? due : 0.0, row.link,
                 books::operatorName(), row.order});
    if (!check("WS", n)) return false;
    if (qty < row.ordered - 1e-9) {
      ++partReceipts;
      watch(n, ReceiptOfSome);
    }
    if (reopened.remove(rowKey(row.order, row.product, row.link))) ++receivedAgain;
    return true;
  }
  // A receipt of part or the whole of what an order row still waits for: 1 of it half the
  // time; now and then of a row a cancelled receipt opened again.  The rows received piece by
  // piece are left to their own receipts.
  bool outsourcingReceipt(const QString& date) {
    std::vector<OpenRow> open = openRows();
    std::erase_if(open, [&](const OpenRow& r) { return receivedByPieces(r); });
    if (open.empty()) return false;
    size_t i = size_t(pick(int(open.size())));
    if (!reopened.isEmpty() && chance(50))
      for (size_t k = 0; k < open.size(); ++k)
        if (reopened.contains(rowKey(open[k].order, open[k].product, open[k].link))) i = k;
    const double waiting = open[i].waiting;
    return receive(open[i], std::min(waiting, chance(50) ? 1.0 : double(1 + pick(int(std::ceil(waiting))))), date);
  }
  // The next piece of the first row received piece by piece that still waits; false when none
  // does.
  bool receivePiece(const QString& date) {
    for (; !byPieces.empty(); byPieces.pop_front()) {
      const ByPieces& b = byPieces.front();
      const std::vector<OpenRow> open = openRows(" and gl_djh=? and g_sn=? and id2=?", {b.order, b.product, b.link});
      if (open.empty()) continue;
      const double qty = std::min(open[0].waiting, b.piece);
      const bool last = qty >= open[0].waiting - 1e-9;
      const bool ok = receive(open[0], qty, date);
      if (ok && last) ++lastPieces[b.large];
      return ok;
    }
    return false;
  }
  // The return of what an order row will not receive any more, mostly after part of it came.
  bool returnUnreceived(const QString& order, const QString& product, qlonglong link) {
    const docs::Prepared p = prepareMaterialReturn(order, product, link);
    if (p.refused()) return false;
    if (!returnUnreceivedMaterials(order, product, link, {.accepted = p.questions}).posted()) return false;
    watch(order, ReturnedMaterials);
    return true;
  }
  // Mostly of a row part of which came, now and then of an order no receipt names yet; a row
  // received piece by piece now and then only.
  bool materialReturn() {
    const int way = pick(100);
    std::vector<OpenRow> open = openRows(
        way < 65   ? QStringLiteral(" and wf_shsl>0")
        : way < 85 ? QStringLiteral(" and not exists (select 1 from jxc_wfshd w where w.gl_djh2=jxc_wfjgd.gl_djh)")
                   : QString());
    if (!chance(15)) std::erase_if(open, [&](const OpenRow& r) { return receivedByPieces(r); });
    if (open.empty()) return false;
    const OpenRow& r = open[size_t(pick(int(open.size())))];
    const bool ok = returnUnreceived(r.order, r.product, r.link);
    if (!ok) return false;
    ++materialReturns;
    // An order no receipt names may be cancelled at once, before later documents draw on the
    // materials that came back.
    if (!books::exists("select 1 from jxc_wfshd where gl_djh2=?", {r.order})) cancelSoon.push_back(r.order);
    return true;
  }

  bool productionReceipt(const QString& date) {
    std::vector<checkfix::Line> lines;
    for (int k = 0, n = 1 + pick(2); k < n; ++k) lines.push_back({kProducts[pick(kProducts.size())], double(1 + pick(6)), price()});
    return check("SC", checkfix::storeProductionReceipt(date, someWarehouse(), lines));
  }
  // A return of part of a checked production receipt's line, naming its batch.
  bool productionReturn(const QString& date) {
    const books::Rows made = books::select(
        "select a.gl_djh,a.g_sn,a.sc_sl,b.ck_sn,(select min(g.id) from jxc_goodslist g where g.gl_djh=a.gl_djh and "
        "g.gl_flag='sc' and g.g_sn=a.g_sn) from jxc_scrksp a,jxc_scrkd b where a.gl_djh=b.gl_djh and b.sc_status=1 "
        "and b.sc_flag=1 order by a.id");
    if (made.empty()) return false;
    const int i = pick(made.size());
    const QString g = made.str(i, 1), w = made.str(i, 3);
    double have = held(g, w);
    if (!mayTake(have)) return false;
    checkfix::Line l{g, double(1 + pick(int(std::min(have, made.num(i, 2))))), price(), made.str(i, 0)};
    l.link = made.integer(i, 4);
    const bool ok = check("ST", checkfix::storeProductionReturn(date, w, {l}));
    if (ok) ++productionReturns;
    return ok;
  }

  // A transfer of a traded goods at a transfer-price setting drawn anew (成本均价, 预设售价,
  // 预设进价), its line at a price of its own.  Mostly dated on or after the goods' last row in
  // both warehouses, where a check under 成本均价 must leave the goods worth what they were;
  // now and then on the step's day, which may re-walk later rows.
  bool transferAtASetting(const QString& date) {
    const int basis = pick(3);
    setSetting("cs_dbdj", QString::number(basis));
    const QString from = someWarehouse(), to = from == kWarehouses[0] ? kWarehouses[1] : kWarehouses[0];
    const QString g = kGoods[pick(kGoods.size())];
    double have = held(g, from);
    if (!mayTake(have)) return false;
    const QString last = text("select coalesce(max(substr(gl_kdrq,1,10)),'') from jxc_goodslist where g_sn=? and "
                              "ck_sn in (?,?)",
                              {g, from, to});
    const QString on = chance(75) ? std::max(date, last) : date;
    const bool latest = count("select count(*) from jxc_goodslist where g_sn=? and ck_sn in (?,?) and gl_kdrq>?",
                              {g, from, to, on}) == 0;
    const double before = goodsWorth(g), receivingHeld = held(g, to);
    const QString n = checkfix::storeTransfer(on, from, to, {{g, double(1 + pick(int(std::min(have, 6.0)))), price()}});
    if (!check("DB", n)) return false;
    ++transfersAt[basis];
    if (basis == 0 && latest) {
      const QString fault = transferValueFault(n, g, before, receivingHeld);
      if (!fault.isEmpty()) transferValueFaults << fault;
    }
    return true;
  }
  // A production return of a traded goods at a cost typed on its line, whatever the warehouse's
  // average.
  bool productionReturnAtACost(const QString& date) {
    const QString w = someWarehouse(), g = kGoods[pick(kGoods.size())];
    double have = held(g, w);
    if (!mayTake(have)) return false;
    const bool ok =
        check("ST", checkfix::storeProductionReturn(date, w, {{g, double(1 + pick(int(std::min(have, 6.0)))), price()}}));
    if (ok) ++returnsAtACost;
    return ok;
  }

  // What a settlement of `payable` comes to: mostly somewhat less, now and then more.
  double settledAmount(double payable) {
    const double paid = chance(80) ? roundTo(payable * (90 + pick(10)) / 100, 2) : roundTo(payable + 0.01 * (1 + pick(99)), 2);
    return std::fabs(paid - payable) < 0.005 ? paid + 0.01 : paid;
  }
  // The difference between what a document's lines total and an amount settled (`settle`
  // spreads it over the lines, the setting cs_xsjgts being "0"), then its check.  `x` and `hx`
  // are the lines' and the header's column prefixes.
  bool spreadSettled(const char* prefix, const QString& n, const QString& lines, const QString& x,
                     const QString& header, const QString& hx, void (*settle)(const QString&, double, double)) {
    const double due = num("select sum(" + x + "zje) from " + lines + " where gl_djh=?", {n});
    const double paid = settledAmount(due);
    books::exec("update " + header + " set " + hx + "jsfs=0," + hx + "yfje=?," + hx + "sfje=? where gl_djh=?",
                {due, paid, n});
    settle(n, paid, due);
    if (!check(prefix, n)) return false;
    spreadFaults << spreadViolations(n, lines, x, header, hx + "sfje");
    ++spreads;
    watch(n, Spread);
    return true;
  }
  bool spreadReceipt(const QString& n) {
    return spreadSettled("CJ", n, "jxc_jhsp", "jh_", "jxc_jhd", "j_", &settleReceiptDiscount);
  }
  // Some lines discounted, some taxed, then the difference spread.
  bool spreadSale(const QString& n) {
    const books::Rows r = books::select("select id,ls_dj,ls_sl from jxc_lsxssp where gl_djh=? order by id", {n});
    for (int i = 0; i < r.size(); ++i) {
      const double rate = chance(50) ? (80 + pick(20)) / 100.0 : 1, tax = chance(40) ? 13 : 0;
      const double je = roundTo(r.num(i, 1) * r.num(i, 2) * rate, 2), taxje = roundTo(je * tax / 100, 2);
      books::exec("update jxc_lsxssp set ls_dzl=?,ls_tax=?,ls_je=?,ls_taxje=?,ls_zje=? where id=?",
                  {rate, tax, je, taxje, je + taxje, r.integer(i, 0)});
    }
    return spreadSettled("XS", n, "jxc_lsxssp", "ls_", "jxc_lsxsd", "ls_", &settleSaleDiscount);
  }

  // The money paths.  A fee of more decimals than the totals keep, now and then one that rounds
  // to 0.
  double oddFee() {
    static const double fees[] = {10.005, 0.004, 0.005, 2.345, 7.125, 3.3333, 12.5, 0.0049};
    return fees[pick(int(std::size(fees)))];
  }
  // Lines a sale may take from `warehouse`, or a receipt's lines; none when nothing is held.
  std::vector<DocLine> moneyLines(bool sale, const QString& warehouse) {
    std::vector<DocLine> lines;
    for (int k = 0, n = 1 + pick(2); k < n; ++k) {
      const QString g = sale ? someGoods() : someMaterial();
      double have = sale ? held(g, warehouse) : 100;
      if (sale && !mayTake(have)) continue;
      lines.push_back({g, double(1 + pick(int(std::min(have, 5.0)))), price()});
    }
    return lines;
  }
  // A sale or a receipt whose freight and packing we pay with it.
  bool feesPaidWith(const QString& date) {
    const bool sale = chance(50);
    DocHeader h;
    h.date = date;
    h.warehouse = someWarehouse();
    h.freightPayer = QStringLiteral("我方付运费");
    h.freight = oddFee();
    h.packing = chance(50) ? oddFee() : 0;
    h.paid = chance(50) ? 0 : 1 + pick(20);
    const std::vector<DocLine> lines = moneyLines(sale, h.warehouse);
    if (lines.empty()) return false;
    const QString n = sale ? storeSale(h, lines) : storePurchaseReceipt(h, lines);
    const bool ok = check(sale ? "XS" : "CJ", n);
    if (ok) ++feesPaid;
    return ok;
  }
  // A pending sale or receipt settled below its total on a balancing line, then its header
  // changed: received in full, another difference, or the rest left to the partner's ledger;
  // then its check.
  bool headerChanged(const QString& date) {
    const bool sale = chance(50);
    const char* prefix = sale ? "XS" : "CJ";
    DocHeader h;
    h.date = date;
    h.warehouse = someWarehouse();
    h.settlement = 0;
    const std::vector<DocLine> lines = moneyLines(sale, h.warehouse);
    if (lines.empty()) return false;
    const QString n = sale ? storeSale(h, lines) : storePurchaseReceipt(h, lines);
    const QString x = sale ? "ls_" : "j_", lines_ = sale ? "jxc_lsxssp" : "jxc_jhsp", lx = sale ? "ls_" : "jh_";
    const QString header = docs::kind(prefix).header();
    const double due = round8(num("select sum(" + lx + "zje) from " + lines_ + " where gl_djh=?", {n}));
    const double paid = roundTo(due * (85 + pick(14)) / 100, 2);
    books::exec("update " + header + " set " + x + "jsfs=0," + x + "yfje=?," + x + "sfje=? where gl_djh=?", {due, paid, n});
    sale ? settleSaleDiscount(n, paid, due) : settleReceiptDiscount(n, paid, due);
    const std::optional<documents::StoredHeader> stored = documents::readStoredHeader(docs::kind(prefix), n);
    if (!stored) return false;
    documents::TradeEntry e{.partnerSn = stored->partnerSn,
                            .warehouseSn = stored->warehouseSn,
                            .handlerSn = stored->handlerSn,
                            .date = stored->dateTime.left(10),
                            .due = due,
                            .settled = stored->paid,
                            .settlement = 0,
                            .account = stored->account,
                            .note = stored->note};
    switch (pick(3)) {
      case 0: e.settled = due; break;
      case 1: e.settled = roundTo(due * (80 + pick(19)) / 100, 2); break;
      default: e.settlement = 1; break;
    }
    try {
      const QString changed = sale ? sales::changeSalesHeader(n, e).number : purchasing::changeReceiptHeader(n, e);
      EXPECT_EQ(changed, n);
    } catch (const CoreError&) {
      return false;
    }
    headersChanged.insert(n);
    ++headerChanges;
    return check(prefix, n);
  }
  // A receipt or payment against a checked sale or receipt, now and then with a write-off given
  // as it is changed in the register; then deleted, or checked and now and then cancelled
  // and deleted.
  bool moneyAgainst(const QString& date) {
    std::vector<std::pair<const char*, QString>> docsOwing;
    for (const auto& d : posted)
      if (std::string(d.first) == "XS" || std::string(d.first) == "CJ") docsOwing.push_back(d);
    if (docsOwing.empty()) return false;
    const auto& [prefix, doc] = docsOwing[size_t(pick(int(docsOwing.size())))];
    const bool sale = std::string(prefix) == "XS";
    const accounts::MoneySide& side = accounts::moneySide(sale ? accounts::MoneyKind::Receipt : accounts::MoneyKind::Payment);
    const docs::DocumentMoneyProposal p = docs::proposeDocumentMoney(doc);
    const double amount = p.amount > 0.05 ? roundTo(p.amount * (30 + pick(70)) / 100, 2) : double(1 + pick(20));
    const QString n = docs::saveDocumentMoney(docs::DocumentMoney{.documentNumber = doc,
                                                                  .date = date,
                                                                  .amount = amount,
                                                                  .handlerSn = QStringLiteral("100001"),
                                                                  .account = QStringLiteral("现金")})
                          .number;
    if (n.isEmpty()) return false;
    const double writeOff = chance(60) ? 0.01 * (1 + pick(99)) : 0;
    if (writeOff > 0) {
      EXPECT_TRUE(accounts::saveMoneyDocument(side, accounts::MoneyEntry{.number = n,
                                                                         .date = date,
                                                                         .handler = QStringLiteral("100001"),
                                                                         .account = QStringLiteral("现金"),
                                                                         .amount = amount,
                                                                         .writeOff = writeOff})
                      .saved());
      ++writeOffs;
    }
    if (chance(15)) return accounts::deleteMoneyDocument(side, n).isEmpty();
    if (accounts::checkMoneyDocument(side, n).status != Status::Posted) return false;
    if (chance(15)) {
      EXPECT_EQ(accounts::cancelMoneyDocument(side, n).status, Status::Cancelled);
      EXPECT_EQ(accounts::deleteMoneyDocument(side, n), "");
      ++moneyCancels;
    }
    return true;
  }

  // Opening stock before the first document, in about half the goods and warehouses, at
  // fractional quantities: under FIFO one to three batches received on days of their own.
  void openStock() {
    namespace opening = inventory::opening;
    static const double quantities[] = {0.5, 0.33, 1.25, 2.5, 0.75, 1.5, 2.25, 3.67};
    for (const QString& g : kGoods)
      for (const QString& w : kWarehouses) {
        if (!chance(75)) continue;
        const QString name = text("select ck_name from jxc_ckxx where ck_sn=?", {w});
        if (!books::fifoCosting()) {
          // A cost as the entry dialog takes it, in the money decimals.
          opening::addOpening({.goods = g, .warehouse = w, .warehouseName = name, .qty = quantities[pick(8)],
                               .cost = roundTo(price(), books::moneyDecimals())});
          continue;
        }
        for (int b = 0, batches = 1 + pick(4); b < batches; ++b)
          opening::addBatch({.goods = g, .warehouse = w, .warehouseName = name, .qty = quantities[pick(8)],
                             .cost = price(), .receiptDate = QDate(2023, 4, 1 + 7 * b + pick(7)).toString("yyyy-MM-dd")});
      }
  }

  // The books closed up to a few days back.  What outsourcing orders up to that day still wait
  // for comes back as materials first, as the settlement's list of unfinished work asks.
  bool settleBooks(int step) {
    const QString date = QDate(2023, 5, 1).addDays(std::max(0, step / 25 - 3)).toString("yyyy-MM-dd");
    const books::Rows open = books::select(
        "select gl_djh,g_sn,id2 from jxc_wfjgd where wf_status=1 and wf_fdrq<=? and wf_sl-coalesce(wf_shsl,0)-"
        "coalesce(wf_thsl,0)>0.000001 order by id",
        {QString(date + " 23:59:59")});
    // The goods' average follows each return that moves a row's average, and the next return
    // may re-weight the rows without moving one: so the stored figures are checked after each.
    for (int i = 0; i < open.size(); ++i)
      if (returnUnreceived(open.str(i, 0), open.str(i, 1), open.integer(i, 2)) && averagesFollowWalk)
        averageFaults << storedAverageViolations(averagesSeen, transfersAtPresetPrice);
    {
      Transaction tx(books::conn());
      inventory::settlement::settle(date, platform::clock::todayText());
      tx.commit();
    }
    settledUpTo = date;
    // The documents dated up to the day are gone with their checks.
    std::erase_if(posted, [](const std::pair<const char*, QString>& d) {
      return count("select count(*) from " + docs::kind(d.first).header() + " where gl_djh=?", {d.second}) == 0;
    });
    settledPeriodStaysSettled(date);
    return true;
  }

  // After the settlement nothing is dated on or before its day: a sale and a receipt dated on it
  // and before it are refused at their check and leave the books as they were, and the goods
  // carried forward take no opening stock.
  void settledPeriodStaysSettled(const QString& date) {
    const auto figures = [] {
      return text("select (select count(*) from jxc_goodslist)||'/'||(select coalesce(round(sum(gl_zje),2),0) from "
                  "jxc_goodslist)||'/'||(select coalesce(round(sum(kc_sl),4),0) from jxc_kcsp)||'/'||(select count(*) "
                  "from jxc_ysyfk)||'/'||(select coalesce(round(sum(gl_sysl),4),0) from jxc_rklist)");
    };
    const QString before = figures();
    const QString refused = QStringLiteral("该日期已结算（结算日期：") + date + QStringLiteral("），不能审核！");
    for (const QDate& day : {QDate::fromString(date, "yyyy-MM-dd"), QDate::fromString(date, "yyyy-MM-dd").addDays(-3)}) {
      DocHeader h;
      h.date = day.toString("yyyy-MM-dd");
      for (const bool sale : {true, false}) {
        const QString n = sale ? storeSale(h, {{kGoods[0], 1, 9}}) : storePurchaseReceipt(h, {{kGoods[0], 1, 5}});
        EXPECT_EQ((sale ? checkSale(n) : checkPurchaseReceipt(n)).message, refused) << n.toStdString();
        const docs::DocumentKind& k = docs::kind(sale ? "XS" : "CJ");
        books::exec("delete from " + k.lines() + " where gl_djh=?", {n});
        books::exec("delete from " + k.header() + " where gl_djh=?", {n});
      }
    }
    EXPECT_EQ(figures(), before);
    const books::Rows carried = books::select("select g_sn,ck_sn from jxc_goodslist where gl_flag='qc' and ghs_name=? "
                                              "order by id limit 1",
                                              {inventory::settlement::kCarryForward});
    if (carried.empty()) return;
    const inventory::opening::OpeningEntry e{.goods = carried.str(0, 0), .warehouse = carried.str(0, 1), .qty = 2,
                                             .cost = 7, .receiptDate = QDate(2023, 6, 1).toString("yyyy-MM-dd")};
    EXPECT_FALSE((books::fifoCosting() ? inventory::opening::batchAddRefusal(e) : inventory::opening::modifyRefusal(e))
                     .isEmpty());
    EXPECT_EQ(figures(), before);
  }

  // One of the further paths switched on, when the draw falls on one; "" when it did not.
  const char* furtherPath(const QString& date, bool& ok) {
    std::vector<std::pair<const char*, std::function<bool()>>> ways;
    if (paths.processing) ways.push_back({"processing order", [&] { return processingOrder(date); }});
    if (paths.outsourcing) {
      ways.push_back({"outsourcing order", [&] { return outsourcingOrder(date); }});
      ways.push_back({"outsourcing receipt", [&] { return outsourcingReceipt(date); }});
      ways.push_back({"outsourcing receipt", [&] { return outsourcingReceipt(date); }});
      ways.push_back({"unreceived materials returned", [&] { return materialReturn(); }});
    }
    if (paths.cents) {
      ways.push_back({"washers", [&] { return washers(date); }});
      ways.push_back({"washers", [&] { return washers(date); }});
    }
    if (paths.production) {
      ways.push_back({"production receipt", [&] { return productionReceipt(date); }});
      ways.push_back({"production return", [&] { return productionReturn(date); }});
    }
    if (paths.transfers) {
      ways.push_back({"transfer at a transfer-price setting", [&] { return transferAtASetting(date); }});
      ways.push_back({"production return at a typed cost", [&] { return productionReturnAtACost(date); }});
    }
    if (paths.money) {
      ways.push_back({"freight and packing paid with a document", [&] { return feesPaidWith(date); }});
      ways.push_back({"pending header changed over a balancing line", [&] { return headerChanged(date); }});
      ways.push_back({"money against a document", [&] { return moneyAgainst(date); }});
      ways.push_back({"money against a document", [&] { return moneyAgainst(date); }});
    }
    // A row received piece by piece takes its next piece now and then; when none waits, a new
    // one may come (half as often as an order of another way: its receipts take many steps).
    if (paths.outsourcing && !byPieces.empty() && chance(35)) {
      ok = receivePiece(date);
      return "outsourcing receipt of a piece";
    }
    if (paths.outsourcing && byPieces.empty() && chance(50))
      ways.push_back({"outsourcing order received piece by piece", [&] { return orderByPieces(date); }});
    if (paths.orders) {
      ways.push_back({"order received in another unit", [&] { return orderReceipt(date); }});
      ways.push_back({"order delivered in another unit", [&] { return orderDelivery(date); }});
      ways.push_back({"return beyond its sale line", [&] { return returnBeyondSale(date); }});
    }
    if (ways.empty() || !chance(35)) return "";
    const auto& way = ways[size_t(pick(int(ways.size())))];
    ok = way.second();
    return way.first;
  }

  // What must hold after a step: the cost method's own invariant, with the further paths the
  // value passing between goods and the spread settlement's lines; with `whole` the whole
  // books invariant.  A failure names the seed and the step.
  void holds(const CostMethod& method, unsigned seed, int step, const char* what, bool whole) {
    const std::string where =
        std::string(method.name) + ", seed " + std::to_string(seed) + ", step " + std::to_string(step) + " (" + what + ")";
    ASSERT_FALSE(HasFailure()) << where;
    // (A settlement folds the ledger's history: whether it went below zero is noted as it goes.)
    if (method.negativeStock && !wentBelowZero) wentBelowZero = count("select count(*) from jxc_goodslist where gl_kc<0") > 0;
    if (paths.shortfalls) noteCovers();
    QStringList v = method.stepViolations();
    if (paths.any()) v << flowViolations() << valueViolations(productsCameIn || whole) << spreadFaults;
    if (paths.money) v << moneyViolations(headersChanged);
    if (paths.orders) v << orderViolations() << returnViolations() << orderFaults;
    orderFaults.clear();
    if (paths.cents || paths.bills) v << pieceViolations() << billFaults;
    billFaults.clear();
    productsCameIn = false;
    spreadFaults.clear();
    // With transfers at every setting: no positive stock worth less than nothing, and what a
    // transfer under 成本均价 left the goods worth.
    if (paths.transfers) v << negativeValueViolations() << transferValueFaults;
    if (averagesFollowWalk) v << averageFaults << storedAverageViolations(averagesSeen, transfersAtPresetPrice);
    transferValueFaults.clear();
    averageFaults.clear();
    ASSERT_TRUE(v.isEmpty()) << where << ":\n" << v.join("\n").toStdString();
    if (!whole) return;
    const QStringList all = booksViolations();
    ASSERT_TRUE(all.isEmpty()) << where << ":\n" << all.join("\n").toStdString();
  }

  void play(const CostMethod& method, unsigned seed, int steps, Paths further = {}) {
    // VERINTO_PROPERTY_PATHS ("processing,outsourcing,production,opening,settlement,spread,cents,bills,money,
    // transfers,shortfalls,orders") plays only the further paths it names, to tell one path's fault from another's.
    if ((further.any() || further.transfers || further.shortfalls || further.orders) &&
        qEnvironmentVariableIsSet("VERINTO_PROPERTY_PATHS")) {
      const QStringList on = qEnvironmentVariable("VERINTO_PROPERTY_PATHS").split(',');
      further = {.processing = on.contains("processing"),
                 .outsourcing = on.contains("outsourcing"),
                 .production = on.contains("production"),
                 .opening = on.contains("opening"),
                 .settlement = on.contains("settlement"),
                 .spread = on.contains("spread"),
                 .cents = on.contains("cents"),
                 .bills = on.contains("bills"),
                 .money = on.contains("money"),
                 .transfers = on.contains("transfers"),
                 .shortfalls = on.contains("shortfalls"),
                 .orders = on.contains("orders")};
    }
    paths = further;
    if (qEnvironmentVariableIntValue("VERINTO_PROPERTY_STEPS") > 0)
      steps = qEnvironmentVariableIntValue("VERINTO_PROPERTY_STEPS");
    if (!qEnvironmentVariable("VERINTO_PROPERTY_SEED").isEmpty())
      seed = qEnvironmentVariable("VERINTO_PROPERTY_SEED").toUInt();
    rng.seed(seed);
    setSetting("cs_cs032", method.setting);
    averagesFollowWalk = method.setting == 0;
    negativeStock = method.negativeStock;
    setSetting("cs_kc", method.negativeStock ? 1 : 0);
    for (int i = 0; i < kGoods.size(); ++i) addGoods(kGoods[i], "商品" + QString::number(i), 3 + i);
    if (paths.any()) {
      for (int i = 0; i < kProducts.size(); ++i) addGoods(kProducts[i], "产品" + QString::number(i), 20 + i);
      addGoods(kCentMaterial, "辅料0", 0.01);
      addGoods(kHalfMaterial, "辅料1", 3.33);
      traded = kGoods + kProducts;
      setSetting("cs_xsjgts", "0");
    }
    if (paths.money) {
      // Differences settled on a balancing line; money against documents checked by the play.
      setSetting("cs_xsjgts", "1");
      setSetting("cs_shdj", 0);
    }
    if (paths.orders) {
      setSetting("cs_cs007", 1);
      setSetting("cs_cs008", 1);
    }
    if (paths.cents) {
      // Prices in 4 decimals, totals in 2; the washers traded by every document besides.
      setSetting("cs_xsws", 4);
      setSetting("cs_zjews", 1);
      setSetting("cs_jews", 2);
      addGoods(kWasher, "垫圈", 0.0028);
      traded << kWasher;
    }
    if (paths.opening) {
      openStock();
      holds(method, seed, -1, "opening stock", true);
      if (HasFatalFailure()) return;
    }
    int done = 0, refused = 0, cancelled = 0;
    for (int step = 0; step < steps; ++step) {
      const QString date = day(step);
      const int op = pick(100);
      const char* what = "";
      bool ok = false;
      if ((paths.settlement || paths.shortfalls) && step == steps / 2) {
        what = "settlement";
        ok = settleBooks(step);
      } else if (paths.shortfalls && chance(10)) {
        what = "sale moved to another warehouse";
        ok = movedSale(date);
      } else if (const char* further = furtherPath(date, ok); *further) {
        what = further;
      } else if (op < 22) {
        what = "receipt";
        ok = receipt(date);
      } else if (op < 40) {
        what = "sale";
        ok = sale(date);
      } else if (op < 47) {
        what = "sales return";
        ok = salesReturn(date);
      } else if (op < 53) {
        what = "purchase return";
        ok = purchaseReturn(date);
      } else if (op < 60) {
        what = "transfer";
        ok = transfer(date);
      } else if (op < 65) {
        what = "loss";
        ok = loss(date);
      } else if (op < 72) {
        what = "stocktake";
        ok = stocktake(date);
        if (ok) ++stocktakes;
      } else if (op < 78) {
        what = "department issue";
        ok = deptIssue(date);
      } else if (op < 83) {
        what = "department return";
        ok = deptReturn(date);
      } else {
        what = "cancel";
        ok = cancelOne();
        if (ok) ++cancelled;
      }
      ok ? ++done : ++refused;
      holds(method, seed, step, what, step % 50 == 49 || step == steps - 1 || std::string(what) == "settlement");
      if (HasFatalFailure()) return;
    }
    EXPECT_GT(done, steps / 2) << refused << " refused";
    // Enough cancels: per seed on its own, across the seeds in a soak (a seed may fall short).
    const int enoughCancels = paths.any() ? steps / 40 : steps / 20;
    if (qEnvironmentVariableIsSet("VERINTO_PROPERTY_COUNTS"))
      reached("enoughCancels", cancelled > enoughCancels ? 1 : 0);
    else
      EXPECT_GT(cancelled, enoughCancels);
    // With negative stock allowed the sequence went below zero, returned more than was held and
    // counted stock.
    if (method.negativeStock) {
      reached("wentBelowZero", wentBelowZero);
      reached("stocktakes", stocktakes);
      reached("returnsOverdrawn", returnsOverdrawn);
    }
    // Each further path was taken: a product on two lines of a checked processing order,
    // receipts of part of an order row, materials returned, production returns, spread
    // settlements, the settlement.
    if (paths.processing) { reached("productTwice", productTwice); }
    if (paths.outsourcing) {
      reached("partReceipts", partReceipts);
      reached("materialReturns", materialReturns);
    }
    if (paths.production) { reached("productionReturns", productionReturns); }
    if (paths.transfers) {
      for (int basis = 0; basis < 3; ++basis)
        reached(("transfersAtSetting" + std::to_string(basis)).c_str(), transfersAt[basis]);
      reached("returnsAtACost", returnsAtACost);
    }
    if (paths.spread) { reached("spreads", spreads); }
    if (paths.settlement || paths.shortfalls) reached("settled", !settledUpTo.isEmpty());
    if (paths.money) {
      reached("feesPaid", feesPaid);
      reached("headerChanges", headerChanges);
      reached("writeOffs", writeOffs);
      reached("moneyCancels", moneyCancels);
    }
    if (paths.opening) reached("openingRows", count("select count(*) from jxc_goodslist where gl_flag='qc'"));
    // Pending sales were moved, some losing the batches their lines named, and pieces owed
    // were covered by later batches.
    if (paths.shortfalls) {
      reached("movedSales", movedSales);
      reached("batchesCleared", batchesCleared);
      reached("coveredAtSomeStep", coveredAtSomeStep);
      reached("coversCheaper", coversCheaper);
      reached("coversDearer", coversDearer);
      reached("giftsCovered", giftsCovered, false);
      reached("owingCancelledAfterDrawnOn", owingCancelledAfterDrawnOn);
      // Every kind that owes in this sequence (sale, purchase return, transfer, loss, issue)
      // covered by every kind that makes a batch in it (receipt, sales return, transfer in,
      // stocktake, department return): over a soak's seeds, one seed reaches a few.
      for (const char* owes : {"xs", "ct", "db", "bs", "ly"})
        for (const char* covers : {"cj", "xt", "db", "pd", "lt"}) {
          const QString pair = QString::fromLatin1(owes) + QLatin1Char('>') + QString::fromLatin1(covers);
          reached(("cover:" + pair.toStdString()).c_str(), coverPairs.value(pair), false);
        }
    }
    // Order rows were completed in another unit and some of their documents cancelled; returns
    // beyond their sale lines were tried (and refused).
    if (paths.orders) {
      reached("purchaseRowsClosed", count("select count(*) from jxc_cgsp where jh_qxsl=1"));
      reached("salesRowsClosed", count("select count(*) from jxc_xssp where ls_dhbz=1"));
      reached("orderDocumentsCancelled", orderDocumentsCancelled);
      reached("returnsBeyondTried", returnsBeyondTried);
    }
    RecordProperty("done", done);
    RecordProperty("cancelled", cancelled);
    if (paths.any()) {
      RecordProperty("productTwice", productTwice);
      RecordProperty("partReceipts", partReceipts);
      RecordProperty("materialReturns", materialReturns);
      RecordProperty("productionReturns", productionReturns);
      RecordProperty("spreads", spreads);
    }
    // Each further path's own documents were cancelled as well: a processing order with a
    // product on two lines, a receipt of part of an order row, an outsourcing order whose
    // unreceived materials came back, a document whose settled difference was spread; a row
    // that a cancelled receipt opened again was received again; both rows received piece by
    // piece took their last piece; a plan was imported and a line removed on the entry.
    struct Reached {
      const char* name;
      bool on;
      int times;
    };
    const Reached furtherPlays[] = {
        {"cancelledProductTwice", paths.processing, cancelledWatched[TwoLines]},
        {"cancelledReceiptsOfSome", paths.outsourcing, cancelledWatched[ReceiptOfSome]},
        {"cancelledReturnedOrders", paths.outsourcing, cancelledWatched[ReturnedMaterials]},
        {"cancelledSpreads", paths.spread, cancelledWatched[Spread]},
        {"receivedAgain", paths.outsourcing, receivedAgain},
        {"lastPieceOf30", paths.outsourcing, lastPieces[0]},
        {"lastPieceOf1000", paths.outsourcing, lastPieces[1]},
        {"plansImported", paths.processing, plans},
        {"linesRemoved", paths.processing, linesRemoved},
    };
    for (const Reached& r : furtherPlays) {
      if (r.on) reached(r.name, r.times);
    }
    // The washers were given back in parts and a take of theirs cancelled in the middle; lines
    // of larger bills were edited and any of them removed.
    const Reached small[] = {
        {"washersGivenBack", paths.cents, washersGivenBack},
        {"washerMiddleCancels", paths.cents, washerMiddleCancels},
        {"linesEdited", paths.bills, linesEdited},
        {"anyLinesRemoved", paths.bills, anyLinesRemoved},
    };
    for (const Reached& r : small) {
      if (r.on) reached(r.name, r.times);
    }
  }

  std::vector<std::pair<const char*, QString>> posted;  // checked documents: kind prefix, number
  bool negativeStock = false;
  int returnsOverdrawn = 0;  // purchase returns checked for more than was held
  Paths paths;
  QStringList traded = kGoods;  // the goods the trading and stock documents take
  QString settledUpTo;          // the settlement's day once it ran
  QStringList spreadFaults;     // what the step's spread settlement left wrong
  bool wentBelowZero = false;
  int stocktakes = 0;
  int movedSales = 0, batchesCleared = 0, coveredAtSomeStep = 0;
  // Pieces owed covered by batches worth less and more than they were booked at, gift lines
  // at 0 covered, owing documents cancelled after their covering batch was drawn on, and the
  // kinds that owed and covered (the owed piece's code and the covering batch's).
  int coversCheaper = 0, coversDearer = 0, giftsCovered = 0, owingCancelledAfterDrawnOn = 0;
  QMap<QString, int> coverPairs;
  QSet<qlonglong> coversSeen;
  void noteCovers() {
    const books::Rows r = books::select(
        "select c.id,s.gl_flag,b.gl_flag,case when exists (select 1 from jxc_lsxssp l where l.gl_djh=s.gl_djh and "
        "l.idck=s.ckid and coalesce(l.t_zp,'')<>'') then 1 else 0 end,coalesce((select sum(x.gl_zcb) from jxc_cklist "
        "x where x.gl_flag='bc' and x.ckid=c.ckid and x.gl_djh2=c.gl_djh2),0) from jxc_cklist c,jxc_cklist s,"
        "jxc_rklist b where c.gl_flag='bq' and s.id=c.ckid and b.gl_djh=c.gl_djh2 and b.id2=c.rkid");
    for (int i = 0; i < r.size(); ++i) {
      if (coversSeen.contains(r.integer(i, 0))) continue;
      coversSeen.insert(r.integer(i, 0));
      ++coveredAtSomeStep;
      ++coverPairs[r.str(i, 1) + QLatin1Char('>') + r.str(i, 2)];
      if (r.num(i, 4) > 0.000001) ++coversCheaper;
      if (r.num(i, 4) < -0.000001) ++coversDearer;
      if (r.integer(i, 3) == 1) ++giftsCovered;
    }
  }
  // A play the sequence must reach: asserted here for the run's own seed (unless `perSeed` is
  // false: a play one seed rarely reaches), or, in a soak (VERINTO_PROPERTY_COUNTS names a
  // file), written there for the soak to add up over its seeds, since one seed may miss it.
  void reached(const char* name, double times, bool perSeed = true) {
    RecordProperty(name, int(times));
    const QString file = qEnvironmentVariable("VERINTO_PROPERTY_COUNTS");
    if (file.isEmpty()) {
      if (perSeed) { EXPECT_GT(times, 0) << name; }
      return;
    }
    QFile f(file);
    if (f.open(QIODevice::Append | QIODevice::Text)) f.write(QByteArray(name) + ' ' + QByteArray::number(times) + '\n');
  }
  int productTwice = 0, partReceipts = 0, materialReturns = 0, productionReturns = 0, spreads = 0;
  int transfersAt[3] = {};     // transfers checked at each transfer-price setting (cs_dbdj)
  int returnsAtACost = 0;      // production returns at a typed cost
  QStringList transferValueFaults;  // what the step's transfer under 成本均价 left the goods worth
  QSet<QString> transfersAtPresetPrice;  // transfers checked at 预设售价 or 预设进价
  QHash<QPair<QString, QString>, std::array<double, 3>> averagesSeen;  // the stock rows as the last check left them
  bool averagesFollowWalk = false;  // the moving average: the stored averages are checked
  QStringList averageFaults;        // what a document within the step left of the stored averages
  // Checked documents whose cancel the further paths must reach, by number, and how many of
  // each kind were cancelled.
  enum Watched { TwoLines, ReceiptOfSome, ReturnedMaterials, Spread, kWatchedKinds };
  struct Watch {
    int kind = 0;
    int serial = 0;  // the order they came in
  };
  QHash<QString, Watch> watched;
  int watches = 0;
  std::deque<QString> cancelSoon;  // documents the next cancels prefer
  void watch(const QString& number, Watched kind) { watched.insert(number, {kind, ++watches}); }
  int cancelledWatched[kWatchedKinds] = {};
  QSet<QString> reopened;  // order rows a cancelled receipt opened again (rowKey)
  int receivedAgain = 0;
  // The order rows received piece by piece, oldest first.
  struct ByPieces {
    QString order, product;
    qlonglong link = 0;
    double piece = 1;    // at most this many a receipt
    bool large = false;  // the 1,000 (else the 30)
  };
  std::deque<ByPieces> byPieces;
  int ordersByPieces = 0;
  int lastPieces[2] = {};  // the 30's and the 1,000's last receipts
  int plans = 0, linesRemoved = 0;
  bool productsCameIn = false;  // a processing order or an outsourcing receipt was checked in the step
  // The money paths: documents whose pending header changed over a balancing line, and how
  // often each play ran.
  QSet<QString> headersChanged;
  int feesPaid = 0, headerChanges = 0, writeOffs = 0, moneyCancels = 0;

  // ---- Orders in another unit, returns beyond their sale lines ----------------------------
  QSet<QString> orderDocuments;  // checked receipts and sales that name an order row
  int orderDocumentsCancelled = 0, returnsBeyondTried = 0;
  QStringList orderFaults;  // what the step's order or return play found wrong
  int orderRows = 0;
  // An open row of a checked order of boxes of 12, or a new one (one to three boxes); its id.
  qlonglong someOrderRow(bool sales, const QString& goods, const QString& warehouse, const QString& date) {
    const QString table = sales ? QStringLiteral("jxc_xssp") : QStringLiteral("jxc_cgsp");
    const QString open = sales ? QStringLiteral("ls_sl>coalesce(ls_cksl,0)") : QStringLiteral("jh_sl>coalesce(jh_rksl,0)");
    const books::Rows rows = books::select(QStringLiteral("select id from ") + table + QStringLiteral(" where g_sn=? and ") +
                                               open + QStringLiteral(" order by id"),
                                           {goods});
    if (!rows.empty() && chance(60)) return rows.integer(pick(rows.size()), 0);
    const QString number = (sales ? QStringLiteral("XD") : QStringLiteral("CD")) + QString::number(++orderRows);
    const double boxes = 1 + pick(3);
    if (sales) {
      books::exec("insert into jxc_xsd (gl_djh,kh_sn,ck_sn,ls_xsrq,u_sn,ls_status,a_name) values "
                  "(?,'100001',?,?,'100001',1,'admin')",
                  {number, warehouse, date});
      books::exec("insert into jxc_xssp (gl_djh,g_sn,ls_sl,ls_zsl,g_zhxs,ls_cksl,ls_dhbz,ls_dj,dw_name) values "
                  "(?,?,?,?,12,0,0,?,'盒')",
                  {number, goods, boxes, boxes * 12, price()});
    } else {
      books::exec("insert into jxc_cgd (gl_djh,ghs_sn,ck_sn,j_jhrq,u_sn,j_status,a_name) values "
                  "(?,'100001',?,?,'100001',1,'admin')",
                  {number, warehouse, date});
      books::exec("insert into jxc_cgsp (gl_djh,g_sn,jh_sl,jh_zsl,jh_rksl,jh_qxsl,jh_dj,dw_name) values "
                  "(?,?,?,?,0,0,?,'盒')",
                  {number, goods, boxes, boxes * 12, price()});
    }
    books::exec(QStringLiteral("update ") + table + QStringLiteral(" set id2=id where gl_djh=?"), {number});
    return qlonglong(num(QStringLiteral("select max(id) from ") + table + QStringLiteral(" where gl_djh=?"), {number}));
  }
  // A line naming the row: 4, 6 or 12 pieces, or now and then one box.
  DocLine orderLine(const QString& goods, qlonglong row, double most) {
    DocLine l{goods, double(std::vector<int>{4, 6, 12}[size_t(pick(3))]), price()};
    if (chance(20)) {
      l.qty = 1;
      l.factor = 12;
      l.price = round8(l.price * 12);
    }
    if (l.qty * l.factor > most) l.qty = std::max(1.0, std::floor(most / l.factor));
    l.orderLine = row;
    return l;
  }
  bool orderReceipt(const QString& date) {
    DocHeader h;
    h.date = date;
    h.warehouse = someWarehouse();
    const QString g = someMaterial();
    const QString n = storePurchaseReceipt(h, {orderLine(g, someOrderRow(false, g, h.warehouse, date), 1e9)});
    if (!check("CJ", n)) return false;
    orderDocuments.insert(n);
    // Now and then the same row is received again by a receipt that is cancelled at once.
    if (chance(30)) cancelSoon.push_back(n);
    return true;
  }
  bool orderDelivery(const QString& date) {
    DocHeader h;
    h.date = date;
    h.warehouse = someWarehouse();
    const QString g = someGoods();
    double have = held(g, h.warehouse);
    if (!mayTake(have) || have < 1) return false;
    const QString n = storeSale(h, {orderLine(g, someOrderRow(true, g, h.warehouse, date), have)});
    if (!check("XS", n)) return false;
    orderDocuments.insert(n);
    if (chance(30)) cancelSoon.push_back(n);
    return true;
  }
  // A return of more than a sale line still holds, naming it: refused.
  bool returnBeyondSale(const QString& date) {
    const books::Rows sold = books::select(
        "select a.gl_djh,a.g_sn,a.ls_zsl,a.ls_dj,b.ck_sn,a.idck,a.id from jxc_lsxssp a,jxc_lsxsd b where "
        "a.gl_djh=b.gl_djh and b.ls_status=1 and a.g_sn<>'00000000' and a.ls_zsl>=1 order by a.id");
    if (sold.empty()) return false;
    const int s = pick(sold.size());
    const double back = num("select coalesce(sum(a.th_zsl),0) from jxc_xsthsp a where a.gl_djh2=? and a.g_sn=? and "
                            "exists (select 1 from jxc_xsthd t where t.gl_djh=a.gl_djh and t.th_status=1)",
                            {sold.str(s, 0), sold.str(s, 1)});
    const double onSale = num("select coalesce(sum(ls_zsl),0) from jxc_lsxssp where gl_djh=? and g_sn=?",
                              {sold.str(s, 0), sold.str(s, 1)});
    DocHeader h;
    h.date = date;
    h.warehouse = sold.str(s, 4);
    DocLine l{sold.str(s, 1), std::max(0.0, onSale - back) + 1 + pick(3), sold.num(s, 3)};
    l.layerDoc = sold.str(s, 0);
    l.link = sold.integer(s, 5);
    const QString n = storeSalesReturn(h, {l});
    ++returnsBeyondTried;
    if (check("XT", n)) {
      orderFaults << QStringLiteral("退货单%1退回%2，超过销售单%3仍可退的%4，却审核通过")
                         .arg(n)
                         .arg(l.qty)
                         .arg(sold.str(s, 0))
                         .arg(onSale - back);
      return true;
    }
    books::exec("delete from jxc_xsthsp where gl_djh=?", {n});
    books::exec("delete from jxc_xsthd where gl_djh=?", {n});
    return false;
  }
  // The small values' plays: the washers' takes still standing (sales and issues, oldest first),
  // how often they were given back in parts or a take in the middle cancelled; the lines of
  // larger bills edited and removed; what the step's processing orders took beyond their bills.
  std::vector<QString> washerTakes;
  int washersGivenBack = 0, washerMiddleCancels = 0;
  int linesEdited = 0, anyLinesRemoved = 0;
  QStringList billFaults;
};

// Two seeds of 1,000 steps per engine.
TEST_P(BooksProperty, Fifo) { play(kFifo, 20231215, 1000); }
TEST_P(BooksProperty, FifoAnotherSeed) { play(kFifo, 7, 1000); }
// 2,000 steps per engine under the moving average, negative stock allowed.
TEST_P(BooksProperty, MovingAverageWithNegativeStock) { play(kMovingAverage, 20231216, 2000); }

// Every further path besides: processing and outsourcing orders, outsourcing receipts in parts
// (rows received piece by piece among them) and returned materials, production receipts and
// returns, opening stock, a settlement halfway, spread settlements, and the cancels of their
// documents; 1,000 steps per cost method and engine.
TEST_P(BooksProperty, FifoEveryPath) { play(kFifo, 20231217, 1000, kEveryPath); }
TEST_P(BooksProperty, MovingAverageEveryPath) { play(kMovingAverage, 20231218, 1000, kEveryPath); }

// Transfers at every transfer-price setting and production returns at a typed cost beside the
// trading and stock documents, under the moving average with negative stock allowed; 500
// steps per engine.
TEST_P(BooksProperty, MovingAverageTransfersAtEverySetting) { play(kMovingAverage, 20231219, 500, kTransfers); }
// Money paid with and against documents: freight and packing, pending headers changed over a
// balancing line, receipts and payments with write-offs; 300 steps per cost method and engine.
TEST_P(BooksProperty, FifoMoney) { play(kFifo, 20231219, 300, kMoneyPaths); }
TEST_P(BooksProperty, MovingAverageMoney) { play(kMovingAverage, 20231220, 300, kMoneyPaths); }
// Two warehouses under FIFO with negative stock allowed: sales beyond the batches, receipts
// and transfers after them, pending sales moved between the warehouses before their check,
// cancels of any of them; 500 steps per engine.
TEST_P(BooksProperty, FifoShortfalls) { play(kFifoShortfalls, 2, 500, {.shortfalls = true}); }
// Purchase and sales orders received and delivered in another unit than their rows', the
// documents cancelled now and then, and returns beyond their sale lines; 400 steps per cost
// method and engine.
const Paths kOrders{.orders = true};
TEST_P(BooksProperty, FifoOrders) { play(kFifo, 20231219, 400, kOrders); }
TEST_P(BooksProperty, MovingAverageOrders) { play(kMovingAverage, 20231220, 400, kOrders); }
// The small values: washers of less than a cent a piece (600 steps under FIFO, where pieces
// are valued, 300 under the moving average), and larger bills on products of several lines
// edited and removed (400 steps per cost method); per engine.
TEST_P(BooksProperty, FifoCents) { play(kFifo, 20231219, 600, kCents); }
TEST_P(BooksProperty, MovingAverageCents) { play(kMovingAverage, 20231220, 300, kCents); }
TEST_P(BooksProperty, FifoBills) { play(kFifo, 20231221, 400, kBills); }
TEST_P(BooksProperty, MovingAverageBills) { play(kMovingAverage, 20231222, 400, kBills); }

VERINTO_ENGINES(BooksProperty);

}  // namespace books_property
