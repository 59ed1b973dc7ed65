/*
 * Carries a processing order from its entered lines through the save to the pending list, and
 * expands a product into the material lines it consumes. Product lines (jxc_scjgdlb) and material
 * lines (jxc_scjgdpl) exist under the order's number before the header (jxc_scjgd) does, and until
 * then a_name tells whose they are. A save adds the header in pending state and may check it at
 * once. An expansion is read by expansionStart, tested by expansionQtyRefusal and
 * prepareExpansion, and stored by writeExpansion. That last step writes either to the staging
 * table or to the order's own lines, depending on the target's mode.
 */
#include "processing/processingorders.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/fifo.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/oplog.h"
#include "core/printcommon.h"
#include "core/rounding.h"
#include "documents/linematerials.h"
#include "documents/listfilters.h"
#include "documents/pendingdocs.h"
#include "documents/tradeprint.h"
#include "processing/bom.h"

namespace processing {

using books::exec;

namespace {

// The tolerance of the materials' stock test.
constexpr double kStockTolerance = 0.000005;

// The text ends inside its where clause, so users can append further conditions or an order; the
// number is the first bound value. The inner join leaves out a line whose goods row is gone.
const QString kOrderLines = QStringLiteral(
    "select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name from jxc_scjgdlb a join jxc_goods b on a.g_sn=b.g_sn "
    "where a.gl_djh=?");

// A line's texts as the dialog stores them: trimmed, cleaned, at most the column's length.
QString cleaned(const QString& typed, int length) { return sanitizeName(typed.trimmed()).left(length); }

double labourTotal(double qty, double rate) {
  const double total = qty * rate;
  return books::roundLineTotal(total);
}

}  // namespace

const docs::DocumentKind& processingKind() { return docs::kind("JG"); }

// Both tables are cleared in one transaction so that no material line outlives its product line.
// The a_name condition spares lines another operator holds under the same number.
void dropLeftoverLines(const QString& number, const QString& operatorName) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  for (const char* t : {"jxc_scjgdlb", "jxc_scjgdpl"})
    exec(QStringLiteral("delete from ") + QLatin1String(t) + QStringLiteral(" where gl_djh=? and a_name=?"),
         {number, operatorName});
  tx.commit();
}

// Answers false, with nothing deleted, unless the line belongs to both this number and this
// operator. That test is what lets the final delete go by id alone.
bool removeEntryLine(const QString& number, qlonglong lineId, const QString& operatorName) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  if (!books::exists(QStringLiteral("select id from jxc_scjgdlb where id=? and gl_djh=? and a_name=?"),
                     {lineId, number, operatorName}))
    return false;
  // The materials must go first: their share is worked out from the product line, which therefore
  // still has to exist with its quantity.
  documents::removeLineMaterials(processingKind(), number, lineId, operatorName);
  exec(QStringLiteral("delete from jxc_scjgdlb where id=?"), {lineId});
  tx.commit();
  return true;
}

// The confirmation question is prepared only when nothing is refused, so a caller gets one or the
// other.
docs::Prepared prepareOrderSave(const documents::DraftLines& draft, const ProcessingEntry& e) {
  docs::Prepared p;
  p.refusal = documents::departmentEntryRefusal(draft.lineCount(), e, QStringLiteral("请选择生产部门！"));
  if (p.refused()) return p;
  p.questions << documents::saveQuestion(documents::checksOnSave(processingKind()), QStringLiteral("生产查询"),
                                         QStringLiteral("生产加工单，可以在“待审核生产\r\n\r\n加工单"));
  return p;
}

// The number is settled inside the transaction, but the draft adopts it only after the commit. A
// save that fails on the way thus leaves the draft on its former number.
documents::SaveResult runOrderSave(documents::DraftLines& draft, const ProcessingEntry& e) {
  const int lines = draft.lineCount();
  documents::SaveResult result;
  books::StatementScope scope;
  Transaction tx(books::conn());
  documents::refuseVanishedNames(docs::PartnerKind::Department, e.department, e.warehouse, e.handler);
  const QString number = draft.numberToSave();
  exec(QStringLiteral("insert into jxc_scjgd (gl_djh,ck_sn,de_sn,u_sn,a_name,jg_scrq,jg_note,jg_status,jg_checker,"
                      "jg_chkrq) values (?,?,?,?,?,?,?,0,'','')"),
       {number, e.warehouse, e.department, e.handler, draft.operatorName(), documents::savedAt(draft.date()),
        sanitizeInput(e.note.trimmed()).left(100)});
  // The header was just stored with status 0 and no checker, so the check finds a complete pending
  // order, and both belong to the same transaction.
  documents::checkAfterSave(processingKind(), number, draft.date(), lines,
                            [&] { return documents::checkUnlessItAsks(processingKind(), number); }, result);
  tx.commit();
  draft.adopt(number);
  result.number = number;
  return result;
}


Statement entryOrderLines(const QString& number, const QString& operatorName) {
  return {kOrderLines + QStringLiteral(" and a.a_name=? order by a.id"), {number, operatorName}};
}

Statement orderLinesOf(const QString& number) { return {kOrderLines + QStringLiteral(" order by a.id"), {number}}; }

// The quantities and costs are summed per order in a subquery, which keeps one row per header. As
// the joins are inner, an order without product lines, or whose warehouse, handler or department
// row is gone, is not listed.
Statement pendingOrders(const QString& key) {
  Statement st{QStringLiteral(
                   "select a.*,b.ck_name,c.u_name,d.zsl,d.zcb,e.de_name from jxc_scjgd a join jxc_ckxx b on "
                   "a.ck_sn=b.ck_sn join jxc_user c on a.u_sn=c.u_sn join (select gl_djh,sum(jg_sl) as zsl,"
                   "sum(jg_zcb) as zcb from jxc_scjgdlb group by gl_djh) d on a.gl_djh=d.gl_djh join jxc_dept e on "
                   "a.de_sn=e.de_sn where a.jg_status=0"),
               {}};
  // Alias b is the warehouse table. This call must stay ahead of the key's condition, since the
  // bound values have to follow the order of their placeholders.
  documents::restrictWarehouses(QStringLiteral("b"), st.sql, st.params);
  const QString k = sanitizeInput(key.trimmed());
  if (!k.isEmpty()) {
    st.sql += QStringLiteral(" and (a.gl_djh") + documents::kLike + QStringLiteral(" or b.ck_name") + documents::kLike +
              QStringLiteral(" or b.ck_sn") + documents::kLike + QStringLiteral(" or a.jg_note") + documents::kLike +
              QStringLiteral(")");
    for (int i = 0; i < 4; ++i) st.params << likeContaining(k);
  }
  st.sql += QStringLiteral(" order by a.gl_djh");
  return st;
}

std::optional<QString> pendingOrderOwner(const QString& number) {
  // Sorting by status downwards puts a checked row first if a number has several headers: statuses
  // 0 and 1 read as 1 and give nullopt. An order saved without a name gives an empty string, which
  // is a valid owner and not the same as nullopt.
  const books::Rows r = books::select(
      QStringLiteral("select coalesce(a_name,''),jg_status from jxc_scjgd where gl_djh=? order by jg_status desc,id"),
      {number});
  if (r.empty() || r.integer(0, 1) != 0) return std::nullopt;
  return r.str(0, 0);
}

documents::PendingChange deletePendingOrder(const QString& number) {
  return documents::deletePendingDocument(processingKind(), number);
}

documents::LineDeletion deletePendingOrderLine(const QString& number, qlonglong lineId) {
  return documents::deletePendingLine(processingKind(), number, lineId);
}

QString orderTemplate() {
  return loginState().canSeeCostPrice ? QStringLiteral("cpjgd") : QStringLiteral("cpjgd2");
}

QHash<QString, QString> entryOrderPrintVariables(const QString& number, const QString& date,
                                                 const ProcessingEntry& e) {
  QHash<QString, QString> v = documents::companyPrintVariables();
  v.insert(QStringLiteral("ckName"), e.warehouseText.trimmed());
  v.insert(QStringLiteral("uName"), e.handlerText.trimmed());
  v.insert(QStringLiteral("jhDate"), date.left(10));
  v.insert(QStringLiteral("deName"), e.departmentText.trimmed());
  v.insert(QStringLiteral("Note"), e.note.trimmed());
  // A sum without group by returns one row even when the order has no lines, so reading row 0
  // holds; the sums are then null. Lines count here whoever entered them.
  const books::Rows sums = books::select(
      QStringLiteral("select sum(jg_sl),sum(jg_zcb),sum(jg_bfsl) from jxc_scjgdlb where gl_djh=?"), {number});
  v.insert(QStringLiteral("zsl"), print_detail::plainNumberText(sums.str(0, 0)));
  v.insert(QStringLiteral("zcb"), print_detail::plainNumberText(sums.str(0, 1)));
  v.insert(QStringLiteral("bfsl"), print_detail::plainNumberText(sums.str(0, 2)));
  return v;
}

// ---------------------------------------------------------------------------
// The expansion of one product

std::optional<ExpansionValues> expansionStart(const ProductLineTarget& t, const QString& product) {
  // A new staged line takes just the goods' labour rate and leaves the other values at their
  // defaults. The two queries below list their columns in the same order (quantity, order number,
  // labour rate, remark) so that one block can read either; ts_tax is where staging keeps the
  // labour rate.
  ExpansionValues v;
  if (t.mode == ExpansionMode::StageAdd) {
    v.labourRate = books::scalarNum(QStringLiteral("select g_rgf from jxc_goods where g_sn=?"), {product});
    return v;
  }
  const books::Rows r =
      t.staging()
          ? books::select(QStringLiteral("select ts_sl,t_ddh,ts_tax,ts_note from jxc_tempspxf2 where id=?"), {t.id})
          : books::select(QStringLiteral("select jg_sl,jg_zzdh,jg_rgf,jg_bz from jxc_scjgdlb where id=?"), {t.id});
  if (r.empty()) return std::nullopt;
  v.qty = r.num(0, 0);
  v.orderNo = r.str(0, 1);
  v.labourRate = r.num(0, 2);
  v.remark = r.str(0, 3);
  return v;
}

std::optional<QString> expansionQtyRefusal(double qty) {
  if (qty <= 0) return QStringLiteral("数量必须大于0，重新输入！");
  return std::nullopt;
}

docs::Prepared prepareExpansion(const QString& product, double qty) {
  docs::Prepared p;
  // This test comes first and refuses under either costing method, even where negative stock is
  // allowed. The average-cost test further down joins the stock rows and would pass over a
  // material that has none.
  const QString missing = books::scalar(
      QStringLiteral("select a.pl_gsn from jxc_plxx a join jxc_goods c on a.pl_gsn=c.g_sn left join jxc_kcsp b on "
                     "a.ck_sn=b.ck_sn and a.pl_gsn=b.g_sn where a.g_sn=? and b.g_sn is null order by a.id limit 1"),
      {product});
  if (!missing.isEmpty()) {
    p.refusal = QStringLiteral("此产品配料 ") + missing + QStringLiteral(" 没有库存，不能添加生产！");
    return p;
  }
  // Under FIFO a shortage is always a refusal; the negative stock setting is not consulted. Of
  // several short materials, the one with the lowest code is named.
  if (books::fifoCosting()) {
    // A material without any batch in its warehouse holds nothing.
    const QString shortMaterial = books::scalar(
        QStringLiteral("select a.pl_gsn from jxc_plxx a where a.g_sn=? and ") +
            batchesHoldSql(QStringLiteral("a.pl_gsn"), QStringLiteral("a.ck_sn")) +
            QStringLiteral("+?<a.pl_sl*? order by a.pl_gsn limit 1"),
        {product, kStockTolerance, qty});
    if (!shortMaterial.isEmpty())
      p.refusal = QStringLiteral("此产品配料 ") + shortMaterial + QStringLiteral(" 不足或没有库存，不能添加生产！");
    return p;
  }
  // With 5 in stock and 2 needed per product, a quantity of 3 is short, as 5.000005 < 6. The
  // tolerance keeps a product such as 0.1 × 3, which can come out a hair above 0.3 in floating
  // point, from failing against a stock of exactly 0.3.
  const bool isShort = books::exists(
      QStringLiteral("select 1 from jxc_plxx a join jxc_kcsp b on a.pl_gsn=b.g_sn and a.ck_sn=b.ck_sn where a.g_sn=? "
                     "and b.kc_sl+?<a.pl_sl*?"),
      {product, kStockTolerance, qty});
  if (!isShort) return p;
  if (books::negativeStockAllowed())
    p.questions << QStringLiteral("此产品配料库存不足或没有库存，继续生产吗?");
  else
    p.refusal = QStringLiteral("此产品配料库存不足或没有库存，不能添加生产！");
  return p;
}

// If the bill lists the material more than once, the line with the lowest id is answered.
std::optional<qlonglong> billLineOf(const QString& product, const QString& material) {
  const books::Rows r =
      books::select(QStringLiteral("select id from jxc_plxx where g_sn=? and pl_gsn=? order by id"), {product, material});
  if (r.empty()) return std::nullopt;
  return r.integer(0, 0);
}

// The steps depend on their order: refusals come before the first write, the old materials go
// before the new ones are expanded, and the product line is written last because its cost comes
// from the expansion.
ExpansionCost writeExpansion(const ProductLineTarget& t, const QString& product, const ExpansionValues& v) {
  const QString who = books::operatorName();
  books::StatementScope scope;
  Transaction tx(books::conn());
  // A pending order's lines are the order's: tested unchecked here, written in its saver's name.
  QString lineOwner = who;
  if (t.mode == ExpansionMode::PendingLine) {
    const std::optional<QString> owner = pendingOrderOwner(t.number);
    if (!owner) return {.refusal = QStringLiteral("该单据已审核，不能修改！")};
    lineOwner = *owner;
    // Id, number and product must all match, so a line deleted since the dialog opened is not
    // expanded again.
    if (!books::exists(QStringLiteral("select 1 from jxc_scjgdlb where id=? and gl_djh=? and g_sn=?"),
                       {t.id, t.number, product}))
      return {.refusal = QStringLiteral("该产品已被删除！")};
  }
  // A line of the order keeps the other lines of its product their materials: only its own
  // stretch of them goes (read while its quantity still stands), and its new copy is added.
  if (!t.staging())
    documents::removeLineMaterials(
        processingKind(), t.number, t.id,
        t.mode == ExpansionMode::PendingLine
            ? books::scalar(QStringLiteral("select coalesce(a_name,'') from jxc_scjgdlb where id=?"), {t.id})
            : who);
  // Only staging asks the expansion to replace. For an order's line the old share is already
  // removed, and replacing would also take the materials of other lines with the same product.
  const Expansion expanded =
      expandBill(product, v.qty, books::fifoCosting() ? CostRule::FifoTrial : CostRule::StockAverage,
                 ExpansionTarget{.table = t.staging() ? MaterialTable::Staging : MaterialTable::Processing,
                                 .number = t.number,
                                 .replace = t.staging()});
  // The expansion is given no owner, so the name is set afterwards, on all of this product's
  // material lines in the order.
  if (t.mode == ExpansionMode::PendingLine)
    exec(QStringLiteral("update jxc_scjgdpl set a_name=? where gl_djh=? and g_sn=?"), {lineOwner, t.number, product});
  // The cost of the product sums the material lines just written.
  double unitCost = 0, totalCost = 0;
  for (const MaterialLine& m : expanded.lines) {
    unitCost += m.unitCostPerProduct;
    totalCost += m.cost;
  }
  ExpansionCost c;
  c.unitCost = roundTo(unitCost, books::moneyDecimals());
  c.totalCost = totalCost;
  // A product without a bill has no materials to sum and takes a price of its own instead. A
  // product that has a bill whose materials cost nothing keeps cost 0.
  if (c.unitCost == 0 && !books::exists(QStringLiteral("select 1 from jxc_plxx where g_sn=?"), {product})) {
    c.unitCost = books::fifoCosting() ? goodsPurchasePrice(product) : costPriceAtDate(product, t.warehouse, t.date);
    // The total is taken before the unit cost is rounded: at two decimals, 1000 × 1.234 gives
    // 1234, while the rounded 1.23 would give 1230.
    c.totalCost = v.qty * c.unitCost;
    c.unitCost = roundTo(c.unitCost, books::moneyDecimals());
  }
  c.totalCost = books::roundTotal(c.totalCost);
  c.labour = labourTotal(v.qty, v.labourRate);
  const double qty = round8(v.qty), rate = round8(v.labourRate);
  switch (t.mode) {
    case ExpansionMode::StageAdd:
      // Selecting from the goods row supplies dw_name and g_sptm along with the code. The labour
      // rate goes to ts_tax and the labour total to ts_je, where expansionStart expects the rate.
      exec(QStringLiteral("insert into jxc_tempspxf2 (g_sn,ts_dj,ts_sl,ts_zsl,ts_zje,ts_dzl,a_name,ghs_sn,t_ddh,ts_tax,"
                          "ts_je,ts_note,dw_name,g_sptm) select g_sn,?,?,?,?,1,?,'1',?,?,?,?,dw_name,g_sptm from "
                          "jxc_goods where g_sn=?"),
           {c.unitCost, qty, qty, c.totalCost, who, sanitizeInput(v.orderNo.trimmed()).left(32), rate, c.labour,
            cleaned(v.remark, 64), product});
      break;
    case ExpansionMode::StageModify:
      // The a_name condition limits the change to the signed-in operator's own staged line.
      exec(QStringLiteral("update jxc_tempspxf2 set ts_sl=?,ts_zsl=?,ts_dj=?,ts_zje=?,t_ddh=?,ts_tax=?,ts_je=?,"
                          "ts_note=? where id=? and a_name=?"),
           {qty, qty, c.unitCost, c.totalCost, sanitizeInput(v.orderNo.trimmed()).left(32), rate, c.labour,
            cleaned(v.remark, 64), t.id, who});
      break;
    case ExpansionMode::EntryLine:
    case ExpansionMode::PendingLine:
      // lineOwner is the signed-in operator for a line being entered, but the order's saver for a
      // pending one, so editing a pending order does not move the line to the editor's name.
      exec(QStringLiteral("update jxc_scjgdlb set jg_sl=?,jg_cb=?,jg_zcb=?,jg_rksl=?,jg_zzdh=?,jg_rgf=?,jg_zrgf=?,"
                          "jg_bz=?,a_name=? where id=?"),
           {qty, c.unitCost, c.totalCost, qty, cleaned(v.orderNo, 32), rate, c.labour, cleaned(v.remark, 64),
            lineOwner, t.id});
      break;
  }
  // Material lines and product line are committed together, so the stored cost matches the
  // materials it was summed from.
  tx.commit();
  return c;
}

}  // namespace processing
