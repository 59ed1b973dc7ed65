#include "purchasing/pendingheader.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/closedbooks.h"
#include "core/errors.h"
#include "core/loginstate.h"
#include "core/oplog.h"
#include "core/rounding.h"
#include "core/stockcheck.h"
#include "db/database.h"
#include "documents/draftlines.h"
#include "documents/headerchange.h"
#include "purchasing/returns.h"

namespace purchasing {

namespace {

// The refusal that holds whatever the operator answers; "" when none.
QString refusalOf(const QString& number, const documents::TradeEntry& h) {
  if (h.handlerSn.isEmpty()) return documents::kChooseHandler;
  if (auto refused = documents::pendingRefusal(returnKind(), number)) return *refused;
  // Every returned goods must have a stock row in the warehouse it leaves.
  const books::Rows missing = books::select(
      QStringLiteral("select s.g_sn from jxc_thsp s where s.gl_djh=? and not exists "
                     "(select 1 from jxc_kcsp k where k.g_sn=s.g_sn and k.ck_sn=?) order by s.id limit 1"),
      {number, h.warehouseSn});
  if (!missing.empty())
    return QStringLiteral("当前仓库中不存在商品：“") + missing.str(0, 0) + QStringLiteral("”，不能更换仓库！");
  return {};
}

}  // namespace

ReturnHeaderCheck prepareReturnHeaderChange(const QString& number, const documents::TradeEntry& h) {
  ReturnHeaderCheck check;
  check.refusal = books::closing::closedRefusal(h.date, books::closing::Action::Change);
  if (!check.refusal.isEmpty()) return check;
  check.refusal = refusalOf(number, h);
  if (!check.refusal.isEmpty()) return check;
  const QString shortage = stockShortageUnlessFifo(number, h.warehouseSn, QStringLiteral("CT"));
  if (shortage.isEmpty()) return check;
  (books::negativeStockAllowed() ? check.question : check.refusal) = shortage;
  return check;
}

QString changeReturnHeader(const QString& number, const documents::TradeEntry& h) {
  const docs::DocumentKind& k = returnKind();
  books::StatementScope scope;
  Transaction tx(books::conn());
  books::closing::refuseClosed(h.date, books::closing::Action::Change);
  if (const QString refusal = refusalOf(number, h); !refusal.isEmpty()) throw CoreError(refusal);
  // The shortage is asked before; without negative stock it refuses here too.
  if (!books::negativeStockAllowed()) {
    const QString shortage = stockShortageUnlessFifo(number, h.warehouseSn, QStringLiteral("CT"));
    if (!shortage.isEmpty()) throw CoreError(shortage);
  }
  const books::Rows head =
      books::select(QStringLiteral("select id,th_thrq from jxc_thd where gl_djh=? order by id"), {number});
  const QString storedAt = head.str(0, 1);
  QString target = number;
  QString savedAt = storedAt;
  if (h.date.left(10) != storedAt.left(10)) {
    target = documents::DraftLines::freeNumber(k, h.date);
    savedAt = documents::savedAt(h.date.left(10));
  }
  books::exec(QStringLiteral("update jxc_thd set gl_djh=?,ghs_sn=?,ck_sn=?,u_sn=?,th_thrq=?,th_fpno=?,th_fpje=?,"
                             "th_note=?,th_yfje=?,th_sfje=?,th_jsfs=?,th_kmmc=? where id=?"),
              {target, h.partnerSn, h.warehouseSn, h.handlerSn, savedAt, h.invoiceNo.trimmed(), round8(-h.invoice),
               sanitizeName(h.note.trimmed()).left(200), round8(-h.due), round8(-h.settled), h.settlement, h.account,
               head.integer(0, 0)});
  if (target != number) books::exec(QStringLiteral("update jxc_thsp set gl_djh=? where gl_djh=?"), {target, number});
  tx.commit();
  return target;
}

QList<documents::KeyedItem> headerWarehouses() {
  const LoginState& login = loginState();
  const bool bound = books::setting(QStringLiteral("cs_cgyh")) == QLatin1String("1") &&
                     login.roleSn != QLatin1String("100001");
  const books::Rows r =
      bound ? books::select(QStringLiteral("select ck_sn,ck_name from jxc_ckxx where ck_asn like ? escape '\\' order by ck_sn"),
                            {likeContaining(login.operatorSn)})
            : books::select(QStringLiteral("select ck_sn,ck_name from jxc_ckxx order by ck_sn"));
  QList<documents::KeyedItem> items;
  for (int i = 0; i < r.size(); ++i) items.append({r.str(i, 0), r.str(i, 1)});
  return items;
}

QString changeReceiptHeader(const QString& number, const documents::TradeEntry& entry) {
  if (entry.handlerSn.isEmpty()) throw CoreError(documents::kChooseHandler);
  books::StatementScope scope;
  Transaction tx(books::conn());
  if (auto refused = documents::pendingRefusal(receiptKind(), number)) throw CoreError(*refused);
  const QString target = changePendingHeader(number, entry);
  tx.commit();
  return target;
}

}  // namespace purchasing
