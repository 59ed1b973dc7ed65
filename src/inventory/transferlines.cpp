/*
 * Builds, prices and stores the lines of a stock transfer. A line is proposed from the goods, the
 * costing method and the price basis, then goes straight into jxc_dbsp or waits as the operator's
 * pick in jxc_tempspxf2 until it is copied into a draft or pending document. Spreadsheet rows take
 * another path: they are judged and staged in jxc_tempspxf, where ts_dzl holds a status instead of
 * the sale price, and the rows not refused are then imported. Under FIFO costing a line also
 * carries the number and key of its batch, and unless purchase prices are the basis it takes the
 * batch's price per base unit.
 */
#include "inventory/transferlines.h"

#include <QHash>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/lookups.h"
#include "core/rounding.h"
#include "core/smallroutines.h"
#include "db/database.h"
#include "documents/draftlines.h"
#include "documents/pendingdocs.h"
#include "platform/excel/workbook.h"
#include "platform/numbers.h"

namespace inventory {

using books::exec;
using books::Rows;
using books::select;

namespace {

const QString kTransferNoLot = QStringLiteral("该商品批次可用数量小于出库数量，不能调拨！");
const QString kTransferNoStock = QStringLiteral("调拨数量不能大于库存数量，重新输入！");
const QString kTransferNegativeQuestion = QStringLiteral("调拨数量不能大于库存数量，调拨后将产生负库存，继续调拨吗?");

// Reads by position, so the order must match kTransferLotColumns.
TransferLot transferLotOf(const Rows& r, int i) {
  return TransferLot{r.str(i, 0), r.integer(i, 1), r.str(i, 2), r.num(i, 3), r.num(i, 4), r.num(i, 5)};
}

const QString kTransferLotColumns = QStringLiteral("select gl_djh,id2,gl_kdrq,gl_dj,gl_sl,gl_sysl from jxc_rklist");

// The preset prices, barcode and factor of a goods in a unit (the base unit when `unit` is
// "" or the goods' own unit).
struct TransferUnitPrices {
  QString unit, barcode;
  // These defaults are also the answer for unknown goods: factor 1 and prices of 0.
  double factor = 1, purchase = 0, sale = 0;
};

// Starts from the goods' own unit and replaces the values only when another unit is asked for and
// jxc_goodsdw has a row for it. Without such a row the requested unit name is returned with the
// base prices, the base barcode and factor 1.
TransferUnitPrices transferUnitPrices(const QString& goods, const QString& unit) {
  TransferUnitPrices u;
  const Rows g = select(QStringLiteral("select dw_name,g_sptm,g_jj,g_sj from jxc_goods where g_sn=?"), {goods});
  if (g.empty()) return u;
  u.unit = g.str(0, 0);
  u.barcode = g.str(0, 1);
  u.purchase = g.num(0, 2);
  u.sale = g.num(0, 3);
  if (unit.isEmpty() || unit == u.unit) return u;
  const Rows d = select(QStringLiteral("select g_zhxs,g_jj,g_sj,g_sptm from jxc_goodsdw where g_sn=? and dw_name=? "
                                       "order by id limit 1"),
                        {goods, unit});
  u.unit = unit;
  if (d.empty()) return u;
  // A missing or non-positive factor becomes 1; otherwise the base quantity of the line would come
  // out as 0 or negative.
  u.factor = d.num(0, 0) > 0 ? d.num(0, 0) : 1;
  u.purchase = d.num(0, 1);
  u.sale = d.num(0, 2);
  u.barcode = unitBarcode(goods, unit);
  return u;
}

// Appends nine values in a fixed order: quantity, price, sale price, amount, base quantity, unit,
// barcode, batch number, batch key. Every statement that uses it must name its columns in this
// order, and the id of an update is added after them.
void bindTransferLine(QVariantList& params, const TransferLine& l) {
  params << round8(l.qty) << round8(l.price) << round8(l.salePrice) << round8(l.amount()) << round8(l.baseQty())
         << l.unit << l.barcode << l.lotNumber << l.lotKey;
}

}  // namespace

const docs::DocumentKind& transferKind() { return docs::kind("DB"); }

// The quantity in base units: 3 boxes with a factor of 12 give 36.
double TransferLine::baseQty() const { return round8(qty * factor); }

// The price basis is read at each call, so the same line can be valued differently once the
// setting changes. Quantity 3 with price 5 and sale price 8 gives 24 under SalePrice and 15
// otherwise, before rounding.
double TransferLine::amount() const {
  const double value = qty * (transferPriceBasis() == TransferPrice::SalePrice ? salePrice : price);
  return books::roundLineTotal(value);
}

// Sorted by receipt date and then id, so the first entry is the oldest batch; recordedOrOldestLot
// depends on that.
QList<TransferLot> openTransferLots(const QString& goods, const QString& warehouse) {
  const Rows r = select(kTransferLotColumns + QStringLiteral(" where gl_sysl>0 and g_sn=? and ck_sn=? order by gl_kdrq,id limit 20"),
                        {goods, warehouse});
  QList<TransferLot> lots;
  for (int i = 0; i < r.size(); ++i) lots << transferLotOf(r, i);
  return lots;
}

// Wants at least one whole base unit left: a batch with 0.5 remaining is passed over here, though
// openTransferLots lists it.
std::optional<TransferLot> oldestTransferLot(const QString& goods, const QString& warehouse) {
  // Among the open batches (gl_sysl>0, which their index is kept for).
  const Rows r = select(kTransferLotColumns + QStringLiteral(" where gl_sysl>0 and gl_sysl>=1 and ck_sn=? and g_sn=? order by gl_kdrq,id "
                                                             "limit 1"),
                        {warehouse, goods});
  if (r.empty()) return std::nullopt;
  return transferLotOf(r, 0);
}

// The batch recorded on the line wins if it still exists in the warehouse. Failing that, the
// oldest open batch is taken, and nullopt means there is none.
std::optional<TransferLot> recordedOrOldestLot(const TransferLine& line, const QString& warehouse) {
  if (line.lotKey != 0 || !line.lotNumber.isEmpty()) {
    // There is no condition on the remaining quantity, so a line finds its own batch again even
    // after it was used up.
    const Rows r = select(kTransferLotColumns + QStringLiteral(" where coalesce(gl_djh,'')=? and id2=? and g_sn=? and ck_sn=? "
                                                       "order by id limit 1"),
                          {line.lotNumber, line.lotKey, line.goods, warehouse});
    if (!r.empty()) return transferLotOf(r, 0);
  }
  const QList<TransferLot> lots = openTransferLots(line.goods, warehouse);
  if (lots.isEmpty()) return std::nullopt;
  return lots.first();
}

// Fills in unit, prices and, under FIFO, the batch. The result is only a proposal: nothing is
// written and the quantity is not compared with the stock.
TransferLine proposeTransferLine(const QString& goods, const QString& unit, const TransferSource& source, double qty) {
  const TransferPrice basis = transferPriceBasis();
  const bool fifo = books::fifoCosting();
  // A batch is priced per base unit: the line takes the base unit, unless it is priced at the
  // preset purchase price of its unit.
  const TransferUnitPrices u = transferUnitPrices(goods, fifo && basis != TransferPrice::PurchasePrice ? QString() : unit);
  TransferLine line;
  line.goods = goods;
  line.unit = u.unit;
  line.barcode = u.barcode;
  line.factor = u.factor;
  line.qty = qty;
  line.salePrice = roundTo(u.sale, books::moneyDecimals());
  // Under FIFO with another basis neither branch applies, and the price stays unset until
  // chooseLot supplies the batch's.
  if (basis == TransferPrice::PurchasePrice)
    line.price = u.purchase;
  else if (!fifo)
    line.price = costPriceAtDate(goods, source.warehouse, source.date) * u.factor;
  if (fifo) {
    // When no batch qualifies, the number stays empty and the key 0. stageTransferGoods recognises
    // a shortage by exactly this.
    if (const std::optional<TransferLot> lot = oldestTransferLot(goods, source.warehouse)) chooseLot(line, *lot);
  }
  line.price = roundTo(line.price, books::moneyDecimals());
  return line;
}

void chooseLot(TransferLine& line, const TransferLot& lot) {
  line.lotNumber = lot.number;
  line.lotKey = lot.key;
  // At the preset purchase price the line keeps its unit and price, and only the batch reference
  // changes.
  if (transferPriceBasis() == TransferPrice::PurchasePrice) return;
  // The batch's price is per base unit, so a line in a larger unit must first take the base unit
  // with its barcode and sale price; otherwise the price and the unit would not belong together.
  if (line.factor != 1) {
    const TransferUnitPrices base = transferUnitPrices(line.goods, {});
    line.unit = base.unit;
    line.barcode = base.barcode;
    line.salePrice = roundTo(base.sale, books::moneyDecimals());
    line.factor = 1;
  }
  line.price = roundTo(lot.price, books::moneyDecimals());
}

// Both texts empty means accepted, a refusal is final, and a question leaves the decision to the
// user.
QuantityVerdict transferQuantityVerdict(double qty, double factor, double stock) {
  QuantityVerdict v;
  if (qty <= 0) {
    v.refusal = QStringLiteral("数量不能为0或负数，重新输入！");
    return v;
  }
  // Compared in base units, with the tolerance absorbing rounding noise. With a stock of 24 and a
  // factor of 12, quantity 2 passes and 3 (36) is too much.
  if (qty * factor > stock + platform::kQuantityTolerance) {
    if (books::negativeStockAllowed())
      v.question = kTransferNegativeQuestion;
    else
      v.refusal = kTransferNoStock;
  }
  return v;
}

// The two selects return the same nine values in the same order, so one block of reads serves
// staged rows and document lines.
std::optional<TransferLine> storedTransferLine(qlonglong id, bool staging) {
  const Rows r = staging ? select(QStringLiteral("select g_sn,dw_name,g_sptm,ts_sl,ts_dj,ts_dzl,coalesce(gl_djh2,''),"
                                                 "coalesce(idck,0),ts_zsl from jxc_tempspxf2 where id=?"),
                                  {id})
                         : select(QStringLiteral("select g_sn,dw_name,g_sptm,db_sl,db_dj,db_sj,coalesce(gl_djh2,''),"
                                                 "coalesce(idck,0),db_zsl from jxc_dbsp where id=?"),
                                  {id});
  if (r.empty()) return std::nullopt;
  TransferLine l;
  l.goods = r.str(0, 0);
  l.unit = r.str(0, 1);
  l.barcode = r.str(0, 2);
  l.qty = r.num(0, 3);
  l.price = r.num(0, 4);
  l.salePrice = r.num(0, 5);
  l.lotNumber = r.str(0, 6);
  l.lotKey = r.integer(0, 7);
  // The factor is not stored and is recovered from the two quantities: 36 base units over 3 give
  // 12. A quantity of 0 would divide by zero, so it yields 1.
  l.factor = books::isZero(l.qty) ? 1 : r.num(0, 8) / l.qty;
  return l;
}

qlonglong addTransferLine(documents::DraftLines& draft, const TransferLine& line) {
  qlonglong id = 0;
  draft.store([&](const QString& number) {
    QVariantList params{number, line.goods, draft.operatorName()};
    bindTransferLine(params, line);
    exec(QStringLiteral("insert into jxc_dbsp (gl_djh,g_sn,a_name,db_sl,db_dj,db_sj,db_zje,db_zsl,dw_name,g_sptm,gl_djh2,"
                        "idck,g_tmbz) values (?,?,?,?,?,?,?,?,?,?,?,?,'')"),
         params);
    // Reads back the row just inserted as the highest id under the number, so it has to come
    // straight after the insert.
    id = books::scalar(QStringLiteral("select max(id) from jxc_dbsp where gl_djh=?"), {number}).toLongLong();
  });
  return id;
}

// Writes the whole line anew, batch reference included. A pending line is checked first in the
// same transaction, and an id that matches no row gives done(false).
documents::PendingChange rewriteTransferLine(qlonglong lineId, const TransferLine& line, documents::LinePage page) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  if (page == documents::LinePage::Pending) {
    if (auto refused = documents::pendingLineRefusal(transferKind(), lineId))
      return documents::PendingChange::refusedWith(refused);
  }
  QVariantList params;
  bindTransferLine(params, line);
  params << lineId;
  const bool changed = exec(QStringLiteral("update jxc_dbsp set db_sl=?,db_dj=?,db_sj=?,db_zje=?,db_zsl=?,dw_name=?,"
                                           "g_sptm=?,gl_djh2=?,idck=? where id=?"),
                            params) > 0;
  tx.commit();
  return documents::PendingChange::done(changed);
}

qlonglong stageTransferLine(const TransferLine& line, const QString& operatorName) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  QVariantList params{line.goods, operatorName};
  bindTransferLine(params, line);
  exec(QStringLiteral("insert into jxc_tempspxf2 (g_sn,a_name,ts_sl,ts_dj,ts_dzl,ts_zje,ts_zsl,dw_name,g_sptm,gl_djh2,"
                      "idck) values (?,?,?,?,?,?,?,?,?,?,?)"),
       params);
  // The highest id among the operator's rows is the one inserted above, provided the read stays in
  // this transaction.
  const qlonglong id =
      books::scalar(QStringLiteral("select max(id) from jxc_tempspxf2 where a_name=?"), {operatorName}).toLongLong();
  tx.commit();
  return id;
}

// Returns false when the staged row no longer exists.
bool restageTransferLine(qlonglong rowId, const TransferLine& line) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  QVariantList params;
  bindTransferLine(params, line);
  params << rowId;
  const bool changed = exec(QStringLiteral("update jxc_tempspxf2 set ts_sl=?,ts_dj=?,ts_dzl=?,ts_zje=?,ts_zsl=?,dw_name=?,"
                                           "g_sptm=?,gl_djh2=?,idck=? where id=?"),
                            params) > 0;
  tx.commit();
  return changed;
}

Statement transferGoodsList(const TransferGoodsQuery& q) {
  Statement st{QStringLiteral("select a.g_sn,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_jj,a.g_sj,b.kc_sl,b.kc_cbj,"
                              "a.g_sptm,a.g_jm,b.ck_sn from jxc_goods a,jxc_kcsp b where a.g_sn=b.g_sn and "
                              "coalesce(a.g_jy,0)=0 and a.g_sn<>'00000000' and b.ck_sn=?"),
               {q.warehouse}};
  // The class condition has to precede the order by, so each branch appends its own ending, and
  // the class parameter follows the warehouse.
  if (q.goodsClass.isEmpty()) {
    st.sql += QStringLiteral(" order by b.id");
  } else {
    st.sql += QStringLiteral(" and a.gc_sn=? order by a.g_sn desc");
    st.params << q.goodsClass;
  }
  return st;
}

Statement stagedTransferRows(const QString& operatorName) {
  return {QStringLiteral("select a.id,a.g_sn,b.g_name,b.gg_name,b.color_name,a.dw_name,a.ts_dj,a.ts_dzl,a.ts_sl,a.ts_zje,"
                         "a.g_xlh from jxc_tempspxf2 a,jxc_goods b where a.g_sn=b.g_sn and a.a_name=? order by a.id"),
          {operatorName}};
}

// Proposes a line for each goods, drops those that may not be transferred and returns the number
// staged. An example without FIFO: stocks 5, 0, 0, 3 and the question declined at the second
// goods. The third is then skipped silently, and the first and fourth are staged, giving 2.
int stageTransferGoods(const QList<GoodsStock>& goods, double qty, const TransferSource& source,
                       const QString& operatorName, const std::function<void(const QString&)>& tell,
                       const std::function<bool(const QString&)>& ask) {
  // Decided first (the questions are asked before anything is written), then staged in one
  // transaction.
  enum class Answer { None, Refused, Accepted };
  // One answer covers the whole selection, so the user is told or asked once and not for each
  // goods.
  Answer answer = Answer::None;
  const bool fifo = books::fifoCosting();
  std::vector<TransferLine> lines;
  for (const GoodsStock& g : goods) {
    // After a refusal, goods with less than 1 in stock are skipped before any pricing query;
    // better stocked goods are still considered.
    if (g.stock < 1 && answer == Answer::Refused) continue;
    TransferLine line = proposeTransferLine(g.goods, {}, source, qty);
    if (fifo && line.lotNumber.isEmpty() && line.lotKey == 0) {
      // Goods without a batch are dropped in any case; only the message is held back once
      // something was refused.
      if (answer != Answer::Refused) tell(kTransferNoLot);
      answer = Answer::Refused;
      continue;
    }
    // Applies without FIFO only, as there the batch check above has decided already. Once the
    // answer is Accepted, further goods short of stock pass without another question.
    if (!fifo && g.stock < 1 && answer == Answer::None) {
      if (!books::negativeStockAllowed()) {
        tell(kTransferNoStock);
        answer = Answer::Refused;
        continue;
      }
      if (!ask(kTransferNegativeQuestion)) {
        answer = Answer::Refused;
        continue;
      }
      answer = Answer::Accepted;
    }
    lines.push_back(std::move(line));
  }
  // Nothing survived the checks, so no transaction is opened.
  if (lines.empty()) return 0;
  books::StatementScope scope;
  Transaction tx(books::conn());
  for (const TransferLine& l : lines) {
    QVariantList params{l.goods, operatorName};
    bindTransferLine(params, l);
    exec(QStringLiteral("insert into jxc_tempspxf2 (g_sn,a_name,ts_sl,ts_dj,ts_dzl,ts_zje,ts_zsl,dw_name,g_sptm,gl_djh2,"
                        "idck) values (?,?,?,?,?,?,?,?,?,?,?)"),
         params);
  }
  tx.commit();
  return static_cast<int>(lines.size());
}

namespace {

// Inside the caller's transaction: the operator's staged picks into the lines of `number`,
// filed under `owner`.
int moveStagedTransferPicks(const QString& number, const QString& operatorName, const QString& owner) {
  // The staging columns go by other names than the line's: ts_dj becomes the price db_dj, ts_dzl
  // the sale price db_sj and ts_zsl the base quantity db_zsl. The order by keeps the lines in the
  // order of picking.
  const int copied =
      exec(QStringLiteral("insert into jxc_dbsp (gl_djh,db_sl,g_sn,a_name,db_dj,db_zje,db_sj,db_zsl,dw_name,g_sptm,gl_djh2,"
                          "idck,g_tmbz) select ?,ts_sl,g_sn,?,ts_dj,ts_zje,ts_dzl,ts_zsl,dw_name,g_sptm,"
                          "coalesce(gl_djh2,''),coalesce(idck,0),'' from jxc_tempspxf2 where a_name=? and g_sn is not null "
                          "order by id"),
           {number, owner, operatorName});
  // Must come after the copy. It also removes rows without a goods number, which the copy leaves
  // out.
  exec(QStringLiteral("delete from jxc_tempspxf2 where a_name=?"), {operatorName});
  return copied;
}

}  // namespace

int copyStagedIntoDraft(documents::DraftLines& draft) {
  int copied = 0;
  draft.store([&](const QString& number) {
    // The operator is both the one whose picks are read and the owner of the new lines.
    copied = moveStagedTransferPicks(number, draft.operatorName(), draft.operatorName());
  });
  return copied;
}

documents::PendingCopy copyStagedIntoPending(const QString& number, const QString& operatorName) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  if (auto refused = documents::pendingRefusal(transferKind(), number)) return {.refusal = *refused};
  // The picks are the operator's, but the lines are filed under the owner that pendingLinesOwner
  // names for the document.
  const int copied =
      moveStagedTransferPicks(number, operatorName, documents::pendingLinesOwner(transferKind(), number, operatorName));
  tx.commit();
  return {.copied = copied};
}

std::vector<TransferSheetRow> readTransferSheet(const QString& path) {
  const auto book = platform::excel::Workbook::open(path);
  const auto sheet = book->sheet(0);
  std::vector<TransferSheetRow> rows;
  rows.reserve(sheet->rowCount());
  const auto cell = [&](int row, int column) { return platform::excel::cellText(sheet->cell(row, column)).trimmed(); };
  // Starts at 1 because row 0 is taken as the heading. Column 4 is not read; the fifth value comes
  // from column 5.
  for (int r = 1; r < sheet->rowCount(); ++r)
    rows.push_back({cell(r, 0), cell(r, 1), cell(r, 2), cell(r, 3), cell(r, 5)});
  return rows;
}

// Judges each row and stages it with a status in ts_dzl: 0 fine, 1 differs from the goods record
// but importable, 2 refused. Refused rows are stored too, so that the list can show the reason.
TransferImport stageTransferSheet(const std::vector<TransferSheetRow>& rows, const TransferSource& source,
                                  const QString& operatorName) {
  TransferImport result;
  books::StatementScope scope;
  Transaction tx(books::conn());
  // Clears the operator's earlier rows so that the list and the import see this sheet alone.
  exec(QStringLiteral("delete from jxc_tempspxf where a_name=?"), {operatorName});
  // A sheet names the same goods many times: each is looked up and priced once.
  QHash<QString, Rows> known;
  QHash<QString, TransferLine> proposals;
  for (const TransferSheetRow& row : rows) {
    // A wholly empty row is no row; one that holds anything is listed, refused or not.
    if (row.code.isEmpty() && row.name.isEmpty() && row.unit.isEmpty() && row.spec.isEmpty() && row.qty.isEmpty()) continue;
    ++result.total;
    int status = 0;
    QString note = QStringLiteral("可顺利导入");
    // A later call that applies overwrites an earlier one, so the order of the checks is their
    // priority. A row lacking both name and code ends with the message about the code, which is
    // tested last.
    const auto apply = [&](bool applies, int s, const char* text) {
      if (!applies) return;
      status = s;
      note = QString::fromUtf8(text);
    };
    auto found = known.find(row.code);
    if (found == known.end())
      found = known.insert(row.code, select(QStringLiteral("select g_name,dw_name,gg_name from jxc_goods where g_sn=?"),
                                            {row.code}));
    const Rows& g = found.value();
    if (!g.empty()) {
      apply(g.str(0, 1) != row.unit, 1, "单位不一致");
      apply(g.str(0, 2) != row.spec, 1, "规格型号位不一致");
      apply(g.str(0, 0) != row.name, 1, "商品名称和编号不一致");
    }
    double qty = 0;
    // An empty cell counts as a number here so that it gets the message for a missing quantity,
    // not the one for a bad format.
    const bool isNumber = row.qty.isEmpty() || platform::readNumber(row.qty, &qty);
    apply(g.empty(), 2, "商品不存在");
    apply(row.qty.isEmpty(), 2, "数量不能为空");
    apply(isNumber && !row.qty.isEmpty() && qty <= 0, 2, "数量不能为零或负数");
    apply(!isNumber, 2, "数量格式不正确");
    apply(row.name.isEmpty(), 2, "商品名称不能为空");
    apply(row.code.isEmpty(), 2, "商品编号不能为空");
    const auto refuse = [&](const QString& text) {
      status = 2;
      note = text;
    };
    // Judged as stored: too large for the column, or 0 once kept to 8 decimals.
    if (isNumber && !platform::storableNumber(qty)) {
      refuse(platform::kNumberOutOfRange);
      // The refused row is still inserted below, so the quantity that does not fit must not reach
      // the statement.
      qty = 0;
    } else if (isNumber && !row.qty.isEmpty() && qty > 0 && round8(qty) <= 0) {
      refuse(QStringLiteral("数量不能为零或负数"));
    }
    // Runs after the other cell checks, so an error value in a cell replaces whatever message was
    // set before.
    const QString error = platform::excel::firstErrorValue({row.code, row.name, row.unit, row.spec, row.qty});
    if (!error.isEmpty()) refuse(platform::excel::errorCellMessage(error));
    TransferLine line;
    if (status != 2) {
      auto p = proposals.find(row.code);
      // Proposed for quantity 1 and kept per code. The copy taken below receives the row's own
      // quantity, so rows of 2 and 5 share the price while their amounts differ.
      if (p == proposals.end()) p = proposals.insert(row.code, proposeTransferLine(row.code, {}, source, 1));
      line = p.value();
      // A quantity and a price may each fit while their product does not. The line is then
      // emptied, so the refused row is stored with zero prices and no batch.
      if (!platform::storableNumber(qty * line.price) || !platform::storableNumber(qty * line.salePrice)) {
        refuse(platform::kNumberOutOfRange);
        line = {};
        qty = 0;
      } else {
        line.qty = qty;
      }
    }
    // Counted only here, because any check above can still turn the row into a refused one.
    if (status == 2) ++result.failures;
    // A missing or unreadable quantity is stored as null, which keeps it distinct from a 0 typed
    // in the sheet.
    exec(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_sl,ts_dzl,ts_note,a_name,ts_dj,ts_lsj,ts_zje,gl_djh2,idck) "
                        "values (?,?,?,?,?,?,?,?,?,?)"),
         {row.code, isNumber && !row.qty.isEmpty() ? QVariant(round8(qty)) : QVariant(), status, note, operatorName,
          round8(line.price), round8(line.salePrice), round8(line.amount()), line.lotNumber, line.lotKey});
  }
  tx.commit();
  return result;
}

// The left join keeps rows whose code matches no goods; their goods columns are null.
Statement stagedTransferSheet(const QString& operatorName) {
  return {QStringLiteral("select a.id,a.g_sn,b.g_name,b.dw_name,b.gg_name,a.ts_sl,a.ts_dzl,a.ts_note from jxc_tempspxf a "
                         "left join jxc_goods b on a.g_sn=b.g_sn where a.a_name=? order by a.id"),
          {operatorName}};
}

int importStagedTransferLines(documents::DraftLines& draft) {
  int copied = 0;
  draft.store([&](const QString& number) {
    // Status 2 is left out. ts_sl fills both the quantity and the base quantity, which holds
    // because stageTransferSheet proposes in the base unit, where the factor is 1.
    copied = exec(QStringLiteral("insert into jxc_dbsp (gl_djh,db_sl,g_sn,a_name,db_dj,db_zje,db_sj,db_zsl,dw_name,g_sptm,"
                                 "gl_djh2,idck,g_tmbz) select ?,t.ts_sl,t.g_sn,t.a_name,t.ts_dj,t.ts_zje,t.ts_lsj,t.ts_sl,"
                                 "g.dw_name,g.g_sptm,coalesce(t.gl_djh2,''),coalesce(t.idck,0),'' from jxc_tempspxf t,"
                                 "jxc_goods g where g.g_sn=t.g_sn and t.a_name=? and t.ts_dzl in (0,1) order by t.id"),
                  {number, draft.operatorName()});
    // Empties the staging completely, so refused rows go as well and cannot be imported later.
    exec(QStringLiteral("delete from jxc_tempspxf where a_name=?"), {draft.operatorName()});
  });
  return copied;
}

}  // namespace inventory
