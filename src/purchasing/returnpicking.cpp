/*
 * Decides which goods a purchase return may pick, whether a line's quantity is covered, and turns
 * a multiple pick into staged lines. The list is a statement for the picker to open; the stock
 * listed there comes back in PickedGoods, and stageReturnGoods judges by it without reading stock
 * again. Whether a shortage is a question or a refusal follows books::negativeStockAllowed in the
 * verdict and in the staging alike.
 */
#include "purchasing/returnpicking.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/fifo.h"
#include "core/rounding.h"
#include "documents/linemath.h"
#include "documents/stagingarea.h"
#include "platform/numbers.h"

namespace purchasing {

bool returnSupplierLimit() {
  const QString v = books::setting(QStringLiteral("cs_ct"));
  return v != QLatin1String("0") && v != QLatin1String("False");
}

// Values are bound by position, so each one is appended in the order its question mark appears:
// warehouse in the join, balancing goods, supplier, warehouse again, class.
Statement returnGoodsList(const ReturnGoodsQuery& q) {
  Statement st;
  // The warehouse test sits in the join condition, not in the where clause; there it would drop
  // the goods without a stock row that the left join is meant to keep with kc_sl 0.
  st.sql = QStringLiteral(
               "select a.g_sn,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_jj,coalesce(b.kc_sl,0) as kc_sl,a.g_jm,"
               "a.g_sptm from jxc_goods a") +
           (q.negativeStock ? QStringLiteral(" left join") : QStringLiteral(" join")) +
           QStringLiteral(" jxc_kcsp b on b.g_sn=a.g_sn and b.ck_sn=? where a.g_jy=0 and a.g_sn<>?");
  st.params << q.warehouse << books::kBalancingGoods;
  if (!q.negativeStock) st.sql += QStringLiteral(" and b.kc_sl>0");
  if (q.supplierLimit) {
    st.sql += QStringLiteral(" and a.g_sn in (select s.g_sn from jxc_jhsp s join jxc_jhd h on h.gl_djh=s.gl_djh "
                             "where h.j_status=1 and h.ghs_sn=?");
    st.params << q.supplier;
    if (!q.negativeStock) {
      st.sql += QStringLiteral(" and h.ck_sn=?");
      st.params << q.warehouse;
    }
    st.sql += QLatin1Char(')');
  }
  if (!q.goodsClass.isEmpty()) {
    st.sql += QStringLiteral(" and a.gc_sn=?");
    st.params << q.goodsClass;
  }
  st.sql += documents::goodsListOrder(q.sortColumn, q.descending, QStringLiteral("b.kc_sl"),
                                      QStringLiteral("a.g_cgpl desc,a.g_sn"));
  return st;
}

// At most one of the two texts is set, and both empty means the quantity passes: need 10 against
// 10 passes, 12 against 10 gives a text. The tolerance keeps rounding remainders from counting as
// a shortage.
QuantityVerdict returnQuantityVerdict(double need, double available, bool fifoLots) {
  QuantityVerdict v;
  if (need <= available + platform::kQuantityTolerance) return v;
  const bool negative = books::negativeStockAllowed();
  if (fifoLots)
    (negative ? v.question : v.refusal) = negative ? QStringLiteral("当前批次可用数量小于退货数量，退货后将产生负库存，继续退货吗?")
                                                   : QStringLiteral("当前批次可用数量小于退货数量，不能退货！");
  else
    (negative ? v.question : v.refusal) = negative ? kReturnShortQuestion : kReturnShortRefusal;
  return v;
}

// All questions are settled before the transaction opens, so it does not wait for the operator.
// With stocks 0, 5 and 0.4, a "no" at the first goods stages the second alone and returns 1; a
// "yes" stages all three.
int stageReturnGoods(const QString& operatorName, const QString& warehouse, const QList<PickedGoods>& goods,
                     const std::function<bool(const QString&)>& ask, const std::function<void(const QString&)>& tell) {
  // The questions come first: the first goods without stock decides for the others.
  enum class Answer { Ask, Skip, Add } answer = Answer::Ask;
  QStringList staged;
  for (const PickedGoods& g : goods) {
    // The limit is 1 because each goods is staged with quantity 1; a stock of 0.4 is therefore
    // short.
    if (g.stock < 1) {
      if (answer == Answer::Ask) {
        if (books::negativeStockAllowed()) {
          answer = ask(kReturnShortQuestion) ? Answer::Add : Answer::Skip;
        } else {
          tell(kReturnShortRefusal);
          answer = Answer::Skip;
        }
      }
      if (answer == Answer::Skip) continue;
    }
    staged << g.code;
  }
  const documents::Decimals d = documents::currentDecimals();
  const bool ownTotals = books::ownTotalDecimals();
  const bool layers = books::fifoCosting();
  books::StatementScope scope;
  Transaction tx(books::conn());
  for (const QString& code : staged) {
    const books::Rows r = books::select(QStringLiteral("select dw_name,g_sptm from jxc_goods where g_sn=?"), {code});
    double price = documents::proposedUnitPrice(code, {}, true);
    documents::LotLink lot;
    // An open batch replaces the proposed price; without one, that price stays and the row carries
    // an empty batch link.
    if (layers)
      if (const std::optional<OpenLot> l = oldestLot(code, warehouse, 1)) {
        price = l->price;
        lot = {l->number, l->key};
      }
    const double p = roundTo(price, d.price);
    // Quantity 1 makes the amount equal to the price, rounded again when totals have their own
    // decimals: 2.346 becomes 2.35 with two, and stays 2.346 without the setting.
    const double amount = ownTotals ? roundTo(p, d.amount) : p;
    books::exec(QStringLiteral("insert into jxc_tempspxf2 (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name,ts_je,ts_tax,ts_taxdj,"
                               "ts_taxje,ts_zsl,dw_name,g_sptm,gl_djh2,idck) values (?,?,1,?,1,?,?,0,?,0,1,?,?,?,?)"),
                {code, p, amount, operatorName, amount, p, r.empty() ? QString() : r.str(0, 0),
                 r.empty() ? QString() : r.str(0, 1), lot.number, lot.key});
  }
  tx.commit();
  return static_cast<int>(staged.size());
}

}  // namespace purchasing
