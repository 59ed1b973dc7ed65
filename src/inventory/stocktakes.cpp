/*
 * Builds stocktake documents: counted lines gather in jxc_kcpdsp under a document number, and
 * saving adds their header to jxc_kcpd with status 0, which a check raises to 1. Lines arrive
 * directly from a barcode scan, or through the per-operator staging table jxc_tempspxf, filled by
 * the goods picker or an Excel sheet and then copied over. The picker and the sheet store
 * different figures in the same staging columns, so rows staged by one must not be copied by the
 * other's routine. Pending documents keep header totals that must be rewritten after a line
 * changes. The rest builds list queries and cancels, all or nothing, the documents posted after
 * the last checked stocktake.
 */
#include "inventory/stocktakes.h"

#include <QSet>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/closedbooks.h"
#include "core/errors.h"
#include "core/numbering.h"
#include "core/oplog.h"
#include "core/rounding.h"
#include "core/stocktakeposting.h"
#include "documents/linemath.h"
#include "documents/pendingdocs.h"
#include "documents/listfilters.h"
#include "documents/scancode.h"
#include "documents/tradeprint.h"
#include "platform/clock.h"
#include "platform/excel/workbook.h"
#include "platform/numbers.h"

namespace inventory {

using books::exec;
using books::exists;
using books::Rows;
using books::scalar;
using books::select;

namespace {

// The refusal text in stageStocktakeGoods spells this number out, so the two must be changed
// together.
constexpr int kStagingLimit = 300;
const QString kDuplicate = QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！");

// The stock figures a count line keeps from the moment it is made. The struct is filled by
// position in several places, so the field order (kc_sl, kc_zsl, kc_cbj) must not change.
struct StockRow {
  double atHand = 0, book = 0, cost = 0;
};
// Gives zeros when the goods has no stock row in the warehouse, so a caller cannot tell a missing
// row from an empty one. With duplicate rows the lowest id wins.
StockRow stockRowOf(const QString& goods, const QString& warehouse) {
  Rows r = select(QStringLiteral("select coalesce(kc_sl,0),coalesce(kc_zsl,0),coalesce(kc_cbj,0) from jxc_kcsp where "
                                 "g_sn=? and ck_sn=? order by id limit 1"),
                  {goods, warehouse});
  if (r.empty()) return {};
  return {r.num(0, 0), r.num(0, 1), r.num(0, 2)};
}

// Looks at the lines of all operators under the number, not just the current one's.
bool onDocument(const QString& goods, const QString& number) {
  return exists(QStringLiteral("select id from jxc_kcpdsp where g_sn=? and gl_djh=? limit 1"), {goods, number});
}

// The save's refusals by date: a stocktake of the warehouse (checked or not) dated after the
// document's date, a counted goods moved in the warehouse after the document's day.
QString saveDateRefusal(const QString& number, const QString& day, const QString& warehouse) {
  // A pd_rq that carries a time sorts after the bare day, so a stocktake stored with a time on the
  // same day also refuses the save.
  if (exists(QStringLiteral("select id from jxc_kcpd where ck_sn=? and pd_rq>? limit 1"), {warehouse, day}))
    return QStringLiteral("在【") + day + QStringLiteral("】日期之后已有盘点单，不能再次盘点！");
  // The bound is the end of the day, so movements during the stocktake's own day do not refuse it;
  // one from the next day on does. The goods are read from the stored lines, which must therefore
  // exist under this number already.
  if (exists(QStringLiteral("select id from jxc_goodslist where ck_sn=? and gl_kdrq>? and g_sn in (select distinct g_sn "
                            "from jxc_kcpdsp where gl_djh=?) limit 1"),
             {warehouse, QString(day + QStringLiteral(" 23:59:59")), number}))
    return QStringLiteral("在【") + day + QStringLiteral("】日期之后盘点的商品已发生业务，不能盘点！");
  return {};
}

// Ends inside the where clause, so callers can append further conditions or an order by. The left
// join keeps a line whose goods record is gone, with empty names. cysl is the count minus the
// current stock: 8 counted against 10 gives -2.
const QString kLineNames = QStringLiteral(
    "select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,b.g_sccs,a.pd_sl-a.kc_sl as cysl from jxc_kcpdsp a left join "
    "jxc_goods b on a.g_sn=b.g_sn where a.gl_djh=?");

// Writes one line with the stock and cost frozen as given, so later movements do not shift its
// difference. The amount is stored as passed: the caller works it out and rounds it.
void insertLine(const QString& number, const QString& goods, double counted, const StockRow& s, double amount,
                const QString& operatorName) {
  // The empty gl_djh2 and pd_rkrq and the 0 in idck mark a line that names no batch;
  // copyStagedStocktake fills these three for batch lines.
  exec(QStringLiteral("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,kc_sl,kc_zsl,pd_dj,pd_zje,a_name,gl_djh2,pd_rkrq,idck) "
                      "values (?,?,?,?,?,?,?,?,'','',0)"),
       {number, goods, round8(counted), round8(s.atHand), round8(s.book), round8(s.cost), amount, operatorName});
}

}  // namespace

const docs::DocumentKind& stocktakeKind() { return docs::kind("PD"); }

// Sums one operator's lines of the document. The second figure adds up kc_sl, the current stock,
// although the save reads it back as book; kc_zsl is not part of it. Without lines both are 0.
StocktakeTotals entryStocktakeTotals(const QString& number, const QString& operatorName) {
  books::StatementScope scope;
  Rows r = select(QStringLiteral("select coalesce(sum(pd_sl),0),coalesce(sum(kc_sl),0) from jxc_kcpdsp where gl_djh=? "
                                 "and a_name=?"),
                  {number, operatorName});
  return {round8(r.num(0, 0)), round8(r.num(0, 1))};
}

// Runs the tests before the save and writes nothing. The first refusal ends it, so a question is
// put only when no test refuses. The date tests come after the warehouse test because they search
// by warehouse.
docs::Prepared prepareStocktakeSave(const documents::DraftLines& draft, const StocktakeEntry& e) {
  docs::Prepared p;
  books::StatementScope scope;
  const QString date = draft.date().left(10);
  if (draft.lineCount() == 0) {
    p.refusal = QStringLiteral("单据中没有业务发生，不能保存！");
    return p;
  }
  if (e.warehouse.isEmpty()) {
    p.refusal = QStringLiteral("请选择仓库！");
    return p;
  }
  p.refusal = saveDateRefusal(draft.number(), date, e.warehouse);
  if (p.refused()) return p;
  // The wording depends on whether this kind is checked as part of its save, since the operator is
  // then confirming the posting too, not just a pending document.
  p.questions << (documents::checksOnSave(stocktakeKind())
                      ? QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“库存盘点查询”功能中取消审核！")
                      : QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的单据，可以在“待审核\r\n\r\n"
                                       "单据”面板中，进行修改及审核操作！"));
  return p;
}

// Saves the header over lines that are already stored, then runs the check that may follow, in one
// transaction. A refusal thrown on the way leaves no header behind. The accepted list carries the
// operator's answers on to the check.
documents::SaveResult runStocktakeSave(documents::DraftLines& draft, const StocktakeEntry& e,
                                        const QStringList& accepted, bool keepTime) {
  const int lines = draft.lineCount();
  documents::SaveResult result;
  books::StatementScope scope;
  Transaction tx(books::conn());
  documents::refuseVanishedNames(docs::PartnerKind::None, {}, e.warehouse, e.handler);
  const QString number = draft.numberToSave();
  // What the screen tested before the question may have changed since (another operator
  // saved a stocktake of the warehouse, or moved a counted goods): tested again here, where
  // no other save can come between.
  if (const QString refusal = saveDateRefusal(number, draft.date().left(10), e.warehouse); !refusal.isEmpty())
    throw CoreError(refusal);
  // Totals are read under the number being saved, so this must come after numberToSave.
  const StocktakeTotals t = entryStocktakeTotals(number, draft.operatorName());
  // The header starts unchecked (pd_status 0) with empty checker fields, even when checkAfterSave
  // goes on to check it. With keepTime the date passes through savedAt; without it the bare day is
  // stored, which sorts before any time of that day.
  exec(QStringLiteral("insert into jxc_kcpd (gl_djh,pd_sl,kc_sl,pd_status,pd_rq,pd_note,pd_checker,pd_chkrq,ck_sn,u_sn,"
                      "a_name) values (?,?,?,0,?,?,'','',?,?,?)"),
       {number, t.counted, t.book, keepTime ? documents::savedAt(draft.date().left(10)) : draft.date().left(10),
        sanitizeInput(e.note.trimmed()).left(200), e.warehouse,
        e.handler, draft.operatorName()});
  // The check of a save leaves out the pending list's refusal: the save's own tests above
  // stand for it.
  documents::checkAfterSave(
      stocktakeKind(), number, draft.date().left(10), lines,
      [&] { return docs::runCheck(stocktakeKind(), number, {.accepted = accepted}); }, result);
  tx.commit();
  // The draft takes over the number only once the commit has gone through; a failed save never
  // reaches this line.
  draft.adopt(number);
  result.number = number;
  return result;
}

// ---------------------------------------------------------------------------
// Barcode entry

StocktakeScan scanStocktakeBarcode(documents::DraftLines& draft, const QString& scanned, const QString& warehouse) {
  StocktakeScan scan;
  scan.code = documents::barcodeOfScan(scanned);
  // An empty code returns the scan as it was constructed, with no message, before any query runs.
  if (scan.code.isEmpty()) return scan;
  books::StatementScope scope;
  // The code may be a goods number or a barcode. If it matches several goods, the lowest goods
  // number is taken, whichever column matched.
  const QString goods = scalar(QStringLiteral("select g_sn from jxc_goods where g_sn=? or g_sptm=? order by g_sn limit 1"),
                               {scan.code, scan.code});
  if (goods.isEmpty()) {
    scan.status = StocktakeScan::Status::NotFound;
    scan.message = QStringLiteral("没有找到与该条码匹配的商品，请检查！");
    return scan;
  }
  // The duplicate test and the insert both need the document's number, which store hands to the
  // callback; the outcome comes back through scan.
  draft.store([&](const QString& number) {
    if (onDocument(goods, number)) {
      scan.status = StocktakeScan::Status::AlreadyAdded;
      scan.message = QStringLiteral("该商品已经存在，不能重复盘点！");
      return;
    }
    const StockRow s = stockRowOf(goods, warehouse);
    // A scanned goods starts with its current stock as the count, so the difference is 0 and so is
    // the amount: stock 12 gives count 12 and amount 0. The operator then corrects the count.
    insertLine(number, goods, s.atHand, s, 0, draft.operatorName());
    scan.status = StocktakeScan::Status::Added;
    // The new line is found as the highest id under the number, which lets the screen go straight
    // to it. This relies on ids growing with each insert.
    scan.lineId = scalar(QStringLiteral("select max(id) from jxc_kcpdsp where gl_djh=?"), {number}).toLongLong();
  });
  return scan;
}

// ---------------------------------------------------------------------------
// The line editor

Statement stocktakeGoodsOf(const QString& goods, const QString& warehouse) {
  // The inner join yields no row for a goods without a stock row in the warehouse. The parameters
  // follow the placeholders: warehouse first, then goods.
  return {QStringLiteral("select a.g_sn,a.g_name,a.gg_name,a.dw_name,a.color_name,a.g_sccs,a.g_bz,b.kc_sl,b.kc_zsl from "
                         "jxc_goods a,jxc_kcsp b where a.g_sn=b.g_sn and b.ck_sn=? and a.g_sn=?"),
          {warehouse, goods}};
}

// Supplies the count the editor opens with: the current stock for a goods not staged yet,
// otherwise the count already stored. rowId points into the staging table for Restage and into the
// document lines for Entry and Pending.
double initialStocktakeCount(const StocktakeEditRequest& r) {
  books::StatementScope scope;
  switch (r.mode) {
    case StocktakeEditMode::Stage:
      return stockRowOf(r.goods, r.warehouse).atHand;
    case StocktakeEditMode::Restage:
      return books::scalarNum(QStringLiteral("select ts_sl from jxc_tempspxf where id=?"), {r.rowId});
    case StocktakeEditMode::Entry:
    case StocktakeEditMode::Pending:
      break;
  }
  return books::scalarNum(QStringLiteral("select pd_sl from jxc_kcpdsp where id=?"), {r.rowId});
}

// Zero is a valid count, meaning nothing was found on the shelf.
QString stocktakeCountRefusal(double count) { return count < 0 ? QStringLiteral("数量不能为负数！") : QString(); }

// Stores a count and reworks its amount. The cost is read afresh from the stock row in all modes,
// but an existing row keeps the stock quantity it was made with: a line made at stock 10 and
// recounted as 8 is measured against 10, even if the stock is 15 by now.
documents::PendingChange applyStocktakeCount(const StocktakeEditRequest& r, double count, const QString& operatorName) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  // Tested inside the transaction and before any write, because a pending document may have been
  // checked or deleted since the editor opened.
  if (r.mode == StocktakeEditMode::Pending) {
    if (auto refused = documents::pendingLineRefusal(stocktakeKind(), r.rowId))
      return documents::PendingChange::refusedWith(refused);
  }
  const StockRow s = stockRowOf(r.goods, r.warehouse);
  switch (r.mode) {
    case StocktakeEditMode::Stage:
      // Picker layout of the staging table: ts_dj holds the current stock, ts_sl the count, ts_dzl
      // the cost, ts_zje the difference amount and ts_je the book stock. copyStagedStocktake
      // depends on exactly this mapping.
      exec(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_dzl,ts_zje,a_name,ts_je) values (?,?,?,?,?,?,?)"),
           {r.goods, round8(s.atHand), round8(count), round8(s.cost), stocktakeDifferenceAmount(count, s.atHand, s.cost),
            operatorName, round8(s.book)});
      break;
    case StocktakeEditMode::Restage: {
      // Despite its name, this local is ts_dj, the current stock kept when the row was staged, not
      // the book stock in ts_je.
      const double book = books::scalarNum(QStringLiteral("select ts_dj from jxc_tempspxf where id=?"), {r.rowId});
      exec(QStringLiteral("update jxc_tempspxf set ts_sl=?,ts_dzl=?,ts_zje=? where id=?"),
           {round8(count), round8(s.cost), stocktakeDifferenceAmount(count, book, s.cost), r.rowId});
      break;
    }
    case StocktakeEditMode::Entry:
    case StocktakeEditMode::Pending: {
      Rows line = select(QStringLiteral("select gl_djh,coalesce(kc_sl,0) from jxc_kcpdsp where id=?"), {r.rowId});
      // A line deleted in the meantime changes nothing, and the call still reports done.
      if (line.empty()) break;
      exec(QStringLiteral("update jxc_kcpdsp set pd_sl=?,pd_dj=?,pd_zje=? where id=?"),
           {round8(count), round8(s.cost), stocktakeDifferenceAmount(count, line.num(0, 1), s.cost), r.rowId});
      // A pending document already has a header whose totals must follow its lines. A document
      // still being entered has none; its totals are summed at the save.
      if (r.mode == StocktakeEditMode::Pending) documents::rewritePendingTotals(stocktakeKind(), line.str(0, 0));
      break;
    }
  }
  tx.commit();
  return documents::PendingChange::done();
}

// ---------------------------------------------------------------------------
// The goods picker

Statement stocktakeGoodsList(const QString& warehouse, const QString& classCode) {
  // Offers goods with g_jy 0 that have a stock row in the chosen warehouse, and leaves out the
  // goods number 00000000. The statement ends in its where clause so that the class filter can be
  // added before the order by.
  Statement st{QStringLiteral("select a.g_sn,a.g_name,a.g_jm,a.dw_name,a.gg_name,a.g_sptm,a.color_name,b.kc_sl from "
                              "jxc_goods a,jxc_kcsp b where a.g_sn=b.g_sn and a.g_jy=0 and a.g_sn<>'00000000' and "
                              "b.ck_sn=?"),
               {warehouse}};
  documents::equalsIfGiven(QStringLiteral("a.gc_sn"), classCode, st.sql, st.params);
  st.sql += QStringLiteral(" order by a.g_sn");
  return st;
}

Statement stagedStocktakeRows(const QString& operatorName) {
  return {QStringLiteral("select a.id,a.g_sn,b.g_name,b.dw_name,b.gg_name,b.color_name,a.ts_dj,a.ts_sl,a.ts_dzl,a.ts_zje "
                         "from jxc_tempspxf a,jxc_goods b where a.g_sn=b.g_sn and a.a_name=? order by a.id desc"),
          {operatorName}};
}

// A goods is refused if this operator has staged it or if the document holds it already, whoever
// entered that line. Rows staged by other operators do not count.
QString stocktakeStagingRefusal(const QString& goods, const QString& number, const QString& operatorName) {
  books::StatementScope scope;
  if (exists(QStringLiteral("select id from jxc_tempspxf where g_sn=? and a_name=? limit 1"), {goods, operatorName}) ||
      onDocument(goods, number))
    return kDuplicate;
  return {};
}

// Stages picked goods with the count preset to the current stock. Duplicates are skipped with a
// message while the rest go through, so a message does not mean nothing was staged; staged tells
// how many were.
StocktakeStaging stageStocktakeGoods(const QStringList& goods, const QString& warehouse, const QString& number,
                                     const QString& operatorName) {
  StocktakeStaging out;
  // Too long a list is refused whole, before anything is written.
  if (goods.size() > kStagingLimit) {
    out.message = QStringLiteral("批量添加不能超过300行！");
    return out;
  }
  books::StatementScope scope;
  Transaction tx(books::conn());
  for (const QString& g : goods) {
    // Runs for each goods after the earlier inserts, so a goods listed twice in the same call is
    // caught at its second turn.
    if (!stocktakeStagingRefusal(g, number, operatorName).isEmpty()) {
      out.message = kDuplicate;
      continue;
    }
    const StockRow s = stockRowOf(g, warehouse);
    // Same column layout as applyStocktakeCount writes. The amount is a literal 0 because count
    // and stock are equal here.
    exec(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_dzl,ts_zje,a_name,ts_je) values (?,?,?,?,0,?,?)"),
         {g, round8(s.atHand), round8(s.atHand), round8(s.cost), operatorName, round8(s.book)});
    ++out.staged;
  }
  tx.commit();
  return out;
}

void deleteStagedStocktakeRow(qlonglong id) {
  books::StatementScope scope;
  exec(QStringLiteral("delete from jxc_tempspxf where id=?"), {id});
}

// Moves the operator's staged rows into the draft, or into a pending document when draft is null.
// Goods the document already has are not copied. Only rows in the picker's layout fit; sheet rows
// go through importStagedStocktake.
documents::PendingCopy copyStagedStocktake(documents::DraftLines* draft, const QString& pendingNumber,
                                           const QString& operatorName, bool batches) {
  int copied = 0;
  // The lines go under the operator of the document they join (a pending one's own).
  const auto copy = [&](const QString& number, const QString& owner) {
    // A batch line names its batch; the batch stocktake skips the goods the document's
    // operator has.
    QVariantList params{number, owner, operatorName, number};
    // The extra owner condition stands last in the statement, so its value must be appended last.
    if (batches) params << owner;
    // Here the staging columns get their real meaning: ts_sl becomes the count, ts_dj the current
    // stock, ts_dzl the cost, ts_zje the amount and ts_je the book stock.
    copied = exec(QStringLiteral("insert into jxc_kcpdsp (gl_djh,pd_sl,kc_sl,g_sn,a_name,pd_dj,pd_zje,kc_zsl,gl_djh2,"
                                 "pd_rkrq,idck) select ?,ts_sl,ts_dj,g_sn,?,ts_dzl,ts_zje,ts_je,") +
                      (batches ? QStringLiteral("gl_djh2,substr(t_jhrq,1,16),idck") : QStringLiteral("'','',0")) +
                      QStringLiteral(" from jxc_tempspxf t where a_name=? and not exists (select 1 from jxc_kcpdsp k "
                                     "where k.gl_djh=? and k.g_sn=t.g_sn") +
                      (batches ? QStringLiteral(" and k.a_name=?") : QString()) + QStringLiteral(") order by id"),
                  params);
    // Empties the operator's whole staging, including rows skipped as duplicates. It goes by the
    // operator who staged them, who may differ from the owner of the lines.
    exec(QStringLiteral("delete from jxc_tempspxf where a_name=?"), {operatorName});
  };
  books::StatementScope scope;
  if (draft) {
    draft->store([&](const QString& number) { copy(number, operatorName); });
    return {.copied = copied};
  }
  Transaction tx(books::conn());
  // Returning here leaves the staged rows in place, since the copy and its delete have not run.
  if (auto refused = documents::pendingRefusal(stocktakeKind(), pendingNumber)) return {.refusal = *refused};
  copy(pendingNumber, documents::pendingLinesOwner(stocktakeKind(), pendingNumber, operatorName));
  // Must follow the copy, so that the header totals include the new lines.
  documents::rewritePendingTotals(stocktakeKind(), pendingNumber);
  tx.commit();
  return {.copied = copied};
}

// ---------------------------------------------------------------------------
// Excel import

std::vector<StocktakeSheetRow> readStocktakeSheet(const QString& path) {
  const auto book = platform::excel::Workbook::open(path);
  const auto sheet = book->sheet(0);
  std::vector<StocktakeSheetRow> rows;
  rows.reserve(sheet->rowCount());
  const auto cell = [&](int row, int column) { return platform::excel::cellText(sheet->cell(row, column)).trimmed(); };
  // Starts at 1 because the first row is taken as the heading. Blank rows are kept and get their
  // verdict in stageStocktakeSheet.
  for (int r = 1; r < sheet->rowCount(); ++r) rows.push_back({cell(r, 0), cell(r, 1)});
  return rows;
}

// Stages all rows of the sheet, refused ones too, so the operator sees each with its note. A
// refused row gets ghs_sn 2 and an acceptable one 0, which importStagedStocktake filters on. total
// counts the rows and failures the refused ones.
StocktakeImport stageStocktakeSheet(const std::vector<StocktakeSheetRow>& rows, const QString& warehouse,
                                    const QString& number, const QString& operatorName) {
  StocktakeImport result;
  result.total = static_cast<int>(rows.size());
  books::StatementScope scope;
  Transaction tx(books::conn());
  // A new sheet replaces whatever the operator had staged, including rows from the goods picker,
  // whose layout differs.
  exec(QStringLiteral("delete from jxc_tempspxf where a_name=?"), {operatorName});
  QSet<QString> seen;
  for (const StocktakeSheetRow& row : rows) {
    QString note = QStringLiteral("可顺利导入");
    bool refused = false;
    // Each verdict that applies overwrites the note, so the last one shows. A row with the
    // quantity "abc" and an unknown code ends with the message about the code.
    const auto verdict = [&](bool applies, const char* text) {
      if (!applies) return;
      refused = true;
      note = QString::fromUtf8(text);
    };
    // The shared number test: "nan" and "inf" are no count.
    double qty = 0;
    bool numeric = !row.qty.isEmpty() && platform::readNumber(row.qty, &qty);
    verdict(row.qty.isEmpty(), "数量不能为空");
    verdict(!row.qty.isEmpty() && !numeric, "数量必须是数字");
    verdict(numeric && qty < 0, "数量不能为负数");
    const bool known = exists(QStringLiteral("select id from jxc_goods where g_sn=? limit 1"), {row.code});
    verdict(!known, "商品编号不正确");
    verdict(known && (seen.contains(row.code) || onDocument(row.code, number)), "商品不能重复盘点");
    // Queried here rather than through stockRowOf, because a missing stock row must be refused and
    // not read as zero stock.
    Rows stock = select(QStringLiteral("select coalesce(kc_sl,0),coalesce(kc_zsl,0),coalesce(kc_cbj,0) from jxc_kcsp "
                                       "where g_sn=? and ck_sn=? order by id limit 1"),
                        {row.code, warehouse});
    verdict(known && stock.empty(), "当前仓库中不存在该商品");
    const StockRow s = stock.empty() ? StockRow{} : StockRow{stock.num(0, 0), stock.num(0, 1), stock.num(0, 2)};
    // A count, or the value of its difference, too large to store is refused before rounding.
    if (numeric && (!platform::storableNumber(qty) || !platform::storableNumber((qty - s.atHand) * s.cost))) {
      // Clearing numeric makes the insert below store a null count instead of the figure that does
      // not fit.
      refused = true;
      note = platform::kNumberOutOfRange;
      numeric = false;
    }
    // Tested last, so an Excel error value in either cell replaces any other note.
    const QString error = platform::excel::firstErrorValue({row.qty, row.code});
    if (!error.isEmpty()) {
      refused = true;
      note = platform::excel::errorCellMessage(error);
    }
    // Remembered even when the row was refused, so a second row of the same goods counts as a
    // duplicate although the first will not be imported.
    if (known) seen.insert(row.code);
    if (refused) ++result.failures;
    // Sheet layout, unlike the picker's: ts_dj holds the cost and ts_zje the current stock, while
    // ts_dzl is a fixed 1. The count is null when it was not a usable number.
    exec(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,ts_note,ghs_sn,a_name,ts_je) values "
                        "(?,?,?,?,1,?,?,?,?)"),
         {row.code, round8(s.cost), numeric ? QVariant(round8(qty)) : QVariant(), round8(s.atHand), note,
          refused ? QStringLiteral("2") : QStringLiteral("0"), operatorName, round8(s.book)});
  }
  tx.commit();
  return result;
}

// The left join keeps rows with an unknown goods number, which the operator needs to see with
// their note. Ascending ids give the order of the sheet.
Statement stagedStocktakeSheet(const QString& operatorName) {
  return {QStringLiteral("select a.id,a.g_sn,b.g_name,b.dw_name,b.gg_name,b.color_name,a.ts_dj,a.ts_sl,a.ghs_sn,a.ts_note "
                         "from jxc_tempspxf a left join jxc_goods b on a.g_sn=b.g_sn where a.a_name=? order by a.id"),
          {operatorName}};
}

// Turns the accepted sheet rows into document lines and returns how many were added. The document
// is tested again for each goods, as lines may have been added since the sheet was staged.
int importStagedStocktake(documents::DraftLines& draft) {
  int added = 0;
  books::StatementScope scope;
  draft.store([&](const QString& number) {
    Rows staged = select(QStringLiteral("select g_sn,ts_sl,ts_zje,ts_dj,ts_je from jxc_tempspxf t where a_name=? and "
                                        "ghs_sn='0' and not exists (select 1 from jxc_kcpdsp k where k.gl_djh=? and "
                                        "k.g_sn=t.g_sn) order by id"),
                         {draft.operatorName(), number});
    for (int i = 0; i < staged.size(); ++i) {
      // Puts the sheet layout back in field order: ts_zje is the current stock, ts_je the book
      // stock and ts_dj the cost.
      const StockRow s{staged.num(i, 2), staged.num(i, 4), staged.num(i, 3)};
      const double counted = staged.num(i, 1);
      // The amount is worked out only now, as staging did not keep it: 8 counted against 10 at a
      // cost of 2.5 gives -5.
      insertLine(number, staged.str(i, 0), counted, s, books::roundTotal((counted - s.atHand) * s.cost),
                 draft.operatorName());
      ++added;
    }
    // Refused rows and those already on the document are cleared as well.
    exec(QStringLiteral("delete from jxc_tempspxf where a_name=?"), {draft.operatorName()});
  });
  return added;
}

// ---------------------------------------------------------------------------
// Lists

Statement entryStocktakeLines(const QString& number, const QString& operatorName) {
  return {kLineNames + QStringLiteral(" and a.a_name=? order by a.id"), {number, operatorName}};
}

Statement stocktakeLinesOf(const QString& number) { return {kLineNames + QStringLiteral(" order by a.id desc"), {number}}; }

Statement pendingStocktakes(const QString& key) {
  // pd_status 0 means saved but not checked. Conditions are joined with commas and where, so the
  // helpers below can append theirs; the order by has to come last.
  Statement st{QStringLiteral("select a.*,a.pd_sl-a.kc_sl as cysl,b.ck_name from jxc_kcpd a,jxc_ckxx b where "
                              "a.ck_sn=b.ck_sn and a.pd_status=0"),
               {}};
  documents::restrictWarehouses(QStringLiteral("b"), st.sql, st.params);
  documents::containsAny({QStringLiteral("a.gl_djh")}, key, st.sql, st.params);
  st.sql += QStringLiteral(" order by a.gl_djh");
  return st;
}

namespace {
// Appends the date condition and its two values together, so it must be called at the point where
// its placeholders belong among the other parameters. The end bound runs to 23:59:59 to take in
// documents stored with a time on the last day.
void checkedRange(const QString& alias, const StocktakeQuery& q, QString& sql, QVariantList& params) {
  sql += QStringLiteral(" and ") + alias + QStringLiteral(".pd_rq>=? and ") + alias + QStringLiteral(".pd_rq<=?");
  params << q.from.toString(platform::kDateFormat) << QString(q.to.toString(platform::kDateFormat) + QStringLiteral(" 23:59:59"));
}
}  // namespace

Statement checkedStocktakes(const StocktakeQuery& q) {
  Statement st{QStringLiteral("select a.*,a.pd_sl-a.kc_sl as cysl,b.ck_name from jxc_kcpd a,jxc_ckxx b where "
                              "a.ck_sn=b.ck_sn and a.pd_status=1"),
               {}};
  documents::restrictWarehouses(QStringLiteral("b"), st.sql, st.params);
  checkedRange(QStringLiteral("a"), q, st.sql, st.params);
  documents::containsAny({QStringLiteral("a.gl_djh")}, q.key, st.sql, st.params);
  st.sql += QStringLiteral(" order by a.gl_djh desc");
  return st;
}

// Lists the lines of checked stocktakes. The date and status come from the header, while the key
// searches the goods' number, g_jm and name instead of the document number. The inner joins drop
// lines whose goods or warehouse record is gone.
Statement stocktakeDetails(const StocktakeQuery& q) {
  Statement st{QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,b.hj_name,a.pd_sl-a.kc_sl as cysl,c.pd_rq,"
                              "c.pd_checker,c.pd_chkrq,d.ck_name from jxc_kcpdsp a,jxc_goods b,jxc_kcpd c,jxc_ckxx d "
                              "where a.gl_djh=c.gl_djh and a.g_sn=b.g_sn and c.ck_sn=d.ck_sn and c.pd_status=1"),
               {}};
  documents::restrictWarehouses(QStringLiteral("d"), st.sql, st.params);
  checkedRange(QStringLiteral("c"), q, st.sql, st.params);
  documents::containsAny({QStringLiteral("b.g_sn"), QStringLiteral("b.g_jm"), QStringLiteral("b.g_name")}, q.key, st.sql,
                         st.params);
  st.sql += QStringLiteral(" order by a.gl_djh desc,a.id");
  return st;
}

// ---------------------------------------------------------------------------
// Pending documents

documents::PendingChange deletePendingStocktake(const QString& number) { return documents::deletePendingDocument(stocktakeKind(), number); }

documents::LineDeletion deletePendingStocktakeLine(const QString& number, qlonglong lineId) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  // Any other line of the goods goes with it (the document counts each goods once).
  const QString goods = scalar(QStringLiteral("select g_sn from jxc_kcpdsp where id=? and gl_djh=?"), {lineId, number});
  // Other lines go only while the header is still pending. The given line itself is left to
  // deletePendingLine, which needs to find it. A line that is not on this document gives an empty
  // goods and skips this step.
  if (!goods.isEmpty() && exists(QStringLiteral("select id from jxc_kcpd where gl_djh=? and pd_status=0 limit 1"), {number}))
    exec(QStringLiteral("delete from jxc_kcpdsp where g_sn=? and gl_djh=? and id<>?"), {goods, number, lineId});
  const documents::LineDeletion d = documents::deletePendingLine(stocktakeKind(), number, lineId);
  tx.commit();
  return d;
}

// Changes the date and note of a pending stocktake and, if asked, its number, and returns the
// number it ends up with. The caller must go on with that one, since a taken number is replaced by
// a free one.
QString changePendingStocktakeDate(const QString& number, const QString& proposedNumber, const QString& date,
                                   const QString& note) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  books::closing::refuseClosed(date, books::closing::Action::Change);
  if (auto refused = documents::pendingRefusal(stocktakeKind(), number)) throw CoreError(*refused);
  QString target = proposedNumber.isEmpty() ? number : proposedNumber;
  // Both tables are searched because a document still being entered has lines under its number but
  // no header yet.
  if (target != number && (isDocNumberTaken(QStringLiteral("jxc_kcpdsp"), QStringLiteral("gl_djh"), target) ||
                           isDocNumberTaken(QStringLiteral("jxc_kcpd"), QStringLiteral("gl_djh"), target)))
    target = documents::DraftLines::freeNumber(stocktakeKind(), date.left(10));
  exec(QStringLiteral("update jxc_kcpd set gl_djh=?,pd_rq=?,pd_note=? where gl_djh=? and pd_status=0"),
       {target, documents::savedAt(date.left(10)), sanitizeName(note.trimmed()).left(200), number});
  // Lines are tied to their header by the number alone, so they must be renamed in the same
  // transaction or they would be orphaned.
  exec(QStringLiteral("update jxc_kcpdsp set gl_djh=? where gl_djh=?"), {target, number});
  tx.commit();
  return target;
}

// ---------------------------------------------------------------------------
// Cancel everything after the last stocktake

LastStocktake lastCheckedStocktake() {
  // Several stocktakes may share a date; the highest id then counts as the last.
  books::StatementScope scope;
  Rows r = select(QStringLiteral("select gl_djh,pd_rq from jxc_kcpd where pd_status=1 order by pd_rq desc,id desc limit 1"));
  if (r.empty()) return {};
  return {r.str(0, 0), r.str(0, 1)};
}

QString cancelAfterLastStocktakeQuestion(const LastStocktake& last) {
  return QStringLiteral("您的操作将取消审核最后一笔库存盘点单：\r\n\r\n单号：") + last.number + QStringLiteral("，开单日期：") +
         last.date + QStringLiteral("，\r\n\r\n") + QStringLiteral("之后的所有其他业务单据，确认吗？");
}

// total includes documents the walk left checked, so it can exceed cancelled: 10 documents with 2
// of other kinds read as 10 in all and 8 cancelled.
QString BulkCancel::summary() const {
  return QStringLiteral("取消审核完成，共") + QString::number(total) + QStringLiteral("个单据，") +
         QStringLiteral("\r\n\r\n") + QStringLiteral("取消审核 ") + QString::number(cancelled) + QStringLiteral(" 个单据。");
}

// Cancels the checks of documents dated after the stocktake, in one transaction: either all that
// it handles are cancelled or none. A document that cannot be cancelled stops the walk and is
// named in refusal.
BulkCancel cancelAfterLastStocktake(const LastStocktake& last) {
  // The prefixes whose checks this walk cancels; the others stay checked and are counted.
  static const QStringList cancelled = {QStringLiteral("CJ"), QStringLiteral("CT"), QStringLiteral("XS"),
                                        QStringLiteral("XT"), QStringLiteral("XH"), QStringLiteral("DB"),
                                        QStringLiteral("CF"), QStringLiteral("KB"), QStringLiteral("BS"),
                                        QStringLiteral("BY"), QStringLiteral("JH"), QStringLiteral("HH")};
  BulkCancel out;
  if (!last.found()) return out;
  books::StatementScope scope;
  Transaction tx(books::conn());
  // Groups the ledger rows into one entry per document, leaving out pd and qc rows and rows
  // without a number. Newest first, so later movements are undone before the earlier ones they may
  // rest on.
  Rows docs = select(QStringLiteral("select gl_djh,max(gl_kdrq) as d,max(id) as i from jxc_goodslist where gl_flag<>'pd' "
                                    "and gl_flag<>'qc' and gl_kdrq>? and coalesce(gl_djh,'')<>'' group by gl_djh "
                                    "order by d desc,i desc"),
                     {last.date});
  out.total = docs.size();
  for (int i = 0; i < docs.size(); ++i) {
    const QString number = docs.str(i, 0);
    const docs::DocumentKind* k = docs::kindOfNumber(number);
    if (!k || !k->cancel || !cancelled.contains(docnumber::prefixOf(number))) continue;
    // Nobody can answer questions during the walk, so a question counts as an obstacle just like a
    // refusal, and the run below passes no accepted answers.
    const docs::Prepared p = docs::prepareCancel(*k, number, true);
    QString why = p.refused() ? p.refusal : p.questions.join(QStringLiteral("\r\n\r\n"));
    if (why.isEmpty()) {
      const docs::ActionResult r = docs::runCancel(*k, number, {.accepted = {}, .batch = true});
      if (r.cancelled()) {
        ++out.cancelled;
        continue;
      }
      why = r.message.isEmpty() ? r.questions.join(QStringLiteral("\r\n\r\n")) : r.message;
    }
    // Undoes the cancels already made in this walk, so the count goes back to 0 as well; total
    // keeps the number of documents found.
    tx.rollback();
    out.cancelled = 0;
    out.refusal = QStringLiteral("单据") + number + QStringLiteral("不能取消审核，全部单据保持不变：") +
                  QStringLiteral("\r\n\r\n") + why;
    return out;
  }
  tx.commit();
  return out;
}

// ---------------------------------------------------------------------------
// Printing

QHash<QString, QString> entryStocktakePrintVariables(const QString& date, const StocktakeEntry& e) {
  // Starts from the company's variables and adds the document's own; an equal key would be
  // replaced by the values inserted here.
  QHash<QString, QString> v = documents::companyPrintVariables();
  v.insert(QStringLiteral("ckName"), e.warehouseText.trimmed());
  v.insert(QStringLiteral("jhDate"), date.left(10));
  v.insert(QStringLiteral("Note"), e.note.trimmed());
  return v;
}

}  // namespace inventory
