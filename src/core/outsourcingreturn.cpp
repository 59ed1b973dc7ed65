#include "core/outsourcingreturn.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/corehelpers.h"
#include "core/errors.h"
#include "core/guardedaction.h"
#include "core/outsourcingreceipt.h"
#include "core/oplog.h"
#include "core/rights.h"
#include "core/rounding.h"
#include "core/smallroutines.h"
#include "core/stockstep.h"
#include "db/database.h"
#include "platform/numbers.h"

using namespace books;

namespace {

const QString kReceived = QStringLiteral("该单据收货已完成，不能退回配料。");
const QString kNothingBack = QStringLiteral("该产品未收货数量对应的配料数量为0，没有配料可以退回，不能退回配料！");

// The product row of a checked order, with what the return reads of it.
struct OpenRow {
  bool found = false;
  double ordered = 0, open = 0;
  QString date, handler, processor, processorName;
};

OpenRow openRow(const QString& order, const QString& product, qlonglong link) {
  Rows r = select(QStringLiteral("select coalesce(a.wf_sl,0),coalesce(a.wf_shsl,0),coalesce(a.wf_thsl,0),a.wf_fdrq,"
                                 "a.u_sn,a.ghs_sn,coalesce(c.ghs_name,'') from jxc_wfjgd a left join jxc_ghsxx c on "
                                 "c.ghs_sn=a.ghs_sn where a.wf_status=1 and a.gl_djh=? and a.g_sn=? and a.id2=? "
                                 "order by a.id limit 1"),
                  {order, product, link});
  if (r.empty()) return {};
  return {.found = true,
          .ordered = round8(r.num(0, 0)),
          .open = round8(r.num(0, 0) - r.num(0, 1) - r.num(0, 2)),
          .date = r.str(0, 3),
          .handler = r.str(0, 4),
          .processor = r.str(0, 5),
          .processorName = r.str(0, 6)};
}

QString question(const QString& order, const QString& product, double open) {
  return QStringLiteral("您的操作将会退回单据：") + order + QStringLiteral("，产品编号：") + product +
         QStringLiteral(" \r\n\r\n剩余未收货的外发产品的配料，未收货的商品数量：") + core_detail::numberText(open) +
         QStringLiteral("，\r\n\r\n该产品数量对应的配料将退回。确认吗？");
}

// What the order issued for the product (its own material lines, earlier returns left out) and
// what of each comes back for the row's open quantity: the line's quantity × open ÷ what the
// order's checked rows of the product ordered together (the material lines are tied to the
// product, not to a row, so they serve all its rows), kept to the 8 decimals every stored
// quantity keeps, so that no material is dropped for rounding to the quantities' display.
struct Issued {
  Rows lines;  // pl_gsn, pl_sl, pl_zcb, pl_zsl, ck_sn, in id order
  std::vector<double> back;
  // Something was issued, yet nothing of it would come back.
  bool nothingBack() const {
    bool issued = false, comesBack = false;
    for (int i = 0; i < lines.size(); ++i) {
      issued = issued || round8(lines.num(i, 3)) != 0;
      comesBack = comesBack || back[size_t(i)] != 0;
    }
    return issued && !comesBack;
  }
};

Issued issuedFor(const QString& order, const QString& product, const OpenRow& r) {
  Issued out;
  out.lines = select(QStringLiteral("select pl_gsn,coalesce(pl_sl,0),coalesce(pl_zcb,0),coalesce(pl_zsl,0),ck_sn "
                                    "from jxc_wfjgdpl where gl_djh=? and g_sn=? and coalesce(pl_note,'')<>'-99' "
                                    "order by id"),
                     {order, product});
  const double ordered = round8(scalarNum(QStringLiteral("select coalesce(sum(wf_sl),0) from jxc_wfjgd where "
                                                         "gl_djh=? and g_sn=? and wf_status=1"),
                                          {order, product}));
  for (int i = 0; i < out.lines.size(); ++i)
    out.back.push_back(round8(out.lines.num(i, 3) * r.open / (ordered > 0 ? ordered : r.ordered)));
  return out;
}

docs::Prepared guard(const QString& order, const QString& product, qlonglong link) {
  if (!hasPermission(QStringLiteral("scjg"), 8)) return {.refusal = QStringLiteral("您没有退回配料的权限！")};
  const OpenRow r = openRow(order, product, link);
  if (!r.found)
    return {.refusal = QStringLiteral("单据") + order + QStringLiteral("未审核或已不存在，不能退回配料！")};
  if (r.open <= 0) return {.refusal = kReceived};
  if (exists(QStringLiteral("select id from jxc_wfshd where gl_djh2=? and g_sn=? and id2=? and (ws_status is null or "
                            "ws_status<>1) limit 1"),
             {order, product, link}))
    return {.refusal = QStringLiteral("该产品有未审核的外发收货单，请先审核或删除该收货单，然后再退回配料！")};
  // A return that would bring back none of what was issued would only write the row off.
  if (issuedFor(order, product, r).nothingBack()) return {.refusal = kNothingBack};
  return {.questions = {question(order, product, r.open)}};
}

void writeReturn(const QString& order, const QString& product, qlonglong link) {
  const OpenRow r = openRow(order, product, link);
  // The open quantity is taken first: of two operators returning it at once one finds it gone.
  if (exec(QStringLiteral("update jxc_wfjgd set wf_thsl=") + sqlRound(QStringLiteral("coalesce(wf_thsl,0)+?"), 8) +
               QStringLiteral(" where wf_status=1 and gl_djh=? and g_sn=? and id2=? and abs(coalesce(wf_sl,0)-"
                              "coalesce(wf_shsl,0)-coalesce(wf_thsl,0)-?)<") + platform::kQuantityToleranceSql,
           {r.open, order, product, link, r.open}) != 1)
    throw CoreError(kReceived);
  const qlonglong lastLine =
      scalar(QStringLiteral("select coalesce(max(id),0) from jxc_wfjgdpl where gl_djh=?"), {order}).toLongLong();
  const qlonglong lastRow =
      scalar(QStringLiteral("select coalesce(max(id),0) from jxc_goodslist where gl_djh=?"), {order}).toLongLong();

  // The return completes what the row sent: it takes back what the row's materials left at
  // less what its receipts and earlier returns took, shared over the materials by what each
  // issued, in the set's total decimals (each share between 0 and what is left).
  // (The guard, repeated inside the transaction, refused a return that brings back nothing.)
  const Issued issued = issuedFor(order, product, r);
  std::vector<int> back;
  std::vector<double> quantities, weights;
  for (int i = 0; i < issued.lines.size(); ++i) {
    const double qty = issued.back[size_t(i)];
    if (qty == 0) continue;
    back.push_back(i);
    quantities.push_back(qty);
    weights.push_back(issued.lines.num(i, 2));
  }
  const double left = roundTotal(outsourcedRowValue(order, product, link) -
                                  outsourcedRowValueBack(order, product, link, QString()));
  const std::vector<double> values = shareOut(left, weights, totalDecimals());
  for (size_t k = 0; k < back.size(); ++k) {
    const int i = back[k];
    const double perUnit = issued.lines.num(i, 1), qty = quantities[k], value = values[k];
    const double cost = unitCostOf(value, qty);
    books::write(
        QStringLiteral("insert into jxc_wfjgdpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,pl_note,ck_sn,"
                       "a_name,gl_djh2) values (?,?,?,?,?,?,?,?,'-99',?,?,?)"),
        {order, product, issued.lines.str(i, 0), perUnit, cost, -round8(perUnit * cost), -qty, -value, issued.lines.str(i, 4),
         operatorName(), returnedRowKey(link)});
  }
  books::write(QStringLiteral("update jxc_wfjgdpl set idck=id where gl_djh=? and g_sn=? and pl_note='-99' and id>?"),
               {order, product, lastLine});

  // One "wp" row per return line, the material coming back.
  stock::writeLedgerRows(
      QStringLiteral("wp"),
      QStringLiteral("gl_kdrq,g_name,gl_dj,gl_taxdj,gl_sl,gl_sysl,gl_zje,gl_je,gl_lr,gl_tax,gl_taxje,gl_lsj,gl_dzl,"
                     "gl_fdmc,g_xlh,ck_sn,ghs_sn,ghs_name,gl_note,id2"),
      QStringLiteral("?,d.g_name,b.pl_dj,b.pl_dj,-1*b.pl_zsl,b.pl_sl,-1*b.pl_zcb,-1*b.pl_zcb,0,0,0,0,1,'','',f.ck_sn,"
                     "?,?,'外发单据退回配料',b.id from (select id,gl_djh,pl_gsn as g_sn,ck_sn,coalesce(pl_sl,0) as pl_sl,"
                     "coalesce(pl_dj,0) as pl_dj,coalesce(pl_zsl,0) as pl_zsl,coalesce(pl_zcb,0) as pl_zcb,a_name from "
                     "jxc_wfjgdpl where gl_djh=? and g_sn=? and pl_note='-99' and id>?) b join jxc_goods d on "
                     "d.g_sn=b.g_sn join jxc_ckxx f on f.ck_sn=b.ck_sn left join jxc_user e on e.u_sn=? order by b.id"),
      {r.date, r.processor, r.processorName, order, product, lastLine, r.handler});
  const Rows rows = select(QStringLiteral("select id,g_sn,gl_sl,gl_dj,gl_zje,gl_kdrq,gl_flag,ck_sn,id2 from "
                                          "jxc_goodslist where gl_djh=? and gl_flag='wp' and id>? order by id"),
                           {order, lastRow});
  const qlonglong lines = scalar(QStringLiteral("select count(*) from jxc_wfjgdpl where gl_djh=? and g_sn=? and "
                                                "pl_note='-99' and id>?"),
                                 {order, product, lastLine})
                              .toLongLong();
  // A material or warehouse gone since the order was checked: its stock would come back
  // without a ledger row.
  if (rows.size() != lines)
    throw CoreError(QStringLiteral("单据") + order + QStringLiteral("的配料或其仓库不存在，不能退回配料！"));

  ensureDiscountGoodsStockRows(r.date.left(7));
  // The materials' rows are no cost code: the goods row moves its total stock only.
  stock::Step step;
  step.postAll(stock::movementsOf(rows, {.monthSummary = true}, 1));
  writeLog(QStringLiteral("外发加工单退回剩余数量：") + order + QStringLiteral("，共") + core_detail::numberText(r.open) +
           QStringLiteral("个产品的对应配料数量"));
  if (fifoCosting()) stock::makeBatchesFromNewRows(order, QStringLiteral("wp"), lastRow, r.date.left(10));
}

}  // namespace

QString returnedRowKey(qlonglong link) { return QString::number(link); }

docs::Prepared prepareMaterialReturn(const QString& order, const QString& product, qlonglong link) {
  return guard(order, product, link);
}

docs::ActionResult returnUnreceivedMaterials(const QString& order, const QString& product, qlonglong link,
                                             const docs::Answers& answers) {
  return docs::runGuarded([&] { return guard(order, product, link); }, answers, docs::ActionResult::Status::Posted,
                          [&] { writeReturn(order, product, link); });
}
