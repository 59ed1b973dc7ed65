#include "purchasing/orders.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/errors.h"
#include "core/loginstate.h"
#include "core/oplog.h"
#include "core/printforms.h"
#include "core/printlines.h"
#include "core/rounding.h"
#include "db/database.h"
#include "documents/batchactions.h"
#include "documents/headerchange.h"
#include "documents/linemath.h"
#include "documents/orderrules.h"
#include "documents/pendingdocs.h"
#include "platform/clock.h"
#include "platform/report/report.h"
#include "purchasing/receiptprint.h"

namespace purchasing {

using books::exec;
using books::exists;
using books::scalar;

const docs::DocumentKind& orderKind() { return docs::kind("CD"); }

SavePrepared prepareOrderSave(const documents::DraftLines& draft, const ReceiptEntry& entry) {
  return documents::prepareOrderSave(purchaseOrderRules(), saveRefusal(draft, entry));
}

const documents::OrderRules& purchaseOrderRules() {
  static const documents::OrderRules rules{.kind = &orderKind(),
                                           .progress = "jh_rksl",
                                           .voidColumn = "j_qk",
                                           .lineReset = "jh_qxsl=0,jh_rksl=0",
                                           .filledLines = "jxc_jhsp",
                                           .filledNumber = "gl_djh2",
                                           .progressRefusal = "该订单已有进货记录，不能取消审核！",
                                           .voidQuestion = "单据作废后不能继续导入到采购进货，确认吗？",
                                           .importOrderBy = "a.gl_djh desc,a.id desc"};
  return rules;
}

namespace {

OrderCheck orderCheckOf(const docs::ActionResult& a) {
  using S = docs::ActionResult::Status;
  OrderCheck r;
  r.status = a.status == S::Posted           ? OrderCheck::Status::Checked
             : a.status == S::AlreadyChecked ? OrderCheck::Status::AlreadyChecked
                                             : OrderCheck::Status::Vanished;
  r.message = a.message;
  return r;
}

}  // namespace

OrderSaveResult runOrderSave(documents::DraftLines& draft, const ReceiptEntry& e) {
  const int lines = draft.lineCount();
  const double paid = savedPaid(e.paid);
  const QVariantList values{e.supplierSn, e.warehouseSn, savedAt(draft.date()), round8(payableIsPaid(e) ? paid : e.payable),
                            paid, e.handlerSn, e.note.trimmed(), draft.operatorName(), e.settlement, e.account,
                            e.sourceNumber.trimmed()};
  OrderSaveResult result{.checked = checkOnSave()};
  books::StatementScope scope;
  Transaction tx(books::conn());
  result.number = draft.ownNumber();
  exec(QStringLiteral("insert into jxc_cgd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name,j_jsfs,j_kmmc,gl_djh2,"
                      "j_qk,j_status,j_checker,j_chkrq,j_yhje,j_hkje,j_th) values (?,?,?,?,?,?,?,?,?,?,?,?,0,0,'','',0,0,0)"),
       QVariantList{result.number} + values);
  if (result.checked)
    documents::checkOrderIn(purchaseOrderRules(), result.number);
  else
    logSavedUnchecked(orderKind(), result.number, lines);
  tx.commit();
  draft.adopt(result.number);
  return result;
}

OrderCheck checkOrder(const QString& number) { return orderCheckOf(documents::checkOrder(purchaseOrderRules(), number)); }

QStringList checkOrders(const QStringList& numbers) { return documents::checkOrders(purchaseOrderRules(), numbers); }

QString orderCancelRefusal(const QString& number) { return documents::orderCancelRefusal(purchaseOrderRules(), number); }

docs::ActionResult cancelOrderCheck(const QString& number) {
  return documents::cancelOrderCheck(purchaseOrderRules(), number);
}

bool isOrderVoid(const QString& number) { return documents::isOrderVoid(purchaseOrderRules(), number); }

QString voidQuestion(bool currentlyVoid) {
  return documents::orderVoidQuestion(purchaseOrderRules(), currentlyVoid);
}

void setOrderVoid(const QString& number, bool isVoid) { documents::setOrderVoid(purchaseOrderRules(), number, isVoid); }

QString changeOrderHeader(const QString& number, const ReceiptEntry& e) {
  if (e.handlerSn.isEmpty()) throw CoreError(documents::kChooseHandler);
  books::StatementScope scope;
  Transaction tx(books::conn());
  const books::Rows head =
      books::select(QStringLiteral("select id,j_status,j_jhrq from jxc_cgd where gl_djh=? order by j_status desc,id"), {number});
  if (head.empty() || head.integer(0, 1) != 0) throw CoreError(documents::kAlreadyChecked);
  const QString storedAt = head.str(0, 2);
  QString target = number;
  QString savedAt = storedAt;
  if (e.date.left(10) != storedAt.left(10)) {
    target = documents::DraftLines::freeNumber(orderKind(), e.date);
    savedAt = purchasing::savedAt(e.date.left(10));
  }
  exec(QStringLiteral("update jxc_cgd set gl_djh=?,ghs_sn=?,ck_sn=?,u_sn=?,j_jhrq=?,j_note=?,j_yfje=?,j_sfje=?,j_jsfs=?,"
                      "j_kmmc=? where id=?"),
       {target, e.supplierSn, e.warehouseSn, e.handlerSn, savedAt, sanitizeName(e.note.trimmed()).left(200),
        round8(e.payable), savedPaid(e.paid), e.settlement, e.account, head.integer(0, 0)});
  if (target != number) exec(QStringLiteral("update jxc_cgsp set gl_djh=? where gl_djh=?"), {target, number});
  tx.commit();
  return target;
}

QString orderTemplate() {
  const docs::DocumentKind& k = orderKind();
  return QString::fromLatin1(loginState().canSeeCostPrice ? k.templates.document : k.templates.documentNoPrices);
}

bool prepareOrderEntryPrint(platform::report::Report& report, const QString& number, const ReceiptEntry& entry) {
  if (!report.load(orderTemplate())) return false;
  QHash<QString, QString> vars = entryPrintVariables(number, entry);
  vars.insert(QStringLiteral("ghsBh"), entry.supplierSn);
  vars.insert(QStringLiteral("uTele"),
              scalar(QStringLiteral("select u_tele from jxc_user where u_name=? order by id limit 1"), {entry.handlerText}));
  for (auto it = vars.begin(); it != vars.end(); ++it) report.setVariable(it.key(), it.value());
  report.setLines(printLines(number, QString::fromLatin1(orderKind().printPrefix)));
  return true;
}

bool prepareOrderStoredPrint(platform::report::Report& report, const QString& number) {
  return prepareDocumentPrint(report, orderTemplate(), number);
}

}  // namespace purchasing
