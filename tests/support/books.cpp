/*
 * Gives the tests their books: it signs in an operator, writes master records and whole documents
 * straight into the tables, and checks afterwards that the figures agree. The store functions
 * write a document's lines and header only; stock, ledger and balances are left for the code under
 * test to post. booksViolations then recomputes those figures from the rows and returns a sentence
 * for each disagreement, so an empty list means the books hold. A sign-in has to come first,
 * because operator names and decimals are read from the login state. The injected triggers make
 * chosen writes fail, and booksSnapshot lets a test compare the tables before and after.
 */
#include "support/books.h"

#include <QHash>
#include <QMap>
#include <cmath>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/comm.h"
#include "core/documentkinds.h"
#include "core/goodsledger.h"
#include "core/rounding.h"
#include "db/datamodule.h"

namespace testing_support {

namespace {

QString who(const QString& enteredBy) { return enteredBy.isEmpty() ? loginState().operatorName : enteredBy; }

double r8(double v) { return round8(v); }

// Takes the next free number from the line table, not the header, when none is given. The callers
// therefore fetch it before inserting their first line and use the same number for the header.
QString numberFor(const QString& given, const QString& lineTable, const QString& prefix, const QString& date) {
  return given.isEmpty() ? nextDocNumberForDate(lineTable, QStringLiteral("gl_djh"), prefix, date) : given;
}

struct Amounts {
  double zsl, je, taxdj, taxje, zje, cost;
};

// Each amount is rounded to 8 decimals, and later ones build on the rounded earlier ones. For
// quantity 3, factor 12, price 10, tax 13 and cost 8: zsl 36, je 30, taxdj 11.3, taxje 3.9, zje
// 33.9 and cost 24. Price and cost are per unit of qty, so the factor affects zsl alone.
Amounts amountsOf(const DocLine& l) {
  Amounts a;
  a.zsl = r8(l.qty * l.factor);
  a.je = r8(l.price * l.qty);
  a.taxdj = r8(l.price * (1 + l.taxRate / 100));
  a.taxje = r8(a.je * l.taxRate / 100);
  a.zje = r8(a.je + a.taxje);
  a.cost = r8(l.cost * l.qty);
  return a;
}

// The document total with tax; the store functions use it as the amount due when the header's due
// is negative.
double linesTotal(const std::vector<DocLine>& lines) {
  double t = 0;
  for (const DocLine& l : lines) t += amountsOf(l).zje;
  return r8(t);
}

}  // namespace

// Clears what an earlier test left, then signs in under fixed operator and role numbers. The
// settings are loaded last, after the reset, so the login state holds those of the open set.
void signIn(const QString& operatorName) {
  resetLoginState();
  loginState().operatorName = operatorName;
  loginState().operatorSn = QStringLiteral("100001");
  loginState().roleSn = QStringLiteral("100001");
  loadSystemSettings();
}

// The column name goes into the SQL text as it stands and only the value is bound. The settings
// are reloaded because the program reads them from the login state, which would otherwise still
// hold the old value.
void setSetting(const QString& column, const QVariant& value) {
  dm().execSql(QStringLiteral("update jxc_xtcs set ") + column + QStringLiteral("=?"), {value});
  loadSystemSettings();
}

// Adds an item with no stock and no stock row. The code doubles as the short search text, and the
// supplier is fixed to 100001, so a test that follows that link needs such a supplier.
void addGoods(const QString& code, const QString& name, double purchasePrice, double averageCost) {
  dm().execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,g_jj,g_pjjj,g_kc,g_cgpl,g_xspl,dw_name,gg_name,"
                              "color_name,g_zhxs,ghs_sn) values (?,?,?,?,?,0,0,0,'个','','',1,'100001')"),
               {code, name, code, purchasePrice, averageCost});
}

void addWarehouse(const QString& code, const QString& name) {
  dm().execSql(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name,ck_jm,ck_default,ck_pos) values (?,?,?,0,0)"),
               {code, name, code});
}

// The balance starts at 0, which agrees with a partner account that has no rows yet.
void addSupplier(const QString& code, const QString& name) {
  dm().execSql(QStringLiteral("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_lwje,ghs_default,ghs_forbid) "
                              "values (?,?,?,0,0,0)"),
               {code, name, code});
}

void addCustomer(const QString& code, const QString& name) {
  dm().execSql(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_lwje,kh_default,kh_forbid) "
                              "values (?,?,?,0,0,0)"),
               {code, name, code});
}

void addStaff(const QString& code, const QString& name) {
  dm().execSql(QStringLiteral("insert into jxc_user (u_sn,u_name,u_jm,u_cgpl,u_xspl) values (?,?,?,0,0)"),
               {code, name, code});
}

// Stores a purchase receipt, lines first, and returns its number. In a line a negative received
// means the whole quantity, while 0 really means nothing received; in the header a negative due
// means the sum of the lines.
QString storePurchaseReceipt(const DocHeader& h, const std::vector<DocLine>& lines) {
  const QString number = numberFor(h.number, QStringLiteral("jxc_jhsp"), QStringLiteral("CJ"), h.date);
  for (const DocLine& l : lines) {
    const Amounts a = amountsOf(l);
    dm().execSql(QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,jh_dj,jh_sl,jh_zsl,jh_je,jh_tax,jh_taxdj,jh_taxje,"
                                "jh_zje,jh_rksl,jh_qxsl,jh_dzl,a_name,id2,id3,g_xlh,t_ph,gl_djh2,jh_bz,dw_name,g_sptm,"
                                "g_tmbz) values (?,?,?,?,?,?,?,?,?,?,?,0,1,?,0,?,'','','','','个','','')"),
                 {number, l.goods, l.price, l.qty, a.zsl, a.je, l.taxRate, a.taxdj, a.taxje, a.zje,
                  l.received < 0 ? l.qty : l.received, who(l.enteredBy), l.orderLine});
  }
  dm().execSql(QStringLiteral("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,u_sn,j_jhrq,j_yfje,j_sfje,j_jsfs,j_kmmc,j_fpje,"
                              "j_fpno,j_yf,j_bzf,j_yffs,j_note,j_status,a_name,gl_djh2) values "
                              "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,'')"),
               {number, h.partner, h.warehouse, h.handler, h.date, h.due < 0 ? linesTotal(lines) : h.due, h.paid,
                h.settlement, h.account, h.invoice, h.invoiceNo, h.freight, h.packing, h.freightPayer, h.note,
                h.status, who(h.enteredBy)});
  return number;
}

// Stores a purchase return. Lines keep positive figures, but the header's due, paid and invoice
// amounts are negated: lines totalling 33.9 with 10 paid give -33.9 and -10. Each line names the
// batch it goes back to through link and layerDoc.
QString storePurchaseReturn(const DocHeader& h, const std::vector<DocLine>& lines) {
  const QString number = numberFor(h.number, QStringLiteral("jxc_thsp"), QStringLiteral("CT"), h.date);
  for (const DocLine& l : lines) {
    const Amounts a = amountsOf(l);
    dm().execSql(QStringLiteral("insert into jxc_thsp (gl_djh,g_sn,th_dj,th_sl,th_zsl,th_je,th_tax,th_taxdj,th_taxje,"
                                "th_zje,th_dzl,idck,gl_djh2,a_name,th_bz,dw_name,g_sptm,t_ph,g_xlh) values "
                                "(?,?,?,?,?,?,?,?,?,?,1,?,?,?,'','个','','','')"),
                 {number, l.goods, l.price, l.qty, a.zsl, a.je, l.taxRate, a.taxdj, a.taxje, a.zje, l.link, l.layerDoc,
                  who(l.enteredBy)});
  }
  dm().execSql(QStringLiteral("insert into jxc_thd (gl_djh,ghs_sn,ck_sn,u_sn,th_thrq,th_yfje,th_sfje,th_jsfs,th_kmmc,"
                              "th_fpje,th_fpno,th_note,th_status,a_name) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
               {number, h.partner, h.warehouse, h.handler, h.date, -(h.due < 0 ? linesTotal(lines) : h.due), -h.paid,
                h.settlement, h.account, -h.invoice, h.invoiceNo, h.note, h.status, who(h.enteredBy)});
  return number;
}

// Stores a sale with positive header amounts. Beyond the receipt's figures, each line keeps the
// factor, the unit cost and the line's cost, and the batch it was told to take from; received
// again defaults to the full quantity when negative.
QString storeSale(const DocHeader& h, const std::vector<DocLine>& lines) {
  const QString number = numberFor(h.number, QStringLiteral("jxc_lsxssp"), QStringLiteral("XS"), h.date);
  for (const DocLine& l : lines) {
    const Amounts a = amountsOf(l);
    dm().execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zsl,g_zhxs,ls_je,ls_tax,ls_taxdj,"
                                "ls_taxje,ls_zje,ls_dzl,ls_lsj,ls_cbj,ls_zcb,ls_cksl,ls_qxsl,t_zp,g_tmbz,idck,gl_djh3,"
                                "a_name,id3,t_ddh,t_ph,g_xlh,ls_bz,dw_name,g_sptm) values "
                                "(?,?,?,?,?,?,?,?,?,?,?,1,0,?,?,?,0,?,'',?,?,?,?,'','','','','个','')"),
                 {number, l.goods, l.price, l.qty, a.zsl, l.factor, a.je, l.taxRate, a.taxdj, a.taxje, a.zje, l.cost,
                  a.cost, l.received < 0 ? l.qty : l.received, l.gift, l.link, l.layerDoc, who(l.enteredBy),
                  l.orderLine});
  }
  dm().execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,ls_jsfs,ls_kmmc,"
                              "ls_fpje,ls_fpno,ls_yf,ls_bzf,ls_yffs,ls_note,ls_status,a_name,gl_djh2,ls_fdmc) values "
                              "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,'','')"),
               {number, h.partner, h.warehouse, h.handler, h.date, h.due < 0 ? linesTotal(lines) : h.due, h.paid,
                h.settlement, h.account, h.invoice, h.invoiceNo, h.freight, h.packing, h.freightPayer, h.note,
                h.status, who(h.enteredBy)});
  return number;
}

// Stores a sales return with the header signs turned as in storePurchaseReturn, while the lines
// keep positive quantities and the cost at which the goods come back.
QString storeSalesReturn(const DocHeader& h, const std::vector<DocLine>& lines) {
  const QString number = numberFor(h.number, QStringLiteral("jxc_xsthsp"), QStringLiteral("XT"), h.date);
  for (const DocLine& l : lines) {
    const Amounts a = amountsOf(l);
    dm().execSql(QStringLiteral("insert into jxc_xsthsp (gl_djh,g_sn,th_dj,th_sl,th_zsl,g_zhxs,th_je,th_tax,th_taxdj,"
                                "th_taxje,th_zje,th_dzl,th_lsj,th_cbj,th_zcb,idck,gl_djh2,a_name,th_bz,t_ph,g_xlh,dw_name,"
                                "g_sptm) values (?,?,?,?,?,?,?,?,?,?,?,1,0,?,?,?,?,?,'','','','个','')"),
                 {number, l.goods, l.price, l.qty, a.zsl, l.factor, a.je, l.taxRate, a.taxdj, a.taxje, a.zje, l.cost,
                  a.cost, l.link, l.layerDoc, who(l.enteredBy)});
  }
  dm().execSql(QStringLiteral("insert into jxc_xsthd (gl_djh,kh_sn,ck_sn,u_sn,th_xsrq,th_yfje,th_sfje,th_jsfs,th_kmmc,"
                              "th_fpje,th_fpno,th_note,th_status,a_name) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
               {number, h.partner, h.warehouse, h.handler, h.date, -(h.due < 0 ? linesTotal(lines) : h.due), -h.paid,
                h.settlement, h.account, -h.invoice, h.invoiceNo, h.note, h.status, who(h.enteredBy)});
  return number;
}

// The kind serves both as number prefix and as stored type. SK is a customer receipt; any other
// value is stored as a payment to a supplier. The related document goes into gl_djh2, by which
// booksViolations adds up what was paid against a document.
QString storeMoneyDocument(const MoneyDoc& d) {
  const QString number = numberFor(d.number, QStringLiteral("jxc_ysyfk_dj"), d.kind, d.date);
  const bool receipt = d.kind == QLatin1String("SK");
  dm().execSql(QStringLiteral("insert into jxc_ysyfk_dj (gl_djh,k_ghskh,k_rq,k_fkfs,k_yfje,k_sfje,k_yhje,k_qcje,k_mlje,"
                              "k_type,k_djlx,k_djtxt,k_note,k_flag,gl_djh2,u_sn,a_name,k_check) values "
                              "(?,?,?,?,?,?,0,?,?,?,?,?,?,1,?,?,?,0)"),
               {number, d.partner, d.date, d.account, d.due, d.paid, d.opening, d.writeOff,
                receipt ? QStringLiteral("kh") : QStringLiteral("ghs"), d.kind,
                receipt ? QStringLiteral("收款单") : QStringLiteral("付款单"), d.note, d.related, d.handler,
                loginState().operatorName});
  return number;
}

// An empty result counts as 0, so a test that must tell a missing row from a zero should use
// text() or count().
double num(const QString& sql, const QVariantList& params) {
  const QString v = dm().queryScalar(sql, params);
  return v.isEmpty() ? 0.0 : v.toDouble();
}

QString text(const QString& sql, const QVariantList& params) { return dm().queryScalar(sql, params); }

int count(const QString& sql, const QVariantList& params) { return dm().queryScalar(sql, params).toInt(); }

// Header variants that differ in who bears the freight. The amount 12.3456 has four decimals, so a
// step that rounds to cents shows up in the comparison.
std::vector<FreightPayerCase> freightPayerCases() {
  const auto paying = [](double freight, double packing, const QString& payer) {
    DocHeader h;
    h.freight = freight;
    h.packing = packing;
    h.freightPayer = payer;
    return h;
  };
  return {{"we pay the freight", paying(12.3456, 0, QStringLiteral("我方付运费"))},
          {"they pay the freight", paying(12.3456, 1.5, QStringLiteral("对方付运费"))},
          {"no freight", paying(0, 0, QString())}};
}

// Turns one header row into lines of column=value for comparing two documents. Names are put in
// lower case and the excepted column is matched without regard to case. No row, or more than one
// for the number, gives an empty text.
std::string storedHeaderText(const QString& table, const QString& number, const QString& except) {
  const books::Rows r = books::select(QStringLiteral("select * from ") + table + QStringLiteral(" where gl_djh=?"), {number});
  if (r.size() != 1) return {};
  QStringList out;
  for (int c = 0; c < r.names().size(); ++c)
    if (r.names().at(c).compare(except, Qt::CaseInsensitive) != 0)
      out << r.names().at(c).toLower() + QLatin1Char('=') + r.str(0, c);
  return out.join(QLatin1Char('\n')).toStdString();
}

// Dumps each listed table as text, one line per row with cells joined by a bar. Rows are ordered
// by id, so two dumps of unchanged tables are equal; a changed id counts as a difference too.
QMap<QString, QString> booksTables() {
  static const char* tables[] = {"jxc_jhd",    "jxc_jhsp",    "jxc_thd",      "jxc_thsp",   "jxc_lsxsd",
                                 "jxc_lsxssp", "jxc_xsthd",   "jxc_xsthsp",   "jxc_goodslist", "jxc_kcsp",
                                 "jxc_goods",  "jxc_rklist",  "jxc_cklist",   "jxc_xjyh",   "jxc_ysyfk",
                                 "jxc_ysyfk_dj", "jxc_fpdjb", "jxc_yyfy",     "jxc_log",    "jxc_user",
                                 "jxc_cgsp",   "jxc_xssp",    "jxc_khxx",     "jxc_ghsxx",  "jxc_hyxf",
                                 "jxc_hyxx",   "jxc_scjgdwshpl"};
  QMap<QString, QString> out;
  for (const char* t : tables) {
    const books::Rows r = books::select(QStringLiteral("select * from %1 order by id").arg(QLatin1String(t)));
    QString rows;
    for (int i = 0; i < r.size(); ++i) {
      QStringList cells;
      for (int c = 0; c < r.names().size(); ++c) cells << r.str(i, c);
      rows += cells.join(QLatin1Char('|')) + QLatin1Char('\n');
    }
    out.insert(QLatin1String(t), rows);
  }
  return out;
}

// Joins the dumps into one text. The map is sorted by table name, so the order does not depend on
// the list above.
QString booksSnapshot() {
  QString out;
  const QMap<QString, QString> t = booksTables();
  for (auto it = t.constBegin(); it != t.constEnd(); ++it) out += it.key() + QStringLiteral(":\n") + it.value();
  return out;
}

// Makes each row written to the table fail until removeTableFailure is called. Statements that
// touch no row still pass. Calling it twice for one table without removing it fails, because the
// trigger name is already taken.
void injectTableFailure(const QString& table) {
  Connection& c = dm().ADOConn;
  if (c.isSqlite()) {
    // A SQLite trigger handles a single event, so three are created, such as fail_jxc_log_insert.
    // PostgreSQL below needs one trigger for the three events, but also a function for it to call.
    for (const char* op : {"insert", "update", "delete"})
      c.exec(QStringLiteral("create trigger fail_%1_%2 before %2 on %1 begin select raise(abort,'injected failure'); end")
                 .arg(table, QLatin1String(op)));
  } else {
    c.exec(QStringLiteral("create or replace function fail_injected() returns trigger as $$ begin raise exception "
                          "'injected failure'; end $$ language plpgsql"));
    c.exec(QStringLiteral("create trigger fail_%1 before insert or update or delete on %1 for each row execute "
                          "procedure fail_injected()")
               .arg(table));
  }
}

// Drops what injectTableFailure made, with the same names per engine. It may be called when
// nothing was injected. On PostgreSQL the shared function stays behind, and the next injection
// replaces it.
void removeTableFailure(const QString& table) {
  Connection& c = dm().ADOConn;
  if (c.isSqlite()) {
    for (const char* op : {"insert", "update", "delete"})
      c.exec(QStringLiteral("drop trigger if exists fail_%1_%2").arg(table, QLatin1String(op)));
  } else {
    c.exec(QStringLiteral("drop trigger if exists fail_%1 on %1").arg(table));
  }
}

// Fails inserts and deletes of one document's rows, leaving other documents and updates alone, so
// a test can break a run over many documents at a chosen one. The trigger name does not contain
// the number, so a table can carry one such failure at a time.
void injectDocumentFailure(const QString& table, const QString& number) {
  // A trigger's text takes no parameters; the numbers of the tests are letters and digits.
  Q_ASSERT(!number.contains(QLatin1Char('\'')));
  Connection& c = dm().ADOConn;
  if (c.isSqlite()) {
    // An insert has only a new row and a delete only an old one, so the condition must look at the
    // one that fits the event.
    for (const char* op : {"insert", "delete"})
      c.exec(QStringLiteral("create trigger faildoc_%1_%2 before %2 on %1 when %3.gl_djh='%4' begin "
                            "select raise(abort,'injected failure of %4'); end")
                 .arg(table, QLatin1String(op), QLatin1String(QByteArray(op) == "delete" ? "old" : "new"), number));
  } else {
    // The number arrives as the trigger's argument, so one function serves any table. The returned
    // row matters: a before trigger that returns null would silently skip the write, and on a
    // delete the new row is null, hence old.
    c.exec(QStringLiteral("create or replace function faildoc_injected() returns trigger as $$ begin "
                          "if (tg_op='DELETE' and old.gl_djh=tg_argv[0]) or (tg_op='INSERT' and new.gl_djh=tg_argv[0]) "
                          "then raise exception 'injected failure of %', tg_argv[0]; end if; "
                          "if tg_op='DELETE' then return old; end if; return new; end $$ language plpgsql"));
    c.exec(QStringLiteral("create trigger faildoc_%1 before insert or delete on %1 for each row execute "
                          "procedure faildoc_injected('%2')")
               .arg(table, number));
  }
}

void removeDocumentFailure(const QString& table) {
  Connection& c = dm().ADOConn;
  if (c.isSqlite()) {
    for (const char* op : {"insert", "delete"})
      c.exec(QStringLiteral("drop trigger if exists faildoc_%1_%2").arg(table, QLatin1String(op)));
  } else {
    c.exec(QStringLiteral("drop trigger if exists faildoc_%1 on %1").arg(table));
  }
}

// ---------------------------------------------------------------------------
QStringList booksViolations() {
  using books::Rows;
  using books::select;
  // One sentence per violation, in the order the checks run. Nothing stops at the first, so a
  // single fault can show up in several places, for instance in stock, ledger and batches.
  QStringList out;
  // Allowance for quantities, unit costs and plain sums; it is far below a cent but above the
  // noise of binary fractions.
  const double tol = 0.000001;
  auto differs = [tol](double a, double b) { return std::fabs(a - b) > tol; };
  const int qd = loginState().qtyDecimals;
  // Figures are printed at the set's decimals (quantities, totals) or the 8 a unit cost
  // keeps, so two amounts a cent apart never read alike.
  auto qtyText = [qd](double x) { return QString::number(x, 'f', qd); };
  auto moneyText = [](double x) { return QString::number(x, 'f', books::totalDecimals()); };
  auto costText = [](double x) { return QString::number(x, 'f', 8); };

  // Stock rows by goods and warehouse.
  struct Stock {
    // seen tells a stock row of zeros from no row at all, since a lookup of an absent key also
    // returns zeros.
    double zsl = 0, sl = 0, zcb = 0;
    bool seen = false;
  };
  QMap<QPair<QString, QString>, Stock> stock;
  Rows k = select(QStringLiteral("select g_sn,ck_sn,kc_zsl,kc_sl,kc_zcb from jxc_kcsp where g_sn<>'00000000'"));
  for (int i = 0; i < k.size(); ++i) {
    // If goods and warehouse have several rows, the duplicate is reported and the figures of the
    // last row read are the ones compared below.
    Stock& s = stock[{k.str(i, 0), k.str(i, 1)}];
    if (s.seen) out << QStringLiteral("商品%1在仓库%2有多条库存记录").arg(k.str(i, 0), k.str(i, 1));
    s.seen = true;
    s.zsl = k.num(i, 2);
    s.sl = k.num(i, 3);
    s.zcb = k.num(i, 4);
  }

  // The ledger, walked per goods and warehouse.
  Rows g = select(QStringLiteral("select g_sn,ck_sn,gl_flag,gl_sl,gl_sqsl,gl_sqje,gl_kc,gl_kczje,id from jxc_goodslist "
                                 "where g_sn<>'00000000' order by g_sn,ck_sn,gl_kdrq,id"));
  QSet<QPair<QString, QString>> walked;
  // Where each ledger ended: its last running value and how many rows it has.
  struct LedgerEnd {
    double value = 0;
    int rows = 0;
  };
  QMap<QPair<QString, QString>, LedgerEnd> ledgerEnds;
  // The loop has no step of its own: the inner loop runs to the end of one goods and warehouse,
  // and i then jumps there. This relies on the query's order, which keeps such rows together and
  // sorted by date and id.
  for (int i = 0; i < g.size();) {
    const QPair<QString, QString> key{g.str(i, 0), g.str(i, 1)};
    walked.insert(key);
    double sum = 0, prevQ = 0, prevV = 0;
    int j = i;
    int rows = 0;
    for (; j < g.size() && g.str(j, 0) == key.first && g.str(j, 1) == key.second; ++j) {
      const books::MovementRule& rule = books::movementRule(g.str(j, 2));
      const double s = g.num(j, 3);
      // The ledger stores issues as positive numbers, so the direction comes from the rule for the
      // row's flag. A flag that neither adds nor subtracts moves nothing.
      const double move = rule.walk == books::MovementRule::Walk::Adds        ? s
                          : rule.walk == books::MovementRule::Walk::Subtracts ? -s
                                                                               : 0.0;
      sum += move;
      const QString where = QStringLiteral("商品%1仓库%2账页行%3").arg(key.first, key.second, g.str(j, 8));
      // Each row must open with what the row before closed with, and the first with 0 and 0. After
      // a receipt of 10 worth 50, a sale of 3 must state 10 and 50 as its opening and 7 as its
      // closing quantity.
      if (differs(g.num(j, 4), prevQ) || differs(g.num(j, 5), prevV))
        out << where + QStringLiteral("的上期结存(%1,%2)不接上一行(%3,%4)")
                           .arg(qtyText(g.num(j, 4)), moneyText(g.num(j, 5)), qtyText(prevQ), moneyText(prevV));
      // The running quantity keeps the stored 8 decimals (a return of 0.004 kg stays 0.004).
      if (differs(g.num(j, 6), round8(prevQ + move)))
        out << where + QStringLiteral("的结存数量%1应为%2").arg(qtyText(g.num(j, 6)), qtyText(round8(prevQ + move)));
      // Goes on from the stored closing figures, not the expected ones, so a wrong row is reported
      // where it breaks the chain and not again on each row after it.
      prevQ = g.num(j, 6);
      prevV = g.num(j, 7);
      ++rows;
    }
    // Kept for the batch check further down, which compares its value with the ledger's last
    // value.
    ledgerEnds[key] = LedgerEnd{prevV, rows};
    const Stock s = stock.value(key);
    if (!s.seen)
      out << QStringLiteral("商品%1在仓库%2有账页但没有库存记录").arg(key.first, key.second);
    // The stock is compared both with the sum of the movements and, below, with the last closing
    // quantity; a break in the middle of the chain can make these two differ.
    if (differs(s.zsl, sum))
      out << QStringLiteral("商品%1仓库%2的账面库存%3不等于账页合计%4").arg(key.first, key.second, qtyText(s.zsl), qtyText(sum));
    if (differs(s.zsl, prevQ))
      out << QStringLiteral("商品%1仓库%2的账面库存%3不等于账页结存%4").arg(key.first, key.second, qtyText(s.zsl), qtyText(prevQ));
    if (differs(s.zcb, prevV))
      out << QStringLiteral("商品%1仓库%2的库存金额%3不等于账页结存金额%4").arg(key.first, key.second, moneyText(s.zcb), moneyText(prevV));
    i = j;
  }
  // Stock rows the walk never met: without ledger rows the book quantity has to be 0.
  for (auto it = stock.constBegin(); it != stock.constEnd(); ++it)
    if (!walked.contains(it.key()) && differs(it.value().zsl, 0))
      out << QStringLiteral("商品%1仓库%2没有账页却有账面库存%3").arg(it.key().first, it.key().second, qtyText(it.value().zsl));

  // Goods totals.
  Rows t = select(QStringLiteral("select a.g_sn,a.g_kc,(select sum(b.kc_sl) from jxc_kcsp b where b.g_sn=a.g_sn) "
                                 "from jxc_goods a where a.g_sn<>'00000000'"));
  // The total on the goods record is held against kc_sl, the other quantity of the stock rows, and
  // not against the kc_zsl used above.
  for (int i = 0; i < t.size(); ++i)
    if (differs(t.num(i, 1), t.num(i, 2)))
      out << QStringLiteral("商品%1的库存合计%2不等于各仓库之和%3").arg(t.str(i, 0), qtyText(t.num(i, 1)), qtyText(t.num(i, 2)));

  // FIFO layers, by quantity and by value.
  if (books::fifoCosting()) {
    struct Open {
      double qty = 0, value = 0;
    };
    // Collects, per goods and warehouse, what the batches still hold less what is owed; it must
    // equal the stock row.
    QMap<QPair<QString, QString>, Open> open;
    // A batch is worth what came in (gl_zje) less what the pieces taken from it that stand
    // took (their gl_zcb): every piece leaves at what its batch was worth before less what
    // the rest is worth, the last piece takes what is left, and a cancel deletes its pieces.
    // So a batch of no open pieces is worth nothing, and the ledger's running value, the
    // stock row's value and the batches' value are one figure: compared to the last total
    // decimal with no allowance per row or batch (what remains is the noise of adding binary
    // fractions, far below a unit of the 8 decimals stored).
    const int td = books::totalDecimals();
    // Rounds both sides to the total's decimals before comparing. With 2 decimals, 10.001 and
    // 10.004 are equal, while 10.004 and 10.006 differ.
    auto differsInValue = [td](double a, double b) { return std::fabs(roundTo(a, td) - roundTo(b, td)) > 1e-9; };
    QHash<QPair<QString, qlonglong>, double> taken;  // by the batch's name (gl_djh, id2)
    Rows tk = select(QStringLiteral("select coalesce(gl_djh2,''),rkid,sum(gl_zcb) from jxc_cklist where rkid<>0 "
                                    "group by coalesce(gl_djh2,''),rkid"));
    // A batch nobody has taken from is absent here and reads as 0 in the lookups below.
    for (int i = 0; i < tk.size(); ++i) taken.insert({tk.str(i, 0), tk.integer(i, 1)}, tk.num(i, 2));
    Rows l = select(
        QStringLiteral("select g_sn,ck_sn,gl_sysl,gl_sl,coalesce(gl_djh,''),id2,gl_dj,gl_zje,gl_ckzcb from jxc_rklist"));
    QHash<QPair<QString, qlonglong>, double> batchCost;  // by the batch's name (gl_djh, id2)
    for (int i = 0; i < l.size(); ++i) {
      Open& o = open[{l.str(i, 0), l.str(i, 1)}];
      // A batch that came in at 100 and whose pieces took 30 is worth 70.
      const double value = l.num(i, 7) - taken.value({l.str(i, 4), l.integer(i, 5)});
      // The batch keeps what its standing pieces took on its own row: the same figure.
      if (std::fabs(l.num(i, 8) - taken.value({l.str(i, 4), l.integer(i, 5)})) > 5e-9)
        out << QStringLiteral("批次%1/%2记下的出库金额%3不等于其出库批次之和%4")
                   .arg(l.str(i, 4), l.str(i, 5), moneyText(l.num(i, 8)),
                        moneyText(taken.value({l.str(i, 4), l.integer(i, 5)})));
      // A batch below zero (a receipt line of a negative quantity) is left out, as before.
      if (l.num(i, 2) > 0) {
        o.qty += l.num(i, 2);
        o.value += value;
      } else if (l.num(i, 2) >= 0 && differsInValue(value, 0))
        out << QStringLiteral("批次%1/%2没有剩余数量却有金额%3").arg(l.str(i, 4), l.str(i, 5), moneyText(value));
      // Remembers the batch's unit price, against which the cost of the pieces taken from it is
      // checked later.
      batchCost.insert({l.str(i, 4), l.integer(i, 5)}, l.num(i, 6));
      if (l.num(i, 2) < -tol || l.num(i, 2) > l.num(i, 3) + tol)
        out << QStringLiteral("批次%1/%2的剩余数量%3超出范围").arg(l.str(i, 4), l.str(i, 5), qtyText(l.num(i, 2)));
    }
    // Pieces taken beyond the batches (no batch: rkid 0, no batch number) are owed by their
    // goods and warehouse until a batch covers them ("bq" pieces of the owing document, taken
    // at the batch's value, and "bc" corrections of no quantity, booked less taken): the book
    // is the open batches less what is owed, in quantity and value.
    Rows owed = select(QStringLiteral("select g_sn,ck_sn,case when gl_flag in ('bq','bc') then -gl_sl else gl_sl end,case "
                                      "when gl_flag in ('bq','bc') then -gl_zcb else gl_zcb end from jxc_cklist where "
                                      "gl_flag in ('bq','bc') or (coalesce(rkid,0)=0 and coalesce(gl_djh2,'')='' and "
                                      "gl_flag not in ('xt','lt'))"));
    // Plain shortfalls come in positive and covers negative. Selling 5 from nothing and then
    // receiving 3 leaves the new batch empty, as its 3 pieces cover the debt; 5 less 3 is still
    // owed, so the open quantity is -2, the same as the book.
    for (int i = 0; i < owed.size(); ++i) {
      Open& o = open[{owed.str(i, 0), owed.str(i, 1)}];
      o.qty -= owed.num(i, 2);
      o.value -= owed.num(i, 3);
    }
    for (auto it = stock.constBegin(); it != stock.constEnd(); ++it) {
      // Without batches or debts this reads as zeros, so the stock row must then be zero as well.
      const Open o = open.value(it.key());
      if (differs(o.qty, it.value().zsl))
        out << QStringLiteral("商品%1仓库%2的批次结存%3不等于账面库存%4")
                   .arg(it.key().first, it.key().second, qtyText(o.qty), qtyText(it.value().zsl));
      const LedgerEnd e = ledgerEnds.value(it.key());
      if (differsInValue(o.value, it.value().zcb))
        out << QStringLiteral("商品%1仓库%2的批次结存金额%3不等于库存金额%4")
                   .arg(it.key().first, it.key().second, moneyText(o.value), moneyText(it.value().zcb));
      if (differsInValue(o.value, e.value))
        out << QStringLiteral("商品%1仓库%2的批次结存金额%3不等于账页结存金额%4")
                   .arg(it.key().first, it.key().second, moneyText(o.value), moneyText(e.value));
      // No stock of 0 pieces keeps a value, pieces owed or not.
      if (!differs(it.value().zsl, 0) && (differsInValue(it.value().zcb, 0) || differsInValue(e.value, 0)))
        out << QStringLiteral("商品%1仓库%2没有库存却有金额%3（账页%4）")
                   .arg(it.key().first, it.key().second, moneyText(it.value().zcb), moneyText(e.value));
    }
    // Consumption pieces carry their batch's unit cost; give-backs ("xt", "lt", no batch of
    // their own: rkid 0) carry the cost of the piece they give back.  A piece of no batch and
    // no piece (rkid 0, gl_djh2 empty) is a shortfall; any other piece whose batch or piece
    // is not there has lost where its quantity came from.
    Rows c = select(QStringLiteral("select gl_djh,id,gl_sysl,gl_sl,gl_flag,gl_djh2,rkid,gl_cbj,id2,gl_zcb from jxc_cklist"));
    // Filled in a separate pass before the check, because a give-back may be read before the piece
    // it refers to. Covers and corrections are left out, as nothing is given back to them.
    QHash<QPair<QString, qlonglong>, double> pieceCost;  // by the piece's name (gl_djh, id2)
    // Pieces of a batch and pieces of none (a shortfall, which a return may give back to too).
    for (int i = 0; i < c.size(); ++i)
      if ((c.integer(i, 6) != 0 || c.str(i, 5).isEmpty()) && c.str(i, 4) != QLatin1String("bq") &&
          c.str(i, 4) != QLatin1String("bc"))
        pieceCost.insert({c.str(i, 0), c.integer(i, 8)}, c.num(i, 7));
    for (int i = 0; i < c.size(); ++i) {
      // What can still be given back lies between 0 and the size of the piece. The absolute value
      // lets pieces of negative quantity through the same test.
      if (c.num(i, 2) < -tol || c.num(i, 2) > std::fabs(c.num(i, 3)) + tol)
        out << QStringLiteral("出库记录%1/%2的可退数量%3超出范围").arg(c.str(i, 0), c.str(i, 1), qtyText(c.num(i, 2)));
      // A cover carries its batch's cost like any piece; a correction names no batch.
      const bool shortfall = c.integer(i, 6) == 0 && c.str(i, 5).isEmpty();
      // A shortfall has no source to compare with, and a correction carries no quantity.
      if (shortfall || c.str(i, 4) == QLatin1String("bc")) continue;
      const bool givesBack = c.integer(i, 6) == 0;
      // The two cases use different keys: a give-back finds its piece by document and id2, a piece
      // finds its batch by document and rkid. The iterator must then be compared with the end of
      // the same map, as the next test does.
      const auto from = givesBack ? pieceCost.constFind({c.str(i, 5), c.integer(i, 8)})
                                  : batchCost.constFind({c.str(i, 5), c.integer(i, 6)});
      if (from == (givesBack ? pieceCost.constEnd() : batchCost.constEnd()))
        out << QStringLiteral("出库记录%1/%2的%3%4/%5不存在")
                   .arg(c.str(i, 0), c.str(i, 1), givesBack ? QStringLiteral("出库记录") : QStringLiteral("批次"),
                        c.str(i, 5), QString::number(givesBack ? c.integer(i, 8) : c.integer(i, 6)));
      else if (differs(c.num(i, 7), *from))
        out << QStringLiteral("出库记录%1/%2的单位成本%3不等于其批次的%4")
                   .arg(c.str(i, 0), c.str(i, 1), costText(c.num(i, 7)), costText(*from));
    }
    // A piece states what its give-backs left it: what it was taken with less what they gave
    // back is what it can still give back, and a piece with nothing left holds no value (its
    // value less what they took).  By the piece's name (gl_djh, id2), which its give-backs carry
    // in (gl_djh2, id2); pieces that share a name are taken together.
    struct Piece {
      // taken, left and value come from the piece itself; back and backValue are summed over its
      // give-backs.
      double taken = 0, left = 0, value = 0, back = 0, backValue = 0;
      bool seen = false;
    };
    QMap<QPair<QString, qlonglong>, Piece> pieces;
    for (int i = 0; i < c.size(); ++i) {
      // Stricter than the test above: besides having no batch, the row must be flagged xt or lt
      // and have nothing left of its own. A shortfall that merely lacks a batch is thus still
      // counted as a piece.
      const bool givesBack = c.integer(i, 6) == 0 && !differs(c.num(i, 2), 0) &&
                             (c.str(i, 4) == QLatin1String("xt") || c.str(i, 4) == QLatin1String("lt"));
      if (c.str(i, 4) == QLatin1String("bq") || c.str(i, 4) == QLatin1String("bc")) continue;
      if (givesBack) {
        // May create the entry before its piece is read, since the rows come in no set order; seen
        // is set only by the piece itself.
        Piece& p = pieces[{c.str(i, 5), c.integer(i, 8)}];
        p.back += c.num(i, 3);
        p.backValue += c.num(i, 9);
        continue;
      }
      Piece& p = pieces[{c.str(i, 0), c.integer(i, 8)}];
      p.seen = true;
      p.taken += c.num(i, 3);
      p.left += c.num(i, 2);
      p.value += c.num(i, 9);
    }
    for (auto it = pieces.constBegin(); it != pieces.constEnd(); ++it) {
      const Piece& p = it.value();
      // A name known from give-backs alone has no figures of its own to compare.
      if (!p.seen) continue;
      const QString name = it.key().first + QLatin1Char('/') + QString::number(it.key().second);
      // A piece of 5 with 3 left must have give-backs of 2. Only when the quantities agree and
      // nothing is left is the value checked, which must then have been handed back in full.
      if (differs(p.taken - p.left, p.back))
        out << QStringLiteral("出库记录%1退回了%2，可退数量%3应为%4")
                   .arg(name, qtyText(p.back), qtyText(p.left), qtyText(p.taken - p.back));
      else if (!differs(p.left, 0) && differsInValue(p.value - p.backValue, 0))
        out << QStringLiteral("出库记录%1没有可退数量却有金额%2").arg(name, moneyText(p.value - p.backValue));
    }
  }

  // Running balances.
  auto running = [&](const QString& label, const QString& sql, int keys, const QString& partnerSql) {
    // Expects the query to return the key columns first, then the stored balance, then the
    // movement: with two keys, columns 0 and 1, then 2, then 3. Rows must be sorted by key and
    // then in booking order.
    Rows r = select(sql);
    for (int i = 0; i < r.size();) {
      QStringList key;
      for (int c = 0; c < keys; ++c) key << r.str(i, c);
      double b = 0;
      int j = i;
      for (; j < r.size(); ++j) {
        QStringList kj;
        for (int c = 0; c < keys; ++c) kj << r.str(j, c);
        if (kj != key) break;
        // Adds up from 0 and never takes over the stored balance, so an error carried forward is
        // reported on each row it affects.
        b += r.num(j, keys + 1);
        if (differs(r.num(j, keys), b))
          out << label + QStringLiteral("%1的余额%2应为%3").arg(key.join(QLatin1Char('/')), moneyText(r.num(j, keys)), moneyText(b));
      }
      if (!partnerSql.isEmpty()) {
        // Fills in the partner table and the column prefix: type kh gives kh_lwje from jxc_khxx,
        // any other type ghs_lwje from jxc_ghsxx. The balance on the partner's record must equal
        // the final sum.
        const double stored = num(partnerSql.arg(key.value(0) == QLatin1String("kh") ? QStringLiteral("jxc_khxx")
                                                                                     : QStringLiteral("jxc_ghsxx"),
                                                 key.value(0) == QLatin1String("kh") ? QStringLiteral("kh") : QStringLiteral("ghs")),
                                  {key.value(1)});
        if (differs(stored, b))
          out << label + QStringLiteral("%1的往来余额%2应为%3").arg(key.join(QLatin1Char('/')), moneyText(stored), moneyText(b));
      }
      i = j;
    }
  };
  // An opening of 0, then 100 due and 40 paid, must leave a running balance of 60, and the
  // partner's record must show the same.
  running(QStringLiteral("往来账"),
          QStringLiteral("select k_type,k_ghskh,k_ljje,coalesce(k_qcje,0)+coalesce(k_yfje,0)-coalesce(k_sfje,0) "
                         "from jxc_ysyfk order by k_type,k_ghskh,k_rq,id"),
          2, QStringLiteral("select %2_lwje from %1 where %2_sn=?"));
  // Rows not yet checked are left out of the invoice account. No partner query is given, so only
  // the running balance is compared.
  running(QStringLiteral("发票账"),
          QStringLiteral("select fp_type,fp_ghskh,fp_ljje,coalesce(fp_qcje,0)+coalesce(fp_yfje,0)-coalesce(fp_kpje,0) "
                         "from jxc_fpdjb where fp_check<>0 order by fp_type,fp_ghskh,fp_rq,id"),
          2, QString());
  // Has a single key, the account name, and xj_je already carries its sign, so it is added as it
  // stands.
  running(QStringLiteral("现金银行"),
          QStringLiteral("select xj_kmmc,xj_ljje,xj_je from jxc_xjyh where xj_chk='1' order by xj_kmmc,xj_rq,id"), 1,
          QString());

  // Every cash and bank row names an account that exists (a rename that missed a row, or a
  // delete of an account still named somewhere, leaves a ghost account in the journal).
  Rows ghosts = select(QStringLiteral("select distinct xj_kmmc from jxc_xjyh a where not exists "
                                      "(select 1 from jxc_yhzh b where lower(b.yh_name)=lower(a.xj_kmmc))"));
  for (int i = 0; i < ghosts.size(); ++i)
    out << QStringLiteral("现金银行记录的账户“%1”不存在").arg(ghosts.str(i, 0));

  // A document's paid-later amount is the sum of the receipts or payments made against it, each
  // with its write-off.
  QSet<QString> paidTables;
  for (const docs::DocumentKind& kind : docs::documentKinds()) {
    // Kinds without a paid-later column have nothing to compare, and kinds that share a header
    // table are checked once, which keeps a violation from being listed twice.
    if (*kind.head.paidLater == '\0' || paidTables.contains(kind.header())) continue;
    paidTables.insert(kind.header());
    const QString column = docs::DocumentKind::col(kind.head.paidLater);
    // By number: the money names a document by its number alone.
    Rows p = select(QStringLiteral("select h.gl_djh,sum(coalesce(h.") + column +
                    QStringLiteral(",0)),(select coalesce(sum(coalesce(m.k_sfje,0)+coalesce(m.k_mlje,0)),0) from jxc_ysyfk_dj m where "
                                   "m.gl_djh2=h.gl_djh "
                                   "and m.k_djlx in ('SK','FK')) from ") +
                    kind.header() + QStringLiteral(" h group by h.gl_djh"));
    // Write-offs count as settled: a receipt of 90 with 10 written off has to appear as 100 on the
    // document.
    for (int i = 0; i < p.size(); ++i)
      if (differs(p.num(i, 1), p.num(i, 2)))
        out << QStringLiteral("单据%1的回款金额%2不等于其收付款合计%3").arg(p.str(i, 0), moneyText(p.num(i, 1)), moneyText(p.num(i, 2)));
  }
  return out;
}

// ---------------------------------------------------------------------------
void BooksTest::SetUp() {
  AccountSetTest::SetUp();
  // A skip or fatal failure in the base SetUp returns from that method alone, so it is tested
  // here; signing in would otherwise read settings from a set that may not be open.
  if (IsSkipped() || HasFatalFailure()) return;
  signIn();
}

void BooksTest::TearDown() {
  // The login state outlives the test, so it is cleared to keep the next one from inheriting the
  // operator and settings.
  resetLoginState();
  AccountSetTest::TearDown();
}

// Wraps the statement as a subquery to pick the columns by name and sort them by goods and
// warehouse, so tests can compare the rows by position. The statement's own parameters are passed
// on unchanged.
std::vector<LastLedgerRow> lastLedgerRows(const QString& moment, const books::LastLedgerFilter& filter) {
  const Statement s = books::lastLedgerRowsStatement(moment, filter);
  std::vector<LastLedgerRow> rows;
  books::scan(QStringLiteral("select d.id,d.g_sn,d.ck_sn,d.gl_kc,d.gl_kczje,d.gl_pjjj from (") + s.sql +
                  QStringLiteral(") d order by d.g_sn,d.ck_sn"),
              s.params, [&](const books::RowView& v) {
                rows.push_back({.id = v.integer(0),
                                .goods = v.text(1),
                                .warehouse = v.text(2),
                                .qty = v.number(3),
                                .value = v.number(4),
                                .average = v.number(5)});
              });
  return rows;
}

qlonglong writeLedgerRow(const books::stock::Movement& m) {
  // The ledger keeps a sale's or an issue's quantity as a positive number.
  const double sign = books::movementRule(m.flag).walk == books::MovementRule::Walk::Subtracts ? -1.0 : 1.0;
  // The opening, closing and average columns are written as 0, so the row does not fit its ledger
  // chain until those figures are recalculated. The link is stored in both id2 and idck.
  books::write(
      QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_dj,gl_sl,gl_zje,gl_je,gl_sqsl,"
                     "gl_sqje,gl_kc,gl_kczje,gl_pjjj,ghs_sn,ghs_name,id2,idck,gl_djh2,gl_fdmc) "
                     "values (?,?,?,?,?,?,?,?,?,0,0,0,0,0,?,?,?,?,'','')"),
      {m.flag, m.number, m.date, m.goods, m.warehouse, round8(m.cost), round8(sign * m.quantity),
       round8(sign * m.value), round8(sign * m.value), m.partner, m.partnerName, m.link, m.link});
  // Ids grow with each insert, so the highest one for this number is the row just written, even
  // when the document already has others.
  return books::scalar(QStringLiteral("select max(id) from jxc_goodslist where gl_djh=?"), {m.number}).toLongLong();
}

}  // namespace testing_support
