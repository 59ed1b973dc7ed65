/*
 * Builds the picker's goods list, turns picked goods into rows of jxc_tempspxf2, and turns those
 * rows into delivery lines of jxc_lsxssp. Staging runs in two passes: the first puts its questions
 * and collects priced proposals, the second writes them in one transaction, so no question waits
 * while the transaction is open. Staged rows are tied to their operator by a_name, so the copy
 * must run under the operator name used for staging. Both copy functions share one INSERT … SELECT
 * and differ only in the target: the draft or a saved pending delivery.
 */
#include "sales/salestaging.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/lookups.h"
#include "core/rounding.h"
#include "db/database.h"
#include "documents/linemath.h"
#include "documents/openlots.h"
#include "documents/stagingarea.h"
#include "sales/deliveries.h"
#include "sales/lineconfirm.h"
#include "sales/salestax.h"

namespace sales {


int stageSalePicks(const SaleStagingContext& c, const QList<SalePick>& picks, double qty,
                   const std::function<bool(const QString&)>& ask, const std::function<void(const QString&)>& tell) {
  const documents::StagingArea area(c.operatorName);
  const docs::DocumentKind& kind = c.order ? docs::kind("XD") : deliveryKind();
  // An order never takes the batch branch, even under FIFO costing, so its picks go through the
  // plain stock test below.
  const bool fifo = books::fifoCosting() && !c.order;
  const bool negative = books::negativeStockAllowed();
  // Answers of this pick: empty not yet asked, "1" skip, "2" go on.
  QString duplicateAnswer;
  QString stockAnswer;
  QList<LineProposal> staged;
  QStringList goingShort;
  for (const SalePick& pick : picks) {
    // Once the answer is "2" the lookup is skipped for the rest of the pick. After "1" it still
    // runs, because goods that are no duplicates must go on being staged.
    if (duplicateAnswer != QLatin1String("2") && area.isDuplicate(kind, c.number, pick.goods)) {
      if (duplicateAnswer == QLatin1String("1")) continue;
      if (!ask(documents::kDuplicateQuestion)) {
        duplicateAnswer = QStringLiteral("1");
        continue;
      }
      duplicateAnswer = QStringLiteral("2");
    }
    // A pick without a proposal is left out silently and is not counted in the result.
    std::optional<LineProposal> p = proposeSaleLine(c.proposal, pick.goods);
    if (!p) continue;
    // Clearing the lot makes the row store an empty batch number and key 0. The cost is taken anew
    // for the proposal's date: a base cost of 2.5 with factor 12 gives 30 for the line's unit.
    if (c.order) {
      p->lot.reset();
      p->baseCost = costPriceAtDate(pick.goods, c.proposal.warehouseSn, c.proposal.date);
      p->cost = round8(p->baseCost * p->factor);
    }
    if (!fifo) {
      // The limit is one unit, whatever `qty` is: a stock of 0.5 counts as short, a stock of 1
      // does not.
      if (pick.stock < 1) {
        if (stockAnswer == QLatin1String("1")) continue;
        if (stockAnswer.isEmpty()) {
          if (!negative) {
            tell(kPickShortRefusal);
            // Remembering the refusal as "1" keeps the message to a single showing; later short
            // goods are skipped without a word, while goods in stock are still staged.
            stockAnswer = QStringLiteral("1");
            continue;
          }
          if (!ask(kSaleShortQuestion)) {
            stockAnswer = QStringLiteral("1");
            continue;
          }
          stockAnswer = QStringLiteral("2");
        }
        goingShort << p->goodsSn;
      }
    } else if (!p->lot) {
      // No answer is remembered here, so each goods without a lot brings its own message or
      // question.
      if (!negative) {
        tell(kPickBatchRefusal);
        continue;
      }
      if (!ask(kPickBatchQuestion)) continue;
      goingShort << p->goodsSn;
    }
    staged << *p;
  }
  // Leaves before the transaction starts, so a pick with everything skipped writes nothing.
  if (staged.isEmpty()) return 0;

  const SalesTax tax = defaultSalesTax();
  const double r = c.discount > 0 ? c.discount : 1;
  const int m = books::moneyDecimals();
  books::StatementScope scope;
  Transaction tx(books::conn());
  for (const LineProposal& p : staged) {
    const double price = p.price;
    // Amounts are computed from the unrounded price and each is rounded on its own. With price 10,
    // quantity 2, discount 0.9 and 13 % tax, ts_je is 18, ts_taxje 2.34 and ts_zje 20.34; ts_dj
    // stays 10 and ts_taxdj 11.3, since unit prices are stored before the discount.
    books::exec(QStringLiteral("insert into jxc_tempspxf2 (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name,t_zp,ts_je,ts_tax,ts_taxdj,"
                               "ts_taxje,ts_lsj,ts_zsl,dw_name,g_sptm,ts_cbj,ts_zcb,ts_cbj2,ts_zhdj,gl_djh2,idck) "
                               "values (?,?,?,?,?,?,'',?,?,?,?,?,?,?,?,?,?,?,1,?,?)"),
                {p.goodsSn, roundTo(price, m), qty, books::roundLineTotal(tax.withTax(qty * price) * r), r, c.operatorName,
                 books::roundLineTotal(qty * price * r), tax.percent(), tax.priceWithTax(price), books::roundLineTotal(tax.on(qty * price) * r),
                 round8(p.retailPrice), qty, p.unit, p.barcode, round8(p.cost), books::roundLineTotal(qty * p.cost), round8(p.baseCost),
                 p.lot ? p.lot->number : QString(), p.lot ? p.lot->key : 0});
  }
  tx.commit();
  // Reported after the commit, so every goods named here already has its staged row.
  if (c.shortageAccepted)
    for (const QString& goods : goingShort) c.shortageAccepted(goods);
  return static_cast<int>(staged.size());
}

namespace {

// The operator's staged rows as lines of the delivery `number`.
const QString kSaleFromStaging = QStringLiteral(
    "insert into jxc_lsxssp (gl_djh,ls_dj,ls_sl,ls_zje,g_sn,a_name,ls_dzl,ls_zhje,t_zp,ls_je,ls_tax,ls_taxdj,ls_taxje,"
    "ls_lsj,ls_cksl,ls_zsl,dw_name,g_sptm,ls_cbj,ls_zcb,ls_cbj2,g_zhxs,ls_bz,g_tmbz,gl_djh3,idck,ls_qxsl) select ?,"
    "ts_dj,ts_sl,ts_zje,g_sn,a_name,ts_dzl,ts_zje,coalesce(t_zp,''),ts_je,ts_tax,ts_taxdj,ts_taxje,ts_lsj,ts_sl,ts_zsl,"
    "dw_name,g_sptm,ts_cbj,ts_zcb,ts_cbj2,coalesce(ts_zhdj,1),ts_note,'',coalesce(gl_djh2,''),coalesce(idck,0),0 "
    "from jxc_tempspxf2 where a_name=? order by id");

}  // namespace

Statement deliveryGoodsList(const documents::GoodsListQuery& q, bool negativeStock) {
  // The inner join drops goods without a stock row in the warehouse. Otherwise a left join keeps
  // them, and coalesce shows their null stock as 0.
  const bool joined = !negativeStock || q.warehouseOnly;  // only goods with a stock row in W
  QString sql = QStringLiteral("select a.g_sn,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_sj,") +
                (joined ? QStringLiteral("b.kc_sl") : QStringLiteral("coalesce(b.kc_sl,0)")) +
                QStringLiteral(" as kc_sl,a.g_jm,a.g_sptm from jxc_goods a") +
                (joined ? QStringLiteral(" join") : QStringLiteral(" left join")) +
                QStringLiteral(" jxc_kcsp b on b.g_sn=a.g_sn and b.ck_sn=?");
  // Values are bound by position: the warehouse belongs to the join's placeholder and must stay
  // first, and each later condition appends its value together with its text.
  QVariantList params{q.warehouse};
  sql += QStringLiteral(" where a.g_jy=0 and a.g_sn<>?");
  params << books::kBalancingGoods;
  if (!negativeStock) sql += QStringLiteral(" and b.kc_sl>0");
  if (q.supplierOnly) {
    sql += QStringLiteral(" and a.g_sn in (select x.g_sn from jxc_lsxssp x join jxc_lsxsd y on y.gl_djh=x.gl_djh "
                          "where y.ls_status=1 and y.kh_sn=?");
    params << q.supplier;
    if (!negativeStock) {
      sql += QStringLiteral(" and y.ck_sn=?");
      params << q.warehouse;
    }
    sql += QLatin1Char(')');
  }
  if (!q.goodsClass.isEmpty()) {
    sql += QStringLiteral(" and a.gc_sn=?");
    params << q.goodsClass;
  }
  // The list's price column is the preset sale price.
  sql += documents::goodsListOrder(q.sortColumn, q.descending, QStringLiteral("kc_sl"),
                                   QStringLiteral("a.g_xspl desc,a.g_sn"), QStringLiteral("a.g_sj"));
  return {sql, params};
}

// The shared statement has two placeholders, the document number first and the operator second.
int copySaleStaging(documents::DraftLines& draft) { return documents::copyStagedSelect(draft, kSaleFromStaging); }

documents::PendingCopy copySaleStagingPending(const QString& number, const QString& operatorName) {
  return documents::copyStagedSelectPending(deliveryKind(), number, operatorName, kSaleFromStaging);
}

}  // namespace sales
