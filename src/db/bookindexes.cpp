#include "db/bookindexes.h"

#include "db/database.h"

namespace {
struct IndexDef {
  QString table;
  QString statement;
};

const QList<IndexDef>& indexes() {
  static const QList<IndexDef> statements = [] {
    QList<IndexDef> s;
    auto make = [&s](const char* kind, const char* name, const char* table, const char* columns, const char* where) {
      QString sql = QStringLiteral("create %1 if not exists %2 on %3 (%4)")
                        .arg(QLatin1String(kind), QLatin1String(name), QLatin1String(table), QLatin1String(columns));
      if (where) sql += QStringLiteral(" where ") + QLatin1String(where);
      s << IndexDef{QLatin1String(table), sql};
    };
    auto index = [&make](const char* name, const char* table, const char* columns, const char* where = nullptr) {
      make("index", name, table, columns, where);
    };
    auto unique = [&make](const char* name, const char* table, const char* columns) {
      make("unique index", name, table, columns, nullptr);
    };
    index("ix_goodslist_walk", "jxc_goodslist", "g_sn,ck_sn,gl_kdrq,id");
    index("ix_goodslist_djh", "jxc_goodslist", "gl_djh");
    index("ix_djh_floor", "jxc_djh_floor", "gl_djh");
    index("ix_kcsp_goods", "jxc_kcsp", "g_sn,ck_sn");
    // The open layers alone, so that taking from them does not grow with the exhausted ones;
    // with what each still holds, the shortage test adds them up from the index.  The few
    // layers below zero (a receipt line of a negative quantity) have their own, mostly empty
    // index: the test counts them too.
    index("ix_rklist_left", "jxc_rklist", "g_sn,ck_sn,gl_kdrq,id,gl_sysl", "gl_sysl>0");
    index("ix_rklist_below", "jxc_rklist", "g_sn,ck_sn,gl_sysl", "gl_sysl<0");
    // The layers that hold nothing or less (spent, or below zero): with the open layers'
    // index, every layer of a goods (batchIdsOfGoodsSql).  A new layer, which holds what came
    // in, is written to the open layers' index alone, and joins this one when it is spent:
    // a receipt's check writes one page per goods of the layers' indexes, not two.
    index("ix_rklist_spent", "jxc_rklist", "g_sn,ck_sn,gl_kdrq,id", "coalesce(gl_sysl,0)<=0");
    index("ix_rklist_djh", "jxc_rklist", "gl_djh,id2");
    // A batch is named by its number and line (an opening batch has no number: ''), and a
    // piece given back, a named batch and a transfer's lot find it so, by this expression.
    index("ix_rklist_named", "jxc_rklist", "coalesce(gl_djh,''),id2");
    index("ix_cklist_djh", "jxc_cklist", "gl_djh,id2");
    // A batch is worth what came in less what its standing pieces took: the pieces of a batch
    // (its id2 as rkid, then its number), and the give-backs of a piece (rkid 0), are found
    // along this index.
    index("ix_cklist_batch", "jxc_cklist", "rkid,gl_djh2,gl_zcb");
    // A department return finds the oldest pieces an issue took of a goods in a warehouse.
    // Only those pieces are ever looked up so (a sales return finds a sale's pieces along the
    // goods' ledger, by the sale's number): the pieces every other outgoing document takes,
    // sales first, stay out of the index, so that writing them does not touch a page of it
    // per goods.
    index("ix_cklist_issued", "jxc_cklist", "g_sn,ck_sn,gl_kdrq,id", "gl_flag='ly'");
    // A receipt's check and cancel take back the covers and corrections that name its batches
    // by the batch's number, and a cancel the give-backs of a piece.
    index("ix_cklist_djh2", "jxc_cklist", "gl_djh2,gl_flag");
    // The running-balance ledgers in their order (date, then id): a recompute reads the rows
    // after a change, and the balance before or after a row is one step of the index.
    index("ix_ysyfk_running", "jxc_ysyfk", "k_ghskh,k_type,k_rq,id");
    index("ix_ysyfk_djh", "jxc_ysyfk", "gl_djh");
    // A cancel finds the rows of the money documents that name the document (gl_djh2) as it
    // finds its own: by index, whatever the size of the ledger.
    index("ix_ysyfk_djh2", "jxc_ysyfk", "gl_djh2");
    index("ix_fpdjb_running", "jxc_fpdjb", "fp_ghskh,fp_type,fp_rq,id");
    index("ix_fpdjb_djh", "jxc_fpdjb", "gl_djh");
    index("ix_xjyh_running", "jxc_xjyh", "xj_kmmc,xj_rq,id");
    index("ix_xjyh_djh", "jxc_xjyh", "gl_djh");
    index("ix_goods_sn", "jxc_goods", "g_sn");
    // A goods code names the goods in every document and ledger: two operators saving one
    // code at the same moment must not both succeed.
    unique("ux_goods_sn", "jxc_goods", "g_sn");
    // The next class code looks its parent up by key and its siblings by code.
    index("ix_goodsclass_key", "jxc_goodsclass", "gc_key");
    index("ix_goodsclass_sn", "jxc_goodsclass", "gc_sn");
    index("ix_user_sn", "jxc_user", "u_sn");
    index("ix_ckxx_sn", "jxc_ckxx", "ck_sn");
    index("ix_khxx_sn", "jxc_khxx", "kh_sn");
    index("ix_ghsxx_sn", "jxc_ghsxx", "ghs_sn");
    // A partner's code names it in every document and ledger: two partners of one code
    // would share their books.
    unique("ux_ghsxx_sn", "jxc_ghsxx", "ghs_sn");
    unique("ux_khxx_sn", "jxc_khxx", "kh_sn");
    // Whether a partner may be deleted, and the rename of its name copies, look its rows up
    // by code; the partner ledgers read its sales and returns (purchases and returns) of a
    // period.
    index("ix_goodslist_partner_flag", "jxc_goodslist", "ghs_sn,gl_flag,gl_kdrq");
    // A receipt's cancel gives the goods the price and supplier of its latest purchase row
    // left: the purchase rows alone, newest last, so that it reads one row.
    index("ix_goodslist_purchase", "jxc_goodslist", "g_sn,id", "gl_flag='cj'");
    index("ix_xjyh_partner", "jxc_xjyh", "ghs_sn");
    index("ix_ysyfk_dj_partner", "jxc_ysyfk_dj", "k_ghskh,k_type");
    index("ix_jhd_partner", "jxc_jhd", "ghs_sn");
    index("ix_lsxsd_partner", "jxc_lsxsd", "kh_sn");
    index("ix_jhd_djh", "jxc_jhd", "gl_djh");
    // The receipt query lists checked (or pending) receipts of a period, newest first.
    index("ix_jhd_status_date", "jxc_jhd", "j_status,j_jhrq");
    // The query's summary and detail views read one movement code's ledger rows of a period.
    index("ix_goodslist_flag_date", "jxc_goodslist", "gl_flag,gl_kdrq");
    // The in/out detail ledger lists a period by warehouse, goods, date and id: walked in this
    // order its first rows show without sorting the whole period first.
    index("ix_goodslist_ledger", "jxc_goodslist", "ck_name,g_sn,gl_kdrq,id");
    index("ix_jhsp_djh", "jxc_jhsp", "gl_djh,g_sn");
    index("ix_thd_djh", "jxc_thd", "gl_djh");
    index("ix_thsp_djh", "jxc_thsp", "gl_djh,g_sn");
    index("ix_lsxsd_djh", "jxc_lsxsd", "gl_djh");
    index("ix_lsxssp_djh", "jxc_lsxssp", "gl_djh,g_sn");
    index("ix_xsthd_djh", "jxc_xsthd", "gl_djh");
    index("ix_xsthsp_djh", "jxc_xsthsp", "gl_djh,g_sn");
    // A sale line holds what was sold less what the returns naming the sale took back.
    index("ix_xsthsp_sale", "jxc_xsthsp", "gl_djh2,g_sn");
    index("ix_cgsp_id2", "jxc_cgsp", "id2");
    // Purchase orders: their lines by number (the receipts' order import lists them newest
    // number first), and the receipt lines that name an order line.
    index("ix_cgd_djh", "jxc_cgd", "gl_djh");
    index("ix_cgsp_djh", "jxc_cgsp", "gl_djh");
    index("ix_jhsp_id3", "jxc_jhsp", "id3");
    index("ix_xssp_id2", "jxc_xssp", "id2");
    // Sales orders: headers and lines by number (the check, the lists, the deliveries' import),
    // and the delivery lines that name an order line (the cancel's test).
    index("ix_xsd_djh", "jxc_xsd", "gl_djh");
    index("ix_xssp_djh", "jxc_xssp", "gl_djh");
    index("ix_lsxssp_id3", "jxc_lsxssp", "id3");
    // The counter's sale and return lines, and the counter's staged sale lines, by number: every
    // sale's and return's numbering looks a number up in them under the writer lock.
    index("ix_posxssp_djh", "jxc_posxssp", "gl_djh");
    index("ix_lsxssptemp_djh", "jxc_lsxssptemp", "gl_djh");
    index("ix_posthsp_djh", "jxc_posthsp", "gl_djh");
    index("ix_ysyfk_dj_djh", "jxc_ysyfk_dj", "gl_djh");
    index("ix_ysyfk_dj_djh2", "jxc_ysyfk_dj", "gl_djh2");
    index("ix_yyfy_djh", "jxc_yyfy", "gl_djh");
    index("ix_hyxf_kind", "jxc_hyxf", "hs_zsfs");
    // Stock transfers: headers and lines by number (every check reads them several times),
    // and the query's checked transfers of a period.
    index("ix_kcdbd_djh", "jxc_kcdbd", "gl_djh");
    index("ix_kcdbd_status_date", "jxc_kcdbd", "db_status,db_dbrq");
    index("ix_dbsp_djh", "jxc_dbsp", "gl_djh,g_sn");
    // The department and production documents' headers and lines by number: every check,
    // save and pending edit finds them so.
    index("ix_bmlyd_djh", "jxc_bmlyd", "gl_djh");
    index("ix_bmlysp_djh", "jxc_bmlysp", "gl_djh,g_sn");
    index("ix_scrkd_djh", "jxc_scrkd", "gl_djh");
    index("ix_scrksp_djh", "jxc_scrksp", "gl_djh,g_sn");
    index("ix_scjgd_djh", "jxc_scjgd", "gl_djh");
    index("ix_scjgdlb_djh", "jxc_scjgdlb", "gl_djh,g_sn");
    index("ix_scjgdpl_djh", "jxc_scjgdpl", "gl_djh,g_sn");
    // The outsourcing query reads checked orders and receipts by date, an order's materials
    // by number and product, and the receipts that name an order.
    index("ix_wfjgd_status_date", "jxc_wfjgd", "wf_status,wf_fdrq");
    index("ix_wfjgdpl_djh", "jxc_wfjgdpl", "gl_djh,g_sn");
    index("ix_wfshd_order", "jxc_wfshd", "gl_djh2");
    index("ix_wfshd_status_date", "jxc_wfshd", "ws_status,ws_shrq");
    // The other documents' headers and lines by number: losses, overflows, stocktakes, splits
    // and assemblies, loans, exchanges, plans, outsourcing orders and receipts, and their
    // adjustments.  Every check, cancel and pending edit finds them so.
    index("ix_bsd_djh", "jxc_bsd", "gl_djh");
    index("ix_bssp_djh", "jxc_bssp", "gl_djh,g_sn");
    index("ix_byd_djh", "jxc_byd", "gl_djh");
    index("ix_bysp_djh", "jxc_bysp", "gl_djh,g_sn");
    index("ix_kcpd_djh", "jxc_kcpd", "gl_djh");
    index("ix_kcpdsp_djh", "jxc_kcpdsp", "gl_djh,g_sn");
    index("ix_cfd_djh", "jxc_cfd", "gl_djh");
    index("ix_cfsp_djh", "jxc_cfsp", "gl_djh,g_sn");
    index("ix_kbd_djh", "jxc_kbd", "gl_djh");
    index("ix_kbsp_djh", "jxc_kbsp", "gl_djh,g_sn");
    index("ix_khjh_djh", "jxc_khjh", "gl_djh");
    index("ix_khjhsp_djh", "jxc_khjhsp", "gl_djh,g_sn");
    index("ix_xshhd_djh", "jxc_xshhd", "gl_djh");
    index("ix_xshhsp_djh", "jxc_xshhsp", "gl_djh,g_sn");
    index("ix_plan_djh", "jxc_plan", "gl_djh");
    index("ix_planlb_djh", "jxc_planlb", "gl_djh,g_sn");
    index("ix_planpl_djh", "jxc_planpl", "gl_djh,g_sn");
    index("ix_wfjgd_djh", "jxc_wfjgd", "gl_djh");
    index("ix_wfshd_djh", "jxc_wfshd", "gl_djh");
    index("ix_wftzd_djh", "jxc_wftzd", "gl_djh");
    index("ix_wftzdpl_djh", "jxc_wftzdpl", "gl_djh,g_sn");
    // A scanned barcode finds its goods by the goods', a unit's or an extra barcode.
    index("ix_goods_sptm", "jxc_goods", "g_sptm");
    index("ix_goodsdw_sptm", "jxc_goodsdw", "g_sptm");
    index("ix_goodstm_sptm", "jxc_goodstm", "g_sptm");
    return s;
  }();
  return statements;
}
}  // namespace

QStringList bookIndexStatements(const QString& table) {
  QStringList out;
  for (const IndexDef& d : indexes())
    if (table.isEmpty() || d.table.compare(table, Qt::CaseInsensitive) == 0) out << d.statement;
  return out;
}

void ensureBookIndexes(Connection& connection, const QString& table) {
  for (const QString& sql : bookIndexStatements(table)) connection.exec(sql);
}
