/*
 * Carries a production plan from draft to unchecked document and on to its check, change or
 * deletion. Picked products and workbook rows first land in the operator's staging rows, then move
 * as product lines with their expanded bills into the plan tables, and only the save adds the
 * header that turns those lines into a pending plan. Product and material lines have no key
 * between them beyond plan number and product, so both must be written and moved together.
 * Routines that write to a saved plan test its status inside their own transaction and leave
 * without committing when refused. The operator name on each row decides whose staging is read and
 * which lines follow a plan to another number.
 */
#include "production/plans.h"

#include <QDate>
#include <QSet>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/closedbooks.h"
#include "core/errors.h"
#include "core/oplog.h"
#include "core/printcommon.h"
#include "core/rounding.h"
#include "documents/headerchange.h"
#include "documents/listfilters.h"
#include "documents/tradeprint.h"
#include "processing/billpicker.h"
#include "documents/pendingdocs.h"
#include "documents/stagingarea.h"
#include "documents/tradeentry.h"
#include "platform/clock.h"
#include "platform/excel/workbook.h"
#include "platform/numbers.h"

namespace production {

using books::exec;
using books::exists;
using books::Rows;
using books::select;

const docs::DocumentKind& planKind() { return docs::kind("PL"); }

namespace {

const QString kSaveQuestion =
    QStringLiteral("单据保存后不能再修改，是否确认保存？\r\n\r\n可以在计划查询中整单删除错误的单据！");
const QString kNoLines = QStringLiteral("单据中没有业务发生，不能保存！");

// Looks in the plan headers without a status condition, so a number blocks reuse as long as some
// header carries it. Order numbers on drafts not yet saved are not seen.
bool orderNoTaken(const QString& orderNo) {
  return exists(QStringLiteral("select id from jxc_plan where jg_ddh=? limit 1"), {orderNo});
}

// The first refusal of a save, "" when none.
QString saveRefusal(const documents::DraftLines& draft, const QString& number, const PlanEntry& e) {
  // The same tests serve the preview and the save itself. Surrounding blanks are dropped first, so
  // an order number of blanks alone counts as missing.
  const QString orderNo = e.orderNo.trimmed();
  if (orderNo.isEmpty()) return kOrderNoMissing;
  // Only this operator's lines count: a number that holds nothing but another operator's lines is
  // refused as empty. Names are compared without regard to case, and a null name is treated as an
  // empty one.
  if (!exists(QStringLiteral("select id from jxc_planlb where gl_djh=? and lower(coalesce(a_name,''))=lower(?) limit 1"),
              {number, draft.operatorName()}))
    return kNoLines;
  if (e.handler.isEmpty()) return documents::kChooseHandler;
  if (orderNoTaken(orderNo)) return kOrderNoTaken;
  return {};
}

// Inside a transaction: the plan is still unchecked; refuses (CoreError) otherwise.
void requirePending(const QString& number) {
  // Throwing takes the caller out before its commit, so nothing written earlier in the transaction
  // is kept.
  if (auto refused = documents::pendingRefusal(planKind(), number)) throw CoreError(*refused);
}

// Why a pending plan cannot be changed now ("" while it is pending).
QString pendingRefusal(const QString& number) {
  // Gives the same test as a text instead of an exception, for callers that hand the refusal back
  // to their screen. Exceptions of other kinds still pass through.
  try {
    requirePending(number);
  } catch (const CoreError& e) {
    return e.message();
  }
  return {};
}

double totalOf(double cost, double qty) {
  const double total = cost * qty;
  return books::roundLineTotal(total);
}

// The operator who saved the plan: the lines of a saved plan carry his name, whoever adds or
// changes them, so that the check (which sends another operator's loose lines under a number
// back to his own entry) keeps them with the plan.
QString planOwner(const QString& number) {
  // This name, not the current operator's, must go on rows added to a saved plan; redatePlan later
  // moves only rows that carry it.
  return books::scalar(QStringLiteral("select a_name from jxc_plan where gl_djh=? order by id limit 1"), {number});
}

// The staged products and their staged material rows under `number` in the name of `owner`;
// the operator's staging emptied.
int copyStagedUnder(const QString& number, const QString& operatorName, const QString& owner) {
  // Staged quantity, unit cost and total become jg_sl, jg_cb and jg_zcb unchanged, so 3 pieces at
  // 2.5 arrive as 3, 2.5 and 7.5 without being recomputed. Staging order is kept, because the plan
  // lists sort by id. The returned count is of product lines, not of material rows.
  const int lines = exec(QStringLiteral("insert into jxc_planlb (gl_djh,g_sn,jg_sl,jg_cb,jg_zcb,a_name) select "
                                        "?,g_sn,ts_sl,ts_dj,ts_zje,? from jxc_tempspxf where a_name=? order by id"),
                         {number, owner, operatorName});
  // Only material rows whose product is still staged by the same operator are taken, so rows left
  // over from another product do not reach the plan.
  exec(QStringLiteral("insert into jxc_planpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,pl_note,a_name,ck_sn) "
                      "select ?,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,pl_note,?,ck_sn from jxc_scjgdpltmp "
                      "where a_name=? and g_sn in (select g_sn from jxc_tempspxf where a_name=?) order by id"),
       {number, owner, operatorName, operatorName});
  // Must stay last: both inserts read the staging rows that this removes.
  documents::StagingArea(operatorName).clear();
  return lines;
}

}  // namespace

// ---------------------------------------------------------------------------
// The plan being entered

docs::Prepared preparePlanSave(const documents::DraftLines& draft, const PlanEntry& entry) {
  // Tests under the number the draft shows now and writes nothing. The question is added only when
  // no refusal stands, so the operator is never asked to confirm a save that is already refused.
  docs::Prepared p;
  books::StatementScope scope;
  p.refusal = saveRefusal(draft, draft.number(), entry);
  if (!p.refused()) p.questions << kSaveQuestion;
  return p;
}

PlanSaveResult runPlanSave(documents::DraftLines& draft, const PlanEntry& e) {
  PlanSaveResult r;
  books::StatementScope scope;
  Transaction tx(books::conn());
  documents::refuseVanishedNames(docs::PartnerKind::Department, e.department, {}, e.handler);
  // The number to save can differ from the one the draft shows, so everything below uses this
  // local value; the draft itself learns of it only after the commit.
  const QString number = draft.numberToSave();
  // Tested again inside the transaction: two operators cannot both save one order number.
  r.refusal = saveRefusal(draft, number, e);
  // Leaves without a commit, so the steps already taken for the number in this transaction are not
  // kept.
  if (!r.refusal.isEmpty()) return r;
  // Takes the HH:mm part of a clock text laid out as yyyy-MM-dd HH:mm:ss. It is appended to the
  // draft's date below, so the plan keeps its chosen day but records the minute of saving.
  const QString time = platform::clock::nowText().mid(11, 5);
  // This row is what makes the stored lines a pending plan: status 0 with empty checker and check
  // date. The order number is cut to 64 characters, and the note is cleaned before it is cut to
  // 200, so the limit applies to the stored text.
  exec(QStringLiteral("insert into jxc_plan (gl_djh,jg_ddh,kh_sn,de_sn,u_sn,a_name,jg_jhrq,jg_rq,jg_note,jg_status,"
                      "jg_checker,jg_chkrq) values (?,?,'',?,?,?,?,?,?,0,'','')"),
       {number, e.orderNo.trimmed().left(64), e.department, e.handler, draft.operatorName(), e.deliveryDate.left(10),
        QString(draft.date().left(10) + QLatin1Char(' ') + time), sanitizeInput(e.note.trimmed()).left(200)});
  // Uses the same name condition as saveRefusal, so the log counts just the lines that made the
  // save possible and not another operator's lines under the number.
  const int lines = static_cast<int>(books::scalarNum(
      QStringLiteral("select count(*) from jxc_planlb where gl_djh=? and lower(coalesce(a_name,''))=lower(?)"),
      {number, draft.operatorName()}));
  writeLog(QStringLiteral("增加生产计划单") + number + QStringLiteral("，共") + QString::number(lines) +
           QStringLiteral("种商品"));
  tx.commit();
  // Comes after the commit on purpose: if the commit throws, the draft still stands under its
  // former number and can be saved again.
  draft.adopt(number);
  r.saved = true;
  r.number = number;
  return r;
}

// ---------------------------------------------------------------------------
// Lists

Statement entryPlanLines(const QString& number, const QString& operatorName) {
  // The left join keeps a line whose goods row is gone; its name, unit and spec are then empty.
  return {QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name from jxc_planlb a left join jxc_goods b on "
                         "a.g_sn=b.g_sn where a.gl_djh=? and a.a_name=? order by a.id"),
          {number, operatorName}};
}

Statement pendingPlanLines(const QString& key) {
  // The inner join to the header hides lines of a plan still being entered as long as no header
  // has its number. The other joins are left joins, so a missing department, handler or goods row
  // only empties a name.
  Statement st{QStringLiteral("select a.*,b.jg_rq,b.jg_jhrq,b.kh_sn,b.jg_note,d.u_name,c.de_name,e.g_name,e.dw_name,"
                              "e.gg_name,b.jg_ddh from jxc_planlb a join jxc_plan b on a.gl_djh=b.gl_djh left join "
                              "jxc_dept c on b.de_sn=c.de_sn left join jxc_user d on b.u_sn=d.u_sn left join jxc_goods e "
                              "on a.g_sn=e.g_sn where b.jg_status=0"),
               {}};
  const QString k = sanitizeInput(key.trimmed());
  if (!k.isEmpty()) {
    // The key is compared with the goods table's columns, not the line's own code. A line whose
    // goods row is gone therefore appears in the unfiltered list but drops out once a key is
    // typed.
    st.sql += QStringLiteral(" and (e.g_sn") + documents::kLike + QStringLiteral(" or e.g_name") + documents::kLike +
              QStringLiteral(" or e.g_jm") + documents::kLike + QStringLiteral(")");
    st.params << likeContaining(k) << likeContaining(k) << likeContaining(k);
  }
  st.sql += QStringLiteral(" order by b.gl_djh,a.id");
  return st;
}

// In the material lines g_sn is the planned product and pl_gsn the material, so the goods join has
// to go through pl_gsn to show the material's names and stock.
Statement planMaterials(const QString& number, const QString& product) {
  return {QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,b.g_kc,b.g_bz from jxc_planpl a left "
                         "join jxc_goods b on a.pl_gsn=b.g_sn where a.gl_djh=? and a.g_sn=? order by a.id"),
          {number, product}};
}

// ---------------------------------------------------------------------------
// Pending plans

docs::ActionResult checkPlan(const QString& number) {
  // Two outcomes of the shared check are turned into plain refusals with a text of their own, so
  // the screen needs one branch for them. Any other status is passed on as it came.
  docs::ActionResult r = docs::runCheck(planKind(), number);
  if (r.status == docs::ActionResult::Status::AlreadyChecked) {
    r.status = docs::ActionResult::Status::Refused;
    r.message = documents::kAlreadyChecked;
  } else if (r.status == docs::ActionResult::Status::NoLines) {
    r.status = docs::ActionResult::Status::Refused;
    r.message = QStringLiteral("单据") + number + QStringLiteral("已被删除，不能审核！");
  }
  return r;
}

QString deletePendingPlan(const QString& number) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  const documents::PendingChange deleted = documents::deletePendingDocument(planKind(), number);
  if (deleted.refused()) return deleted.refusal;
  tx.commit();
  return {};
}

PlanLineRemoval deletePendingPlanLine(const QString& number, qlonglong lineId) {
  PlanLineRemoval r;
  books::StatementScope scope;
  Transaction tx(books::conn());
  // There are two ways to fail: the plan as a whole refuses the change, or the plan is open but
  // this line no longer exists. Both return before the commit.
  const documents::LineDeletion d = documents::deletePendingLine(planKind(), number, lineId);
  if (d.refused()) {
    r.refusal = d.refusal;
    return r;
  }
  if (!d.lineDeleted) {
    r.refusal = QStringLiteral("该产品已被删除！");
    return r;
  }
  tx.commit();
  r.headerDeleted = d.headerDeleted;
  return r;
}

PlanRedate redatePlan(const QString& number, const QString& date, const QString& note) {
  PlanRedate r;
  books::StatementScope scope;
  Transaction tx(books::conn());
  // The new date is tested against the closed books before the plan's own state, so when both
  // would refuse, the message about the closed books is the one shown.
  r.refusal = books::closing::closedRefusal(date, books::closing::Action::Change);
  if (r.refusal.isEmpty()) r.refusal = pendingRefusal(number);
  if (!r.refusal.isEmpty()) return r;
  const QString day = date.left(10);
  // Has to be read before the header update, because the lookup goes by the old number, which the
  // header may lose below.
  const QString owner = planOwner(number);
  // Lines of another operator under the number (a plan he is entering) make the plan leave it
  // with its own lines; his stay where they are.
  QString target = number;
  if (exists(QStringLiteral("select id from jxc_planlb where gl_djh=? and lower(coalesce(a_name,''))<>lower(?) limit 1"),
             {number, owner}))
    target = documents::DraftLines::freeNumber(planKind(), day);
  // Usually target equals number, and only date and note change. When a free number was taken,
  // this moves the header, and the lines must follow in the same transaction or the plan would
  // lose them.
  exec(QStringLiteral("update jxc_plan set gl_djh=?,jg_rq=?,jg_note=? where gl_djh=?"),
       {target, day, sanitizeName(note.trimmed()).left(200), number});
  // Skipped when the number stays. Otherwise product and material lines are moved by the same name
  // condition, which keeps each product together with its materials and leaves the other
  // operator's rows behind.
  if (target != number)
    for (const char* table : {"jxc_planlb", "jxc_planpl"})
      exec(QStringLiteral("update ") + QLatin1String(table) +
               QStringLiteral(" set gl_djh=? where gl_djh=? and lower(coalesce(a_name,''))=lower(?)"),
           {target, number, owner});
  tx.commit();
  r.number = target;
  return r;
}

// ---------------------------------------------------------------------------
// Picker and line dialog

Statement planCandidates(const QString& classCode, const QString& number, const QString& operatorName) {
  // The staging test looks at this operator's rows only, so two operators may pick the same
  // product at once; the plan test counts lines of the number whoever wrote them. Parameters are
  // positional: operator, then number, then the class code if one is appended.
  Statement st{QStringLiteral("select a.g_sn,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_jj,a.g_kc as kc_sl,a.g_jm,"
                              "a.g_sptm,a.g_jgpl from jxc_goods a where a.g_jy=0 and a.g_sn<>'00000000' and exists "
                              "(select 1 from jxc_plxx b where b.g_sn=a.g_sn) and not exists (select 1 from "
                              "jxc_tempspxf t where t.g_sn=a.g_sn and t.a_name=?) and not exists (select 1 from "
                              "jxc_planlb l where l.g_sn=a.g_sn and l.gl_djh=?)"),
               {operatorName, number}};
  if (!classCode.isEmpty()) {
    st.sql += QStringLiteral(" and a.gc_sn=?");
    st.params << classCode;
  }
  st.sql += QStringLiteral(" order by a.g_jgpl desc,a.g_sn");
  return st;
}

void removeStagedPlanProduct(qlonglong rowId, const QString& operatorName) {
  processing::removeStagedProduct(rowId, operatorName, QStringLiteral("jxc_tempspxf"));
}

std::optional<double> planLineStart(const PlanLineTarget& t, const QString& operatorName) {
  books::StatementScope scope;
  Rows r;
  // A new product needs no lookup. For plan lines both id and number must match, so an id
  // belonging to another plan is treated as gone.
  switch (t.mode) {
    case PlanLineMode::Collect: return 1.0;
    case PlanLineMode::ChangeCollected:
      r = select(QStringLiteral("select ts_sl from jxc_tempspxf where id=? and a_name=?"), {t.id, operatorName});
      break;
    case PlanLineMode::EntryLine:
    case PlanLineMode::PendingLine:
      r = select(QStringLiteral("select jg_sl from jxc_planlb where id=? and gl_djh=?"), {t.id, t.number});
      break;
  }
  if (r.empty()) return std::nullopt;
  return r.num(0, 0);
}

std::optional<QString> planQtyRefusal(double qty) {
  if (qty <= 0) return kPlanQtyRefusal;
  return std::nullopt;
}

// Priced at the purchase price for display, while writePlanLine expands the bill at the average
// cost, so the amounts in the grid can differ from those stored.
std::vector<processing::PreviewRow> planRequirement(const QString& product, double qty) {
  return processing::previewBill(product, qty, processing::PriceColumn::PurchasePrice);
}

bool requirementShort(const processing::PreviewRow& row) {
  const bool hasStockRow = books::exists(QStringLiteral("select 1 from jxc_kcsp where g_sn=? and ck_sn=?"),
                                         {row.material, row.warehouse});
  // A missing stock row is short even when nothing is demanded. Otherwise the demand must exceed
  // the stock by more than the tolerance: demand 10 against stock 10 is not short, and a tiny
  // floating-point remainder does not turn the row red.
  return !hasStockRow || row.demand > row.stock + platform::kQuantityTolerance;
}

QString writePlanLine(const PlanLineTarget& t, const QString& product, double qty, const QString& operatorName) {
  if (auto refusal = planQtyRefusal(qty)) return *refusal;
  books::StatementScope scope;
  Transaction tx(books::conn());
  // The plan's material table is the default for the two plan line modes; the two picker modes
  // switch to staging, so the bill is expanded next to the row that was written.
  processing::MaterialTable table = processing::MaterialTable::Plan;
  switch (t.mode) {
    case PlanLineMode::Collect: {
      // The unit cost is fixed here from the bill. With 2 of a material at 3.00 and 1 at 4.50 it
      // is 10.5, and a quantity of 4 gives a total of 42.
      const double cost = processing::billUnitCost(product);
      exec(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,a_name) values (?,?,?,?,?)"),
           {product, cost, round8(qty), round8(cost * qty), operatorName});
      table = processing::MaterialTable::Staging;
      break;
    }
    case PlanLineMode::ChangeCollected:
      // The total is computed from the unit cost already in the row: changing 2 to 5 at 10.5 gives
      // 52.5. No row updated means it was removed meanwhile, and the return skips both the bill
      // expansion and the commit.
      if (exec(QStringLiteral("update jxc_tempspxf set ts_sl=?,ts_zje=?*ts_dj where id=? and a_name=?"),
               {round8(qty), qty, t.id, operatorName}) == 0)
        return QStringLiteral("该商品已被删除！");
      table = processing::MaterialTable::Staging;
      break;
    case PlanLineMode::EntryLine:
      if (exec(QStringLiteral("update jxc_planlb set jg_sl=?,jg_zcb=?*jg_cb where id=? and gl_djh=? and a_name=?"),
               {round8(qty), qty, t.id, t.number, operatorName}) == 0)
        return QStringLiteral("该产品已被删除！");
      break;
    case PlanLineMode::PendingLine: {
      // The status is tested before the update and in the same transaction. The update has no name
      // condition, because an operator may change a pending plan saved by someone else.
      const QString refusal = pendingRefusal(t.number);
      if (!refusal.isEmpty()) return refusal;
      if (exec(QStringLiteral("update jxc_planlb set jg_sl=?,jg_zcb=?*jg_cb where id=? and gl_djh=?"),
               {round8(qty), qty, t.id, t.number}) == 0)
        return QStringLiteral("该产品已被删除！");
      break;
    }
  }
  processing::expandBill(product, qty, processing::CostRule::GoodsAverage, {.table = table, .number = t.number});
  // The expansion is not told whose plan this is, so the material rows are put in the saver's name
  // afterwards. Under another name they would stay behind when redatePlan moves the plan to a new
  // number.
  if (t.mode == PlanLineMode::PendingLine)
    exec(QStringLiteral("update jxc_planpl set a_name=? where gl_djh=? and g_sn=?"),
         {planOwner(t.number), t.number, product});
  tx.commit();
  return {};
}

PlanCopy copyStagedPlanProducts(documents::DraftLines* draft, const QString& pendingNumber,
                                const QString& operatorName) {
  PlanCopy c;
  // With a draft, its store call supplies the number and pendingNumber plays no part; the lines
  // are the operator's own. Without one, the lines go to a saved plan, which must still be
  // unchecked and whose saver's name they take.
  if (draft) {
    draft->store([&](const QString& number) { c.lines = copyStagedUnder(number, operatorName, operatorName); });
    return c;
  }
  books::StatementScope scope;
  Transaction tx(books::conn());
  c.refusal = pendingRefusal(pendingNumber);
  if (!c.refusal.isEmpty()) return c;
  c.lines = copyStagedUnder(pendingNumber, operatorName, planOwner(pendingNumber));
  tx.commit();
  return c;
}

// ---------------------------------------------------------------------------
// Workbook import

namespace {

// The verdict of a row whose goods, when it has a bill, is named `nameWithBill`.
documents::LineVerdict verdictOf(const PlanSheetRow& row, const std::optional<QString>& nameWithBill, bool duplicate) {
  // Starts as importable and is overwritten as rules fail, so the order of the tests matters. A
  // row with a differing name (1) and an empty quantity ends as 2 with the quantity's text.
  documents::LineVerdict v{0, QStringLiteral("可顺利导入")};
  if (nameWithBill && nameWithBill->trimmed() != row.name.trimmed()) v = {1, QStringLiteral("商品名称和编号不一致")};
  if (!nameWithBill) v = {2, QStringLiteral("商品配料不存在")};
  double qty = 0;
  if (row.qty.isEmpty())
    v = {2, QStringLiteral("数量不能为空")};
  else if (!platform::readNumber(row.qty, &qty))
    v = {2, QStringLiteral("数量格式不正确")};
  else if (!platform::storableNumber(qty))
    v = {2, platform::kNumberOutOfRange};
  else if (round8(qty) <= 0)  // judged as stored: 1e-9 is a line of 0
    v = {2, QStringLiteral("数量不能为零或负数")};
  // A row already refused keeps its more specific reason instead of being called a duplicate. The
  // error cell test below has no such condition: an error value in the quantity cell first fails
  // as a number but ends with the error cell message.
  if (duplicate && v.status != 2) v = {2, QStringLiteral("重复的商品不能导入")};
  const QString error = platform::excel::firstErrorValue({row.code, row.name, row.qty});
  if (!error.isEmpty()) v = {2, platform::excel::errorCellMessage(error)};
  return v;
}

}  // namespace

documents::ExcelStaging stagePlanRows(const std::vector<PlanSheetRow>& rows, const QString& number,
                                      const QString& operatorName) {
  documents::ExcelStaging staging;
  books::StatementScope scope;
  Transaction tx(books::conn());
  // Inside the transaction, so a failure while staging the new rows also brings the former staging
  // back.
  documents::StagingArea(operatorName).clear();
  // Products that may not be imported again: first those on the plan under any operator's name,
  // then each accepted row of this sheet.
  QSet<QString> taken;
  const Rows onPlan = select(QStringLiteral("select distinct g_sn from jxc_planlb where gl_djh=?"), {number});
  for (int i = 0; i < onPlan.size(); ++i) taken.insert(onPlan.str(i, 0));
  // Every goods with a bill: its name and its unit cost Σ g_pjjj × pl_sl, read once.
  QHash<QString, std::pair<QString, double>> withBill;
  // A product needs its own goods row to count as having a bill, while a material without one
  // merely adds cost 0. The name is wrapped in min because the rows are grouped by code alone.
  // Materials 2 × 3.00 and 1 × 4.50 give a unit cost of 10.5.
  const Rows bills = select(QStringLiteral(
      "select a.g_sn,min(g.g_name),sum(coalesce(b.g_pjjj,0)*a.pl_sl) from jxc_plxx a join jxc_goods g on a.g_sn=g.g_sn "
      "left join jxc_goods b on a.pl_gsn=b.g_sn group by a.g_sn"));
  for (int i = 0; i < bills.size(); ++i) withBill.insert(bills.str(i, 0), {bills.str(i, 1), round8(bills.num(i, 2))});
  for (const PlanSheetRow& row : rows) {
    const auto bill = withBill.constFind(row.code);
    const bool hasBill = bill != withBill.constEnd();
    documents::LineVerdict v =
        verdictOf(row, hasBill ? std::optional<QString>(bill->first) : std::nullopt, taken.contains(row.code));
    double qty = 0;
    // A quantity that cannot be read or stored becomes 0, so the refused row can still be staged
    // and shown with its reason.
    if (!platform::readNumber(row.qty, &qty) || !platform::storableNumber(qty)) qty = 0;
    // Quantity and cost may each fit while their product does not. The row is then refused, and
    // its quantity set to 0 so that the total written below is 0 too.
    if (hasBill && !platform::storableNumber(qty * bill->second)) {
      v = {2, platform::kNumberOutOfRange};
      qty = 0;
    }
    ++staging.read;
    // Only accepted rows reserve their product. If a product comes first with an empty quantity
    // and again with 5, the first row fails and the second is still importable.
    if (v.status == 2) {
      ++staging.failures;
    } else {
      taken.insert(row.code);
    }
    const double cost = hasBill ? bill->second : 0;
    // Refused rows are stored as well, since the review lists them all. The verdict in ts_dzl is
    // what the later import filters on.
    exec(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,ts_note,a_name,t_ph) values "
                        "(?,?,?,?,?,?,?,'')"),
         {row.code, cost, round8(qty), totalOf(cost, qty), v.status, v.text, operatorName});
  }
  tx.commit();
  return staging;
}

documents::ExcelStaging stagePlanSheet(const QString& path, const QString& number, const QString& operatorName) {
  std::vector<PlanSheetRow> rows;
  // A row with fewer than three cells yields empty texts for the rest, so a missing quantity gets
  // the same verdict as an empty cell.
  for (const QStringList& r : documents::readExcelRows(path, 3)) rows.push_back({r.value(0), r.value(1), r.value(2)});
  return stagePlanRows(rows, number, operatorName);
}

documents::ExcelStaging importStagedPlanLines(documents::DraftLines& draft, const documents::ExcelStaging& read) {
  int written = 0;
  const QString who = draft.operatorName();
  // The material rows are written before the product lines because both inserts skip products
  // already on the plan; in the other order the new lines would exclude their own materials. For 5
  // products needing 2 of a material at 3.00 each, pl_cb is 6, pl_zsl 10 and pl_zcb 30.
  draft.store([&](const QString& number) {
    // The staged rows to import: verdict 0 or 1, and a product that reached the plan since the
    // reading keeps its own lines.
    const QString importable = QStringLiteral(
        " where t.a_name=? and t.ts_dzl in (0,1) and not exists (select 1 from jxc_planlb l where l.gl_djh=? and "
        "l.g_sn=t.g_sn)");
    // Each product's bill expanded at the materials' average cost, in bill order.
    exec(QStringLiteral("insert into jxc_planpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,pl_note,ck_sn,a_name) "
                        "select ?,t.g_sn,a.pl_gsn,a.pl_sl,coalesce(b.g_pjjj,0),") +
             books::sqlRound(QStringLiteral("a.pl_sl*coalesce(b.g_pjjj,0)"), 8) + QLatin1Char(',') +
             books::sqlRound(QStringLiteral("a.pl_sl*t.ts_sl"), 8) + QLatin1Char(',') +
             books::sqlRound(QStringLiteral("a.pl_sl*coalesce(b.g_pjjj,0)*t.ts_sl"), 8) +
             QStringLiteral(",a.pl_note,a.ck_sn,? from jxc_tempspxf t join jxc_plxx a on a.g_sn=t.g_sn left "
                            "join jxc_goods b on a.pl_gsn=b.g_sn") +
             importable + QStringLiteral(" order by t.id,a.id"),
         {number, who, who, number});
    // Reuses the staged quantity, unit cost and total as they are. Its count covers product lines
    // only, which is what the summary is based on.
    written = exec(QStringLiteral("insert into jxc_planlb (gl_djh,g_sn,jg_sl,jg_cb,jg_zcb,a_name) select ?,t.g_sn,t.ts_sl,"
                                  "t.ts_dj,t.ts_zje,? from jxc_tempspxf t") +
                       importable + QStringLiteral(" order by t.id"),
                   {number, who, who, number});
    // Also drops the refused rows, so it has to follow both inserts, and the review has nothing
    // left to show afterwards.
    documents::StagingArea(who).clear();
  });
  // With 10 rows read and 8 lines written, 2 are reported as failures.
  return {.read = read.read, .failures = read.read - written};
}

Statement stagedPlanReview(const QString& operatorName) {
  // The name shown is the goods table's, not the one typed in the workbook, so a row marked as a
  // name mismatch displays the stored name. Unknown codes stay listed with empty goods columns.
  return {QStringLiteral("select a.ts_dzl,a.g_sn,b.g_name,b.dw_name,b.gg_name,a.ts_dj,a.ts_sl,a.ts_note from "
                         "jxc_tempspxf a left join jxc_goods b on a.g_sn=b.g_sn where a.a_name=? order by a.id"),
          {operatorName}};
}

QString planImportSummary(const documents::ExcelStaging& staging) {
  return documents::importSummary(staging) + QStringLiteral("\r\n\r\n重复的商品不能导入！");
}

// ---------------------------------------------------------------------------
// Printing

QHash<QString, QString> entryPlanPrintVariables(const QString& number, const QString& date, const PlanEntry& e) {
  QHash<QString, QString> v = documents::companyPrintVariables();
  v.insert(QStringLiteral("uName"), e.handlerText.trimmed());
  v.insert(QStringLiteral("jhDate"), date.left(10));
  v.insert(QStringLiteral("tJhrq"), e.deliveryDate.left(10));
  v.insert(QStringLiteral("tNote"), e.note.trimmed());
  v.insert(QStringLiteral("tDdh"), e.orderNo.trimmed());
  // A sum without grouping returns one row even when the number has no lines, so reading row 0
  // below needs no test for an empty result.
  const Rows sums = select(QStringLiteral("select sum(jg_sl),sum(jg_zcb) from jxc_planlb where gl_djh=?"), {number});
  v.insert(QStringLiteral("zsl"), print_detail::plainNumberText(sums.str(0, 0)));
  v.insert(QStringLiteral("zcb"), print_detail::plainNumberText(sums.str(0, 1)));
  return v;
}

}  // namespace production
