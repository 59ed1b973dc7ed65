/*
 * Carries an outsourcing order from picked products to a saved, pending document. A picked product
 * is tested by prepareOutsourcingLine, expanded into material lines and costed by
 * writeOutsourcingLine, then copied from the operator's staging tables into the order by
 * copyStagedOutsourcing. Saving stamps the header fields on the product rows and moves wf_status
 * from null to 0, the value the pending list selects. Changes to a saved order's materials run in
 * one transaction that tests first that the order is still pending and recomputes the product's
 * cost with updateJgcb before committing. Products and materials are tied by order number and
 * product code, so both have to be written or deleted together.
 */
#include "processing/outsourcingorders.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/errors.h"
#include "core/fifo.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/oplog.h"
#include "core/printcommon.h"
#include "core/rounding.h"
#include "documents/listfilters.h"
#include "documents/pendingdocs.h"
#include "documents/tradeprint.h"
#include "platform/clock.h"
#include "processing/bom.h"

namespace processing {

using books::exec;

namespace {

// Slack for stored stock that falls just short through rounding: 9.999996 on hand covers a request
// for 10, since 9.999996 + 0.000005 is above 10, while 9.99 does not.
constexpr double kOwnStockTolerance = 0.000005;

// Ends inside the where clause with the number as its one parameter, so callers append further
// conditions or an order by and add their parameters after the number. The inner join drops a row
// whose goods record is gone.
const QString kOrderRowsWithGoods = QStringLiteral(
    "select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name from jxc_wfjgd a join jxc_goods b on a.g_sn=b.g_sn "
    "where a.gl_djh=?");

// The cut comes last, so the result never exceeds `length` characters whatever the cleaning did to
// the text.
QString cleanedText(const QString& typed, int length) { return sanitizeName(typed.trimmed()).left(length); }

// Saved and not checked: at least one row of the number waits and none is checked.
bool orderPending(const QString& number) { return !documents::pendingRefusal(outsourcingKind(), number); }

// The goods' name, pinyin code, code or specification contains the key (alias of the goods).
void goodsKeyFilter(const QString& alias, const QString& key, QString& sql, QVariantList& params) {
  // An empty key adds no condition, which lists every row. The statement must already have a where
  // clause, because the added text starts with "and".
  const QString k = sanitizeInput(key.trimmed());
  if (k.isEmpty()) return;
  sql += QStringLiteral(" and (") + alias + QStringLiteral(".g_name") + documents::kLike + QStringLiteral(" or ") + alias +
         QStringLiteral(".g_jm") + documents::kLike + QStringLiteral(" or ") + alias + QStringLiteral(".g_sn") +
         documents::kLike + QStringLiteral(" or ") + alias + QStringLiteral(".gg_name") + documents::kLike +
         QStringLiteral(")");
  // One parameter for each of the four placeholders above, appended behind those the statement
  // already holds; whatever adds parameters later must also come later in the SQL text.
  for (int i = 0; i < 4; ++i) params << likeContaining(k);
}

// Deletes the product row and its material lines when the product has no line left.
bool dropProductWithoutLines(const QString& number, const QString& product) {
  // Has to run after the line's own delete and in the same transaction, otherwise the line just
  // removed would still count and keep the product row alive.
  if (books::exists(QStringLiteral("select 1 from jxc_wfjgdpl where gl_djh=? and g_sn=?"), {number, product}))
    return false;
  exec(QStringLiteral("delete from jxc_wfjgd where gl_djh=? and g_sn=?"), {number, product});
  return true;
}

// Quantity and price are multiplied as given and only the product is rounded, so rounding happens
// once: 3 at 2.5 gives 7.5 before the line-total rounding.
double feeOf(double qty, double price) {
  const double fee = qty * price;
  return books::roundLineTotal(fee);
}

}  // namespace

const docs::DocumentKind& outsourcingKind() { return docs::kind("WF"); }

QString checkedOrderRefusal() { return QStringLiteral("该单据已审核，不能修改！"); }

namespace {

// The refusal of a change to an order that is no longer pending: nothing was written.
PendingChange staleOrder() { return {.refusal = checkedOrderRefusal(), .stale = true}; }

}  // namespace

// ---------------------------------------------------------------------------
// The order being entered

void dropLeftoverRows(const QString& number, const QString& operatorName) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  // A null wf_status marks a row not yet saved; runOutsourcingSave sets it to 0. Saved rows are
  // therefore out of reach here even when this operator wrote them.
  exec(QStringLiteral("delete from jxc_wfjgd where gl_djh=? and a_name=? and wf_status is null"), {number, operatorName});
  // The lines of a saved order stay, whoever wrote them.
  if (!books::exists(QStringLiteral("select 1 from jxc_wfjgd where gl_djh=? and wf_status is not null"), {number}))
    exec(QStringLiteral("delete from jxc_wfjgdpl where gl_djh=? and a_name=?"), {number, operatorName});
  tx.commit();
}

// Limited to one operator's rows with wf_status null, so a row leaves this list as soon as the
// order is saved.
Statement entryOrderRows(const QString& number, const QString& operatorName) {
  return {kOrderRowsWithGoods + QStringLiteral(" and a.a_name=? and a.wf_status is null order by a.id"), {number, operatorName}};
}

// Only the first failing test speaks. Department and handler need both the shown text and the
// code, so clearing the text refuses the save even if the earlier code is still held; a department
// code of "-1" counts as no choice.
docs::Prepared prepareOutsourcingSave(const documents::DraftLines& draft, const OutsourcingEntry& e) {
  docs::Prepared p;
  if (draft.lineCount() == 0)
    p.refusal = QStringLiteral("单据中没有业务发生，不能保存！");
  else if (e.departmentText.trimmed().isEmpty() || e.department.isEmpty() || e.department == QLatin1String("-1"))
    p.refusal = QStringLiteral("请选择外发部门！");
  else if (e.handlerText.trimmed().isEmpty() || e.handler.isEmpty())
    p.refusal = QStringLiteral("请选择经办人！");
  if (p.refused()) return p;
  // The shared question speaks of modifying and checking in the pending list; the replacement
  // narrows that to checking. If the shared wording changes, the replace finds nothing and the
  // text stays as it is.
  p.questions << documents::saveQuestion(documents::checksOnSave(outsourcingKind()), QStringLiteral("外发查询"),
                                         QStringLiteral("外发加工单，可以在“待审核外发\r\n\r\n加工单"))
                     .replace(QStringLiteral("进行修改及审核操作"), QStringLiteral("进行审核操作"));
  return p;
}

// The names are re-tested and the number settled before the header update, which must use the
// number from numberToSave. The check or the log entry follows in the same transaction, so header,
// status and log are committed together.
documents::SaveResult runOutsourcingSave(documents::DraftLines& draft, const OutsourcingEntry& e) {
  const int rows = draft.lineCount();
  documents::SaveResult result;
  books::StatementScope scope;
  Transaction tx(books::conn());
  documents::refuseVanishedNames(docs::PartnerKind::Supplier, e.processor, {}, e.handler);
  documents::refuseVanishedNames(docs::PartnerKind::Department, e.department, {}, {});
  const QString number = draft.numberToSave();
  // The header fields go into every row of the number, whoever entered it.
  exec(QStringLiteral("update jxc_wfjgd set wf_note=?,u_sn=?,de_sn=?,ghs_sn=?,wf_fdrq=?,ck_sn='',wf_flag='0',"
                      "wf_status=0,wf_checker='',wf_chkrq='' where gl_djh=?"),
       {sanitizeInput(e.note.trimmed()).left(100), e.handler, e.department, e.processor,
        documents::savedAt(draft.date()), number});
  // The update above has already set wf_status to 0, so the check meets an order that is pending.
  // Only the branch without a check writes the log entry for a new pending order here.
  if (documents::checksOnSave(outsourcingKind())) {
    documents::checkAfterSave(outsourcingKind(), number, draft.date(), rows,
                              [&] { return documents::checkUnlessItAsks(outsourcingKind(), number); }, result);
  } else {
    writeLog(QStringLiteral("增加待审核外发加工单") + number + QStringLiteral("，共") + QString::number(rows) +
             QStringLiteral("种材料"));
  }
  tx.commit();
  // Follows the commit, so a save that throws before this point leaves the draft without the new
  // number.
  draft.adopt(number);
  result.number = number;
  return result;
}

Statement activeProcessors() {
  return {QStringLiteral("select ghs_sn,ghs_name,ghs_lxr,ghs_tele,ghs_address,ghs_jm from jxc_ghsxx where "
                         "ghs_forbid=0 order by id"),
          {}};
}

// ---------------------------------------------------------------------------
// Pending orders

Statement pendingOutsourcingRows(const QString& key) {
  // The inner joins supply the names and also decide which rows appear. wf_status=0 leaves out
  // both rows still being entered (null) and checked ones.
  Statement st{QStringLiteral(
                   "select a.*,b.g_name,b.gg_name,b.dw_name,b.color_name,c.ghs_name,d.de_name,e.u_name from jxc_wfjgd a "
                   "join jxc_goods b on a.g_sn=b.g_sn join jxc_ghsxx c on a.ghs_sn=c.ghs_sn join jxc_dept d on "
                   "a.de_sn=d.de_sn join jxc_user e on a.u_sn=e.u_sn where a.wf_status=0"),
               {}};
  goodsKeyFilter(QStringLiteral("b"), key, st.sql, st.params);
  // Appended after the key filter, since conditions cannot follow the order by. Sorting by number
  // first keeps the product rows of one order together.
  st.sql += QStringLiteral(" order by a.gl_djh,a.id");
  return st;
}

Statement outsourcingRowsOf(const QString& number) { return {kOrderRowsWithGoods + QStringLiteral(" order by a.id"), {number}}; }

// The join goes through pl_gsn, so the names are those of the material; g_sn in the result is the
// product's code, taken from a.*.
Statement materialLinesOf(const QString& number, const QString& product) {
  return {QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,b.g_lx from jxc_wfjgdpl a join jxc_goods "
                         "b on a.pl_gsn=b.g_sn where a.gl_djh=? and a.g_sn=? order by a.id"),
          {number, product}};
}

// Sums afresh from the stored lines instead of adding a difference, so it must run after the line
// change. Lines with pl_cb 2 and 3 and pl_zcb 20 and 30 give wf_cb 5 and wf_zcb 50; without lines
// coalesce makes both 0.
void updateJgcb(const QString& number, const QString& product) {
  exec(QStringLiteral("update jxc_wfjgd set wf_cb=(select coalesce(sum(pl_cb),0) from jxc_wfjgdpl l where "
                      "l.gl_djh=jxc_wfjgd.gl_djh and l.g_sn=jxc_wfjgd.g_sn),wf_zcb=(select coalesce(sum(pl_zcb),0) "
                      "from jxc_wfjgdpl l where l.gl_djh=jxc_wfjgd.gl_djh and l.g_sn=jxc_wfjgd.g_sn) where gl_djh=? "
                      "and g_sn=?"),
       {number, product});
}

// Reads the line, tests order and stock, writes the new quantity and cost, then refreshes the
// product row, all in one transaction. Each refusal returns before the first write.
PendingChange changeMaterialQty(qlonglong lineId, double qty) {
  if (const std::optional<QString> r = expansionQtyRefusal(qty)) return {.refusal = *r};
  books::StatementScope scope;
  Transaction tx(books::conn());
  const books::Rows line =
      books::select(QStringLiteral("select gl_djh,g_sn,pl_gsn,ck_sn,pl_dj from jxc_wfjgdpl where id=?"), {lineId});
  // A line that no longer exists is answered like a checked order: in both cases the caller's view
  // is out of date.
  if (line.empty() || !orderPending(line.str(0, 0))) return staleOrder();
  // The material's own stock where the line issues it from.
  const books::Rows stock = books::select(QStringLiteral("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?"),
                                          {line.str(0, 2), line.str(0, 3)});
  // No stock row and too little stock are told apart, each with its own message.
  if (stock.empty()) return {.refusal = QStringLiteral("此产品配料库存不足，不能添加生产！")};
  if (stock.num(0, 0) + kOwnStockTolerance < qty) return {.refusal = QStringLiteral("此产品配料库存不足，不能生产！")};
  // Only the whole-row quantity and cost change. The cost uses the price stored on the line, not a
  // current one: 12 at a pl_dj of 1.5 makes pl_zcb 18.
  exec(QStringLiteral("update jxc_wfjgdpl set pl_zsl=?,pl_zcb=? where id=?"),
       {round8(qty), round8(qty * line.num(0, 4)), lineId});
  updateJgcb(line.str(0, 0), line.str(0, 1));
  tx.commit();
  return {};
}

// Both tables have a g_sn, so the line's is renamed to product and the plain g_sn is the
// material's code.
Statement materialLineRecord(qlonglong lineId) {
  return {QStringLiteral("select a.pl_zsl,a.ck_sn,a.gl_djh,a.g_sn as product,b.g_sn,b.g_name,b.gg_name,b.dw_name,b.g_sccs,"
                         "b.color_name,b.g_kc,b.g_bz from jxc_wfjgdpl a join jxc_goods b on a.pl_gsn=b.g_sn where a.id=?"),
          {lineId}};
}

// The not-exists test spans the whole order, not just this product, and so matches the refusal in
// addExtraMaterial; loosening one without the other would offer materials that are then refused.
Statement extraMaterialCandidates(const QString& number, const QString& product, const QString& key) {
  Statement st{QStringLiteral("select a.g_sn,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_jj,a.g_kc,a.g_lx from "
                              "jxc_goods a where a.g_jy=0 and a.g_sn<>'00000000' and a.g_lx in ('原材料','半成品') and "
                              "a.g_sn<>? and not exists (select 1 from jxc_wfjgdpl l where l.gl_djh=? and "
                              "l.pl_gsn=a.g_sn)"),
               {product, number}};
  goodsKeyFilter(QStringLiteral("a"), key, st.sql, st.params);
  st.sql += QStringLiteral(" order by a.g_sn");
  return st;
}

// The candidate list may be old by the time a material is chosen, so the order's state, the
// product row and the duplicate test are all checked again inside the transaction.
PendingChange addExtraMaterial(const ExtraMaterial& m) {
  if (const std::optional<QString> r = expansionQtyRefusal(m.qty)) return {.refusal = *r};
  const QString who = books::operatorName();
  books::StatementScope scope;
  Transaction tx(books::conn());
  if (!orderPending(m.number) ||
      !books::exists(QStringLiteral("select 1 from jxc_wfjgd where gl_djh=? and g_sn=?"), {m.number, m.product}))
    return staleOrder();
  // A material is refused if any product of the order already uses it, not only this one.
  if (m.material == m.product ||
      books::exists(QStringLiteral("select 1 from jxc_wfjgdpl where gl_djh=? and pl_gsn=?"), {m.number, m.material}))
    return {.refusal = QStringLiteral("配料信息已存在")};
  // The unit cost is rounded before it is multiplied, so the stored pl_dj times the quantity
  // reproduces the stored cost: 2.5 for 4 units gives 10.
  const double unit = round8(books::fifoCosting() ? goodsPurchasePrice(m.material) : costPrice(m.material, m.warehouse));
  const double cost = round8(unit * m.qty);
  exec(QStringLiteral("insert into jxc_wfjgdpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_zsl,pl_dj,pl_cb,pl_zcb,pl_note,ck_sn,a_name) "
                      "values (?,?,?,?,?,?,?,?,?,?,?)"),
       {m.number, m.product, m.material, round8(m.qty), round8(m.qty), unit, cost, cost,
        sanitizeInput(m.note.trimmed()).left(100), m.warehouse, who});
  updateJgcb(m.number, m.product);
  tx.commit();
  return {};
}

PendingChange deleteMaterialLine(qlonglong lineId) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  // Number and product are read before the delete, because the pending test, the cost update and
  // the removal of an empty product all need them and the line is gone afterwards.
  const books::Rows line = books::select(QStringLiteral("select gl_djh,g_sn from jxc_wfjgdpl where id=?"), {lineId});
  if (line.empty() || !orderPending(line.str(0, 0))) return staleOrder();
  exec(QStringLiteral("delete from jxc_wfjgdpl where id=?"), {lineId});
  updateJgcb(line.str(0, 0), line.str(0, 1));
  PendingChange c;
  // Tells the caller whether the product row went too. After the last line updateJgcb has set the
  // costs to 0, and this then removes the row itself.
  c.productDeleted = dropProductWithoutLines(line.str(0, 0), line.str(0, 1));
  tx.commit();
  return c;
}

// Material lines are tied to the product only by number and code, so they are deleted beside the
// product row; the log entry commits with both.
PendingChange deletePendingProduct(const QString& number, const QString& product) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  if (!orderPending(number)) return staleOrder();
  exec(QStringLiteral("delete from jxc_wfjgd where gl_djh=? and g_sn=?"), {number, product});
  exec(QStringLiteral("delete from jxc_wfjgdpl where gl_djh=? and g_sn=?"), {number, product});
  writeLog(QStringLiteral("删除外发加工单的商品：") + number + QStringLiteral(",") + product);
  tx.commit();
  return {.productDeleted = true};
}

documents::PendingChange deletePendingOutsourcing(const QString& number) {
  return documents::deletePendingDocument(outsourcingKind(), number);
}

QString redatePendingOutsourcing(const QString& number, const QString& proposedNumber, const QString& date,
                                 const QString& note) {
  return documents::redatePendingRows(outsourcingKind(), number, proposedNumber, date, note);
}

// ---------------------------------------------------------------------------
// Printing

QString outsourcingTemplate() {
  return loginState().canSeeCostPrice ? QStringLiteral("wfjgd") : QStringLiteral("wfjgd2");
}

// Handler, department, date and note come from the form as entered, while the totals are read from
// the rows stored under the number and the processor's details from its own record.
QHash<QString, QString> entryOutsourcingPrintVariables(const QString& number, const QString& date,
                                                       const OutsourcingEntry& e) {
  QHash<QString, QString> v = documents::companyPrintVariables();
  v.insert(QStringLiteral("gldjh"), number);
  v.insert(QStringLiteral("uName"), e.handlerText.trimmed());
  v.insert(QStringLiteral("jhDate"), date.left(10));
  v.insert(QStringLiteral("de_name"), e.departmentText.trimmed());
  v.insert(QStringLiteral("Note"), e.note.trimmed());
  // Sums every row of the number, with no filter on operator or status.
  const books::Rows sums =
      books::select(QStringLiteral("select sum(wf_sl),sum(wf_yfje) from jxc_wfjgd where gl_djh=?"), {number});
  v.insert(QStringLiteral("zsl"), print_detail::plainNumberText(sums.str(0, 0)));
  v.insert(QStringLiteral("zfy"), print_detail::plainNumberText(sums.str(0, 1)));
  const books::Rows p = books::select(
      QStringLiteral("select ghs_name,ghs_lxr,ghs_tele,ghs_address from jxc_ghsxx where ghs_sn=?"), {e.processor});
  const char* names[] = {"ghsName", "ghsLxr", "ghsTele", "ghsAddress"};
  // An unknown or empty processor still gets its four variables, as empty text.
  for (int i = 0; i < 4; ++i) v.insert(QLatin1String(names[i]), p.empty() ? QString() : p.str(0, i));
  return v;
}

// ---------------------------------------------------------------------------
// One product with its materials

std::optional<OutsourcingValues> outsourcingStart(const OutsourcingLineTarget& t, const QString& product) {
  OutsourcingValues v;
  // The price falls back from the goods' own processing price to the newest order row of the
  // product; the quantity keeps its default of 1.
  if (t.mode == ExpansionMode::StageAdd) {
    v.completionDate = platform::clock::today().addDays(30).toString(platform::kDateFormat);
    v.price = books::scalarNum(QStringLiteral("select g_rgf from jxc_goods where g_sn=?"), {product});
    if (v.price == 0)
      v.price = books::scalarNum(
          QStringLiteral("select wf_dj from jxc_wfjgd where g_sn=? order by id desc limit 1"), {product});
    return v;
  }
  // Both selects name their columns in the same order (quantity, completion date, price, order
  // number, remark), because the values below are read by position.
  const books::Rows r =
      t.staging()
          ? books::select(QStringLiteral("select ts_sl,t_ph,ts_dj,t_ddh,ts_note from jxc_tempspxf2 where id=?"), {t.id})
          : books::select(QStringLiteral("select wf_sl,wf_wcrq,wf_dj,wf_zzdh,wf_bz from jxc_wfjgd where id=?"), {t.id});
  if (r.empty()) return std::nullopt;
  v.qty = r.num(0, 0);
  v.completionDate = r.str(0, 1);
  v.price = r.num(0, 2);
  v.orderNo = r.str(0, 3);
  v.remark = r.str(0, 4);
  return v;
}

// Writes nothing: it answers a refusal or the questions to ask, and writeOutsourcingLine does the
// work afterwards. The duplicate test applies to StageAdd only, since the other modes edit a row
// that is already there.
docs::Prepared prepareOutsourcingLine(const OutsourcingLineTarget& t, const QString& product,
                                      const OutsourcingValues& v) {
  docs::Prepared p;
  if (const std::optional<QString> r = expansionQtyRefusal(v.qty)) {
    p.refusal = *r;
    return p;
  }
  // One product row per product: its material lines are tied to it by the product's code.
  if (t.mode == ExpansionMode::StageAdd &&
      (books::exists(QStringLiteral("select 1 from jxc_tempspxf2 where a_name=? and g_sn=?"),
                     {books::operatorName(), product}) ||
       books::exists(QStringLiteral("select 1 from jxc_wfjgd where gl_djh=? and g_sn=?"), {t.number, product}))) {
    p.refusal = QStringLiteral("该产品已经添加到当前单据中，不能重复添加！");
    return p;
  }
  // The left join leaves b.g_sn null where a bill material has no stock row in its bill warehouse.
  // A stock row holding 0 passes this test and is left to prepareExpansion.
  if (books::exists(QStringLiteral("select 1 from jxc_plxx a join jxc_goods c on a.pl_gsn=c.g_sn left join jxc_kcsp b "
                                   "on a.ck_sn=b.ck_sn and a.pl_gsn=b.g_sn where a.g_sn=? and b.g_sn is null"),
                    {product})) {
    p.refusal = QStringLiteral("此产品配料库存不足或没有库存，不能添加生产！");
    return p;
  }
  // Replaces p as a whole, which loses nothing because the refusals above have already returned.
  // The question about the order number is added after it, so it follows the questions of the
  // expansion.
  p = prepareExpansion(product, v.qty);
  // Under FIFO costing the function ends here, and the manufacturing order number is not looked
  // up.
  if (p.refused() || books::fifoCosting()) return p;
  const QString orderNo = v.orderNo.trimmed();
  if (!orderNo.isEmpty() &&
      !books::exists(QStringLiteral("select 1 from jxc_lsxsd where ls_fdmc=? and ls_status=1"), {orderNo}))
    p.questions << QStringLiteral("制造单号不存在，继续生产吗?");
  return p;
}

// The order of steps matters: the expansion writes the material lines, the sums read them back,
// and only then is the product row written with the resulting costs. An order no longer pending
// leaves before the expansion touches its lines.
std::optional<OutsourcingCost> writeOutsourcingLine(const OutsourcingLineTarget& t, const QString& product,
                                                    const OutsourcingValues& v) {
  const QString who = books::operatorName();
  books::StatementScope scope;
  Transaction tx(books::conn());
  if (t.mode == ExpansionMode::PendingLine && !orderPending(t.number)) return std::nullopt;
  // The target table follows the mode: staging lines for the two staging modes, the order's own
  // lines for the other two. The sums below pick their table by the same test and must stay in
  // step with it.
  expandBill(product, v.qty, books::fifoCosting() ? CostRule::FifoTrial : CostRule::StockAverage,
             ExpansionTarget{.table = t.staging() ? MaterialTable::Staging : MaterialTable::Outsourcing,
                             .number = t.number});
  // The staging is summed over the operator's own rows only (others stage under numbers too).
  Statement sums{QStringLiteral("select sum(pl_cb),sum(pl_zcb) from ") +
                     (t.staging() ? QStringLiteral("jxc_scjgdpltmp") : QStringLiteral("jxc_wfjgdpl")) +
                     QStringLiteral(" where gl_djh=? and g_sn=?"),
                 {t.number, product}};
  if (t.staging()) {
    sums.sql += QStringLiteral(" and a_name=?");
    sums.params << who;
  }
  const books::Rows s = books::select(sums.sql, sums.params);
  OutsourcingCost c;
  // Unit cost is the sum of the per-unit costs pl_cb and total cost the sum of the row costs
  // pl_zcb, each with its own rounding; the total is not derived from the rounded unit cost.
  c.unitCost = roundTo(s.num(0, 0), books::moneyDecimals());
  c.totalCost = books::roundTotal(s.num(0, 1));
  // A unit cost of 0 is worked out again from the bill and the average cost in each material's
  // bill warehouse: 2 units at 1.5 plus 1 unit at 4 give 7.
  if (c.unitCost == 0) {
    c.unitCost = roundTo(books::scalarNum(QStringLiteral("select sum(a.pl_sl*b.kc_cbj) from jxc_plxx a join jxc_kcsp b "
                                                         "on a.pl_gsn=b.g_sn and a.ck_sn=b.ck_sn where a.g_sn=?"),
                                          {product}),
                         books::moneyDecimals());
    // Only a product without any bill line takes its own average cost, and only then is the total
    // recomputed: 5 units at 3.2 make 16. A product with a bill whose materials cost 0 keeps 0.
    if (c.unitCost == 0 && !books::exists(QStringLiteral("select 1 from jxc_plxx where g_sn=?"), {product})) {
      c.unitCost = roundTo(books::scalarNum(QStringLiteral("select g_pjjj from jxc_goods where g_sn=?"), {product}),
                           books::moneyDecimals());
      c.totalCost = books::roundTotal(v.qty * c.unitCost);
    }
  }
  c.fee = feeOf(v.qty, v.price);
  const double qty = round8(v.qty), price = round8(v.price);
  switch (t.mode) {
    case ExpansionMode::StageAdd:
      // Inserts by selecting from the goods table, which supplies unit name and barcode column;
      // without a goods record for the code no row is inserted.
      exec(QStringLiteral("insert into jxc_tempspxf2 (g_sn,ts_dj,ts_sl,ts_zsl,ts_zje,t_ph,ts_dzl,ts_zhdj,a_name,ghs_sn,"
                          "t_ddh,ts_note,t_zp,dw_name,g_sptm) select g_sn,?,?,?,?,?,?,?,?,'1',?,?,'0',dw_name,g_sptm "
                          "from jxc_goods where g_sn=?"),
           {price, qty, qty, c.fee, v.completionDate, c.unitCost, c.totalCost, who,
            sanitizeInput(v.orderNo.trimmed()).left(32), cleanedText(v.remark, 64), product});
      break;
    case ExpansionMode::StageModify:
      // The id alone would find the row; the operator's name keeps the update within this
      // operator's staging.
      exec(QStringLiteral("update jxc_tempspxf2 set ts_dj=?,ts_sl=?,ts_zsl=?,ts_zje=?,t_ph=?,ts_dzl=?,ts_zhdj=?,t_ddh=?,"
                          "ts_note=? where id=? and a_name=?"),
           {price, qty, qty, c.fee, v.completionDate, c.unitCost, c.totalCost,
            sanitizeInput(v.orderNo.trimmed()).left(32), cleanedText(v.remark, 64), t.id, who});
      break;
    case ExpansionMode::EntryLine:
    case ExpansionMode::PendingLine:
      // One statement serves both the order being entered and a pending one. It finds the row by
      // id and records the current operator as the one who last wrote it.
      exec(QStringLiteral("update jxc_wfjgd set wf_sl=?,wf_cb=?,wf_zcb=?,wf_dj=?,wf_yfje=?,wf_wcrq=?,wf_zzdh=?,wf_bz=?,"
                          "a_name=? where id=?"),
           {qty, c.unitCost, c.totalCost, price, c.fee, v.completionDate.left(10), cleanedText(v.orderNo, 32),
            cleanedText(v.remark, 64), who, t.id});
      break;
  }
  tx.commit();
  return c;
}

// Runs inside the draft's store, which supplies the number. Unit cost, total cost and fee are
// carried over from ts_dzl, ts_zhdj and ts_zje as writeOutsourcingLine staged them, with no new
// calculation.
int copyStagedOutsourcing(documents::DraftLines& draft, const QString& operatorName) {
  int rows = 0;
  draft.store([&](const QString& number) {
    rows = exec(QStringLiteral("insert into jxc_wfjgd (gl_djh,g_sn,ck_sn,wf_wcrq,wf_sl,wf_cb,wf_zcb,wf_dj,wf_yfje,"
                               "wf_sfje,wf_shsl,wf_thsl,a_name,wf_zzdh,wf_bz,wf_pl) select ?,g_sn,'',coalesce(t_ph,''),"
                               "ts_sl,ts_dzl,ts_zhdj,ts_dj,ts_zje,0,0,0,a_name,coalesce(t_ddh,''),coalesce(ts_note,''),"
                               "coalesce(t_zp,'0') from jxc_tempspxf2 where a_name=? order by id"),
                {number, operatorName});
    // Takes only materials whose product is among the staged rows, so lines left from an abandoned
    // pick do not reach the order.
    exec(QStringLiteral("insert into jxc_wfjgdpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,pl_note,ck_sn,"
                        "a_name,pl_wh) select ?,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,pl_note,ck_sn,a_name,pl_wh "
                        "from jxc_scjgdpltmp where a_name=? and g_sn in (select g_sn from jxc_tempspxf2 where "
                        "a_name=?) order by id"),
         {number, operatorName, operatorName});
    // Must come after both copies, since the second one still reads jxc_tempspxf2 to choose its
    // lines. Material lines that were not copied are cleared here as well.
    for (const char* t : {"jxc_tempspxf2", "jxc_scjgdpltmp", "jxc_tempspxf"})
      exec(QStringLiteral("delete from ") + QLatin1String(t) + QStringLiteral(" where a_name=?"), {operatorName});
  });
  // The count comes from the first insert, so it is the number of products and leaves out the
  // material lines.
  return rows;
}

}  // namespace processing
