// Ledgers and money: the goods ledger, stock, FIFO layers, the partner, invoice and
// cash journals, expenses and payment records.
#include "db/schema_tables.h"

namespace schema::detail {

const std::vector<TableDef>& ledgerTables() {
  static const std::vector<TableDef> tables = {
      // goods ledger: one row per posted document line and movement
      {"jxc_goodslist", {Var("gl_flag", 8), Var("gl_djh", 16), Var("gl_kdrq", 32), Var("g_sn", 32),
        NVar("g_name", 128), Var("g_jm", 32), NVar("dw_name", 64), Num("gl_dj"), Num("gl_cbj"),
        Num("gl_zcb"), Num("gl_sl"), Num("gl_dzl"), Num("gl_zje"), Num("gl_je"), Num("gl_tax"),
        Num("gl_taxdj"), Num("gl_taxje"), Num("gl_lsj"), Num("gl_lr"), Num("gl_qxsl"),
        NVar("gl_checker", 32), Var("gl_chkrq", 16), Num("gl_sqsl"), Num("gl_sqje"), Num("gl_pjjj"),
        Num("gl_kc"), Num("gl_kczje"), NVar("gl_note", 200), NVar("gl_bz", 64), NVar("u_name", 32),
        NVar("a_name", 32), Var("ck_sn", 8), NVar("ck_name", 64), Var("ghs_sn", 8), NVar("ghs_name", 128),
        NVar("gg_name", 64), NVar("color_name", 64), Num("gl_sysl"), Int("id2"), Int("idck"),
        NVar("gl_djh2", 16), Var("gl_fdmc", 64), Num("gl_dqkc"), Var("t_ddh", 32), Var("t_ph", 64),
        Var("t_scrq", 16), Text("g_xlh")}},
      // stock per goods item and warehouse: at most one row for each pair, kept so by the routines that
      // write it
      {"jxc_kcsp", {Num("kc_sl"), Num("kc_cbj"), Num("kc_zsl"), Num("kc_xssl"), Num("kc_jgsl"),
        Num("kc_scsl"), Num("kc_sccb"), Num("kc_zcb"), Var("g_sn", 32), Var("ck_sn", 8)}},
      // FIFO inbound layers: one row per layer that a posting brought in; a layer is named by its gl_djh
      // and id2.  gl_ckzcb is what the standing pieces taken from it are worth (null: nothing).
      {"jxc_rklist", {Var("gl_flag", 8), Var("gl_djh", 16), Var("gl_kdrq", 32), Var("g_sn", 32),
        Num("gl_dj"), Num("gl_sl"), Num("gl_zje"), Num("gl_sysl"), Num("gl_dqkc"), Var("ck_sn", 8),
        Int("id2"), Num("gl_ckzcb")}},
      // FIFO consumptions and give-backs: one row per piece of a layer that a posting took or gave back
      {"jxc_cklist", {Var("gl_flag", 8), Var("gl_djh", 16), Var("gl_kdrq", 32), Var("g_sn", 32),
        Num("gl_sl"), Num("gl_cbj"), Num("gl_zcb"), Var("gl_djh2", 16), Num("gl_sysl"), Var("ck_sn", 8),
        Int("id2"), Int("rkid"), Int("ckid")}},
      // monthly summary per warehouse: one row per month and warehouse
      {"jxc_kcjs", {Var("js_rq", 16), Num("js_sl"), Num("js_zje"), Num("js_xssl"), Num("js_xsje"),
        Num("js_cgsl"), Num("js_cgje"), Num("js_xslr"), Num("js_xscb"), Num("js_jgsl"), Num("js_jgcb"),
        Num("js_wfsl"), Num("js_wfcb"), Var("ck_sn", 8)}},
      // partner ledger (receivables and payables): one row per event of a customer or supplier, with the
      // running balance
      {"jxc_ysyfk", {Var("gl_djh", 16), Var("k_rq", 32), Var("k_fkfs", 32), Num("k_yfje"), Num("k_sfje"),
        Num("k_qcje"), Num("k_yhje"), Num("k_ljje"), Int("k_flag"), Var("k_type", 4), Var("k_djlx", 4),
        NVar("k_djtxt", 16), NVar("gl_djh2", 16), NVar("k_note", 200), Var("u_sn", 8), NVar("a_name", 32),
        Var("k_ghskh", 8)}},
      // receivable and payable documents (prefixes YS and YF for opening amounts, SK receipts, FK
      // payments): the entered documents behind rows of jxc_ysyfk
      {"jxc_ysyfk_dj", {Var("gl_djh", 16), Var("k_rq", 32), Var("k_fkfs", 32), Num("k_yfje"),
        Num("k_sfje"), Num("k_qcje"), Num("k_yhje"), Num("k_ljje"), Num("k_mlje"), Int("k_flag"),
        Var("k_type", 4), Var("k_djlx", 4), NVar("k_djtxt", 16), NVar("gl_djh2", 16), NVar("k_note", 200),
        Bit("k_check"), NVar("k_checker", 32), Var("k_chkrq", 16), Var("u_sn", 8), NVar("a_name", 32),
        Var("k_ghskh", 8)}},
      // cash and bank journal: one signed row per money movement of an account, keyed by the account
      // name
      {"jxc_xjyh", {Var("xj_rq", 32), Var("gl_djh", 16), NVar("xj_dlx", 32), Num("xj_je"), Num("xj_ljje"),
        Var("xj_chk", 1), NVar("u_name", 32), NVar("ghs_name", 128), Var("ghs_sn", 8), NVar("ck_name", 64),
        NVar("xj_kmmc", 32), NVar("xj_note", 200), NVar("a_name", 32)}},
      // cash and bank accounts
      {"jxc_yhzh", {Var("yh_sn", 8), Var("yh_type", 32), NVar("yh_name", 32), Num("yh_zje"),
        NVar("yh_note", 200)}},
      // invoice ledger: one row per invoice event of a customer or supplier with a running balance
      {"jxc_fpdjb", {Var("gl_djh", 16), Var("fp_rq", 32), Var("fp_no", 32), Num("fp_yfje"), Num("fp_sfje"),
        Num("fp_kpje"), Num("fp_qcje"), Num("fp_ljje"), Int("fp_flag"), Var("fp_type", 4),
        Var("fp_djlx", 4), NVar("fp_djtxt", 16), NVar("fp_note", 200), Var("fp_ghskh", 8), Bit("fp_check"),
        NVar("fp_checker", 32), Var("fp_chkrq", 16), Var("fp_kprq", 32), Var("u_sn", 8),
        NVar("a_name", 32)}},
      // expenses and income (prefixes FY and SR), also written by postings for freight and packing
      {"jxc_yyfy", {Var("fy_rq", 32), Var("gl_djh", 16), NVar("fy_lx", 64), Num("fy_je"),
        Var("fy_flag", 1), Var("u_sn", 8), Var("de_sn", 8), NVar("fy_kmmc", 32), Var("fy_chk", 1),
        NVar("fy_note", 200), NVar("a_name", 32), NVar("fy_sc", 16)}},
      // expense and income types
      {"jxc_fylx", {NVar("fy_lx", 64), Int("fy_fx"), NVar("fy_note", 200)}},
      // payment methods
      {"jxc_fkfs", {Var("fk_sn", 8), NVar("fk_name", 32)}},
      // payment detail rows (method, document, amount, flag); no routine reads or writes it
      {"jxc_fkmx", {Var("fk_sn", 16), Var("gl_djh", 16), Num("fk_je"), Bit("fk_lx")}},
      // supplier payment records (date, method, amounts, document, handler, supplier); no routine writes
      // it
      {"jxc_ghsfk", {Var("gf_sn", 16), Var("gf_fkrq", 32), Var("gf_fkfs", 32), Num("gf_fkje"),
        NVar("gf_note", 200), Var("gl_djh", 16), Num("gf_je"), Var("u_sn", 8), NVar("a_name", 32),
        Var("ghs_sn", 8)}},
      // customer receipt records (date, method, amounts, document, handler, customer); no routine writes
      // it
      {"jxc_khfk", {Var("kf_sn", 16), Var("kf_fkrq", 32), Var("kf_fkfs", 32), Num("kf_fkje"),
        NVar("kf_note", 200), Var("gl_djh", 16), Num("kf_je"), Var("kf_fdmc", 32), Var("u_sn", 8),
        NVar("a_name", 32), Var("kh_sn", 8)}},
      // money detail rows (date, amount, kind, remark, handler name, operator); no screen enters rows,
      // and renaming a staff member updates u_name in it
      // opening ledger rows (gl_flag qc) that the goods master counted in the stock summary of
      // their month: one row per ledger row id, kept apart from the row's remark, which the
      // ledgers show
      {"jxc_qcjs", {Int("gl_id")}},
      {"jxc_zcmx", {Var("zc_rq", 32), Num("zc_je"), NVar("zc_lx", 32), NVar("zc_note", 200),
        NVar("u_name", 32), NVar("a_name", 32)}},
  };
  return tables;
}

}  // namespace schema::detail
