// Per-operator staging and scratch tables: every row belongs to the operator named
// in a_name; a screen clears its operator's rows before use.
#include "db/schema_tables.h"

namespace schema::detail {

const std::vector<TableDef>& stagingTables() {
  static const std::vector<TableDef> tables = {
      // per-operator scratch rows of goods with prices, quantities and costs, used by imports, reports
      // and checks; every row belongs to the operator named in a_name
      {"jxc_tempspxf", {Var("g_sn", 32), Num("ts_dj"), Num("ts_cbj"), Num("ts_zcb"), Num("ts_cbj2"),
        Num("ts_sl"), Int("id3"), Int("rid"), Num("ts_je"), Num("ts_tax"), Num("ts_taxdj"),
        Num("ts_taxje"), Num("ts_lsj"), Num("ts_zje"), NVar("a_name", 32), Num("ts_dzl"),
        Var("t_jhrq", 32), Num("ts_zhdj"), NVar("ts_note", 200), NVar("t_zp", 16), Var("ghs_sn", 8),
        Var("t_ddh", 32), Var("t_ph", 64), Var("t_scrq", 16), Int("idck"), NVar("gl_djh2", 16),
        Var("hy_sn", 8), Text("g_xlh")}},
      // per-operator staging of picked or imported document lines, copied into a document's line table
      // by one INSERT
      {"jxc_tempspxf2", {Var("g_sn", 32), Num("ts_dj"), Num("ts_cbj"), Num("ts_zcb"), Num("ts_cbj2"),
        Num("ts_sl"), Int("id3"), Int("rid"), Num("ts_je"), Num("ts_tax"), Num("ts_taxdj"),
        Num("ts_taxje"), Num("ts_lsj"), Num("ts_zje"), NVar("a_name", 32), Num("ts_dzl"),
        Var("t_jhrq", 32), Num("ts_zhdj"), NVar("ts_note", 200), NVar("t_zp", 16), Num("ts_zsl"),
        NVar("g_tmbz", 32), NVar("dw_name", 64), Var("g_sptm", 64), Var("ghs_sn", 8), Var("t_ddh", 32),
        Var("t_ph", 64), Var("t_scrq", 16), Var("t_yxq", 16), Int("idck"), NVar("gl_djh2", 16),
        Var("hy_sn", 8), Text("g_xlh")}},
      // per-operator scratch rows of daily purchase and sales quantities per goods; the year-end
      // settlement deletes old ones
      {"jxc_tempspbd", {Var("t_rq", 32), Var("g_sn", 32), NVar("g_name", 128), Num("t_cg"), Num("t_ct"),
        Num("t_cj"), Num("t_xs"), Num("t_xt"), Num("t_xj"), NVar("a_name", 32)}},
      // per-operator scratch rows of a business analysis by date; no routine reads or writes it
      {"jxc_tempyyfx", {Var("yy_rq", 32), Num("yy_cgsl"), Num("yy_cgje"), Num("yy_xssl"), Num("yy_xsje"),
        Num("yy_xscb"), Num("yy_xslr"), NVar("a_name", 32)}},
      // per-operator staging of extra barcodes while a goods item is added or imported
      {"jxc_goodstmp", {Var("g_sn", 32), NVar("g_tmbz", 32), Var("g_sptm", 64), NVar("a_name", 32)}},
      // per-operator staging of auxiliary units while a goods item is added or imported
      {"jxc_goodsdwtmp", {Var("g_sn", 32), NVar("dw_name", 64), Var("g_sptm", 64), Num("g_zhxs"),
        Num("g_jj"), Num("g_sj"), Num("g_sj1"), Num("g_sj2"), Num("g_sj3"), Num("g_sj4"), Num("g_sj5"),
        Num("g_lsj"), Num("g_scjj"), Num("g_cbj"), Num("g_pjjj"), NVar("a_name", 32)}},
      // per-operator staging of bill-of-materials rows for an import, with a check message per row
      {"jxc_plxxtmp", {Var("g_sn", 32), Var("pl_gsn", 32), Var("ck_sn", 8), Num("pl_sl"),
        NVar("pl_wh", 255), NVar("pl_note", 200), Num("pl_dzl"), NVar("ck_name", 64), NVar("pl_msg", 32),
        Var("pl_flag", 1), NVar("a_name", 32)}},
      // per-operator staging of processing material lines while a processing or outsourcing order is
      // entered
      {"jxc_scjgdpltmp", {Var("gl_djh", 16), Var("g_sn", 32), Var("pl_gsn", 32), Num("pl_sl"),
        Num("pl_dj"), Num("pl_cb"), Num("pl_zsl"), Num("pl_zcb"), NVar("pl_wh", 255), NVar("pl_note", 200),
        Var("pl_flag", 1), Var("ck_sn", 8), NVar("a_name", 32)}},
      // per-operator scratch rows of material costs, written by the FIFO material consumption; the
      // material pickers of the processing and outsourcing screens clear the operator's rows before use
      // and copy the results into their material lines
      {"jxc_scjgdwshpl", {Var("gl_djh", 16), Var("g_sn", 32), Var("pl_gsn", 32), Num("pl_sl"),
        Num("pl_dj"), Num("pl_cb"), Num("pl_zsl"), Num("pl_zcb"), NVar("pl_note", 200), Var("pl_flag", 1),
        Var("ck_sn", 8), NVar("a_name", 32)}},
      // per-operator selection of production plan materials for a purchase
      {"jxc_planpltmp", {Var("gl_djh", 16), Var("g_sn", 32), Var("pl_gsn", 32), Num("pl_sl"), Num("pl_dj"),
        Num("pl_cb"), Num("pl_zsl"), Num("pl_zcb"), NVar("pl_note", 200), Var("ck_sn", 8), Bit("pl_sele"),
        NVar("a_name", 32)}},
      // per-operator scratch copy of customer loan lines; no routine reads or writes it
      {"jxc_khjhsptmp", {Var("gl_djh", 16), Var("g_sn", 32), Num("jh_dj"), Num("jh_zje"), Num("jh_sl"),
        Num("jh_hhsl"), Num("jh_xssl"), Num("jh_sl2"), Num("jh_yj"), Num("jh_yj2"), Num("jh_zj"),
        Num("jh_ts"), Num("jh_zzj"), Num("jh_thyj"), NVar("gl_djh2", 16), Var("jh_flag", 4),
        NVar("jh_kmmc", 32), Var("t_ph", 64), Var("t_mjph", 64), Var("t_scrq", 16), Var("t_yxq", 16),
        Text("g_xlh"), Int("id2"), NVar("a_name", 32)}},
      // per-operator scratch rows of a goods split; no routine reads or writes it
      {"jxc_cfsptmp", {Var("g_sn", 32), NVar("g_name", 128), Num("tmp_cksl"), Num("tmp_ckje"),
        Num("tmp_rksl"), Num("tmp_rkje"), Num("tmp_currkc"), Num("tmp_kc"), NVar("a_name", 32),
        Var("t_ph", 64), Var("t_scrq", 16), Text("g_xlh")}},
      // per-operator scratch rows of a stocktake; no routine reads or writes it
      {"jxc_kcpdtemp", {Var("gl_djh", 16), Num("pd_sl"), Num("sp_sl"), Var("ck_name", 32),
        Var("pd_rq", 32), Bit("pd_status"), NVar("a_name", 32)}},
      // per-operator scratch rows of the in/out summary and the stock check: one row per goods item and
      // warehouse with stock, in and out quantities and values
      {"jxc_jxchz", {Var("g_sn", 32), Var("ck_sn", 8), NVar("hz_txt1", 32), NVar("hz_txt2", 32),
        Int("id2"), Var("hz_flag", 4), Num("hz_kc"), Num("hz_kczje"), Num("hz_rksl"), Num("hz_rkzje"),
        Num("hz_cksl"), Num("hz_ckzje"), Num("hz_glkc"), Num("hz_glkczje"), NVar("a_name", 32)}},
      // per-operator mapping of the target columns of a master-data Excel import to the workbook's
      // columns
      {"jxc_importchk", {NVar("i_fieldid", 32), NVar("i_excelfield", 64), Bit("i_sele"), Int("i_image"),
        NVar("a_name", 32)}},
      // per-operator staging of the rows of a master-data Excel import with their import state
      {"jxc_importdata", {NVar("id_exceldata", 128), NVar("id_status", 64), Bit("id_sele"),
        Int("id_image"), NVar("a_name", 32)}},
  };
  return tables;
}

}  // namespace schema::detail
