// Stock documents: transfers, losses, overflows, stocktakes, splits and bundles,
// stock-in and stock-out documents, customer loans and their record tables.
#include "db/schema_tables.h"

namespace schema::detail {

const std::vector<TableDef>& stockTables() {
  static const std::vector<TableDef> tables = {
      // stock transfer headers (prefix DB)
      {"jxc_kcdbd", {Var("gl_djh", 16), Var("ck_out", 8), Var("ck_in", 8), Var("db_dbrq", 32),
        Int("db_status"), NVar("db_checker", 32), Var("db_chkrq", 16), Var("u_sn", 8),
        NVar("db_note", 200), NVar("a_name", 32)}},
      // stock transfer lines
      {"jxc_dbsp", {Var("gl_djh", 16), Var("g_sn", 32), Num("db_sl"), Num("db_dj"), Num("db_sj"),
        Num("db_zje"), Num("db_zsl"), NVar("g_tmbz", 32), NVar("dw_name", 64), Var("g_sptm", 64),
        NVar("a_name", 32), Int("idck"), Var("gl_djh2", 16), Var("t_ph", 64), Var("t_scrq", 16),
        Text("g_xlh")}},
      // stock loss headers (prefix BS)
      {"jxc_bsd", {Var("gl_djh", 16), Var("ck_sn", 8), Var("bs_bsrq", 32), Int("bs_status"),
        NVar("bs_checker", 32), Var("bs_chkrq", 16), Var("u_sn", 8), NVar("bs_note", 200),
        NVar("a_name", 32)}},
      // stock loss lines
      {"jxc_bssp", {Var("gl_djh", 16), Var("g_sn", 32), Num("bs_sl"), Num("bs_dj"), Num("bs_zje"),
        NVar("bs_note", 200), NVar("a_name", 32), Var("t_ph", 64), Var("t_scrq", 16), Int("idck"),
        Var("gl_djh2", 16), Text("g_xlh")}},
      // stock overflow headers (prefix BY)
      {"jxc_byd", {Var("gl_djh", 16), Var("ck_sn", 8), Var("by_byrq", 32), Int("by_status"),
        NVar("by_checker", 32), Var("by_chkrq", 16), Var("u_sn", 8), NVar("by_note", 200),
        NVar("a_name", 32)}},
      // stock overflow lines
      {"jxc_bysp", {Var("gl_djh", 16), Var("g_sn", 32), Num("by_sl"), Num("by_dj"), Num("by_zje"),
        NVar("by_note", 200), NVar("a_name", 32), Var("t_ph", 64), Var("t_scrq", 16), Int("idck"),
        Var("gl_djh2", 16), Text("g_xlh")}},
      // stocktake headers (prefix PD)
      {"jxc_kcpd", {Var("gl_djh", 16), Num("pd_sl"), Num("kc_sl"), Var("pd_rq", 32), NVar("pd_note", 200),
        Int("pd_status"), NVar("pd_checker", 32), Var("pd_chkrq", 16), Var("ck_sn", 8), Var("u_sn", 8),
        NVar("a_name", 32)}},
      // stocktake lines
      {"jxc_kcpdsp", {Var("gl_djh", 16), Var("g_sn", 32), Num("pd_sl"), Num("pd_dj"), Num("pd_zje"),
        Int("id2"), Num("kc_sl"), Num("kc_zsl"), Int("idck"), Var("gl_djh2", 16), Var("pd_rkrq", 16),
        NVar("a_name", 32)}},
      // goods split headers (prefix CF): one source goods item split into the goods of the lines; no
      // screen enters them, the cancelling routines of the business core handle them
      {"jxc_cfd", {Var("gl_djh", 16), Var("ck_sn", 8), Var("cf_cfrq", 32), Var("g_sn", 32), Num("cf_cbj"),
        Num("cf_sl"), Int("cf_status"), NVar("cf_checker", 32), Var("cf_chkrq", 16), Var("u_sn", 8),
        NVar("a_name", 32), NVar("cf_note", 200), Var("t_ph", 64), Var("t_scrq", 16)}},
      // goods split result lines
      {"jxc_cfsp", {Var("gl_djh", 16), Var("g_sn", 32), Num("cf_dj"), Num("cf_sl"), Num("cf_zje"),
        Var("ck_sn", 8), NVar("a_name", 32), Var("t_ph", 64), Var("t_scrq", 16), Text("g_xlh")}},
      // goods bundle headers (prefix KB): the goods of the lines combined into one goods item; no screen
      // enters them, the cancelling routines of the business core handle them
      {"jxc_kbd", {Var("gl_djh", 16), Var("ck_sn", 8), Var("kb_kbrq", 32), Var("g_sn", 32), Num("kb_cbj"),
        Num("kb_sl"), Int("kb_status"), NVar("kb_checker", 32), Var("kb_chkrq", 16), Var("u_sn", 8),
        NVar("a_name", 32), NVar("kb_note", 200), Var("t_ph", 64), Var("t_scrq", 16)}},
      // goods bundle component lines
      {"jxc_kbsp", {Var("gl_djh", 16), Var("g_sn", 32), Num("kb_dj"), Num("kb_sl"), Num("kb_zje"),
        Var("ck_sn", 8), NVar("a_name", 32), Var("t_ph", 64), Var("t_scrq", 16), Text("g_xlh")}},
      // split and bundle templates: a goods item with its component goods and quantities; no routine
      // reads or writes it
      {"jxc_cfkbmb", {Var("g_sn", 32), Var("pl_gsn", 32), Var("ck_sn", 8), Num("pl_sl"),
        NVar("pl_note", 200), Var("pl_flag", 2)}},
      // stock-in document headers; no screen enters them; the cancelling routines test them, the year-
      // end settlement deletes old ones
      {"jxc_rkd", {Var("gl_djh", 16), Var("rk_rq", 32), Num("rk_zsl"), Var("ck_sn", 8), Var("ghs_sn", 8),
        Var("u_sn", 8), NVar("rk_note", 200), NVar("a_name", 32), Int("rk_status"), NVar("rk_checker", 32),
        Var("rk_chkrq", 16)}},
      // stock-in document lines
      {"jxc_rksp", {Var("gl_djh", 16), Num("rk_sl"), Var("g_sn", 32), NVar("a_name", 32),
        Var("gl_djh2", 16), Int("id2"), Var("t_jhrq", 32), Num("rk_zsl"), NVar("dw_name", 64),
        Var("g_sptm", 64), Var("t_ph", 64), Var("t_scrq", 16), Text("g_xlh")}},
      // stock-out document headers; no screen enters them; the cancelling routines test them, the year-
      // end settlement deletes old ones
      {"jxc_ckd", {Var("gl_djh", 16), Var("ck_rq", 32), Num("ck_zsl"), Var("ck_sn", 8), Var("kh_sn", 8),
        Var("u_sn", 8), NVar("ck_note", 200), NVar("a_name", 32), Int("ck_status"), NVar("ck_checker", 32),
        Var("ck_chkrq", 16)}},
      // stock-out document lines
      {"jxc_cksp", {Var("gl_djh", 16), Num("ck_sl"), Var("g_sn", 32), NVar("a_name", 32),
        NVar("gl_djh2", 16), Int("id2"), Var("t_jhrq", 32), Num("ck_zsl"), NVar("dw_name", 64),
        Var("g_sptm", 64), Var("t_ph", 64), Var("t_scrq", 16), Int("idck"), Text("g_xlh")}},
      // customer loan headers (goods lent to a customer, prefix JH, and their return, HH); no screen
      // enters them, the cancelling routines of the business core handle them
      {"jxc_khjh", {Var("kh_sn", 8), Var("jh_rq", 32), Var("gl_djh", 16), Var("ck_sn", 8), Var("u_sn", 8),
        Int("jh_status"), Var("jh_flag", 2), NVar("jh_checker", 32), Var("jh_chkrq", 16),
        NVar("a_name", 32), NVar("jh_note", 200)}},
      // customer loan lines
      {"jxc_khjhsp", {Var("gl_djh", 16), Var("g_sn", 32), Num("jh_dj"), Num("jh_zje"), Num("jh_sl"),
        Num("jh_hhsl"), Num("jh_xssl"), Num("jh_sl2"), Num("jh_yj"), Num("jh_yj2"), Num("jh_zj"),
        Num("jh_ts"), Num("jh_zzj"), Num("jh_thyj"), NVar("gl_djh2", 16), Var("jh_flag", 4),
        NVar("jh_kmmc", 32), Var("t_ph", 64), Var("t_mjph", 64), Var("t_scrq", 16), Var("t_yxq", 16),
        Text("g_xlh"), Int("id2"), NVar("a_name", 32)}},
      // single-line records of goods handed to a customer (customer, date, goods, price, quantity,
      // warehouse, flag); no screen writes them, the year-end settlement deletes old ones
      {"jxc_jhgl", {Var("kh_sn", 8), Var("jh_rq", 32), Var("gl_djh", 16), Var("g_sn", 32), Num("jh_dj"),
        Num("jh_sl"), Var("ck_sn", 8), Var("u_sn", 8), NVar("a_name", 32), NVar("jh_note", 200),
        Var("jh_flag", 2), Var("t_ph", 64), Var("t_scrq", 16), Text("g_xlh")}},
      // money-in and money-out records with a flag, an amount and two operator names; no screen writes
      // them, the year-end settlement deletes old ones
      {"jxc_crk", {Var("gl_djh", 16), Var("crk_rq", 32), Var("crk_flag", 1), Num("crk_je"),
        NVar("crk_note", 200), NVar("a_name", 32), NVar("a_name2", 32)}},
      // records of goods of a customer sent for repair (date, goods, quantity, state, date back); no
      // screen writes them, the year-end settlement deletes old ones
      {"jxc_fcwxd", {Var("wx_rq", 32), Var("kh_sn", 8), Var("g_sn", 32), Num("wx_sl"), Int("wx_zt"),
        Var("wx_backrq", 32), NVar("wx_note", 200), NVar("a_name", 32)}},
      // goods quantities per partner name with a flag and a date; no routine writes it
      {"jxc_ckjth", {Var("g_sn", 32), Num("jt_sl"), NVar("ghs_name", 128), Var("jt_flag", 1),
        Var("jt_rq", 32)}},
      // stock by layer (goods, receipt date, batch, production date, price, quantity, warehouse); no
      // routine writes it
      {"jxc_tkc", {Var("g_sn", 32), Var("t_jhrq", 32), Var("t_ph", 64), Var("t_scrq", 16), Num("t_dj"),
        Num("t_sl"), Var("ck_sn", 8)}},
      // summary rows of the year-end settlement: one row per item settled
      {"jxc_nj", {Var("nj_jsrq", 16), Var("nj_year", 16), NVar("nj_xm", 32), Int("nj_ds"), Num("nj_sl"),
        Num("nj_je")}},
      // the settlement dates: one row per date the books were settled to (the latest closes
      // them), with the day the run was made; nothing but the settlement writes or deletes it
      {"jxc_jsrq", {Var("js_rq", 16), Var("js_czrq", 16)}},
  };
  return tables;
}

}  // namespace schema::detail
