/*
 * Lets an operator count FIFO batches one by one, first as staged rows in jxc_tempspxf and then as
 * document lines in jxc_kcpdsp. The live batch is read through batchRow, and batchCountStart lays
 * the edited row's own values over it. Saving runs batchCountStart again inside the write
 * transaction, so the value of the difference rests on what the database holds then, not on what
 * the editor showed earlier. Later changes to entry and pending documents follow the shared
 * stocktake routines, with the batch-specific step added around them.
 */
#include "inventory/stocktakesxc.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/rounding.h"
#include "core/stocktakeposting.h"
#include "documents/listfilters.h"
#include "platform/numbers.h"

namespace inventory {

using books::exec;
using books::exists;
using books::Rows;
using books::select;

namespace {

const QString kAlreadyStaged = QStringLiteral("该商品已加入，不能重复加入！");

// The batch of the warehouse with the goods, its document number and id2.
Rows batchRow(const CountedBatch& b, const QString& warehouse) {
  // Callers read these columns by position: 0 open quantity, 1 price, 2 receipt date, 3 number, 4
  // id2, then the goods fields from 5 to 10. A new column belongs at the end.
  return select(QStringLiteral("select r.gl_sysl,r.gl_dj,r.gl_kdrq,coalesce(r.gl_djh,''),r.id2,g.g_name,g.gg_name,"
                               "g.dw_name,g.color_name,g.g_sccs,g.g_bz from jxc_rklist r,jxc_goods g where "
                               "r.g_sn=g.g_sn and r.ck_sn=? and r.g_sn=? and r.gl_djh=? and r.id2=? "
                               "order by r.id limit 1"),
                {warehouse, b.goods, b.number, b.link});
}

}  // namespace

// ---------------------------------------------------------------------------
// The batch picker

Statement stocktakeBatchList(const QString& warehouse, const QString& classCode) {
  // Comparing with the tolerance instead of 0 keeps batches out whose remainder is only a rounding
  // trace.
  Statement st{QStringLiteral("select r.id,r.g_sn,a.g_name,a.g_jm,a.dw_name,a.gg_name,a.g_sptm,a.hj_name,a.color_name,"
                              "r.gl_sysl,r.gl_kdrq,r.gl_djh,r.id2,r.gl_dj from jxc_rklist r,jxc_goods a where "
                              "r.g_sn=a.g_sn and a.g_jy=0 and a.g_sn<>'00000000' and abs(r.gl_sysl)>") + platform::kQuantityToleranceSql + QStringLiteral(" and "
                              "r.ck_sn=?"),
               {warehouse}};
  // The class condition comes after ck_sn, so its parameter must follow the warehouse, and the
  // order by can only be appended once it is in place.
  documents::equalsIfGiven(QStringLiteral("a.gc_sn"), classCode, st.sql, st.params);
  st.sql += QStringLiteral(" order by r.g_sn,r.gl_kdrq,r.id");
  return st;
}

Statement stagedStocktakeBatches(const QString& operatorName) {
  return {QStringLiteral("select a.id,a.g_sn,b.g_name,b.dw_name,b.gg_name,a.ts_dj,a.ts_sl,a.ts_dzl,a.ts_zje,a.t_jhrq,"
                         "a.gl_djh2,a.idck from jxc_tempspxf a,jxc_goods b where a.g_sn=b.g_sn and a.a_name=? order by "
                         "a.id desc"),
          {operatorName}};
}

// Staged rows with a null number or link are compared as '' and 0, so they match a batch whose
// number is empty and whose link is 0.
QString batchStagingRefusal(const CountedBatch& b, const QString& operatorName) {
  books::StatementScope scope;
  return exists(QStringLiteral("select id from jxc_tempspxf where a_name=? and g_sn=? and coalesce(gl_djh2,'')=? and "
                               "coalesce(idck,0)=? limit 1"),
                {operatorName, b.goods, b.number, b.link})
             ? kAlreadyStaged
             : QString();
}

QString stageStocktakeBatch(const CountedBatch& b, const QString& warehouse, const QString& operatorName) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  const Rows r = batchRow(b, warehouse);
  if (r.empty()) return {};
  // Wider than batchStagingRefusal, which compares number and link: here another batch of the same
  // goods blocks this one as soon as the receipt dates are equal.
  if (exists(QStringLiteral("select id from jxc_tempspxf where a_name=? and g_sn=? and t_jhrq=? limit 1"),
             {operatorName, b.goods, r.str(0, 2)}))
    return kAlreadyStaged;
  // The open quantity serves as book, count and open quantity alike, so there is no difference to
  // value and ts_zje is a literal 0. An open quantity of 12.5 stores 12.5 three times.
  const double open = round8(r.num(0, 0));
  exec(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_je,ts_dzl,ts_zje,a_name,t_jhrq,gl_djh2,idck) values "
                      "(?,?,?,?,?,0,?,?,?,?)"),
       {b.goods, open, open, open, round8(r.num(0, 1)), operatorName, r.str(0, 2), b.number, b.link});
  tx.commit();
  return {};
}

// ---------------------------------------------------------------------------
// The line editor

BatchCountStart batchCountStart(const BatchCountRequest& request) {
  books::StatementScope scope;
  BatchCountStart s;
  const Rows r = batchRow(request.batch, request.warehouse);
  if (!r.empty()) {
    s.found = true;
    s.open = s.book = s.count = r.num(0, 0);
    s.price = r.num(0, 1);
    s.receiptDate = r.str(0, 2);
    s.batchNumber = r.str(0, 3);
    s.link = r.integer(0, 4);
    s.goodsName = r.str(0, 5);
    s.spec = r.str(0, 6);
    s.unit = r.str(0, 7);
    s.colour = r.str(0, 8);
    s.maker = r.str(0, 9);
    s.note = r.str(0, 10);
  } else {
    // With the batch gone from the warehouse, the requested number and link are kept so that the
    // start still names it; found stays false.
    s.batchNumber = request.batch.number;
    s.link = request.batch.link;
  }
  // Stage has no row yet, so the batch's open quantity and price are the starting values.
  if (request.mode == StocktakeEditMode::Stage) return s;
  // The row's own values: a staged row's or a line's.
  const bool staged = request.mode == StocktakeEditMode::Restage;
  // Both selects must deliver count, price, receipt date, number, link and book quantity in this
  // order, because the reads below serve either table.
  const Rows row = select(staged ? QStringLiteral("select ts_sl,ts_dzl,t_jhrq,gl_djh2,idck,ts_dj from jxc_tempspxf "
                                                  "where id=?")
                                 : QStringLiteral("select pd_sl,pd_dj,pd_rkrq,gl_djh2,idck,kc_sl from jxc_kcpdsp "
                                                  "where id=?"),
                          {request.rowId});
  if (row.empty()) return s;
  s.count = row.num(0, 0);
  s.price = row.num(0, 1);
  s.receiptDate = row.str(0, 2);
  s.batchNumber = row.str(0, 3);
  s.link = row.integer(0, 4);
  // The book quantity comes from the row while s.open stays live. If the row recorded 10 and the
  // batch has since fallen to 8, the difference is still taken from 10.
  s.book = row.num(0, 5);
  return s;
}

documents::PendingChange applyBatchCount(const BatchCountRequest& request, double count, double price,
                                         const QString& operatorName) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  if (request.mode == StocktakeEditMode::Pending) {
    // Checked inside the transaction that writes the line, before anything is changed.
    if (auto refused = documents::pendingLineRefusal(stocktakeKind(), request.rowId))
      return documents::PendingChange::refusedWith(refused);
  }
  const BatchCountStart s = batchCountStart(request);
  const double amount = stocktakeDifferenceAmount(count, s.book, price);
  switch (request.mode) {
    case StocktakeEditMode::Stage:
      exec(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_dzl,ts_zje,a_name,ts_je,t_jhrq,gl_djh2,idck) "
                          "values (?,?,?,?,?,?,?,?,?,?)"),
           {request.batch.goods, round8(s.book), round8(count), round8(price), amount, operatorName, round8(s.open),
            s.receiptDate, s.batchNumber, s.link});
      break;
    case StocktakeEditMode::Restage:
      // The book quantity ts_dj and the batch reference stay untouched, so the next edit measures
      // its difference from the same base.
      exec(QStringLiteral("update jxc_tempspxf set ts_sl=?,ts_dzl=?,ts_zje=? where id=?"),
           {round8(count), round8(price), amount, request.rowId});
      break;
    case StocktakeEditMode::Entry:
    case StocktakeEditMode::Pending: {
      const QString number = books::scalar(QStringLiteral("select gl_djh from jxc_kcpdsp where id=?"), {request.rowId});
      if (number.isEmpty()) break;
      exec(QStringLiteral("update jxc_kcpdsp set pd_sl=?,pd_dj=?,pd_zje=? where id=?"),
           {round8(count), round8(price), amount, request.rowId});
      // Must follow the update, since the totals have to take in the new amount.
      if (request.mode == StocktakeEditMode::Pending) documents::rewritePendingTotals(stocktakeKind(), number);
      break;
    }
  }
  tx.commit();
  return documents::PendingChange::done();
}

// ---------------------------------------------------------------------------
// Entry and pending documents

void deleteEntryStocktakeGoods(documents::DraftLines& draft, qlonglong lineId) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  // Matching the draft's number and operator as well as the id means that a line of another
  // document or operator yields no goods, and nothing is deleted.
  const QString goods = books::scalar(QStringLiteral("select g_sn from jxc_kcpdsp where id=? and gl_djh=? and a_name=?"),
                                      {lineId, draft.number(), draft.operatorName()});
  if (!goods.isEmpty())
    exec(QStringLiteral("delete from jxc_kcpdsp where gl_djh=? and g_sn=? and a_name=?"),
         {draft.number(), goods, draft.operatorName()});
  tx.commit();
}

QString changePendingBatchStocktakeDate(const QString& number, const QString& proposedNumber, const QString& date,
                                        const QString& note) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  // The document may carry a different number after the change, so the update below goes by the
  // returned number, not the one passed in. An empty result skips it.
  const QString target = changePendingStocktakeDate(number, proposedNumber, date, note);
  if (!target.isEmpty())
    exec(QStringLiteral("update jxc_kcpd set pd_rq=? where gl_djh=? and pd_status=0"), {date.left(10), target});
  tx.commit();
  return target;
}

documents::LineDeletion deletePendingStocktakeBatch(const QString& number, qlonglong lineId) {
  return documents::deletePendingLine(stocktakeKind(), number, lineId);
}

}  // namespace inventory
