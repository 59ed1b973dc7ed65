// Purchase and sales documents: orders, receipts, returns, deliveries and exchanges.
#include "db/schema_tables.h"

namespace schema::detail {

const std::vector<TableDef>& tradeTables() {
  static const std::vector<TableDef> tables = {
      // purchase order headers (prefix CD), one row per order
      {"jxc_cgd", {Var("gl_djh", 16), Var("ghs_sn", 8), Var("ck_sn", 8), Var("j_jhrq", 16), Num("j_yfje"),
        Num("j_sfje"), Var("u_sn", 8), NVar("j_note", 200), NVar("a_name", 32), NVar("gl_djh2", 16),
        Num("j_yhje"), Num("j_hkje"), Int("j_th"), Bit("j_crk"), Bit("j_qk"), Int("j_status"),
        NVar("j_checker", 32), Var("j_chkrq", 16), Int("j_jsfs"), NVar("j_kmmc", 32), Var("ht_sn", 8),
        Int("j_dhbz")}},
      // purchase order lines
      {"jxc_cgsp", {Var("gl_djh", 16), Num("jh_dj"), Num("jh_sl"), Num("jh_je"), Num("jh_tax"),
        Num("jh_taxdj"), Num("jh_taxje"), Num("jh_zje"), Num("jh_rksl"), Num("jh_qxsl"), Num("jh_zsl"),
        Num("jh_dzl"), NVar("gl_djh2", 16), NVar("jh_bz", 64), Int("id2"), Int("id3"), NVar("g_tmbz", 32),
        NVar("dw_name", 64), Var("g_sptm", 64), Var("g_sn", 32), NVar("a_name", 32), Var("t_ph", 64),
        Var("t_scrq", 16), Text("g_xlh")}},
      // purchase receipt headers (prefix CJ), one row per receipt; the posting reads them
      {"jxc_jhd", {Var("gl_djh", 16), Var("ghs_sn", 8), Var("ck_sn", 8), Var("j_jhrq", 32), Num("j_yfje"),
        Num("j_sfje"), Var("u_sn", 8), NVar("j_note", 200), NVar("a_name", 32), NVar("gl_djh2", 16),
        Num("j_yhje"), Num("j_hkje"), Int("j_th"), Bit("j_crk"), Bit("j_qk"), Var("j_fpno", 32),
        Num("j_fpje"), Num("j_yf"), Num("j_bzf"), Var("j_yffs", 16), Var("j_dhdid", 16), Int("j_status"),
        NVar("j_checker", 32), Var("j_chkrq", 16), Int("j_jsfs"), NVar("j_kmmc", 32), Var("ht_sn", 8),
        Int("j_dhbz")}},
      // purchase receipt lines
      {"jxc_jhsp", {Var("gl_djh", 16), Num("jh_dj"), Num("jh_sl"), Num("jh_je"), Num("jh_tax"),
        Num("jh_taxdj"), Num("jh_taxje"), Num("jh_zje"), Num("jh_rksl"), Num("jh_qxsl"), Num("jh_zsl"),
        Num("jh_dzl"), NVar("gl_djh2", 16), NVar("jh_bz", 64), Int("id2"), Int("id3"), NVar("g_tmbz", 32),
        NVar("dw_name", 64), Var("g_sptm", 64), Var("g_sn", 32), NVar("a_name", 32), Var("t_ph", 64),
        Var("t_scrq", 16), Text("g_xlh")}},
      // purchase return headers (prefix CT)
      {"jxc_thd", {Var("gl_djh", 16), Var("ghs_sn", 8), Var("ck_sn", 8), Var("th_thrq", 32),
        Num("th_yfje"), Num("th_sfje"), Num("th_hkje"), Var("u_sn", 8), NVar("th_note", 200),
        Int("th_status"), NVar("th_checker", 32), Var("th_chkrq", 16), Int("th_jsfs"), NVar("th_kmmc", 32),
        Var("th_fpno", 32), Num("th_fpje"), NVar("a_name", 32), Bit("th_qk")}},
      // purchase return lines
      {"jxc_thsp", {Var("gl_djh", 16), Var("g_sn", 32), Num("th_dj"), Num("th_sl"), Num("th_dzl"),
        NVar("th_bz", 64), Int("id2"), Num("th_je"), Num("th_tax"), Num("th_taxdj"), Num("th_taxje"),
        Num("th_zje"), Num("th_zsl"), NVar("dw_name", 64), Var("g_sptm", 64), Int("idck"),
        Var("gl_djh2", 16), NVar("a_name", 32), Var("t_ph", 64), Var("t_scrq", 16), Text("g_xlh")}},
      // sales order headers (prefix XD)
      {"jxc_xsd", {Var("gl_djh", 16), Var("kh_sn", 8), Var("ck_sn", 8), Var("ls_xsrq", 32), Num("ls_yfje"),
        Num("ls_sfje"), Var("u_sn", 8), NVar("ls_note", 200), NVar("a_name", 32), NVar("gl_djh2", 16),
        Num("ls_yhje"), Num("ls_hkje"), Int("ls_th"), Bit("ls_crk"), Bit("ls_qk"), Var("ls_fdmc", 50),
        Var("ls_hy", 50), Var("hy_sn", 8), Var("ls_ckrq", 16), Int("ls_status"), NVar("ls_checker", 32),
        Var("ls_chkrq", 16), Int("ls_jsfs"), NVar("ls_kmmc", 32), Var("ht_sn", 8), Int("ls_dhbz")}},
      // sales order lines
      {"jxc_xssp", {Var("gl_djh", 16), Var("g_sn", 32), Num("ls_dj"), Num("ls_sl"), Num("ls_je"),
        Num("ls_cbj"), Num("ls_zcb"), Num("ls_cbj2"), Num("ls_tax"), Num("ls_taxdj"), Num("ls_taxje"),
        Num("ls_lsj"), Num("ls_zje"), Num("ls_cksl"), Num("ls_qxsl"), NVar("a_name", 32), Num("ls_dzl"),
        NVar("ls_bz", 64), Int("id2"), Int("id3"), Num("ls_zhje"), Num("ls_dhdj"), Num("ls_zsl"),
        NVar("g_tmbz", 32), NVar("dw_name", 64), Var("g_sptm", 64), Num("g_zhxs"), Int("ls_dhbz"),
        NVar("t_zp", 16), Var("ghs_sn", 8), NVar("gl_djh2", 16), Var("t_ddh", 32), Var("t_yjrq", 16),
        Var("t_jhrq", 32), Var("t_ph", 64), Var("t_scrq", 16), NVar("ls_ygmc", 64), Text("g_xlh")}},
      // sales delivery headers (prefix XS), one row per sale; the posting reads them
      {"jxc_lsxsd", {Var("gl_djh", 16), Var("kh_sn", 8), Var("ck_sn", 8), Var("ls_xsrq", 32),
        Num("ls_yfje"), Num("ls_sfje"), Var("u_sn", 8), NVar("ls_note", 200), NVar("a_name", 32),
        NVar("gl_djh2", 16), Num("ls_yhje"), Num("ls_hkje"), Num("ls_dzl"), Int("ls_th"), Bit("ls_crk"),
        Bit("ls_qk"), Var("ls_fdmc", 32), Var("ls_hy", 32), Var("ls_ckrq", 16), Int("ls_dhbz"),
        Int("ls_status"), NVar("ls_checker", 32), Var("ls_chkrq", 16), Var("ls_zftype", 32),
        Var("ls_transactionid", 64), Int("ls_jsfs"), NVar("ls_kmmc", 32), Var("ht_sn", 8),
        Var("ls_fpno", 32), Num("ls_fpje"), Num("ls_yf"), Num("ls_bzf"), Var("ls_yffs", 16), Num("ls_lr"),
        Var("ls_zt", 8), Var("hy_sn", 8), Int("pos_xfcs"), Int("pos_sdjf"), Int("pos_zffs"), Num("pos_xj"),
        Num("pos_czk"), Num("pos_yhk"), Num("pos_djq"), Var("pos_rjid", 32), Var("hy_fdzt", 32),
        Var("hy_fd", 32)}},
      // sales delivery lines
      {"jxc_lsxssp", {Var("gl_djh", 16), Var("g_sn", 32), Num("ls_dj"), Num("ls_sl"), Num("ls_je"),
        Num("ls_cbj"), Num("ls_zcb"), Num("ls_cbj2"), Num("ls_tax"), Num("ls_taxdj"), Num("ls_taxje"),
        Num("ls_lsj"), Num("ls_zje"), Num("ls_cksl"), Num("ls_qxsl"), NVar("a_name", 32), Num("ls_dzl"),
        NVar("ls_bz", 64), Int("id2"), Int("id3"), Num("ls_zhje"), Num("ls_dhdj"), Num("ls_zsl"),
        NVar("g_tmbz", 32), NVar("dw_name", 64), Var("g_sptm", 64), Num("g_zhxs"), Int("ls_dhbz"),
        NVar("t_zp", 16), Var("ghs_sn", 8), NVar("gl_djh2", 16), Int("idck"), NVar("gl_djh3", 16),
        Var("t_ddh", 32), Var("t_yjrq", 16), Var("t_jhrq", 32), Var("t_ph", 64), Var("t_scrq", 16),
        NVar("ls_ygmc", 64), Text("g_xlh"), Num("ls_qrqk")}},
      // sales return headers (prefix XT)
      {"jxc_xsthd", {Var("gl_djh", 16), Var("kh_sn", 8), Var("ck_sn", 8), Var("th_xsrq", 32),
        Num("th_yfje"), Num("th_sfje"), Num("th_hkje"), Var("u_sn", 8), NVar("th_note", 200),
        Int("th_status"), NVar("th_checker", 32), Var("th_chkrq", 16), Int("th_jsfs"), NVar("th_kmmc", 32),
        Var("th_fpno", 32), Num("th_fpje"), NVar("a_name", 32), Bit("th_qk"), Var("th_zt", 32),
        Var("th_fdmc", 50), Num("th_lr"), Var("hy_sn", 8), Int("pos_zffs"), Num("pos_xj"), Num("pos_czk"),
        Num("pos_yhk"), Num("pos_djq"), Num("pos_yhje"), Int("pos_sdjf"), Var("pos_rjid", 50)}},
      // sales return lines
      {"jxc_xsthsp", {Var("gl_djh", 16), Var("g_sn", 32), Num("th_dj"), Num("th_cbj"), Num("th_zcb"),
        Num("th_sl"), Int("id2"), Num("th_je"), Num("th_tax"), Num("th_taxdj"), Num("th_taxje"),
        Num("th_zje"), Num("th_lsj"), NVar("a_name", 32), Num("th_dzl"), NVar("th_bz", 64), Num("th_zhje"),
        Num("th_zsl"), NVar("dw_name", 64), Var("g_sptm", 64), Num("g_zhxs"), Var("t_ph", 64),
        Var("t_scrq", 16), Int("idck"), NVar("gl_djh2", 16), Text("g_xlh")}},
      // sales exchange headers (prefix XH); no screen enters them, while the cancelling and printing
      // routines of the business core still handle them
      {"jxc_xshhd", {Var("gl_djh", 16), Var("kh_sn", 8), Var("ck_sn", 8), Var("ls_xsrq", 32),
        Num("ls_yfje"), Num("ls_sfje"), Var("u_sn", 8), NVar("ls_note", 200), NVar("a_name", 32),
        NVar("gl_djh2", 16), Num("ls_yhje"), Num("ls_yf"), Num("ls_bzf"), Var("ls_yffs", 16),
        Var("ls_fdmc", 50), Var("ls_ckrq", 16), Int("ls_status"), NVar("ls_checker", 32),
        Var("ls_chkrq", 16), Var("ls_zftype", 32), Var("ls_transactionid", 64), Int("ls_jsfs"),
        NVar("ls_kmmc", 32), Int("ls_dhbz")}},
      // sales exchange lines; no screen enters them
      {"jxc_xshhsp", {Var("gl_djh", 16), Var("g_sn", 32), Num("ls_dj"), Num("ls_dj2"), Num("ls_sl"),
        Num("ls_sl2"), Num("ls_je"), Num("ls_cbj"), Num("ls_zcb"), Num("ls_cbj2"), Num("ls_tax"),
        Num("ls_taxdj"), Num("ls_taxje"), Num("ls_lsj"), Num("ls_zje"), NVar("a_name", 32), Num("ls_dzl"),
        NVar("ls_bz", 64), Int("id2"), Int("id3"), Num("ls_zhje"), Num("ls_dhdj"), Int("ls_dhbz"),
        NVar("t_zp", 16), Var("ghs_sn", 8), NVar("gl_djh2", 16)}},
      // headers of a supplier document (supplier, warehouse, date, amounts due, paid and discounted); no
      // routine reads or writes them
      {"jxc_shdj", {Var("gl_djh", 16), Var("ghs_sn", 8), Var("ck_sn", 8), Var("sh_rq", 32), Num("sh_yfje"),
        Num("sh_sfje"), Num("sh_yhje"), Var("u_sn", 8), NVar("sh_note", 200), NVar("a_name", 32),
        NVar("gl_djh2", 16), Int("sh_th"), Var("sh_flag", 8), Int("sh_djzt"), NVar("sh_kmmc", 32)}},
      // lines of the supplier document of jxc_shdj; no routine reads or writes them
      {"jxc_shsp", {Var("gl_djh", 16), Var("g_sn", 32), Num("sh_dj"), Num("sh_sl"), Num("sh_zje"),
        Num("sh_dzl"), Num("sh_zhje"), NVar("a_name", 32), Var("t_ph", 64), Var("t_scrq", 16),
        NVar("gl_djh2", 16), Text("g_xlh")}},
      // held sales lines; no screen writes them, and the document numbering for the prefix XS also looks
      // at their numbers
      {"jxc_lsxssptemp", {Var("gl_djh", 16), Var("g_sn", 32), Num("ls_dj"), Num("ls_sl"), Num("ls_zje"),
        NVar("a_name", 32), Num("ls_dzl"), NVar("ls_bz", 64), Int("id2"), Int("id3"), Num("ls_zhje"),
        Num("ls_dhdj"), Int("ls_dhbz"), Var("ls_flag", 8), Var("ghs_sn", 8), Int("idck"),
        NVar("gl_djh2", 16), Var("ls_xsrq", 32), Var("t_ph", 64), Var("t_scrq", 16), Text("g_xlh")}},
      // documents that a check moved off a number they shared with another operator's document:
      // the number the operator saved under, the number it went to, the operator and the date of
      // the move; a later check of the old number tells the operator where his document went
      {"jxc_djh_moves", {Var("gl_djh", 16), Var("gl_newdjh", 16), NVar("a_name", 32), Var("m_rq", 16)}},
      // the numbers a settlement removed: per prefix and day the largest of them, so that
      // numbering hands out none of that day's serials up to it again
      {"jxc_djh_floor", {Var("gl_djh", 16)}},
  };
  return tables;
}

}  // namespace schema::detail
