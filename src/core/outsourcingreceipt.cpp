#include "core/outsourcingreceipt.h"

#include <map>
#include <tuple>

#include "core/balances.h"
#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/errors.h"
#include "core/oplog.h"
#include "core/outsourcingreturn.h"
#include "core/postingrows.h"
#include "core/rounding.h"
#include "core/stockstep.h"

using namespace books;

namespace {

const QString kWhat = QStringLiteral("经办人、仓库或付款账户");

struct Receipt {
  QString handler = {}, account = {}, note = {}, warehouse = {}, time = {}, handlerName = {}, warehouseName = {};
  QString processor = {}, processorName = {};
  double payable = 0, paid = 0;
};

// The header fields of the row with the highest id, with their master rows; a gone handler,
// warehouse or paying account refuses the check.
Receipt readReceipt(const QString& number) {
  Rows h = readDocumentHeader(QStringLiteral("select a.u_sn,a.ws_kmmc,coalesce(a.ws_note,''),a.ck_sn,a.ws_shrq,b.u_name,"
                                             "c.ck_name from jxc_wfshd a,jxc_user b,jxc_ckxx c where a.u_sn=b.u_sn and "
                                             "a.ck_sn=c.ck_sn and exists (select 1 from jxc_yhzh y where "
                                             "lower(y.yh_name)=lower(a.ws_kmmc)) and a.id=(select max(w.id) from "
                                             "jxc_wfshd w where w.gl_djh=? and w.ws_status=1)"),
                              number, kWhat);
  Receipt r{.handler = h.str(0, 0),
            .account = h.str(0, 1),
            .note = h.str(0, 2),
            .warehouse = h.str(0, 3),
            .time = h.str(0, 4),
            .handlerName = h.str(0, 5),
            .warehouseName = h.str(0, 6)};
  Rows sums = select(QStringLiteral("select coalesce(sum(ws_yfje),0),coalesce(sum(ws_sfje),0) from jxc_wfshd where "
                                    "gl_djh=? and ws_status=1"),
                     {number});
  r.payable = round8(sums.num(0, 0));
  r.paid = round8(sums.num(0, 1));
  return r;
}

// Every line must reach a ledger row: its goods, its checked order row with its processor,
// its handler and the receipt's warehouse.  The first line that cannot refuses the check.
void refuseUnpostableLines(const QString& number, const Receipt& r) {
  Rows bad = select(
      QStringLiteral("select g_sn,gl_djh2,fault from (select b.id,b.g_sn,coalesce(b.gl_djh2,'') as gl_djh2,case when "
                     "d.g_sn is null then 1 when o.id is null then 2 when coalesce(o.wf_status,0)<>1 then 3 when g.ghs_sn "
                     "is null then 4 when e.u_sn is null or f.ck_sn is null then 5 else 0 end as fault from jxc_wfshd b "
                     "left join jxc_goods d on d.g_sn=b.g_sn left join jxc_wfjgd o on o.gl_djh=b.gl_djh2 and "
                     "o.g_sn=b.g_sn and o.id2=b.id2 left join jxc_ghsxx g on g.ghs_sn=o.ghs_sn left join jxc_user e on "
                     "e.u_sn=b.u_sn left join jxc_ckxx f on f.ck_sn=? where b.gl_djh=? and b.ws_status=1) x where fault>0 "
                     "order by id "
                     "limit 1"),
      {r.warehouse, number});
  if (bad.empty()) return;
  const QString goods = bad.str(0, 0), order = bad.str(0, 1);
  switch (bad.integer(0, 2)) {
    case 1:
      throw CoreError(QStringLiteral("单据中的商品“") + goods + QStringLiteral("”不存在，不能审核！"));
    case 2:
      throw CoreError(QStringLiteral("单据中的外发加工单“") + order + QStringLiteral("”没有产品“") + goods +
                      QStringLiteral("”，不能审核！"));
    case 3:
      throw CoreError(QStringLiteral("单据中的外发加工单“") + order + QStringLiteral("”未审核，不能审核！"));
    case 4:
      throw CoreError(QStringLiteral("外发加工单“") + order + QStringLiteral("”的外发厂商不存在，不能审核！"));
    default:
      throw CoreError(QStringLiteral("单据") + number + QStringLiteral("的") + kWhat + QStringLiteral("不存在，不能审核！"));
  }
}

// The processor: the supplier of the order the first line comes from.
void readProcessor(const QString& number, Receipt& r) {
  Rows p = select(QStringLiteral("select g.ghs_sn,g.ghs_name from jxc_wfshd b,jxc_wfjgd o,jxc_ghsxx g where "
                                 "o.gl_djh=b.gl_djh2 and o.g_sn=b.g_sn and o.id2=b.id2 and g.ghs_sn=o.ghs_sn and "
                                 "b.gl_djh=? and b.ws_status=1 order by b.id limit 1"),
                  {number});
  r.processor = p.str(0, 0);
  r.processorName = p.str(0, 1);
}

// The fee paid leaves the account; the payable and the paid amount go onto the processor.
void postMoney(const QString& number, const Receipt& r) {
  insertCashRow(CashRow{.date = r.time,
                        .number = number,
                        .kind = QStringLiteral("外发加工收货"),
                        .amount = -r.paid,
                        .handlerName = r.handlerName,
                        .partnerName = r.processorName,
                        .partnerSn = r.processor,
                        .warehouseName = r.warehouseName,
                        .account = r.account,
                        .note = r.note,
                        .operatorName = operatorName()});
  recalcAccountBalance(r.account, r.time,
                       scalar(QStringLiteral("select max(id) from jxc_xjyh where gl_djh=?"), {number}).toLongLong());

  const double before = partnerBalanceBefore(r.processor, QStringLiteral("ghs"), QString(), r.time).toDouble();
  insertPartnerRow(PartnerRow{.partner = r.processor,
                              .operatorName = operatorName(),
                              .handler = r.handler,
                              .account = r.account,
                              .paid = r.paid,
                              .balance = before + r.payable - r.paid,
                              .due = r.payable,
                              .kind = QStringLiteral("ghs"),
                              .docKind = QStringLiteral("CJ"),
                              .docText = QStringLiteral("外发收货单"),
                              .note = r.note,
                              .date = r.time,
                              .number = number,
                              .related = QString()});
  recalcPartnerLedger(r.processor, QStringLiteral("ghs"), r.time,
                      scalar(QStringLiteral("select max(id) from jxc_ysyfk where gl_djh=?"), {number}).toLongLong());
}

// What a receipt of `quantity` takes of what its order row has `left`, while `open` pieces of
// the row are still to come: its share of what is left, in the set's total decimals, so that
// no part is worth less than 0 or more than what is left however the row is received; the
// receipt that completes the row (or receives beyond it) takes all that is left.
double receivedShare(double left, double quantity, double open) {
  if (open <= 0 || quantity > open || isZero(quantity - open)) return left;
  return shareOut(left, {quantity, round8(open - quantity)}, totalDecimals()).front();
}

// Each line's material value and its cost per piece (see the header), written on the line.
void valueReceiptLines(const QString& number) {
  const Rows lines = select(
      QStringLiteral("select w.id,w.gl_djh2,w.g_sn,coalesce(w.id2,0),coalesce(w.ws_sl,0),coalesce(o.wf_cb,0),"
                     "coalesce(o.wf_sl,0),coalesce(o.wf_shsl,0)+coalesce(o.wf_thsl,0) from jxc_wfshd w join jxc_wfjgd o "
                     "on o.gl_djh=w.gl_djh2 and o.g_sn=w.g_sn and o.id2=w.id2 where w.gl_djh=? and w.ws_status=1 "
                     "order by w.id"),
      {number});
  // What the receipt's earlier lines took of each order row.
  struct Taken {
    double quantity = 0, value = 0;
  };
  std::map<std::tuple<QString, QString, qlonglong>, Taken> taken;
  for (int i = 0; i < lines.size(); ++i) {
    const QString order = lines.str(i, 1), product = lines.str(i, 2);
    const qlonglong link = lines.integer(i, 3);
    Taken& t = taken[{order, product, link}];
    const double q = round8(lines.num(i, 4)), unitCost = lines.num(i, 5), ordered = round8(lines.num(i, 6));
    const double open = round8(ordered - lines.num(i, 7) - t.quantity);
    // What the row's materials are still worth: what it sent less what its other receipts, its
    // returns and this receipt's earlier lines took.
    const double left = roundTotal(outsourcedRowValue(order, product, link) -
                                   outsourcedRowValueBack(order, product, link, number) - t.value);
    const double value = receivedShare(left, q, open);
    t.quantity = round8(t.quantity + q);
    t.value = roundTotal(t.value + value);
    books::write(QStringLiteral("update jxc_wfshd set ws_cb=?,ws_zcb=? where id=?"),
                 {isZero(q) ? round8(unitCost) : unitCostOf(value, q), value, lines.integer(i, 0)});
  }
}

// One "ws" row per line at its material value (with the processing amount when it counts),
// the order's operator on it.
void writeReceiptLedger(const QString& number, const Receipt& r) {
  const bool fee = settingOn(QStringLiteral("cs_cs024"));
  const QString value =
      fee ? QStringLiteral("(b.ws_zcb+") + sqlRound(QStringLiteral("b.ws_sl*b.ws_dj"), totalDecimals()) +
                QLatin1Char(')')
          : QStringLiteral("b.ws_zcb");
  const QString unit = QStringLiteral("case when b.ws_sl<>0 then ") +
                       unitCostSql(value, QStringLiteral("b.ws_sl")) + QStringLiteral(" else ") +
                       (fee ? QStringLiteral("b.wf_cb+b.ws_dj") : QStringLiteral("b.wf_cb")) + QStringLiteral(" end");
  stock::writeLedgerRows(
      QStringLiteral("ws"),
      QStringLiteral("gl_kdrq,g_name,gl_dj,gl_taxdj,gl_sl,gl_sysl,gl_zje,gl_je,gl_lr,gl_tax,gl_taxje,gl_lsj,gl_dzl,"
                     "gl_fdmc,g_xlh,ck_sn,ghs_sn,ghs_name,gl_note,id2"),
      QStringLiteral("b.ws_shrq,d.g_name,") + unit + QLatin1Char(',') + unit + QStringLiteral(",b.ws_sl,b.ws_sl,") +
          value + QLatin1Char(',') + value +
          QStringLiteral(",0,0,0,0,1,b.gl_djh2,'',f.ck_sn,?,?,b.ws_note,b.id2 from (select w.id,w.gl_djh,w.g_sn,"
                         "o.a_name,w.u_sn,w.ws_shrq,coalesce(w.ws_sl,0) as ws_sl,coalesce(w.ws_dj,0) as ws_dj,"
                         "w.gl_djh2,coalesce(w.id2,0) as id2,coalesce(w.ws_note,'') as ws_note,coalesce(o.wf_cb,0) "
                         "as wf_cb,coalesce(w.ws_zcb,0) as ws_zcb from jxc_wfshd w,jxc_wfjgd o where o.gl_djh=w.gl_djh2 and o.g_sn=w.g_sn and "
                         "o.id2=w.id2 and w.gl_djh=? and w.ws_status=1) b,jxc_goods d,jxc_user e,jxc_ckxx f where b.g_sn=d.g_sn and "
                         "e.u_sn=b.u_sn and f.ck_sn=? order by b.id"),
      {r.processor, r.processorName, number, r.warehouse}, QStringLiteral("b.wf_cb"));
}

// The order rows gain what their lines received and paid.
void raiseOrderProgress(const QString& number) {
  const QString lines = QStringLiteral(" from jxc_wfshd w where w.gl_djh=? and w.ws_status=1 and "
                                       "w.gl_djh2=jxc_wfjgd.gl_djh and w.g_sn=jxc_wfjgd.g_sn and w.id2=jxc_wfjgd.id2)");
  books::write(QStringLiteral("update jxc_wfjgd set wf_flag='1',wf_shsl=") +
                   sqlRound(QStringLiteral("coalesce(wf_shsl,0)+(select coalesce(sum(w.ws_sl),0)") + lines, 8) +
                   QStringLiteral(",wf_sfje=") +
                   sqlRound(QStringLiteral("coalesce(wf_sfje,0)+(select coalesce(sum(w.ws_sfje),0)") + lines, 8) +
                   QStringLiteral(" where gl_djh in (select w.gl_djh2 from jxc_wfshd w where w.gl_djh=?) and exists "
                                  "(select 1") +
                   lines,
               {number, number, number, number});
}

}  // namespace

void postOutsourcingReceipt(const QString& number) {
  StatementScope scope;
  Receipt r = readReceipt(number);
  refuseUnpostableLines(number, r);
  readProcessor(number, r);
  postMoney(number, r);
  valueReceiptLines(number);
  writeReceiptLedger(number, r);
  Rows rows = select(QStringLiteral("select id,g_sn,gl_sl,gl_dj,gl_zje,gl_kdrq,gl_flag,ck_sn,id2,gl_djh,ghs_sn from "
                                    "jxc_goodslist where gl_djh=? and gl_flag='ws' order by id"),
                     {number});
  stock::Step step;
  step.postAll(stock::movementsOf(rows, {.refreshAverage = true}, 1));
  raiseOrderProgress(number);
  writeLog(QStringLiteral("增加已审核外发收货单") + number + QStringLiteral("，共") + QString::number(rows.size()) +
           QStringLiteral("种配料"));
  if (fifoCosting()) stock::makeBatchesFromLedger(number, QStringLiteral("ws"), r.time.left(10), QStringLiteral("gl_zje"),
                                                  false, QStringLiteral("id2"));
  stock::monthStep(r.time, r.warehouse);
}

double outsourcedRowValue(const QString& order, const QString& product, qlonglong link) {
  const int decimals = totalDecimals();
  const double sent = roundTo(scalarNum(QStringLiteral("select coalesce(sum(pl_zcb),0) from jxc_wfjgdpl where gl_djh=? "
                                                       "and g_sn=? and coalesce(pl_note,'')<>'-99'"),
                                        {order, product}),
                              decimals);
  const Rows rows = select(QStringLiteral("select coalesce(id2,0),coalesce(wf_sl,0) from jxc_wfjgd where gl_djh=? and "
                                          "g_sn=? and wf_status=1 order by id"),
                           {order, product});
  std::vector<double> quantities;
  for (int i = 0; i < rows.size(); ++i) quantities.push_back(round8(rows.num(i, 1)));
  const std::vector<double> shares = shareOut(sent, quantities, decimals);
  for (int i = 0; i < rows.size(); ++i)
    if (rows.integer(i, 0) == link) return shares[static_cast<size_t>(i)];
  return sent;
}

double outsourcedRowValueBack(const QString& order, const QString& product, qlonglong link,
                              const QString& exceptReceipt) {
  const int decimals = totalDecimals();
  const Rows received = select(
      QStringLiteral("select coalesce(sum(w.ws_zcb),0),coalesce(sum(case when w.ws_zcb is null then w.ws_sl else 0 "
                     "end),0),coalesce(max(o.wf_sl),0) from jxc_wfshd w join jxc_wfjgd o on o.gl_djh=w.gl_djh2 and "
                     "o.g_sn=w.g_sn and o.id2=w.id2 where w.ws_status=1 and w.gl_djh2=? and w.g_sn=? and w.id2=? and "
                     "w.gl_djh<>?"),
      {order, product, link, exceptReceipt.isNull() ? QStringLiteral("") : exceptReceipt});  // never bound as null
  double back = received.num(0, 0);
  const double unvalued = round8(received.num(0, 1)), ordered = round8(received.num(0, 2));
  if (!isZero(unvalued) && ordered > 0)
    back += roundTo(unvalued * outsourcedRowValue(order, product, link) / ordered, decimals);
  // Return lines name the row they wrote off (gl_djh2); those written before they did count
  // for every row of the product, as the orders then held one row per product.
  back -= scalarNum(QStringLiteral("select coalesce(sum(pl_zcb),0) from jxc_wfjgdpl where gl_djh=? and g_sn=? and "
                                   "pl_note='-99' and (coalesce(gl_djh2,'')='' or gl_djh2=?)"),
                    {order, product, returnedRowKey(link)});
  return roundTo(back, decimals);
}
