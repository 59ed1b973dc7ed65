/*
 * Finds the sale that returned goods came from, proposes price and cost from it, and stores return
 * lines from the goods picker's staging or from a barcode scan. Consumption rows in jxc_cklist are
 * grouped into one lot per sale line, identified by sale number and link (ckid). Picked and
 * scanned lines both get their values from proposeReturnLine, and the sale number and link it
 * found are stored with the line as gl_djh2 and idck. The later quantity tests use that pair to
 * tell how much of the sale line can still come back.
 */
#include "sales/returnlines.h"

#include <algorithm>

#include <QHash>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/lookups.h"
#include "core/numbering.h"
#include "core/salesposting.h"
#include "core/rounding.h"
#include "documents/linemath.h"
#include "documents/stagingarea.h"
#include "platform/clock.h"
#include "platform/numbers.h"
#include "sales/salestax.h"

namespace sales {

namespace {

// Consumption rows of sales as the return lines read them, newest first.
const QString kSalePieceColumns = QStringLiteral("a.gl_kdrq,a.gl_djh,a.ckid,a.gl_sysl,a.gl_sl,a.gl_cbj");
// The id settles the order of pieces with the same date; xthGroupPieces depends on getting the
// newest piece first.
const QString kSalePieceOrder = QStringLiteral(" order by a.gl_kdrq desc,a.id desc");

// The pieces the customer's checked sales took of a goods in a warehouse (`more` adds to the
// pieces' test), newest first.  The sales are walked newest first along the goods' ledger in
// the warehouse, each sale once (at its last row of the goods), and each sale's own test and
// pieces are read by its number: the first rows answer however many sales the customer and
// others have, and the pieces of sales need no index of their own by goods (writing one would
// touch a page of it per goods at every sale's check).
QString customerSalePieces(const QString& columns, const QString& more) {
  // The placeholders are goods, warehouse, customer, in that order, and each caller binds them so.
  // Both arguments are pasted into the statement as text, so a condition in `more` that brought
  // its own placeholder would need its value after those three.
  return QStringLiteral("select ") + columns +
         QStringLiteral(" from jxc_goodslist s cross join jxc_cklist a where s.g_sn=? and s.ck_sn=? and "
                        "s.gl_flag='xs' and not exists (select 1 from jxc_goodslist t where t.g_sn=s.g_sn and "
                        "t.ck_sn=s.ck_sn and t.gl_kdrq=s.gl_kdrq and t.id>s.id and t.gl_djh=s.gl_djh and "
                        "t.gl_flag='xs') and exists (select 1 from jxc_lsxsd h where h.gl_djh=s.gl_djh and "
                        "h.kh_sn=? and h.ls_status=1) and a.gl_djh=s.gl_djh and a.g_sn=s.g_sn and a.ck_sn=s.ck_sn "
                        "and a.gl_flag='xs'") +
         more + QStringLiteral(" order by s.gl_kdrq desc,s.id desc,a.id desc");
}

// The pieces grouped by their sale line, in the order of each line's newest piece.
QList<SaleLineLot> xthGroupPieces(const books::Rows& r, int most) {
  // `at` maps a sale line's key to its index in `lines`, and costOfOpenPiece runs parallel to
  // `lines`, so a new line must be added to all three together.
  QList<SaleLineLot> lines;
  QHash<QString, int> at;
  QList<bool> costOfOpenPiece;
  for (int i = 0; i < r.size(); ++i) {
    // The line break keeps the two parts apart; without it, number "A1" with link 2 and number "A"
    // with link 12 would share one key.
    const QString key = r.str(i, 1) + QLatin1Char('\n') + QString::number(r.integer(i, 2));
    auto found = at.constFind(key);
    int k = 0;
    if (found == at.constEnd()) {
      // Skips and does not stop: once the limit is reached, later rows can still belong to a line
      // already listed and must be added to its totals.
      if (lines.size() >= most) continue;
      k = static_cast<int>(lines.size());
      at.insert(key, k);
      // The indexes follow kSalePieceColumns: 0 date, 1 sale number, 2 link, 3 remaining, 4 taken,
      // 5 cost. The newest piece's cost is the starting value and stays if no piece has anything
      // left.
      lines.append({r.str(i, 0).left(10), r.str(i, 1), r.integer(i, 2), 0, 0, 0, r.num(i, 5)});
      costOfOpenPiece.append(false);
    } else {
      k = *found;
    }
    SaleLineLot& l = lines[k];
    const double left = r.num(i, 3);
    l.remaining = round8(l.remaining + left);
    l.taken = round8(l.taken + r.num(i, 4));
    // What comes back first is the newest piece that still holds something.
    if (!costOfOpenPiece[k] && left > 0) {
      // Example, newest first: a piece with 5 taken, 0 left, cost 10, then one with 4 taken, 3
      // left, cost 9. The line ends with taken 9, remaining 3 and cost 9, because the first piece
      // has nothing left to give back.
      l.cost = r.num(i, 5);
      costOfOpenPiece[k] = true;
    }
  }
  return lines;
}

// The sale line's price per base unit and its discount rate; false when the line is gone.
bool xthTakeSaleLineTerms(SaleLineLot& l, const QString& goods) {
  // The link of a consumption row (ckid) is matched against the idck of the sale line.
  const books::Rows r = books::select(
      QStringLiteral("select ls_dj,g_zhxs,ls_dzl from jxc_lsxssp where gl_djh=? and idck=? and g_sn=? order by id "
                     "limit 1"),
      {l.saleNumber, l.link, goods});
  if (r.empty()) return false;
  const double factor = r.num(0, 1);
  // A box of 12 sold at 120 gives 10 per base unit. A factor of zero cannot divide, so the stored
  // price is then taken as it is.
  l.price = books::isZero(factor) ? r.num(0, 0) : r.num(0, 0) / factor;
  // A line stored without a rate was sold undiscounted.
  l.discount = r.value(0, 2).isNull() ? 1.0 : r.num(0, 2);
  return true;
}

books::Rows xthPiecesOfLine(const QString& saleNumber, qlonglong link, const QString& goods) {
  return books::select(QStringLiteral("select ") + kSalePieceColumns +
                           QStringLiteral(" from jxc_cklist a where a.gl_djh=? and a.ckid=? and a.g_sn=? and "
                                          "a.gl_flag='xs'") +
                           kSalePieceOrder,
                       {saleNumber, link, goods});
}

}  // namespace

const docs::DocumentKind& returnLinesKind() { return docs::kind("XT"); }

// Only the exact texts "0" and "False" switch the restriction off; the comparison is
// case-sensitive and every other value leaves it on.
bool returnSoldGoodsOnly() {
  const QString v = books::setting(QStringLiteral("cs_xt"));
  return v != QLatin1String("0") && v != QLatin1String("False");
}

// Only builds the statement and its values. Values are appended in the order their placeholders
// appear in the text, so a new condition must add its text and its value at the same point.
Statement salesReturnGoodsList(const ReturnGoodsQuery& q) {
  Statement st;
  st.sql = QStringLiteral("select a.g_sn,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_jj,") +
           (q.soldOnly ? QStringLiteral("d.kc_sl") : QStringLiteral("a.g_kc as kc_sl")) +
           QStringLiteral(",a.g_jm,a.g_sptm from jxc_goods a");
  // An inner join: goods without a stock row in this warehouse are not listed, and the quantity
  // shown is the warehouse's own. Without the restriction the quantity comes from the goods row
  // itself.
  if (q.soldOnly) {
    st.sql += QStringLiteral(" join jxc_kcsp d on d.g_sn=a.g_sn and d.ck_sn=?");
    st.params << q.warehouse;
  }
  st.sql += QStringLiteral(" where a.g_jy=0 and a.g_sn<>?");
  st.params << books::kBalancingGoods;
  // Counts checked sales only (ls_status=1), and only those of this customer from this warehouse.
  if (q.soldOnly) {
    st.sql += QStringLiteral(" and a.g_sn in (select x.g_sn from jxc_lsxssp x join jxc_lsxsd y on y.gl_djh=x.gl_djh "
                             "where y.ls_status=1 and y.ck_sn=? and y.kh_sn=?)");
    st.params << q.warehouse << q.customer;
  }
  if (!q.goodsClass.isEmpty()) {
    st.sql += QStringLiteral(" and a.gc_sn=?");
    st.params << q.goodsClass;
  }
  // The quantity column named here has to be the one selected above, since d is joined only when
  // soldOnly is set.
  st.sql += documents::goodsListOrder(q.sortColumn, q.descending,
                                      q.soldOnly ? QStringLiteral("d.kc_sl") : QStringLiteral("a.g_kc"),
                                      QStringLiteral("a.g_xspl desc,a.g_sn"));
  return st;
}

// Sale lines with nothing left are listed too, because no test on the remaining quantity is
// passed. Lines whose sale line has been deleted drop out after the grouping, so fewer than 20 may
// come back even when more exist.
QList<SaleLineLot> returnableSaleLines(const QString& customer, const QString& warehouse, const QString& goods) {
  // Enough pieces for 20 lines however many layers each drew on.
  const books::Rows r = books::select(customerSalePieces(kSalePieceColumns, {}) + QStringLiteral(" limit 400"),
                                      {goods, warehouse, customer});
  QList<SaleLineLot> lines;
  for (SaleLineLot& l : xthGroupPieces(r, 20)) {
    // A piece whose sale line is gone names nothing to return to.
    if (xthTakeSaleLineTerms(l, goods)) lines.append(l);
  }
  return lines;
}

// Works in two steps. The first query finds only the newest piece that still holds something;
// saleLineLot then reads all pieces of that sale line, used-up ones included, so that taken and
// remaining are the totals of the whole line.
std::optional<SaleLineLot> latestReturnableSale(const QString& customer, const QString& warehouse,
                                                const QString& goods) {
  const books::Rows newest =
      books::select(customerSalePieces(QStringLiteral("a.gl_djh,a.ckid"), QStringLiteral(" and a.gl_sysl>0")) +
                        QStringLiteral(" limit 1"),
                    {goods, warehouse, customer});
  if (newest.empty()) return std::nullopt;
  std::optional<SaleLineLot> l = saleLineLot(newest.str(0, 0), newest.integer(0, 1), goods);
  if (l) xthTakeSaleLineTerms(*l, goods);
  return l;
}

// A link of 0 or an empty number means the return line names no sale. The lot comes back without
// price and discount; a caller that needs them has to call xthTakeSaleLineTerms, as
// latestReturnableSale does.
std::optional<SaleLineLot> saleLineLot(const QString& saleNumber, qlonglong link, const QString& goods) {
  if (saleNumber.isEmpty() || link == 0) return std::nullopt;
  // The rows share one number and link, so they form a single group and the limit of 1 cuts
  // nothing off.
  const QList<SaleLineLot> l = xthGroupPieces(xthPiecesOfLine(saleNumber, link, goods), 1);
  if (l.isEmpty()) return std::nullopt;
  return l.first();
}

std::optional<ReturnProposal> proposeReturnLine(const ProposalContext& context, const QString& goodsSn,
                                                const QString& unit) {
  // Starts from what a sale of the same goods would propose; the parts that a return takes from
  // elsewhere are replaced below.
  std::optional<LineProposal> p = proposeSaleLine(context, goodsSn, unit);
  if (!p) return std::nullopt;
  ReturnProposal r{*p};
  // A return takes back no stock batch of its own: its cost is the sale's, or the date's.
  r.line.lot.reset();
  std::optional<SaleLineLot> sale;
  // Only FIFO looks for the original sale; otherwise the return keeps the proposed price and names
  // no sale.
  if (p->fifo) sale = latestReturnableSale(context.customerSn, context.warehouseSn, goodsSn);
  if (sale) {
    r.saleNumber = sale->saleNumber;
    r.link = sale->link;
    r.line.price = sale->price;
    r.discount = sale->discount;
    r.line.baseCost = sale->cost;
  } else if (p->lot) {
    // Tests p and not r.line, whose lot was just cleared. The batch would have given the cost of
    // goods going out, so without a sale to return to the date's cost price takes its place.
    r.line.baseCost = costPriceAtDate(goodsSn, context.warehouseSn, context.date);
  }
  // Worked out again because baseCost may just have changed: 2.5 per base unit with a factor of 12
  // gives 30.
  r.line.cost = round8(r.line.baseCost * r.line.factor);
  return r;
}

QString returnLineDate(const QString& number, const QString& entryDate) {
  if (!entryDate.isEmpty()) return entryDate;
  const docs::DocumentKind& k = returnLinesKind();
  // The saved value can carry a time of day; the first ten characters keep the date alone.
  const QString saved = books::scalar(QStringLiteral("select ") + k.date() + QStringLiteral(" from ") + k.header() +
                                          QStringLiteral(" where gl_djh=?"),
                                      {number})
                            .left(10);
  if (!saved.isEmpty()) return saved;
  // A return being entered, reached without its draft: its number was drawn for its date.
  if (docnumber::prefixOf(number) != k.prefixText() || docnumber::dayPrefixOf(number).isEmpty())
    return platform::clock::todayText();
  // Reached only when the number has the return prefix and a readable day; other numbers get
  // today's date.
  return docnumber::dayOf(number).toString(platform::kDateFormat);
}

// All proposals are read before the transaction opens, so it spans the inserts alone. Goods
// without a proposal are left out, so the result can be smaller than the number of goods picked.
int stageReturnPicks(const ProposalContext& context, const QString& operatorName, const QStringList& goods) {
  QList<ReturnProposal> staged;
  for (const QString& g : goods)
    if (std::optional<ReturnProposal> p = proposeReturnLine(context, g)) staged << *p;
  if (staged.isEmpty()) return 0;
  books::StatementScope scope;
  Transaction tx(books::conn());
  books::RepeatedStatement insert(
      QStringLiteral("insert into jxc_tempspxf2 (g_sn,a_name,ts_dj,ts_sl,ts_zsl,ts_zje,ts_je,ts_taxdj,ts_dzl,ts_tax,"
                     "ts_taxje,ts_lsj,dw_name,g_sptm,ts_cbj,ts_zcb,ts_zhdj,gl_djh2,idck,t_zp) "
                     "values (?,?,?,1,1,?,?,?,?,0,0,?,?,?,?,?,1,?,?,'')"));
  for (const ReturnProposal& r : staged) {
    const LineProposal& p = r.line;
    // The price is kept as found; only the amounts follow the own total decimals.
    const double amount = books::roundLineTotal(r.discount * p.price);
    // The order must match the fourteen placeholders above; the constants for quantity, tax and
    // factor are written in the statement itself.
    const QVariantList values{p.goodsSn,        operatorName,  round8(p.price),       amount,
                              amount,           round8(p.price), round8(r.discount),  round8(p.retailPrice),
                              p.unit,           p.barcode,     round8(p.cost),        books::roundLineTotal(p.cost),
                              r.saleNumber,     r.link};
    for (int i = 0; i < values.size(); ++i) insert.bind(i, values[i]);
    insert.exec();
  }
  tx.commit();
  return static_cast<int>(staged.size());
}

namespace {

// The operator's staged rows as lines of the return `number`, entered by the operator (the
// entry grid shows the operator's own lines only).
const QString kXthFromStaging = QStringLiteral(
    "insert into jxc_xsthsp (gl_djh,th_dj,th_sl,th_zje,th_dzl,th_zhje,g_sn,a_name,th_je,th_tax,th_taxdj,th_taxje,"
    "th_zsl,dw_name,g_sptm,th_lsj,th_cbj,th_zcb,g_zhxs,th_bz,gl_djh2,idck,id2) select ?,ts_dj,ts_sl,ts_zje,ts_dzl,"
    "ts_zje,g_sn,a_name,ts_je,ts_tax,ts_taxdj,ts_taxje,ts_zsl,dw_name,g_sptm,ts_lsj,ts_cbj,ts_zcb,coalesce(ts_zhdj,1),"
    "ts_note,coalesce(gl_djh2,''),coalesce(idck,0),0 from jxc_tempspxf2 where a_name=? order by id");

}  // namespace

// The statement takes two values, the return's number and the operator whose staged rows are
// copied. A staged row without a factor gets 1, and one without a link gets 0, which saleLineLot
// reads as no sale.
int copyReturnStaging(documents::DraftLines& draft) { return documents::copyStagedSelect(draft, kXthFromStaging); }

documents::PendingCopy copyReturnStagingPending(const QString& number, const QString& operatorName) {
  return documents::copyStagedSelectPending(returnLinesKind(), number, operatorName, kXthFromStaging);
}

// A cost known from the sale wins, and the date's cost price is then not looked up. The unit cost
// is rounded before it is multiplied, so the total agrees with the unit cost stored beside it:
// base 1.25, factor 12, quantity 2 give 15 and 30.
ReturnLineCost returnLineCost(const ProposalContext& context, const QString& goodsSn, double factor, double qty,
                              std::optional<double> saleBaseCost) {
  const double base = saleBaseCost ? *saleBaseCost : costPriceAtDate(goodsSn, context.warehouseSn, context.date);
  const double unit = round8(base * factor);
  return {unit, books::roundLineTotal(unit * qty)};
}

// Both statements select the same five values in the same order, so one set of indexes reads
// either table. The stored cost is per line unit and is turned back to the base unit: 30 with
// factor 12 gives 2.5. A missing row gives an empty link.
StoredReturnLink storedReturnLink(bool staging, qlonglong id) {
  const books::Rows r = books::select(
      staging ? QStringLiteral("select gl_djh2,idck,ts_cbj,ts_zhdj,ts_lsj from jxc_tempspxf2 where id=?")
              : QStringLiteral("select gl_djh2,idck,th_cbj,g_zhxs,th_lsj from jxc_xsthsp where id=?"),
      {id});
  if (r.empty()) return {};
  const double factor = r.num(0, 3);
  return {r.str(0, 0), r.integer(0, 1), books::isZero(factor) ? r.num(0, 2) : r.num(0, 2) / factor, r.num(0, 4)};
}

// An empty answer means the quantity fits or the line names no sale. baseQty is in base units,
// like the remaining quantity it is compared with.
QString returnLineBeyondSale(const QString& number, qlonglong lineId, const QString& saleNumber, qlonglong link,
                             const QString& goods, double baseQty) {
  if (saleNumber.isEmpty()) return {};
  books::StatementScope scope;
  const SaleLineHeld held = saleLineHeld(saleNumber, goods, link, number, true, lineId);
  // The tolerance keeps a rounding remainder from refusing the return of exactly what is left.
  if (round8(baseQty) <= held.left() + platform::kQuantityTolerance) return {};
  return returnBeyondSaleMessage(held, held.left(), QStringLiteral("不能退货！"));
}

// Answers 0 for a line that names no sale, although returnLineBeyondSale sets no limit for such a
// line, so callers must tell the two cases apart. A negative remainder is also shown as 0.
double returnableOfSaleLine(const QString& number, qlonglong lineId, const QString& saleNumber, qlonglong link,
                            const QString& goods) {
  if (saleNumber.isEmpty()) return 0;
  books::StatementScope scope;
  return std::max(0.0, saleLineHeld(saleNumber, goods, link, number, true, lineId).left());
}

// The union removes duplicates, and the order by goods code makes the choice repeatable when
// several goods carry the same barcode.
QString returnGoodsOfBarcode(const QString& barcode) {
  QString sql = QStringLiteral("select g_sn from (select g_sn from jxc_goods where g_sptm=?");
  QVariantList params{barcode};
  // With cs_fzdw on, the barcodes of units and the extra barcodes are searched as well; each added
  // select needs the barcode bound once more.
  if (books::settingOn(QStringLiteral("cs_fzdw"))) {
    sql += QStringLiteral(" union select g_sn from jxc_goodsdw where g_sptm=? union select g_sn from jxc_goodstm "
                          "where g_sptm=?");
    params << barcode << barcode;
  }
  return books::scalar(sql + QStringLiteral(") a order by g_sn limit 1"), params);
}

// All tests and the proposal come before draft.store, so a scan that is stopped writes no line. A
// blank scan returns the untouched result.
SaleScanResult scanReturnBarcode(documents::DraftLines& draft, const ProposalContext& context, const QString& scanned,
                                 const SaleScanOptions& options) {
  SaleScanResult r;
  const QString barcode = scanned.trimmed();
  if (barcode.isEmpty()) return r;
  const QString goods = returnGoodsOfBarcode(barcode);
  if (goods.isEmpty()) return scanStopped(r, SaleScanResult::Status::NotFound, kScanNotFound);
  r.goodsSn = goods;
  // Applies the same condition as the goods list, so a scan cannot add goods that the list would
  // not offer.
  if (returnSoldGoodsOnly() &&
      !books::exists(QStringLiteral("select x.g_sn from jxc_lsxssp x join jxc_lsxsd y on y.gl_djh=x.gl_djh where "
                                    "y.ls_status=1 and y.ck_sn=? and y.kh_sn=? and x.g_sn=? limit 1"),
                     {context.warehouseSn, context.customerSn, goods}))
    return scanStopped(r, SaleScanResult::Status::Refused, kReturnScanNotSold);
  if (scanRepeats(options, QStringLiteral("jxc_xsthsp"), goods, draft.number()))
    return scanStopped(r, SaleScanResult::Status::AlreadyAdded, kScanRepeated, false);
  // A unit's barcode takes that unit; the goods' own and its extra barcodes the base unit.
  QString unit;
  if (books::settingOn(QStringLiteral("cs_fzdw")) &&
      !books::exists(QStringLiteral("select g_tmbz from jxc_goodstm where g_sn=? and g_sptm=? limit 1"),
                     {goods, barcode}))
    unit = books::scalar(QStringLiteral("select dw_name from jxc_goodsdw where g_sn=? and g_sptm=? limit 1"),
                         {goods, barcode});
  // Without a proposal the result carries the goods code but no new status, and nothing is stored.
  const std::optional<ReturnProposal> proposal = proposeReturnLine(context, goods, unit);
  if (!proposal) return r;
  const LineProposal& p = proposal->line;
  const SalesTax tax = defaultSalesTax();
  const int m = books::moneyDecimals();
  // Rounded to the money decimals for the stored price and the tax figures; th_je is still taken
  // from the unrounded price.
  const double price = roundTo(p.price, m);
  const double d = proposal->discount;
  const QString op = draft.operatorName();
  draft.store([&](const QString& number) {
    // With cs_possk on, a repeated scan first tries to raise a line already in the return. A
    // result of 0 means no line was raised, and the insert below follows.
    if (books::settingOn(QStringLiteral("cs_possk"))) {
      const qlonglong raised = raiseScannedLine(QStringLiteral("jxc_xsthsp"), QStringLiteral("th"), number, goods,
                                                barcode, op);
      if (raised != 0) {
        r.status = SaleScanResult::Status::Merged;
        r.lineId = raised;
        // Leaves only the lambda, so openEditor is still set after a merge.
        return;
      }
    }
    // One scan is one unit of the scanned barcode: for a box of 12, th_sl is 1 while th_zsl, like
    // the factor, is 12. The sale number and link go in with the line, so that later tests can
    // compare it with its sale.
    books::exec(QStringLiteral("insert into jxc_xsthsp (gl_djh,g_sn,a_name,th_sl,th_dzl,th_dj,th_zhje,th_je,th_tax,"
                               "th_taxdj,th_taxje,th_zje,th_lsj,dw_name,g_zhxs,th_zsl,g_sptm,th_cbj,th_zcb,th_bz,gl_djh2,"
                               "idck,id2) values (?,?,?,1,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,'',?,?,0)"),
                {number, goods, op, round8(d), price, price, books::roundLineTotal(d * p.price), tax.percent(),
                 tax.priceWithTax(price), books::roundLineTotal(tax.on(d * price)), books::roundLineTotal(tax.withTax(d * price)),
                 round8(p.retailPrice), p.unit,
                 round8(p.factor), round8(p.factor), barcode, round8(p.cost), books::roundLineTotal(p.cost), proposal->saleNumber,
                 proposal->link});
    scanAdded(r, QStringLiteral("jxc_xsthsp"), number, op);
  });
  r.openEditor = options.openEditorAfterScan;
  return r;
}

}  // namespace sales
