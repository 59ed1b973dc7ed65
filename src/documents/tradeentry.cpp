/*
 * The save of a trading document runs here as one transaction: the names it uses are confirmed, a
 * number is settled, the caller's callback writes the header, and the document is then checked if
 * saving means checking. tradeEntryRefusal is separate and looks only at the entry and its line
 * count, while refuseVanishedNames reads the stored records inside the save. A check that refuses
 * or has a question leaves the saved document pending, and an exception undoes the save. The other
 * functions derive header values, delete pending documents and hand checked ones over to another
 * screen.
 */
#include "documents/tradeentry.h"

#include "core/balances.h"
#include "core/bookssql.h"
#include "core/errors.h"
#include "core/loginstate.h"
#include "core/oplog.h"
#include "core/rounding.h"
#include "documents/draftlines.h"
#include "documents/pendingdocs.h"
#include "db/database.h"
#include "platform/clock.h"

namespace documents {

// Returns the first refusal that applies, so a document without lines reports that even when the
// partner is missing too. The settings are read again even when nothing is refused.
EntryRefusal tradeEntryRefusal(const docs::DocumentKind& kind, const DraftLines& draft, const TradeEntry& e) {
  // The save's questions (a shortage negative stock allows) follow the settings as stored.
  EntryRefusal r{.settingsReread = followStoredSettings()};
  if (draft.lineCount() == 0)
    r.refusal = QStringLiteral("单据中没有业务发生，不能保存！");
  else if (e.partnerText.trimmed().isEmpty())
    r.refusal = kind.partner == docs::PartnerKind::Customer ? QStringLiteral("请选择客户！") : QStringLiteral("请选择供货商！");
  else if (e.handlerText.isEmpty() || e.handlerSn.isEmpty())
    r.refusal = QStringLiteral("请选择经办人！");
  else if (e.warehouseText.isEmpty() || e.warehouseSn.isEmpty())
    r.refusal = QStringLiteral("请选择仓库！");
  return r;
}

// Must run inside the save's transaction, so that the answer and the header written afterwards
// belong together. Names are reported in the order partner, warehouse, handler, and only the first
// missing one is thrown.
void refuseVanishedNames(docs::PartnerKind partner, const QString& partnerSn, const QString& warehouseSn,
                         const QString& handlerSn) {
  struct Named {
    const QString& sn;
    const char* table;
    const char* column;
    const char* gone;
  };
  // A kind without such a partner gets an empty table name, which leaves the partner out of the
  // query below. A second warehouse is looked up in the same table as the first, under its own
  // code.
  const char* partnerTable = partner == docs::PartnerKind::Customer   ? "jxc_khxx"
                             : partner == docs::PartnerKind::Supplier ? "jxc_ghsxx"
                             : partner == docs::PartnerKind::Department ? "jxc_dept"
                             : partner == docs::PartnerKind::SecondWarehouse ? "jxc_ckxx"
                                                                           : "";
  const char* partnerColumn = partner == docs::PartnerKind::Customer   ? "kh_sn"
                              : partner == docs::PartnerKind::Supplier ? "ghs_sn"
                              : partner == docs::PartnerKind::Department ? "de_sn"
                                                                         : "ck_sn";
  const char* partnerGone = partner == docs::PartnerKind::Department        ? "该部门已被其他用户删除，单据未能保存！"
                            : partner == docs::PartnerKind::SecondWarehouse ? "该仓库已被其他用户删除，单据未能保存！"
                                                                            : "该往来单位已被其他用户删除，单据未能保存！";
  const Named named[] = {{partnerSn, partnerTable, partnerColumn, partnerGone},
                         {warehouseSn, "jxc_ckxx", "ck_sn", "该仓库已被其他用户删除，单据未能保存！"},
                         {handlerSn, "jxc_user", "u_sn", "该员工已被其他用户删除，单据未能保存！"}};
  // One statement for the three: a save runs under the writer lock, where each round trip counts.
  QStringList reads;
  QVariantList params;
  // Points into `named` and grows in step with `reads`, so result column i belongs to asked[i].
  // With no partner code, column 0 is the warehouse and column 1 the handler; indexing `named`
  // directly would blame the wrong one.
  std::vector<const Named*> asked;
  for (const Named& n : named) {
    if (n.sn.isEmpty() || !*n.table) continue;
    reads << QStringLiteral("(select count(*) from %1 where %2=?)").arg(QLatin1String(n.table), QLatin1String(n.column));
    params << n.sn;
    asked.push_back(&n);
  }
  if (asked.empty()) return;
  const books::Rows found = books::select(QStringLiteral("select ") + reads.join(QLatin1Char(',')), params);
  for (int i = 0; i < int(asked.size()); ++i)
    if (found.integer(0, i) == 0) throw CoreError(QString::fromUtf8(asked[i]->gone));
}

// Without a positive freight or packing amount nobody is named, whatever wePayFreight says, as
// that flag is true by default.
QString freightPayer(const TradeEntry& e) {
  if (e.freight <= 0 && e.packing <= 0) return {};
  return e.wePayFreight ? QStringLiteral("我方付运费") : QStringLiteral("对方付运费");
}

double savedSettled(double settled) {
  return books::roundLineTotal(settled);
}

// Any other settlement answers false without reading the setting.
bool dueIsSettled(const TradeEntry& e) {
  return e.settlement == 0 && books::setting(QStringLiteral("cs_xsjgts")) == QLatin1String("0");
}

// `day` must be the date alone, because the time is appended to whatever it holds. A back-dated
// document keeps its own day, with the clock time of the save.
QString savedAt(const QString& day) {
  return day + QLatin1Char(' ') + platform::clock::now().toString(QStringLiteral("HH:mm"));
}

// Only copies and trims the source number; the save time stays at its default and the note keeps
// its spaces. savedOrderHeader sets both for a save.
OrderHeaderValues orderHeaderOf(const TradeEntry& e, double due, double paid) {
  return {.partner = e.partnerSn,
          .warehouse = e.warehouseSn,
          .handler = e.handlerSn,
          .due = due,
          .paid = paid,
          .note = e.note,
          .account = e.account,
          .sourceNumber = e.sourceNumber.trimmed(),
          .settlement = e.settlement};
}

OrderHeaderValues savedOrderHeader(const TradeEntry& e, const QString& day) {
  const double paid = savedSettled(e.settled);
  // With a due amount of 100.50 and 100 paid, the header stores 100 as due when dueIsSettled,
  // otherwise 100.50. The rounded payment is used for both, so the two fields are then equal.
  OrderHeaderValues h = orderHeaderOf(e, dueIsSettled(e) ? paid : e.due, paid);
  h.savedAt = savedAt(day);
  h.note = e.note.trimmed();
  return h;
}

void checkAfterSave(const docs::DocumentKind& k, const QString& number, const QString& date, int lines,
                    const std::function<docs::ActionResult()>& check, SaveResult& result) {
  // The status is left as the caller passed it, which is Saved for a new SaveResult. The saved log
  // line is written on this path only.
  if (!checksOnSave(k)) {
    writeLog(docs::DocumentKind::text(k.texts.savedLog) + number + QStringLiteral("，共") + QString::number(lines) +
             QStringLiteral("种商品"));
    return;
  }
  // Any answer other than "ok" is itself the message for the user, and `check` is then not run.
  const QString precheck = approvalPrecheck(number, date);
  if (precheck != QLatin1String("ok")) {
    result.status = SaveResult::Status::CheckRefused;
    result.message = precheck;
    return;
  }
  // The check runs inside the save's transaction: a refusal rolls back only the check, so
  // the document stays saved and pending; a failure rolls back the save too.
  const docs::ActionResult r = check();
  // Copied before the outcome is looked at, so a refused or unanswered check reports it as well.
  result.settingsReread = r.settingsReread;
  if (r.status == docs::ActionResult::Status::Unanswered) {
    result.status = SaveResult::Status::CheckAsks;
    return;
  }
  result.status = r.posted() ? SaveResult::Status::Checked : SaveResult::Status::CheckRefused;
  result.message = r.posted() ? QString() : r.message;
}

// `write` and `check` both get the number settled here and must use it, not the draft's, which may
// still be the old one. Neither may commit, since they run inside this transaction.
SaveResult saveTradeDocument(const docs::DocumentKind& k, DraftLines& draft, const TradeEntry& entry,
                             const std::function<void(const QString& number)>& write,
                             const std::function<docs::ActionResult(const QString& number)>& check) {
  const int lines = draft.lineCount();
  SaveResult result;
  books::StatementScope scope;
  Transaction tx(books::conn());
  // Comes first, so a vanished name throws before the lines are moved to another number or a
  // header is written.
  refuseVanishedNames(k.partner, entry.partnerSn, entry.warehouseSn, entry.handlerSn);
  const QString number = draft.numberToSave();
  write(number);
  checkAfterSave(k, number, draft.date(), lines, [&] { return check(number); }, result);
  tx.commit();
  // Only after the commit: if anything above throws, the lines are back under the old number and
  // the draft still points to it.
  draft.adopt(number);
  result.number = number;
  return result;
}

void checkAfterSave(const docs::DocumentKind& k, const QString& number, const QString& date, int lines,
                    const QStringList& accepted, SaveResult& result) {
  checkAfterSave(k, number, date, lines, [&] { return checkAnswered(k, number, accepted); }, result);
}

namespace {

// The check's result with the settings read again by its prepare `p` as well as by its run.
docs::ActionResult withPrepared(docs::ActionResult r, const docs::Prepared& p) {
  r.settingsReread = r.settingsReread || p.settingsReread;
  return r;
}

}  // namespace

// The prepare alone decides whether to go on: a refusal or a question returns before runCheck, so
// nothing is posted. The questions travel in the result for the screen to ask.
docs::ActionResult checkUnlessItAsks(const docs::DocumentKind& kind, const QString& number) {
  const docs::Prepared p = docs::prepareCheck(kind, number);
  if (p.refused()) return withPrepared(docs::ActionResult::refused(p.refusal), p);
  if (!p.questions.isEmpty()) {
    docs::ActionResult asks;
    asks.status = docs::ActionResult::Status::Unanswered;
    asks.questions = p.questions;
    return withPrepared(asks, p);
  }
  return withPrepared(docs::runCheck(kind, number), p);
}

// Questions are matched by their exact text. If the check asks A and B and only A was accepted,
// the refusal's message is B; an accepted text that is not asked has no effect.
docs::ActionResult checkAnswered(const docs::DocumentKind& k, const QString& number, const QStringList& accepted) {
  const docs::Prepared p = docs::prepareCheck(k, number);
  if (p.refused()) return withPrepared(docs::ActionResult::refused(p.refusal), p);
  QStringList unanswered;
  for (const QString& q : p.questions)
    if (!accepted.contains(q)) unanswered << q;
  if (!unanswered.isEmpty())
    return withPrepared(docs::ActionResult::refused(unanswered.join(QStringLiteral("\r\n\r\n"))), p);
  // The accepted questions go along to the run, which thus knows what was agreed to.
  return withPrepared(docs::runCheck(k, number, {accepted}), p);
}

documents::PendingChange deletePendingTrade(const docs::DocumentKind& k, const QString& number) {
  const QString h = k.header();
  // Shared by the read and the delete so both hit the same headers; the status condition spares a
  // checked document with the same number.
  const QString pending = QStringLiteral(" where gl_djh=? and ") + k.status() + QStringLiteral("=0");
  books::StatementScope scope;
  Transaction tx(books::conn());
  if (auto refused = pendingRefusal(k, number)) return PendingChange::refusedWith(refused);
  // Read before the delete, because the contract's number is stored only in the header that is
  // about to go.
  const books::Rows head = books::select(QStringLiteral("select coalesce(ht_sn,'') from ") + h + pending, {number});
  books::exec(QStringLiteral("delete from ") + h + pending, {number});
  // The lines belong to the pending document only while no checked namesake holds the number.
  if (!books::exists(QStringLiteral("select id from ") + h + QStringLiteral(" where gl_djh=? limit 1"), {number}))
    books::exec(QStringLiteral("delete from ") + k.lines() + QStringLiteral(" where gl_djh=?"), {number});
  writeLog(docs::DocumentKind::text(k.texts.deletedLog) + number);
  // Several pending headers may share the number, so each one's contract is deleted; a header
  // without a contract is skipped.
  for (int i = 0; i < head.size(); ++i)
    if (!head.str(i, 0).isEmpty()) deleteContract(head.str(i, 0));
  tx.commit();
  return PendingChange::done();
}

// The log is written from a callback, so it belongs to the deletion that deletePendingLine carries
// out.
LineDeletion deletePendingTradeLine(const docs::DocumentKind& k, const QString& number, qlonglong lineId) {
  return deletePendingLine(k, number, lineId, [&] {
    if (*k.texts.deletedByLinesLog) writeLog(docs::DocumentKind::text(k.texts.deletedByLinesLog) + number);
  });
}

// `target` must not be null and is left untouched on a refusal, so callers have to test the
// returned text before using it. Should several checked headers share the number, the one with the
// lowest id is taken.
QString handOverChecked(const docs::DocumentKind& k, const QString& number, const char* toPrefix,
                        docs::DocTarget* target) {
  const books::Rows head = books::select(QStringLiteral("select ck_sn,") + k.partnerCol() + QStringLiteral(" from ") +
                                             k.header() + QStringLiteral(" where gl_djh=? and ") + k.status() +
                                             QStringLiteral("=1 order by id limit 1"),
                                         {number});
  if (head.empty()) return QStringLiteral("单据") + number + QStringLiteral("不存在或未审核！");
  *target = {&docs::kind(toPrefix), number, head.str(0, 0), head.str(0, 1), docs::DocTarget::Page::Entry};
  return {};
}

}  // namespace documents
