#include "sales/deliveries.h"

#include "core/balances.h"
#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/corehelpers.h"
#include "core/doccheck.h"
#include "core/errors.h"
#include "core/loginstate.h"
#include "core/oplog.h"
#include "core/rounding.h"
#include "core/salesposting.h"
#include "core/stockcheck.h"
#include "db/database.h"
#include "documents/pendingdocs.h"
#include "platform/clock.h"
#include "sales/returns.h"

namespace sales {

using books::exec;
using books::scalar;

const docs::DocumentKind& deliveryKind() { return docs::kind("XS"); }

bool checkOnSave() { return documents::checksOnSave(deliveryKind()); }

QString freightPayer(const DeliveryEntry& e) {
  if (e.freight <= 0 && e.packing <= 0) return {};
  return e.wePayFreight ? QStringLiteral("我方付运费") : QStringLiteral("对方付运费");
}

QString prepaymentQuestion(const QString& customerSn, double unpaid) {
  if (!books::settingOn(QStringLiteral("cs_cs001"))) return {};
  const double prepayment =
      -core_detail::toNumber(partnerBalanceBefore(customerSn, QStringLiteral("kh"), QStringLiteral("0"),
                                                  QStringLiteral("9999-12-31")));
  if (!(unpaid > prepayment + 0.000000001)) return {};
  return QStringLiteral("该客户当前的预付款余额为：") + core_detail::numberText(prepayment) + QStringLiteral("，") +
         QStringLiteral("\r\n\r\n") + QStringLiteral("不足以支付本单的金额。") + QStringLiteral("\r\n\r\n") +
         QStringLiteral("继续保存吗？");
}

namespace {

// The received amount as the save stores it: rounded to the totals' own decimals when on.
double storedReceived(double received) {
  return books::settingOn(QStringLiteral("cs_zjews")) ? roundTo(received, books::totalDecimals()) : round8(received);
}

QString draftShortage(const documents::DraftLines& draft, const QString& warehouse) {
  const QString prefix = deliveryKind().prefixText();
  return books::fifoCosting() ? checkDocumentLots(draft.number(), warehouse, prefix)
                              : checkDocumentStock(draft.number(), warehouse, prefix);
}

}  // namespace

QString entryRefusal(const documents::DraftLines& draft, const DeliveryEntry& e) {
  if (draft.lineCount() == 0) return QStringLiteral("单据中没有业务发生，不能保存！");
  if (e.customerText.trimmed().isEmpty()) return QStringLiteral("请选择客户！");
  if (e.handlerText.isEmpty() || e.handlerSn.isEmpty()) return QStringLiteral("请选择经办人！");
  if (e.warehouseText.isEmpty() || e.warehouseSn.isEmpty()) return QStringLiteral("请选择仓库！");
  return {};
}

DeliverySavePrepared prepareDeliverySave(const documents::DraftLines& draft, const DeliveryEntry& e) {
  DeliverySavePrepared p;
  p.refusal = entryRefusal(draft, e);
  if (!p.refusal.isEmpty()) return p;
  const QString shortage = draftShortage(draft, e.warehouseSn);
  if (!shortage.isEmpty()) {
    if (!books::settingOn(QStringLiteral("cs_kc"))) {
      p.refusal = shortage;
      return p;
    }
    p.questions << shortage;
  }
  if (e.settlement == 1) {
    const QString q = prepaymentQuestion(e.customerSn, e.receivable - e.received);
    if (!q.isEmpty()) p.questions << q;
  }
  p.questions << documents::saveQuestion(checkOnSave(), QStringLiteral("销售退货查询"),
                                          QStringLiteral("销售单，可以在“待审核销\r\n\r\n售单"));
  return p;
}

void checkAfterSave(const docs::DocumentKind& k, const QString& number, const QString& date, int lines,
                    const std::function<docs::ActionResult()>& check, DeliverySaveResult& result) {
  if (!checkOnSave()) {
    writeLog(docs::DocumentKind::text(k.texts.savedLog) + number + QStringLiteral("，共") + QString::number(lines) +
             QStringLiteral("种商品"));
    return;
  }
  const QString precheck = approvalPrecheck(number, date);
  if (precheck != QLatin1String("ok")) {
    result.status = DeliverySaveResult::Status::CheckRefused;
    result.message = precheck;
    return;
  }
  // A check that refuses rolls back only itself: the document stays saved and pending.
  const docs::ActionResult r = check();
  result.status = r.posted() ? DeliverySaveResult::Status::Checked : DeliverySaveResult::Status::CheckRefused;
  result.message = r.posted() ? QString() : r.message;
}

DeliverySaveResult runDeliverySave(documents::DraftLines& draft, const DeliveryEntry& e, const QStringList& accepted) {
  const docs::DocumentKind& k = deliveryKind();
  const double received = storedReceived(e.received);
  const int lines = draft.lineCount();
  DeliverySaveResult result;
  books::StatementScope scope;
  Transaction tx(books::conn());
  const QString number = draft.ownNumber();
  // Settled at the amount received with the difference spread over the lines: the header's
  // receivable is what was received.
  const bool receivableIsReceived =
      e.settlement == 0 && books::setting(QStringLiteral("cs_xsjgts")) == QLatin1String("0");
  exec(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,gl_djh2,"
                      "ls_yhje,ls_fpno,ls_fpje,ls_yf,ls_bzf,ls_status,ls_checker,ls_chkrq,ls_crk,ls_jsfs,ls_kmmc,ls_th,"
                      "ls_hkje,ls_dhbz,ls_qk,ls_yffs,ht_sn,ls_dzl) "
                      "values (?,?,?,?,?,?,?,?,?,?,0,?,?,?,?,0,'','',1,?,?,0,0,0,1,?,?,?)"),
       {number, e.customerSn, e.warehouseSn,
        QString(draft.date() + QLatin1Char(' ') + platform::clock::now().toString(QStringLiteral("HH:mm"))),
        round8(receivableIsReceived ? received : e.receivable), received, e.handlerSn,
        sanitizeName(e.note.trimmed()).left(200), draft.operatorName(), e.sourceNumber.trimmed(), e.invoiceNo.trimmed(),
        round8(e.invoice), round8(e.freight), round8(e.packing), e.settlement, e.account, freightPayer(e), e.contractSn,
        round8(e.discount)});
  if (!e.contractSn.isEmpty()) linkContract(e.contractSn, e.customerSn, number);
  if (e.settlement == 0 && std::abs(e.receivable - received) >= 0.000001)
    settleSaleDiscount(number, received, e.receivable);

  checkAfterSave(k, number, draft.date(), lines, [&] { return checkDelivery(number, accepted); }, result);
  tx.commit();
  draft.adopt(number);
  result.number = number;
  return result;
}

QString storedPrepaymentQuestion(const QString& number) {
  if (!books::settingOn(QStringLiteral("cs_cs001"))) return {};
  books::Rows head = books::select(
      QStringLiteral("select kh_sn,ls_jsfs,ls_yfje,ls_sfje from jxc_lsxsd where gl_djh=? and ls_status=0 order by id limit 1"),
      {number});
  if (head.empty() || head.integer(0, 1) != 1) return {};
  return prepaymentQuestion(head.str(0, 0), head.num(0, 2) - head.num(0, 3));
}

docs::Prepared prepareDeliveryCheck(const QString& number) {
  docs::Prepared p = docs::prepareCheck(deliveryKind(), number);
  if (p.refused()) return p;
  const QString q = storedPrepaymentQuestion(number);
  if (!q.isEmpty()) p.questions << q;
  return p;
}

docs::ActionResult checkDelivery(const QString& number, const QStringList& accepted) {
  const QString q = storedPrepaymentQuestion(number);
  if (!q.isEmpty() && !accepted.contains(q)) {
    docs::ActionResult r;
    r.status = docs::ActionResult::Status::Unanswered;
    r.questions << q;
    return r;
  }
  return docs::runCheck(deliveryKind(), number, {accepted});
}

bool deletePendingDelivery(const QString& number) {
  const docs::DocumentKind& k = deliveryKind();
  books::StatementScope scope;
  Transaction tx(books::conn());
  books::Rows head = books::select(
      QStringLiteral("select coalesce(ht_sn,'') from jxc_lsxsd where gl_djh=? and ls_status=0"), {number});
  if (head.empty()) return false;
  exec(QStringLiteral("delete from jxc_lsxsd where gl_djh=? and ls_status=0"), {number});
  // The lines belong to the pending delivery only while no checked namesake holds the number.
  if (!books::exists(QStringLiteral("select id from jxc_lsxsd where gl_djh=? limit 1"), {number}))
    exec(QStringLiteral("delete from jxc_lsxssp where gl_djh=?"), {number});
  writeLog(docs::DocumentKind::text(k.texts.deletedLog) + number);
  for (int i = 0; i < head.size(); ++i)
    if (!head.str(i, 0).isEmpty()) deleteContract(head.str(i, 0));
  tx.commit();
  return true;
}

documents::LineDeletion deletePendingDeliveryLine(const QString& number, qlonglong lineId) {
  const docs::DocumentKind& k = deliveryKind();
  return documents::deletePendingLine(
      k, number, lineId, [&] { writeLog(docs::DocumentKind::text(k.texts.deletedByLinesLog) + number); });
}

QString wholeReturn(const QString& number, docs::DocTarget* target) {
  // A sale already returned in full is refused here too, not only when the return is saved.
  if (const QString refusal = wholeReturnRefusal(number); !refusal.isEmpty()) return refusal;
  books::Rows head = books::select(
      QStringLiteral("select ck_sn,kh_sn from jxc_lsxsd where gl_djh=? and ls_status=1 order by id limit 1"), {number});
  if (head.empty()) return QStringLiteral("单据") + number + QStringLiteral("不存在或未审核！");
  *target = {&docs::kind("XT"), number, head.str(0, 0), head.str(0, 1), docs::DocTarget::Page::Entry};
  return {};
}

}  // namespace sales
