// Administration and system tables: operators and roles, settings, company, log,
// skins, tips, reminders, labels, the report catalogue, import captions and contracts.
#include "db/schema_tables.h"

namespace schema::detail {

const std::vector<TableDef>& adminTables() {
  static const std::vector<TableDef> tables = {
      // operators who sign in (not the staff of jxc_user); a_pwd holds a salted hash
      // ("pbkdf2$iterations$salt$hash", about 80 characters), so it is wider than a password
      {"jxc_admin", {Var("a_sn", 8), NVar("a_name", 32), Var("r_sn", 8), Num("a_zreoje"), Bit("a_pos"),
        Var("a_pwd", 128), Bit("a_jy"), Int("a_jyt"), Var("a_dbsn", 8), Var("a_ip", 32), Var("a_time", 64),
        Var("a_fdmc", 64)}},
      // roles and their rights
      {"jxc_role", {Var("r_sn", 8), NVar("r_name", 32), Var("cggl", 64), Var("xsgl", 64), Var("scjg", 64),
        Var("scjh", 64), Var("kcgl", 64), Var("wlzk", 64), Var("tjgl", 64), Var("rcgl", 64),
        Var("qtcz", 64)}},
      // the settings row: exactly one row of 101 settings and its change stamp
      {"jxc_xtcs", {Int("cs_cgdj"), Int("cs_xsdj"), Bit("cs_xgdj"), Bit("cs_kc"), Bit("cs_ysdh"),
        Bit("cs_spbh"), Bit("cs_ct"), Bit("cs_xt"), Int("cs_cgyh"), Int("cs_xsyh"), Bit("cs_shdj"),
        Bit("cs_shtc"), Bit("cs_xjyh"), Int("cs_cbjs"), Int("cs_xsws"), Bit("cs_zjews"), Int("cs_jews"),
        Var("cs_ts", 64), NVar("cs_hbfh", 4), Bit("cs_posdj"), Bit("cs_tjcyjf"), Int("cs_posfkws"),
        Bit("cs_posblur"), Bit("cs_poshooktoday"), Bit("cs_barcode"), Bit("cs_barunique"),
        Bit("cs_zerocost"), Bit("cs_possk"), Int("cs_xsjgts"), Int("cs_djsh"), Bit("cs_employ"),
        Int("cs_employts"), Var("cs_employdate", 20), Bit("cs_wxzf"), Var("cs_mchid", 64),
        Var("cs_key", 64), Bit("cs_kp"), Bit("cs_hs"), Num("cs_tax"), Bit("cs_sms"), Bit("cs_hcj"),
        Bit("cs_sprk"), Bit("cs_spck"), Bit("cs_lsj"), Bit("cs_scjh"), Bit("cs_scrk"), Bit("cs_spcz"),
        Int("cs_dbdj"), Bit("cs_jhzk"), Num("cs_zdzk"), Bit("cs_ht"), Bit("cs_kddy"), Bit("cs_fzdw"),
        Int("cs_cgje"), Int("cs_xsje"), Bit("cs_activate"), Int("cs_activatets"), Int("cs_djrq"),
        Int("cs_dysx"), Bit("cs_cs001"), Bit("cs_cs002"), Bit("cs_cs003"), Int("cs_cs004"),
        Int("cs_cs005"), Int("cs_cs006"), Bit("cs_cs007"), Bit("cs_cs008"), Bit("cs_cs009"),
        Bit("cs_cs010"), Bit("cs_cs011"), Bit("cs_cs012"), Bit("cs_cs013"), Bit("cs_cs014"),
        Bit("cs_cs015"), Bit("cs_cs016"), Bit("cs_cs017"), Bit("cs_cs018"), Bit("cs_cs019"),
        Bit("cs_cs020"), Bit("cs_cs021"), Bit("cs_cs022"), Bit("cs_cs023"), Bit("cs_cs024"),
        Bit("cs_cs025"), Bit("cs_cs026"), Bit("cs_cs027"), Bit("cs_cs028"), Bit("cs_cs029"),
        Bit("cs_cs030"), Int("cs_cs031"), Int("cs_cs032"), Int("cs_cs033"), Bit("cs_bcqdy"),
        Bit("cs_djzddy"), Int("cs_djzddysl"), Bit("cs_tmzdsc"), Int("cs_tmscff"), Bit("cs_rgf"),
        Bit("cs_posrq"), Bit("cs_tx"), Bit("cs_mryt"),
        // the row's change stamp, new at each write of the row: a desk whose settings were read
        // under another stamp reads them again before it posts
        Var("cs_stamp", 40)}},
      // own company data shown in the main window title and printed on documents: one row
      {"jxc_company", {Var("c_sn", 8), NVar("c_name", 64), NVar("c_jc", 32), NVar("c_lxr", 32),
        NVar("c_tele", 32), NVar("c_address", 128), NVar("c_note", 200)}},
      // backup settings: one row when set; no seed row
      {"jxc_backup", {Bit("back_auto"), Int("back_sj"), Int("back_days"), NVar("back_path", 200),
        Bit("back_exit")}},
      // who is signed in to the set: one row per sign-in of a program, written at sign-in,
      // its heartbeat refreshed while the program runs, removed at sign-out; on_key tells the
      // program its own row
      {"jxc_online", {NVar("a_name", 32), NVar("on_machine", 64), Var("on_login", 32), Var("on_beat", 32),
        Var("on_key", 40)}},
      // operation log: one row per logged action
      {"jxc_log", {Var("log_time", 32), NVar("a_name", 32), NVar("log_note", 200)}},
      // skin per operator
      {"jxc_skin", {Var("skin_name", 64), NVar("a_name", 32)}},
      // tips of the day
      {"jxc_mryt", {NVar("mr_ts", 200), Var("mr_state", 1), Var("mr_rq", 32)}},
      // display switches of the start-up tips and reminders: one row
      {"jxc_txdisp", {Var("t_mryt", 1), Var("t_sjtx", 1)}},
      // reminders
      {"jxc_tx", {Var("tx_dx", 8), Int("tx_fs"), Var("tx_sj", 64), Text("tx_note"), Var("tx_tjsj", 32),
        NVar("a_name", 32), Int("tx_lb"), Var("g_sn", 32)}},
      // notes of the notepad
      {"jxc_bqjl", {Text("bq_txt"), Var("bq_flag", 8)}},
      // barcode label print list: goods and how many labels to print; purchase and sales screens add to
      // it
      {"jxc_tm", {Var("g_sn", 32), Num("tm_sl")}},
      // barcode label layout: one row of sizes and positions of the label's title, code and foot
      {"jxc_tmdy", {Int("tm_width"), Int("tm_height"), Int("tm_num"), Int("tm_padding"),
        Bit("tm_titledisp"), Var("tm_title", 64), Int("tm_titleleft"), Int("tm_titletop"),
        Int("tm_titlepadding"), Int("tm_titlealign"), Var("tm_code", 64), Int("tm_codeleft"),
        Int("tm_codetop"), Int("tm_codeheight"), Int("tm_codetype"), Bit("tm_codedisp"),
        Bit("tm_footdisp"), Var("tm_foot", 64), Int("tm_footleft"), Int("tm_foottop"),
        Int("tm_footpadding"), Int("tm_footalign")}},
      // single barcodes; the barcode label screen empties it
      {"jxc_txm", {Var("tm_code", 64)}},
      // report and print-template catalogue read by the report designer list
      {"jxc_bbgl", {Var("b_sn", 8), Int("b_lx"), NVar("b_lxmc", 8), NVar("b_name", 32), Var("b_file", 32)}},
      // captions of the columns that the master-data Excel imports can fill, per target table
      {"jxc_import", {Var("i_fieldid", 32), NVar("i_fieldname", 32), Var("i_tablename", 32)}},
      // e-mail settings: one row (server, password, address, flags)
      {"jxc_email", {NVar("e_smtp", 64), NVar("e_sqpwd", 64), NVar("e_email", 64), Int("e_lx"),
        Bit("e_fj1"), Bit("e_fj2"), Bit("e_fj3"), Bit("e_fj4"), Bit("e_fj5"), Bit("e_fj6"), Bit("e_fj7"),
        Bit("e_fj8"), Bit("e_fj9"), Bit("e_send"), Var("e_date", 16)}},
      // two name columns; no routine reads or writes it
      {"jxc_numeric", {NVar("nu_zd", 64), NVar("nu_biao", 64)}},
      // contracts with their attachment file; the business core links a contract to a partner and a
      // document and deletes it with its local file
      {"jxc_htgl", {Var("gl_djh", 16), Var("ht_sn", 8), Var("ht_rq", 32), NVar("ht_name", 64),
        Var("ht_jm", 32), Text("ht_note"), NVar("ht_path", 128), Var("ht_fujian", 32),
        NVar("ht_fjname", 64), Var("ht_type", 4), NVar("a_name", 32), Var("u_sn", 8), Var("ghs_sn", 8)}},
      // settings of a file server for contract attachments (address, user, password, port, folder); no
      // routine reads or writes it
      {"jxc_ftpcs", {Var("ftp_ip", 32), Var("ftp_user", 32), Var("ftp_pwd", 32), Var("ftp_port", 8),
        NVar("ftp_folder", 32)}},
      // customer contracts (code, date, name, file path); no routine reads or writes it
      {"jxc_khhtgl", {Var("ht_sn", 8), Var("ht_rq", 32), NVar("ht_name", 64), NVar("ht_path", 128),
        Var("ht_jm", 32), Var("u_sn", 8), Var("kh_sn", 8)}},
      // contact records with suppliers (date, text, handler, supplier); no routine reads or writes it
      {"jxc_ghslx", {Var("lx_rq", 32), Text("lx_note"), Var("u_sn", 8), Var("ghs_sn", 8)}},
      // contact records with customers (date, text, handler, customer); no routine reads or writes it
      {"jxc_khlx", {Var("lx_rq", 32), Text("lx_note"), Var("u_sn", 8), Var("kh_sn", 8)}},
      // work log of salesmen (date, text, staff code); no routine reads or writes it
      {"jxc_ywyrz", {Var("rz_rq", 32), Text("rz_note"), Var("u_sn", 8)}},
      // reminders about goods (mode, date, text, time, target, operator, goods); no routine reads or
      // writes it
      {"jxc_goodsremind", {Var("gr_mode", 1), Var("gr_date", 64), Text("gr_note"), Var("gr_time", 32),
        Var("gr_obj", 8), NVar("a_name", 32), Var("g_sn", 32)}},
  };
  return tables;
}

}  // namespace schema::detail
