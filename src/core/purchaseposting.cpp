#include "core/purchaseposting.h"

#include <cmath>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/fifo.h"
#include "core/goodsledger.h"
#include "core/postingrows.h"
#include "core/rounding.h"
#include "db/database.h"
#include "platform/clock.h"

using namespace books;

namespace {

// The goods' average cost over all warehouses weighted by book quantity, as an expression
// for its update; the line's own price (bound first) when the book quantity totals 0.
QString goodsAverageCostExpr() {
  return QStringLiteral("(select case when abs(sum(kc_zsl))>0.000000005 then abs(") +
         sqlRound(QStringLiteral("sum(kc_cbj*kc_zsl)*1.0/sum(kc_zsl)"), moneyDecimals()) +
         QStringLiteral(") else ? end from jxc_kcsp where g_sn=?)");
}

}  // namespace

void postPurchaseReceipt(const QString& number) {
  StatementScope scope;
  const QString today = platform::clock::todayText();
  const QString op = operatorName();

  // 0. Nothing is written for a receipt that cannot be posted.
  Rows h = readDocumentHeader(
      QStringLiteral("select a.*,b.u_name,c.ghs_name,d.ck_name from jxc_jhd a,jxc_user b,jxc_ghsxx c,jxc_ckxx d where "
                     "a.u_sn=b.u_sn and a.ghs_sn=c.ghs_sn and a.ck_sn=d.ck_sn and a.gl_djh=? order by a.id"),
      number, QStringLiteral("经手人、供货商或仓库"));
  refuseUnconvertibleLines(QStringLiteral("jxc_jhsp"), QStringLiteral("jh_sl"), QStringLiteral("jh_zsl"), number);

  // 1. The header.
  const QString supplier = h.str(0, QStringLiteral("ghs_sn"));
  const QString warehouse = h.str(0, QStringLiteral("ck_sn"));
  const QString handler = h.str(0, QStringLiteral("u_sn"));
  const QString date = h.str(0, QStringLiteral("j_jhrq"));
  const double yfje = h.num(0, QStringLiteral("j_yfje"));
  const double sfje = h.num(0, QStringLiteral("j_sfje"));
  const double fpje = h.num(0, QStringLiteral("j_fpje"));
  const double yf = h.num(0, QStringLiteral("j_yf"));
  const double bzf = h.num(0, QStringLiteral("j_bzf"));
  const QString fpno = h.str(0, QStringLiteral("j_fpno"));
  const QString yffs = h.str(0, QStringLiteral("j_yffs"));
  const QString account = h.str(0, QStringLiteral("j_kmmc"));
  const QString note = h.str(0, QStringLiteral("j_note"));
  const QString jsfs = h.str(0, QStringLiteral("j_jsfs"));
  const QString handlerName = h.str(0, QStringLiteral("u_name"));
  const QString supplierName = h.str(0, QStringLiteral("ghs_name"));
  const QString warehouseName = h.str(0, QStringLiteral("ck_name"));

  // 2-4. The money paid (always, also when nothing was paid), the payable, the invoice.
  postDocumentMoney(DocumentMoney{supplier, supplierName, QStringLiteral("ghs"), handler, handlerName, warehouseName,
                                  account, note, op, date, number, QStringLiteral("采购进货"), -sfje,
                                  QStringLiteral("CJ"), QStringLiteral("采购进货单"), yfje, sfje, fpje, fpno, date,
                                  jsfs != QLatin1String("0"), false});

  // 5. Freight and packing paid by us.
  if (yffs == QStringLiteral("我方付运费")) {
    if (yf > 0)
      insertPaidExpense(number, date, QStringLiteral("运费"), yf, handler, handlerName,
                        QStringLiteral("采购单") + number + QStringLiteral("产生的运费"), supplier, supplierName, account);
    if (bzf > 0)
      insertPaidExpense(number, date, QStringLiteral("包装费"), bzf, handler, handlerName,
                        QStringLiteral("采购单") + number + QStringLiteral("产生的包装费"), supplier, supplierName,
                        account);
    recalcAccountBalance(account, date);
  }

  // 6. The lines are linked to their ledger rows by their own id.
  exec(QStringLiteral("update jxc_jhsp set id2=id,jh_qxsl=0 where gl_djh=?"), {number});

  // 7. One ledger row per line.
  exec(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,gl_zje,"
                      "gl_lr,gl_dzl,u_name,a_name,ck_sn,ck_name,ghs_sn,ghs_name,gg_name,color_name,gl_sysl,gl_fdmc,"
                      "gl_dqkc,g_xlh,t_ph,gl_kc,gl_pjjj,gl_kczje,gl_checker,gl_chkrq,gl_sqsl,gl_sqje,gl_bz,gl_note,"
                      "gl_tax,gl_taxdj,gl_taxje,gl_je,gl_lsj,id2,gl_djh2,gl_qxsl,idck) "
                      "select 'cj',b.gl_djh,c.j_jhrq,b.g_sn,d.g_name,d.g_jm,d.dw_name,") +
       priceInBaseUnitSql(QStringLiteral("jh_dj"), QStringLiteral("jh_sl"), QStringLiteral("jh_zsl")) +
       QStringLiteral(",b.jh_zsl,b.jh_zje,0,b.jh_dzl,e.u_name,b.a_name,c.ck_sn,f.ck_name,c.ghs_sn,g.ghs_name,d.gg_name,"
                      "d.color_name,b.jh_sl,'',0,b.g_xlh,b.t_ph,0,d.g_pjjj,0,") +
       QStringLiteral("?,?") +
       QStringLiteral(",0,0,b.jh_bz,c.j_note,b.jh_tax,case when b.jh_zsl>0 then ") +
       sqlRound(QStringLiteral("b.jh_zje*1.0/b.jh_zsl"), 8) +
       QStringLiteral(" else 0 end,b.jh_taxje,b.jh_je,0,b.id2,c.gl_djh2,b.jh_qxsl,b.id2 "
                      "from jxc_jhsp b,jxc_jhd c,jxc_goods d,jxc_user e,jxc_ckxx f,jxc_ghsxx g where b.gl_djh=c.gl_djh "
                      "and b.g_sn=d.g_sn and c.u_sn=e.u_sn and c.ck_sn=f.ck_sn and c.ghs_sn=g.ghs_sn and b.gl_djh=? "
                      "order by b.id"),
       {op, today, number});

  // 8. Stock and cost of every goods (the balancing goods moves nothing).
  Rows rows = select(QStringLiteral("select a.id,a.g_sn,a.gl_sl,a.gl_dj,a.gl_kdrq,case when b.jh_rksl=0 then b.jh_rksl "
                                    "else b.jh_zsl end as jh_rksl from jxc_goodslist a,jxc_jhsp b where b.id=a.id2 and a.id2=b.id2 and "
                                    "a.g_sn=b.g_sn and a.g_sn<>'00000000' and a.gl_djh=b.gl_djh and a.gl_flag='cj' and "
                                    "a.gl_djh=? order by a.id"),
                     {number});
  for (int i = 0; i < rows.size(); ++i) {
    const QString goods = rows.str(i, 1);
    const double sl = rows.num(i, 2), dj = rows.num(i, 3), received = rows.num(i, 5);
    addToStockRow(goods, warehouse, received, sl, 0, dj);
    recalcMovingAverageFrom(goods, warehouse, rows.str(i, 4), QStringLiteral("cj"), 0, rows.integer(i, 0));
    // The screens propose this last price and supplier; a cancel takes them back from the
    // latest receipt that remains, so a cancelled receipt leaves nothing behind in them.
    exec(QStringLiteral("update jxc_goods set g_kc=") + sqlRound(QStringLiteral("coalesce(g_kc,0)+?"), 8) +
             QStringLiteral(",g_cgpl=coalesce(g_cgpl,0)+1,g_scjj=?,ghs_sn=?,g_pjjj=") + goodsAverageCostExpr() +
             QStringLiteral(" where g_sn=?"),
         {round8(received), round8(dj), supplier, round8(dj), goods, goods});
  }

  // 9. Log.
  writeLog(QStringLiteral("审核采购进货单") + number + QStringLiteral("，共") + QString::number(rows.size()) +
           QStringLiteral("种商品"));

  // 10.
  const QString month = date.left(7);
  ensureDiscountGoodsStockRows(month);
  monthStockHook(warehouse, month);
  incrementPurchaseCount(handler);

  // 11. Progress of the purchase orders the lines came from.
  if (settingOn(QStringLiteral("cs_cs007"))) {
    Rows o = select(QStringLiteral("select a.id2,c.jh_sl from jxc_cgsp a,jxc_jhsp c where a.id2=c.id3 and c.id3<>0 and "
                                   "a.g_sn=c.g_sn and c.gl_djh=? order by a.id"),
                    {number});
    for (int i = 0; i < o.size(); ++i) {
      const qlonglong line = o.integer(i, 0);
      exec(QStringLiteral("update jxc_cgsp set jh_rksl=") + sqlRound(QStringLiteral("coalesce(jh_rksl,0)+?"), 8) +
               QStringLiteral(" where id2=?"),
           {round8(o.num(i, 1)), line});
      exec(QStringLiteral("update jxc_cgsp set jh_qxsl=1 where jh_rksl>=jh_sl and id2=?"), {line});
    }
  }

  // 12. FIFO: one layer per ledger row with a quantity, named by the line's id.
  if (fifoCosting()) {
    exec(QStringLiteral("delete from jxc_rklist where gl_djh=?"), {number});
    exec(QStringLiteral("insert into jxc_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,ck_sn,gl_sysl,gl_dqkc,"
                        "id2) select gl_flag,gl_djh,") +
             QStringLiteral("?") +
             QStringLiteral(",g_sn,gl_dj,gl_sl,gl_zje,ck_sn,gl_sl,0,idck from jxc_goodslist where gl_sl<>0 and "
                            "g_sn<>'00000000' and gl_flag='cj' and gl_djh=? order by id"),
         {date.left(10), number});
  }
}

void settleReceiptDiscount(const QString& number, double paid, double payable) {
  StatementScope scope;
  if (std::fabs(paid - payable) < 0.000001) return;
  const QString mode = setting(QStringLiteral("cs_xsjgts"));
  if (mode == QLatin1String("1")) {
    const double diff = round8(paid - payable);
    if (!exists(QStringLiteral("select g_sn from jxc_jhsp where g_sn='00000000' and gl_djh=?"), {number}))
      exec(QStringLiteral("insert into jxc_jhsp (gl_djh,jh_dj,jh_sl,jh_zje,g_sn,a_name,jh_je,jh_tax,jh_taxdj,jh_taxje,"
                          "jh_rksl,jh_zsl,jh_dzl,dw_name,g_sptm,g_tmbz) values (?,0,0,?,'00000000',?,?,0,0,0,0,0,1,'','','')"),
           {number, diff, operatorName(), diff});
    else
      exec(QStringLiteral("update jxc_jhsp set jh_zje=?,jh_je=? where g_sn='00000000' and gl_djh=?"),
           {diff, diff, number});
    return;
  }
  if (mode != QLatin1String("0")) return;

  Rows r = select(QStringLiteral("select id,jh_sl,jh_zje,jh_tax,g_sn from jxc_jhsp where gl_djh=? order by id"), {number});
  std::vector<SpreadLine> lines;
  std::vector<int> rowOf;
  double others = 0;
  for (int i = 0; i < r.size(); ++i) {
    if (r.num(i, 1) > 0) {
      if (isZero(1 + r.num(i, 3) / 100))
        throw CoreError(QStringLiteral("商品“") + r.str(i, 4) +
                             QStringLiteral("”的税率为-100%，无法计算不含税单价，不能结算！"));
      lines.push_back(SpreadLine{r.integer(i, 0), round8(r.num(i, 2)), true});
      rowOf.push_back(i);
    } else {
      others += r.num(i, 2);
    }
  }
  if (lines.empty()) return;
  const SpreadResult s = spreadDifference(lines, others, paid, payable, moneyDecimals());
  if (s.changed) {
    const int md = moneyDecimals();
    for (size_t k = 0; k < lines.size(); ++k) {
      const int i = rowOf[k];
      const double sl = r.num(i, 1), tax = r.num(i, 3), zje = lines[k].total;
      const double taxdj = roundTo(zje / sl, md);
      const double dj = roundTo(taxdj / (1 + tax / 100), md);
      exec(QStringLiteral("update jxc_jhsp set jh_zje=?,jh_taxdj=?,jh_dj=?,jh_je=?,jh_taxje=? where id=?"),
           {zje, round8(taxdj), round8(dj), round8(dj * sl), round8(zje - dj * sl), lines[k].id});
    }
  }
  exec(QStringLiteral("update jxc_jhd set j_yfje=?,j_sfje=? where gl_djh=?"), {s.total, s.total, number});
}

void postPurchaseReturn(const QString& number) {
  StatementScope scope;
  const QString today = platform::clock::todayText();
  const QString op = operatorName();

  Rows h = readDocumentHeader(
      QStringLiteral("select a.*,b.u_name,c.ghs_name,d.ck_name from jxc_thd a,jxc_user b,jxc_ghsxx c,jxc_ckxx d where "
                     "a.u_sn=b.u_sn and a.ghs_sn=c.ghs_sn and a.ck_sn=d.ck_sn and a.gl_djh=? order by a.id"),
      number, QStringLiteral("经手人、供货商或仓库"));
  refuseUnconvertibleLines(QStringLiteral("jxc_thsp"), QStringLiteral("th_sl"), QStringLiteral("th_zsl"), number);

  const QString supplier = h.str(0, QStringLiteral("ghs_sn"));
  const QString warehouse = h.str(0, QStringLiteral("ck_sn"));
  const QString handler = h.str(0, QStringLiteral("u_sn"));
  // The money, ledger and invoice rows carry the return's date and time like those of every
  // other document, so the journals list it after what it followed on the same day.
  const QString moment = h.str(0, QStringLiteral("th_thrq"));
  const QString day = moment.left(10);
  const double yfje = h.num(0, QStringLiteral("th_yfje"));
  const double sfje = h.num(0, QStringLiteral("th_sfje"));
  const double fpje = h.num(0, QStringLiteral("th_fpje"));
  const QString fpno = h.str(0, QStringLiteral("th_fpno"));
  const QString account = h.str(0, QStringLiteral("th_kmmc"));
  const QString note = h.str(0, QStringLiteral("th_note"));
  const QString jsfs = h.str(0, QStringLiteral("th_jsfs"));
  const QString handlerName = h.str(0, QStringLiteral("u_name"));
  const QString supplierName = h.str(0, QStringLiteral("ghs_name"));
  const QString warehouseName = h.str(0, QStringLiteral("ck_name"));

  // 2.
  incrementPurchaseCount(handler);

  // 3-5. Money back from the supplier, the payable falls, the invoice.
  postDocumentMoney(DocumentMoney{supplier, supplierName, QStringLiteral("ghs"), handler, handlerName, warehouseName,
                                  account, note, op, moment, number, QStringLiteral("采购退货"), -sfje,
                                  QStringLiteral("CT"), QStringLiteral("采购退货单"), yfje, sfje, fpje, fpno, day,
                                  jsfs != QLatin1String("0"), true});

  // 6. FIFO: the returned goods leave their layers.  A line that named no layer gets its own
  // id as link, but takes from the oldest layers only.
  if (fifoCosting()) {
    Rows lines = select(QStringLiteral("select id,g_sn,th_zsl,idck,gl_djh2 from jxc_thsp where gl_djh=? order by id"),
                        {number});
    exec(QStringLiteral("update jxc_thsp set idck=id where (idck=0 or idck is null) and gl_djh=?"), {number});
    exec(QStringLiteral("delete from jxc_cklist where gl_djh=?"), {number});
    for (int i = 0; i < lines.size(); ++i) {
      const QString goods = lines.str(i, 1);
      const double qty = lines.num(i, 2);
      if (goods == kBalancingGoods || isZero(qty)) continue;
      const qlonglong idck = lines.integer(i, 3);
      const bool named = idck != 0;
      const QString link = QString::number(named ? idck : lines.integer(i, 0));
      const QString source = lines.str(i, 4);
      if (source.isEmpty())
        consumeLots(number, goods, warehouse, day, link, QStringLiteral("ct"), qty, named);
      else
        consumeSourceLot(number, goods, warehouse, day, link, source, QStringLiteral("ct"), qty, named);
    }
  }

  // 7. One ledger row per line, quantities and amounts negative.
  exec(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,gl_zje,"
                      "gl_lr,gl_dzl,u_name,a_name,ck_sn,ck_name,ghs_sn,ghs_name,gg_name,color_name,gl_sysl,gl_fdmc,"
                      "gl_dqkc,gl_kc,gl_pjjj,gl_kczje,gl_checker,gl_chkrq,gl_sqsl,gl_sqje,gl_bz,gl_note,gl_tax,gl_taxdj,"
                      "gl_taxje,gl_je,gl_lsj,gl_djh2,idck) select 'ct',b.gl_djh,c.th_thrq,b.g_sn,d.g_name,d.g_jm,"
                      "d.dw_name,") +
       priceInBaseUnitSql(QStringLiteral("th_dj"), QStringLiteral("th_sl"), QStringLiteral("th_zsl")) +
       QStringLiteral(",-1*b.th_zsl,-1*b.th_zje,0,b.th_dzl,e.u_name,b.a_name,c.ck_sn,f.ck_name,c.ghs_sn,g.ghs_name,"
                      "d.gg_name,d.color_name,-1*b.th_sl,'',0,0,d.g_pjjj,0,") +
       QStringLiteral("?,?") +
       QStringLiteral(",0,0,b.th_bz,c.th_note,b.th_tax,case when b.th_zsl>0 then ") +
       sqlRound(QStringLiteral("b.th_zje*1.0/b.th_zsl"), 8) +
       QStringLiteral(" else 0 end,-1*b.th_taxje,-1*b.th_je,0,b.gl_djh2,b.idck from jxc_thsp b,jxc_thd c,jxc_goods d,"
                      "jxc_user e,jxc_ckxx f,jxc_ghsxx g where b.gl_djh=c.gl_djh and b.g_sn=d.g_sn and c.u_sn=e.u_sn and "
                      "c.ck_sn=f.ck_sn and c.ghs_sn=g.ghs_sn and b.gl_djh=? order by b.id"),
       {op, today, number});

  // 8. Stock and cost; the balancing goods is neither stock nor counted as goods.
  Rows rows = select(QStringLiteral("select id,g_sn,gl_sl,gl_dj,gl_kdrq from jxc_goodslist where gl_djh=? and "
                                    "gl_flag='ct' and g_sn<>'00000000' order by id"),
                     {number});
  for (int i = 0; i < rows.size(); ++i) {
    const QString goods = rows.str(i, 1);
    const double sl = rows.num(i, 2), dj = rows.num(i, 3);
    addToStockRow(goods, warehouse, sl, sl, 0, dj);
    recalcMovingAverageFrom(goods, warehouse, rows.str(i, 4), QStringLiteral("ct"));
    exec(QStringLiteral("update jxc_goods set g_kc=") + sqlRound(QStringLiteral("coalesce(g_kc,0)+?"), 8) +
             QStringLiteral(",g_cgpl=coalesce(g_cgpl,0)-1,g_pjjj=") + goodsAverageCostExpr() +
             QStringLiteral(" where g_sn=?"),
         {round8(sl), round8(dj), goods, goods});
  }

  // 9.
  writeLog(QStringLiteral("增加采购退货单") + number + QStringLiteral("，共") + QString::number(rows.size()) +
           QStringLiteral("种商品"));

  // 10.
  const QString month = day.left(7);
  ensureDiscountGoodsStockRows(month);
  monthStockHook(warehouse, month);
}
