/*
 * Copies a plan's material lines into the staging table jxc_planpltmp, lets the operator choose
 * among them, and turns the chosen ones into purchase receipts, one per warehouse. The staging
 * table is the state the routines share: pl_sele marks a chosen row and a_name its operator.
 * stagePlanMaterials fills it, the toggle, choose and delete routines change it, and
 * convertPlanMaterials writes lines to jxc_jhsp and headers to jxc_jhd, then removes what it
 * converted. conversionRefusal is a first test before the question; the conversion makes its own
 * tests again inside its transaction.
 */
#include "production/planconvert.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/lookups.h"
#include "documents/draftlines.h"
#include "core/closedbooks.h"
#include "platform/clock.h"
#include "purchasing/receipts.h"

namespace production {

using books::exec;
using books::exists;
using books::select;

namespace {

// Operators' names are compared as everywhere else: regardless of letter case.
const QString kOwnRows = QStringLiteral("lower(coalesce(a_name,''))=lower(?)");

// A staged line whose material's goods row is gone makes no receipt line: it stays staged, and
// makes no receipt header of its own.
const QString kGoodsKnown = QStringLiteral(" and pl_gsn in (select g_sn from jxc_goods)");

QString me() { return books::operatorName(); }

// The goods column that prices the receipt lines.
QString priceColumn() {
  // Any value other than 1 or 2, an unset one included, falls through to g_pjjj. The prefix b is
  // the alias of jxc_goods in the insert of convertPlanMaterials and has to match it.
  const QString c = books::setting(QStringLiteral("cs_cgdj")).trimmed();
  if (c == QLatin1String("1")) return QStringLiteral("b.g_scjj");
  if (c == QLatin1String("2")) return QStringLiteral("b.g_jj");
  return QStringLiteral("b.g_pjjj");
}

}  // namespace

QString stagingQuestion(const QString& plan) {
  return kStageQuestionHead + plan + QStringLiteral("” 的配料信息\r\n\r\n导入到采购进货单中，确认导入吗？");
}

// ---------------------------------------------------------------------------
// Staging

int stagePlanMaterials(const QString& plan) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  // Not limited to the plan: rows the operator staged from another plan go too, even when the new
  // plan has no material lines and 0 is returned.
  exec(QStringLiteral("delete from jxc_planpltmp where ") + kOwnRows, {me()});
  const int n = exec(QStringLiteral("insert into jxc_planpltmp (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,"
                                    "pl_note,ck_sn,pl_sele,a_name) select gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,"
                                    "pl_zcb,pl_note,ck_sn,1,? from jxc_planpl where gl_djh=? order by id"),
                     {me(), plan});
  tx.commit();
  return n;
}

// kOwnRows names a_name without a table, so in this join the same condition is written out with
// the alias a.
Statement stagedPlanMaterials() {
  return {QStringLiteral("select a.*,b.jg_rq,b.jg_note,b.jg_jhrq,b.jg_ddh,e.g_name,e.dw_name,e.gg_name,f.kc_sl,"
                         "g.ck_name from jxc_planpltmp a left join jxc_plan b on a.gl_djh=b.gl_djh left join jxc_goods "
                         "e on a.pl_gsn=e.g_sn left join jxc_kcsp f on a.ck_sn=f.ck_sn and a.pl_gsn=f.g_sn left join "
                         "jxc_ckxx g on a.ck_sn=g.ck_sn where lower(coalesce(a.a_name,''))=lower(?) order by a.id"),
          {me()}};
}

// Counts chosen and unchosen rows alike, of whatever plan.
int stagedCount() {
  return static_cast<int>(
      books::scalarNum(QStringLiteral("select count(*) from jxc_planpltmp where ") + kOwnRows, {me()}));
}

void toggleStagedMaterial(qlonglong id) {
  // Any value but 0 counts as chosen, as in the other statements; a null is not, so it turns to 1.
  exec(QStringLiteral("update jxc_planpltmp set pl_sele=case when pl_sele<>0 then 0 else 1 end where id=? and ") +
           kOwnRows,
       {id, me()});
}

void chooseAllStaged(bool chosen) {
  exec(QStringLiteral("update jxc_planpltmp set pl_sele=? where ") + kOwnRows, {chosen ? 1 : 0, me()});
}

int deleteChosenStaged() {
  return exec(QStringLiteral("delete from jxc_planpltmp where pl_sele<>0 and ") + kOwnRows, {me()});
}

// ---------------------------------------------------------------------------
// Conversion

// The receipts are dated today: a closed today takes none.
QString closedToday() {
  return books::closing::closedRefusal(platform::clock::todayText(), books::closing::Action::Save);
}

QString conversionRefusal(const QString& supplierText) {
  if (const QString closed = closedToday(); !closed.isEmpty()) return closed;
  if (supplierText.trimmed().isEmpty()) return kChooseSupplier;
  // Wider than the conversion's own test: it looks at neither the plan nor the material's goods
  // row, so convertPlanMaterials can still refuse after this passes.
  if (!exists(QStringLiteral("select id from jxc_planpltmp where pl_sele<>0 and ") + kOwnRows +
                  QStringLiteral(" limit 1"),
              {me()}))
    return kChooseMaterials;
  return {};
}

PlanConversion convertPlanMaterials(const QString& plan, const QString& supplier) {
  PlanConversion r;
  const QString op = me();
  // Taken once, so that the receipt numbers and the header times of one run carry the same day.
  const QString day = platform::clock::todayText();
  const QString at = day + QLatin1Char(' ') + platform::clock::nowText().mid(11, 5);
  const QString note = QStringLiteral("生产计划单") + plan + QStringLiteral("导入");
  const QString price = priceColumn();
  // This and the price are pieces of SQL from fixed choices, put in by arg(); the values
  // themselves are bound.
  const QString received = books::settingOn(QStringLiteral("cs_sprk")) ? QStringLiteral("0") : QStringLiteral("pl_zsl");
  // The placeholders are, in order, receipt number, operator, note, warehouse, plan and operator.
  // A quantity of 10 at 2.5 gives a line total of 25; coalesce makes a missing price 0, so that
  // the total is not null.
  const QString lines =
      QStringLiteral("insert into jxc_jhsp (gl_djh,jh_dj,jh_sl,jh_zje,g_sn,a_name,jh_je,jh_tax,jh_taxdj,jh_taxje,jh_rksl,"
                     "jh_zsl,dw_name,g_sptm,jh_dzl,jh_bz,gl_djh2,jh_qxsl,id2,id3) select ?,coalesce(%1,0),pl_zsl,"
                     "pl_zsl*coalesce(%1,0),b.g_sn,?,pl_zsl*coalesce(%1,0),0,coalesce(%1,0),0,%2,pl_zsl,b.dw_name,"
                     "b.g_sptm,1,?,a.gl_djh,0,0,0 from jxc_planpltmp a join jxc_goods b on a.pl_gsn=b.g_sn where "
                     "a.pl_sele<>0 and a.ck_sn=? and a.gl_djh=? and lower(coalesce(a.a_name,''))=lower(?) order by a.id")
          .arg(price, received);

  books::StatementScope scope;
  Transaction tx(books::conn());
  // Asked again because the day may have been closed while the operator was answering the
  // question.
  if (const QString closed = closedToday(); !closed.isEmpty()) {
    r.refusal = closed;
    return r;
  }
  // The conditions here, in the line insert and in the final delete have to pick the same rows: a
  // wider delete would drop lines no receipt took, and a wider list here would give a header
  // without lines.
  const books::Rows warehouses =
      select(QStringLiteral("select distinct ck_sn from jxc_planpltmp where pl_sele<>0 and gl_djh=? and ") + kOwnRows +
                 kGoodsKnown + QStringLiteral(" order by ck_sn"),
             {plan, op});
  if (warehouses.empty()) {
    r.refusal = kChooseMaterials;
    return r;
  }
  const QString handler = defaultUserSn();
  for (int i = 0; i < warehouses.size(); ++i) {
    const QString warehouse = warehouses.str(i, 0);
    // The previous receipt is already written when the next number is sought, so one run does not
    // use a number twice.
    const QString number = documents::DraftLines::freeNumber(purchasing::receiptKind(), day);
    exec(lines, {number, op, note, warehouse, plan, op});
    // Summed from the lines just inserted, so the header agrees with them; it has to follow the
    // insert.
    const double total = books::scalarNum(
        QStringLiteral("select sum(jh_zje) from jxc_jhsp where gl_djh=? and ") + kOwnRows, {number, op});
    exec(QStringLiteral("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,gl_djh2,a_name,"
                        "j_yhje,j_fpno,j_fpje,j_yf,j_bzf,j_jsfs,j_kmmc,j_hkje,j_th,j_crk,j_qk,j_yffs,ht_sn,j_dhdid,"
                        "j_status,j_checker,j_chkrq) values (?,?,?,?,?,?,?,?,?,?,0,'',0,0,0,0,'现金',0,0,1,1,'','',?,0,"
                        "'','')"),
         {number, supplier, warehouse, at, total, total, handler, note, plan, op, at});
    r.receipts << number;
  }
  exec(QStringLiteral("delete from jxc_planpltmp where pl_sele<>0 and gl_djh=? and ") + kOwnRows + kGoodsKnown,
       {plan, op});
  // Counted after the delete and inside the transaction, so it shows what this conversion leaves.
  r.leftStaged = stagedCount();
  tx.commit();
  r.message = QStringLiteral("单据导入成功，共导入 ") + QString::number(r.receipts.size()) +
              QStringLiteral(" 个单据，\r\n\r\n可以在采购进货--待审核界面查看！");
  return r;
}

}  // namespace production
