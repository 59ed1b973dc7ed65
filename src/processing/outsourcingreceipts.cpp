/*
 * Takes outsourcing receipts from open order rows to saved documents. Picked rows are staged per
 * operator in jxc_tempspxf, edited there, copied under a receipt number into jxc_wfshd, then saved
 * and, if the settings say so, checked at once. ws_status is the state these steps share: null
 * means picked but not saved, 0 pending, 1 checked. Updates and deletes repeat that state in their
 * where clause and read the number of rows hit, so a line that has moved on in the meantime is
 * refused, not overwritten. Writing functions open a transaction and commit as their last step.
 */
#include "processing/outsourcingreceipts.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/closedbooks.h"
#include "core/docactions.h"
#include "core/documentkinds.h"
#include "core/numbering.h"
#include "core/oplog.h"
#include "core/rounding.h"
#include "documents/listfilters.h"
#include "documents/pendingdocs.h"
#include "platform/clock.h"
#include "processing/outsourcingorders.h"
#include "platform/numbers.h"

namespace processing {

namespace {

const QString kCheckedMeanwhile = QStringLiteral("该单据已审核，不能修改！");

// The operator's picked lines that no save gave a warehouse, under any number.
int deleteUnsavedPicked(const QString& operatorName) {
  // A save fills in the warehouse and sets ws_status, so saved lines fail these tests and stay.
  // The receipt number is deliberately no condition: leftovers of the operator's earlier entries
  // go too.
  return books::exec(QStringLiteral("delete from jxc_wfshd where (ck_sn is null or ck_sn='') and ws_status is null and "
                                    "a_name=?"),
                     {operatorName});
}

// Expects ordered, received, returned and price in columns 0 to 3 of the first row. The caller has
// to make sure there is a row.
OrderRowFacts readOrderRow(const books::Rows& r) {
  return {.ordered = r.num(0, 0), .received = r.num(0, 1), .returned = r.num(0, 2), .price = r.num(0, 3)};
}

}  // namespace

Statement openOrderRows(const QString& processor, const QString& number, const QString& operatorName,
                        const QString& goodsClass) {
  // Lists rows whose received plus returned quantity is below the ordered one by more than the
  // tolerance: 10 ordered, 6 received and 3 returned leave dssl 1, while 6 and 4 drop the row. The
  // two "not exists" tests hide products of an order that this operator has already staged or that
  // are already on this receipt. The bound values run processor, operator, number, which is not
  // the order of the arguments.
  Statement st{QStringLiteral(
                   "select o.id,o.gl_djh,o.g_sn,o.id2,coalesce(o.wf_sl,0) as wf_sl,coalesce(o.wf_shsl,0) as wf_shsl,"
                   "coalesce(o.wf_thsl,0) as wf_thsl,coalesce(o.wf_sl,0)-coalesce(o.wf_shsl,0)-coalesce(o.wf_thsl,0) "
                   "as dssl,coalesce(o.wf_dj,0) as wf_dj,d.g_name,d.g_jm,d.gg_name,d.dw_name,d.color_name,d.g_kc,"
                   "g.ghs_name from jxc_wfjgd o join jxc_goods d on d.g_sn=o.g_sn left join jxc_ghsxx g on "
                   "g.ghs_sn=o.ghs_sn where o.ghs_sn=? and o.wf_status=1 and coalesce(o.wf_shsl,0)+"
                   "coalesce(o.wf_thsl,0)<coalesce(o.wf_sl,0)-") + platform::kQuantityToleranceSql + QStringLiteral(" and not exists (select 1 from "
                   "jxc_tempspxf t where t.a_name=? and t.g_sn=o.g_sn and t.t_ph=o.gl_djh) and not exists (select 1 "
                   "from jxc_wfshd w where w.gl_djh=? and w.g_sn=o.g_sn and w.gl_djh2=o.gl_djh)"),
               {processor, operatorName, number}};
  if (!goodsClass.isEmpty()) {
    // The extra condition comes after the three question marks above, so its value is appended
    // last.
    st.sql += QStringLiteral(" and d.gc_sn=?");
    st.params << goodsClass;
  }
  st.sql += QStringLiteral(" order by o.id desc");
  return st;
}

Statement stagedReceiptLines(const QString& operatorName) {
  // t_ph holds the order number and id3 the order row's id2, as writeReceiptLine stores them.
  // Staged lines belong to one operator, and the newest is shown first.
  return {QStringLiteral("select t.id,t.g_sn,d.g_name,d.dw_name,d.gg_name,coalesce(t.ts_dj,0) as ts_dj,"
                         "coalesce(t.ts_sl,0) as ts_sl,coalesce(t.ts_zje,0) as ts_zje,t.t_ph,t.id3,"
                         "coalesce(t.ts_note,'') as ts_note from jxc_tempspxf t join jxc_goods d on d.g_sn=t.g_sn "
                         "where t.a_name=? order by t.id desc"),
          {operatorName}};
}

void removeStagedReceiptLine(qlonglong id, const QString& operatorName) {
  // The operator's name is part of the condition, so an id staged by someone else, or one already
  // gone, deletes nothing and raises no message.
  books::exec(QStringLiteral("delete from jxc_tempspxf where id=? and a_name=?"), {id, operatorName});
}

Statement entryReceiptLines(const QString& number, const QString& operatorName) {
  // The order row is matched by number, product and id2. It is a left join, so a line without a
  // matching row stays in the list with wf_sl and wf_dj null.
  return {QStringLiteral("select a.*,d.g_name,d.dw_name,d.gg_name,d.color_name,o.wf_sl,o.wf_dj from jxc_wfshd a join "
                         "jxc_goods d on d.g_sn=a.g_sn left join jxc_wfjgd o on o.gl_djh=a.gl_djh2 and o.g_sn=a.g_sn and "
                         "o.id2=a.id2 where a.gl_djh=? and a.a_name=? order by a.id"),
          {number, operatorName}};
}

Statement pendingReceiptLines(const QString& key) {
  // These are inner joins, so a line appears only when its order row, processor, warehouse,
  // handler and product are all found. The warehouse is joined as b, the alias that
  // restrictWarehouses is given below.
  Statement st{QStringLiteral(
                   "select a.*,o.wf_sl,o.wf_dj,g.ghs_name,b.ck_name,c.u_name,d.g_name,d.dw_name,d.gg_name,"
                   "d.color_name from jxc_wfshd a join jxc_wfjgd o on o.gl_djh=a.gl_djh2 and o.g_sn=a.g_sn and "
                   "o.id2=a.id2 join jxc_ghsxx g on g.ghs_sn=o.ghs_sn join jxc_ckxx b on b.ck_sn=a.ck_sn join "
                   "jxc_user c on c.u_sn=a.u_sn join jxc_goods d on d.g_sn=a.g_sn where a.ws_status=0 and "
                   "a.ws_shbz=0"),
               {}};
  documents::restrictWarehouses(QStringLiteral("b"), st.sql, st.params);
  // Trimming comes first, so a key of blanks alone adds no condition and the full list is
  // returned.
  const QString k = sanitizeInput(key.trimmed());
  if (!k.isEmpty()) {
    st.sql += QStringLiteral(" and (d.g_name") + documents::kLike + QStringLiteral(" or d.g_jm") + documents::kLike +
              QStringLiteral(" or d.g_sn") + documents::kLike + QStringLiteral(" or d.gg_name") + documents::kLike +
              QStringLiteral(")");
    // One value for each of the four like tests above; adding a column there means raising this
    // count.
    for (int i = 0; i < 4; ++i) st.params << likeContaining(k);
  }
  st.sql += QStringLiteral(" order by a.gl_djh,a.id");
  return st;
}

Statement orderMaterialLines(const QString& order, const QString& goods) {
  // Reads the order's own material lines only; adjustments are not included, unlike in
  // rowMaterials. The inner join leaves out lines whose material code is not in jxc_goods.
  return {QStringLiteral("select m.*,d.g_name,d.dw_name,d.gg_name,d.color_name from jxc_wfjgdpl m join jxc_goods d on "
                         "d.g_sn=m.pl_gsn where m.gl_djh=? and m.g_sn=? order by m.id"),
          {order, goods}};
}

documents::PendingChange deletePendingReceiptProduct(const QString& number, const QString& goods) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  // Asked inside the transaction, before the delete, so the refusal can name the receipt's state.
  if (auto refused = documents::pendingRefusal(docs::kind("WS"), number))
    return documents::PendingChange::refusedWith(refused);
  // Removes every pending line of that product on the receipt, not a single id. A count of 0 means
  // the lines are gone or no longer pending, and nothing is logged then.
  if (books::exec(QStringLiteral("delete from jxc_wfshd where gl_djh=? and g_sn=? and ws_status=0"), {number, goods}) == 0)
    return documents::PendingChange::refusedWith(documents::kLineGone);
  writeLog(QStringLiteral("删除外发收货单商品信息：") + number + QLatin1Char(',') + goods);
  tx.commit();
  return documents::PendingChange::done();
}

// Binary fractions leave residue, for example 0.3 - 0.1 - 0.2 is not exactly 0, so the result is
// rounded before others compare with it. It goes negative once more has come back than was
// ordered: 10 - 12 - 0 gives -2.
double OrderRowFacts::open() const { return round8(ordered - received - returned); }

std::optional<ReceiptLineStart> receiptLineStart(const ReceiptLineTarget& target) {
  books::StatementScope scope;
  const books::Rows o = books::select(
      QStringLiteral("select coalesce(wf_sl,0),coalesce(wf_shsl,0),coalesce(wf_thsl,0),coalesce(wf_dj,0) from "
                     "jxc_wfjgd where gl_djh=? and g_sn=? and id2=? order by id limit 1"),
      {target.order, target.goods, target.orderRow});
  // Without its order row there is nothing to edit against, so the caller gets no values at all.
  if (o.empty()) return std::nullopt;
  ReceiptLineStart s{.row = readOrderRow(o), .values = {}};
  // A new line has no stored values yet, so it proposes the whole open quantity at the order's
  // price: 5 open at 2.5 proposes 12.5 as paid. This mode returns before the line lookup below, as
  // there is no line to read.
  if (target.mode == LineEditMode::StageAdd) {
    s.values.qty = s.row.open();
    s.values.price = s.row.price;
    s.values.paid = books::roundLineTotal(s.values.qty * s.values.price);
    return s;
  }
  // Staged lines are read from jxc_tempspxf and receipt lines, saved or not, from jxc_wfshd. Both
  // selects give quantity, price, paid and remark in that order, so the assignment below serves
  // either.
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

std::optional<QString> receiptQtyRefusal(double qty) {
  // Rounds as writeReceiptLine does before storing, so the value judged is the value kept:
  // 0.000000001 becomes 0 and is refused, as are negative quantities.
  if (round8(qty) <= 0) return QStringLiteral("数量必须大于0，重新输入！");
  return std::nullopt;
}

QStringList overReceiptQuestions(const OrderRowFacts& row, double qty) {
  // Going over the open quantity is a question for the operator, not a refusal. With 5 open, 5
  // passes silently and 6 asks.
  if (round8(qty) <= row.open()) return {};
  return {QStringLiteral("收货数量与已收数量之和大于加工数量！，继续吗？")};
}

LineWrite writeReceiptLine(const ReceiptLineTarget& target, const ReceiptLineValues& values,
                           const QString& operatorName) {
  // The cut to 64 characters comes after the cleaning, so the limit holds for the text that is
  // stored.
  const QString remark = sanitizeName(values.remark.trimmed()).left(64);
  // Quantity and price are rounded before any amount is derived from them, so the stored payable
  // amount agrees with the stored factors.
  const double qty = round8(values.qty), price = round8(values.price);
  const double paid = books::roundLineTotal(values.paid);
  LineWrite w;
  books::StatementScope scope;
  Transaction tx(books::conn());
  switch (target.mode) {
    case LineEditMode::StageAdd:
      // The order number goes to t_ph and the order row's id2 to id3; copyStagedReceiptLines later
      // carries them into gl_djh2 and id2, which link the receipt line to its order row.
      books::exec(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_sl,ts_dj,ts_zje,t_ph,a_name,ts_note,id3) values "
                                 "(?,?,?,?,?,?,?,?)"),
                  {target.goods, qty, price, paid, target.order, operatorName, remark, target.orderRow});
      break;
    case LineEditMode::StageModify:
      // Updates only the operator's own staged line. Any count other than 1 means it no longer
      // exists for this operator, and the refusal says so.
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
      // ws_sfje is the amount entered and ws_yfje the one worked out here: 3 at 2.5 with 7 entered
      // stores 7 and 7.5. The values follow the set list, with price before quantity.
      QVariantList params{price, qty, paid, books::roundLineTotal(qty * price), remark};
      // This placeholder ends the set list, so the name must be added before the id and number of
      // the where clause.
      if (pending) {
        sql += QStringLiteral(",a_name=?");
        params << operatorName;
      }
      // A pending line needs status 0 itself, and no line of its receipt may be checked, so one
      // checked line blocks the whole receipt. In Modify mode the line must still be unsaved.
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
  // A refusal returns before the commit, so written is set only when the change has gone through.
  if (!w.refusal.isEmpty()) return w;
  tx.commit();
  w.written = true;
  return w;
}

QString copyStagedReceiptLines(const QString& number, const QString& date) {
  const QString operatorName = books::operatorName();
  books::StatementScope scope;
  Transaction tx(books::conn());
  // Keeps the given number if it is still free, otherwise takes the next one for the date. The
  // lines may thus land under another number, so the caller must go on with the returned one.
  const QString target =
      isDocNumberTaken(QStringLiteral("jxc_wfshd"), QStringLiteral("gl_djh"), number)
          ? nextDocNumberForDate(QStringLiteral("jxc_wfshd"), QStringLiteral("gl_djh"), QStringLiteral("WS"), date)
          : number;
  // The payable amount is computed in SQL from quantity and price, whereas the paid amount is
  // copied as it was staged.
  const QString payable = books::lineTotalSql(QStringLiteral("coalesce(ts_sl,0)*coalesce(ts_dj,0)"));
  // The insert names no ws_status or warehouse; the later steps treat a line with neither as
  // picked but unsaved. "order by id" copies the lines in the order they were staged.
  books::exec(QStringLiteral("insert into jxc_wfshd (gl_djh,g_sn,ws_sl,ws_yfje,ws_sfje,gl_djh2,a_name,ws_dj,ws_bz,id2) "
                             "select ?,g_sn,ts_sl,") +
                  payable +
                  QStringLiteral(",ts_zje,t_ph,a_name,ts_dj,ts_note,id3 from jxc_tempspxf where a_name=? order by id"),
              {target, operatorName});
  // Shares the transaction with the insert, so the staged lines cannot be copied and still remain,
  // or vanish without being copied.
  books::exec(QStringLiteral("delete from jxc_tempspxf where a_name=?"), {operatorName});
  tx.commit();
  return target;
}

int dropUnsavedPickedLines(const QString& operatorName) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  // The wrapper gives the delete a transaction of its own; runReceiptSave calls the same helper
  // inside the one it already has.
  const int n = deleteUnsavedPicked(operatorName);
  tx.commit();
  return n;
}

ReceiptSavePrepared prepareReceiptSave(const QString& number, const ReceiptEntry& e) {
  // Writes nothing: the first failing test gives the refusal, and only when all pass does the
  // operator get a question. Lines must exist under this number for the current operator.
  if (!books::exists(QStringLiteral("select id from jxc_wfshd where gl_djh=? and a_name=? limit 1"),
                     {number, books::operatorName()}))
    return {.refusal = QStringLiteral("单据中没有收货信息，不能保存！")};
  if (const QString closed = books::closing::closedRefusal(e.date, books::closing::Action::Save); !closed.isEmpty())
    return {.refusal = closed};
  // Both the shown text and the code must be filled in, so a field whose text was cleared counts
  // as not chosen even if its code is still there.
  if (e.warehouseText.trimmed().isEmpty() || e.warehouse.isEmpty()) return {.refusal = QStringLiteral("请选择仓库！")};
  if (e.handlerText.trimmed().isEmpty() || e.handler.isEmpty()) return {.refusal = QStringLiteral("请选择经办人！")};
  // Uses the same setting runReceiptSave reads, so the question tells the operator whether the
  // save will also check the receipt or leave it pending.
  if (documents::checksOnSave(docs::kind("WS")))
    return {.question = QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“外发查询”功能中"
                                       "取消审核！")};
  return {.question = QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的外发收货单，"
                                     "可以在“待审核外发\r\n\r\n收货单”面板中，进行审核操作！")};
}

documents::SaveResult runReceiptSave(const QString& number, const ReceiptEntry& e) {
  const docs::DocumentKind& k = docs::kind("WS");
  // Joins the chosen day with the present time of day: 2024-05-03 saved at 14:07 is stored as
  // "2024-05-03 14:07".
  const QString time = e.date.left(10) + QLatin1Char(' ') + platform::clock::now().toString(QStringLiteral("HH:mm"));
  documents::SaveResult result{.number = number};
  books::StatementScope scope;
  Transaction tx(books::conn());
  // Tests the closing again inside the transaction, since the books may have been closed while the
  // operator was answering the question from prepareReceiptSave.
  books::closing::refuseClosed(e.date, books::closing::Action::Save);
  // Puts the same date, account, handler and warehouse on every line of the receipt. Status null
  // or 0 lets both a first save and a repeated one through and leaves checked lines alone.
  // ws_status 0 with ws_shbz 0 is what pendingReceiptLines looks for.
  books::exec(QStringLiteral("update jxc_wfshd set ws_bfsl=0,ws_note=?,ws_status=0,ws_shbz=0,ws_checker='',ws_chkrq='',"
                             "ws_shrq=?,ws_kmmc=?,u_sn=?,ck_sn=? where gl_djh=? and (ws_status is null or ws_status=0)"),
              {sanitizeInput(e.note.trimmed()), time, e.account, e.handler, e.warehouse, number});
  // Must follow the update: this receipt's lines now have status 0 and survive. Run earlier, it
  // would delete them as well, since they would still have no warehouse.
  deleteUnsavedPicked(books::operatorName());
  if (!documents::checksOnSave(k)) {
    writeLog(docs::DocumentKind::text(k.texts.savedLog) + number);
  } else if (const QString precheck = approvalPrecheck(number, e.date.left(10)); precheck != QLatin1String("ok")) {
    // A refused precheck skips the check but not the commit, so the receipt is stored as pending
    // and the message tells why it was not checked.
    result.status = documents::SaveResult::Status::CheckRefused;
    result.message = precheck;
  } else {
    // The check runs inside the save's transaction: a refusal rolls back only the check, so
    // the receipt stays saved and pending; a failure rolls back the save too.
    const docs::ActionResult r = docs::runCheck(k, number);
    result.settingsReread = r.settingsReread;
    result.status = r.posted() ? documents::SaveResult::Status::Checked : documents::SaveResult::Status::CheckRefused;
    if (!r.posted()) result.message = r.message;
  }
  // Reached after a plain save, a completed check and a refused check alike.
  tx.commit();
  return result;
}

QHash<QString, QString> entryReceiptPrintVariables(const QString& number, const QString& processorSn,
                                                   const ReceiptEntry& e) {
  // The company's and the processor's variables as the order's entry print has them.
  QHash<QString, QString> v = entryOutsourcingPrintVariables(
      QString(), e.date,
      {.processor = processorSn, .processorText = {}, .department = {}, .departmentText = {}, .handler = e.handler,
       .handlerText = e.handlerText, .note = e.note});
  // These entries belong to the order's print and are taken out, so they do not show up on a
  // receipt.
  for (const char* own : {"zsl", "zfy", "de_name"}) v.remove(QLatin1String(own));
  // QHash::insert replaces an existing value, so the receipt's number wins over whatever the call
  // above, made with an empty order number, may have put there.
  v.insert(QStringLiteral("gldjh"), number);
  v.insert(QStringLiteral("ckName"), e.warehouseText.trimmed());
  return v;
}

}  // namespace processing
