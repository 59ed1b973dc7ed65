/*
 * Handles the documents by which departments draw goods from a warehouse, from draft lines to
 * query lists. Lines reach jxc_bmlysp by single entry, barcode, a product's bill, staged picks, an
 * Excel sheet or a purchase receipt, under the draft's number; runDeptSave then sums them into a
 * header in jxc_bmlyd. A header has ly_status 0 while pending and 1 once checked, and its ly_flag
 * is the kind's sign. Functions taking a kind or flag are shared with other department documents,
 * while the issue functions fix it. The list functions only build statements and do not run them.
 */
#include "production/deptissues.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/fifoowed.h"
#include "core/corehelpers.h"
#include "core/fifo.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/numbering.h"
#include "core/oplog.h"
#include "core/rights.h"
#include "core/rounding.h"
#include "core/stockcheck.h"
#include "documents/listfilters.h"
#include "documents/openlots.h"
#include "documents/pendingdocs.h"
#include "documents/scancode.h"
#include "documents/stagingarea.h"
#include "documents/tradeprint.h"
#include "platform/clock.h"
#include "platform/excel/workbook.h"
#include "platform/numbers.h"

namespace production {

using books::exec;
using books::Rows;
using books::select;

namespace {


// Stores a line in the unit it was entered in, with its base quantity beside it. For 2 boxes of 12
// at a base price of 1.5, the price becomes 18, ly_zsl 24 and ly_zje 36. Callers must pass the
// base price, as the factor is applied here. The row is selected from jxc_goods, so an unknown
// goods code inserts nothing, and a blank unit falls back to the goods' own.
void insertLine(const QString& number, const QString& goods, double qty, double factor, double basePrice,
                const QString& unit, const QString& barcode, const QString& remark, const IssueCost& cost,
                const QString& operatorName) {
  const double price = round8(basePrice * factor);
  exec(QStringLiteral("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,g_zhxs,ly_zsl,ly_dj,ly_zje,dw_name,g_sptm,t_ph,a_name,"
                      "ly_flag,gl_djh2,idck,g_tmbz) select ?,g_sn,?,?,?,?,?,coalesce(nullif(?,''),dw_name),?,?,?,"
                      "1,?,?,'' from jxc_goods where g_sn=?"),
       {number, round8(qty), factor, round8(qty * factor), price, deptLineTotal(qty, price), unit, barcode, remark,
        operatorName, cost.lotNumber, cost.lotKey, goods});
}

// The warehouse binding of the lists: a non-administrator bound to warehouses sees theirs.
void restrictIssueWarehouse(const QString& alias, QString& sql, QVariantList& params) {
  documents::restrictWarehouses(alias, sql, params);
}

// Appends conditions that begin with "and", so the statement must already have a where clause, and
// alias must be the header's. Placeholders are positional: every piece of SQL and its parameters
// have to be appended in the same order. The end date gets 23:59:59 because ly_rq carries a time;
// without it, documents of the last day would drop out.
void issueRange(const QString& alias, const IssueQuery& q, QString& sql, QVariantList& params) {
  sql += QStringLiteral(" and ") + alias + QStringLiteral(".ly_rq>=? and ") + alias + QStringLiteral(".ly_rq<=?");
  params << q.from.toString(platform::kDateFormat) << QString(q.to.toString(platform::kDateFormat) + QStringLiteral(" 23:59:59"));
  documents::equalsIfGiven(alias + QStringLiteral(".ck_sn"), q.warehouse, sql, params);
  documents::equalsIfGiven(alias + QStringLiteral(".de_sn"), q.department, sql, params);
  const QString name = sanitizeInput(q.departmentName.trimmed());
  if (!name.isEmpty()) {
    sql += QStringLiteral(" and ") + alias + QStringLiteral(".de_sn in (select de_sn from jxc_dept where de_name") +
           documents::kLike + QStringLiteral(")");
    params << likeContaining(name);
  }
}

// Checked issues joined to their lines and names, in the range.
Statement checkedIssueLines(const QString& columns, const IssueQuery& q) {
  // The left joins keep a line whose goods, department or handler has no master row; its names
  // then come back null.
  Statement st{QStringLiteral("select ") + columns +
                   QStringLiteral(" from jxc_bmlyd a join jxc_bmlysp b on a.gl_djh=b.gl_djh left join jxc_goods f on "
                                  "b.g_sn=f.g_sn left join jxc_ckxx c on a.ck_sn=c.ck_sn left join jxc_dept d on "
                                  "a.de_sn=d.de_sn left join jxc_user e on a.u_sn=e.u_sn where a.ly_status=1 and "
                                  "a.ly_flag=1"),
               {}};
  restrictIssueWarehouse(QStringLiteral("c"), st.sql, st.params);
  issueRange(QStringLiteral("a"), q, st.sql, st.params);
  return st;
}

// The goods key of the summary and the ledger views.
const QStringList kGoodsKey{QStringLiteral("a.g_sn"), QStringLiteral("a.g_name"), QStringLiteral("a.g_jm"),
                            QStringLiteral("a.gg_name")};

// The first placeholder is the document number, the second the operator. The remark is taken from
// ts_note; importStagedIssueLines takes it from t_ph instead, because stageIssueSheet uses ts_note
// for the verdict. A missing factor counts as 1, and rows are copied in the order they were
// staged.
const QString kStagedInsert = QStringLiteral(
    "insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,g_zhxs,ly_zsl,ly_dj,ly_zje,dw_name,g_sptm,t_ph,a_name,ly_flag,gl_djh2,"
    "idck,g_tmbz) select ?,g_sn,ts_sl,coalesce(ts_zhdj,1),ts_zsl,ts_dj,ts_zje,dw_name,g_sptm,coalesce(ts_note,''),a_name,1,"
    "coalesce(gl_djh2,''),coalesce(idck,0),'' from jxc_tempspxf2 where a_name=? order by id");

}  // namespace

const docs::DocumentKind& issueKind() { return docs::kind("LY"); }

// Judges the draft without writing anything. The plain entry refusals come first, so the stock is
// examined only for an entry that is otherwise complete. A shortage then either ends the save or
// becomes a question, depending on whether negative stock is allowed.
docs::Prepared prepareIssueSave(const documents::DraftLines& draft, const IssueEntry& e) {
  docs::Prepared p;
  p.refusal = deptSaveRefusal(draft, e);
  if (p.refused()) return p;
  const QString shortage = checkDocumentShortage(draft.number(), e.warehouse, QStringLiteral("LY"));
  if (!shortage.isEmpty()) {
    if (!books::negativeStockAllowed()) {
      p.refusal = shortage;
      return p;
    }
    p.questions << shortage;
  }
  // The general save question is added last, after the shortage question if there is one.
  p.questions << deptSaveQuestion(draft.kind());
  return p;
}

QString deptSaveQuestion(const docs::DocumentKind& kind) {
  // The return asks the issue's own words.
  return documents::saveQuestion(documents::checksOnSave(kind), QStringLiteral("生产查询"),
                                 QStringLiteral("领用单，可以在“待审核领\r\n\r\n用单"));
}

documents::SaveResult runIssueSave(documents::DraftLines& draft, const IssueEntry& e, const QStringList& accepted) {
  return runDeptSave(issueKind(), draft, e, accepted);
}

QString deptSaveRefusal(const documents::DraftLines& draft, const IssueEntry& e) {
  return documents::departmentEntryRefusal(draft.lineCount(), e, QStringLiteral("请选择领用部门！"));
}

// Turns the draft's lines into a pending header and runs the check if one is due, all in one
// transaction. An exception on the way leaves before the commit and before the draft adopts a
// number.
documents::SaveResult runDeptSave(const docs::DocumentKind& kind, documents::DraftLines& draft, const IssueEntry& e,
                                   const QStringList& accepted) {
  const int lines = draft.lineCount();
  documents::SaveResult result;
  books::StatementScope scope;
  Transaction tx(books::conn());
  // Checked inside the transaction because department, warehouse or handler may have been removed
  // since the screen filled its lists.
  documents::refuseVanishedNames(docs::PartnerKind::Department, e.department, e.warehouse, e.handler);
  const QString number = draft.numberToSave();
  // The total is the document's own lines', whoever else used the number meanwhile.
  const double total = books::scalarNum(
      QStringLiteral("select sum(ly_zje) from jxc_bmlysp where gl_djh=? and a_name=?"), {number, draft.operatorName()});
  // Lines hold unsigned amounts and the header carries the sign: with amountSign -1, lines
  // totalling 36 give a header of -36. The header starts with status 0 and an empty checker, and
  // checkAfterSave takes it from there.
  exec(QStringLiteral("insert into jxc_bmlyd (gl_djh,ck_sn,de_sn,u_sn,a_name,ly_rq,ly_zje,ly_note,ly_status,ly_flag,"
                      "ly_checker,ly_chkrq) values (?,?,?,?,?,?,?,?,0,?,'','')"),
       {number, e.warehouse, e.department, e.handler, draft.operatorName(), documents::savedAt(draft.date()),
        round8(kind.amountSign * total), sanitizeName(e.note.trimmed()).left(100), kind.amountSign});
  // Runs before the commit, so the new header and the effects of its check are committed together.
  documents::checkAfterSave(kind, number, draft.date(), lines, accepted, result);
  tx.commit();
  // Only after the commit: had the save failed, the draft must still point to the number it held.
  draft.adopt(number);
  result.number = number;
  return result;
}

double deptLineTotal(double qty, double price) {
  const double total = qty * price;
  return books::roundLineTotal(total);
}

// Under FIFO costing the cost is that of the lot oldestLot finds for the quantity, and the lot's
// number and key go with it. If no lot is found, the code falls through to the cost price at the
// date and leaves the lot fields at their defaults.
IssueCost proposeIssueCost(const QString& goods, const QString& warehouse, const QString& date, double qty) {
  IssueCost c;
  if (books::fifoCosting()) {
    if (const std::optional<documents::OpenLot> lot = documents::oldestLot(goods, warehouse, qty)) {
      c.price = lot->price;
      c.lotNumber = lot->number;
      c.lotKey = lot->key;
      return c;
    }
  }
  // Only the date part is passed on: "2024-05-31 10:20:00" becomes "2024-05-31".
  c.price = costPriceAtDate(goods, warehouse, date.left(10));
  return c;
}

qlonglong addIssueLine(documents::DraftLines& draft, const QString& goods, double qty, const QString& warehouse,
                       const QString& unit, const QString& remark) {
  qlonglong id = 0;
  // store supplies the number to write under, so cost, insert and id lookup all happen inside the
  // callback.
  draft.store([&](const QString& number) {
    const IssueCost cost = proposeIssueCost(goods, warehouse, draft.date());
    insertLine(number, goods, qty, unitFactor(goods, unit), cost.price, unit, QString(), issueRemark(remark), cost,
               draft.operatorName());
    // Ids rise with each insert, so the highest one under the number is the line just written.
    id = books::scalar(QStringLiteral("select max(id) from jxc_bmlysp where gl_djh=?"), {number}).toLongLong();
  });
  return id;
}

// The inner join on the warehouse's stock row means goods without such a row are not listed, even
// when negative stock is allowed. When it is not, rows with a quantity of 0 or less are left out
// as well.
Statement issueGoodsList(const QString& warehouse, const QString& classCode) {
  Statement st{QStringLiteral("select a.g_sn,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_sptm,a.g_jm,a.g_pjjj,b.kc_sl,"
                              "b.kc_cbj from jxc_goods a join jxc_kcsp b on a.g_sn=b.g_sn and b.ck_sn=? where a.g_jy=0 "
                              "and a.g_sn<>'00000000'"),
               {warehouse}};
  if (!books::negativeStockAllowed()) st.sql += QStringLiteral(" and b.kc_sl>0");
  documents::classPrefix(QStringLiteral("a"), classCode, st.sql, st.params);
  st.sql += QStringLiteral(" order by a.g_sn");
  return st;
}

// Shows the latest pick first, whereas the copy into the document goes by ascending id and so
// keeps the order of picking.
Statement stagedIssueRows(const QString& operatorName) {
  return {QStringLiteral("select a.id,a.g_sn,b.g_name,a.dw_name,b.gg_name,b.color_name,a.ts_dj,a.ts_sl,a.ts_zje,"
                         "a.ts_note from jxc_tempspxf2 a left join jxc_goods b on a.g_sn=b.g_sn where a.a_name=? order "
                         "by a.id desc"),
          {operatorName}};
}

// Stages the same quantity of each goods, priced one by one. One transaction covers the list, so a
// failure part way leaves none of them staged. The return value is the length of the list passed
// in.
int stageIssueGoods(const QStringList& goods, double qty, const QString& warehouse, const QString& date,
                    const QString& operatorName) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  for (const QString& g : goods) {
    const IssueCost c = proposeIssueCost(g, warehouse, date, qty);
    // Quantity and base quantity are equal because these rows use the goods' own unit.
    exec(QStringLiteral("insert into jxc_tempspxf2 (g_sn,ts_dj,ts_sl,ts_zsl,ts_zje,dw_name,g_sptm,a_name,gl_djh2,idck,"
                        "ts_note) select g_sn,?,?,?,?,dw_name,g_sptm,?,?,?,'' from jxc_goods where g_sn=?"),
         {round8(c.price), round8(qty), round8(qty), deptLineTotal(qty, c.price), operatorName, c.lotNumber, c.lotKey, g});
  }
  tx.commit();
  return static_cast<int>(goods.size());
}

int copyStagedIntoIssue(documents::DraftLines& draft) { return documents::copyStagedSelect(draft, kStagedInsert); }

// A pending issue already has a header, so its total must be rewritten once the lines are added;
// the copy into a draft needs no such step, as the header is created at saving.
documents::PendingCopy copyStagedIntoPendingIssue(const QString& number, const QString& operatorName) {
  return documents::copyStagedSelectPending(issueKind(), number, operatorName, kStagedInsert,
                                            [&] { rewriteIssueTotal(number); });
}

// An empty result means the line no longer exists, which callers must tell apart from a line with
// quantity 0.
std::optional<IssueLineFields> issueLineFields(qlonglong lineId) {
  const books::Rows line = books::select(QStringLiteral("select ly_sl,ly_dj,t_ph from jxc_bmlysp where id=?"), {lineId});
  if (line.empty()) return std::nullopt;
  return IssueLineFields{.qty = line.num(0, 0), .price = line.num(0, 1), .remark = line.str(0, 2)};
}

// Removes every draft line of the goods, not just one, and returns how many went. The operator
// condition matters because another operator's lines may stand under the same number. The table
// name comes from the draft's kind.
int removeEntryGoods(const documents::DraftLines& draft, const QString& goods) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  const int n = exec(QStringLiteral("delete from ") + draft.kind().lines() +
                         QStringLiteral(" where gl_djh=? and a_name=? and g_sn=?"),
                     {draft.number(), draft.operatorName(), goods});
  tx.commit();
  return n;
}

Statement departments() { return {QStringLiteral("select de_name,de_sn from jxc_dept order by id"), {}}; }

// Keeps the text before the first full-width comma, at most 32 characters: "急用，明天取" becomes "急用".
// An ordinary comma does not cut here.
QString issueRemark(const QString& typed) {
  QString r = typed.trimmed();
  const int cut = r.indexOf(QStringLiteral("，"));
  if (cut >= 0) r = r.left(cut);
  return sanitizeName(r).left(32);
}

// Adds one unit of the scanned goods or says why not. The tests run in a fixed order: empty code,
// stock row, repeated goods, then shortage, and the first that fails decides the status. Nothing
// is written until all have passed.
IssueScan scanIssueBarcode(documents::DraftLines& draft, const QString& scanned, const QString& warehouse,
                           const IssueScanOptions& options) {
  IssueScan scan;
  const QString code = documents::barcodeOfScan(scanned);
  if (code.isEmpty()) return scan;
  // Among the goods the warehouse holds: a barcode that several goods carry finds the one
  // with a stock row here.
  const QString goods = goodsOfBarcode(code, warehouse);
  QString unit;
  // With the setting on, a barcode may belong to one of the goods' other units. If none matches,
  // unit stays empty and insertLine uses the goods' own unit.
  if (!goods.isEmpty() && books::settingOn(QStringLiteral("cs_fzdw")))
    unit = books::scalar(QStringLiteral("select dw_name from jxc_goodsdw where g_sn=? and g_sptm=? order by id limit 1"),
                         {goods, code});
  const bool negativeAllowed = books::negativeStockAllowed();
  const Rows stock = goods.isEmpty() ? Rows()
                                     : select(QStringLiteral("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=? order "
                                                             "by id limit 1"),
                                              {goods, warehouse});
  // Goods without a stock row in the warehouse count as not found even when negative stock is
  // allowed. When it is not allowed, a quantity of 0 or less gives the same answer.
  if (stock.empty() || (!negativeAllowed && stock.num(0, 0) <= 0)) {
    scan.status = IssueScan::Status::NotFound;
    scan.message = QStringLiteral("当前仓库中没有找到与该条码匹配的商品，请检查！");
    return scan;
  }
  scan.goods = goods;
  if (options.refuseRepeatedGoods &&
      books::exists(QStringLiteral("select id from jxc_bmlysp where g_sn=? and gl_djh=? limit 1"), {goods, draft.number()})) {
    scan.status = IssueScan::Status::AlreadyAdded;
    scan.message = QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！");
    return scan;
  }
  // Under FIFO a lot has to be found for a quantity of 1, and shortageAccepted does not lift this.
  if (books::fifoCosting()) {
    if (!documents::oldestLot(goods, warehouse, 1)) {
      scan.status = IssueScan::Status::Short;
      scan.message = QStringLiteral("该商品批次可用数量小于领用数量，不能领用！");
      return scan;
    }
  } else if (!options.shortageAccepted && stock.num(0, 0) + platform::kQuantityTolerance < unitFactor(goods, unit)) {
    // The stock is compared with one scanned unit in base quantity: with 6 pieces held and a box
    // of 12, the scan is short. Ask tells the caller that the same scan can go through with
    // shortageAccepted set; Short is final.
    scan.status = negativeAllowed ? IssueScan::Status::Ask : IssueScan::Status::Short;
    scan.message = negativeAllowed ? QStringLiteral("库存数量小于领用数量，销售后将产生负库存，继续领用吗?")
                                   : QStringLiteral("库存数量小于领用数量，不能出库！");
    return scan;
  }
  // Merging needs the same goods, barcode and operator. The barcode is part of the match because
  // it decides the unit: a scanned box must not raise the count of a line entered in pieces.
  const bool merge = books::settingOn(QStringLiteral("cs_possk"));
  draft.store([&](const QString& number) {
    const Rows mine = merge ? select(QStringLiteral("select id,ly_sl,ly_dj,g_zhxs from jxc_bmlysp where gl_djh=? and "
                                                    "g_sn=? and g_sptm=? and a_name=? order by id limit 1"),
                                     {number, goods, code, draft.operatorName()})
                            : Rows();
    if (!mine.empty()) {
      // The line keeps the price of its first scan. A line of 2 boxes with factor 12 becomes 3,
      // its base quantity 36, and the total is recomputed from the stored price.
      const double qty = mine.num(0, 1) + 1;
      exec(QStringLiteral("update jxc_bmlysp set ly_sl=?,ly_zsl=?,ly_zje=? where id=?"),
           {round8(qty), round8(qty * mine.num(0, 3)), deptLineTotal(qty, mine.num(0, 2)), mine.integer(0, 0)});
      scan.status = IssueScan::Status::Merged;
      scan.lineId = mine.integer(0, 0);
      // Leaves only the callback; the scan result is returned below.
      return;
    }
    const IssueCost cost = proposeIssueCost(goods, warehouse, draft.date());
    insertLine(number, goods, 1, unitFactor(goods, unit), cost.price, unit, code, QString(), cost, draft.operatorName());
    scan.status = IssueScan::Status::Added;
    scan.lineId = books::scalar(QStringLiteral("select max(id) from jxc_bmlysp where gl_djh=?"), {number}).toLongLong();
  });
  return scan;
}

// Looks ahead for a shortage among the product's materials and names the first one found. Under
// FIFO it reports nothing, because addBillLines judges each material by its batches.
docs::Prepared prepareBillLines(const QString& product, double qty, const QString& warehouse) {
  docs::Prepared p;
  if (books::fifoCosting()) return p;
  // Finds a material that has a stock row but too little on it: at 0.5 per product, 100 products
  // need 50, and a stock of 40 gives 40 - 50 < 0.
  QString shortOne = books::scalar(QStringLiteral("select a.g_sn from jxc_kcsp a,jxc_plxx b where a.g_sn=b.pl_gsn and "
                                                  "b.g_sn=? and a.ck_sn=? and a.kc_sl-b.pl_sl*?<0 order by a.id limit 1"),
                                   {product, warehouse, qty});
  // The first query joins the stock rows and cannot see a material that has none in this
  // warehouse, so those are looked for separately.
  if (shortOne.isEmpty())
    shortOne = books::scalar(QStringLiteral("select pl_gsn from jxc_plxx where g_sn=? and pl_gsn not in (select g_sn from "
                                            "jxc_kcsp where ck_sn=?) order by id limit 1"),
                             {product, warehouse});
  if (shortOne.isEmpty()) return p;
  const QString head = QStringLiteral("至少一个配料：") + shortOne + QStringLiteral("，库存数量小于出库数量，");
  if (books::negativeStockAllowed())
    p.questions << head + QStringLiteral("出库后将产生负库存，继续出库吗?");
  else
    p.refusal = head + QStringLiteral("不能出库！");
  return p;
}

// Breaks a product down into its materials and adds one draft line for each. Both costing methods
// first fill the same list, which is then written in one go. The result carries the number of
// lines, a note text and, under FIFO, the materials that were short.
BillLines addBillLines(documents::DraftLines& draft, const QString& product, double qty, const QString& warehouse) {
  struct Line {
    QString material, unit, barcode;
    // price is the rounded figure stored on the line, exact the one the total is computed from. At
    // an exact cost of 1.23456, a demand of 100 and 2 decimals for both, the line shows 1.23 but
    // totals 123.46, not 123.00.
    double demand = 0, price = 0, exact = 0;
  };
  const int money = books::moneyDecimals();
  // Totals follow their own number of decimals when one is set, otherwise that of prices.
  const int decimals = books::ownTotalDecimals() ? books::totalDecimals() : money;
  BillLines out;
  QList<Line> lines;
  if (!books::fifoCosting()) {
    // Every material: the ones the warehouse holds at its stock row's cost, then the others at
    // the goods' average (also after a shortage the operator went on past).
    const Rows rows = select(
        QStringLiteral("select c.pl_gsn,c.pl_sl,case when b.g_sn is null then d.g_pjjj else b.kc_cbj end,d.dw_name,"
                       "d.g_sptm from jxc_plxx c join jxc_goods d on c.pl_gsn=d.g_sn left join jxc_kcsp b on "
                       "b.g_sn=c.pl_gsn and b.ck_sn=? where c.g_sn=? order by case when b.g_sn is null then 1 else 0 "
                       "end,c.id"),
        {warehouse, product});
    for (int i = 0; i < rows.size(); ++i)
      lines.append({.material = rows.str(i, 0), .unit = rows.str(i, 3), .barcode = rows.str(i, 4),
                    .demand = rows.num(i, 1) * qty, .price = roundTo(rows.num(i, 2), money), .exact = rows.num(i, 2)});
  } else {
    // Each material on its own: one whose batches in the issue's warehouse (the warehouse its
    // line is posted from) do not hold the need is listed and left out.
    const Rows rows = select(QStringLiteral("select a.pl_gsn,b.g_name,a.pl_sl,b.dw_name,b.g_sptm from jxc_plxx a,jxc_goods b "
                                            "where a.pl_gsn=b.g_sn and a.g_sn=? order by a.id"),
                             {product});
    QString shortages;
    for (int i = 0; i < rows.size(); ++i) {
      const double need = rows.num(i, 2) * qty;
      const QString shortage =
          materialShortageLine(rows.str(i, 0), rows.str(i, 1), warehouse, core_detail::numberText(need));
      // A short material is noted and skipped while the loop goes on, so the others are still
      // issued and the message lists all the short ones.
      if (!shortage.isEmpty()) {
        shortages += shortage;
        continue;
      }
      // The price is that of the earliest batch, by date and then id. It is rounded at once and
      // also used as exact, so in this branch the total follows from the rounded price.
      const double price = roundTo(
          books::scalarNum(QStringLiteral("select gl_dj from jxc_rklist where id in (") + batchIdsOfGoodsSql() +
                               QStringLiteral(") order by gl_kdrq,id limit 1"),
                           batchIdsParams(rows.str(i, 0), warehouse)),
          money);
      lines.append({.material = rows.str(i, 0), .unit = rows.str(i, 3), .barcode = rows.str(i, 4), .demand = need,
                    .price = price, .exact = price});
    }
    if (!shortages.isEmpty()) out.shortage = shortages + QStringLiteral("库存不足，不能出库。");
  }
  // With nothing to add the draft is not touched. The shortage text may still be set, so a caller
  // should look at it even when added is 0.
  if (lines.isEmpty()) return out;
  // All lines are written in one store call and therefore under the one number it supplies.
  draft.store([&](const QString& number) {
    for (const Line& l : lines)
      exec(QStringLiteral("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,g_zhxs,ly_zsl,ly_dj,ly_zje,dw_name,g_sptm,t_ph,a_name,"
                          "ly_flag,gl_djh2,idck,g_tmbz) values (?,?,?,1,?,?,?,?,?,'',?,1,'',0,'')"),
           {number, l.material, round8(l.demand), round8(l.demand), round8(l.price), roundTo(l.exact * l.demand, decimals),
            l.unit, l.barcode, draft.operatorName()});
  });
  out.added = static_cast<int>(lines.size());
  out.note = books::scalar(QStringLiteral("select g_name from jxc_goods where g_sn=?"), {product}) +
             QStringLiteral("：【数量：") + core_detail::numberText(qty) + QStringLiteral("】  配料领用出库。");
  return out;
}

std::vector<IssueSheetRow> readIssueSheet(const QString& path) {
  std::vector<IssueSheetRow> out;
  // value() yields an empty string where a row has fewer cells, so a short row is judged later
  // instead of failing here.
  for (const QStringList& r : documents::readExcelRows(path, 4)) out.push_back({r.value(0), r.value(1), r.value(2), r.value(3)});
  return out;
}

// The status decides the import: importStagedIssueLines takes 0 and 1, so 1 is a warning and 2
// keeps the row out.
documents::LineVerdict judgeIssueRow(const IssueSheetRow& row, const QString& warehouse) {
  // An Excel error value is looked for first; otherwise its text would be treated as a code, name
  // or quantity and reported misleadingly.
  const QString error = platform::excel::firstErrorValue({row.code, row.name, row.qty, row.remark});
  if (!error.isEmpty()) return {2, platform::excel::errorCellMessage(error)};
  if (!books::exists(QStringLiteral("select g_sn from jxc_goods where g_sn=?"), {row.code}))
    return {2, QStringLiteral("商品不存在")};
  const Rows held = select(QStringLiteral("select a.g_name from jxc_goods a,jxc_kcsp b where a.g_sn=b.g_sn and a.g_sn=? "
                                          "and b.ck_sn=? limit 1"),
                           {row.code, warehouse});
  documents::LineVerdict v{0, QStringLiteral("可顺利导入")};
  if (held.empty()) v = {2, QStringLiteral("商品不存在")};
  if ((held.empty() ? QString() : held.str(0, 0).trimmed()) != row.name.trimmed())
    v = {1, QStringLiteral("商品名称和编号不一致")};
  double qty = 0;
  // The quantity tests return directly, so a bad quantity replaces a verdict reached earlier about
  // the name. They go from empty to unreadable to out of range, because each test relies on the
  // one before.
  if (row.qty.isEmpty()) return {2, QStringLiteral("数量不能为空")};
  if (!platform::readNumber(row.qty, &qty)) return {2, QStringLiteral("数量格式不正确")};
  if (!platform::storableNumber(qty)) return {2, platform::kNumberOutOfRange};
  // Judged as stored: 1e-9 is a line of 0.
  if (round8(qty) <= 0) return {2, QStringLiteral("数量不能为零或负数")};
  return v;
}

documents::ExcelStaging stageIssueSheet(const QString& path, const QString& warehouse, const QString& date,
                                        const QString& operatorName) {
  // The sheet is read before the transaction opens, so an exception while reading leaves the
  // operator's earlier staged rows in place.
  const std::vector<IssueSheetRow> rows = readIssueSheet(path);
  documents::ExcelStaging staging;
  books::StatementScope scope;
  Transaction tx(books::conn());
  // Clearing happens in the same transaction as the inserts: either the new sheet replaces the old
  // rows completely or the old rows remain.
  documents::StagingArea(operatorName).clear();
  for (const IssueSheetRow& r : rows) {
    documents::LineVerdict v = judgeIssueRow(r, warehouse);
    ++staging.read;
    double qty = 0;
    // A failed row is staged too, so that it can be shown with its reason; a quantity that cannot
    // be stored is replaced by 0 to make that possible.
    if (!platform::readNumber(r.qty, &qty) || !platform::storableNumber(qty)) qty = 0;
    IssueCost c = v.status == 2 ? IssueCost{} : proposeIssueCost(r.code, warehouse, date);
    // Quantity and price can each be storable while their product is not. The row then turns into
    // a failure with its amounts cleared, and this has to precede the failure count below.
    if (!platform::storableNumber(qty * c.price)) {
      v = {2, platform::kNumberOutOfRange};
      c = {};
      qty = 0;
    }
    if (v.status == 2) ++staging.failures;
    // Unit and barcode come from subqueries rather than from an insert based on jxc_goods, so a
    // row with an unknown code is still inserted, with both null. The verdict goes to ts_note, its
    // status to ts_dzl and the sheet's remark to t_ph.
    exec(QStringLiteral("insert into jxc_tempspxf2 (g_sn,ts_dj,ts_sl,ts_zsl,ts_zje,dw_name,g_sptm,a_name,gl_djh2,idck,"
                        "ts_note,t_ph,ts_dzl) values (?,?,?,?,?,(select dw_name from jxc_goods where g_sn=?),(select "
                        "g_sptm from jxc_goods where g_sn=?),?,?,?,?,?,?)"),
         {r.code, round8(c.price), round8(qty), round8(qty), deptLineTotal(qty, c.price), r.code, r.code, operatorName,
          c.lotNumber, c.lotKey, v.text, issueRemark(r.remark), v.status});
  }
  tx.commit();
  return staging;
}

// Copies the rows with status 0 or 1 and leaves the failures in the staging table. The factor is
// fixed at 1, since the sheet's quantities are in the goods' own unit.
int importStagedIssueLines(documents::DraftLines& draft) {
  return documents::copyStagedSelect(
      draft, QStringLiteral("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,g_zhxs,ly_zsl,ly_dj,ly_zje,dw_name,g_sptm,t_ph,"
                            "a_name,ly_flag,gl_djh2,idck,g_tmbz) select ?,g_sn,ts_sl,1,ts_zsl,ts_dj,ts_zje,dw_name,g_sptm,"
                            "coalesce(t_ph,''),a_name,1,coalesce(gl_djh2,''),coalesce(idck,0),'' from jxc_tempspxf2 "
                            "where a_name=? and ts_dzl in (0,1) order by id"));
}

// Copies a purchase receipt's lines into the draft and returns its header values for the entry
// fields. Prices and amounts are those of the receipt; no new cost is proposed.
IssueEntry issueWholeReceipt(documents::DraftLines& draft, const QString& receipt) {
  IssueEntry e;
  const Rows h = select(QStringLiteral("select a.ck_sn,c.ck_name,a.u_sn,d.u_name,a.j_note from jxc_jhd a,jxc_ckxx c,"
                                       "jxc_user d where a.ck_sn=c.ck_sn and a.u_sn=d.u_sn and a.gl_djh=? order by a.id "
                                       "limit 1"),
                        {receipt});
  // The query joins warehouse and handler strictly, so a receipt lacking either yields an empty
  // entry, and no lines are copied.
  if (h.empty()) return e;
  e = {.warehouse = h.str(0, 0), .warehouseText = h.str(0, 1), .handler = h.str(0, 2), .handlerText = h.str(0, 3),
       .note = h.str(0, 4)};
  draft.store([&](const QString& number) {
    // The unit factor is derived from the two quantities: 24 base units over 2 entered give 12.
    // Multiplying by 1.0 avoids integer division, and a line with quantity 0 gets factor 1 instead
    // of a division by zero. The receipt's number and the line's id2 are kept as the source
    // reference.
    exec(QStringLiteral("insert into jxc_bmlysp (gl_djh,ly_sl,ly_dj,ly_zje,g_sn,a_name,ly_flag,t_ph,g_zhxs,ly_zsl,dw_name,"
                        "g_sptm,gl_djh2,idck,g_tmbz) select ?,jh_sl,jh_dj,jh_je,g_sn,?,1,jh_bz,case when jh_sl=0 then 1 "
                        "else jh_zsl*1.0/jh_sl end,jh_zsl,dw_name,g_sptm,gl_djh,id2,'' from jxc_jhsp where gl_djh=? order "
                        "by id"),
         {number, draft.operatorName(), receipt});
  });
  return e;
}

// Limited to the operator's own lines, unlike issueLinesOf, which shows all lines under the
// number.
Statement entryIssueLines(const QString& number, const QString& operatorName) {
  return documents::linesWithGoods(issueKind(), QStringLiteral("b.g_name,b.gg_name,b.color_name"), number, operatorName);
}

Statement issueLinesOf(const QString& number) {
  return documents::linesWithGoods(issueKind(), QStringLiteral("b.g_name,b.gg_name,b.color_name"), number);
}

Statement pendingIssues(const QString& key) { return pendingDeptDocuments(issueKind(), key); }

// The sign is passed twice, for the line subquery and for the header. The quantity shown sums
// ly_sl, the quantities as entered. A document without lines still appears, with a null quantity,
// thanks to the left join.
Statement pendingDeptDocuments(const docs::DocumentKind& kind, const QString& key) {
  Statement st{QStringLiteral("select a.*,b.ck_name,c.de_name,d.u_name,e.zsl from jxc_bmlyd a left join jxc_ckxx b on "
                              "a.ck_sn=b.ck_sn left join jxc_dept c on a.de_sn=c.de_sn left join jxc_user d on "
                              "a.u_sn=d.u_sn left join (select gl_djh,sum(ly_sl) as zsl from jxc_bmlysp where ly_flag=? "
                              "group by gl_djh) e on a.gl_djh=e.gl_djh where a.ly_status=0 and a.ly_flag=?"),
               {kind.amountSign, kind.amountSign}};
  restrictIssueWarehouse(QStringLiteral("b"), st.sql, st.params);
  // A key must occur in both the number and the note.
  const QString k = sanitizeInput(key.trimmed());
  if (!k.isEmpty()) {
    st.sql += QStringLiteral(" and a.gl_djh") + documents::kLike + QStringLiteral(" and a.ly_note") + documents::kLike;
    st.params << likeContaining(k) << likeContaining(k);
  }
  st.sql += QStringLiteral(" order by a.gl_djh");
  return st;
}

// The quantity here sums ly_zsl, the base quantities: a line of 2 boxes of 12 counts as 24, where
// the pending list counts 2.
Statement checkedIssues(const IssueQuery& q) {
  Statement st{QStringLiteral("select a.*,b.ck_name,c.de_name,d.u_name,e.zsl,a.ly_zje as zje from jxc_bmlyd a left join "
                              "jxc_ckxx b on a.ck_sn=b.ck_sn left join jxc_dept c on a.de_sn=c.de_sn left join jxc_user d on "
                              "a.u_sn=d.u_sn left join (select gl_djh,sum(ly_zsl) as zsl from jxc_bmlysp group by gl_djh) "
                              "e on a.gl_djh=e.gl_djh where a.ly_status=1 and a.ly_flag=1"),
               {}};
  restrictIssueWarehouse(QStringLiteral("b"), st.sql, st.params);
  issueRange(QStringLiteral("a"), q, st.sql, st.params);
  documents::containsAny({QStringLiteral("a.gl_djh")}, q.key, st.sql, st.params);
  st.sql += QStringLiteral(" order by a.gl_djh desc");
  return st;
}

Statement deptSummary(int flag, const IssueQuery& q) {
  // Base quantities, whatever unit each line was entered in.
  Statement st{QStringLiteral("select a.g_sn,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_sccs,c.de_name,b.de_sn,b.zsl,"
                              "b.zje from jxc_goods a join (select m.g_sn,n.de_sn,sum(m.ly_zsl) as zsl,sum(m.ly_zje) as zje "
                              "from jxc_bmlysp m join jxc_bmlyd n on m.gl_djh=n.gl_djh join jxc_ckxx p on n.ck_sn=p.ck_sn "
                              "where n.ly_flag=? and n.ly_status=1"),
               {flag}};
  // Warehouse and date limits go inside the subquery, before the grouping, because the grouped
  // rows no longer carry either.
  restrictIssueWarehouse(QStringLiteral("p"), st.sql, st.params);
  issueRange(QStringLiteral("n"), q, st.sql, st.params);
  // "where 1=1" gives containsAny a clause to attach its condition to; the search concerns goods
  // columns only and so can wait until after the grouping.
  st.sql += QStringLiteral(" group by m.g_sn,n.de_sn) b on a.g_sn=b.g_sn join jxc_dept c on b.de_sn=c.de_sn where 1=1");
  documents::containsAny(kGoodsKey, q.key, st.sql, st.params);
  st.sql += QStringLiteral(" order by b.de_sn,a.g_sn");
  return st;
}

Statement deptLinesOfGoods(int flag, const QString& goods, const QString& department, const IssueQuery& q) {
  // The checked documents behind one summary row: its goods and its department.
  Statement st{QStringLiteral("select a.*,b.ly_rq,b.ly_note,e.de_name,b.ly_checker,b.ly_chkrq,c.ck_name,d.u_name from "
                              "jxc_bmlysp a join jxc_bmlyd b on a.gl_djh=b.gl_djh join jxc_ckxx c on b.ck_sn=c.ck_sn join "
                              "jxc_user d on b.u_sn=d.u_sn join jxc_dept e on b.de_sn=e.de_sn where b.ly_flag=? and "
                              "b.ly_status=1 and a.g_sn=?"),
               {flag, goods}};
  restrictIssueWarehouse(QStringLiteral("c"), st.sql, st.params);
  IssueQuery range = q;
  // "-1" is the marker for no particular department; passed on as it is, it would be compared with
  // de_sn as though it were a code. The query is copied first, so the caller's stays unchanged.
  range.department = department == QLatin1String("-1") ? QString() : department;
  issueRange(QStringLiteral("b"), range, st.sql, st.params);
  st.sql += QStringLiteral(" order by a.id");
  return st;
}

// Reads posted movements from jxc_goodslist instead of the documents themselves. Date limits are
// written out here because issueRange works on ly_rq, a column this table is not queried by.
Statement deptLedger(const QString& ledgerFlag, const IssueQuery& q) {
  Statement st{QStringLiteral("select a.* from jxc_goodslist a join jxc_ckxx b on a.ck_sn=b.ck_sn where a.gl_flag=? and "
                              "a.gl_kdrq>=? and a.gl_kdrq<=? and ") +
                   documentLineSql(QStringLiteral("a")),
               {ledgerFlag, q.from.toString(platform::kDateFormat), QString(q.to.toString(platform::kDateFormat) + QStringLiteral(" 23:59:59"))}};
  restrictIssueWarehouse(QStringLiteral("b"), st.sql, st.params);
  documents::containsAny(kGoodsKey, q.key, st.sql, st.params);
  const QString name = sanitizeInput(q.departmentName.trimmed());
  if (!name.isEmpty()) {
    // In this ledger the department's name is searched in ghs_name, so no lookup through jxc_dept
    // is needed.
    st.sql += QStringLiteral(" and a.ghs_name") + documents::kLike;
    st.params << likeContaining(name);
  }
  st.sql += QStringLiteral(" order by a.id desc");
  return st;
}

// Flag 1 selects issues; the functions below fix the same value, or the ledger's "ly", for the
// shared queries.
Statement issueSummary(const IssueQuery& q) { return deptSummary(1, q); }

Statement issuesOfGoods(const QString& goods, const QString& department, const IssueQuery& q) {
  return deptLinesOfGoods(1, goods, department, q);
}

Statement issueDetails(const IssueQuery& q) { return deptLedger(QStringLiteral("ly"), q); }

// One row per department, summed over its checked issues. Departments without an issue in the
// range do not appear, since the outer join starts from the sums.
Statement issueDepartments(const IssueQuery& q) {
  Statement st{QStringLiteral("select c.de_name,b.de_sn,b.zsl,b.zje from (select n.de_sn,sum(m.ly_zsl) as zsl,sum(m.ly_zje) "
                              "as zje from jxc_bmlysp m join jxc_bmlyd n on m.gl_djh=n.gl_djh join jxc_ckxx p on "
                              "n.ck_sn=p.ck_sn where n.ly_flag=1 and n.ly_status=1"),
               {}};
  restrictIssueWarehouse(QStringLiteral("p"), st.sql, st.params);
  issueRange(QStringLiteral("n"), q, st.sql, st.params);
  st.sql += QStringLiteral(" group by n.de_sn) b join jxc_dept c on b.de_sn=c.de_sn order by b.de_sn");
  return st;
}

Statement issueOverview(const IssueQuery& q) {
  // Returned (ly_hhsl) and written off as consumed (ly_qxsl), in the line's unit.
  Statement st = checkedIssueLines(
      QStringLiteral("a.gl_djh,a.ly_rq,b.g_sn,f.g_name,b.dw_name,f.gg_name,f.color_name,b.ly_dj,b.ly_sl as sl,"
                     "coalesce(b.ly_hhsl,0) as thsl,coalesce(b.ly_qxsl,0) as xhsl,b.ly_zje,e.u_name,d.de_name,"
                     "c.ck_name,b.t_ph,b.gl_djh2,b.a_name,a.ly_checker,a.ly_chkrq,a.ly_note,b.id"),
      q);
  // The search covers header and goods fields alike, which is possible here because every row is a
  // single line with its header joined.
  documents::containsAny({QStringLiteral("a.gl_djh"), QStringLiteral("a.ly_note"), QStringLiteral("f.g_sn"),
                          QStringLiteral("f.g_jm"), QStringLiteral("f.g_name")},
                         q.key, st.sql, st.params);
  st.sql += QStringLiteral(" order by a.ly_rq desc,a.gl_djh desc,b.id");
  return st;
}

documents::PendingChange deletePendingIssue(const QString& number) { return documents::deletePendingDocument(issueKind(), number); }

documents::LineDeletion deletePendingIssueLine(const QString& number, qlonglong lineId) {
  return deletePendingDeptLine(issueKind(), number, lineId);
}

documents::LineDeletion deletePendingDeptLine(const docs::DocumentKind& kind, const QString& number, qlonglong lineId) {
  // The header's total is what the check books as the department's expense: the line and the
  // total it leaves go together or not at all.
  books::StatementScope scope;
  Transaction tx(books::conn());
  const documents::LineDeletion d = documents::deletePendingLine(kind, number, lineId);
  // When the last line took the header with it, no total is left to rewrite.
  if (d.lineDeleted && !d.headerDeleted) rewriteDeptTotal(kind, number);
  tx.commit();
  return d;
}

void rewriteIssueTotal(const QString& number) { rewriteDeptTotal(issueKind(), number); }

// Recomputes the total from the lines instead of adjusting the old one, so repeating the call does
// no harm. Lines of 36 and 14 with sign -1 give -50, and no lines give 0. The status condition
// leaves a checked document's total as it was posted.
void rewriteDeptTotal(const docs::DocumentKind& kind, const QString& number) {
  books::StatementScope scope;
  exec(QStringLiteral("update jxc_bmlyd set ly_zje=(select ") + books::sqlRound(QStringLiteral("?*coalesce(sum(ly_zje),0)"), 8) +
           QStringLiteral(" from jxc_bmlysp where gl_djh=?) where gl_djh=? and ly_status=0"),
       {kind.amountSign, number, number});
}

QString issueTemplate() {
  return QString::fromLatin1(loginState().canSeeCostPrice ? issueKind().templates.document
                                                           : issueKind().templates.documentNoPrices);
}

QHash<QString, QString> entryIssuePrintVariables(const QString& date, const IssueEntry& e) {
  QHash<QString, QString> v = documents::companyPrintVariables();
  v.insert(QStringLiteral("ckName"), e.warehouseText.trimmed());
  v.insert(QStringLiteral("uName"), e.handlerText.trimmed());
  v.insert(QStringLiteral("jhDate"), date.left(10));
  v.insert(QStringLiteral("deName"), e.departmentText.trimmed());
  // A document still being entered has no checker, so these variables are set to empty text and
  // the template finds them defined.
  for (const char* k : {"checker", "chkrq", "chker"}) v.insert(QString::fromLatin1(k), QString());
  v.insert(QStringLiteral("Note"), e.note.trimmed());
  return v;
}

}  // namespace production
