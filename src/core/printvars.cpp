#include "core/printvars.h"

#include <stdexcept>
#include <vector>

#include "core/balances.h"
#include "core/corehelpers.h"
#include "core/documentkinds.h"
#include "core/formats.h"
#include "core/loginstate.h"
#include "core/printcommon.h"
#include "core/rounding.h"
#include "core/numbering.h"
#include "db/datamodule.h"
#include "platform/report/report.h"

using platform::report::Report;
using print_detail::computedNumberText;
using print_detail::plainNumberText;
using print_detail::RecordText;

namespace {

// ---- What a variable is read from ----

// What one print-kind entry sets.  Blocks (company, supplier, customer, balances) set
// several variables of fixed names; the other sources set the entry's own name.
enum class Source {
  Column,           // the header column `arg` as stored
  NumberColumn,     // the header column `arg` written out from its number ("" stays "")
  Capitals,         // the amount in column `arg` in capitals
  NegatedCapitals,  // the amount in column `arg` negated, in capitals (returns store negative amounts)
  Date,             // the kind's date column
  Checker,          // the kind's checker column
  CheckDate,        // the kind's check-date column
  LineSum,          // the sum of the expression `arg` over the kind's lines ("" without lines)
  DocumentNumber,
  Literal,           // the text `arg`
  Hook,              // a value only the kind's own rule gives
  Company,           // comName, comTele, comLxr, comNote, comAddress
  CompanyShort,      // comName, comTele, comAddress
  Supplier,          // ghsName, ghsLxr, ghsTele, ghsAddress of the code in `arg` (default: the partner column)
  SupplierWithCode,  // ghsBh, then the supplier block
  Customer,          // khName, khLxr, khTele, khAddress of the partner
  CustomerWithNote,  // the customer block and khNote
  Balances,          // khqk, ljqkje from the `arg`_jsfs, `arg`_yfje, `arg`_sfje columns and the status
  CurrentBalance,    // khqk, ljqkje both the ledger's current balance
};

struct Context;
using Hook = QString (*)(const Context&);

struct Var {
  const char* name;
  Source source;
  const char* arg = "";
  Hook hook = nullptr;
};

// The tables a header statement joins for names; Goods also for computed goods columns.
enum Join : unsigned {
  Warehouse = 1,    // ck_name of the kind's warehouse column
  InWarehouse = 2,  // ck_name_in: the receiving warehouse (the kind's partner column)
  Department = 4,   // de_name
  Staff = 8,        // u_name
  StaffPhone = 16,  // u_tele (with Staff)
  Goods = 32,       // g_name, dw_name, gg_name, color_name of the header's goods
};

struct PrintKind {
  const char* code;  // "cgjh": the print kind, which names its description
  bool clears;       // empties the template's variables first
  unsigned joins;
  std::vector<Var> vars;
  // A computed column of the header statement ("a.cf_cbj*a.cf_sl as zje").
  const char* computed = "";
  // Several header rows share a number: the newest one prints.
  bool newestRow = false;
  // The header statement where the joins cannot say it; one '?' for the number.
  const char* headerSql = "";
};

Var col(const char* name, const char* column) { return {name, Source::Column, column}; }
Var number(const char* name, const char* column) { return {name, Source::NumberColumn, column}; }
Var capitals(const char* name, const char* column) { return {name, Source::Capitals, column}; }
Var negatedCapitals(const char* name, const char* column) { return {name, Source::NegatedCapitals, column}; }
Var date(const char* name) { return {name, Source::Date}; }
Var checker(const char* name) { return {name, Source::Checker}; }
Var checkDate(const char* name) { return {name, Source::CheckDate}; }
Var lineSum(const char* name, const char* expression) { return {name, Source::LineSum, expression}; }
Var documentNumber(const char* name) { return {name, Source::DocumentNumber}; }
Var literal(const char* name, const char* text) { return {name, Source::Literal, text}; }
Var hook(const char* name, Hook h) { return {name, Source::Hook, "", h}; }
Var block(Source source, const char* arg = "") { return {"", source, arg}; }

// ---- The variables of the blocks ----

struct Field {
  const char* variable;
  const char* column;
};
const std::vector<Field> kSupplierFields = {
    {"ghsName", "ghs_name"}, {"ghsLxr", "ghs_lxr"}, {"ghsTele", "ghs_tele"}, {"ghsAddress", "ghs_address"}};
const std::vector<Field> kCustomerFields = {
    {"khName", "kh_name"}, {"khLxr", "kh_lxr"}, {"khTele", "kh_tele"}, {"khAddress", "kh_address"}};

QStringList blockVariables(Source s) {
  QStringList names;
  switch (s) {
    case Source::Company: return {"comName", "comTele", "comLxr", "comNote", "comAddress"};
    case Source::CompanyShort: return {"comName", "comTele", "comAddress"};
    case Source::SupplierWithCode: names << "ghsBh"; [[fallthrough]];
    case Source::Supplier:
      for (const Field& f : kSupplierFields) names << f.variable;
      return names;
    case Source::Customer:
    case Source::CustomerWithNote:
      for (const Field& f : kCustomerFields) names << f.variable;
      if (s == Source::CustomerWithNote) names << "khNote";
      return names;
    case Source::Balances:
    case Source::CurrentBalance: return {"khqk", "ljqkje"};
    default: return {};
  }
}

// ---- The hooks ----

// What a hook and a source read: the kind, the number, its header row and its line sums.
struct Context {
  const docs::DocumentKind& kind;
  const QString& number;
  const RecordText& header;
  const RecordText& sums;
};

// A sales delivery's yf2: the total of its lines, in words.
QString salesLineTotalInCapitals(const Context& c) {
  QString total = dm().queryScalar("select sum(ls_je) as je from " + c.kind.lines() + " where gl_djh=?", {c.number});
  if (total.isEmpty()) total = "0";
  return amountInWords(core_detail::toNumber(total));
}

// A transfer's amount in words: its lines' quantities at the sale prices the lines print
// (db_sj, per the line's unit), in the amount decimals, as a printed amount beside it would
// read.  The goods' sale price of today may differ from the one the line was entered with.
QString transferSaleAmountInWords(const Context& c) {
  const QString total =
      dm().queryScalar("select sum(db_sl*db_sj) from " + c.kind.lines() + " where gl_djh=?", {c.number});
  return amountInWords(roundTo(core_detail::toNumber(total), amountDecimals()));
}

// Loans and their returns share a table and a print kind; the number tells them apart.
QString loanDirection(const Context& c) {
  return docnumber::hasPrefix(c.number, "HH") ? QStringLiteral("还货") : QStringLiteral("借货");
}

// ---- The print kinds, in the order of the documents they print ----

const std::vector<PrintKind>& printKinds() {
  using S = Source;
  // clang-format off
  static const std::vector<PrintKind> kinds = {
      {.code = "cgjh", .clears = true, .joins = Warehouse | Staff,
       .vars = {block(S::Company), col("ckName", "ck_name"), date("jhDate"), col("jhRq", "j_dhdid"),
                col("uName", "u_name"), col("Kmmc", "j_kmmc"), col("Note", "j_note"), col("gldjh2", "gl_djh2"),
                col("yunfei", "j_yf"), col("baozfei", "j_bzf"), col("fpno", "j_fpno"), checker("checker"),
                checkDate("chkrq"), col("xxyh", "j_yhje"), col("xxyf", "j_yfje"), col("xxsf", "j_sfje"),
                col("aName", "a_name"), block(S::Supplier), capitals("yf", "j_yfje"), capitals("sf", "j_sfje")}},
      {.code = "cgth", .clears = true, .joins = Warehouse | Staff,
       .vars = {block(S::Company), col("ckName", "ck_name"), date("jhDate"), col("uName", "u_name"),
                col("Kmmc", "th_kmmc"), col("Note", "th_note"), checker("checker"), checkDate("chkrq"),
                block(S::Supplier), negatedCapitals("yf", "th_yfje"), negatedCapitals("sf", "th_sfje")}},
      {.code = "cgd", .clears = true, .joins = Warehouse | Staff | StaffPhone,
       .vars = {block(S::Company), col("ckName", "ck_name"), date("jhDate"), col("uName", "u_name"),
                col("uTele", "u_tele"), col("Kmmc", "j_kmmc"), col("Note", "j_note"), checker("checker"),
                checkDate("chkrq"), col("xxyf", "j_yfje"), col("xxsf", "j_sfje"), col("aName", "a_name"),
                col("gldjh2", "gl_djh2"), block(S::SupplierWithCode), capitals("yf", "j_yfje"),
                capitals("sf", "j_sfje")}},
      {.code = "spxs", .clears = true, .joins = Warehouse | Staff,
       .vars = {block(S::Company), col("ckName", "ck_name"), date("jhDate"), col("Note", "ls_note"),
                col("gldjh2", "gl_djh2"), col("yunfei", "ls_yf"), col("baozfei", "ls_bzf"), col("fpno", "ls_fpno"),
                checker("checker"), checkDate("chkrq"), col("ddh", "ls_fdmc"), col("uName", "u_name"),
                col("Kmmc", "ls_kmmc"), col("xxyh", "ls_yhje"), col("xxyf", "ls_yfje"), col("xxsf", "ls_sfje"),
                col("aName", "a_name"), block(S::Balances, "ls"), block(S::CustomerWithNote), capitals("yf", "ls_yfje"),
                hook("yf2", &salesLineTotalInCapitals), capitals("sf", "ls_sfje")}},
      {.code = "xsth", .clears = true, .joins = Warehouse | Staff,
       .vars = {block(S::Company), col("ckName", "ck_name"), date("jhDate"), col("Note", "th_note"),
                col("uName", "u_name"), col("Kmmc", "th_kmmc"), checker("checker"), checkDate("chkrq"),
                block(S::Balances, "th"), block(S::Customer), negatedCapitals("yf", "th_yfje"),
                negatedCapitals("sf", "th_sfje")}},
      {.code = "xshh", .clears = true, .joins = Warehouse | Staff,
       .vars = {block(S::Company), col("ckName", "ck_name"), date("jhDate"), col("Note", "ls_note"),
                col("gldjh2", "gl_djh2"), col("uName", "u_name"), checker("checker"), checkDate("chkrq"),
                col("xxyf", "ls_yfje"), col("xxsf", "ls_sfje"), col("aName", "a_name"), block(S::Balances, "ls"),
                block(S::CustomerWithNote), capitals("yf", "ls_yfje"), capitals("sf", "ls_sfje")}},
      {.code = "spdd", .clears = true, .joins = Warehouse | Staff,
       .vars = {block(S::Company), col("ckName", "ck_name"), date("jhDate"), col("Note", "ls_note"), checker("checker"),
                checkDate("chkrq"), col("uName", "u_name"), col("Kmmc", "ls_kmmc"), col("xxyf", "ls_yfje"),
                col("xxsf", "ls_sfje"), col("aName", "a_name"), col("gldjh2", "gl_djh2"), block(S::CurrentBalance),
                block(S::CustomerWithNote), capitals("yf", "ls_yfje"), capitals("sf", "ls_sfje")}},
      // The transferred goods valued at the sale prices their lines print.
      {.code = "kcdb", .clears = false, .joins = Warehouse | InWarehouse | Staff,
       .vars = {hook("yf", &transferSaleAmountInWords), date("jhDate"), col("uName", "u_name"),
                col("ckOut", "ck_name"), col("ckIn", "ck_name_in"), col("Note", "db_note"), block(S::Company)}},
      {.code = "kcpd", .clears = false, .joins = Warehouse,
       .vars = {col("ckName", "ck_name"), date("jhDate"), col("Note", "pd_note"), block(S::Company)}},
      {.code = "spbs", .clears = false, .joins = Warehouse | Staff,
       .vars = {literal("title", "商品报损"), date("jhDate"), col("aName", "a_name"), col("ckName", "ck_name"),
                col("uName", "u_name"), col("dNote", "bs_note"), block(S::Company)}},
      {.code = "spby", .clears = false, .joins = Warehouse | Staff,
       .vars = {literal("title", "商品报溢单"), date("jhDate"), col("aName", "a_name"), col("ckName", "ck_name"),
                col("uName", "u_name"), col("dNote", "by_note"), block(S::Company)}},
      // The product as the stored text of a computed column differs between engines; it is
      // written out from its number.
      {.code = "spcf", .clears = false, .joins = Warehouse | Staff | Goods,
       .vars = {block(S::Company), date("jhDate"), col("aName", "a_name"), col("ckName", "ck_name"),
                col("uName", "u_name"), col("gName", "g_name"), col("gSn", "g_sn"), col("dwName", "dw_name"),
                col("ggName", "gg_name"), col("colorName", "color_name"), col("cfCbj", "cf_cbj"), col("cfSl", "cf_sl"),
                number("cfZje", "zje"), col("cfNote", "cf_note")},
       .computed = "a.cf_cbj*a.cf_sl as zje", .newestRow = true},
      {.code = "spkb", .clears = false, .joins = Warehouse | Staff | Goods,
       .vars = {block(S::Company), date("jhDate"), col("aName", "a_name"), col("ckName", "ck_name"),
                col("uName", "u_name"), col("gName", "g_name"), col("gSn", "g_sn"), col("dwName", "dw_name"),
                col("ggName", "gg_name"), col("colorName", "color_name"), col("cfCbj", "kb_cbj"), col("cfSl", "kb_sl"),
                number("cfZje", "zje"), col("cfNote", "kb_note")},
       .computed = "a.kb_cbj*a.kb_sl as zje", .newestRow = true},
      {.code = "khjh", .clears = true, .joins = Warehouse | Staff,
       .vars = {block(S::Company), hook("djName", &loanDirection), col("ckName", "ck_name"), date("jhDate"),
                col("Note", "jh_note"), col("uName", "u_name"), block(S::Customer)}},
      {.code = "JG", .clears = false, .joins = Warehouse | Department | Staff,
       .vars = {block(S::CompanyShort), col("ckName", "ck_name"), col("uName", "u_name"), date("jhDate"),
                col("deName", "de_name"), col("Note", "jg_note"), lineSum("zsl", "a.jg_sl"), lineSum("zcb", "a.jg_zcb"),
                lineSum("bfsl", "a.jg_bfsl")}},
      {.code = "SC", .clears = false, .joins = Warehouse | Department | Staff,
       .vars = {block(S::CompanyShort), col("ckName", "ck_name"), col("uName", "u_name"), date("jhDate"),
                col("deName", "de_name"), checker("checker"), checkDate("chkrq"), col("Note", "sc_note")}},
      {.code = "LY", .clears = false, .joins = Warehouse | Department | Staff,
       .vars = {block(S::Company), col("ckName", "ck_name"), col("uName", "u_name"), date("jhDate"),
                col("deName", "de_name"), checker("checker"), checkDate("chkrq"), col("Note", "ly_note"),
                checker("chker")}},
      // The order's first line row carries its header.
      {.code = "WF", .clears = false, .joins = Department | Staff,
       .vars = {documentNumber("gldjh"), col("uName", "u_name"), date("jhDate"), col("de_name", "de_name"),
                col("Note", "wf_note"), lineSum("zsl", "a.wf_sl"), lineSum("zfy", "a.wf_yfje"), block(S::Supplier),
                block(S::Company)}},
      // The receipt's first row with the order line of the same goods in the order it names:
      // processor, department and staff member come from the order line, warehouse, date and
      // note from the receipt.  A receipt whose order line is gone still prints its own part,
      // and its own processor.
      {.code = "WS", .clears = false, .joins = 0,
       .vars = {documentNumber("gldjh"), col("uName", "u_name"), col("de_name", "de_name"), col("ckName", "ck_name"),
                col("Note", "ws_note"), date("jhDate"), block(S::Supplier, "processor_sn"), block(S::Company)},
       .headerSql = "select a.*,d.de_name,e.u_name,f.ck_name,g.ws_shrq,g.ws_note,"
                    "coalesce(nullif(a.ghs_sn,''),g.ghs_sn) as processor_sn "
                    "from jxc_wfshd g left join jxc_wfjgd a on a.gl_djh=g.gl_djh2 and a.g_sn=g.g_sn "
                    "left join jxc_dept d on a.de_sn=d.de_sn left join jxc_user e on a.u_sn=e.u_sn "
                    "left join jxc_ckxx f on f.ck_sn=g.ck_sn where g.gl_djh=? order by g.id,a.id"},
      {.code = "WT", .clears = false, .joins = Warehouse | Staff,
       .vars = {documentNumber("gldjh"), col("uName", "u_name"), date("jhDate"), col("ckName", "ck_name"),
                col("Note", "wt_note"), block(S::Supplier), block(S::Company)}},
      {.code = "plan", .clears = false, .joins = Staff,
       .vars = {block(S::CompanyShort), col("uName", "u_name"), date("jhDate"), col("tJhrq", "jg_jhrq"),
                col("tNote", "jg_note"), col("tDdh", "jg_ddh"), lineSum("zsl", "a.jg_sl"), lineSum("zcb", "a.jg_zcb")}},
  };
  // clang-format on
  return kinds;
}

const PrintKind* printKind(const QString& code) {
  for (const PrintKind& k : printKinds())
    if (code == QLatin1String(k.code)) return &k;
  return nullptr;
}

// The description of the documents a print kind prints.
const docs::DocumentKind& describedKind(const PrintKind& p) {
  const docs::DocumentKind* k = docs::kindByPrintKind(QString::fromLatin1(p.code));
  if (!k) throw std::logic_error(std::string("no document kind prints ") + p.code);
  return *k;
}

// ---- Reading and setting ----

// The header row with the names its joins give.
QString headerStatement(const PrintKind& p, const docs::DocumentKind& k) {
  if (*p.headerSql) return QString::fromLatin1(p.headerSql);
  QString select = "select a.*";
  QString from = " from " + k.header() + " a";
  if (p.joins & Warehouse) {
    select += ",w.ck_name";
    from += " left join jxc_ckxx w on a." + QString::fromLatin1(k.warehouseColumn) + "=w.ck_sn";
  }
  if (p.joins & InWarehouse) {
    select += ",wi.ck_name as ck_name_in";
    from += " left join jxc_ckxx wi on a." + k.partnerCol() + "=wi.ck_sn";
  }
  if (p.joins & Department) {
    select += ",d.de_name";
    from += " left join jxc_dept d on a.de_sn=d.de_sn";
  }
  if (p.joins & Staff) {
    select += p.joins & StaffPhone ? ",u.u_name,u.u_tele" : ",u.u_name";
    from += " left join jxc_user u on a.u_sn=u.u_sn";
  }
  if (p.joins & Goods) {
    select += ",g.g_name,g.dw_name,g.gg_name,g.color_name";
    from += " left join jxc_goods g on a.g_sn=g.g_sn";
  }
  if (*p.computed) select += "," + QString::fromLatin1(p.computed);
  return select + from + " where a.gl_djh=? order by a.id" + (p.newestRow ? " desc" : "");
}

// The line sums of a kind in one row, the sum of entry i as column "s<i>".
RecordText lineSums(const PrintKind& p, const docs::DocumentKind& k, const QString& number) {
  QStringList sums;
  for (int i = 0, n = int(p.vars.size()); i < n; ++i) {
    const Source s = p.vars[size_t(i)].source;
    if (s == Source::LineSum)
      sums << "sum(" + QString::fromLatin1(p.vars[size_t(i)].arg) + ") as s" + QString::number(i);
  }
  if (sums.isEmpty()) return {};
  return RecordText::read("select " + sums.join(',') + " from " + k.lines() + " a where a.gl_djh=?",
                          {number});
}

class Printer {
 public:
  Printer(Report& report, const Context& context) : r_(report), c_(context) {}

  void set(const QString& name, const QString& value) { r_.setVariable(name, value); }

  void put(const Var& v, int index) {
    const RecordText& h = c_.header;
    const QString name = QString::fromLatin1(v.name);
    const QString arg = QString::fromUtf8(v.arg);
    switch (v.source) {
      case Source::Column: return set(name, h[arg]);
      case Source::NumberColumn: return set(name, plainNumberText(h[arg]));
      case Source::Capitals: return set(name, amountInWords(core_detail::toNumber(h[arg])));
      case Source::NegatedCapitals: return set(name, amountInWords(-core_detail::toNumber(h[arg])));
      case Source::Date: return set(name, h[c_.kind.date()]);
      case Source::Checker: return set(name, h[c_.kind.checker()]);
      case Source::CheckDate: return set(name, h[c_.kind.checkDate()]);
      case Source::LineSum: return set(name, sum(index));
      case Source::DocumentNumber: return set(name, c_.number);
      case Source::Literal: return set(name, arg);
      case Source::Hook: return set(name, v.hook(c_));
      case Source::Company: return setCompanyPrintVariables(r_, true);
      case Source::CompanyShort: return setCompanyPrintVariables(r_, false);
      case Source::Supplier:
      case Source::SupplierWithCode: return supplier(h[arg.isEmpty() ? c_.kind.partnerCol() : arg], v.source);
      case Source::Customer:
      case Source::CustomerWithNote: return customer(h[c_.kind.partnerCol()], v.source);
      case Source::Balances: return balances(h[c_.kind.partnerCol()], arg);
      case Source::CurrentBalance: {
        // An order never moves the ledger: both balances are the current one.
        const QString balance = partnerLatestBalance(h[c_.kind.partnerCol()], "kh");
        set("khqk", balance);
        set("ljqkje", balance);
        return;
      }
    }
  }

 private:
  QString sum(int index) const { return plainNumberText(c_.sums["s" + QString::number(index)]); }

  void supplier(const QString& supplierSn, Source s) {
    const RecordText g = RecordText::read("select * from jxc_ghsxx where ghs_sn=? order by id", {supplierSn});
    if (s == Source::SupplierWithCode) set("ghsBh", g["ghs_sn"]);
    for (const Field& f : kSupplierFields) set(f.variable, g[f.column]);
  }

  void customer(const QString& customerSn, Source s) {
    const RecordText k = RecordText::read("select * from jxc_khxx where kh_sn=? order by id", {customerSn});
    for (const Field& f : kCustomerFields) set(f.variable, k[f.column]);
    if (s == Source::CustomerWithNote) set("khNote", k["kh_note"]);
  }

  // The customer's receivable balance without (khqk) and with (ljqkje) the document.  An
  // unchecked document booked to the receivable has not moved the ledger yet: its effect is
  // added.  A checked one has: its effect is taken out again.  Settled in full, both are
  // the current balance.
  void balances(const QString& customerSn, const QString& columnPrefix) {
    const RecordText& h = c_.header;
    const QString status = h[c_.kind.status()];
    const QString mode = h[columnPrefix + "_jsfs"];
    const double p = core_detail::toNumber(h[columnPrefix + "_yfje"]);
    const double r = core_detail::toNumber(h[columnPrefix + "_sfje"]);
    const QString balance = partnerLatestBalance(customerSn, "kh");
    QString khqk = balance;
    QString ljqkje = balance;
    if (status == "0" && mode == "1") ljqkje = computedNumberText(core_detail::toNumber(balance) + p - r);
    if (status == "1" && mode == "1") khqk = computedNumberText(core_detail::toNumber(balance) - p + r);
    set("khqk", khqk);
    set("ljqkje", ljqkje);
  }

  Report& r_;
  const Context& c_;
};

}  // namespace

const QStringList& documentPrintKinds() {
  static const QStringList list = [] {
    QStringList codes;
    for (const PrintKind& k : printKinds()) codes << QString::fromLatin1(k.code);
    return codes;
  }();
  return list;
}

bool setDocumentPrintVariables(Report& report, const QString& docNumber, const QString& printKindCode) {
  const PrintKind* p = printKind(printKindCode);
  if (!p) return false;
  if (p->clears) report.clearVariables();
  const docs::DocumentKind& kind = describedKind(*p);
  const RecordText header = RecordText::read(headerStatement(*p, kind), {docNumber});
  const RecordText sums = lineSums(*p, kind, docNumber);
  const Context context{kind, docNumber, header, sums};
  Printer printer(report, context);
  for (int i = 0, n = int(p->vars.size()); i < n; ++i) printer.put(p->vars[size_t(i)], i);
  return header.found();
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

QStringList printKindVariables(const QString& printKindCode) {
  QStringList names;
  if (const PrintKind* p = printKind(printKindCode)) {
    for (const Var& v : p->vars)
      names << (*v.name ? QStringList{QString::fromLatin1(v.name)} : blockVariables(v.source));
  }
  return names;
}

QString printKindHeaderTable(const QString& printKindCode) {
  const PrintKind* p = printKind(printKindCode);
  return p ? describedKind(*p).header() : QString();
}

bool documentHeaderExists(const QString& printKindCode, const QString& docNumber) {
  const QString table = printKindHeaderTable(printKindCode);
  if (table.isEmpty()) return false;
  return !dm().queryScalar("select gl_djh from " + table + " where gl_djh=? order by id limit 1", {docNumber})
              .isEmpty();
}
