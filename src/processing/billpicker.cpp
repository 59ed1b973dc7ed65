/*
 * Builds the queries for picking products for an order and moves the picked ones from staging
 * tables into the order's tables. The two query functions only return text and parameters, which
 * the caller runs. Staged rows belong to one operator through a_name, and a product is tied to its
 * materials in jxc_scjgdpltmp by g_sn, so removing and copying always handle both together.
 */
#include "processing/billpicker.h"

#include "core/bookssql.h"
#include "core/errors.h"
#include "documents/headerchange.h"
#include "processing/processingorders.h"

namespace processing {

using books::exec;

namespace {

// The text relies on the goods table having the alias a. The double condition is bracketed, since
// a bare "or" would break up the "and" chain it is inserted into.
QString typeCondition(ProductType type) {
  switch (type) {
    case ProductType::Finished: return QStringLiteral(" a.g_lx='成品' ");
    case ProductType::SemiFinished: return QStringLiteral(" a.g_lx='半成品' ");
    case ProductType::FinishedAndSemi: break;
  }
  return QStringLiteral(" (a.g_lx='成品' or a.g_lx='半成品') ");
}

// The staged products' lines and their materials, under the number bound first, in the name
// bound second, of the operator bound third (fourth for the materials' products).
const QString kCopyProducts = QStringLiteral(
    "insert into jxc_scjgdlb (gl_djh,a_name,g_sn,jg_sl,jg_cb,jg_zcb,jg_bfsl,pl_flag,jg_rksl,jg_zzdh,jg_rgf,jg_zrgf,"
    "jg_bz) select ?,?,g_sn,ts_sl,ts_dj,ts_zje,0,ghs_sn,ts_sl,coalesce(t_ddh,''),coalesce(ts_tax,0),"
    "coalesce(ts_je,0),coalesce(ts_note,'') from jxc_tempspxf2 where a_name=? order by id");
// Materials are taken only for products still staged by the same operator. pl_zsl is written
// twice, to the column of that name and to jg_rksl.
const QString kCopyMaterials = QStringLiteral(
    "insert into jxc_scjgdpl (gl_djh,a_name,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,pl_note,ck_sn,pl_flag,"
    "jg_rksl,pl_wh) select ?,?,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,pl_note,ck_sn,pl_flag,pl_zsl,pl_wh "
    "from jxc_scjgdpltmp where a_name=? and g_sn in (select g_sn from jxc_tempspxf2 where a_name=?) order by id");

// The staged products under `number` in the name of `owner`: the operator's own for the order
// he is entering, the saver's for a pending order (its lines are the order's, whoever adds
// them).
int copyUnder(const QString& number, const QString& operatorName, const QString& owner) {
  // Both inserts must come before the deletes, because the second reads jxc_tempspxf2 to find its
  // products. The result counts product lines, not materials.
  const int lines = exec(kCopyProducts, {number, owner, operatorName});
  exec(kCopyMaterials, {number, owner, operatorName, operatorName});
  // Clears all of the operator's staged rows, including jxc_tempspxf, from which nothing is copied
  // here.
  for (const char* t : {"jxc_tempspxf2", "jxc_scjgdpltmp", "jxc_tempspxf"})
    exec(QStringLiteral("delete from ") + QLatin1String(t) + QStringLiteral(" where a_name=?"), {operatorName});
  return lines;
}

}  // namespace

Statement billCandidates(ProductType type, const QString& classCode, const QString& lineTable, const QString& number,
                         const QString& operatorName) {
  // The parameters follow the order of the question marks: operator, number, then the class if one
  // is added. The table name is joined into the text because it cannot be a bound parameter.
  Statement st{QStringLiteral("select a.g_sn,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_jj,a.g_kc as kc_sl,a.g_jm,"
                              "a.g_sptm,a.g_jgpl from jxc_goods a where a.g_jy=0 and a.g_sn<>'00000000' and ") +
                   typeCondition(type) +
                   QStringLiteral(" and exists (select 1 from jxc_plxx b where b.g_sn=a.g_sn) and not exists (select 1 "
                                  "from jxc_tempspxf2 t where t.g_sn=a.g_sn and t.a_name=?) and not exists (select 1 "
                                  "from ") +
                   lineTable + QStringLiteral(" l where l.g_sn=a.g_sn and l.gl_djh=?)"),
               {operatorName, number}};
  // An empty class code means no limit; otherwise the code must match exactly.
  if (!classCode.isEmpty()) {
    st.sql += QStringLiteral(" and a.gc_sn=?");
    st.params << classCode;
  }
  // g_sn settles the order of products with equal g_jgpl, so the list does not shift between runs.
  st.sql += QStringLiteral(" order by a.g_jgpl desc,a.g_sn");
  return st;
}

// A material missing from jxc_goods drops out of the list, while one without a matching jxc_ckxx
// row stays, with an empty ck_name.
Statement billPreviewRows(const QString& product) {
  return {QStringLiteral("select a.id,a.pl_gsn,b.g_name,c.ck_name,b.dw_name,b.gg_name,b.color_name,a.pl_sl from "
                         "jxc_plxx a join jxc_goods b on a.pl_gsn=b.g_sn left join jxc_ckxx c on a.ck_sn=c.ck_sn where "
                         "a.g_sn=? order by a.id"),
          {product}};
}

void removeStagedProduct(qlonglong rowId, const QString& operatorName, const QString& stagingTable) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  // Read before the row is deleted, as the row is the only link from its id to the product whose
  // materials must go too. The operator's name in each condition keeps another operator's rows out
  // of reach.
  const QString product = books::scalar(QStringLiteral("select g_sn from ") + stagingTable +
                                            QStringLiteral(" where id=? and a_name=?"),
                                        {rowId, operatorName});
  exec(QStringLiteral("delete from ") + stagingTable + QStringLiteral(" where id=? and a_name=?"), {rowId, operatorName});
  exec(QStringLiteral("delete from jxc_scjgdpltmp where a_name=? and g_sn=?"), {operatorName, product});
  tx.commit();
}

// With a draft, `pendingNumber` is ignored. Zero can mean nothing staged, no order given or a
// refusal; only a refusal fills `refusal`.
int copyStagedProducts(documents::DraftLines* draft, const QString& pendingNumber, const QString& operatorName,
                       QString* refusal) {
  if (draft) {
    int lines = 0;
    // The order's number is known only inside the callback, so the copying has to happen there.
    draft->store([&](const QString& number) { lines = copyUnder(number, operatorName, operatorName); });
    return lines;
  }
  if (pendingNumber.isEmpty()) return 0;
  books::StatementScope scope;
  Transaction tx(books::conn());
  // The order may have been checked or deleted meanwhile: nothing is copied then, as a line
  // changed on it is refused.
  const std::optional<QString> owner = pendingOrderOwner(pendingNumber);
  // Returning before copyUnder leaves the staged products in place, so they are not lost by the
  // refusal.
  if (!owner) {
    if (refusal) *refusal = documents::kAlreadyChecked;
    return 0;
  }
  // If B adds to A's pending order, the lines are stored under A, while the staged rows read and
  // cleared are B's.
  const int lines = copyUnder(pendingNumber, operatorName, *owner);
  tx.commit();
  return lines;
}

}  // namespace processing
