#include "processing/outsourcingreceipts.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/numbering.h"
#include "core/oplog.h"
#include "core/rounding.h"

namespace processing {

namespace {

const QString kCheckedMeanwhile = QStringLiteral("该单据已审核，不能修改！");

OrderRowFacts readOrderRow(const books::Rows& r) {
  return {.ordered = r.num(0, 0), .received = r.num(0, 1), .returned = r.num(0, 2), .price = r.num(0, 3)};
}

}  // namespace

Statement openOrderRows(const QString& processor, const QString& number, const QString& operatorName,
                        const QString& goodsClass) {
  Statement st{QStringLiteral(
                   "select o.id,o.gl_djh,o.g_sn,o.id2,coalesce(o.wf_sl,0) as wf_sl,coalesce(o.wf_shsl,0) as wf_shsl,"
                   "coalesce(o.wf_thsl,0) as wf_thsl,coalesce(o.wf_sl,0)-coalesce(o.wf_shsl,0)-coalesce(o.wf_thsl,0) "
                   "as dssl,coalesce(o.wf_dj,0) as wf_dj,d.g_name,d.g_jm,d.gg_name,d.dw_name,d.color_name,d.g_kc,"
                   "g.ghs_name from jxc_wfjgd o join jxc_goods d on d.g_sn=o.g_sn left join jxc_ghsxx g on "
                   "g.ghs_sn=o.ghs_sn where o.ghs_sn=? and o.wf_status=1 and coalesce(o.wf_shsl,0)+"
                   "coalesce(o.wf_thsl,0)<coalesce(o.wf_sl,0)-0.000000005 and not exists (select 1 from "
                   "jxc_tempspxf t where t.a_name=? and t.g_sn=o.g_sn and t.t_ph=o.gl_djh) and not exists (select 1 "
                   "from jxc_wfshd w where w.gl_djh=? and w.g_sn=o.g_sn and w.gl_djh2=o.gl_djh)"),
               {processor, operatorName, number}};
  if (!goodsClass.isEmpty()) {
    st.sql += QStringLiteral(" and d.gc_sn=?");
    st.params << goodsClass;
  }
  st.sql += QStringLiteral(" order by o.id desc");
  return st;
}

Statement stagedReceiptLines(const QString& operatorName) {
  return {QStringLiteral("select t.id,t.g_sn,d.g_name,d.dw_name,d.gg_name,coalesce(t.ts_dj,0) as ts_dj,"
                         "coalesce(t.ts_sl,0) as ts_sl,coalesce(t.ts_zje,0) as ts_zje,t.t_ph,t.id3,"
                         "coalesce(t.ts_note,'') as ts_note from jxc_tempspxf t join jxc_goods d on d.g_sn=t.g_sn "
                         "where t.a_name=? order by t.id desc"),
          {operatorName}};
}

double OrderRowFacts::open() const { return round8(ordered - received - returned); }

std::optional<ReceiptLineStart> receiptLineStart(const ReceiptLineTarget& target) {
  books::StatementScope scope;
  const books::Rows o = books::select(
      QStringLiteral("select coalesce(wf_sl,0),coalesce(wf_shsl,0),coalesce(wf_thsl,0),coalesce(wf_dj,0) from "
                     "jxc_wfjgd where gl_djh=? and g_sn=? and id2=? order by id limit 1"),
      {target.order, target.goods, target.orderRow});
  if (o.empty()) return std::nullopt;
  ReceiptLineStart s{.row = readOrderRow(o), .values = {}};
  if (target.mode == LineEditMode::StageAdd) {
    s.values.qty = s.row.open();
    s.values.price = s.row.price;
    s.values.paid = lineAmount(s.values.qty, s.values.price);
    return s;
  }
  const books::Rows l =
      target.mode == LineEditMode::StageModify
          ? books::select(QStringLiteral("select coalesce(ts_sl,0),coalesce(ts_dj,0),coalesce(ts_zje,0),"
                                         "coalesce(ts_note,'') from jxc_tempspxf where id=?"),
                          {target.id})
          : books::select(QStringLiteral("select coalesce(ws_sl,0),coalesce(ws_dj,0),coalesce(ws_sfje,0),"
                                         "coalesce(ws_bz,'') from jxc_wfshd where id=?"),
                          {target.id});
  if (l.empty()) return std::nullopt;
  s.values = {.qty = l.num(0, 0), .price = l.num(0, 1), .paid = l.num(0, 2), .remark = l.str(0, 3)};
  return s;
}

double lineAmount(double qty, double price) {
  return books::settingOn(QStringLiteral("cs_zjews")) ? roundTo(qty * price, books::totalDecimals())
                                                      : round8(qty * price);
}

std::optional<QString> receiptQtyRefusal(double qty) {
  if (round8(qty) <= 0) return QStringLiteral("数量必须大于0，重新输入！");
  return std::nullopt;
}

QStringList overReceiptQuestions(const OrderRowFacts& row, double qty) {
  if (round8(qty) <= row.open()) return {};
  return {QStringLiteral("收货数量与已收数量之和大于加工数量！，继续吗？")};
}

LineWrite writeReceiptLine(const ReceiptLineTarget& target, const ReceiptLineValues& values,
                           const QString& operatorName) {
  const QString remark = sanitizeName(values.remark.trimmed()).left(64);
  const double qty = round8(values.qty), price = round8(values.price);
  const double paid = books::settingOn(QStringLiteral("cs_zjews")) ? roundTo(values.paid, books::totalDecimals())
                                                                   : round8(values.paid);
  LineWrite w;
  books::StatementScope scope;
  Transaction tx(books::conn());
  switch (target.mode) {
    case LineEditMode::StageAdd:
      books::exec(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_sl,ts_dj,ts_zje,t_ph,a_name,ts_note,id3) values "
                                 "(?,?,?,?,?,?,?,?)"),
                  {target.goods, qty, price, paid, target.order, operatorName, remark, target.orderRow});
      break;
    case LineEditMode::StageModify:
      if (books::exec(QStringLiteral("update jxc_tempspxf set ts_dj=?,ts_sl=?,ts_zje=?,ts_note=? where id=? and "
                                     "a_name=?"),
                      {price, qty, paid, remark, target.id, operatorName}) != 1)
        w.refusal = QStringLiteral("该商品已不存在！");
      break;
    case LineEditMode::Modify:
    case LineEditMode::PendingLine: {
      // A pending line changes only while its receipt waits for its check; the changing
      // operator's name goes on it.
      const bool pending = target.mode == LineEditMode::PendingLine;
      QString sql = QStringLiteral("update jxc_wfshd set ws_dj=?,ws_sl=?,ws_sfje=?,ws_yfje=?,ws_bz=?");
      QVariantList params{price, qty, paid, lineAmount(qty, price), remark};
      if (pending) {
        sql += QStringLiteral(",a_name=?");
        params << operatorName;
      }
      sql += pending ? QStringLiteral(" where id=? and ws_status=0 and not exists (select 1 from jxc_wfshd c where "
                                      "c.gl_djh=? and c.ws_status=1)")
                     : QStringLiteral(" where id=? and ws_status is null");
      params << target.id;
      if (pending) params << target.number;
      if (books::exec(sql, params) != 1)
        w.refusal = pending ? kCheckedMeanwhile : QStringLiteral("该商品已不存在！");
      break;
    }
  }
  if (!w.refusal.isEmpty()) return w;
  tx.commit();
  w.written = true;
  return w;
}

QString copyStagedReceiptLines(const QString& number, const QString& date) {
  const QString operatorName = books::operatorName();
  books::StatementScope scope;
  Transaction tx(books::conn());
  const QString target =
      isDocNumberTaken(QStringLiteral("jxc_wfshd"), QStringLiteral("gl_djh"), number)
          ? nextDocNumberForDate(QStringLiteral("jxc_wfshd"), QStringLiteral("gl_djh"), QStringLiteral("WS"), date)
          : number;
  const QString payable = books::settingOn(QStringLiteral("cs_zjews"))
                              ? books::sqlRound(QStringLiteral("coalesce(ts_sl,0)*coalesce(ts_dj,0)"), books::totalDecimals())
                              : books::sqlRound(QStringLiteral("coalesce(ts_sl,0)*coalesce(ts_dj,0)"), 8);
  books::exec(QStringLiteral("insert into jxc_wfshd (gl_djh,g_sn,ws_sl,ws_yfje,ws_sfje,gl_djh2,a_name,ws_dj,ws_bz,id2) "
                             "select ?,g_sn,ts_sl,") +
                  payable +
                  QStringLiteral(",ts_zje,t_ph,a_name,ts_dj,ts_note,id3 from jxc_tempspxf where a_name=? order by id"),
              {target, operatorName});
  books::exec(QStringLiteral("delete from jxc_tempspxf where a_name=?"), {operatorName});
  tx.commit();
  return target;
}

int dropUnsavedPickedLines(const QString& operatorName) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  const int n = books::exec(QStringLiteral("delete from jxc_wfshd where (ck_sn is null or ck_sn='') and "
                                           "ws_status is null and a_name=?"),
                            {operatorName});
  tx.commit();
  return n;
}

}  // namespace processing
