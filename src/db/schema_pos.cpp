// Point-of-sale and member tables.
#include "db/schema_tables.h"

namespace schema::detail {

const std::vector<TableDef>& posTables() {
  static const std::vector<TableDef> tables = {
      // point-of-sale sale headers; no screen enters them
      {"jxc_posxsd", {Var("gl_djh", 16), Var("hy_sn", 8), Var("pos_xsrq", 32), Var("kh_sn", 8),
        Var("ck_sn", 8), Num("pos_yfje"), Num("pos_sfje"), Num("pos_mlje"), NVar("a_name", 32),
        Var("u_sn", 8), NVar("pos_note", 200), Int("pos_zffs"), Num("pos_xj"), Num("pos_czk"),
        Num("pos_yhk"), Num("pos_djq"), Num("pos_yhje"), Num("pos_yhzkje"), Num("pos_wxje"),
        Num("pos_zfbje"), Var("pos_zftype", 32), Var("pos_transactionid", 64), Var("pos_rjid", 50),
        Num("pos_bcjf"), Num("pos_jfye"), Num("pos_zlje"), Num("pos_zjf")}},
      // point-of-sale sale lines; no screen enters them
      {"jxc_posxssp", {Var("gl_djh", 16), Var("g_sn", 32), Num("pos_dj"), Num("pos_sl"), Num("pos_zje"),
        NVar("t_zp", 16), NVar("a_name", 32), Num("pos_dzl"), Num("pos_zhje"), Num("pos_cbj"),
        Num("pos_zcb"), Num("pos_lsj"), Num("pos_zsl"), NVar("g_tmbz", 32), NVar("dw_name", 64),
        Var("g_sptm", 64), Num("g_zhxs"), Var("t_scrq", 16), Var("t_ph", 64), Var("t_yxq", 16),
        Text("g_xlh"), Int("idck"), Var("gl_djh2", 16)}},
      // point-of-sale return headers; no screen enters them; the year-end settlement deletes old ones
      {"jxc_posthd", {Var("gl_djh", 16), Var("hy_sn", 8), Var("pos_xsrq", 32), Var("kh_sn", 8),
        Var("ck_sn", 8), Num("pos_yfje"), Num("pos_sfje"), Num("pos_mlje"), NVar("a_name", 32),
        Var("u_sn", 8), NVar("pos_note", 200), Int("pos_zffs"), Num("pos_xj"), Num("pos_czk"),
        Num("pos_yhk"), Num("pos_djq"), Num("pos_yhje"), Num("pos_yhzkje"), Num("pos_wxje"),
        Num("pos_zfbje"), Var("pos_zftype", 32), Var("pos_transactionid", 64), Var("pos_rjid", 50),
        Num("pos_bcjf"), Num("pos_jfye"), Num("pos_zlje"), Num("pos_zjf")}},
      // point-of-sale return lines; the document numbering for the prefix XT also looks at their numbers
      {"jxc_posthsp", {Var("gl_djh", 16), Var("g_sn", 32), Num("pos_dj"), Num("pos_xssl"), Num("pos_sl"),
        Num("pos_zje"), NVar("a_name", 32), Num("pos_dzl"), Num("pos_zhje"), Text("g_xlh")}},
      // registered point-of-sale terminals (number, name, unique key); no routine reads or writes it
      {"jxc_postable", {Var("posnumber", 16), NVar("posname", 32), Var("posunique", 32)}},
      // point-of-sale parameters: one row
      {"jxc_poscs", {Int("pos_qxjk"), Int("pos_jkzl"), Int("pos_kxjk"), Bit("pos_dkqx"), Int("pos_tmlx"),
        Var("pos_jzqz", 4), Var("pos_jsqz", 4), Int("pos_jews"), Int("pos_djws"), Int("pos_zlws")}},
      // point-of-sale ticket print settings: one row of switches and header and footer texts
      {"jxc_posprint", {Bit("pp_zjdy"), Bit("pp_dkqx"), Bit("pp_zdqz"), Int("pp_dyfs"), Int("pp_dyj"),
        Int("pp_kd"), NVar("pp_bt1", 64), NVar("pp_bt2", 64), NVar("pp_jz1", 64), NVar("pp_jz2", 64),
        Var("pp_khs", 2), Var("pp_fs", 4), Bit("pp_xfjf"), Bit("pp_fkfs"), Bit("pp_jedx"), Bit("pp_bzxx")}},
      // point-of-sale font size
      {"jxc_posfont", {Var("font_size", 32)}},
      // point-of-sale cash drawer port
      {"jxc_poskx", {Var("pos_com", 8)}},
      // point-of-sale function keys: function name and key code
      {"jxc_gnb", {NVar("gn_name", 32), Int("gn_jz")}},
      // point-of-sale shift hand-over records (period, operator, takings by payment kind); no routine
      // reads or writes it
      {"jxc_poshb", {Var("jb_begintime", 32), Var("jb_endtime", 32), NVar("a_name", 32), Num("jb_xjje"),
        Num("jb_czkje"), Num("jb_yhkje"), Num("jb_djqje"), Num("jb_wxje"), Num("jb_zfbje"), Num("jb_zlje"),
        Num("jb_mlje"), Num("jb_thje"), Num("jb_rkje"), Num("jb_ckje"), Num("jb_xsje"), Num("jb_xjje2"),
        Num("jb_yhkje2"), Num("jb_wxje2"), Num("jb_zfbje2"), Num("jb_zlje2"), Num("jb_xfje"),
        Num("jb_yjje"), Num("jb_sjje"), NVar("jb_note", 64)}},
      // hand-over records between two operators (time, the two names, amounts); no routine reads or
      // writes it
      {"jxc_jbgl", {Var("jb_time", 32), NVar("jb_curruser", 32), NVar("jb_nextuser", 32), Num("jb_jjzje"),
        Num("jb_bbskzje"), Num("jb_sjyyk"), Num("jb_xfyyk"), NVar("jb_note", 200)}},
      // hand-over records with takings by payment kind; no routine reads or writes it
      {"jxc_jbgl2", {Var("jb_begintime", 32), Var("jb_endtime", 32), NVar("a_name", 32), Num("jb_xjje"),
        Num("jb_czkje"), Num("jb_yhkje"), Num("jb_djqje"), Num("jb_xfje"), Num("jb_xjxf"), Num("jb_yhkxf"),
        Num("jb_djqxf")}},
      // daily closing headers (number, date, quantity, amount); no routine reads or writes it
      {"jxc_rjd", {Var("gl_djh", 16), Var("rj_rq", 32), Num("rj_sl"), Num("rj_je"), NVar("a_name", 32)}},
      // daily closing lines; no routine reads or writes it
      {"jxc_rjsp", {Var("gl_djh", 16), Var("rj_xsrq", 32), Var("g_sn", 32), Num("rj_sl"), Num("rj_je"),
        NVar("a_name", 32)}},
      // member classes (discount and points range)
      {"jxc_hyfl", {Var("hl_sn", 8), NVar("hl_name", 32), Num("hl_zk"), Num("hl_jfxx"), Num("hl_jfsx"),
        Bit("hl_pfsp")}},
      // member deposit offers
      {"jxc_hyyh", {Var("hh_sn", 8), NVar("hh_name", 32), Int("hh_zl"), Num("hh_yh1"), Num("hh_yh2"),
        Num("hh_yh3"), NVar("hh_zlname", 32), NVar("hh_note", 200)}},
      // member top-up gift rules; no routine reads or writes it
      {"jxc_hyczzs", {Var("hs_sn", 8), Int("hs_zsfs"), NVar("hs_txt", 32), Num("hs_myje"), Num("hs_czje"),
        Num("hs_zsje"), NVar("hs_note", 200)}},
      // names of the member fields that the user may define
      {"jxc_hyzdy", {Var("hz_sn", 8), NVar("hz_name", 16)}},
      // members: card, person, points and stored balance
      {"jxc_hyxx", {Var("hy_sn", 8), Var("hy_fsn", 8), Var("hy_bh", 32), NVar("hy_name", 32),
        Var("hy_jm", 32), Bit("hy_status"), Var("hl_sn", 8), Var("hh_sn", 8), Var("hy_mm", 16),
        Num("hy_jf"), Num("hy_zjf"), Num("hy_zhje"), Num("hy_ye"), Num("hy_zje"), Var("hy_jrrq", 16),
        Var("hy_dqrq", 16), Bit("hy_sj"), Bit("hy_qx"), Int("hy_cs"), Num("hy_syje"), Num("hy_xjsyje"),
        NVar("hy_note", 200), Var("hy_fd", 32), Var("hy_fdzt", 32), Var("hy_hyidkh", 32), Int("hy_glnl"),
        NVar("hy_sex", 2), Var("hy_sr", 16), Var("hy_tele", 32), Var("hy_mobile", 16), Var("hy_email", 64),
        NVar("hy_zjlx", 64), NVar("hy_zjhm", 64), NVar("hy_dwzy", 64), NVar("hy_address", 64),
        NVar("hy_qtxx", 64), Bit("hy_cg"), Bit("hy_chk")}},
      // prepaid service counts of members per goods; no routine reads or writes it
      {"jxc_hycs", {Var("hy_sn", 8), Var("g_sn", 32), Var("hc_rq", 32), Int("hc_cs"), Int("hc_sycs"),
        Bit("hc_sele"), Num("hc_je"), NVar("hc_note", 200), NVar("a_name", 32)}},
      // scratch copy of jxc_hycs; no routine reads or writes it
      {"jxc_hycstmp", {Var("hy_sn", 8), Var("g_sn", 32), Var("hc_rq", 32), Int("hc_cs"), Num("hc_je"),
        NVar("hc_note", 200), NVar("a_name", 32)}},
      // use records of prepaid service counts; no routine reads or writes it
      {"jxc_hycsjl", {Var("hy_sn", 8), Var("g_sn", 32), Var("hc_rq", 32), Int("hc_cs"), Num("hc_je"),
        Int("hc_zt"), Var("gl_djh", 16)}},
      // member account movements (prefix XF): top-ups, payments and bonuses
      {"jxc_hyxf", {Var("gl_djh", 16), Var("hy_sn", 8), Var("xf_rq", 32), Num("xf_je"), Num("xf_yhje"),
        Num("xf_xj"), Num("xf_czk"), Num("xf_xyk"), Num("xf_djq"), Num("xf_wxje"), Num("xf_zfbje"),
        Num("xf_zlje"), NVar("xf_note", 200), Var("xf_zt", 32), Var("xf_fdzt", 32), Var("xf_fd", 32),
        Var("xf_zsrq", 16), Int("hs_zsfs"), Num("hs_myje"), Num("hs_zsje"), Var("xf_id", 32),
        NVar("a_name", 32)}},
      // member grades (grade id, name, discount, points range); no routine reads or writes it
      {"jxc_hyjbxx", {Var("hj_sn", 8), Var("hj_jbid", 16), NVar("hj_jbmc", 32), Num("hj_zkl"),
        Num("hj_jfxx"), Num("hj_jfsx")}},
      // member sale headers; no routine reads or writes it
      {"jxc_hyxsd", {Var("gl_djh", 16), Var("hy_sn", 8), Var("hy_xsrq", 32), Num("hy_je"),
        NVar("a_name", 32), Var("u_sn", 8), NVar("hy_note", 200), Int("hy_zffs"), Num("hy_xj"),
        Num("hy_czk"), Num("hy_yhk"), Num("hy_djq"), Num("hy_zfje"), Num("hy_bcjf"), Num("hy_jfye"),
        Num("hy_zhje"), Num("hy_zjf")}},
      // member sale lines; no routine reads or writes it
      {"jxc_hyxssp", {Var("gl_djh", 16), Var("g_sn", 32), Num("hy_dj"), Num("hy_sl"), Num("hy_zje"),
        NVar("a_name", 32), Num("hy_dzl"), Num("hy_zhje"), Text("g_xlh")}},
      // member top-up records; no routine reads or writes it
      {"jxc_czxf", {Var("hy_sn", 8), Num("xf_je"), Var("hy_rq", 32), NVar("a_admin", 32),
        NVar("hy_bz", 64)}},
      // points settings: one row
      {"jxc_jfsz", {Int("jf_jfgz"), Num("jf_mfje"), Bit("jf_djjf"), Int("jf_jsrjf"), Int("jf_jsrjl"),
        Int("jf_dbjf"), Var("jf_dbrq1", 32), Var("jf_dbrq2", 32), Int("jf_srjflx"), Int("jf_srjfbs"),
        Int("jf_srjfts"), Bit("jf_yelj"), Bit("jf_hysk"), Bit("jf_qchy"), Bit("jf_xgxf"), Int("jf_hyr"),
        Var("jf_hyr1", 32), Var("jf_hyr2", 32), Var("jf_hyrmy1", 2), Var("jf_hyrmy2", 2), Num("jf_hyrzk"),
        Bit("jf_ick"), Int("jf_icktype")}},
      // points redemption records; no routine reads or writes it
      {"jxc_jfdh", {Var("hy_sn", 8), Num("jf_xfjf"), Var("jf_rq", 32), NVar("a_name", 32),
        NVar("jf_note", 200)}},
      // points-for-gift headers; no screen enters them; the document query reads them and the year-end
      // settlement deletes old ones
      {"jxc_dhd", {Var("gl_djh", 16), Var("hy_sn", 8), Var("dh_dhrq", 32), Num("dh_sl"), Num("dh_jf"),
        NVar("dh_note", 200), NVar("a_name", 32), Var("ck_sn", 8)}},
      // points-for-gift lines
      {"jxc_dhzp", {Var("gl_djh", 16), Var("g_sn", 32), Num("dh_zpjf"), Num("dh_sl"), Num("dh_jf"),
        Int("idck"), Var("gl_djh2", 16), NVar("a_name", 32)}},
      // gifts given to members; no routine reads or writes it
      {"jxc_hyzp", {Var("hy_sn", 8), Var("g_sn", 8), Num("hz_sl"), Var("hz_rq", 32), Num("hz_dhjf"),
        Num("hz_dhje"), NVar("a_name", 32)}},
      // discounts of goods per member class; no routine reads or writes it
      {"jxc_dxdz", {Var("g_sn", 32), Var("hl_sn", 8), Num("hl_dxzk")}},
      // scratch rows of goods prices per member class; no routine reads or writes it
      {"jxc_sptjtmp", {Var("hl_sn", 8), NVar("hl_name", 32), NVar("g_name", 128), Num("sp_sj"),
        Num("sp_dzll"), Num("sp_zk"), Var("sp_dxdz", 8), Num("sp_zzzk"), Var("sp_tjsp", 8), Num("sp_tj"),
        Num("sp_zzdj"), NVar("a_name", 32)}},
      // special-price notes per goods (goods, date, text); no routine reads or writes it
      {"jxc_sptjb", {Var("g_sn", 32), Var("tj_rq", 32), Var("tj_nr", 255), NVar("a_name", 32)}},
      // gift goods (code, name, quantity, points); no routine reads or writes it
      {"jxc_zpxx", {Var("zp_sn", 8), NVar("zp_name", 32), Var("zp_jm", 32), Num("zp_sl"), Num("zp_jf")}},
      // gift receipts; no routine reads or writes it
      {"jxc_zpjh", {Var("zp_sn", 8), Var("zp_jhrq", 32), Num("zp_sl"), NVar("zp_note", 200),
        NVar("a_name", 32)}},
      // gift issue headers; no routine reads or writes it
      {"jxc_zsd", {Var("gl_djh", 16), Var("gl_xsdjh", 16), Var("zp_zsrq", 32), Num("zp_sl"), Num("zp_zl"),
        NVar("zp_note", 200), NVar("a_name", 32)}},
      // gift issue lines; no routine reads or writes it
      {"jxc_zszp", {Var("gl_djh", 16), Var("zp_sn", 8), Num("zp_sl"), NVar("a_name", 32)}},
  };
  return tables;
}

}  // namespace schema::detail
