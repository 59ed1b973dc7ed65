/*
 * Decides whether a gift may leave stock, stages quick-added gifts and recognises gift lines
 * again. The mark in t_zp is what ties these together: stageGift writes it and isGiftLine compares
 * against it, so its text must not change while marked rows exist.
 */
#include "sales/giftlines.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/rounding.h"
#include "db/database.h"
#include "platform/numbers.h"
#include "sales/salescan.h"

namespace sales {

// With 3 available and 5 wanted, FIFO asks about the batch whatever negativeStock says; moving
// average refuses or, with negative stock allowed, asks. An excess within the tolerance passes,
// which absorbs rounding in the quantities.
SaleLineVerdict checkGiftLine(double qty, double available, bool fifo, bool negativeStock) {
  SaleLineVerdict v;
  if (qty <= 0) {
    v.refusal = QStringLiteral("数量不能为0或负数，重新输入！");
    return v;
  }
  if (qty > available + platform::kQuantityTolerance) {
    if (fifo)
      v.questions << kGiftBatchQuestion;
    else if (!negativeStock)
      v.refusal = kGiftShortRefusal;
    else
      v.questions << kSaleShortQuestion;
    // Flagged only where a question was put; a refusal is no shortage to be accepted.
    v.shortage = v.refusal.isEmpty();
  }
  return v;
}

bool stageGift(const ProposalContext& context, const QString& goods, double stock, const QString& operatorName,
               const std::function<bool(const QString&)>& ask, const std::function<void(const QString&)>& tell) {
  const std::optional<LineProposal> p = proposeSaleLine(context, goods);
  if (!p) return false;
  if (p->fifo && !p->lot) {
    tell(kScanNoBatch);
    return false;
  }
  // The limit is 1 because exactly one unit is staged: a stock of 0.5 is already short. FIFO goods
  // skip this, their lot having been settled above.
  if (!p->fifo && stock < 1) {
    if (!books::negativeStockAllowed()) {
      tell(kGiftShortRefusal);
      return false;
    }
    if (!ask(kSaleShortQuestion)) return false;
  }
  books::StatementScope scope;
  Transaction tx(books::conn());
  // Price and amounts are 0, but the cost is kept; with quantity 1 the unit cost is also the
  // line's cost. Goods without a lot store an empty number and key 0.
  books::exec(QStringLiteral("insert into jxc_tempspxf2 (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name,t_zp,ts_je,ts_tax,ts_taxdj,"
                             "ts_taxje,ts_lsj,ts_zsl,dw_name,g_sptm,ts_cbj,ts_zcb,ts_cbj2,ts_zhdj,gl_djh2,idck) "
                             "values (?,0,1,0,1,?,?,0,0,0,0,0,1,?,?,?,?,?,1,?,?)"),
              {goods, operatorName, kGiftMark, p->unit, p->barcode, round8(p->baseCost), round8(p->baseCost),
               round8(p->baseCost), p->lot ? p->lot->number : QString(), p->lot ? p->lot->key : 0});
  tx.commit();
  return true;
}

Statement giftGoodsList(const documents::GoodsListQuery& query, bool negativeStock) {
  QString sql = QStringLiteral(
      "select a.g_sn,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_sj,b.kc_sl,a.g_jm,a.g_sptm "
      "from jxc_goods a join jxc_kcsp b on a.g_sn=b.g_sn where a.g_jy=0 and a.g_iszp<>0 and b.ck_sn=?");
  // The warehouse placeholder is already in the text, so its value precedes the class.
  QVariantList params{query.warehouse};
  if (!query.goodsClass.isEmpty()) {
    sql += QStringLiteral(" and a.gc_sn=?");
    params << query.goodsClass;
  }
  if (!negativeStock) sql += QStringLiteral(" and b.kc_sl>0");
  sql += QStringLiteral(" order by a.g_xspl desc,a.g_sn");
  return {sql, params};
}

// A row that no longer exists counts as no gift line.
bool isGiftLine(bool staging, qlonglong id) {
  const books::Rows r = books::select(staging ? QStringLiteral("select t_zp from jxc_tempspxf2 where id=?")
                                              : QStringLiteral("select t_zp from jxc_lsxssp where id=?"),
                                      {id});
  return !r.empty() && r.str(0, 0) == kGiftMark;
}

}  // namespace sales
