#include "sales/recipesale.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/corehelpers.h"
#include "core/lookups.h"
#include "core/rounding.h"
#include "core/stockcheck.h"
#include "platform/numbers.h"

namespace sales {

namespace {

// price and cost are the values the line shows (rounded to the price decimals); the totals
// are taken from the unrounded level price and stock cost, and rounded once at the end.
struct RecipeLine {
  QString goods, unit, barcode;
  double price = 0, qty = 0, cost = 0;
  double exactPrice = 0, exactCost = 0;
};

// The price column of the customer's own level (kt_sn), read whether or not price levels are
// switched on for the other screens: "1002" sells at g_sj2, "1000" or none at g_sj.
QString recipeLevelColumn(const QString& customerSn) {
  return priceLevelColumn(
      books::scalar(QStringLiteral("select kt_sn from jxc_khxx where kh_sn=? limit 1"), {customerSn}));
}

}  // namespace

RecipeSaleResult sellRecipe(documents::DraftLines& draft, const ProposalContext& c, const documents::KitChoice& choice,
                            const std::function<bool(const QString&)>& ask) {
  RecipeSaleResult r;
  r.refusal = documents::kitChoiceRefusal(choice);
  if (!r.refusal.isEmpty()) return r;
  const double sets = choice.sets;
  const QString setsText = core_detail::numberText(sets);
  const int m = books::moneyDecimals();
  QList<RecipeLine> lines;
  if (!books::fifoCosting()) {
    const QString shortOne = books::scalar(
        QStringLiteral("select a.g_sn from jxc_kcsp a,jxc_plxx b where a.g_sn=b.pl_gsn and b.g_sn=? and a.ck_sn=? "
                       "and a.kc_sl-b.pl_sl*?<0 order by a.id limit 1"),
        {choice.productCode, c.warehouseSn, sets});
    const QString missing =
        shortOne.isEmpty()
            ? books::scalar(QStringLiteral("select pl_gsn from jxc_plxx where g_sn=? and pl_gsn not in "
                                           "(select g_sn from jxc_kcsp where ck_sn=?) order by id limit 1"),
                            {choice.productCode, c.warehouseSn})
            : QString();
    const QString first = shortOne.isEmpty() ? missing : shortOne;
    if (!first.isEmpty()) {
      if (!books::negativeStockAllowed()) {
        r.refusal = QStringLiteral("至少一个配料：") + first + QStringLiteral("，库存数量小于出库数量，不能出库！");
        return r;
      }
      if (!ask(QStringLiteral("至少一个配料：") + first + QStringLiteral("，库存数量小于出库数量，出库后将产生负库存，继续出库吗?"))) {
        r.declined = true;
        return r;
      }
    }
    const QString column = recipeLevelColumn(c.customerSn);
    // Every ingredient gets its line: with a stock row at the warehouse's cost, without one at
    // the goods' average cost (also when the operator went on past a short ingredient).
    const books::Rows rows = books::select(
        QStringLiteral("select b.pl_gsn,g.") + column +
            QStringLiteral(",b.pl_sl,case when k.g_sn is null then g.g_pjjj else k.kc_cbj end,g.dw_name,g.g_sptm "
                           "from jxc_plxx b join jxc_goods g on g.g_sn=b.pl_gsn left join jxc_kcsp k on k.g_sn=b.pl_gsn "
                           "and k.ck_sn=? where b.g_sn=? order by case when k.g_sn is null then 1 else 0 end,b.id"),
        {c.warehouseSn, choice.productCode});
    for (int i = 0; i < rows.size(); ++i)
      lines.append({.goods = rows.str(i, 0),
                    .unit = rows.str(i, 4),
                    .barcode = rows.str(i, 5),
                    .price = roundTo(rows.num(i, 1), m),
                    .qty = rows.num(i, 2) * sets,
                    .cost = roundTo(rows.num(i, 3), m),
                    .exactPrice = rows.num(i, 1),
                    .exactCost = rows.num(i, 3)});
    r.note = choice.productName + QStringLiteral("：【数量：") + setsText + QStringLiteral("】 配料出库。");
  } else {
    const books::Rows rows = books::select(
        QStringLiteral("select a.pl_gsn,b.g_name,a.ck_sn,a.pl_sl,b.g_sj,b.dw_name,b.g_sptm from jxc_plxx a,jxc_goods b "
                       "where a.pl_gsn=b.g_sn and a.g_sn=? order by a.id"),
        {choice.productCode});
    QStringList shortages;
    // Every line leaves from the delivery's warehouse, whatever warehouse the recipe row names:
    // its batches there are tested and give the cost.
    for (int i = 0; i < rows.size(); ++i) {
      const double need = rows.num(i, 3) * sets;
      const QString shortage =
          materialShortageLine(rows.str(i, 0), rows.str(i, 1), c.warehouseSn, core_detail::numberText(need));
      if (!shortage.isEmpty()) {
        shortages << shortage;
        continue;
      }
      // The oldest batch that still holds something: a spent batch's price is no longer what
      // the stock costs.  It is one of the open batches (gl_sysl>0, which their index is kept for).
      const double cost = roundTo(
          books::scalarNum(QStringLiteral("select gl_dj from jxc_rklist where ck_sn=? and g_sn=? and gl_sysl>0 and gl_sysl>? "
                                          "order by gl_kdrq,id limit 1"),
                           {c.warehouseSn, rows.str(i, 0), platform::kQuantityTolerance}),
          m);
      // FIFO sells at g_sj as stored and costs at the batch price already rounded.
      lines.append({.goods = rows.str(i, 0),
                    .unit = rows.str(i, 5),
                    .barcode = rows.str(i, 6),
                    .price = rows.num(i, 4),
                    .qty = need,
                    .cost = cost,
                    .exactPrice = rows.num(i, 4),
                    .exactCost = cost});
    }
    if (!lines.isEmpty())
      r.note = choice.productName + QStringLiteral("：【数量：") + setsText + QStringLiteral("】  配料出库。");
    if (!shortages.isEmpty()) r.shortage = shortages.join(QString()) + QStringLiteral("库存不足，不能出库。");
  }
  if (lines.isEmpty()) return r;
  const int decimals = books::ownTotalDecimals() ? books::totalDecimals() : m;
  draft.store([&](const QString& number) {
    for (const RecipeLine& l : lines) {
      const double amount = l.exactPrice * l.qty;
      const double total = roundTo(amount, decimals);
      books::exec(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,a_name,ls_dj,ls_sl,ls_zje,ls_je,ls_zhje,ls_dzl,ls_tax,"
                                 "ls_taxdj,ls_taxje,ls_lsj,ls_cksl,ls_zsl,dw_name,g_sptm,ls_cbj,ls_zcb,ls_cbj2,g_zhxs,ls_bz,"
                                 "g_tmbz,t_zp,gl_djh3,idck,ls_qxsl) values (?,?,?,?,?,?,?,?,1,0,?,0,0,?,?,?,?,?,?,?,1,'','','','',0,0)"),
                  {number, l.goods, draft.operatorName(), round8(l.price), round8(l.qty), total, round8(amount), total,
                   round8(l.price), round8(l.qty), round8(l.qty), l.unit, l.barcode, round8(l.cost),
                   roundTo(l.exactCost * l.qty, decimals), round8(l.cost)});
    }
  });
  r.linesAdded = static_cast<int>(lines.size());
  return r;
}

}  // namespace sales
