/*
 * Applies the general order code in documents to purchase orders. purchaseOrderRules names the
 * columns, tables and messages, and the functions for saving, checking, header changes and
 * printing pass it on. They add what is particular here: the trade entry turned into a header, the
 * check's result as an OrderCheck, and the right to see cost prices. That right is read again at
 * each call, so template and print content follow the current login.
 */
#include "purchasing/orders.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/loginstate.h"
#include "documents/batchactions.h"
#include "documents/orderrules.h"
#include "documents/pendingdocs.h"
#include "purchasing/receiptprint.h"

namespace purchasing {

using books::scalar;

const docs::DocumentKind& orderKind() { return docs::kind("CD"); }

SavePrepared prepareOrderSave(const documents::DraftLines& draft, const documents::TradeEntry& entry) {
  return documents::prepareOrderSave(purchaseOrderRules(), documents::tradeEntryRefusal(orderKind(), draft, entry));
}

const documents::OrderRules& purchaseOrderRules() {
  // progress and lineReset name the line columns that track receiving; filledLines and
  // filledNumber lead to the receipt lines that name an order. importOrderBy needs the alias a in
  // the queries it sorts. progressRefusal has the same text as kOrderReceived in the header, so
  // change both together.
  static const documents::OrderRules rules{.kind = &orderKind(),
                                           .progress = "jh_rksl",
                                           .voidColumn = "j_qk",
                                           .lineReset = "jh_qxsl=0,jh_rksl=0",
                                           .filledLines = "jxc_jhsp",
                                           .filledNumber = "gl_djh2",
                                           .progressRefusal = "该订单已有进货记录，不能取消审核！",
                                           .voidQuestion = "单据作废后不能继续导入到采购进货，确认吗？",
                                           .importOrderBy = "a.gl_djh desc,a.id desc",
                                           .zeroColumns = "j_yhje,j_hkje,j_th"};
  return rules;
}

namespace {

OrderCheck orderCheckOf(const docs::ActionResult& a) {
  using S = docs::ActionResult::Status;
  OrderCheck r;
  // Any status other than Posted and AlreadyChecked becomes Vanished, so a status added to
  // ActionResult would end up there until it is mapped.
  r.status = a.status == S::Posted           ? OrderCheck::Status::Checked
             : a.status == S::AlreadyChecked ? OrderCheck::Status::AlreadyChecked
                                             : OrderCheck::Status::Vanished;
  r.message = a.message;
  return r;
}

}  // namespace

OrderSaveResult runOrderSave(documents::DraftLines& draft, const documents::TradeEntry& e) {
  // The date comes from the draft here, whereas changeOrderHeader takes it from the entry.
  return documents::runOrderSave(purchaseOrderRules(), draft, documents::savedOrderHeader(e, draft.date()));
}

OrderCheck checkOrder(const QString& number) { return orderCheckOf(documents::checkOrder(purchaseOrderRules(), number)); }

QString changeOrderHeader(const QString& number, const documents::TradeEntry& e) {
  return documents::changeOrderHeader(purchaseOrderRules(), number, documents::orderHeaderOf(e, e.due, documents::savedSettled(e.settled)), e.date, {},
                                      documents::savedAt);
}

QString orderTemplate() { return documents::orderTemplate(purchaseOrderRules(), loginState().canSeeCostPrice); }

bool prepareOrderEntryPrint(platform::report::Report& report, const QString& number, const documents::TradeEntry& entry) {
  QHash<QString, QString> vars = entryPrintVariables(number, entry);
  // insert replaces a value already under the same name, so these two win over what
  // entryPrintVariables supplied.
  vars.insert(QStringLiteral("ghsBh"), entry.partnerSn);
  // The phone is looked up by the handler's name and not by a code; of several users with that
  // name the lowest id is taken.
  vars.insert(QStringLiteral("uTele"),
              scalar(QStringLiteral("select u_tele from jxc_user where u_name=? order by id limit 1"), {entry.handlerText}));
  return documents::prepareOrderEntryPrint(purchaseOrderRules(), report, loginState().canSeeCostPrice, number, vars);
}

// A stored order is printed from its number alone, so no entry variables are passed.
bool prepareOrderStoredPrint(platform::report::Report& report, const QString& number) {
  return documents::prepareOrderStoredPrint(purchaseOrderRules(), report, loginState().canSeeCostPrice, number);
}

}  // namespace purchasing
