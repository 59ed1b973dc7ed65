/*
 * Checks and applies a change to the header of a sale or sales return that has not been posted
 * yet. prepareSalesHeaderChange only reads and answers with a refusal or a question;
 * changeSalesHeader repeats the refusals inside its own transaction, because the books may have
 * changed while the dialog was open, and then writes. The prefix of the number decides which
 * tables are used. Header and lines are joined only by that number, so a new date renames both,
 * and the steps after the rename work with the new number.
 */
#include "sales/pendingheader.h"

#include "core/balances.h"
#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/closedbooks.h"
#include "core/errors.h"
#include "core/lookups.h"
#include "core/numbering.h"
#include "core/oplog.h"
#include "core/rounding.h"
#include "core/salesposting.h"
#include "core/stockcheck.h"
#include "db/database.h"
#include "documents/draftlines.h"
#include "platform/numbers.h"
#include "sales/deliveries.h"

namespace sales {

namespace {

bool isSalesReturnNumber(const QString& number) { return docnumber::hasPrefix(number, "XT"); }

// Any number without the XT prefix is treated as a sale, so callers must pass nothing but sale or
// return numbers.
const docs::DocumentKind& headerKindOf(const QString& number) {
  return docs::kind(isSalesReturnNumber(number) ? "XT" : "XS");
}

// The refusal that holds whatever the operator answers; "" when none.
QString headerRefusal(const QString& number, const documents::TradeEntry& c) {
  if (c.handlerSn.isEmpty()) return documents::kChooseHandler;
  const docs::DocumentKind& k = headerKindOf(number);
  if (auto refused = documents::pendingRefusal(k, number)) return *refused;
  if (isSalesReturnNumber(number)) return {};
  // Every goods sold must have a stock row in the warehouse it leaves.
  const books::Rows missing = books::select(
      QStringLiteral("select s.g_sn from jxc_lsxssp s where s.gl_djh=? and s.g_sn<>? and not exists "
                     "(select 1 from jxc_kcsp k where k.g_sn=s.g_sn and k.ck_sn=?) order by s.id limit 1"),
      {number, books::kBalancingGoods, c.warehouseSn});
  // The query stops at the lowest line id, so one goods is named even when several have no stock
  // row.
  if (!missing.empty())
    return QStringLiteral("当前仓库中不存在商品：“") + missing.str(0, 0) + QStringLiteral("”，不能更换仓库！");
  return {};
}

// A FIFO sale moved to another warehouse: its lines that name a batch (a layer number in
// gl_djh3 and the batch's link in idck, an opening batch by its link alone) not of that goods in
// the new warehouse name none any more, and are picked again at the check.  Answers which, for
// the screen.
QString clearBatchesElsewhere(const QString& number, const QString& warehouse) {
  // Column 3 is a flag: 1 when the line has a link (idck above 0) and no jxc_rklist row matches
  // its goods, layer number, link and the new warehouse. The coalesce on both layer numbers lets
  // an opening batch, which has none, match by its link.
  const books::Rows lines = books::select(
      QStringLiteral("select s.id,s.g_sn,coalesce(s.gl_djh3,''),coalesce(s.idck,0)>0 and not exists (select 1 from "
                     "jxc_rklist r where r.g_sn=s.g_sn and coalesce(r.gl_djh,'')=coalesce(s.gl_djh3,'') and "
                     "r.id2=s.idck and r.ck_sn=?) from jxc_lsxssp s where s.gl_djh=? and s.g_sn<>? order by s.id"),
      {warehouse, number, books::kBalancingGoods});
  QString cleared;
  for (int i = 0; i < lines.size(); ++i) {
    // Lines that keep their batch are skipped here and not in the query, so i + 1 stays the
    // position among the sale's goods lines: when only the third loses its batch, the text says
    // 第3行.
    if (lines.integer(i, 3) == 0) continue;
    // Both columns must go together, since a link left without its layer number would read as an
    // opening batch.
    books::exec(QStringLiteral("update jxc_lsxssp set gl_djh3='',idck=0 where id=?"), {lines.integer(i, 0)});
    const QString batch = lines.str(i, 2).isEmpty() ? QStringLiteral("期初库存")
                                                     : QStringLiteral("单据【") + lines.str(i, 2) + QStringLiteral("】");
    cleared += QStringLiteral("第") + QString::number(i + 1) + QStringLiteral("行商品“") + goodsInMessage(lines.str(i, 1)) +
               QStringLiteral("”：") + batch + QStringLiteral("的入库批次\r\n");
  }
  if (cleared.isEmpty()) return {};
  return QStringLiteral("以下商品指定的入库批次不在仓库“") + warehouseInMessage(warehouse) +
         QStringLiteral("”中，已清除，审核时将重新按先进先出选取：\r\n\r\n") + cleared;
}

}  // namespace

SalesHeaderCheck prepareSalesHeaderChange(const QString& number, const documents::TradeEntry& c) {
  SalesHeaderCheck check;
  // The date tested is the one chosen in the dialog, not the stored one.
  check.refusal = books::closing::closedRefusal(c.date, books::closing::Action::Change);
  if (!check.refusal.isEmpty()) return check;
  check.refusal = headerRefusal(number, c);
  // A return brings goods in, so the shortage test below concerns sales only.
  if (!check.refusal.isEmpty() || isSalesReturnNumber(number)) return check;
  const QString shortage = stockShortageUnlessFifo(number, c.warehouseSn, QStringLiteral("XS"));
  // The same text becomes a question where negative stock is allowed and a refusal where it is
  // not.
  if (shortage.isEmpty()) return check;
  (books::negativeStockAllowed() ? check.question : check.refusal) = shortage;
  return check;
}

SalesHeaderChanged changeSalesHeader(const QString& number, const documents::TradeEntry& c) {
  const docs::DocumentKind& k = headerKindOf(number);
  const bool isReturn = isSalesReturnNumber(number);
  books::StatementScope scope;
  Transaction tx(books::conn());
  books::closing::refuseClosed(c.date, books::closing::Action::Change);
  if (const QString refusal = headerRefusal(number, c); !refusal.isEmpty()) throw CoreError(refusal);
  // The shortage is asked before; without negative stock it refuses here too.
  if (!isReturn && !books::negativeStockAllowed()) {
    const QString shortage = stockShortageUnlessFifo(number, c.warehouseSn, QStringLiteral("XS"));
    if (!shortage.isEmpty()) throw CoreError(shortage);
  }
  // Read before the update, which overwrites the old date and warehouse that are compared below.
  // Columns: 0 id, 1 stored date and time, 2 amount due, 3 warehouse.
  const books::Rows head = books::select(QStringLiteral("select id,") + k.date() + QStringLiteral(",") +
                                             docs::DocumentKind::col(k.head.payable) +
                                             QStringLiteral(",coalesce(ck_sn,'') from ") + k.header() +
                                             QStringLiteral(" where gl_djh=? order by id"),
                                         {number});
  SalesHeaderChanged changed;
  // Runs while the lines still carry the old number; they are renamed further down.
  if (!isReturn && books::fifoCosting() && head.str(0, 3) != c.warehouseSn)
    changed.clearedBatches = clearBatchesElsewhere(number, c.warehouseSn);
  const QString storedAt = head.str(0, 1);
  QString target = number;
  QString savedAt = storedAt;
  // Only the day is compared: a stored "2024-05-03 14:20:00" against a chosen "2024-05-03" keeps
  // both the number and the time.
  if (c.date.left(10) != storedAt.left(10)) {
    target = documents::DraftLines::freeNumber(k, c.date.left(10));
    savedAt = documents::savedAt(c.date.left(10));
  }
  // Cut after cleaning, so the limit of 200 characters applies to the text that is stored.
  const QString note = sanitizeName(c.note.trimmed()).left(200);
  // Amounts change sign on the way in: 100 typed in the dialog is stored as -100.
  if (isReturn) {
    books::exec(QStringLiteral("update jxc_xsthd set gl_djh=?,kh_sn=?,ck_sn=?,u_sn=?,th_xsrq=?,th_fpno=?,th_fpje=?,"
                               "th_note=?,th_sfje=?,th_kmmc=? where id=?"),
                {target, c.partnerSn, c.warehouseSn, c.handlerSn, savedAt, c.invoiceNo.trimmed(), round8(-c.invoice),
                 note, round8(-c.settled), c.account, head.integer(0, 0)});
  } else {
    // The amount due is not among the columns written, so the value read into head stays valid for
    // the settlement below.
    books::exec(QStringLiteral("update jxc_lsxsd set gl_djh=?,kh_sn=?,ck_sn=?,u_sn=?,ls_xsrq=?,ls_fpno=?,ls_fpje=?,"
                               "ls_yf=?,ls_bzf=?,ls_yffs=?,ls_note=?,ls_sfje=?,ls_jsfs=?,ls_kmmc=? where id=?"),
                {target, c.partnerSn, c.warehouseSn, c.handlerSn, savedAt, c.invoiceNo.trimmed(), round8(c.invoice),
                 round8(c.freight), round8(c.packing), documents::freightPayer(c), note, round8(c.settled), c.settlement, c.account,
                 head.integer(0, 0)});
  }
  // Without this the lines would stay under the old number and no longer belong to the header.
  if (target != number)
    books::exec(QStringLiteral("update ") + k.lines() + QStringLiteral(" set gl_djh=? where gl_djh=?"), {target, number});
  if (!isReturn) {
    const double payable = head.num(0, 2);
    // The balancing line follows the header: the new difference, or gone.
    resettleSaleDiscount(target, c.settlement, round8(c.settled), payable);
    // The header already carries the new number here, so the contract must be looked up under
    // target.
    const QString contract = books::scalar(QStringLiteral("select coalesce(ht_sn,'') from jxc_lsxsd where gl_djh=? "
                                                          "order by id limit 1"),
                                           {target});
    // Linked again because the customer, the number or both may have changed.
    if (!contract.isEmpty()) linkContract(contract, c.partnerSn, target);
  }
  tx.commit();
  changed.number = target;
  return changed;
}

}  // namespace sales
