/*
 * Builds the SQL for two mirror-image stock documents, losses and overflows, whose tables and
 * columns differ only by a prefix, so one set of functions serves both. A boolean or the document
 * number picks the kind. Lines either go straight into the draft or are staged per operator and
 * copied later in one statement; the header is written last, with status 0, and the check follows
 * it. Operations on pending documents ask for a refusal inside their transaction before they
 * write. The list functions only return statements, appending each condition's text and its bound
 * values in the same order, because the placeholders are positional.
 */
#include "inventory/losses.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/closedbooks.h"
#include "core/errors.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/numbering.h"
#include "core/oplog.h"
#include "core/rounding.h"
#include "core/stockcheck.h"
#include "documents/listfilters.h"
#include "documents/pendingdocs.h"
#include "documents/tradeprint.h"
#include "platform/clock.h"

namespace inventory {

using books::exec;
using books::sqlRound;

namespace {

// The kind's column prefix: "bs" or "by".
QString px(bool loss) { return loss ? QStringLiteral("bs") : QStringLiteral("by"); }

// " and <alias>.col=?" for the filters that are set.
void lossFilters(const QString& alias, const LossQuery& q, QString& sql, QVariantList& params) {
  // An empty value adds neither text nor parameter, so "no filter" and the placeholder count stay
  // in step. The column names come from the code and the values are bound, so typed text never
  // enters the SQL.
  const auto filter = [&](const char* column, const QString& value) {
    if (value.isEmpty()) return;
    sql += QStringLiteral(" and ") + alias + QLatin1Char('.') + QString::fromLatin1(column) + QStringLiteral("=?");
    params << value;
  };
  filter("ck_sn", q.warehouse);
  filter("u_sn", q.handler);
}

// The range on the header's date: the end day up to 23:59.
void lossRange(const QString& alias, const LossQuery& q, QString& sql, QVariantList& params) {
  // The date column is named differently for each kind, so it is taken from the kind's
  // description.
  const QString date = alias + QLatin1Char('.') + lossKind(q.loss).date();
  sql += QStringLiteral(" and ") + date + QStringLiteral(">=? and ") + date + QStringLiteral("<=?");
  // The start bound has no time and so takes in its whole day. The end bound needs one: for a
  // range of the 1st to the 3rd, a document saved at 14:30 on the 3rd would be left out if the
  // bound were the bare date.
  params << q.from.toString(platform::kDateFormat)
         << QString(q.to.toString(platform::kDateFormat) + QStringLiteral(" 23:59:59"));
}

}  // namespace

const docs::DocumentKind& lossKind(bool loss) { return docs::kind(loss ? "BS" : "BY"); }
// Only the prefix BY makes an overflow. Every other number, an empty one included, is treated as a
// loss; the functions below that test the prefix themselves follow the same rule.
const docs::DocumentKind& lossKindOf(const QString& number) {
  return lossKind(!docnumber::hasPrefix(number, "BY"));
}

docs::Prepared prepareLossSave(const documents::DraftLines& draft, const LossEntry& e) {
  docs::Prepared p;
  // The first refusal that applies wins, so the operator is told one thing at a time. Handler and
  // warehouse each need both the shown text and the key: a key left behind by a cleared box does
  // not count, nor does text without a key.
  if (draft.lineCount() == 0)
    p.refusal = QStringLiteral("请选择商品！");
  else if (e.handlerText.trimmed().isEmpty() || e.handler.isEmpty())
    p.refusal = QStringLiteral("请选择经办人！");
  else if (e.warehouseText.trimmed().isEmpty() || e.warehouse.isEmpty())
    p.refusal = QStringLiteral("请选择仓库！");
  if (p.refused()) return p;
  // The question must announce what runLossSave will really do, checking at once or leaving the
  // document pending, so it depends on the same check-on-save setting.
  const bool checks = documents::checksOnSave(draft.kind());
  p.questions << (checks ? QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以取消审核！")
                         : QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的报损报溢"
                                          "单，可以在“待审核报损\r\n\r\n报溢单”面板中，进行修改及审核操作！"));
  return p;
}

// The lines were stored while they were entered, so only the header is inserted here. Call it
// after prepareLossSave has passed, since neither the empty draft nor the missing choices are
// tested again.
documents::SaveResult runLossSave(documents::DraftLines& draft, const LossEntry& e) {
  const docs::DocumentKind& k = lossKind(e.loss);
  const QString x = px(e.loss);
  const int lines = draft.lineCount();
  documents::SaveResult result;
  books::StatementScope scope;
  Transaction tx(books::conn());
  // These documents have no trading partner, hence None and an empty key; only the warehouse and
  // the handler are passed to be verified.
  documents::refuseVanishedNames(docs::PartnerKind::None, {}, e.warehouse, e.handler);
  const QString number = draft.numberToSave();
  // The status is always written as 0 with an empty checker and check date, even when saving means
  // checking. The check then starts from an ordinary pending header, and if it refuses, that
  // header is already in the right state to stay.
  exec(QStringLiteral("insert into ") + k.header() + QStringLiteral(" (gl_djh,ck_sn,") + k.date() +
           QStringLiteral(",") + k.status() + QStringLiteral(",") + k.checker() + QStringLiteral(",") + k.checkDate() +
           QStringLiteral(",u_sn,") + x + QStringLiteral("_note,a_name) values (?,?,?,0,'','',?,?,?)"),
       {number, e.warehouse, documents::savedAt(draft.date()), e.handler, sanitizeName(e.note.trimmed()).left(200),
        draft.operatorName()});
  // The header is saved first; the check's own shortage refusal or question comes after it
  // and leaves the document pending.
  documents::checkAfterSave(k, number, draft.date(), lines, [&] { return documents::checkUnlessItAsks(k, number); },
                            result);
  tx.commit();
  // The draft takes over the number only after the commit, so a save that throws earlier leaves
  // the draft object with the number it had.
  draft.adopt(number);
  result.number = number;
  return result;
}

// Computed on demand instead of stored, so it cannot drift from price and quantity. With two total
// decimals, 3.333 × 3 = 9.999 gives 10.00.
double LossLine::amount() const { return books::roundTotal(price * qty); }

LossLine proposeLossLine(bool loss, const QString& goods, const QString& warehouse) {
  LossLine l;
  l.goods = goods;
  // Under FIFO the reference price is set first and stays for an overflow, or for a loss with no
  // open batch; a batch that is found replaces it. In that fallback lotNumber stays empty and
  // lotKey 0.
  if (books::fifoCosting()) {
    l.price = books::scalar(QStringLiteral("select g_jj from jxc_goods where g_sn=?"), {goods}).toDouble();
    if (loss) {
      // Batches are taken by date, then by id, so two batches of the same day keep a fixed order.
      // The picker's list in lossBatches sorts the same way, which makes the proposed batch its
      // first row.
      const books::Rows lot = books::select(QStringLiteral("select gl_djh,id2,gl_dj from jxc_rklist where gl_sysl>0 and "
                                                           "g_sn=? and ck_sn=? order by gl_kdrq,id limit 1"),
                                            {goods, warehouse});
      if (!lot.empty()) {
        l.lotNumber = lot.str(0, 0);
        l.lotKey = lot.integer(0, 1);
        l.price = lot.num(0, 2);
      }
    }
  } else {
    // The average cost is kept per warehouse and goods, so the same goods may be proposed at
    // different prices in two warehouses.
    l.price = books::scalar(QStringLiteral("select kc_cbj from jxc_kcsp where ck_sn=? and g_sn=?"), {warehouse, goods})
                  .toDouble();
  }
  return l;
}

// The proposal may name a batch with less than one unit left, while a quick line has quantity 1,
// so the batch is looked up again. With 0.5 left in the oldest batch and 3 in the next,
// proposeLossLine picks the first and this function the second.
LossLine quickLossLine(bool loss, const QString& goods, const QString& warehouse, QString* refusal) {
  LossLine l = proposeLossLine(loss, goods, warehouse);
  if (loss && books::fifoCosting()) {
    // Among the open batches (gl_sysl>0, which their index is kept for).
    const books::Rows lot = books::select(QStringLiteral("select gl_djh,id2,gl_dj from jxc_rklist where gl_sysl>0 and "
                                                         "gl_sysl>=1 and ck_sn=? and g_sn=? order by gl_kdrq,id "
                                                         "limit 1"),
                                          {warehouse, goods});
    // The line is still returned on a refusal, carrying the proposal's values. Callers must look
    // at the refusal text, not at the line, to know whether it may be used.
    if (lot.empty()) {
      if (refusal) *refusal = QStringLiteral("该商品批次可用数量小于报损数量，不能报损！");
      return l;
    }
    l.lotNumber = lot.str(0, 0);
    l.lotKey = lot.integer(0, 1);
    l.price = lot.num(0, 2);
  }
  return l;
}

// The limit keeps the picker short; a batch beyond the twentieth appears once older ones are used
// up.
Statement lossBatches(const QString& goods, const QString& warehouse) {
  return {QStringLiteral("select * from jxc_rklist where gl_sysl>0 and g_sn=? and ck_sn=? order by gl_kdrq,id limit 20"),
          {goods, warehouse}};
}

QString lossLineRefusal(const LossLine& line) {
  return line.qty <= 0 ? QStringLiteral("数量不能为0或负数，重新输入！") : QString();
}

namespace {

// The one place that inserts a single document line. An overflow gets an empty batch number and
// key 0 whatever the caller filled in. The remark is cleaned before it is cut, so the 200
// characters count what is really stored.
void insertLossLine(const QString& number, bool loss, const LossLine& l, const QString& op) {
  const QString x = px(loss);
  exec(QStringLiteral("insert into ") + lossKind(loss).lines() + QStringLiteral(" (gl_djh,g_sn,a_name,") + x +
           QStringLiteral("_sl,") + x + QStringLiteral("_dj,") + x + QStringLiteral("_zje,") + x +
           QStringLiteral("_note,gl_djh2,idck) values (?,?,?,?,?,?,?,?,?)"),
       {number, l.goods, op, round8(l.qty), round8(l.price), l.amount(), sanitizeName(l.note.trimmed()).left(200),
        loss ? l.lotNumber : QString(), loss ? l.lotKey : 0});
}

}  // namespace

// The insert and the reading of the id both run inside the draft's callback, because the document
// number is known only there. The highest id under that number is the line just added.
qlonglong addLossLine(documents::DraftLines& draft, bool loss, const LossLine& l) {
  qlonglong id = 0;
  draft.store([&](const QString& number) {
    insertLossLine(number, loss, l, draft.operatorName());
    id = books::scalar(QStringLiteral("select max(id) from ") + lossKind(loss).lines() + QStringLiteral(" where gl_djh=?"),
                       {number})
             .toLongLong();
  });
  return id;
}

qlonglong stageLossLine(const LossLine& l) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  // The staged amount keeps eight decimals; rounding to the total decimals waits for the copy into
  // the document. The batch is stored as given, as a staged row does not record whether it is for
  // a loss or an overflow.
  exec(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,ts_note,a_name,gl_djh2,idck) values "
                      "(?,?,?,?,0,?,?,?,?)"),
       {l.goods, round8(l.price), round8(l.qty), round8(l.price * l.qty), l.note.trimmed(), books::operatorName(),
        l.lotNumber, l.lotKey});
  // The id is read before the commit and only among the operator's own rows, so another operator's
  // staging at the same moment is not mistaken for this row.
  const qlonglong id =
      books::scalar(QStringLiteral("select max(id) from jxc_tempspxf where a_name=?"), {books::operatorName()}).toLongLong();
  tx.commit();
  return id;
}

// Position i in `ids` belongs to position i in the result. `ids` is emptied first, so with nothing
// staged both come back empty. The stored amount is not read, since LossLine works out its own.
std::vector<LossLine> stagedLossLines(std::vector<qlonglong>* ids) {
  const books::Rows r = books::select(QStringLiteral("select id,g_sn,ts_sl,ts_dj,ts_note,gl_djh2,idck from jxc_tempspxf "
                                                     "where a_name=? order by id"),
                                      {books::operatorName()});
  std::vector<LossLine> out;
  if (ids) ids->clear();
  for (int i = 0; i < r.size(); ++i) {
    out.push_back({.goods = r.str(i, 1), .qty = r.num(i, 2), .price = r.num(i, 3), .note = r.str(i, 4),
                   .lotNumber = r.str(i, 5), .lotKey = r.integer(i, 6)});
    if (ids) ids->push_back(r.integer(i, 0));
  }
  return out;
}

// The operator's name in the condition means an id belonging to someone else deletes nothing.
void deleteStagedLossLine(qlonglong id) {
  exec(QStringLiteral("delete from jxc_tempspxf where id=? and a_name=?"), {id, books::operatorName()});
}

// Price, quantity and amount are written together with the same rounding as when staging, so the
// three stay consistent. The row keeps its id and with it its place in the list.
void restageLossLine(qlonglong id, const LossLine& l) {
  exec(QStringLiteral("update jxc_tempspxf set ts_dj=?,ts_sl=?,ts_zje=?,ts_note=?,gl_djh2=?,idck=? where id=? and a_name=?"),
       {round8(l.price), round8(l.qty), round8(l.price * l.qty), l.note.trimmed(), l.lotNumber, l.lotKey, id,
        books::operatorName()});
}

// The goods are inner-joined, so a staged row shows only while its goods record exists.
Statement stagedLossRows() {
  return {QStringLiteral("select a.id,a.g_sn,a.ts_dj,a.ts_sl,a.ts_zje,a.ts_note,a.gl_djh2,a.idck,b.g_name,b.dw_name,"
                         "b.gg_name,b.color_name from jxc_tempspxf a,jxc_goods b where a.g_sn=b.g_sn and a.a_name=? "
                         "order by a.id"),
          {books::operatorName()}};
}

// There is no condition on the quantity, so goods whose stock row stands at 0 are listed too. g_kc
// comes from the goods record, kc_sl from the chosen warehouse's stock row.
Statement lossGoodsList(const QString& warehouse, const QString& classCode) {
  Statement st{QStringLiteral("select a.g_sn,a.g_jm,a.g_name,a.dw_name,a.gg_name,a.g_sptm,a.color_name,a.g_kc,b.kc_sl "
                              "from jxc_goods a,jxc_kcsp b where a.g_sn=b.g_sn and a.g_jy=0 and a.g_sn<>'00000000' "
                              "and b.ck_sn=?"),
               {warehouse}};
  // The class is compared for equality, so goods of its subclasses are not included.
  if (!classCode.isEmpty()) {
    st.sql += QStringLiteral(" and a.gc_sn=?");
    st.params << classCode;
  }
  st.sql += QStringLiteral(" order by a.g_sn");
  return st;
}

documents::PendingCopy copyStagedLossLines(bool loss, documents::DraftLines* draft, const QString& pendingNumber) {
  const QString x = px(loss);
  // The shared copy step for both targets. Its values are bound in the order the placeholders
  // appear: number and line owner in the select list, then the operator whose staging is read.
  // Owner and operator can differ, because lines added to someone else's pending document must
  // carry that document's owner.
  const auto copy = [&](const QString& number, const QString& owner) {
    exec(QStringLiteral("insert into ") + lossKind(loss).lines() + QStringLiteral(" (gl_djh,") + x +
             QStringLiteral("_sl,") + x + QStringLiteral("_dj,") + x + QStringLiteral("_zje,") + x +
             QStringLiteral("_note,g_sn,a_name,gl_djh2,idck) select ?,ts_sl,ts_dj,") +
             sqlRound(QStringLiteral("ts_zje"), books::totalDecimals()) +
             QStringLiteral(",ts_note,g_sn,?,") +
             (loss ? QStringLiteral("coalesce(gl_djh2,''),coalesce(idck,0)") : QStringLiteral("'',0")) +
             QStringLiteral(" from jxc_tempspxf where a_name=? order by id"),
         {number, owner, books::operatorName()});
    // Emptying the staging belongs right after the insert, under the same transaction; otherwise a
    // second copy would add the same lines again.
    exec(QStringLiteral("delete from jxc_tempspxf where a_name=?"), {books::operatorName()});
  };
  // A draft takes precedence and pendingNumber is then ignored. The draft's store supplies the
  // number, so no pending test is made on this path.
  if (draft) {
    draft->store([&](const QString& number) { copy(number, books::operatorName()); });
    return {};
  }
  books::StatementScope scope;
  Transaction tx(books::conn());
  // Tested before the copy and inside the transaction, so a refusal returns with the staged rows
  // untouched and the operator can use them for another document.
  if (auto refused = documents::pendingRefusal(lossKind(loss), pendingNumber)) return {.refusal = *refused};
  copy(pendingNumber, documents::pendingLinesOwner(lossKind(loss), pendingNumber, books::operatorName()));
  tx.commit();
  return {};
}

// The kind comes from the number alone, so the number must be the one the line is stored under.
// The line's operator is not among the columns set, which is why a line changed by someone else
// keeps its owner.
documents::PendingChange rewriteLossLine(const QString& number, qlonglong lineId, const LossLine& l, bool pending) {
  const bool loss = !docnumber::hasPrefix(number, "BY");
  const QString x = px(loss);
  books::StatementScope scope;
  Transaction tx(books::conn());
  if (pending) {
    if (auto refused = documents::pendingLineRefusal(lossKind(loss), lineId))
      return documents::PendingChange::refusedWith(refused);
  }
  QString sql = QStringLiteral("update ") + lossKind(loss).lines() + QStringLiteral(" set ") + x + QStringLiteral("_sl=?,") +
                x + QStringLiteral("_dj=?,") + x + QStringLiteral("_zje=?,") + x + QStringLiteral("_note=?");
  QVariantList params{round8(l.qty), round8(l.price), l.amount(), sanitizeName(l.note.trimmed()).left(200)};
  // Only a loss has batch values to set. The two columns and their two values are added under the
  // same condition, before the id and number, to keep the placeholders aligned.
  if (loss) {
    sql += QStringLiteral(",gl_djh2=?,idck=?");
    params << l.lotNumber << l.lotKey;
  }
  // Id and number must both match, so a line since moved to another number is not touched; the
  // result then reports that nothing changed.
  sql += QStringLiteral(" where id=? and gl_djh=?");
  params << lineId << number;
  const bool changed = exec(sql, params) > 0;
  tx.commit();
  return documents::PendingChange::done(changed);
}

// Restricted to the operator as well as the number, unlike lossLinesOf, so lines another operator
// holds under the same number do not show up in this entry. The left join keeps a line visible
// when its goods record is gone.
Statement entryLossLines(bool loss, const QString& number, const QString& operatorName) {
  const QString x = px(loss);
  return {QStringLiteral("select b.*,a.g_name,a.g_jm,a.dw_name,a.gg_name,a.color_name,b.") + x +
              QStringLiteral("_sl as sl,b.") + x + QStringLiteral("_dj as dj,b.") + x + QStringLiteral("_zje as zje,b.") +
              x + QStringLiteral("_note as dnote from ") + lossKind(loss).lines() +
              QStringLiteral(" b left join jxc_goods a on a.g_sn=b.g_sn where b.gl_djh=? and b.a_name=? order by b.id"),
          {number, operatorName}};
}

// The aliases sl, dj, zje and dnote hide the kind's prefix, so one grid and one print layout can
// read both kinds.
Statement lossLinesOf(const QString& number) {
  const bool loss = !docnumber::hasPrefix(number, "BY");
  const QString x = px(loss);
  return {QStringLiteral("select a.id,a.") + x + QStringLiteral("_sl as sl,a.") + x + QStringLiteral("_dj as dj,a.") + x +
              QStringLiteral("_zje as zje,a.") + x +
              QStringLiteral("_note as dnote,a.gl_djh,b.g_name,b.dw_name,b.gg_name,b.color_name,a.g_sn,c.gc_name,"
                             "a.gl_djh2,a.idck,a.a_name from ") +
              lossKind(loss).lines() +
              QStringLiteral(" a left join jxc_goods b on a.g_sn=b.g_sn left join jxc_goodsclass c on b.gc_sn=c.gc_sn "
                             "where a.gl_djh=? order by a.id"),
          {number}};
}

// Builds one select per kind and joins them with union all. Both must list the same columns in the
// same order, because a union matches them by position.
Statement pendingLosses(const QString& key) {
  Statement st;
  for (bool loss : {true, false}) {
    const QString x = px(loss);
    const docs::DocumentKind& k = lossKind(loss);
    if (!st.sql.isEmpty()) st.sql += QStringLiteral(" union all ");
    st.sql += QStringLiteral("select a.gl_djh,a.") + k.date() + QStringLiteral(" as rq,a.") + x +
              QStringLiteral("_note as dnote,a.a_name,b.ck_name,c.u_name,'") +
              (loss ? QStringLiteral("商品报损") : QStringLiteral("商品报溢")) +
              QStringLiteral("' as djlx,a.ck_sn from ") + k.header() +
              QStringLiteral(" a left join jxc_ckxx b on a.ck_sn=b.ck_sn left join jxc_user c on a.u_sn=c.u_sn where a.") +
              k.status() + QStringLiteral("=0");
    // Both helpers append to the end of the text, so they must run while this kind's select is the
    // last one there. Each pass adds its own parameters, so the typed key is bound again for the
    // second kind.
    documents::restrictWarehouses(QStringLiteral("b"), st.sql, st.params);
    documents::containsAny({QStringLiteral("a.gl_djh"), QStringLiteral("a.") + x + QStringLiteral("_note")},
                           key, st.sql, st.params);
  }
  // The outer select sorts the two kinds as one list; its alias p is needed because MySQL requires
  // a name for a derived table.
  st.sql = QStringLiteral("select * from (") + st.sql + QStringLiteral(") p order by gl_djh");
  return st;
}

namespace {

// Checked documents of the query's kind joined to their lines, warehouse, handler and goods.
Statement checkedLossLines(const LossQuery& q, const QString& keyColumn) {
  const QString x = px(q.loss);
  const docs::DocumentKind& k = lossKind(q.loss);
  Statement st{QStringLiteral("select a.") + k.date() + QStringLiteral(" as rq,a.gl_djh,a.a_name,b.id as line_id,b.g_sn,b.") +
                   x + QStringLiteral("_sl as sl,b.") + x + QStringLiteral("_note as dnote,c.g_name,c.gg_name,d.ck_name,"
                                                                          "e.u_name,a.") +
                   k.checker() + QStringLiteral(" as checker,a.") + k.checkDate() + QStringLiteral(" as chkrq,b.") + x +
                   QStringLiteral("_dj as dj,b.") + x + QStringLiteral("_zje as zje from ") + k.header() +
                   QStringLiteral(" a join ") + k.lines() +
                   QStringLiteral(" b on a.gl_djh=b.gl_djh left join jxc_goods c on b.g_sn=c.g_sn left join jxc_ckxx d on "
                                  "a.ck_sn=d.ck_sn left join jxc_user e on a.u_sn=e.u_sn where a.") +
                   k.status() + QStringLiteral("=1"),
               {}};
  documents::restrictWarehouses(QStringLiteral("d"), st.sql, st.params);
  lossRange(QStringLiteral("a"), q, st.sql, st.params);
  // The key is sought in the document number or in the column the caller names; both present
  // callers pass the line's remark.
  documents::containsAny({QStringLiteral("a.gl_djh"), keyColumn}, q.key, st.sql, st.params);
  lossFilters(QStringLiteral("a"), q, st.sql, st.params);
  return st;
}

}  // namespace

// One row per document, read from the header alone, so here the typed key is matched against the
// header's remark and not the remarks of the lines.
Statement checkedLosses(const LossQuery& q) {
  const QString x = px(q.loss);
  const docs::DocumentKind& k = lossKind(q.loss);
  Statement st{QStringLiteral("select a.gl_djh,a.") + k.date() + QStringLiteral(" as rq,a.") + x +
                   QStringLiteral("_note as dnote,a.a_name,b.ck_name,c.u_name,a.") + k.checker() +
                   QStringLiteral(" as checker,a.") + k.checkDate() + QStringLiteral(" as chkrq from ") + k.header() +
                   QStringLiteral(" a left join jxc_ckxx b on a.ck_sn=b.ck_sn left join jxc_user c on a.u_sn=c.u_sn where a.") +
                   k.status() + QStringLiteral("=1"),
               {}};
  documents::restrictWarehouses(QStringLiteral("b"), st.sql, st.params);
  lossRange(QStringLiteral("a"), q, st.sql, st.params);
  documents::containsAny({QStringLiteral("a.gl_djh"), QStringLiteral("a.") + x + QStringLiteral("_note")}, q.key,
                         st.sql, st.params);
  lossFilters(QStringLiteral("a"), q, st.sql, st.params);
  st.sql += QStringLiteral(" order by a.gl_djh desc");
  return st;
}

Statement lossSummary(const LossQuery& q) {
  const QString x = px(q.loss);
  const docs::DocumentKind& k = lossKind(q.loss);
  // The inner select adds up the quantities per goods and the outer one attaches the goods'
  // details: lines of 2 and 3 units in two documents give one row with sl 5. The header must stand
  // directly before the left join, because a join binds tighter than a comma and its condition
  // uses a.ck_sn.
  Statement st{QStringLiteral("select g.g_name,g.dw_name,g.gg_name,g.color_name,g.g_sccs,g.g_bz,s.* from jxc_goods g,"
                              "(select b.g_sn,sum(b.") +
                   x + QStringLiteral("_sl) as sl from ") + k.lines() + QStringLiteral(" b,") + k.header() +
                   QStringLiteral(" a left join jxc_ckxx d on a.ck_sn=d.ck_sn where b.gl_djh=a.gl_djh and a.") + k.status() +
                   QStringLiteral("=1"),
               {}};
  // The bracket of the inner select is still open here, so these conditions limit the lines before
  // they are added up. After the group by they could no longer do so.
  documents::restrictWarehouses(QStringLiteral("d"), st.sql, st.params);
  lossRange(QStringLiteral("a"), q, st.sql, st.params);
  documents::containsAny({QStringLiteral("a.gl_djh"), QStringLiteral("b.") + x + QStringLiteral("_note")}, q.key,
                         st.sql, st.params);
  lossFilters(QStringLiteral("a"), q, st.sql, st.params);
  // The stocktake's losses are counted by the stocktake, not here.
  if (q.loss) st.sql += QStringLiteral(" and coalesce(a.bs_note,'')<>'盘点库存报损'");
  // Closes the inner select after the last condition. Goods without a goods record drop out
  // through the join.
  st.sql += QStringLiteral(" group by b.g_sn) s where g.g_sn=s.g_sn order by s.g_sn");
  return st;
}

// The goods condition is added after all of the query's own, and so is its value. Sorting by the
// header's id puts the latest saved document first.
Statement lossesOfGoods(const QString& goods, const LossQuery& q) {
  Statement st = checkedLossLines(q, QStringLiteral("b.") + px(q.loss) + QStringLiteral("_note"));
  st.sql += QStringLiteral(" and b.g_sn=? order by a.id desc");
  st.params << goods;
  return st;
}

// Lines of one document stay together and in the order they were entered, under the newest number
// first.
Statement lossDetails(const LossQuery& q) {
  Statement st = checkedLossLines(q, QStringLiteral("b.") + px(q.loss) + QStringLiteral("_note"));
  st.sql += QStringLiteral(" order by a.gl_djh desc,b.id");
  return st;
}

documents::PendingChange deletePendingLoss(const QString& number) {
  const docs::DocumentKind& k = lossKindOf(number);
  books::StatementScope scope;
  Transaction tx(books::conn());
  // The refusal is asked for inside the transaction, and returning here leaves header, lines and
  // log unwritten.
  if (auto refused = documents::pendingRefusal(k, number))
    return documents::PendingChange::refusedWith(refused);
  // The header goes first, because the test after it asks whether any header still holds the
  // number. The status condition keeps a checked document out of reach of this delete.
  exec(QStringLiteral("delete from ") + k.header() + QStringLiteral(" where gl_djh=? and ") + k.status() +
           QStringLiteral("=0"),
       {number});
  // The lines belong to the pending document only while no checked namesake holds the number.
  if (!books::exists(QStringLiteral("select id from ") + k.header() + QStringLiteral(" where gl_djh=? limit 1"), {number}))
    exec(QStringLiteral("delete from ") + k.lines() + QStringLiteral(" where gl_djh=?"), {number});
  // Logged before the commit, so the entry is written together with the deletion it reports.
  writeLog(docs::DocumentKind::text(k.texts.deletedLog) + number);
  tx.commit();
  return documents::PendingChange::done();
}

documents::LineDeletion deletePendingLossLine(const QString& number, qlonglong lineId) {
  return documents::deletePendingLine(lossKindOf(number), number, lineId);
}

QString changePendingLossDate(const QString& number, const QString& proposedNumber, const QString& date,
                              const QString& note) {
  const docs::DocumentKind& k = lossKindOf(number);
  const QString x = docnumber::hasPrefix(number, "BY") ? QStringLiteral("by") : QStringLiteral("bs");
  books::StatementScope scope;
  Transaction tx(books::conn());
  // It is the new date that is tested against the closed periods. This and the pending test both
  // come before the first write.
  books::closing::refuseClosed(date, books::closing::Action::Change);
  if (auto refused = documents::pendingRefusal(k, number)) throw CoreError(*refused);
  // An unchanged number skips the search, since the document's own rows would report it as taken.
  // A new one is looked up in the lines as well as the headers, because a document still being
  // entered has lines but no header. If either holds it, a free number of the new date is used.
  QString target = proposedNumber.isEmpty() ? number : proposedNumber;
  if (target != number && (isDocNumberTaken(k.lines(), QStringLiteral("gl_djh"), target) ||
                           isDocNumberTaken(k.header(), QStringLiteral("gl_djh"), target)))
    target = documents::DraftLines::freeNumber(k, date);
  exec(QStringLiteral("update ") + k.header() + QStringLiteral(" set gl_djh=?,") + k.date() + QStringLiteral("=?,") + x +
           QStringLiteral("_note=? where gl_djh=? and ") + k.status() + QStringLiteral("=0"),
       {target, documents::savedAt(date), sanitizeName(note.trimmed()).left(200), number});
  // The lines are tied to the header only by the number, so they must follow it in the same
  // transaction; otherwise the document would be left without lines.
  exec(QStringLiteral("update ") + k.lines() + QStringLiteral(" set gl_djh=? where gl_djh=?"), {target, number});
  tx.commit();
  return target;
}

// Both kinds print with the loss kind's templates, so there is no parameter for the kind.
QString lossTemplate() {
  const docs::DocumentKind& k = lossKind(true);
  return QString::fromLatin1(loginState().canSeeCostPrice ? k.templates.document : k.templates.documentNoPrices);
}

// Works from what is on the screen, so an unsaved entry can be printed. The date is cut to ten
// characters, which turns "2024-05-01 10:20:30" into "2024-05-01".
QHash<QString, QString> entryLossPrintVariables(const QString& date, const LossEntry& e) {
  QHash<QString, QString> v = documents::companyPrintVariables();
  v.insert(QStringLiteral("title"), e.loss ? QStringLiteral("商品报损单") : QStringLiteral("商品报溢单"));
  v.insert(QStringLiteral("jhDate"), date.left(10));
  v.insert(QStringLiteral("aName"), books::operatorName());
  v.insert(QStringLiteral("ckName"), e.warehouseText.trimmed());
  v.insert(QStringLiteral("uName"), e.handlerText.trimmed());
  v.insert(QStringLiteral("dNote"), e.note.trimmed());
  return v;
}

// The title joins kind and view, for example 商品报损 and 汇总表 to 商品报损汇总表, so the view's text is
// printed exactly as passed.
QHash<QString, QString> lossListPrintVariables(const LossQuery& q, const QString& view) {
  QHash<QString, QString> v = documents::listPrintVariables(q.from, q.to);
  v.insert(QStringLiteral("bTitle"), (q.loss ? QStringLiteral("商品报损") : QStringLiteral("商品报溢")) + view);
  return v;
}

}  // namespace inventory
