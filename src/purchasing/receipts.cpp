#include "purchasing/receipts.h"

#include "core/balances.h"
#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/errors.h"
#include "core/loginstate.h"
#include "core/oplog.h"
#include "core/purchaseposting.h"
#include "core/rounding.h"
#include "db/database.h"
#include "documents/linemath.h"
#include "documents/pendingdocs.h"
#include "platform/clock.h"

namespace purchasing {

using books::exec;
using books::exists;
using books::scalar;

const docs::DocumentKind& receiptKind() { return docs::kind("CJ"); }

bool checkOnSave() { return documents::checksOnSave(receiptKind()); }

QString saveRefusal(const documents::DraftLines& draft, const ReceiptEntry& e) {
  if (draft.lineCount() == 0) return QStringLiteral("单据中没有业务发生，不能保存！");
  if (e.supplierText.trimmed().isEmpty()) return QStringLiteral("请选择供货商！");
  if (e.handlerText.isEmpty() || e.handlerSn.isEmpty()) return QStringLiteral("请选择经办人！");
  if (e.warehouseText.isEmpty() || e.warehouseSn.isEmpty()) return QStringLiteral("请选择仓库！");
  return {};
}

SavePrepared prepareSave(const documents::DraftLines& draft, const ReceiptEntry& e) {
  SavePrepared p;
  p.refusal = saveRefusal(draft, e);
  if (!p.refusal.isEmpty()) return p;
  p.question = documents::saveQuestion(checkOnSave(), QStringLiteral("进退货查询"),
                                       QStringLiteral("采购单，可以在“待审核采\r\n\r\n购单"));
  return p;
}

double savedPaid(double paid) {
  return books::settingOn(QStringLiteral("cs_zjews")) ? roundTo(paid, books::totalDecimals()) : round8(paid);
}

bool payableIsPaid(const ReceiptEntry& e) {
  return e.settlement == 0 && books::setting(QStringLiteral("cs_xsjgts")) == QLatin1String("0");
}

QString savedAt(const QString& date) {
  return date + QLatin1Char(' ') + platform::clock::now().toString(QStringLiteral("HH:mm"));
}

void logSavedUnchecked(const docs::DocumentKind& k, const QString& number, int lines) {
  writeLog(docs::DocumentKind::text(k.texts.savedLog) + number + QStringLiteral("，共") + QString::number(lines) +
           QStringLiteral("种商品"));
}

namespace {

// "我方付运费" / "对方付运费" / "" as the header stores who pays freight and packing.
QString freightPayer(const ReceiptEntry& e) {
  if (e.freight <= 0 && e.packing <= 0) return {};
  return e.wePayFreight ? QStringLiteral("我方付运费") : QStringLiteral("对方付运费");
}


// Settlement at the amount paid: the difference becomes a balancing line or is spread.
void settle(const QString& number, const ReceiptEntry& e, double paid) {
  if (e.settlement == 0 && std::abs(e.payable - paid) >= 0.000001) settleReceiptDiscount(number, paid, e.payable);
}

}  // namespace

void checkAfterSave(const docs::DocumentKind& k, const QString& number, const QString& date, int lines,
                    const QStringList& accepted, SaveResult& result) {
  if (!checkOnSave()) {
    logSavedUnchecked(k, number, lines);
    return;
  }
  const QString precheck = approvalPrecheck(number, date);
  const docs::Prepared p = precheck == QLatin1String("ok") ? docs::prepareCheck(k, number) : docs::Prepared{};
  QStringList unanswered;
  for (const QString& q : p.questions)
    if (!accepted.contains(q)) unanswered << q;
  if (precheck != QLatin1String("ok")) {
    result.status = SaveResult::Status::CheckRefused;
    result.message = precheck;
  } else if (!unanswered.isEmpty() || p.refused()) {
    result.status = SaveResult::Status::CheckRefused;
    result.message = p.refused() ? p.refusal : unanswered.join(QStringLiteral("\r\n\r\n"));
  } else {
    // The check runs inside the save's transaction: a refusal rolls back only the check, so
    // the document stays saved and pending; a failure rolls back the save too.
    const docs::ActionResult r = docs::runCheck(k, number, {accepted});
    result.status = r.posted() ? SaveResult::Status::Checked : SaveResult::Status::CheckRefused;
    result.message = r.posted() ? QString() : r.message;
  }
}

SaveResult runSave(documents::DraftLines& draft, const ReceiptEntry& e) {
  const docs::DocumentKind& k = receiptKind();
  const double paid = savedPaid(e.paid);
  const int lines = draft.lineCount();
  SaveResult result;
  books::StatementScope scope;
  Transaction tx(books::conn());
  const QString number = draft.ownNumber();
  const bool spread = payableIsPaid(e);
  exec(QStringLiteral("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name,gl_djh2,j_yhje,"
                      "j_hkje,j_th,j_crk,j_qk,j_fpno,j_fpje,j_yf,j_bzf,j_yffs,j_status,j_checker,j_chkrq,j_jsfs,j_kmmc,"
                      "ht_sn) values (?,?,?,?,?,?,?,?,?,?,0,0,0,1,1,?,?,?,?,?,0,'','',?,?,?)"),
       {number, e.supplierSn, e.warehouseSn,
        savedAt(draft.date()), round8(spread ? paid : e.payable), paid, e.handlerSn, e.note.trimmed(), draft.operatorName(),
        e.sourceNumber.trimmed(), e.invoiceNo.trimmed(), round8(e.invoice), round8(e.freight), round8(e.packing),
        freightPayer(e), e.settlement, e.account, e.contractSn});
  if (!books::settingOn(QStringLiteral("cs_sprk")))
    exec(QStringLiteral("update jxc_jhsp set jh_rksl=jh_sl,jh_qxsl=0 where gl_djh=?"), {number});
  if (!e.contractSn.isEmpty()) linkContract(e.contractSn, e.supplierSn, number);
  settle(number, e, paid);

  checkAfterSave(k, number, draft.date(), lines, {}, result);
  tx.commit();
  draft.adopt(number);
  result.number = number;
  return result;
}

namespace {

// A receipt's number, or an order's: both keep their header and lines in the same columns.
const docs::DocumentKind& purchaseKindOf(const QString& number) {
  return number.startsWith(QLatin1String("CD")) ? docs::kind("CD") : receiptKind();
}

}  // namespace

bool deletePendingReceipt(const QString& number) {
  const docs::DocumentKind& k = purchaseKindOf(number);
  const QString h = k.header();
  books::StatementScope scope;
  Transaction tx(books::conn());
  books::Rows head = books::select(QStringLiteral("select coalesce(ht_sn,'') from ") + h +
                                       QStringLiteral(" where gl_djh=? and j_status=0"),
                                   {number});
  if (head.empty()) return false;
  exec(QStringLiteral("delete from ") + h + QStringLiteral(" where gl_djh=? and j_status=0"), {number});
  // Lines belong to the pending document only while no checked namesake holds the number.
  if (!exists(QStringLiteral("select id from ") + h + QStringLiteral(" where gl_djh=? limit 1"), {number}))
    exec(QStringLiteral("delete from ") + k.lines() + QStringLiteral(" where gl_djh=?"), {number});
  writeLog(docs::DocumentKind::text(k.texts.deletedLog) + number);
  for (int i = 0; i < head.size(); ++i)
    if (!head.str(i, 0).isEmpty()) deleteContract(head.str(i, 0));
  tx.commit();
  return true;
}

LineDeletion deletePendingLine(const QString& number, qlonglong lineId) {
  const docs::DocumentKind& k = purchaseKindOf(number);
  return deletePendingLine(k, number, lineId, [&] {
    if (*k.texts.deletedByLinesLog) writeLog(docs::DocumentKind::text(k.texts.deletedByLinesLog) + number);
  });
}

QString changePendingHeader(const QString& number, const ReceiptEntry& e) {
  const docs::DocumentKind& k = receiptKind();
  books::StatementScope scope;
  Transaction tx(books::conn());
  books::Rows head =
      books::select(QStringLiteral("select id,j_jhrq,coalesce(ht_sn,'') from jxc_jhd where gl_djh=? and j_status=0 order by id"),
                    {number});
  if (head.empty()) throw CoreError(QStringLiteral("单据") + number + QStringLiteral("已审核或已被删除，不能修改！"));
  const QString storedAt = head.str(0, 1);
  QString target = number;
  QString savedAt = storedAt;
  if (e.date.left(10) != storedAt.left(10)) {
    target = documents::DraftLines::freeNumber(k, e.date);
    savedAt = purchasing::savedAt(e.date.left(10));
  }
  const double paid = savedPaid(e.paid);
  exec(QStringLiteral("update jxc_jhd set gl_djh=?,ghs_sn=?,ck_sn=?,u_sn=?,j_jhrq=?,j_fpno=?,j_fpje=?,j_yf=?,j_bzf=?,"
                      "j_yfje=?,j_sfje=?,j_note=?,j_jsfs=?,j_kmmc=?,j_yffs=? where id=?"),
       {target, e.supplierSn, e.warehouseSn, e.handlerSn, savedAt, e.invoiceNo.trimmed(), round8(e.invoice),
        round8(e.freight), round8(e.packing), round8(e.payable), paid, sanitizeName(e.note.trimmed()).left(200),
        e.settlement, e.account, freightPayer(e), head.integer(0, 0)});
  if (target != number) exec(QStringLiteral("update jxc_jhsp set gl_djh=? where gl_djh=?"), {target, number});
  settle(target, e, paid);
  if (!head.str(0, 2).isEmpty()) linkContract(head.str(0, 2), e.supplierSn, target);
  tx.commit();
  return target;
}

namespace {

QString handOver(const QString& number, const char* toPrefix, docs::DocTarget* target) {
  books::Rows head = books::select(
      QStringLiteral("select ck_sn,ghs_sn from jxc_jhd where gl_djh=? and j_status=1 order by id limit 1"), {number});
  if (head.empty()) return QStringLiteral("单据") + number + QStringLiteral("不存在或未审核！");
  *target = {&docs::kind(toPrefix), number, head.str(0, 0), head.str(0, 1), docs::DocTarget::Page::Entry};
  return {};
}

}  // namespace

QString wholeReturn(const QString& number, docs::DocTarget* target) {
  const docs::DocumentKind& k = receiptKind();
  if (scalar(QStringLiteral("select j_th from jxc_jhd where gl_djh=? and j_status=1 order by id limit 1"), {number})
          .toInt() == 1)
    return docs::DocumentKind::text(k.texts.alreadyReturned);
  return handOver(number, "CT", target);
}

QString wholeIssue(const QString& number, docs::DocTarget* target) { return handOver(number, "LY", target); }

}  // namespace purchasing
