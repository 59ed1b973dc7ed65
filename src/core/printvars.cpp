#include "core/printvars.h"

#include <QHash>

#include "core/balances.h"
#include "core/corehelpers.h"
#include "core/formats.h"
#include "core/loginstate.h"
#include "core/printcommon.h"
#include "core/rounding.h"
#include "db/datamodule.h"
#include "platform/report/report.h"

using print_detail::computedNumberText;
using print_detail::RecordText;
using platform::report::Report;

namespace {

struct KindInfo {
  QString headerTable;
  bool clears = false;
  QStringList variables;
};

const QStringList kCompany5 = {"comName", "comTele", "comLxr", "comNote", "comAddress"};
const QStringList kCompany3 = {"comName", "comTele", "comAddress"};
const QStringList kSupplier = {"ghsName", "ghsLxr", "ghsTele", "ghsAddress"};
const QStringList kCustomer4 = {"khName", "khLxr", "khTele", "khAddress"};

const QHash<QString, KindInfo>& kinds() {
  static const QHash<QString, KindInfo> table = {
      {"cgjh",
       {"jxc_jhd", true,
        kCompany5 + QStringList{"ckName", "jhDate", "jhRq", "uName", "Kmmc", "Note", "gldjh2", "yunfei", "baozfei",
                                "fpno", "checker", "chkrq", "xxyh", "xxyf", "xxsf", "aName"} +
            kSupplier + QStringList{"yf", "sf"}}},
      {"cgth",
       {"jxc_thd", true,
        kCompany5 + QStringList{"ckName", "jhDate", "uName", "Kmmc", "Note", "checker", "chkrq"} + kSupplier +
            QStringList{"yf", "sf"}}},
      {"cgd",
       {"jxc_cgd", true,
        kCompany5 +
            QStringList{"ckName", "jhDate", "uName", "uTele", "Kmmc", "Note", "checker", "chkrq", "xxyf", "xxsf",
                        "aName", "gldjh2", "ghsBh"} +
            kSupplier + QStringList{"yf", "sf"}}},
      {"spxs",
       {"jxc_lsxsd", true,
        kCompany5 +
            QStringList{"ckName", "jhDate", "Note", "gldjh2", "yunfei", "baozfei", "fpno", "checker", "chkrq", "ddh",
                        "uName", "Kmmc", "xxyh", "xxyf", "xxsf", "aName", "khqk", "ljqkje"} +
            kCustomer4 + QStringList{"khNote", "yf", "yf2", "sf"}}},
      {"xsth",
       {"jxc_xsthd", true,
        kCompany5 + QStringList{"ckName", "jhDate", "Note", "uName", "Kmmc", "checker", "chkrq", "khqk", "ljqkje"} +
            kCustomer4 + QStringList{"yf", "sf"}}},
      {"xshh",
       {"jxc_xshhd", true,
        kCompany5 +
            QStringList{"ckName", "jhDate", "Note", "gldjh2", "uName", "checker", "chkrq", "xxyf", "xxsf", "aName",
                        "khqk", "ljqkje"} +
            kCustomer4 + QStringList{"khNote", "yf", "sf"}}},
      {"spdd",
       {"jxc_xsd", true,
        kCompany5 +
            QStringList{"ckName", "jhDate", "Note", "checker", "chkrq", "uName", "Kmmc", "xxyf", "xxsf", "aName",
                        "gldjh2", "khqk", "ljqkje"} +
            kCustomer4 + QStringList{"khNote", "yf", "sf"}}},
      {"kcdb", {"jxc_kcdbd", false, QStringList{"yf", "jhDate", "uName", "ckOut", "ckIn", "Note"} + kCompany5}},
      {"kcpd", {"jxc_kcpd", false, QStringList{"ckName", "jhDate", "Note"} + kCompany5}},
      {"spbs", {"jxc_bsd", false, QStringList{"title", "jhDate", "aName", "ckName", "uName", "dNote"} + kCompany5}},
      {"spby", {"jxc_byd", false, QStringList{"title", "jhDate", "aName", "ckName", "uName", "dNote"} + kCompany5}},
      {"spcf",
       {"jxc_cfd", false,
        kCompany5 + QStringList{"jhDate", "aName", "ckName", "uName", "gName", "gSn", "dwName", "ggName",
                                "colorName", "cfCbj", "cfSl", "cfZje", "cfNote"}}},
      {"spkb",
       {"jxc_kbd", false,
        kCompany5 + QStringList{"jhDate", "aName", "ckName", "uName", "gName", "gSn", "dwName", "ggName",
                                "colorName", "cfCbj", "cfSl", "cfZje", "cfNote"}}},
      {"khjh",
       {"jxc_khjh", true, kCompany5 + QStringList{"djName", "ckName", "jhDate", "Note", "uName"} + kCustomer4}},
      {"JG",
       {"jxc_scjgd", false,
        kCompany3 + QStringList{"ckName", "uName", "jhDate", "deName", "Note", "zsl", "zcb", "bfsl"}}},
      {"SC",
       {"jxc_scrkd", false,
        kCompany3 + QStringList{"ckName", "uName", "jhDate", "deName", "checker", "chkrq", "Note"}}},
      {"LY",
       {"jxc_bmlyd", false,
        kCompany5 + QStringList{"ckName", "uName", "jhDate", "deName", "checker", "chkrq", "Note", "chker"}}},
      {"WF",
       {"jxc_wfjgd", false,
        QStringList{"gldjh", "uName", "jhDate", "de_name", "Note", "zsl", "zfy"} + kSupplier + kCompany5}},
      {"WS",
       {"jxc_wfshd", false,
        QStringList{"gldjh", "uName", "de_name", "ckName", "Note", "jhDate"} + kSupplier + kCompany5}},
      {"WT", {"jxc_wftzd", false, QStringList{"gldjh", "uName", "jhDate", "ckName", "Note"} + kSupplier + kCompany5}},
      {"plan",
       {"jxc_plan", false, kCompany3 + QStringList{"uName", "jhDate", "tJhrq", "tNote", "tDdh", "zsl", "zcb"}}},
  };
  return table;
}

// Sets the variables of one print, in order.
class Printer {
 public:
  Printer(Report& report, const QString& number) : r_(report), number_(number) {}

  void set(const QString& name, const QString& value) { r_.setVariable(name, value); }

  void company(bool all) { setCompanyPrintVariables(r_, all); }

  // The supplier row of a code: ghsName, ghsLxr, ghsTele, ghsAddress (ghsBh: also its code).
  void supplier(const QString& supplierSn, bool withCode = false) {
    const RecordText g = RecordText::read("select * from jxc_ghsxx where ghs_sn=? order by id", {supplierSn});
    if (withCode) set("ghsBh", g["ghs_sn"]);
    set("ghsName", g["ghs_name"]);
    set("ghsLxr", g["ghs_lxr"]);
    set("ghsTele", g["ghs_tele"]);
    set("ghsAddress", g["ghs_address"]);
  }

  // The customer row of a code: khName, khLxr, khTele, khAddress and optionally khNote.
  void customer(const QString& customerSn, bool withNote) {
    const RecordText k = RecordText::read("select * from jxc_khxx where kh_sn=? order by id", {customerSn});
    set("khName", k["kh_name"]);
    set("khLxr", k["kh_lxr"]);
    set("khTele", k["kh_tele"]);
    set("khAddress", k["kh_address"]);
    if (withNote) set("khNote", k["kh_note"]);
  }

  // The customer's receivable balance without (khqk) and with (ljqkje) the document.  An
  // unchecked document booked to the receivable has not moved the ledger yet: its effect is
  // added.  A checked one has: its effect is taken out again.  Settled in full, or an order,
  // both are the current balance.
  void balances(const QString& customerSn, const QString& status, const QString& mode, const QString& payable,
                const QString& received) {
    const QString balance = partnerLatestBalance(customerSn, "kh");
    const double p = core_detail::toNumber(payable);
    const double r = core_detail::toNumber(received);
    QString khqk = balance;
    QString ljqkje = balance;
    if (status == "0" && mode == "1") ljqkje = computedNumberText(core_detail::toNumber(balance) + p - r);
    if (status == "1" && mode == "1") {
      const QString again = partnerLatestBalance(customerSn, "kh");
      khqk = computedNumberText(core_detail::toNumber(again) - p + r);
    }
    set("khqk", khqk);
    set("ljqkje", ljqkje);
  }

  const QString& number() const { return number_; }

 private:
  Report& r_;
  QString number_;
};

// A number written with two decimals and no digit before the point below one (".50",
// "12.35", "-.50").
QString twoDecimalsNoLeadingZero(double value) {
  const double v = roundTo(value, 2);
  QString s = QString::number(qAbs(v), 'f', 2);
  if (s.startsWith(QStringLiteral("0."))) s.remove(0, 1);
  return v < 0 ? QStringLiteral("-") + s : s;
}

QString capitals(const QString& amountText) { return amountInCapitals(amountText); }

// Joins of the header table to the names of its warehouse and staff member.
QString headerWithNames(const QString& table) {
  return "select a.*,b.ck_name,c.u_name from " + table +
         " a left join jxc_ckxx b on a.ck_sn=b.ck_sn left join jxc_user c on a.u_sn=c.u_sn where a.gl_djh=? "
         "order by a.id";
}

QString headerWithDept(const QString& table) {
  return "select a.*,b.ck_name,c.de_name,d.u_name from " + table +
         " a left join jxc_ckxx b on a.ck_sn=b.ck_sn left join jxc_dept c on a.de_sn=c.de_sn "
         "left join jxc_user d on a.u_sn=d.u_sn where a.gl_djh=? order by a.id";
}

bool purchaseReceipt(Printer& p) {
  p.company(true);
  const RecordText h = RecordText::read(headerWithNames("jxc_jhd"), {p.number()});
  p.set("ckName", h["ck_name"]);
  p.set("jhDate", h["j_jhrq"]);
  p.set("jhRq", h["j_dhdid"]);
  p.set("uName", h["u_name"]);
  p.set("Kmmc", h["j_kmmc"]);
  p.set("Note", h["j_note"]);
  p.set("gldjh2", h["gl_djh2"]);
  p.set("yunfei", h["j_yf"]);
  p.set("baozfei", h["j_bzf"]);
  p.set("fpno", h["j_fpno"]);
  p.set("checker", h["j_checker"]);
  p.set("chkrq", h["j_chkrq"]);
  p.set("xxyh", h["j_yhje"]);
  p.set("xxyf", h["j_yfje"]);
  p.set("xxsf", h["j_sfje"]);
  p.set("aName", h["a_name"]);
  p.supplier(h["ghs_sn"]);
  p.set("yf", capitals(h["j_yfje"]));
  p.set("sf", capitals(h["j_sfje"]));
  return h.found();
}

bool purchaseReturn(Printer& p) {
  p.company(true);
  const RecordText h = RecordText::read(headerWithNames("jxc_thd"), {p.number()});
  p.set("ckName", h["ck_name"]);
  p.set("jhDate", h["th_thrq"]);
  p.set("uName", h["u_name"]);
  p.set("Kmmc", h["th_kmmc"]);
  p.set("Note", h["th_note"]);
  p.set("checker", h["th_checker"]);
  p.set("chkrq", h["th_chkrq"]);
  p.supplier(h["ghs_sn"]);
  p.set("yf", capitals(h["th_yfje"]));
  p.set("sf", capitals(h["th_sfje"]));
  return h.found();
}

bool purchaseOrder(Printer& p) {
  p.company(true);
  const RecordText h = RecordText::read(
      "select a.*,b.ck_name,c.u_name,c.u_tele from jxc_cgd a left join jxc_ckxx b on a.ck_sn=b.ck_sn "
      "left join jxc_user c on a.u_sn=c.u_sn where a.gl_djh=? order by a.id",
      {p.number()});
  p.set("ckName", h["ck_name"]);
  p.set("jhDate", h["j_jhrq"]);
  p.set("uName", h["u_name"]);
  p.set("uTele", h["u_tele"]);
  p.set("Kmmc", h["j_kmmc"]);
  p.set("Note", h["j_note"]);
  p.set("checker", h["j_checker"]);
  p.set("chkrq", h["j_chkrq"]);
  p.set("xxyf", h["j_yfje"]);
  p.set("xxsf", h["j_sfje"]);
  p.set("aName", h["a_name"]);
  p.set("gldjh2", h["gl_djh2"]);
  p.supplier(h["ghs_sn"], true);
  p.set("yf", capitals(h["j_yfje"]));
  p.set("sf", capitals(h["j_sfje"]));
  return h.found();
}

bool salesDelivery(Printer& p) {
  p.company(true);
  QString total = dm().queryScalar("select sum(ls_je) as je from jxc_lsxssp where gl_djh=?", {p.number()});
  if (total.isEmpty()) total = "0";
  const RecordText h = RecordText::read(headerWithNames("jxc_lsxsd"), {p.number()});
  p.set("ckName", h["ck_name"]);
  p.set("jhDate", h["ls_xsrq"]);
  p.set("Note", h["ls_note"]);
  p.set("gldjh2", h["gl_djh2"]);
  p.set("yunfei", h["ls_yf"]);
  p.set("baozfei", h["ls_bzf"]);
  p.set("fpno", h["ls_fpno"]);
  p.set("checker", h["ls_checker"]);
  p.set("chkrq", h["ls_chkrq"]);
  p.set("ddh", h["ls_fdmc"]);
  p.set("uName", h["u_name"]);
  p.set("Kmmc", h["ls_kmmc"]);
  p.set("xxyh", h["ls_yhje"]);
  p.set("xxyf", h["ls_yfje"]);
  p.set("xxsf", h["ls_sfje"]);
  p.set("aName", h["a_name"]);
  p.balances(h["kh_sn"], h["ls_status"], h["ls_jsfs"], h["ls_yfje"], h["ls_sfje"]);
  p.customer(h["kh_sn"], true);
  p.set("yf", capitals(h["ls_yfje"]));
  p.set("yf2", capitals(twoDecimalsNoLeadingZero(core_detail::toNumber(total))));
  p.set("sf", capitals(h["ls_sfje"]));
  return h.found();
}

bool salesReturn(Printer& p) {
  p.company(true);
  const RecordText h = RecordText::read(headerWithNames("jxc_xsthd"), {p.number()});
  p.set("ckName", h["ck_name"]);
  p.set("jhDate", h["th_xsrq"]);
  p.set("Note", h["th_note"]);
  p.set("uName", h["u_name"]);
  p.set("Kmmc", h["th_kmmc"]);
  p.set("checker", h["th_checker"]);
  p.set("chkrq", h["th_chkrq"]);
  p.balances(h["kh_sn"], h["th_status"], h["th_jsfs"], h["th_yfje"], h["th_sfje"]);
  p.customer(h["kh_sn"], false);
  // A return stores its amounts negative; the words spell the amount given back.
  p.set("yf", capitals(computedNumberText(-1 * core_detail::toNumber(h["th_yfje"]))));
  p.set("sf", capitals(computedNumberText(-1 * core_detail::toNumber(h["th_sfje"]))));
  return h.found();
}

bool salesExchange(Printer& p) {
  p.company(true);
  const RecordText h = RecordText::read(headerWithNames("jxc_xshhd"), {p.number()});
  p.set("ckName", h["ck_name"]);
  p.set("jhDate", h["ls_xsrq"]);
  p.set("Note", h["ls_note"]);
  p.set("gldjh2", h["gl_djh2"]);
  p.set("uName", h["u_name"]);
  p.set("checker", h["ls_checker"]);
  p.set("chkrq", h["ls_chkrq"]);
  p.set("xxyf", h["ls_yfje"]);
  p.set("xxsf", h["ls_sfje"]);
  p.set("aName", h["a_name"]);
  p.balances(h["kh_sn"], h["ls_status"], h["ls_jsfs"], h["ls_yfje"], h["ls_sfje"]);
  p.customer(h["kh_sn"], true);
  p.set("yf", capitals(h["ls_yfje"]));
  p.set("sf", capitals(h["ls_sfje"]));
  return h.found();
}

bool salesOrder(Printer& p) {
  p.company(true);
  const RecordText h = RecordText::read(headerWithNames("jxc_xsd"), {p.number()});
  p.set("ckName", h["ck_name"]);
  p.set("jhDate", h["ls_xsrq"]);
  p.set("Note", h["ls_note"]);
  p.set("checker", h["ls_checker"]);
  p.set("chkrq", h["ls_chkrq"]);
  p.set("uName", h["u_name"]);
  p.set("Kmmc", h["ls_kmmc"]);
  p.set("xxyf", h["ls_yfje"]);
  p.set("xxsf", h["ls_sfje"]);
  p.set("aName", h["a_name"]);
  p.set("gldjh2", h["gl_djh2"]);
  // An order never moves the ledger: both balances are the current one.
  const QString balance = partnerLatestBalance(h["kh_sn"], "kh");
  p.set("khqk", balance);
  p.set("ljqkje", balance);
  p.customer(h["kh_sn"], true);
  p.set("yf", capitals(h["ls_yfje"]));
  p.set("sf", capitals(h["ls_sfje"]));
  return h.found();
}

bool transfer(Printer& p) {
  // The transferred goods valued at their sale prices.
  const QString value =
      dm().queryScalar("select sum(a.db_sl*b.g_sj) as zje from jxc_dbsp a,jxc_goods b where a.g_sn=b.g_sn and "
                       "a.gl_djh=?",
                       {p.number()});
  p.set("yf", capitals(value.isEmpty() ? QString() : core_detail::numberText(core_detail::toNumber(value))));
  const RecordText h = RecordText::read(
      "select b.ck_name as dcck,c.ck_name as drck,d.u_name,a.* from jxc_kcdbd a "
      "left join jxc_ckxx b on a.ck_out=b.ck_sn left join jxc_ckxx c on a.ck_in=c.ck_sn "
      "left join jxc_user d on a.u_sn=d.u_sn where a.gl_djh=? order by a.id",
      {p.number()});
  p.set("jhDate", h["db_dbrq"]);
  p.set("uName", h["u_name"]);
  p.set("ckOut", h["dcck"]);
  p.set("ckIn", h["drck"]);
  p.set("Note", h["db_note"]);
  p.company(true);
  return h.found();
}

bool stocktake(Printer& p) {
  const RecordText h = RecordText::read(
      "select a.*,b.ck_name from jxc_kcpd a left join jxc_ckxx b on a.ck_sn=b.ck_sn where a.gl_djh=? order by a.id",
      {p.number()});
  p.set("ckName", h["ck_name"]);
  p.set("jhDate", h["pd_rq"]);
  p.set("Note", h["pd_note"]);
  p.company(true);
  return h.found();
}

bool lossOrOverflow(Printer& p, bool loss) {
  p.set("title", loss ? QStringLiteral("商品报损") : QStringLiteral("商品报溢单"));
  const QString prefix = loss ? "bs" : "by";
  const QString table = loss ? "jxc_bsd" : "jxc_byd";
  const QString dateColumn = loss ? "bs_bsrq" : "by_byrq";
  const RecordText h = RecordText::read("select a." + dateColumn + " as rq,a." + prefix +
                                            "_note as dnote,a.a_name,b.ck_name,c.u_name from " + table +
                                            " a left join jxc_ckxx b on a.ck_sn=b.ck_sn left join jxc_user c on "
                                            "a.u_sn=c.u_sn where a.gl_djh=? order by a.id",
                                        {p.number()});
  p.set("jhDate", h["rq"]);
  p.set("aName", h["a_name"]);
  p.set("ckName", h["ck_name"]);
  p.set("uName", h["u_name"]);
  p.set("dNote", h["dnote"]);
  p.company(true);
  return h.found();
}

bool splitOrBundle(Printer& p, bool split) {
  p.company(true);
  const QString x = split ? "cf" : "kb";
  const QString table = split ? "jxc_cfd" : "jxc_kbd";
  // The newest header row when several share the number.
  const RecordText h = RecordText::read(
      "select a.*,b.g_name,b.g_jm,c.ck_name,b.dw_name,b.gg_name,b.color_name,a." + x + "_cbj*a." + x +
          "_sl as zje,d.u_name,b.g_sccs from " + table +
          " a left join jxc_goods b on a.g_sn=b.g_sn left join jxc_ckxx c on a.ck_sn=c.ck_sn "
          "left join jxc_user d on a.u_sn=d.u_sn where a.gl_djh=? order by a.id desc",
      {p.number()});
  p.set("jhDate", h[split ? "cf_cfrq" : "kb_kbrq"]);
  p.set("aName", h["a_name"]);
  p.set("ckName", h["ck_name"]);
  p.set("uName", h["u_name"]);
  p.set("gName", h["g_name"]);
  p.set("gSn", h["g_sn"]);
  p.set("dwName", h["dw_name"]);
  p.set("ggName", h["gg_name"]);
  p.set("colorName", h["color_name"]);
  p.set("cfCbj", h[x + "_cbj"]);
  p.set("cfSl", h[x + "_sl"]);
  // The product as the stored text of a computed column differs between engines; it is
  // written out from its number.
  p.set("cfZje", h["zje"].isEmpty() ? QString() : core_detail::numberText(core_detail::toNumber(h["zje"])));
  p.set("cfNote", h[x + "_note"]);
  return h.found();
}

bool customerLoan(Printer& p) {
  p.company(true);
  p.set("djName", p.number().startsWith(QStringLiteral("HH")) ? QStringLiteral("还货") : QStringLiteral("借货"));
  const RecordText h = RecordText::read(
      "select a.*,b.ck_name as ckname,c.u_name,d.* from jxc_khjh a left join jxc_ckxx b on a.ck_sn=b.ck_sn "
      "left join jxc_user c on a.u_sn=c.u_sn left join jxc_khxx d on a.kh_sn=d.kh_sn where a.gl_djh=? "
      "order by a.id",
      {p.number()});
  p.set("ckName", h["ckname"]);
  p.set("jhDate", h["jh_rq"]);
  p.set("Note", h["jh_note"]);
  p.set("uName", h["u_name"]);
  p.set("khName", h["kh_name"]);
  p.set("khLxr", h["kh_lxr"]);
  p.set("khTele", h["kh_tele"]);
  p.set("khAddress", h["kh_address"]);
  return h.found();
}

// Sums as texts: a document without lines gives empty totals.
QString sumText(const RecordText& r, const QString& column) {
  const QString v = r[column];
  return v.isEmpty() ? v : core_detail::numberText(core_detail::toNumber(v));
}

bool processingOrder(Printer& p) {
  p.company(false);
  const RecordText h = RecordText::read(headerWithDept("jxc_scjgd"), {p.number()});
  p.set("ckName", h["ck_name"]);
  p.set("uName", h["u_name"]);
  p.set("jhDate", h["jg_scrq"]);
  p.set("deName", h["de_name"]);
  p.set("Note", h["jg_note"]);
  const RecordText t = RecordText::read(
      "select sum(jg_sl) as zsl,sum(jg_zcb) as zcb,sum(jg_bfsl) as bfsl from jxc_scjgdlb where gl_djh=?",
      {p.number()});
  p.set("zsl", sumText(t, "zsl"));
  p.set("zcb", sumText(t, "zcb"));
  p.set("bfsl", sumText(t, "bfsl"));
  return h.found();
}

bool productionReceipt(Printer& p) {
  p.company(false);
  const RecordText h = RecordText::read(headerWithDept("jxc_scrkd"), {p.number()});
  p.set("ckName", h["ck_name"]);
  p.set("uName", h["u_name"]);
  p.set("jhDate", h["sc_rq"]);
  p.set("deName", h["de_name"]);
  p.set("checker", h["sc_checker"]);
  p.set("chkrq", h["sc_chkrq"]);
  p.set("Note", h["sc_note"]);
  return h.found();
}

bool departmentIssue(Printer& p) {
  p.company(true);
  const RecordText h = RecordText::read(headerWithDept("jxc_bmlyd"), {p.number()});
  p.set("ckName", h["ck_name"]);
  p.set("uName", h["u_name"]);
  p.set("jhDate", h["ly_rq"]);
  p.set("deName", h["de_name"]);
  p.set("checker", h["ly_checker"]);
  p.set("chkrq", h["ly_chkrq"]);
  p.set("Note", h["ly_note"]);
  p.set("chker", h["ly_checker"]);
  return h.found();
}

bool outsourcingOrder(Printer& p) {
  // The order's first line row carries its header.
  const RecordText h = RecordText::read(
      "select a.*,c.ghs_name,d.de_name,e.u_name from jxc_wfjgd a left join jxc_ghsxx c on a.ghs_sn=c.ghs_sn "
      "left join jxc_dept d on a.de_sn=d.de_sn left join jxc_user e on a.u_sn=e.u_sn where a.gl_djh=? "
      "order by a.id limit 1",
      {p.number()});
  p.set("gldjh", p.number());
  p.set("uName", h["u_name"]);
  p.set("jhDate", h["wf_fdrq"]);
  p.set("de_name", h["de_name"]);
  p.set("Note", h["wf_note"]);
  const RecordText t =
      RecordText::read("select sum(wf_sl) as zsl,sum(wf_yfje) as zcb from jxc_wfjgd where gl_djh=?", {p.number()});
  p.set("zsl", sumText(t, "zsl"));
  p.set("zfy", sumText(t, "zcb"));
  p.supplier(h["ghs_sn"]);
  p.company(true);
  return h.found();
}

bool outsourcingReceipt(Printer& p) {
  // The receipt's first row with the order line of the same goods in the order it names:
  // processor, department and staff member come from the order line, warehouse, date and
  // note from the receipt.  A receipt whose order line is gone still prints its own part,
  // and its own processor.
  const RecordText h = RecordText::read(
      "select a.*,c.ghs_name,d.de_name,e.u_name,f.ck_name,g.ws_shrq,g.ws_note,g.ghs_sn as ws_ghs_sn "
      "from jxc_wfshd g left join jxc_wfjgd a on a.gl_djh=g.gl_djh2 and a.g_sn=g.g_sn "
      "left join jxc_ghsxx c on a.ghs_sn=c.ghs_sn left join jxc_dept d on a.de_sn=d.de_sn "
      "left join jxc_user e on a.u_sn=e.u_sn left join jxc_ckxx f on f.ck_sn=g.ck_sn "
      "where g.gl_djh=? order by g.id,a.id limit 1",
      {p.number()});
  p.set("gldjh", p.number());
  p.set("uName", h["u_name"]);
  p.set("de_name", h["de_name"]);
  p.set("ckName", h["ck_name"]);
  p.set("Note", h["ws_note"]);
  p.set("jhDate", h["ws_shrq"]);
  p.supplier(h["ghs_sn"].isEmpty() ? h["ws_ghs_sn"] : h["ghs_sn"]);
  p.company(true);
  return h.found();
}

bool outsourcingAdjustment(Printer& p) {
  const RecordText h = RecordText::read(headerWithNames("jxc_wftzd"), {p.number()});
  p.set("gldjh", p.number());
  p.set("uName", h["u_name"]);
  p.set("jhDate", h["wt_rq"]);
  p.set("ckName", h["ck_name"]);
  p.set("Note", h["wt_note"]);
  p.supplier(h["ghs_sn"]);
  p.company(true);
  return h.found();
}

bool productionPlan(Printer& p) {
  p.company(false);
  const RecordText h = RecordText::read(
      "select b.u_name,a.* from jxc_plan a left join jxc_user b on a.u_sn=b.u_sn where a.gl_djh=? order by a.id",
      {p.number()});
  p.set("uName", h["u_name"]);
  p.set("jhDate", h["jg_rq"]);
  p.set("tJhrq", h["jg_jhrq"]);
  p.set("tNote", h["jg_note"]);
  p.set("tDdh", h["jg_ddh"]);
  const RecordText t =
      RecordText::read("select sum(jg_sl) as zsl,sum(jg_zcb) as zcb from jxc_planlb where gl_djh=?", {p.number()});
  p.set("zsl", sumText(t, "zsl"));
  p.set("zcb", sumText(t, "zcb"));
  return h.found();
}

}  // namespace

const QStringList& documentPrintKinds() {
  static const QStringList list = {"cgjh", "cgth", "cgd",  "spxs", "xsth", "xshh", "spdd", "kcdb", "kcpd", "spbs", "spby",
                                   "spcf", "spkb", "khjh", "JG",   "SC",   "LY",   "WF",   "WS",   "WT",   "plan"};
  return list;
}

bool setDocumentPrintVariables(Report& report, const QString& docNumber, const QString& printKind) {
  const auto it = kinds().constFind(printKind);
  if (it == kinds().constEnd()) return false;
  if (it->clears) report.clearVariables();
  Printer p(report, docNumber);
  const QString& k = printKind;
  if (k == "cgjh") return purchaseReceipt(p);
  if (k == "cgth") return purchaseReturn(p);
  if (k == "cgd") return purchaseOrder(p);
  if (k == "spxs") return salesDelivery(p);
  if (k == "xsth") return salesReturn(p);
  if (k == "xshh") return salesExchange(p);
  if (k == "spdd") return salesOrder(p);
  if (k == "kcdb") return transfer(p);
  if (k == "kcpd") return stocktake(p);
  if (k == "spbs") return lossOrOverflow(p, true);
  if (k == "spby") return lossOrOverflow(p, false);
  if (k == "spcf") return splitOrBundle(p, true);
  if (k == "spkb") return splitOrBundle(p, false);
  if (k == "khjh") return customerLoan(p);
  if (k == "JG") return processingOrder(p);
  if (k == "SC") return productionReceipt(p);
  if (k == "LY") return departmentIssue(p);
  if (k == "WF") return outsourcingOrder(p);
  if (k == "WS") return outsourcingReceipt(p);
  if (k == "WT") return outsourcingAdjustment(p);
  if (k == "plan") return productionPlan(p);
  return false;
}

void setCompanyPrintVariables(Report& report, bool all) {
  const LoginState& s = loginState();
  report.setVariable("comName", s.companyName);
  report.setVariable("comTele", s.companyPhone);
  if (all) {
    report.setVariable("comLxr", s.companyContact);
    report.setVariable("comNote", s.companyNote);
  }
  report.setVariable("comAddress", s.companyAddress);
}

QStringList printKindVariables(const QString& printKind) { return kinds().value(printKind).variables; }

bool printKindClearsVariables(const QString& printKind) { return kinds().value(printKind).clears; }

QString printKindHeaderTable(const QString& printKind) { return kinds().value(printKind).headerTable; }

bool documentHeaderExists(const QString& printKind, const QString& docNumber) {
  const QString table = printKindHeaderTable(printKind);
  if (table.isEmpty()) return false;
  return !dm().queryScalar("select gl_djh from " + table + " where gl_djh=? order by id limit 1", {docNumber})
              .isEmpty();
}
