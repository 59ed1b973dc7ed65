// Master data: goods and their classes, units, barcodes and bills of materials;
// suppliers, customers, staff, departments, warehouses and their kinds.
#include "db/schema_tables.h"

namespace schema::detail {

const std::vector<TableDef>& masterTables() {
  static const std::vector<TableDef> tables = {
      // goods class tree; every class row is one node, linked to its parent by key
      {"jxc_goodsclass", {Var("gc_sn", 32), NVar("gc_name", 64), Var("gc_jm", 32), Int("gc_key"),
        Int("gc_pid"), Int("gc_cid")}},
      // goods master: one row per goods item, material or product, with its prices, units, totals over
      // all warehouses and classification
      {"jxc_goods", {Var("g_sn", 32), NVar("g_name", 128), Var("g_jm", 32), Num("g_jj"), Num("g_sj"),
        Num("g_sj1"), Num("g_sj2"), Num("g_sj3"), Num("g_sj4"), Num("g_sj5"), Num("g_lsj"), Int("g_zdkc"),
        Bit("g_tjsp"), NVar("g_sccs", 200), NVar("g_bz", 200), Num("g_kc"), Num("g_zhxs"), Bit("g_gdcbj"),
        NVar("dw_name2", 64), Num("g_scjj"), Num("g_cbj"), Int("g_cgpl"), Int("g_xspl"), Int("g_jgpl"),
        Int("g_plpl"), Var("g_lx", 16), Bit("g_jy"), Int("bl"), NVar("g_sptm", 64), NVar("g_sptm2", 64),
        Num("g_pjjj"), Var("g_zbq", 64), Num("g_dzll"), Num("g_hyj"), Num("g_tj"), Bit("g_tjqx"),
        Var("g_ks", 32), Var("g_js", 32), Bit("g_dxdz"), Var("g_updatepos", 64), Bit("g_iszp"),
        Num("g_zpjf"), Var("g_zpck", 8), Num("g_clxs"), NVar("g_yjlx", 64), NVar("g_tym", 64),
        NVar("g_cx", 64), Bit("g_sy"), Num("g_tcje"), Num("g_bzq"), Int("g_tclb"), Num("g_tclr"),
        Num("g_tc"), Num("g_rgf"), Bit("g_tssp"), Num("g_tsjf"), Int("gc_cid"), Var("gc_sn", 32),
        NVar("dw_name", 64), NVar("gg_name", 64), NVar("color_name", 64), NVar("hj_name", 64),
        Var("gg_jm", 64), Var("color_jm", 64), Var("ghs_sn", 8)}},
      // auxiliary units of a goods item: one row per unit with its barcode, its conversion factor to the
      // base unit and its own prices (the price columns of jxc_goods)
      {"jxc_goodsdw", {Var("g_sn", 32), NVar("dw_name", 64), Var("g_sptm", 64), Num("g_zhxs"), Num("g_jj"),
        Num("g_sj"), Num("g_sj1"), Num("g_sj2"), Num("g_sj3"), Num("g_sj4"), Num("g_sj5"), Num("g_lsj"),
        Num("g_scjj"), Num("g_cbj"), Num("g_pjjj")}},
      // extra barcodes of a goods item (one item, several codes)
      {"jxc_goodstm", {Var("g_sn", 32), NVar("g_tmbz", 32), Var("g_sptm", 64)}},
      // named prices per goods (a price name and its value)
      {"jxc_goodsprice", {Var("gp_name", 32), Num("gp_price"), Var("g_sn", 32)}},
      // units of measure
      {"jxc_dw", {Var("dw_sn", 8), NVar("dw_name", 64)}},
      // specifications and models
      {"jxc_ggxh", {Var("gg_sn", 8), NVar("gg_name", 64)}},
      // colours
      {"jxc_color", {Var("color_sn", 8), NVar("color_name", 64), Var("color_jm", 64),
        Var("color_date", 32), Int("color_click")}},
      // shelf places (库位)
      {"jxc_hjxx", {Var("hj_sn", 8), NVar("hj_name", 64), NVar("hj_wz", 32), Var("hj_flag", 1)}},
      // bills of materials: one row per material of a product
      {"jxc_plxx", {Var("g_sn", 32), Var("pl_gsn", 32), Var("ck_sn", 8), Num("pl_sl"), NVar("pl_wh", 255),
        NVar("pl_note", 200), Var("pl_flag", 1)}},
      // warehouses
      {"jxc_ckxx", {Var("ck_sn", 8), NVar("ck_name", 64), Var("ck_jm", 32), Var("ck_fzr", 32),
        NVar("ck_aname", 200), Var("ck_asn", 200), Var("ck_tele", 32), NVar("ck_address", 64),
        NVar("ck_note", 200), Bit("ck_default"), Bit("ck_pos")}},
      // suppliers
      {"jxc_ghsxx", {Var("ghs_sn", 8), NVar("ghs_name", 128), Var("ghs_jm", 128), NVar("ghs_lxr", 32),
        Var("ghs_tele", 64), NVar("ghs_address", 128), NVar("ghs_note", 200), Num("ghs_lwje"),
        Bit("ghs_default"), Int("ghs_pl"), Var("ck_sn", 8), NVar("ck_name", 64), Bit("ghs_forbid"),
        NVar("gt_name", 32), NVar("z_name", 32), NVar("gj_name", 16)}},
      // supplier types
      {"jxc_ghstype", {Var("gt_sn", 8), NVar("gt_name", 32), Bit("gt_default")}},
      // settlement ways for suppliers
      {"jxc_ghsjsfs", {Var("gj_sn", 8), NVar("gj_name", 16)}},
      // areas of customers and suppliers
      {"jxc_zone", {Var("z_sn", 8), NVar("z_name", 32), Var("z_jm", 32), Bit("z_default")}},
      // customers
      {"jxc_khxx", {Var("kh_sn", 8), NVar("kh_name", 128), Var("kh_jm", 128), NVar("kh_lxr", 32),
        Var("kh_tele", 64), NVar("kh_address", 128), NVar("kh_note", 200), Num("kh_lwje"),
        Bit("kh_default"), Int("kh_pl"), Var("ck_sn", 8), NVar("ck_name", 64), Bit("kh_forbid"),
        NVar("kh_uname", 200), Var("kh_usn", 200), Var("kt_sn", 8), NVar("kt_name", 32),
        NVar("z_name", 32)}},
      // customer levels
      {"jxc_khtype", {Var("kt_sn", 8), NVar("kt_name", 32), Bit("kt_default")}},
      // staff: handlers, buyers, salesmen and stock keepers named on documents (not the operators who
      // sign in)
      {"jxc_user", {Var("u_sn", 8), NVar("u_name", 32), Var("u_jm", 32), NVar("u_duty", 32),
        Var("u_tele", 32), NVar("u_address", 128), NVar("u_note", 200), Num("u_tc"), Int("u_cgpl"),
        Int("u_xspl"), Bit("u_cg"), Bit("u_xs"), Bit("u_kc"), Bit("u_jy"), Int("u_tcfs"), Num("u_zdlr"),
        NVar("u_tctxt", 8), Var("ck_sn", 8), NVar("ck_name", 64), Var("u_fdmc", 64)}},
      // departments
      {"jxc_dept", {Var("de_sn", 8), NVar("de_name", 64)}},
      // document remark phrases offered when entering a document remark
      {"jxc_djbz", {Var("dj_sn", 8), NVar("dj_name", 64), Integer("dj_pl")}},
      // price quotes to customers, one row per quote of a goods item; the latest quote is the first
      // choice of the customer sale price
      {"jxc_khbj", {Var("g_sn", 32), Num("kb_bj"), Var("kh_sn", 8), Var("kb_bjrq", 32), Var("u_sn", 8),
        NVar("a_name", 32), NVar("kb_note", 200)}},
      // price quotes from suppliers, one row per quote of a goods item
      {"jxc_ghsbj", {Var("g_sn", 32), Num("gb_bj"), Var("ghs_sn", 8), Var("gb_bjrq", 32), Var("u_sn", 8),
        NVar("a_name", 32), NVar("gb_note", 200)}},
  };
  return tables;
}

}  // namespace schema::detail
