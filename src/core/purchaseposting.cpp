#include "core/purchaseposting.h"

#include <cmath>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/fifo.h"
#include "core/goodsledger.h"
#include "core/linelots.h"
#include "core/postingrows.h"
#include "core/rounding.h"
#include "core/stockstep.h"
#include "db/database.h"
#include "platform/clock.h"

using namespace books;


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
  const QString warehouse = h.str(0, QStringLiteral("ck_sn"));
  const QString date = h.str(0, QStringLiteral("j_jhrq"));
  const DocumentMoney money = headerMoney(h, QStringLiteral("CJ"), number, date, date);
  const QString supplier = money.partner;
  const QString handler = money.handler;

  // 2-5. The money paid (always, also when nothing was paid), the payable, the invoice, the
  // freight and packing paid by us.
  postDocumentMoney(money);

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
  Rows rows = select(QStringLiteral("select a.id,a.g_sn,a.gl_sl,a.gl_dj,a.gl_kdrq,a.gl_flag,case when b.jh_rksl=0 then "
                                    "b.jh_rksl else b.jh_zsl end as stocked from jxc_goodslist a,jxc_jhsp b where "
                                    "b.id=a.id2 and a.id2=b.id2 and a.g_sn=b.g_sn and a.g_sn<>'00000000' and "
                                    "a.gl_djh=b.gl_djh and a.gl_flag='cj' and a.gl_djh=? order by a.id"),
                     {number});
  stock::Step step;
  for (const stock::Movement& m : stock::movementsOf(rows, {.warehouse = warehouse,
                                                            .partner = supplier,
                                                            .counter = QStringLiteral("g_cgpl"),
                                                            .counterStep = 1,
                                                            .refreshAverage = true,
                                                            .lastPurchase = true}))
    step.post(m);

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
  if (fifoCosting()) stock::makeBatchesFromLedger(number, QStringLiteral("cj"), date.left(10), QStringLiteral("gl_zje"), true);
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

  const QString warehouse = h.str(0, QStringLiteral("ck_sn"));
  // The money, ledger and invoice rows carry the return's date and time like those of every
  // other document, so the journals list it after what it followed on the same day.
  const QString moment = h.str(0, QStringLiteral("th_thrq"));
  const QString day = moment.left(10);
  const DocumentMoney money = headerMoney(h, QStringLiteral("CT"), number, moment, day);

  // 2.
  incrementPurchaseCount(money.handler);

  // 3-5. Money back from the supplier, the payable falls, the invoice.
  postDocumentMoney(money);

  // 6. FIFO: the returned goods leave their layers.  A line that named no layer gets its own
  // id as link, but takes from the oldest layers only.
  if (fifoCosting())
    consumeDocumentLines(number, QStringLiteral("jxc_thsp"), QStringLiteral("th_zsl"), warehouse, day,
                         QStringLiteral("ct"), true);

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
  Rows rows = select(QStringLiteral("select id,g_sn,gl_sl,gl_dj,gl_kdrq,gl_flag from jxc_goodslist where gl_djh=? and "
                                    "gl_flag='ct' and g_sn<>'00000000' order by id"),
                     {number});
  stock::Step step;
  for (const stock::Movement& m : stock::movementsOf(rows, {.warehouse = warehouse,
                                                            .counter = QStringLiteral("g_cgpl"),
                                                            .counterStep = -1,
                                                            .refreshAverage = true,
                                                            .walkWholeDay = true}))
    step.post(m);

  // 9.
  writeLog(QStringLiteral("增加采购退货单") + number + QStringLiteral("，共") + QString::number(rows.size()) +
           QStringLiteral("种商品"));

  // 10.
  const QString month = day.left(7);
  ensureDiscountGoodsStockRows(month);
  monthStockHook(warehouse, month);
}
