/*
 * Builds the SQL for listing, saving, scanning into and changing stock transfers, whose headers
 * sit in jxc_kcdbd and whose lines sit in jxc_dbsp, joined by the number gl_djh. The list
 * functions return Statement values to which helpers append conditions together with their
 * parameters, so text and values must grow in the same order. Writers of saved documents open a
 * transaction, test that a pending transfer is still pending, and commit last. A save goes through
 * prepareTransferSave first, and the questions accepted there are handed on to runTransferSave.
 */
#include "inventory/transfers.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/closedbooks.h"
#include "core/errors.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/numbering.h"
#include "core/oplog.h"
#include "core/rights.h"
#include "core/rounding.h"
#include "core/stockcheck.h"
#include "documents/listfilters.h"
#include "documents/pendingdocs.h"
#include "documents/scancode.h"
#include "documents/tradeprint.h"
#include "platform/clock.h"

namespace inventory {

using books::exec;
using books::Rows;
using books::select;

namespace {

// With operators bound to warehouses a non-administrator sees the transfers of which either
// warehouse names him.
void restrictTransferWarehouses(const QString& a, const QString& b, QString& sql, QVariantList& params) {
  // Leaves the SQL untouched when the setting is off or the role is administrator. Otherwise it
  // appends one bracketed condition, so the "or" cannot loosen the conditions before it. The order
  // of the two aliases does not matter, as both sides get the same value.
  const LoginState& s = loginState();
  if (s.setting(QStringLiteral("cs_cgyh")) != QLatin1String("1") || s.roleSn == kAdministratorRole) return;
  sql += QStringLiteral(" and (") + a + QStringLiteral(".ck_asn") + documents::kLike + QStringLiteral(" or ") + b +
         QStringLiteral(".ck_asn") + documents::kLike + QLatin1Char(')');
  // One value for each of the two placeholders just appended; the count must stay equal to theirs.
  params << likeContaining(s.operatorSn) << likeContaining(s.operatorSn);
}

// The range and the advanced search's filters on the header alias.
void transferRangeAndFilters(const QString& alias, const TransferQuery& q, QString& sql, QVariantList& params) {
  sql += QStringLiteral(" and ") + alias + QStringLiteral(".db_dbrq>=? and ") + alias + QStringLiteral(".db_dbrq<=?");
  // Stored dates carry a time, so the upper bound is stretched to the end of the last day. Against
  // the bare date, a transfer saved at 14:20 that day would compare as later and drop out.
  params << q.from.toString(platform::kDateFormat) << QString(q.to.toString(platform::kDateFormat) + QStringLiteral(" 23:59:59"));
  // The column name goes into the SQL text itself and so must be a literal from this code; the
  // value travels as a parameter. An empty value adds neither.
  const auto filter = [&](const char* column, const QString& value) {
    if (value.isEmpty()) return;
    sql += QStringLiteral(" and ") + alias + QLatin1Char('.') + QString::fromLatin1(column) + QStringLiteral("=?");
    params << value;
  };
  filter("ck_out", q.outWarehouse);
  filter("ck_in", q.inWarehouse);
  filter("u_sn", q.handler);
}

// Fixes the aliases for its users: a the header, c the sending warehouse, b the receiving one, d
// the handler. Left joins keep a header whose warehouse or handler row is gone.
const QString kTransferHeaderNames = QStringLiteral(
    " left join jxc_ckxx c on a.ck_out=c.ck_sn left join jxc_ckxx b on a.ck_in=b.ck_sn left join jxc_user d on "
    "a.u_sn=d.u_sn");

}  // namespace

// Reads only and writes nothing: it gathers either one refusal or the questions to ask. The first
// failing test in the chain wins, so the user sees one message at a time.
docs::Prepared prepareTransferSave(const documents::DraftLines& draft, const TransferEntry& e) {
  docs::Prepared p;
  if (draft.lineCount() == 0)
    p.refusal = QStringLiteral("没有调拨商品，不能保存！");
  else if (e.handlerText.trimmed().isEmpty() || e.handler.isEmpty())
    p.refusal = QStringLiteral("请选择经办人！");
  else if (e.outText.trimmed().isEmpty() || e.outWarehouse.isEmpty())
    p.refusal = QStringLiteral("请选择调出仓库！");
  else if (e.inText.trimmed().isEmpty() || e.inWarehouse.isEmpty())
    p.refusal = QStringLiteral("请选择调入仓库！");
  else if (e.outWarehouse == e.inWarehouse || e.outText.trimmed() == e.inText.trimmed())
    p.refusal = QStringLiteral("调出仓库与调入仓库不能相同！");
  if (p.refused()) return p;
  // Runs after the field tests because it needs a chosen sending warehouse. With negative stock
  // allowed the shortage becomes the first question, ahead of the confirmation; otherwise it ends
  // the preparation.
  const QString shortage = checkDocumentShortage(draft.number(), e.outWarehouse, QStringLiteral("DB"));
  if (!shortage.isEmpty()) {
    if (!books::negativeStockAllowed()) {
      p.refusal = shortage;
      return p;
    }
    p.questions << shortage;
  }
  // Added for every entry that was not refused, so there are one or two questions: the
  // confirmation alone, or the shortage and then the confirmation.
  p.questions << (documents::checksOnSave(transferKind())
                      ? QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“库存调拨查询”功能中取消审核！")
                      : QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的调拨单，可以在“待审核调"
                                       "\r\n\r\n拨单”面板中，进行修改及审核操作！"));
  return p;
}

// The number is settled first, the header is inserted under it as unchecked, and the check on save
// then works on that header. All of it shares one transaction, so the order of these steps
// matters.
documents::SaveResult runTransferSave(documents::DraftLines& draft, const TransferEntry& e, const QStringList& accepted) {
  const int lines = draft.lineCount();
  documents::SaveResult result;
  books::StatementScope scope;
  Transaction tx(books::conn());
  documents::refuseVanishedNames(docs::PartnerKind::SecondWarehouse, e.inWarehouse, e.outWarehouse, e.handler);
  // The header, the check and the result must all use this number, which may differ from the one
  // the draft showed before.
  const QString number = draft.numberToSave();
  // db_status 0 with empty checker and check date marks the transfer as pending. The note is
  // trimmed, sanitized and then cut to 200 characters.
  exec(QStringLiteral("insert into jxc_kcdbd (gl_djh,ck_out,ck_in,db_dbrq,db_status,db_checker,db_chkrq,u_sn,db_note,"
                      "a_name) values (?,?,?,?,0,'','',?,?,?)"),
       {number, e.outWarehouse, e.inWarehouse, documents::savedAt(draft.date()), e.handler,
        sanitizeName(e.note.trimmed()).left(200), draft.operatorName()});
  documents::checkAfterSave(transferKind(), number, draft.date(), lines, accepted, result);
  tx.commit();
  // Comes after the commit, so an exception thrown earlier never reaches it and the draft does not
  // adopt a number that was not saved.
  draft.adopt(number);
  result.number = number;
  return result;
}

// Works in stages: find the goods, refuse repeats, find the unit, price the line, test the stock,
// then write. Each early return sets its own status, and nothing is written to the lines before
// draft.store.
TransferScan scanTransferBarcode(documents::DraftLines& draft, const QString& scanned, const TransferSource& source,
                                 const TransferScanOptions& options, const std::function<bool(const QString&)>& ask) {
  TransferScan scan;
  const QString code = documents::barcodeOfScan(scanned);
  // An empty code leaves the status at Empty with no message, so the caller has nothing to show.
  if (code.isEmpty()) return scan;
  const bool units = books::settingOn(QStringLiteral("cs_fzdw"));
  const bool negativeAllowed = books::negativeStockAllowed();
  // The goods stocked in the sending warehouse under the barcode.
  QString sql = QStringLiteral("select a.g_sn from (select g_sn from jxc_goods where g_sptm=?");
  QVariantList params{code};
  if (units) {
    // Adds two placeholders ahead of the warehouse's, hence the two further codes here, before the
    // warehouse is appended. The union also removes goods found in more than one table.
    sql += QStringLiteral(" union select g_sn from jxc_goodsdw where g_sptm=? union select g_sn from jxc_goodstm where "
                          "g_sptm=?");
    params << code << code;
  }
  sql += QStringLiteral(") a,jxc_kcsp b where a.g_sn=b.g_sn and b.ck_sn=?");
  params << source.warehouse;
  // Without negative stock, goods at zero or below are reported as not found rather than as short.
  if (!negativeAllowed) sql += QStringLiteral(" and b.kc_sl>0");
  // If several goods share the barcode, the lowest goods code is taken.
  const QString goods = books::scalar(sql + QStringLiteral(" order by a.g_sn limit 1"), params);
  if (goods.isEmpty()) {
    scan.status = TransferScan::Status::NotFound;
    scan.message = QStringLiteral("当前仓库中没有找到与该条码匹配的商品，请检查！");
    return scan;
  }
  scan.goods = goods;
  // Looks at the whole document number, not just at this operator's lines.
  if (options.refuseRepeatedGoods &&
      books::exists(QStringLiteral("select id from jxc_dbsp where g_sn=? and gl_djh=? limit 1"), {goods, draft.number()})) {
    scan.status = TransferScan::Status::AlreadyAdded;
    scan.message = QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！");
    return scan;
  }
  // The scanned unit (auxiliary units on: a unit's own barcode).
  QString unit;
  // Stays empty when the code is not a unit's barcode in jxc_goodsdw, and the proposal then uses
  // the base unit.
  if (units)
    unit = books::scalar(QStringLiteral("select dw_name from jxc_goodsdw where g_sn=? and g_sptm=? order by id limit 1"),
                         {goods, code});
  TransferLine line = proposeTransferLine(goods, unit, source, 1);
  // The proposal may fall back to the base unit, as it does under FIFO with a cost-based price.
  // The scanned code is then not the barcode of the line's unit, so the proposed one stays.
  if (!unit.isEmpty() && line.unit == unit) line.barcode = code;
  // A missing batch refuses even where negative stock is allowed, as there is no batch to take the
  // goods from.
  if (books::fifoCosting()) {
    if (line.lotNumber.isEmpty() && line.lotKey == 0) {
      scan.status = TransferScan::Status::Refused;
      scan.message = QStringLiteral("该商品批次可用数量小于出库数量，不能调拨！");
      // The scan adds one unit, so it needs factor base units. For a box of 12, a stock of 10 is
      // short and a stock of 12 passes.
      return scan;
    }
  } else if (stockQty(source.warehouse, goods).toDouble() < line.factor) {
    if (!negativeAllowed) {
      scan.status = TransferScan::Status::Refused;
      scan.message = QStringLiteral("库存数量小于出库数量，不能出库！");
      return scan;
    }
    if (!ask(QStringLiteral("库存数量小于出库数量，调拨后将产生负库存，继续调拨??"))) {
      scan.status = TransferScan::Status::Declined;
      return scan;
    }
  }
  const bool merge = books::settingOn(QStringLiteral("cs_possk"));
  // The lines are looked up and written under the number passed to the callback, which can differ
  // from the one the draft had before.
  draft.store([&](const QString& number) {
    // The barcode is part of the match, so a box and a single piece with different barcodes stay
    // separate lines. Batch and price are not compared: the existing line keeps its own.
    const Rows mine =
        merge ? select(QStringLiteral("select id,db_sl from jxc_dbsp where gl_djh=? and g_sn=? and g_sptm=? and a_name=? "
                                      "order by id limit 1"),
                       {number, goods, line.barcode, draft.operatorName()})
              : Rows();
    if (!mine.empty()) {
      // Starts from the stored line so that base quantity and amount follow its own price and
      // factor. Two boxes of 12 at price 30 become three: db_zsl 36 and, with amount as quantity ×
      // price, db_zje 90.
      TransferLine merged = *storedTransferLine(mine.integer(0, 0), false);
      merged.qty += 1;
      exec(QStringLiteral("update jxc_dbsp set db_sl=?,db_zsl=?,db_zje=? where id=?"),
           {round8(merged.qty), round8(merged.baseQty()), round8(merged.amount()), mine.integer(0, 0)});
      scan.status = TransferScan::Status::Merged;
      scan.lineId = mine.integer(0, 0);
      return;
    }
    exec(QStringLiteral("insert into jxc_dbsp (gl_djh,g_sn,a_name,db_sl,db_dj,db_sj,db_zje,db_zsl,dw_name,g_sptm,gl_djh2,"
                        "idck,g_tmbz) values (?,?,?,?,?,?,?,?,?,?,?,?,'')"),
         {number, goods, draft.operatorName(), round8(line.qty), round8(line.price), round8(line.salePrice),
          round8(line.amount()), round8(line.baseQty()), line.unit, line.barcode, line.lotNumber, line.lotKey});
    scan.status = TransferScan::Status::Added;
    scan.lineId = books::scalar(QStringLiteral("select max(id) from jxc_dbsp where gl_djh=?"), {number}).toLongLong();
  });
  return scan;
}

// The left join keeps a line whose goods no longer exist, with empty goods columns. Lines other
// operators hold under the same number are left out, unlike in transferLinesOf.
Statement entryTransferLines(const QString& number, const QString& operatorName) {
  return {QStringLiteral("select b.*,a.g_name,a.g_jm,a.gg_name,a.color_name,a.g_pjjj from jxc_dbsp b left join jxc_goods a "
                         "on a.g_sn=b.g_sn where b.gl_djh=? and b.a_name=? order by b.id"),
          {number, operatorName}};
}

Statement transferLinesOf(const QString& number) {
  return {QStringLiteral("select a.*,b.g_name,b.gg_name,b.color_name from jxc_dbsp a left join jxc_goods b on "
                         "a.g_sn=b.g_sn where a.gl_djh=? order by a.id"),
          {number}};
}

Statement pendingTransfers(const QString& key) {
  Statement st{QStringLiteral("select a.*,b.ck_name as drck,c.ck_name as dcck,d.u_name from jxc_kcdbd a") + kTransferHeaderNames +
                   QStringLiteral(" where a.db_status=0"),
               {}};
  // Both helpers append to the where clause and to the parameters, so they must run before the
  // order by is added.
  restrictTransferWarehouses(QStringLiteral("c"), QStringLiteral("b"), st.sql, st.params);
  documents::containsAny({QStringLiteral("a.gl_djh"), QStringLiteral("a.db_note"), QStringLiteral("a.ck_out"),
                          QStringLiteral("a.ck_in"), QStringLiteral("b.ck_jm"), QStringLiteral("b.ck_name"),
                          QStringLiteral("c.ck_jm"), QStringLiteral("c.ck_name")},
                         key, st.sql, st.params);
  st.sql += QStringLiteral(" order by a.gl_djh");
  return st;
}

Statement checkedTransfers(const TransferQuery& q) {
  Statement st{QStringLiteral("select a.*,b.ck_name as drck,c.ck_name as dcck,d.u_name from jxc_kcdbd a") + kTransferHeaderNames +
                   QStringLiteral(" where a.db_status=1"),
               {}};
  restrictTransferWarehouses(QStringLiteral("b"), QStringLiteral("c"), st.sql, st.params);
  transferRangeAndFilters(QStringLiteral("a"), q, st.sql, st.params);
  st.sql += QStringLiteral(" order by a.gl_djh desc");
  return st;
}

Statement transferSummary(const TransferQuery& q) {
  // The inner select is left open here: the warehouse, range and filter conditions must land
  // inside it, before the group by that closes it. The header y stands last in the from list
  // because joins bind tighter than the comma and their conditions refer to y.
  Statement st{QStringLiteral("select a.g_name,a.gg_name,a.color_name,a.g_sccs,a.g_bz,b.* from jxc_goods a,(select "
                              "x.g_sn,x.dw_name,sum(x.db_sl) as sl,sum(x.db_zje) as zje from jxc_dbsp x,jxc_kcdbd y left "
                              "join jxc_ckxx w on y.ck_out=w.ck_sn left join jxc_ckxx v on y.ck_in=v.ck_sn where "
                              "x.gl_djh=y.gl_djh and y.db_status=1"),
               {}};
  restrictTransferWarehouses(QStringLiteral("w"), QStringLiteral("v"), st.sql, st.params);
  transferRangeAndFilters(QStringLiteral("y"), q, st.sql, st.params);
  // Units are not converted into each other: 5 boxes and 3 pieces of one goods give two rows. The
  // outer join is an inner one, so goods missing from jxc_goods do not appear.
  st.sql += QStringLiteral(" group by x.g_sn,x.dw_name) b where a.g_sn=b.g_sn order by b.g_sn");
  return st;
}

namespace {

// Checked transfers joined to their lines, their warehouses' and handler's names (and the
// goods with `withGoods`), in the range and filters.
Statement checkedTransferLineRows(const QString& columns, bool withGoods, const TransferQuery& q) {
  // The extra columns are spliced in before c.ck_name, so a non-empty list must end with a comma.
  // Columns of alias f need withGoods, since only then is jxc_goods joined. The result has no
  // order by, which lets callers add further conditions.
  Statement st{QStringLiteral("select a.*,b.db_sl,b.db_dj,b.db_zje,b.db_sj,b.g_sn,") + columns +
                   QStringLiteral("c.ck_name as dcck,d.ck_name as drck,e.u_name from jxc_kcdbd a join jxc_dbsp b on "
                                  "a.gl_djh=b.gl_djh ") +
                   (withGoods ? QStringLiteral("left join jxc_goods f on b.g_sn=f.g_sn ") : QString()) +
                   QStringLiteral("left join jxc_ckxx c on a.ck_out=c.ck_sn left join jxc_ckxx d on a.ck_in=d.ck_sn "
                                  "left join jxc_user e on a.u_sn=e.u_sn where a.db_status=1"),
               {}};
  restrictTransferWarehouses(QStringLiteral("c"), QStringLiteral("d"), st.sql, st.params);
  transferRangeAndFilters(QStringLiteral("a"), q, st.sql, st.params);
  return st;
}

}  // namespace

Statement transfersOfGoods(const QString& goods, const TransferQuery& q) {
  Statement st = checkedTransferLineRows({}, false, q);
  // Placed after all filters, so its goods value must be the last parameter.
  st.sql += QStringLiteral(" and b.g_sn=? order by a.id desc");
  st.params << goods;
  return st;
}

Statement transferDetails(const TransferQuery& q) {
  Statement st = checkedTransferLineRows(QStringLiteral("f.g_name,f.gg_name,"), true, q);
  st.sql += QStringLiteral(" order by a.id desc");
  return st;
}

// The pending test and the deletions share a transaction. The header goes before the lines because
// the test below counts any header left under the number.
documents::PendingChange deletePendingTransfer(const QString& number) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  if (auto refused = documents::pendingRefusal(transferKind(), number))
    return documents::PendingChange::refusedWith(refused);
  exec(QStringLiteral("delete from jxc_kcdbd where gl_djh=? and db_status=0"), {number});
  // The lines belong to the pending transfer only while no checked namesake holds the number.
  if (!books::exists(QStringLiteral("select id from jxc_kcdbd where gl_djh=? limit 1"), {number}))
    exec(QStringLiteral("delete from jxc_dbsp where gl_djh=?"), {number});
  // Written before the commit, so the log entry belongs to the same transaction as the deletion.
  writeLog(docs::DocumentKind::text(transferKind().texts.deletedLog) + number);
  tx.commit();
  return documents::PendingChange::done();
}

documents::LineDeletion deletePendingTransferLine(const QString& number, qlonglong lineId) {
  documents::LineDeletion d;
  books::StatementScope scope;
  Transaction tx(books::conn());
  if (auto refused = documents::pendingRefusal(transferKind(), number)) {
    d.refusal = *refused;
    return d;
  }
  // The number in the condition ties the line to the transfer just tested; an id from another
  // document deletes nothing and leaves lineDeleted false.
  d.lineDeleted = exec(QStringLiteral("delete from jxc_dbsp where id=? and gl_djh=?"), {lineId, number}) > 0;
  // Tests what remains, not what was deleted: if the line was already gone and no others are left,
  // the empty header is still removed.
  if (!books::exists(QStringLiteral("select id from jxc_dbsp where gl_djh=? limit 1"), {number})) {
    exec(QStringLiteral("delete from jxc_kcdbd where gl_djh=? and db_status=0"), {number});
    d.headerDeleted = true;
  }
  tx.commit();
  return d;
}

QString changePendingTransferDate(const QString& number, const QString& proposedNumber, const QString& date,
                                  const QString& note) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  // Tests the new date, not the one the transfer has now, and does so before anything is changed.
  books::closing::refuseClosed(date, books::closing::Action::Change);
  if (auto refused = documents::pendingRefusal(transferKind(), number)) throw CoreError(*refused);
  // An empty proposal keeps the present number.
  QString target = proposedNumber.isEmpty() ? number : proposedNumber;
  // Another document's lines under the proposed number: a free number of the date.
  if (target != number && (isDocNumberTaken(QStringLiteral("jxc_dbsp"), QStringLiteral("gl_djh"), target) ||
                           isDocNumberTaken(QStringLiteral("jxc_kcdbd"), QStringLiteral("gl_djh"), target)))
    target = documents::DraftLines::freeNumber(transferKind(), date);
  exec(QStringLiteral("update jxc_kcdbd set gl_djh=?,db_dbrq=?,db_note=? where gl_djh=? and db_status=0"),
       {target, documents::savedAt(date), sanitizeName(note.trimmed()).left(200), number});
  // Must move together with the header: gl_djh is the only link, so lines left under the old
  // number would be lost to the transfer.
  exec(QStringLiteral("update jxc_dbsp set gl_djh=? where gl_djh=?"), {target, number});
  tx.commit();
  return target;
}

// With the sale-price basis the template without prices is used; every other basis prints the
// ordinary document.
QString transferTemplate() {
  return QString::fromLatin1(transferPriceBasis() == TransferPrice::SalePrice ? transferKind().templates.documentNoPrices
                                                                              : transferKind().templates.document);
}

QHash<QString, QString> entryTransferPrintVariables(const QString& date, const TransferEntry& e) {
  // The company's variables come first, so an entry value would replace one of the same name. Only
  // the first ten characters of the date are kept, which drops any time.
  QHash<QString, QString> v = documents::companyPrintVariables();
  v.insert(QStringLiteral("jhDate"), date.left(10));
  v.insert(QStringLiteral("uName"), e.handlerText.trimmed());
  v.insert(QStringLiteral("ckOut"), e.outText.trimmed());
  v.insert(QStringLiteral("ckIn"), e.inText.trimmed());
  v.insert(QStringLiteral("Note"), e.note.trimmed());
  return v;
}

}  // namespace inventory
