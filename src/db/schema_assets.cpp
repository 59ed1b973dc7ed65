// Fixed assets, text messages, online payments, delivery notes, repairs and stores.
#include "db/schema_tables.h"

namespace schema::detail {

const std::vector<TableDef>& assetsTables() {
  static const std::vector<TableDef> tables = {
      // fixed assets; no routine reads or writes it
      {"jxc_gdzc", {Var("zc_sn", 8), NVar("zc_bh", 32), NVar("zc_mc", 64), NVar("zc_ggxh", 32),
        NVar("zc_lx", 32), NVar("zc_ms", 200), NVar("zc_sccs", 64), NVar("zc_bm", 32), NVar("zc_cfdd", 64),
        NVar("zc_bgr", 32), NVar("zc_zt", 16), NVar("zc_syr", 32), Num("zc_zsl"), Num("zc_sl"),
        Num("zc_jcsl"), Num("zc_bfsl"), Num("zc_dj"), Num("zc_je"), NVar("zc_dw", 32), Num("zc_czlv"),
        Num("zc_czje"), NVar("zc_zjfs", 32), Var("zc_rq", 16), Var("zc_djrq", 16), Var("zc_syrq", 16),
        Var("zc_zjys", 2), NVar("zc_zjtxt", 16), NVar("zc_tm", 32), Int("zc_synx"), Int("zc_ns"),
        Int("zc_ys"), Num("zc_byjz"), Num("zc_ljzj"), Num("zc_byzj"), Bit("zc_bf"), NVar("zc_bz", 200),
        NVar("zc_note", 200), NVar("zc_fj", 32), NVar("zc_fjname", 128), NVar("u_name", 32),
        NVar("a_name", 32)}},
      // fixed asset scrapping records; no routine reads or writes it
      {"jxc_gdzcbf", {Var("gl_djh", 16), NVar("zc_bh", 32), Var("bf_rq", 16), NVar("bf_fs", 32),
        Num("bf_sl"), NVar("bf_yy", 200), NVar("bf_bz", 32), NVar("a_name", 32)}},
      // fixed asset change records (before and after values); no routine reads or writes it
      {"jxc_gdzcbg", {Var("gl_djh", 16), NVar("zc_bh", 32), Var("bg_rq", 16), NVar("bg_yy", 200),
        NVar("bg_qzt", 32), NVar("bg_hzt", 32), NVar("bg_qbgr", 32), NVar("bg_hbgr", 32),
        NVar("bg_qsyr", 32), NVar("bg_hsyr", 32), NVar("bg_qbm", 32), NVar("bg_hbm", 32), Num("bg_qje"),
        Num("bg_hje"), NVar("bg_qcfdd", 32), NVar("bg_hcfdd", 32), Num("bg_qsl"), Num("bg_hsl"),
        NVar("bg_qtxx", 200), NVar("bg_note", 200), NVar("bg_shr", 32), Int("bg_status"),
        NVar("a_name", 32)}},
      // fixed asset loan records; no routine reads or writes it
      {"jxc_gdzcjy", {Var("gl_djh", 16), NVar("zc_bh", 32), NVar("jy_cbm", 32), NVar("jy_cbgr", 32),
        NVar("jy_syr", 32), NVar("jy_bm", 32), Var("jy_rq", 32), Var("jy_nghrq", 32), Num("jy_sl"),
        Var("jy_ghrq", 32), NVar("jy_shr", 32), NVar("jy_note", 200), NVar("jy_bz", 200), NVar("jy_gh", 1),
        NVar("jy_ghtxt", 4), Int("jy_status"), NVar("a_name", 32)}},
      // fixed asset repair records; no routine reads or writes it
      {"jxc_gdzcwx", {Var("gl_djh", 16), NVar("zc_bh", 32), Var("wx_sxrq", 16), NVar("wx_gzms", 200),
        Var("wx_wxrq", 16), NVar("wx_xlms", 200), Num("wx_sl"), Num("wx_je"), NVar("wx_note", 200),
        NVar("wx_sqr", 32), NVar("wx_ztxt", 32), NVar("wx_zt", 1), NVar("a_name", 32)}},
      // fixed asset classes
      {"jxc_gdzclb", {Var("lb_sn", 8), NVar("lb_name", 32)}},
      // fixed asset parameters (departments, keepers, users, units, checkers) told apart by gs_flag
      {"jxc_gdzccs", {Var("gs_sn", 8), NVar("gs_name", 32), Var("gs_flag", 4)}},
      // scratch copy of fixed assets for an import; no routine reads or writes it
      {"jxc_gdzctmp", {NVar("zc_sn", 8), NVar("zc_bh", 32), NVar("zc_mc", 64), NVar("zc_ggxh", 32),
        NVar("zc_lx", 32), NVar("zc_ms", 200), NVar("zc_sccs", 64), NVar("zc_bm", 32), NVar("zc_cfdd", 64),
        NVar("zc_bgr", 32), NVar("zc_zt", 16), NVar("zc_syr", 32), Num("zc_zsl"), Num("zc_sl"),
        Num("zc_jcsl"), Num("zc_bfsl"), Num("zc_dj"), Num("zc_je"), NVar("zc_dw", 32), Num("zc_czlv"),
        Num("zc_czje"), NVar("zc_zjfs", 32), Var("zc_rq", 16), Var("zc_djrq", 16), Var("zc_syrq", 16),
        Var("zc_zjys", 2), NVar("zc_zjtxt", 16), Int("zc_synx"), NVar("zc_tm", 32), Bit("zc_bf"),
        NVar("zc_bz", 200), NVar("zc_note", 200), NVar("zc_fj", 32), NVar("zc_fjname", 128),
        NVar("zc_flag", 2), NVar("a_name", 32)}},
      // text messages sent (number, date, text, operator); no routine reads or writes it
      {"jxc_sms", {Var("gl_djh", 16), Var("sms_rq", 16), NVar("sms_note", 250), NVar("a_name", 32)}},
      // text messages to members; no routine reads or writes it
      {"jxc_smshy", {Var("gl_djh", 16), Var("hy_sn", 8), Var("hy_mobile", 16), Var("sms_rq", 32),
        NVar("sms_note", 250), NVar("a_name", 32)}},
      // text message service settings (signature, user, password, top-up and purchase texts); no routine
      // reads or writes it
      {"jxc_smscs", {Var("sms_sign", 32), Var("sms_user", 32), Var("sms_pwd", 32), NVar("sms_cznote", 250),
        NVar("sms_xfnote", 250)}},
      // records of online payments and refunds (trade numbers, amounts, result codes, times); no routine
      // reads or writes it
      {"jxc_wxfk", {Var("gl_djh", 16), Var("auth_code", 32), Var("out_trade_no", 32), Num("total_fee"),
        Num("refund_fee"), Var("mch_create_ip", 16), Var("service", 64), Var("out_refund_no", 32),
        Var("err_code", 32), NVar("err_msg", 32), Var("refund_id", 64), Var("trade_type", 32),
        Var("transaction_id", 64), Var("out_transaction_id", 64), Var("mch_id", 32), Var("time_end", 32),
        Var("wx_flag", 4), Var("wx_time", 32), NVar("a_name", 32)}},
      // express delivery notes (courier, date, weight, fee, sender and receiver); no screen enters them,
      // the year-end settlement deletes old ones
      {"jxc_kdd", {Var("kd_dh", 32), Var("kg_sn", 8), Var("kd_rq", 32), Num("kd_zl"), Num("kd_je"),
        NVar("kd_jjr", 32), NVar("kd_src", 32), NVar("kd_dwmc", 64), NVar("kd_address", 200),
        Var("kd_tele", 32), Var("kd_mobile", 32), Var("kd_zip", 8), NVar("kd_sjr", 32),
        NVar("kd_dest", 32), NVar("kd_dwmc2", 64), NVar("kd_address2", 200), Var("kd_tele2", 32),
        Var("kd_mobile2", 32), Var("kd_zip2", 8), NVar("kd_note", 200), Var("gl_djh", 16),
        NVar("a_name", 32)}},
      // courier companies
      {"jxc_kdgs", {Var("kg_sn", 8), NVar("kg_name", 64)}},
      // repair service parameters; no routine reads or writes it
      {"jxc_wxcs", {Var("cs_sn", 8), NVar("cs_name", 200), Var("cs_flag", 1)}},
      // repair order lines; no screen enters them; the year-end settlement deletes old ones
      {"jxc_wxsp", {Var("gl_djh", 16), Var("g_sn", 32), Num("wx_dj"), Num("wx_sl"), Num("wx_zje"),
        Num("wx_gs"), Num("wx_gsf"), Num("wx_zgsf"), Int("wx_pj"), NVar("wx_pjtxt", 8),
        NVar("wx_xmmc", 32), NVar("wx_bz", 64), Num("wx_dzl"), Num("wx_zhje"), Text("g_xlh"),
        NVar("a_name", 32), Int("idck"), NVar("gl_djh2", 16)}},
      // repair order headers (customer, item, fault, costs, state); no screen enters them, the year-end
      // settlement deletes old ones
      {"jxc_wxd", {Var("gl_djh", 16), NVar("wx_khmc", 64), NVar("wx_lxr", 32), Var("wx_tele", 32),
        NVar("wx_address", 64), NVar("wx_spmc", 64), NVar("wx_ggxh", 64), NVar("wx_dw", 16),
        NVar("wx_color", 16), Var("wx_wxrq", 32), NVar("wx_bxlx", 8), NVar("wx_wxlx", 8),
        NVar("wx_bcxx", 64), NVar("wx_cppz", 200), NVar("wx_sjfj", 200), NVar("wx_gzms", 200),
        NVar("wx_wxqk", 200), NVar("wx_zt", 8), NVar("wx_qz", 4), NVar("wx_bxqx", 8), Int("wx_wxcs"),
        Num("wx_pjfy"), Num("wx_wxfy"), Num("wx_hjfy"), Var("wx_gmrq", 32), NVar("wx_gdlx", 8),
        NVar("wx_wxry", 16), NVar("wx_note", 200), Var("wx_qjrq", 32), Var("wx_kmmc", 32), Int("wx_jsfs"),
        Num("wx_sfje"), Int("wx_status"), NVar("wx_checker", 32), Var("wx_chkrq", 16), NVar("wx_bxdh", 32),
        NVar("wx_jszt", 32), NVar("wx_jsrq", 16), NVar("wx_wxrdh", 16), NVar("wx_clmc", 64),
        Num("wx_clje"), Num("wx_gssl"), Num("wx_gsje"), NVar("wx_cph", 16), NVar("wx_cx", 32),
        NVar("wx_cjh", 32), NVar("wx_fdjh", 32), NVar("wx_xslc", 16), NVar("gl_djh2", 16), Var("ck_sn", 8),
        Var("kh_sn", 8), Var("u_sn", 32), NVar("a_name", 32)}},
      // own stores (code, name, date)
      {"jxc_fd", {Var("fd_sn", 8), Var("fd_name", 64), Var("fd_dcrq", 32)}},
      // stores with contact data; no routine reads or writes it
      {"jxc_lsfdxx", {Var("fd_sn", 8), Var("fd_name", 64), Var("fd_lxr", 32), Var("fd_tele", 32),
        Var("fd_address", 128), NVar("fd_note", 200)}},
  };
  return tables;
}

}  // namespace schema::detail
