/*
 * Carries a document's cancel through two passes of the same routine. The prepare pass collects
 * the questions, and commit returns before it writes; the run pass holds each question against the
 * accepted answers, then writes in one transaction. Session keeps the refusal, the questions and
 * the outcome flags, from which prepared() and result() answer. A routine reads the header first,
 * tests shortages next and commits last, its body using the free functions below to take back
 * stock, ledger and money rows. The functions that delete money rows recompute the running
 * balances after the delete.
 */
#include "core/cancelframe.h"

#include <QHash>
#include <QSet>
#include <stdexcept>

#include "core/balances.h"
#include "core/bookslinks.h"
#include "core/closedbooks.h"
#include "core/errors.h"
#include "core/fifo.h"
#include "core/fifoowed.h"
#include "core/goodsledger.h"
#include "core/loginstate.h"
#include "core/oplog.h"
#include "core/postingrows.h"
#include "core/rights.h"
#include "core/rounding.h"
#include "core/stockstep.h"
#include "db/database.h"
#include "platform/numbers.h"

namespace books::cancel {

QString standardQuestion(const QString& number) {
  return QStringLiteral("您的操作将取消当前选中的已审核单据：") + number + QStringLiteral("，确认吗？");
}

Session::Session(const docs::DocumentKind& kind, const QString& number, Mode mode, const docs::Answers& answers)
    : kind_(kind), number_(number), mode_(mode), answers_(answers) {}

// Returns false so that a test can end with `return refuse(...)`. A later refusal replaces the
// text of an earlier one.
bool Session::refuse(const QString& text) {
  refusal_ = text;
  return false;
}

// Prepared, a question is noted and taken as "Yes" so that the steps after it are seen too.
// Run, it must be one the operator accepted.
bool Session::ask(const QString& question) {
  if (mode_ == Mode::Prepare) {
    questions_ << question;
    return true;
  }
  // The whole text is compared, so a question whose wording has changed since it was prepared, say
  // by another quantity in it, does not count as accepted and goes back to the operator.
  if (answers_.accepted.contains(question)) return true;
  questions_ << question;
  unanswered_ = true;
  return false;
}

bool Session::rightGranted() {
  if (hasPermission(QString::fromLatin1(kind_.rights.module), kind_.rights.cancel)) return true;
  return refuse(QStringLiteral("您没有取消审核") + kind_.nameText() + QStringLiteral("的权限！"));
}

namespace {
QString notCheckedRefusal(const QString& number) {
  return QStringLiteral("单据") + number + QStringLiteral("未审核或已不存在，不能取消审核！");
}

// An empty name or a column the table lacks gives empty text, so one header reader serves kinds
// with different columns. The row must exist, since row 0 is read without a test.
QString columnOf(const Rows& r, const QString& name) {
  if (name.isEmpty() || !r.names().contains(name.toLower())) return {};
  return r.str(0, name.toLower());
}
}  // namespace

CheckedHeader Session::readCheckedHeader() {
  CheckedHeader h;
  // Should several checked rows share the number, the one with the smallest id is taken.
  h.row = firstRow(QStringLiteral("select * from ") + kind_.header() + QStringLiteral(" where ") + kind_.status() +
                       QStringLiteral("=1 and gl_djh=? order by id"),
                   {number_});
  if (h.row.empty()) {
    refuse(notCheckedRefusal(number_));
    return h;
  }
  h.date = columnOf(h.row, kind_.date());
  // A document on or before the books' closing date stays as the settlement carried it.
  if (const QString closed = books::closing::closedRefusal(h.date, books::closing::Action::Cancel); !closed.isEmpty()) {
    // The row and the date are already filled here while `found` stays false, so callers must test
    // `found` and not whether the row is empty.
    refuse(closed);
    return h;
  }
  h.found = true;
  h.warehouse = columnOf(h.row, QStringLiteral("ck_sn"));
  h.partner = columnOf(h.row, kind_.partnerCol());
  h.checker = columnOf(h.row, kind_.checker());
  h.handler = columnOf(h.row, QStringLiteral("u_sn"));
  return h;
}

// One of three is enough: the administrator role, the operator's own check, or the right to cancel
// what this checker checked.
bool Session::checkerAllows(const QString& checker) {
  const LoginState& s = loginState();
  const QString module = QString::fromLatin1(kind_.rights.module);
  if (s.roleSn == kAdministratorRole || checker == s.operatorName ||
      operatorHasPermission(module, kind_.rights.checkerCancel, checker))
    return true;
  return refuse(QStringLiteral("单据：") + number_ + QStringLiteral("，的审核人：") + checker +
                QStringLiteral("\r\n\r\n") + QStringLiteral("不允许其他人取消审核！"));
}

// The checker rule, the hook and the question follow in this order, and each is skipped once
// `found` is false, so the operator is not asked to confirm a cancel already refused. The other
// fields stay filled after a refusal.
CheckedHeader Session::confirmedHeader() {
  CheckedHeader h = readCheckedHeader();
  if (h.found && kind_.cancelTestsChecker && !checkerAllows(h.checker)) h.found = false;
  if (h.found && !hookAllows()) h.found = false;
  if (h.found && !confirmed()) h.found = false;
  return h;
}

CheckedHeader Session::grantedHeader() {
  if (!rightGranted()) return {};
  return confirmedHeader();
}

// Here the hook comes before the header is read, and neither the checker rule nor the confirmation
// is applied; a routine that needs them calls checkerAllows and confirmed itself.
CheckedHeader Session::hookedHeader() {
  if (!rightGranted() || !hookAllows()) return {};
  return readCheckedHeader();
}

// Only the exact answer "ok" lets the cancel go on; any other text becomes the refusal shown to
// the operator.
bool Session::hookAllows() {
  const QString answer = unapprovalPrecheck(number_);
  if (answer == QLatin1String("ok")) return true;
  return refuse(answer);
}

bool Session::confirmed() {
  if (answers_.batch) return true;
  // The kind's own question has its %1 replaced by the number; a kind with an empty one gets the
  // standard wording. The prepare and run passes must build the same text, or ask() will not find
  // it among the accepted answers.
  const QString question = *kind_.cancelQuestion
                               ? QString::fromUtf8(kind_.cancelQuestion).replace(QLatin1String("%1"), number_)
                               : standardQuestion(number_);
  return ask(question);
}

// An empty message means no shortage. Otherwise the negative-stock setting decides whether the
// message is a question the operator may accept or a final refusal.
bool Session::shortagePasses(const QString& message) {
  if (message.isEmpty()) return true;
  if (negativeStockAllowed()) return ask(message);
  return refuse(message);
}

bool Session::passes(const QString& refusal) {
  if (refusal.isEmpty()) return true;
  return refuse(refusal);
}

namespace {
// Under FIFO, what the document's batches covered of pieces owed would be owed again: the
// stock below zero (coveredOwedMessage); "" under the moving average.
QString coveredOwedShortage(const QString& number) {
  return fifoCosting() ? coveredOwedMessage(number) : QString();
}
}  // namespace

void Session::commit(const std::function<void()>& body) {
  // Every kind whose check made batches asks it last, after its own steps, and repeats it
  // inside the transaction.
  const QString covered = coveredOwedShortage(number_);
  if (!shortagePasses(covered)) return;
  // The prepare pass leaves only here, after the shortage was put, so that this question is listed
  // with the earlier ones.
  if (mode_ == Mode::Prepare) return;
  StatementScope scope;
  try {
    // A deadlock or serialisation failure rolls everything back; the writing steps are run
    // again from the start (they keep no state outside the transaction).
    retryTransient(conn(), [&] {
      // Made inside the retried function so that each attempt has a transaction of its own.
      Transaction tx(conn());
      // The shortage is computed again because stock may have moved between the question and the
      // transaction.
      repeatShortage(covered, coveredOwedShortage(number_));
      body();
      tx.commit();
    });
  } catch (const CoreError& e) {
    // A CoreError thrown by a guard or by the body leaves the transaction uncommitted and becomes
    // the refusal text. Exceptions of other types pass on to the caller.
    refuse(e.message());
    return;
  }
  committed_ = true;
}

// The guards run before the first write, and the log line is written with the rest inside the
// transaction.
void Session::commitCancel(const std::function<void()>& body, const std::function<void()>& guards) {
  commit([&] {
    requireChecked();
    if (guards) guards();
    // This has to come before the body: once markUnchecked has set the document's status to 0, the
    // same delete would take the document itself.
    deleteUncheckedNamesakes();
    writeCancelLog();
    body();
  });
}

// Repeats the tests of readCheckedHeader inside the transaction, throwing instead of setting a
// refusal: another operator may have cancelled the document, or the closing date may have moved,
// since the header was read.
void Session::requireChecked() const {
  const Rows checked = select(QStringLiteral("select ") + kind_.date() + QStringLiteral(" from ") + kind_.header() +
                                  QStringLiteral(" where ") + kind_.status() + QStringLiteral("=1 and gl_djh=? limit 1"),
                              {number_});
  if (checked.empty()) throw CoreError(notCheckedRefusal(number_));
  books::closing::refuseClosed(checked.str(0, 0), books::closing::Action::Cancel);
}

void Session::deleteUncheckedNamesakes() const {
  books::write(QStringLiteral("delete from ") + kind_.header() + QStringLiteral(" where ") + kind_.status() +
                   QStringLiteral("=0 and gl_djh=?"),
               {number_});
}

// `extra` holds further assignments without a closing comma: "a=0" gives "set a=0,<status>=0,...".
// It may hold no placeholder, as the number is the only bound value and would be taken for it.
void Session::markUnchecked(const QString& extra) const {
  books::write(QStringLiteral("update ") + kind_.header() + QStringLiteral(" set ") +
                   (extra.isEmpty() ? QString() : extra + ',') + kind_.status() + QStringLiteral("=0,") +
                   kind_.checkDate() + QStringLiteral("='',") + kind_.checker() + QStringLiteral("='' where gl_djh=?"),
               {number_});
}

void Session::writeCancelLog() const { writeLog(QString::fromUtf8(kind_.logCancel) + number_); }

docs::Prepared Session::prepared() const { return docs::Prepared{questions_, refusal_}; }

// The order of the tests matters: an unanswered question goes before a refusal, so that the caller
// can ask it and run again. A run that neither committed nor left a question counts as refused,
// even with an empty text.
docs::ActionResult Session::result() const {
  docs::ActionResult r;
  if (committed_) {
    r.status = docs::ActionResult::Status::Cancelled;
  } else if (unanswered_) {
    r.status = docs::ActionResult::Status::Unanswered;
    r.questions = questions_;
  } else {
    r.status = docs::ActionResult::Status::Refused;
    r.message = refusal_;
  }
  return r;
}

// A shortage found now passes only if one was already known before the transaction and negative
// stock is allowed. Its text may differ from the one asked about: asked "A" and now "B" passes,
// asked "" and now "B" throws.
void repeatShortage(const QString& asked, const QString& now) {
  if (now.isEmpty()) return;
  if (asked.isEmpty() || !negativeStockAllowed()) throw CoreError(now);
}

void repeatGuard(const QString& refusal) {
  if (!refusal.isEmpty()) throw CoreError(refusal);
}

Rows firstRow(const QString& sql, const QVariantList& params) {
  Rows r = select(sql, params);
  r.keepFirst(1);
  return r;
}

// Changes the caller's movement as well: atHand becomes 0 once the line is reopened, while a
// movement without a link keeps its value and writes nothing.
void reopenReturnedLine(stock::Movement& m, const ReturnedSource& source) {
  if (m.link == 0) return;
  books::write(QStringLiteral("update ") + QLatin1String(source.lines) + QStringLiteral(" set ") +
                   QLatin1String(source.prefix) + QStringLiteral("qxsl=0 where id2=?"),
               {m.link});
  m.atHand = 0.0;
}

// Call it after reopenReturnedLine, because the closed quantity (qxsl) counts in the test below.
// With sl 10, done 6 and qxsl 4, 10 > 10 fails and the document stays closed; with qxsl set to 0,
// 10 > 6 clears its open flag column.
void reopenReturnedDocument(const QString& number, qlonglong lastLink, const ReturnedSource& source) {
  if (lastLink == 0) return;
  const QString lines = QLatin1String(source.lines), prefix = QLatin1String(source.prefix);
  // The links are wiped from the cancelled document's lines here, so the caller must have read
  // `lastLink` beforehand.
  books::write(
      QStringLiteral("update ") + QLatin1String(source.returnLines) + QStringLiteral(" set id2=0 where gl_djh=?"),
      {number});
  books::write(
      QStringLiteral("update ") + QLatin1String(source.returnHeader) + QStringLiteral(" set th_note='' where gl_djh=?"),
      {number});
  // One link is enough to find the returned document; its number then stands for all its lines in
  // the test that follows.
  const QString returned =
      scalar(QStringLiteral("select gl_djh from ") + lines + QStringLiteral(" where id2=? order by id limit 1"), {lastLink});
  if (!returned.isEmpty() &&
      exists(QStringLiteral("select id from ") + lines + QStringLiteral(" where ") + prefix +
                 QStringLiteral("sl>coalesce(") + QLatin1String(source.done) + QStringLiteral(",0)+coalesce(") + prefix +
                 QStringLiteral("qxsl,0) and gl_djh=? order by id limit 1"),
             {returned}))
    books::write(QStringLiteral("update ") + QLatin1String(source.header) + QStringLiteral(" set ") +
                     QLatin1String(source.openFlag) + QStringLiteral("=0 where gl_djh=?"),
                 {returned});
}

// The counter stops at 0: 1 becomes 0, while 0 or null is left as it is. `column` goes into the
// SQL as text and must be a plain column name.
void takeBackUsage(const QString& column, const QString& staff) {
  books::write(QStringLiteral("update jxc_user set ") + column + QStringLiteral("=coalesce(") + column +
                   QStringLiteral(",0)-1 where u_sn=? and coalesce(") + column + QStringLiteral(",0)>0"),
               {staff});
}

void addStock(const QString& goods, const QString& warehouse, double atHand, double book, double sold) {
  if (goods == kBalancingGoods) return;
  addToStockRow(goods, warehouse, atHand, book, sold, 0);
}

// Unlike in markUnchecked, `extra` follows the first assignment and must begin with a comma. It
// may hold no placeholder, which would shift the bound goods number.
void addGoodsStock(const QString& goods, double quantity, const QString& extra) {
  books::write(QStringLiteral("update jxc_goods set g_kc=") + sqlRound(QStringLiteral("coalesce(g_kc,0)+?"), 8) +
                   extra + QStringLiteral(" where g_sn=?"),
               {round8(quantity), goods});
}

// The quantity and amount are signed and a null sum counts as 0. Only an existing row is updated;
// a month without a row for the warehouse gets none.
void addMonthSummary(const QString& month, const QString& warehouse, double quantity, double amount) {
  books::write(QStringLiteral("update jxc_kcjs set js_sl=") + sqlRound(QStringLiteral("coalesce(js_sl,0)+?"), 8) +
                   QStringLiteral(",js_zje=") + sqlRound(QStringLiteral("coalesce(js_zje,0)+?"), 8) +
                   QStringLiteral(" where js_rq=? and ck_sn=?"),
               {round8(quantity), round8(amount), month, warehouse});
}

// Only an average below zero gives way to `price`: a result of -1 with price 12.5 stores 12.5,
// while an empty result stores 0.
void refreshGoodsAverage(const QString& goods, double price) {
  const QString v = scalar(QStringLiteral("select ") + goodsAverageCostSql(QStringLiteral("?"), QStringLiteral("-1")),
                           {goods});
  double avg = v.isEmpty() ? 0.0 : v.toDouble();
  if (avg < 0) avg = price;
  books::write(QStringLiteral("update jxc_goods set g_pjjj=? where g_sn=?"), {round8(avg), goods});
}

void LedgerWalks::note(const QString& goods, const QString& warehouse, const QString& date, const QString& flag) {
  if (goods == kBalancingGoods) return;
  // One entry is kept for each goods and warehouse, from the earliest date noted, so that run()
  // walks the pair once and still covers each noted change: the 5th and then the 2nd leave one
  // walk from the 2nd. Dates are compared as text and must share one sortable form.
  for (Entry& e : entries_) {
    if (e.goods != goods || e.warehouse != warehouse) continue;
    if (date < e.date) e.date = date;
    // A flag whose movement rule has a cost code displaces one without; between two of the same
    // sort the first noted stays.
    if (!movementRule(e.flag).costCode && movementRule(flag).costCode) e.flag = flag;
    return;
  }
  entries_.push_back(Entry{goods, warehouse, date, flag});
}

// To be called once the document's rows have been changed, since a walk before that would work on
// the old ledger.
void LedgerWalks::run() const {
  for (const Entry& e : entries_) recalcMovingAverageFrom(e.goods, e.warehouse, e.date, e.flag, 0);
}

// Goods noted for several warehouses appear once for each of them.
QStringList LedgerWalks::goods() const {
  QStringList out;
  for (const Entry& e : entries_) out << e.goods;
  return out;
}

// Goods noted again keep one entry, and the price noted last is the one used.
void AverageRefreshes::note(const QString& goods, double price) {
  for (auto& e : entries_)
    if (e.first == goods) {
      e.second = price;
      return;
    }
  entries_.emplace_back(goods, price);
}

void AverageRefreshes::run() const {
  for (const auto& e : entries_) refreshGoodsAverage(e.first, e.second);
}

// The accounts and their earliest dates are read before the delete, for afterwards nothing tells
// which journals the document had touched. Recomputing from the earliest date reaches each later
// balance of the account.
void deleteCashRows(const QString& number) {
  Rows accounts = select(QStringLiteral("select xj_kmmc,min(xj_rq) from jxc_xjyh where gl_djh=? group by xj_kmmc "
                                        "order by xj_kmmc"),
                         {number});
  books::write(QStringLiteral("delete from jxc_xjyh where gl_djh=?"), {number});
  for (int i = 0; i < accounts.size(); ++i) recalcAccountBalance(accounts.str(i, 0), accounts.str(i, 1));
}

namespace {

// Rows of the partner ledger about to be deleted: the partners and the earliest date each.
struct PartnerFrom {
  QString partner, kind, date;
};

// Must run before the rows are deleted. A partner with rows of both kinds gives two entries, as
// each kind has a running balance of its own.
std::vector<PartnerFrom> partnersOf(const QString& where, const QVariantList& params) {
  std::vector<PartnerFrom> out;
  Rows r = select(QStringLiteral("select k_ghskh,k_type,min(k_rq) from jxc_ysyfk where ") + where +
                      QStringLiteral(" group by k_ghskh,k_type order by k_ghskh,k_type"),
                  params);
  for (int i = 0; i < r.size(); ++i) out.push_back(PartnerFrom{r.str(i, 0), r.str(i, 1), r.str(i, 2)});
  return out;
}

void recalcPartners(const std::vector<PartnerFrom>& partners) {
  for (const PartnerFrom& p : partners) recalcPartnerLedger(p.partner, p.kind, p.date);
}

}  // namespace

void deletePartnerRows(const QString& number, const QString& partner, const QString& kind, const QString& date,
                       bool alsoRelated) {
  // With `alsoRelated` the rows that only refer to the document through gl_djh2 go too; the same
  // condition serves the search and the delete, so no deleted row is missed in the recompute.
  const QString where = alsoRelated ? QStringLiteral("gl_djh=? or gl_djh2=?") : QStringLiteral("gl_djh=?");
  const QVariantList params = alsoRelated ? QVariantList{number, number} : QVariantList{number};
  std::vector<PartnerFrom> partners = partnersOf(where, params);
  books::write(QStringLiteral("delete from jxc_ysyfk where ") + where, params);
  bool documentPartner = false;
  for (PartnerFrom& p : partners) {
    if (p.partner == partner && p.kind == kind) {
      documentPartner = true;
      // The recompute starts from the earlier of the document's date and its first ledger row.
      if (date < p.date) p.date = date;
    }
  }
  // The document's partner is recomputed even when no ledger row of it was found, so that its
  // stored balance is brought into line in that case too.
  if (!documentPartner && !partner.isEmpty()) partners.push_back(PartnerFrom{partner, kind, date});
  recalcPartners(partners);
}

void deleteInvoiceRows(const QString& number, const QString& partner, const QString& kind, const QString& date) {
  books::write(QStringLiteral("delete from jxc_fpdjb where gl_djh=?"), {number});
  recalcInvoiceLedger(partner, kind, date);
}

void removeMoneyDocumentsAgainst(const QString& number) {
  // The list is read in full first, because the loop deletes rows from the same table. A money
  // document found here goes completely, its entries against other documents included.
  Rows docs = select(QStringLiteral("select distinct gl_djh from jxc_ysyfk_dj where gl_djh2=? and gl_djh<>? "
                                    "order by gl_djh"),
                     {number, number});
  for (int i = 0; i < docs.size(); ++i) {
    const QString money = docs.str(i, 0);
    // Its write-offs: their own ledger rows name the money document, and each carries a
    // balancing goods-ledger row under its number.
    Rows writeOffs = select(QStringLiteral("select distinct gl_djh from jxc_ysyfk where gl_djh2=? and gl_djh<>?"),
                            {money, money});
    // Only the balancing goods rows of the write-offs are deleted here. Their numbers come from
    // jxc_ysyfk, so this must precede the delete below, which takes the write-offs' ledger rows
    // through gl_djh2.
    for (int w = 0; w < writeOffs.size(); ++w)
      books::write(QStringLiteral("delete from jxc_goodslist where gl_djh=? and g_sn=?"),
                   {writeOffs.str(w, 0), kBalancingGoods});
    const std::vector<PartnerFrom> partners =
        partnersOf(QStringLiteral("gl_djh=? or gl_djh2=?"), {money, money});
    books::write(QStringLiteral("delete from jxc_ysyfk where gl_djh=? or gl_djh2=?"), {money, money});
    deleteCashRows(money);
    books::write(QStringLiteral("delete from jxc_ysyfk_dj where gl_djh=?"), {money});
    // Left until the money document's rows are gone, so that the balances no longer contain them.
    recalcPartners(partners);
  }
  // The loop leaves out the document's own entries in this table; they go here.
  books::write(QStringLiteral("delete from jxc_ysyfk_dj where gl_djh=?"), {number});
}

// Each step recomputes the balances it touched, so a partner may be recomputed twice; the later
// run, after the document's own ledger rows are gone, gives the balance that stays.
void deleteDocumentMoney(const QString& number, const QString& partner, const QString& kind, const QString& date) {
  removeMoneyDocumentsAgainst(number);
  deleteCashRows(number);
  deletePartnerRows(number, partner, kind, date);
  deleteInvoiceRows(number, partner, kind, date);
}

// The query must return two texts and a quantity in the order of ExpectedLayer's fields, best
// grouped by goods and warehouse: layersInUse holds each entry by itself against the sum of the
// batches.
std::vector<ExpectedLayer> expectedLayers(const QString& sql, const QVariantList& params) {
  std::vector<ExpectedLayer> out;
  Rows r = select(sql, params);
  for (int i = 0; i < r.size(); ++i) out.push_back(ExpectedLayer{r.str(i, 0), r.str(i, 1), round8(r.num(i, 2))});
  return out;
}

// Returns the refusal text, or an empty one when the batches may be deleted. The first test looks
// at each batch still there: one of 10 pieces that holds 7 has been drawn on.
QString layersInUse(const QString& number, const std::vector<ExpectedLayer>& expected) {
  // What a batch covers of pieces owed is owed again when it goes: not drawn on.
  Rows drawn = firstRow(QStringLiteral("select g_sn,id2 from jxc_rklist where gl_djh=? and ") +
                            batchHeldSql(QStringLiteral("jxc_rklist")) + QStringLiteral("<gl_sl-") +
                            platform::kQuantityToleranceSql + QStringLiteral(" order by g_sn,id"),
                        {number});
  if (!drawn.empty()) {
    const QString goods = drawn.str(0, 0);
    // Looks for a document to name in the message. Rows flagged 'bq' are not named, but the batch
    // still counts as drawn on, and the general wording below is used.
    const QString by = scalar(QStringLiteral("select gl_djh from jxc_cklist where gl_djh2=? and rkid=? and gl_djh<>? "
                                             "and gl_flag<>'bq' order by id limit 1"),
                              {number, drawn.integer(0, 1), number});
    if (!by.isEmpty())
      return QStringLiteral("该单据的商品【") + goods + QStringLiteral("】入库批次已被单据【") + by +
             QStringLiteral("】使用，不能取消审核！") + QStringLiteral("\r\n\r\n") +
             QStringLiteral("请先取消审核单据【") + by + QStringLiteral("】，然后再取消审核！");
    return QStringLiteral("该单据的商品【") + goods + QStringLiteral("】入库批次已被其他单据使用，不能取消审核！");
  }
  // Batches that are gone escape the first test, so the pieces still held are summed by goods and
  // warehouse: 10 expected with one batch of 6 left gives 6 < 10 and refuses. Tiny quantities and
  // the balancing goods need no batch.
  for (const ExpectedLayer& e : expected) {
    if (e.quantity <= platform::kQuantityTolerance || e.goods == kBalancingGoods) continue;
    const double open = scalarNum(QStringLiteral("select sum(") + batchHeldSql(QStringLiteral("jxc_rklist")) +
                                      QStringLiteral(") from jxc_rklist where gl_djh=? and g_sn=? and ck_sn=?"),
                                  {number, e.goods, e.warehouse});
    if (open < e.quantity - platform::kQuantityTolerance)
      return QStringLiteral("该单据的商品【") + e.goods +
             QStringLiteral("】入库批次已被其他单据使用或已不存在，不能取消审核！");
  }
  return {};
}

// Gives the refusal naming the first return found, or an empty text. `linesTable` matters only for
// flags other than "xt", where the link runs through the id of the issue line.
QString standingReturn(const QString& number, const QString& returnFlag, const QString& linesTable) {
  QString found;
  if (returnFlag == QLatin1String("xt")) {
    // Sales returns name the sale they return on their ledger rows.
    found = scalar(QStringLiteral("select gl_djh from jxc_goodslist where gl_flag='xt' and gl_djh2=? and gl_djh<>? "
                                  "order by id limit 1"),
                   {number, number});
  } else {
    // Department returns name the issue line they return on their ledger rows.
    found = scalar(QStringLiteral("select a.gl_djh from jxc_goodslist a,") + linesTable +
                       QStringLiteral(" b where a.gl_flag=? and a.id2=b.id and b.gl_djh=? and a.gl_djh<>? "
                                      "order by a.id limit 1"),
                   {returnFlag, number, number});
  }
  // When no ledger row names a return, the rows of jxc_cklist are searched by flag and document
  // number.
  if (found.isEmpty())
    found = scalar(QStringLiteral("select gl_djh from jxc_cklist where gl_flag=? and gl_djh2=? and gl_djh<>? "
                                  "order by id limit 1"),
                   {returnFlag, number, number});
  if (found.isEmpty()) return {};
  return QStringLiteral("单据") + number + QStringLiteral("的商品已由退货单【") + found +
         QStringLiteral("】退回，不能取消审核！") + QStringLiteral("\r\n\r\n") +
         QStringLiteral("请先取消审核该退货单，然后再取消审核！");
}

}  // namespace books::cancel

namespace docs {

namespace {
// A kind without a routine is a programming error, hence a logic_error, which commit's CoreError
// handling does not turn into a refusal.
void requireCancel(const DocumentKind& kind) {
  if (!kind.cancel) throw std::logic_error("no cancel routine for this document kind");
}
}  // namespace

Prepared prepareCancel(const DocumentKind& kind, const QString& number, bool batch) {
  requireCancel(kind);
  // Done before the routine runs so that its rights, costing and stock tests see the stored
  // settings; the caller learns of a reread through settingsReread.
  const bool reread = followStoredSettings();
  books::StatementScope scope;
  books::cancel::Session s(kind, number, books::cancel::Session::Mode::Prepare, Answers{{}, batch});
  kind.cancel(s);
  Prepared p = s.prepared();
  p.settingsReread = reread;
  return p;
}

// The whole routine runs again from its first test, so nothing found while preparing is relied on;
// only the accepted question texts and the batch mark are carried over.
ActionResult runCancel(const DocumentKind& kind, const QString& number, const Answers& answers) {
  requireCancel(kind);
  books::StatementScope scope;
  books::cancel::Session s(kind, number, books::cancel::Session::Mode::Run, answers);
  kind.cancel(s);
  return s.result();
}

}  // namespace docs
