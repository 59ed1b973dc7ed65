// Production, processing and outsourcing documents.
#include "db/schema_tables.h"

namespace schema::detail {

const std::vector<TableDef>& productionTables() {
  static const std::vector<TableDef> tables = {
      // processing order headers (prefix JG): goods made in house from materials
      {"jxc_scjgd", {Var("gl_djh", 16), Var("ck_sn", 8), Var("de_sn", 8), Var("jg_scrq", 32),
        NVar("jg_note", 200), Int("jg_status"), NVar("jg_checker", 32), Var("jg_chkrq", 16),
        Var("u_sn", 8), NVar("a_name", 32)}},
      // processing order product lines
      {"jxc_scjgdlb", {Var("gl_djh", 16), Var("g_sn", 32), Num("jg_sl"), Num("jg_rksl"), Num("jg_bfsl"),
        Num("jg_cb"), Num("jg_zcb"), Num("jg_rgf"), Num("jg_zrgf"), Int("id2"), Var("jg_zzdh", 32),
        NVar("jg_bz", 64), Var("pl_flag", 1), NVar("a_name", 32)}},
      // processing order material lines: one row per material of a product line
      {"jxc_scjgdpl", {Var("gl_djh", 16), Var("g_sn", 32), Var("pl_gsn", 32), Num("pl_sl"), Num("pl_dj"),
        Num("pl_cb"), Num("pl_zsl"), Num("pl_zcb"), Num("jg_rksl"), NVar("pl_wh", 255),
        NVar("pl_note", 200), Int("id2"), Var("pl_flag", 1), Var("ck_sn", 8), Int("idck"),
        Var("gl_djh2", 16), NVar("a_name", 32)}},
      // processing order headers with a state jg_zt (0 shown as "未审核", otherwise "已审核"); no routine
      // writes them
      {"jxc_scjgdwsh", {Var("gl_djh", 16), Var("ck_sn", 8), Var("de_sn", 8), Var("jg_scrq", 32),
        NVar("jg_note", 200), Var("u_sn", 8), NVar("a_name", 32), Int("jg_zt")}},
      // product lines of jxc_scjgdwsh; no routine writes them
      {"jxc_scjgdwshlb", {Var("gl_djh", 16), Var("g_sn", 32), Num("jg_sl"), Num("jg_bfsl"), Num("jg_cb"),
        Num("jg_zcb"), Var("pl_flag", 1), NVar("a_name", 32)}},
      // production receipt headers (prefix SC) and production return headers (prefix ST), told apart by
      // sc_flag: 1 a receipt, -1 a return
      {"jxc_scrkd", {Var("gl_djh", 16), Var("ghs_sn", 8), Var("de_sn", 8), Var("ck_sn", 8),
        Var("sc_rq", 16), Int("sc_flag"), Num("sc_yfje"), Num("sc_sfje"), Int("sc_status"),
        NVar("sc_checker", 32), Var("sc_chkrq", 16), Var("u_sn", 8), NVar("sc_note", 200),
        NVar("a_name", 32), Var("sc_sn2", 16), Num("sc_yhje")}},
      // production receipt and return lines; sc_flag as on the header
      {"jxc_scrksp", {Var("gl_djh", 16), Num("sc_dj"), Num("sc_sl"), Num("sc_zje"), Int("sc_flag"),
        NVar("sc_bz", 64), Var("g_sn", 32), NVar("a_name", 32), Var("t_ph", 64), Var("t_scrq", 16),
        Int("idck"), Var("gl_djh2", 16), Text("g_xlh")}},
      // production receipt headers of an unchecked state; no routine reads or writes them
      {"jxc_scrkdwsh", {Var("gl_djh", 16), Var("ghs_sn", 8), Var("de_sn", 8), Var("ck_sn", 8),
        Var("sc_rq", 16), Int("sc_flag"), Num("sc_yfje"), Num("sc_sfje"), Var("u_sn", 8),
        NVar("sc_note", 200), NVar("a_name", 32), Var("sc_sn2", 16), Num("sc_yhje"), Int("sc_zt")}},
      // lines of jxc_scrkdwsh; no routine reads or writes them
      {"jxc_scrkspwsh", {Var("gl_djh", 16), Num("sc_dj"), Num("sc_sl"), Num("sc_zje"), Int("sc_flag"),
        Var("g_sn", 32), NVar("a_name", 32), Var("t_ph", 64), Var("t_scrq", 16), Text("g_xlh")}},
      // processing receipt headers; no routine reads or writes them
      {"jxc_jgrkd", {Var("gl_djh", 16), Var("ghs_sn", 8), Var("de_sn", 8), Var("ck_sn", 8),
        Var("sc_rq", 16), Num("sc_zsl"), Int("sc_flag"), Num("sc_yfje"), Num("sc_sfje"), Int("sc_status"),
        NVar("sc_checker", 32), Var("sc_chkrq", 16), Var("u_sn", 8), NVar("sc_note", 200),
        NVar("a_name", 32), Var("sc_sn2", 16), Num("sc_yhje")}},
      // processing receipt lines; no screen writes them; the cancelling and stock routines read them
      {"jxc_jgrksp", {Var("gl_djh", 16), Num("sc_dj"), Num("sc_sl"), Num("sc_zje"), Int("sc_flag"),
        Var("g_sn", 32), NVar("a_name", 32), NVar("gl_djh2", 16), Int("id2"), Var("t_ph", 64),
        Var("t_scrq", 16), Text("g_xlh")}},
      // department material issue headers (prefix LY) and department return headers (prefix LT), told
      // apart by ly_flag: 1 an issue, -1 a return
      {"jxc_bmlyd", {Var("gl_djh", 16), Var("ck_sn", 8), Var("de_sn", 8), Var("ly_rq", 32), Num("ly_zje"),
        Int("ly_status"), NVar("ly_checker", 32), Var("ly_chkrq", 16), Var("u_sn", 8),
        NVar("ly_note", 200), Int("ly_flag"), NVar("a_name", 32)}},
      // department issue and return lines; ly_flag as on the header
      {"jxc_bmlysp", {Var("gl_djh", 16), Var("g_sn", 32), Num("ly_sl"), Num("ly_hhsl"), Num("ly_qxsl"),
        Num("ly_dj"), Num("ly_zje"), Int("ly_flag"), Int("id2"), Int("idck"), NVar("gl_djh2", 16),
        Num("ly_zsl"), Num("g_zhxs"), NVar("g_tmbz", 32), NVar("dw_name", 64), Var("g_sptm", 64),
        NVar("a_name", 32), Var("t_ph", 64), Var("t_scrq", 16), Text("g_xlh")}},
      // production plan headers (prefix PL)
      {"jxc_plan", {Var("gl_djh", 16), NVar("jg_ddh", 64), Var("jg_ddbh", 32), Var("jg_khbh", 32),
        Var("jg_jhrq", 16), Var("jg_rq", 16), NVar("jg_note", 200), Text("jg_jsyq"), Int("jg_status"),
        NVar("jg_checker", 32), Var("jg_chkrq", 16), Var("kh_sn", 8), Var("de_sn", 8), Var("u_sn", 8),
        NVar("a_name", 32)}},
      // production plan product lines
      {"jxc_planlb", {Var("gl_djh", 16), Var("g_sn", 32), Num("jg_sl"), Num("jg_scsl"), Num("g_tsjf"),
        Num("jg_cb"), Num("jg_zcb"), Int("id2"), NVar("a_name", 32)}},
      // production plan material lines: the materials the plan needs
      {"jxc_planpl", {Var("gl_djh", 16), Var("g_sn", 32), Var("pl_gsn", 32), Num("pl_sl"), Num("pl_dj"),
        Num("pl_cb"), Num("pl_zsl"), Num("pl_jgzsl"), Num("pl_zcb"), NVar("pl_note", 200), Var("ck_sn", 8),
        NVar("a_name", 32)}},
      // scheduling rows of production plan products (required and delivery dates, sort order, flags); no
      // screen writes them, the year-end settlement deletes old ones
      {"jxc_planpd", {Var("gl_djh", 16), Var("g_sn", 32), Var("jg_ddbh", 32), Var("plan_yqrq", 16),
        Var("plan_jhrq", 16), Int("plan_sort"), NVar("plan_note", 200), Var("plan_up", 4),
        Var("plan_down", 4), Int("plan_flag"), Int("id2"), NVar("a_name", 32)}},
      // outsourcing order headers (prefix WF): one product per order, made by an outside processor from
      // the materials of its lines
      {"jxc_wfjgd", {Var("gl_djh", 16), Var("g_sn", 32), Var("ghs_sn", 8), Var("de_sn", 8),
        Var("ck_sn", 8), Var("wf_fdrq", 32), Var("wf_wcrq", 16), Num("wf_sl"), Num("wf_cb"), Num("wf_zcb"),
        Num("wf_dj"), Num("wf_yfje"), Num("wf_sfje"), Num("wf_shsl"), Num("wf_thsl"), Int("wf_status"),
        NVar("wf_checker", 32), Var("wf_chkrq", 16), Var("wf_flag", 1), Int("id2"), NVar("wf_bz", 64),
        NVar("wf_note", 200), Var("wf_zzdh", 32), Var("u_sn", 8), Var("wf_pl", 1), NVar("a_name", 32)}},
      // outsourcing order material lines
      {"jxc_wfjgdpl", {Var("gl_djh", 16), Var("g_sn", 32), Var("pl_gsn", 32), Num("pl_sl"), Num("pl_dj"),
        Num("pl_cb"), Num("pl_zsl"), Num("pl_zcb"), NVar("pl_wh", 255), NVar("pl_note", 200),
        Var("ck_sn", 8), Int("idck"), Var("gl_djh2", 16), NVar("a_name", 32)}},
      // outsourcing receipt headers (prefix WS): finished products received from the processor, one
      // product per receipt
      {"jxc_wfshd", {Var("gl_djh", 16), Var("g_sn", 32), Var("ck_sn", 8), Var("ws_shrq", 32), Num("ws_sl"),
        Num("ws_dj"), Num("ws_bfsl"), Num("ws_yfje"), Num("ws_sfje"), Num("ws_cb"), Num("ws_zcb"),
        NVar("ws_bz", 64), NVar("ws_note", 200), Int("ws_status"), NVar("ws_checker", 32),
        Var("ws_chkrq", 16), NVar("ws_kmmc", 32), Int("ws_shbz"), Int("id2"), Var("ghs_sn", 8),
        Var("u_sn", 8), NVar("a_name", 32), NVar("gl_djh2", 16)}},
      // outsourcing material adjustment headers (prefix WT); no screen enters them
      {"jxc_wftzd", {Var("gl_djh", 16), Var("ck_sn", 8), Var("ghs_sn", 8), Var("wt_rq", 32),
        NVar("wt_note", 200), Int("wt_status"), NVar("wt_checker", 32), Var("wt_chkrq", 16),
        Var("u_sn", 8), NVar("a_name", 32)}},
      // outsourcing material adjustment lines
      {"jxc_wftzdpl", {Var("gl_djh", 16), Var("g_sn", 32), Var("pl_gsn", 32), Num("pl_sl"), Num("pl_dj"),
        Num("pl_cb"), Num("pl_zsl"), Num("pl_zcb"), NVar("pl_note", 200), Var("ck_sn", 8),
        NVar("a_name", 32), Int("idck"), NVar("gl_djh2", 16)}},
      // links between outsourcing receipts and outsourcing orders (goods, the two numbers, line id,
      // quantity); the cancelling routines delete rows from it
      {"jxc_wfshlist", {Var("g_sn", 32), Var("gl_djh", 64), Var("gl_djh2", 64), Int("id2"), Num("t_sl")}},
  };
  return tables;
}

}  // namespace schema::detail
