#include "core/salesposting.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/discountsettlement.h"
#include "core/errors.h"
#include "core/fifo.h"
#include "core/goodsledger.h"
#include "core/lookups.h"
#include "core/postingrows.h"
#include "core/rounding.h"
#include "core/stockstep.h"
#include "db/database.h"
#include "platform/clock.h"
#include "platform/numbers.h"

using namespace books;

namespace {

// A price per entered unit brought to the base unit.
QString perBaseUnit(const QString& column) {
  return sqlRound(byUnitFactorSql(QStringLiteral("b.") + column, QStringLiteral("b.g_zhxs")), 8);
}

// The stock of a sale's or a sales return's ledger rows: the sold quantity moves against the
// stock, and every row counts one more sale of its goods.
// A return's walk starts at the first row of its day.
void postSalesStock(stock::Step& step, const Rows& rows, const QString& warehouse, bool isReturn) {
  step.postRows(rows, {.warehouse = warehouse,
                       .counter = QStringLiteral("g_xspl"),
                       .counterStep = 1,
                       .sale = true,
                       .walkWholeDay = isReturn});
}

// One ledger row per line of a sale, or of a sales return with its quantity, amounts and
// cost negative.  A sale's row names the goods with the line's barcode note and gift mark,
// carries the document's source, the line's link (id2), order number and closed flag.
// Written through the posting's step: a row dated after its ledger's last is walked as it is
// written, and postSalesStock() with the same step does not walk that ledger again.
void writeSalesLedgerRows(stock::Step& step, const QString& number, bool isReturn) {
  const QString x = isReturn ? QStringLiteral("th_") : QStringLiteral("ls_");
  const QString negative = isReturn ? QStringLiteral("-1*") : QString();
  auto column = [&](const char* name) -> QString { return QStringLiteral("b.") + x + QLatin1String(name); };
  auto perUnit = [&](const char* name) { return perBaseUnit(x + QLatin1String(name)); };
  step.writeLedgerRows(
      isReturn ? QStringLiteral("xt") : QStringLiteral("xs"),
      QStringLiteral("gl_kdrq,g_name,gl_dj,gl_sl,gl_zje,gl_lr,gl_dzl,ck_sn,ghs_sn,ghs_name,gl_sysl,gl_fdmc,g_xlh,t_ph,"
                     "gl_bz,gl_note,gl_tax,gl_taxdj,gl_taxje,gl_je,gl_lsj,gl_cbj,gl_zcb,gl_djh2,idck") +
          (isReturn ? QString() : QStringLiteral(",id2,t_ddh,gl_qxsl")),
      (isReturn ? QStringLiteral("c.th_xsrq,d.g_name,")
                : QStringLiteral("c.ls_xsrq,substr(coalesce(d.g_name,'')||coalesce(b.g_tmbz,'')||coalesce(b.t_zp,''),"
                                 "1,128),")) +
          perUnit("dj") + QLatin1Char(',') + negative + column("zsl") + QLatin1Char(',') + negative + column("zje") +
          // A sale's balancing row: its profit is its amount, so a discount lowers the profit.
          // Stored to the 8 decimals of every value: a difference of two doubles is not.
          QLatin1Char(',') +
          sqlRound(isReturn ? QStringLiteral("coalesce(b.th_zcb,0)-coalesce(b.th_je,0)")
                            : QStringLiteral("case when b.g_sn='00000000' then b.ls_je else coalesce(b.ls_je,0)-"
                                             "coalesce(b.ls_zcb,0) end"),
                   8) +
          QLatin1Char(',') +
          column("dzl") + QStringLiteral(",c.ck_sn,c.kh_sn,g.kh_name,") + column("sl") +
          (isReturn ? QStringLiteral(",'',") : QStringLiteral(",c.ls_fdmc,")) + QStringLiteral("b.g_xlh,b.t_ph,") +
          column("bz") + (isReturn ? QStringLiteral(",c.th_note,") : QStringLiteral(",c.ls_note,")) + column("tax") +
          QLatin1Char(',') + perUnit("taxdj") + QLatin1Char(',') + negative + column("taxje") + QLatin1Char(',') +
          negative + column("je") + QLatin1Char(',') + perUnit("lsj") + QLatin1Char(',') + perUnit("cbj") +
          QLatin1Char(',') + negative + column("zcb") +
          (isReturn ? QStringLiteral(",b.gl_djh2,b.idck") : QStringLiteral(",c.gl_djh2,b.idck,b.id2,b.t_ddh,b.ls_qxsl")) +
          QStringLiteral(" from ") +
          stock::headerFirstTables(isReturn ? QStringLiteral("jxc_xsthsp") : QStringLiteral("jxc_lsxssp"),
                                   isReturn ? QStringLiteral("jxc_xsthd") : QStringLiteral("jxc_lsxsd"),
                                   QStringLiteral("jxc_khxx g")) +
          QStringLiteral(" where b.gl_djh=c.gl_djh and b.g_sn=d.g_sn and "
                         "c.u_sn=e.u_sn and c.ck_sn=f.ck_sn and c.kh_sn=g.kh_sn and b.gl_djh=? order by b.id"),
      {number});
}

}  // namespace

void postSale(const QString& number) {
  StatementScope scope;
  const TradingDocument d = openTradingDocument(QStringLiteral("XS"), number);

  // 2-6. The handler's count, the money received (always), the receivable, the invoice, the
  // freight and packing paid by us.
  postTradingMoney(d);

  // 7. Under FIFO a line that names no batch is linked to its pieces by its own id, negated:
  // in the same pass over the lines.
  const bool fifo = fifoCosting();
  books::write(
      QStringLiteral("update jxc_lsxssp set id2=id,ls_dhbz=case when ls_cksl=ls_sl then 1 else 0 end,ls_qxsl=0") +
          (fifo ? QStringLiteral(",idck=case when idck=0 or idck is null then -1*id else idck end") : QString()) +
          QStringLiteral(" where gl_djh=?"),
      {number});

  // 8. FIFO: the cost of every line from the layers it takes.
  if (fifo) {
    giveBackEarlierPieces(number);
    Rows lines = select(QStringLiteral("select id,idck,g_sn,ls_zsl,gl_djh3,ls_dj from jxc_lsxssp where gl_djh=? "
                                       "order by id"),
                        {number});
    // The lines take their pieces in memory and write them together, unless a line names an
    // opening-stock batch by its link alone: that one may lie in any warehouse, where the run
    // reads the sale's warehouse and the documents the lines name.
    bool together = true;
    for (int i = 0; i < lines.size(); ++i)
      if (lines.str(i, 4).isEmpty() && lines.integer(i, 1) > 0) together = false;
    std::optional<LotRun> run;
    if (together) {
      run.emplace(QStringLiteral("jxc_lsxssp"), number, d.warehouse, QStringLiteral("gl_djh3"));
      run->namePiecesByTheirIds();
    }
    for (int i = 0; i < lines.size(); ++i) {
      const double qty = lines.num(i, 3);
      if (isZero(qty) || lines.str(i, 2) == kBalancingGoods) continue;
      consumeSaleLots(number, lines.str(i, 2), d.warehouse, d.date.left(10), lines.str(i, 1), lines.str(i, 4),
                      lines.str(i, 0), qty, run ? &*run : nullptr);
    }
    // Every piece is named by its own id; those the run wrote together already are.
    if (run)
      run->write();
    else
      books::write(QStringLiteral("update jxc_cklist set id2=id where gl_djh=? and (id2 is null or id2<>id)"), {number});
  }

  // 9. Profit.
  books::write(
      QStringLiteral("update jxc_lsxsd set ls_lr=") +
          sqlRound(QStringLiteral("coalesce((select sum(coalesce(ls_je,0)-coalesce(ls_zcb,0)) from jxc_lsxssp where "
                                  "gl_djh=?),0)"),
                   8) +
          QStringLiteral(" where gl_djh=?"),
      {number, number});

  // 10-11. One ledger row per line; the balancing row's profit is its amount.
  stock::Step step;
  writeSalesLedgerRows(step, number, false);

  // 12. Stock (the balancing goods moves nothing); the walks of the rows come with them.
  readWalksAhead(number, QStringLiteral("xs"));
  Rows rows = select(QStringLiteral("select distinct a.id,a.g_sn,a.gl_sl,a.gl_cbj as gl_dj,a.gl_kdrq,a.gl_flag,case when "
                                    "c.ls_cksl=0 then c.ls_cksl else c.ls_zsl end as stocked from jxc_goodslist a,"
                                    "jxc_lsxssp c where c.id=a.id2 and a.gl_djh=c.gl_djh and a.id2=c.id2 and "
                                    "a.g_sn<>'00000000' and a.g_sn=c.g_sn and a.gl_flag='xs' and a.gl_djh=? order by a.id"),
                     {number});
  postSalesStock(step, rows, d.warehouse, false);

  // 13.
  writeLog(QStringLiteral("销售单") + number + QStringLiteral("通过审核，共") + QString::number(rows.size()) +
           QStringLiteral("种商品"));

  // 14.
  const QString month = d.date.left(7);
  ensureDiscountGoodsStockRows(month);
  monthStockHook(d.warehouse, month);

  // 15. Progress of the sales orders the lines came from.
  moveOrderProgress(number, true, 1, platform::clock::todayText());
}

namespace {

// A sale's lines as the settlement of a received difference sees them.
SettledKind saleSettlement() {
  return {.lines = QStringLiteral("jxc_lsxssp"),
          .header = QStringLiteral("jxc_lsxsd"),
          .prefix = QStringLiteral("ls_"),
          .payable = QStringLiteral("ls_yfje"),
          .paid = QStringLiteral("ls_sfje"),
          .discountRate = QStringLiteral("ls_dzl"),
          .giftMark = QStringLiteral("t_zp"),
          .balancingColumns = QStringLiteral("ls_dj,ls_sl,ls_dzl,ls_zhje,t_zp,t_ph,gl_djh2,ls_tax,ls_taxdj,"
                                             "ls_taxje,ls_cksl,ls_lsj,ls_cbj,ls_zcb,ls_zsl,g_zhxs,dw_name,"
                                             "g_sptm,ls_cbj2,g_tmbz"),
          .balancingValues = QStringLiteral("0,0,1,0,'','','',0,0,0,0,0,0,0,0,1,'','',0,''"),
          .defaultSupplierColumn = QStringLiteral("ghs_sn")};
}

}  // namespace

void settleSaleDiscount(const QString& number, double received, double receivable) {
  settleDiscount(saleSettlement(), number, received, receivable);
}

void resettleSaleDiscount(const QString& number, int settlement, double received, double receivable) {
  resettleDiscount(saleSettlement(), number, settlement, received, receivable);
}

double unlinkedReturnBaseCost(const QString& goods, const QString& warehouse, const QString& date, double lineCost,
                              double factor) {
  if (lineCost > 0) return lineCost / (factor > 0 ? factor : 1.0);
  const double dated = costPriceAtDate(goods, warehouse, date.left(10));
  if (dated > 0) return dated;
  return std::max(0.0, goodsPurchasePrice(goods));
}

namespace {

// The link a return line names its sale line by, as SQL over the return line "a": its own, or
// (tied by id2 alone) its sale line's.
const QString kReturnLinkSql = QStringLiteral(
    "case when coalesce(a.idck,0)<>0 then a.idck when coalesce(a.id2,0)<>0 then coalesce((select max(b.idck) from "
    "jxc_lsxssp b where b.gl_djh=a.gl_djh2 and b.id2=a.id2 and b.g_sn=a.g_sn),0) else 0 end");

}  // namespace

SaleLineHeld saleLineHeld(const QString& sale, const QString& goods, qlonglong link, const QString& number,
                          bool pendingToo, qlonglong exceptLine) {
  SaleLineHeld h{sale, goods, link};
  const QString ofSale = QStringLiteral(" from jxc_lsxssp x where x.gl_djh=? and x.g_sn=? and exists (select 1 from "
                                        "jxc_lsxsd s where s.gl_djh=x.gl_djh and s.ls_status=1)");
  // A link that names none of the sale's lines of the goods names the goods on the sale.
  if (h.link != 0 &&
      !exists(QStringLiteral("select x.id") + ofSale + QStringLiteral(" and x.idck=? limit 1"), {sale, goods, link}))
    h.link = 0;
  QVariantList params{sale, goods};
  QString sold = QStringLiteral("select sum(coalesce(x.ls_zsl,0))") + ofSale;
  if (h.link != 0) {
    sold += QStringLiteral(" and x.idck=?");
    params << h.link;
  }
  h.sold = round8(scalarNum(sold, params));
  QString returned = QStringLiteral("select sum(case when a.gl_djh=? then 0 else coalesce(a.th_zsl,0) end),sum(case when "
                                    "a.gl_djh=? then coalesce(a.th_zsl,0) else 0 end) from jxc_xsthsp a where "
                                    "a.gl_djh2=? and a.g_sn=? and a.id<>? and (a.gl_djh=? or exists (select 1 from "
                                    "jxc_xsthd t where t.gl_djh=a.gl_djh") +
                     (pendingToo ? QStringLiteral("))") : QStringLiteral(" and t.th_status=1))"));
  QVariantList rparams{number, number, sale, goods, exceptLine, number};
  if (h.link != 0) {
    returned += QStringLiteral(" and ") + kReturnLinkSql + QStringLiteral("=?");
    rparams << h.link;
  }
  const Rows r = select(returned, rparams);
  h.others = round8(r.num(0, 0));
  h.own = round8(r.num(0, 1));
  return h;
}

QString returnBeyondSaleMessage(const SaleLineHeld& held, double left, const QString& tail) {
  const QString unit = scalar(QStringLiteral("select dw_name from jxc_goods where g_sn=?"), {held.goods});
  return QStringLiteral("退货商品【") + goodsInMessage(held.goods) + QStringLiteral("】超过销售单【") + held.sale +
         QStringLiteral("】该商品行的可退数量，该行还可退 ") + amountText(round8(std::max(0.0, left))) + unit +
         QStringLiteral("，") + tail;
}

namespace {

QString beyondSale(const QString& number, bool pendingToo, const QString& tail) {
  const Rows named = select(QStringLiteral("select a.gl_djh2,a.g_sn,") + kReturnLinkSql +
                                QStringLiteral(" from jxc_xsthsp a where a.gl_djh=? and coalesce(a.gl_djh2,'')<>'' and "
                                               "a.g_sn<>? order by a.id"),
                            {number, kBalancingGoods});
  QSet<QString> seen;
  for (int i = 0; i < named.size(); ++i) {
    const SaleLineHeld h = saleLineHeld(named.str(i, 0), named.str(i, 1), named.integer(i, 2), number, pendingToo);
    const QString key = h.sale + QLatin1Char('\n') + h.goods + QLatin1Char('\n') + QString::number(h.link);
    if (seen.contains(key)) continue;
    seen.insert(key);
    if (h.left() >= -platform::kQuantityTolerance) continue;
    // A sale that holds nothing any more because it was cancelled or deleted: that is the reason.
    if (!exists(QStringLiteral("select id from jxc_lsxsd where gl_djh=? and ls_status=1 limit 1"), {h.sale}))
      return QStringLiteral("销售单【") + h.sale + QStringLiteral("】已取消审核或已删除，") + tail;
    return returnBeyondSaleMessage(h, h.beforeOwn(), tail);
  }
  return {};
}

}  // namespace

QString returnBeyondSaleRefusal(const QString& number) { return beyondSale(number, false, QStringLiteral("不能审核！")); }

QString returnSaveBeyondSale(const QString& number) { return beyondSale(number, true, QStringLiteral("不能退货！")); }

void postSalesReturn(const QString& number) {
  StatementScope scope;
  const TradingDocument d = openTradingDocument(QStringLiteral("XT"), number);
  if (const QString beyond = returnBeyondSaleRefusal(number); !beyond.isEmpty()) throw CoreError(beyond);

  // 2-5. The handler's count, the money paid back (a negative amount), the receivable falls,
  // the invoice.
  postTradingMoney(d);

  // 6. FIFO: the goods come back to the sale pieces they left, and make a layer of their own.
  if (fifoCosting()) {
    deleteBatchesOf(number);
    // A line tied to its sale line by id2 alone (the sales document query's whole return)
    // takes that line's link, so that it gives back what the line took like every other route.
    Rows byLine = select(QStringLiteral("select a.id,b.idck from jxc_xsthsp a,jxc_lsxssp b where a.gl_djh=? and "
                                        "(a.idck=0 or a.idck is null) and a.id2<>0 and b.gl_djh=a.gl_djh2 and "
                                        "b.id2=a.id2 and b.g_sn=a.g_sn and b.idck<>0 order by a.id"),
                         {number});
    for (int i = 0; i < byLine.size(); ++i)
      books::write(QStringLiteral("update jxc_xsthsp set idck=? where id=?"),
                   {byLine.integer(i, 1), byLine.integer(i, 0)});
    Rows lines = select(
        QStringLiteral("select id,g_sn,th_zsl,idck,gl_djh2,th_cbj,g_zhxs from jxc_xsthsp where gl_djh=? order by id"),
        {number});
    books::write(QStringLiteral("update jxc_xsthsp set idck=id where (idck=0 or idck is null) and gl_djh=?"), {number});
    giveBackEarlierPieces(number);
    for (int i = 0; i < lines.size(); ++i) {
      const QString goods = lines.str(i, 1);
      if (goods == kBalancingGoods) continue;
      const qlonglong idck = lines.integer(i, 3);
      const bool named = idck != 0 && !lines.str(i, 4).isEmpty();
      const QString link = QString::number(idck != 0 ? idck : lines.integer(i, 0));
      // What no sale piece takes back (a line that names no sale, or the part of a line beyond
      // what its sale line still holds) comes back at the goods' cost, never silently at 0.
      const double uncoveredCost =
          unlinkedReturnBaseCost(goods, d.warehouse, d.date, lines.num(i, 5), lines.num(i, 6));
      returnSaleLots(number, goods, d.warehouse, d.date.left(10), link, lines.str(i, 4), lines.str(i, 0), lines.num(i, 2),
                     named, uncoveredCost);
    }
  }

  // 7. Profit effect: the line's cost minus its amount.
  const double profit = scalarNum(
      QStringLiteral("select sum(coalesce(th_zcb,0)-coalesce(th_je,0)) from jxc_xsthsp where gl_djh=?"), {number});
  books::write(QStringLiteral("update jxc_xsthd set th_lr=? where gl_djh=?"), {round8(profit), number});

  // 8. One ledger row per line, quantity, amounts and cost negative.
  stock::Step step;
  writeSalesLedgerRows(step, number, true);

  // 9. Stock; the balancing goods is neither stock nor counted as goods.
  Rows rows = select(QStringLiteral("select id,g_sn,gl_sl,gl_cbj as gl_dj,gl_kdrq,gl_flag from jxc_goodslist where "
                                    "gl_djh=? and gl_flag='xt' and g_sn<>'00000000' order by id"),
                     {number});
  postSalesStock(step, rows, d.warehouse, true);

  // 10.
  writeLog(QStringLiteral("审核销售退货单") + number + QStringLiteral("，共") + QString::number(rows.size()) +
           QStringLiteral("种商品"));

  // 11.
  const QString month = d.date.left(7);
  ensureDiscountGoodsStockRows(month);
  monthStockHook(d.warehouse, month);
}
