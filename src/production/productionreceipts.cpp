/*
 * Takes production receipts and returns from picked or scanned goods to a saved, pending document.
 * Picked goods wait per operator in jxc_tempspxf2, are copied as lines into jxc_scrksp under the
 * document's number, and saving adds the header in jxc_scrkd with status 0 before any check runs.
 * Both kinds share these tables and most of the code; the sign in sc_flag tells them apart. Under
 * FIFO costing a return line also names the batch it gives back, in gl_djh2 and idck, and takes
 * its cost from that batch.
 */
#include "production/productionreceipts.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/oplog.h"
#include "core/rounding.h"
#include "core/stockcheck.h"
#include "documents/linemath.h"
#include "documents/listfilters.h"
#include "documents/pendingdocs.h"
#include "documents/scancode.h"
#include "documents/stagingarea.h"

namespace production {

using books::exec;
using books::Rows;
using books::select;

namespace {

// The receipt's or return's line sign (sc_flag).
int lineSign(const ProductionTarget& t) { return t.isReturn ? -1 : 1; }

// Copies the operator's staged rows under a number (bound first, the operator second).
const QString kStagedProductionInsert = QStringLiteral(
    "insert into jxc_scrksp (gl_djh,sc_dj,sc_sl,sc_zje,g_sn,a_name,sc_flag,sc_bz,gl_djh2,idck) select ?,ts_dj,ts_sl,"
    "ts_zje,g_sn,a_name,%1,coalesce(ts_note,''),coalesce(gl_djh2,''),coalesce(idck,0) from jxc_tempspxf2 where "
    "a_name=? order by id");

// Selects from jxc_goods to fill in the unit and barcode, so a code without a goods row stages
// nothing. The single quantity goes into both ts_sl and ts_zsl, which the update in
// writeProductionLine also keeps equal. The caller rounds the price to money decimals; here it is
// only cut to the storage precision.
void insertStaged(const QString& goods, double price, double qty, const QString& remark, const QString& lotNumber,
                  qlonglong lotKey, const QString& operatorName) {
  exec(QStringLiteral("insert into jxc_tempspxf2 (g_sn,ts_dj,ts_sl,ts_zsl,ts_zje,ts_dzl,ts_note,a_name,gl_djh2,idck,"
                      "dw_name,g_sptm) select g_sn,?,?,?,?,1,?,?,?,?,dw_name,g_sptm from jxc_goods where g_sn=?"),
       {round8(price), round8(qty), round8(qty), productionLineTotal(qty, price), remark, operatorName, lotNumber,
        lotKey, goods});
}

// A line's remark as entered: trimmed, cleaned, at most the column's 64 characters.
QString lineRemark(const QString& typed) { return sanitizeInput(typed.trimmed()).left(64); }

}  // namespace

const docs::DocumentKind& receiptKind() { return docs::kind("SC"); }
const docs::DocumentKind& productionReturnKind() { return docs::kind("ST"); }

namespace {

// Compares addresses, not codes: a copied DocumentKind would read as a receipt, so kinds must be
// passed on by reference.
bool isReturnKind(const docs::DocumentKind& k) { return &k == &productionReturnKind(); }

// The checked or pending headers of the kind, with the names of their warehouse, handler and
// department (those whose rows are gone are kept).
QString productionHeaders(const docs::DocumentKind& k, int status) {
  // Status and sign are written into the text as numbers, so the statement starts with no
  // parameters and callers can append conditions and values from the first placeholder on.
  return QStringLiteral("select a.*,b.ck_name,c.u_name,e.de_name from jxc_scrkd a left join jxc_ckxx b on "
                        "a.ck_sn=b.ck_sn left join jxc_user c on a.u_sn=c.u_sn left join jxc_dept e on "
                        "a.de_sn=e.de_sn where a.sc_status=") +
         QString::number(status) + QStringLiteral(" and a.sc_flag=") + QString::number(k.amountSign);
}

Statement pendingProduction(const docs::DocumentKind& kind, const QString& key) {
  Statement st{productionHeaders(kind, 0), {}};
  documents::restrictWarehouses(QStringLiteral("b"), st.sql, st.params);
  const QString k = sanitizeInput(key.trimmed());
  if (!k.isEmpty()) {
    // The parentheses keep the four alternatives together; without them an "or" would let rows
    // past the status, sign and warehouse conditions before it. The one pattern is bound four
    // times, once per like.
    st.sql += QStringLiteral(" and (a.gl_djh") + documents::kLike + QStringLiteral(" or b.ck_name") + documents::kLike +
              QStringLiteral(" or b.ck_sn") + documents::kLike + QStringLiteral(" or a.sc_note") + documents::kLike +
              QStringLiteral(")");
    for (int i = 0; i < 4; ++i) st.params << likeContaining(k);
  }
  st.sql += QStringLiteral(" order by a.gl_djh");
  return st;
}

// Reads the login's right to see cost prices on each call, so the template follows whoever is
// logged in at that moment.
QString productionTemplate(const docs::DocumentKind& k) {
  return QString::fromLatin1(loginState().canSeeCostPrice ? k.templates.document : k.templates.documentNoPrices);
}

}  // namespace

// Writes nothing: it only collects the refusal or the questions. A refusal returns at once,
// without questions. The questions put to the user go back into runReceiptSave as `accepted`, so
// their texts must be passed on unchanged.
docs::Prepared prepareReceiptSave(const documents::DraftLines& draft, const ProductionEntry& e) {
  const bool isReturn = isReturnKind(draft.kind());
  docs::Prepared p;
  p.refusal = documents::departmentEntryRefusal(draft.lineCount(), e, QStringLiteral("请选择生产部门！"));
  if (p.refused()) return p;
  const bool checks = documents::checksOnSave(draft.kind());
  p.questions << documents::saveQuestion(checks, QStringLiteral("生产查询"),
                                         isReturn ? QStringLiteral("退库单，可以在“待审核退\r\n\r\n库单")
                                                  : QStringLiteral("入库单，可以在“待审核入\r\n\r\n库单"));
  // A return checked on saving asks its shortage with the confirmation; refused, it stays
  // pending with the reason.
  if (isReturn && checks && books::negativeStockAllowed()) {
    // Looks at the lines under the draft's present number against the warehouse chosen for the
    // header. An empty text means no shortage, and then no second question is added.
    const QString shortage = checkDocumentShortage(draft.number(), e.warehouse, QStringLiteral("ST"));
    if (!shortage.isEmpty()) p.questions << shortage;
  }
  return p;
}

documents::SaveResult runReceiptSave(documents::DraftLines& draft, const ProductionEntry& e,
                                      const QStringList& accepted) {
  const int lines = draft.lineCount();
  documents::SaveResult result;
  books::StatementScope scope;
  Transaction tx(books::conn());
  // The names are tested again inside the transaction, because a department, warehouse or handler
  // can be deleted between the questions and the save.
  documents::refuseVanishedNames(docs::PartnerKind::Department, e.department, e.warehouse, e.handler);
  // May differ from the number the draft showed, so the total, the header and the check below all
  // use this one and not draft.number().
  const QString number = draft.numberToSave();
  // The total is the document's own lines', whoever else used the number meanwhile.
  const docs::DocumentKind& kind = draft.kind();
  // A return's header stores minus the total.
  const double total = kind.amountSign * documents::draftTotal(kind, number, draft.operatorName());
  // The header goes in as pending, with status 0 and no checker, even when it is to be checked at
  // once; checkAfterSave then works on the stored document. Both amount columns get the same
  // signed total: return lines of 120.50 and 30.00 store -150.50.
  exec(QStringLiteral("insert into jxc_scrkd (gl_djh,ghs_sn,ck_sn,de_sn,u_sn,a_name,sc_flag,sc_rq,sc_note,sc_yfje,"
                      "sc_sfje,sc_status,sc_checker,sc_chkrq) values (?,'',?,?,?,?,?,?,?,?,?,0,'','')"),
       {number, e.warehouse, e.department, e.handler, draft.operatorName(), kind.amountSign,
        documents::savedAt(draft.date()), sanitizeInput(e.note.trimmed()).left(100), total, total});
  documents::checkAfterSave(kind, number, draft.date(), lines, accepted, result);
  tx.commit();
  // The draft takes the number only after the commit, so a save that fails earlier leaves it on
  // its old one.
  draft.adopt(number);
  result.number = number;
  return result;
}

double defaultProductionCost(const QString& goods) {
  // The column name is joined into the SQL and must stay one of these two literals; a null cost
  // counts as 0. With two money decimals 12.3456 becomes 12.35.
  const QString column = books::fifoCosting() ? QStringLiteral("g_jj") : QStringLiteral("g_pjjj");
  return roundTo(books::scalarNum(QStringLiteral("select coalesce(") + column +
                                      QStringLiteral(",0) from jxc_goods where g_sn=?"),
                                  {goods}),
                 books::moneyDecimals());
}

// The product is rounded once, after multiplying. Staging, scanning and line edits all come
// through here, so equal quantities and costs give equal totals whichever way a line was entered.
double productionLineTotal(double qty, double price) {
  const double total = qty * price;
  return books::roundLineTotal(total);
}

// Both branches deliver the stock as kc_sl and the cost as kc_cbj, so the picker can read either
// result the same way. The return branch tests for receipts with exists rather than a join, which
// would list a goods once for every receipt line it has.
Statement productionGoodsList(const ProductionTarget& t, const QString& classCode) {
  Statement st;
  if (!t.isReturn) {
    st.sql = QStringLiteral("select a.*,a.g_kc as kc_sl,a.g_jj as kc_cbj from jxc_goods a where a.g_jy=0 and "
                            "a.g_sn<>'00000000'");
  } else {
    // The goods checked receipts brought into the warehouse, with the warehouse's stock row.
    st.sql = QStringLiteral("select a.*,d.kc_cbj,d.kc_sl from jxc_goods a join jxc_kcsp d on a.g_sn=d.g_sn and "
                            "d.ck_sn=? where a.g_jy=0 and a.g_sn<>'00000000' and exists (select 1 from jxc_scrksp b "
                            "join jxc_scrkd c on b.gl_djh=c.gl_djh where b.g_sn=a.g_sn and c.ck_sn=d.ck_sn and "
                            "c.sc_status=1 and c.sc_flag=1)");
    // Bound before the class code because its placeholder stands earlier in the text.
    st.params << t.warehouse;
  }
  if (!classCode.isEmpty()) {
    st.sql += QStringLiteral(" and a.gc_sn=?");
    st.params << classCode;
  }
  st.sql += t.isReturn ? QStringLiteral(" order by a.g_sn") : QStringLiteral(" order by a.g_cgpl desc,a.g_sn");
  return st;
}

// Newest first for the screen, while the copy into the document goes by ascending id. The left
// join keeps a staged row visible when its goods row is gone.
Statement stagedProductionRows(const QString& operatorName) {
  return {QStringLiteral("select a.id,a.g_sn,b.g_name,b.dw_name,b.gg_name,b.color_name,a.ts_dj,a.ts_sl,a.ts_zje,"
                         "a.ts_note,a.gl_djh2,a.idck from jxc_tempspxf2 a left join jxc_goods b on a.g_sn=b.g_sn where "
                         "a.a_name=? order by a.id desc"),
          {operatorName}};
}

// A returned text does not always mean that nothing was staged: past the row limit nothing is, but
// with missing batches the other goods are committed before the message is built. Callers should
// reload the staged rows in either case.
std::optional<QString> stageProductionGoods(const ProductionTarget& t, const QStringList& goods,
                                            const QString& operatorName) {
  if (goods.size() > documents::kMostPicked) return QStringLiteral("批量添加不能超过300行！");
  books::StatementScope scope;
  Transaction tx(books::conn());
  // A goods without a production batch to go back to is left out; the others are staged.
  QStringList without;
  for (const QString& g : goods) {
    double cost = defaultProductionCost(g);
    documents::OpenLot lot;
    if (t.isReturn && books::fifoCosting()) {
      // Asks for a batch with at least 1 open because every row is staged with quantity 1. With
      // batches of 0.5 and 6 open, oldest first, the second is taken.
      const std::optional<documents::OpenLot> oldest = documents::oldestLot(g, t.warehouse, 1, QStringLiteral("sc"));
      if (!oldest) {
        without << g;
        continue;
      }
      lot = *oldest;
      // The batch's own price replaces the default cost, so the return gives back what that batch
      // cost.
      cost = roundTo(lot.price, books::moneyDecimals());
    }
    // For a receipt, or without FIFO costing, the lot is still the empty default and the row names
    // no batch.
    insertStaged(g, cost, 1, QString(), lot.number, lot.key, operatorName);
  }
  tx.commit();
  if (without.isEmpty()) return std::nullopt;
  QString refusal = QStringLiteral("该商品批次可用数量小于退回数量，不能退回！");
  // With a single goods the message needs no list, since it can only mean that one.
  if (goods.size() == 1) return refusal;
  refusal += QStringLiteral("\r\n");
  for (const QString& g : without)
    refusal += QStringLiteral("\r\n") + g + QLatin1Char(' ') +
               books::scalar(QStringLiteral("select g_name from jxc_goods where g_sn=?"), {g});
  return refusal;
}

// The sign is put into the insert here, so the same staged rows become receipt or return lines
// depending on the target. A draft takes precedence over a pending number; a target with neither
// copies nothing.
documents::PendingCopy copyStagedIntoProduction(const ProductionTarget& t, const QString& operatorName) {
  const QString insert = kStagedProductionInsert.arg(lineSign(t));
  if (t.draft) return {.copied = documents::copyStagedSelect(*t.draft, insert)};
  if (t.pendingNumber.isEmpty()) return {};
  return documents::copyStagedSelectPending(t.kind(), t.pendingNumber, operatorName, insert);
}

QList<documents::OpenLot> productionLots(const QString& goods, const QString& warehouse) {
  return documents::openLots(goods, warehouse, QStringLiteral("sc"));
}

// The stored row decides for an existing line: its goods code replaces the one passed in. Both
// selects return the same six columns in the same order, which the reading by position below
// depends on.
std::optional<ProductionLineFields> productionLineFields(const ProductionTarget& t, LineSource source,
                                                         const QString& goodsCode, qlonglong id) {
  ProductionLineFields f;
  QString goods = goodsCode;
  Rows row;
  switch (source) {
    case LineSource::EntryLine:
    case LineSource::PendingLine:
      row = select(QStringLiteral("select g_sn,sc_dj,sc_sl,sc_bz,coalesce(gl_djh2,''),coalesce(idck,0) from jxc_scrksp "
                                  "where id=?"),
                   {id});
      break;
    case LineSource::StagedRow:
      row = select(QStringLiteral("select g_sn,ts_dj,ts_sl,ts_note,coalesce(gl_djh2,''),coalesce(idck,0) from "
                                  "jxc_tempspxf2 where id=?"),
                   {id});
      break;
    case LineSource::NewStaged:
      break;
  }
  if (source != LineSource::NewStaged) {
    if (row.empty()) return std::nullopt;
    goods = row.str(0, 0);
    f.price = row.num(0, 1);
    f.qty = row.num(0, 2);
    f.remark = row.str(0, 3);
    f.lot.number = row.str(0, 4);
    f.lot.key = row.integer(0, 5);
  } else {
    // Only the price is set; the quantity of 1 comes from the struct's default.
    f.price = defaultProductionCost(goods);
  }
  f.goods = goods;
  const Rows g = select(QStringLiteral("select g_name,dw_name,color_name,gg_name,g_sccs,g_bz from jxc_goods where g_sn=?"),
                        {goods});
  // When the goods row is gone the names stay empty, but the line can still be opened with its own
  // price, quantity and remark.
  if (!g.empty()) {
    f.name = g.str(0, 0);
    f.unit = g.str(0, 1);
    f.colour = g.str(0, 2);
    f.spec = g.str(0, 3);
    f.maker = g.str(0, 4);
    f.goodsNote = g.str(0, 5);
  }
  f.stock = stockQty(t.warehouse, goods).toDouble();
  if (t.isReturn && books::fifoCosting()) {
    // The batch the row names while it exists, else the first open one.
    const std::optional<double> left =
        f.lot.number.isEmpty() ? std::nullopt : documents::lotRemaining({f.lot.number, f.lot.key});
    if (left) {
      f.lot.remaining = *left;
    } else {
      // Reached when the row names no batch or its batch no longer exists. The first open batch
      // then replaces the price as well, even one typed earlier, so cost and batch agree. With no
      // open batch the lot is cleared and the price stays.
      const QList<documents::OpenLot> lots = productionLots(goods, t.warehouse);
      f.lot = lots.isEmpty() ? documents::OpenLot{} : lots.first();
      if (!lots.isEmpty()) f.price = f.lot.price;
    }
  }
  return f;
}

// writeProductionLine takes the quantity as given, so this has to be asked before it. Fractions
// such as 0.5 pass.
std::optional<QString> productionQtyRefusal(double qty) {
  if (qty <= 0) return QStringLiteral("数量不能为0或负数，重新输入！");
  return std::nullopt;
}

documents::PendingChange writeProductionLine(const ProductionTarget& t, LineSource source, const QString& goods,
                                             qlonglong id, const ProductionLineFields& v, const QString& operatorName) {
  // Rounded before the total is taken, so the stored total matches the stored price: with two
  // decimals, 3 at 3.336 is stored as 3.34 and 10.02, where the unrounded price would give 10.01.
  const double price = roundTo(v.price, books::moneyDecimals());
  const QString remark = lineRemark(v.remark);
  books::StatementScope scope;
  Transaction tx(books::conn());
  // Asked inside the transaction and before any write, so the answer belongs to the same unit of
  // work as the update; returning here commits nothing.
  if (source == LineSource::PendingLine) {
    if (auto refused = documents::pendingLineRefusal(t.kind(), id)) return documents::PendingChange::refusedWith(refused);
  }
  switch (source) {
    case LineSource::NewStaged:
      insertStaged(goods, price, v.qty, remark, v.lot.number, v.lot.key, operatorName);
      break;
    case LineSource::StagedRow:
      // The operator in the condition limits the update to that operator's own staged rows. No row
      // updated is reported as not written.
      if (exec(QStringLiteral("update jxc_tempspxf2 set ts_dj=?,ts_sl=?,ts_zsl=?,ts_zje=?,ts_note=?,gl_djh2=?,idck=? "
                              "where id=? and a_name=?"),
               {price, round8(v.qty), round8(v.qty), productionLineTotal(v.qty, price), remark, v.lot.number,
                v.lot.key, id, operatorName}) == 0)
        return documents::PendingChange::done(false);
      break;
    case LineSource::EntryLine:
    case LineSource::PendingLine: {
      // Serves twice: an empty number shows that the line is gone, and a found one names the
      // document whose totals are rewritten below.
      const QString number = books::scalar(QStringLiteral("select gl_djh from jxc_scrksp where id=?"), {id});
      if (number.isEmpty()) return documents::PendingChange::done(false);
      // The sign and the operator on the line are left as they were. A line still being entered
      // needs no totals rewritten, because runReceiptSave sums the lines when the header is made.
      exec(QStringLiteral("update jxc_scrksp set sc_dj=?,sc_sl=?,sc_zje=?,sc_bz=?,gl_djh2=?,idck=? where id=?"),
           {price, round8(v.qty), productionLineTotal(v.qty, price), remark, v.lot.number, v.lot.key, id});
      // A pending document's line stays its own, whoever changes it; its totals follow.
      if (source == LineSource::PendingLine) documents::rewritePendingTotals(t.kind(), number);
      break;
    }
  }
  tx.commit();
  return documents::PendingChange::done();
}

ReceiptScan scanReceiptBarcode(documents::DraftLines& draft, const QString& scanned, const ReceiptScanOptions& options) {
  ReceiptScan scan;
  const QString code = documents::barcodeOfScan(scanned);
  // Returns with the status still Empty and no message, so an empty scan can be told from an
  // unknown barcode.
  if (code.isEmpty()) return scan;
  // When several goods carry the same barcode, the lowest goods code wins, so repeated scans give
  // the same goods.
  const QString goods =
      books::scalar(QStringLiteral("select g_sn from jxc_goods where g_sptm=? order by g_sn limit 1"), {code});
  if (goods.isEmpty()) {
    scan.status = ReceiptScan::Status::NotFound;
    scan.message = QStringLiteral("没有找到与该条码匹配的商品，请检查！");
    return scan;
  }
  scan.goods = goods;
  // Looks at all lines under the draft's number, however they were added, not just scanned ones.
  if (options.refuseRepeatedGoods &&
      books::exists(QStringLiteral("select id from jxc_scrksp where g_sn=? and gl_djh=? limit 1"), {goods, draft.number()})) {
    scan.status = ReceiptScan::Status::AlreadyAdded;
    scan.message = QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！");
    return scan;
  }
  const double cost = defaultProductionCost(goods);
  // The insert must use the number handed to the lambda, which is the one the draft stores under,
  // and not a number read earlier.
  draft.store([&](const QString& number) {
    // Quantity and sign are fixed at 1, so this serves receipts only. The batch columns are not
    // set; productionLineFields reads them through coalesce for that reason.
    exec(QStringLiteral("insert into jxc_scrksp (gl_djh,sc_dj,sc_sl,sc_zje,g_sn,a_name,sc_flag,sc_bz) values "
                        "(?,?,1,?,?,?,1,'')"),
         {number, cost, productionLineTotal(1, cost), goods, draft.operatorName()});
    // Relies on ids rising with each insert: the highest id under the number is the line just
    // added.
    scan.lineId = books::scalar(QStringLiteral("select max(id) from jxc_scrksp where gl_djh=?"), {number}).toLongLong();
  });
  scan.status = ReceiptScan::Status::Added;
  return scan;
}

// Differs from the picker's copy in three ways: the sign is fixed to a receipt's, the batch text
// in t_ph becomes the remark, and rows with another ts_dzl than 0 or 1 are not copied. Rows from
// insertStaged carry 1 and would be taken too.
int importStagedReceiptLines(documents::DraftLines& draft) {
  return documents::copyStagedSelect(
      draft, QStringLiteral("insert into jxc_scrksp (gl_djh,sc_dj,sc_sl,sc_zje,g_sn,a_name,sc_flag,sc_bz) select ?,ts_dj,"
                            "ts_sl,ts_zje,g_sn,a_name,1,coalesce(t_ph,'') from jxc_tempspxf2 where a_name=? and ts_dzl "
                            "in (0,1) order by id"));
}

// A receipt's and a return's lines share their table.
const QString kReceiptGoodsColumns = QStringLiteral("b.g_name,b.dw_name,b.gg_name,b.color_name");

// Passes the operator besides the number, because during entry another operator may be using the
// same number.
Statement entryReceiptLines(const QString& number, const QString& operatorName) {
  return documents::linesWithGoods(receiptKind(), kReceiptGoodsColumns, number, operatorName);
}

// Goes by the number alone, and serves returns as well as receipts although it passes the receipt
// kind.
Statement receiptLinesOf(const QString& number) {
  return documents::linesWithGoods(receiptKind(), kReceiptGoodsColumns, number);
}

Statement pendingReceipts(const QString& key) { return pendingProduction(receiptKind(), key); }
Statement pendingProductionReturns(const QString& key) { return pendingProduction(productionReturnKind(), key); }

// The delete functions here only fix the kind and hand back the shared helper's answer; a new rule
// for one kind must not be put into the helper, which serves both.
documents::PendingChange deletePendingReceipt(const QString& number) { return documents::deletePendingDocument(receiptKind(), number); }
documents::PendingChange deletePendingProductionReturn(const QString& number) {
  return documents::deletePendingDocument(productionReturnKind(), number);
}

documents::LineDeletion deletePendingReceiptLine(const QString& number, qlonglong lineId) {
  return documents::deletePendingLine(receiptKind(), number, lineId);
}
documents::LineDeletion deletePendingProductionReturnLine(const QString& number, qlonglong lineId) {
  return documents::deletePendingLine(productionReturnKind(), number, lineId);
}

QString receiptTemplate() { return productionTemplate(receiptKind()); }
QString productionReturnTemplate() { return productionTemplate(productionReturnKind()); }

}  // namespace production
