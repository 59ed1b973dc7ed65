/*
 * Writes the rows that posting a document leaves in the books: cash, partner and invoice ledgers,
 * paid expenses, stock and order progress. For a trading document, openTradingDocument reads the
 * header once, refuses bad lines in that same read and turns the header into a DocumentMoney by
 * way of the kind's entry in the money table. postTradingMoney then counts the document for its
 * handler and writes the money rows from that value. Stock, order progress and the spreading of a
 * difference are separate steps that share no state with these. Refused documents end in a
 * CoreError that carries the message.
 */
#include "core/postingrows.h"

#include <algorithm>
#include <stdexcept>

#include "core/balances.h"
#include "core/bookslinks.h"
#include "core/lookups.h"
#include "core/rounding.h"
#include "core/smallroutines.h"
#include "db/database.h"
#include "platform/numbers.h"

namespace books {

namespace {

// Runs an insert and answers the id of the row it wrote, in the same round trip.
qint64 insertReturningId(const QString& sql, const QVariantList& params) {
  // The clause is appended as text, so the insert must come without a closing semicolon or a
  // `returning` of its own.
  return scalar(sql + QStringLiteral(" returning id"), params).toLongLong();
}
qint64 insertReturningId(const Statement& insert) { return insertReturningId(insert.sql, insert.params); }

// The inserts of a cash row and of a partner row, run with or without their id read back.  The
// running balance is `balance`, an expression whose values `balanceParams` holds.
Statement cashRowInsert(const CashRow& r, const QString& balance, const QVariantList& balanceParams) {
  // The balance expression is spliced in as the last value, so its placeholders follow the eleven
  // of the columns and `balanceParams` must stay at the end of the list. A new column with a
  // placeholder has to go in before the balance in all three places: names, marks and values.
  return {QStringLiteral("insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,u_name,ghs_name,ghs_sn,ck_name,xj_kmmc,xj_note,"
                         "a_name,xj_chk,xj_ljje) values (?,?,?,?,?,?,?,?,?,?,?,'1',") +
              balance + QLatin1Char(')'),
          QVariantList{r.date, r.number, r.kind, round8(r.amount), r.handlerName, r.partnerName, r.partnerSn,
                       r.warehouseName, r.account, r.note, r.operatorName} +
              balanceParams};
}

// Follows the same rule as cashRowInsert: the balance and its parameters come last. A null
// `related` is bound as SQL null, while an empty but non-null string is stored as empty text.
Statement partnerRowInsert(const PartnerRow& r, const QString& balance, const QVariantList& balanceParams) {
  return {QStringLiteral("insert into jxc_ysyfk (k_ghskh,a_name,u_sn,k_fkfs,k_sfje,k_yhje,k_qcje,k_yfje,k_type,"
                         "k_djlx,k_djtxt,k_note,k_flag,k_rq,gl_djh,gl_djh2,k_ljje) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,") +
              balance + QLatin1Char(')'),
          QVariantList{r.partner, r.operatorName, r.handler, r.account, round8(r.paid), round8(r.discount),
                       round8(r.opening), round8(r.due), r.kind, r.docKind, r.docText, r.note, r.flag, r.date,
                       r.number, r.related.isNull() ? QVariant() : QVariant(r.related)} +
              balanceParams};
}

}  // namespace

// The row goes in with a running balance of 0, unlike the cash row of postDocumentMoney, which
// carries its balance from the start.
qint64 insertCashRow(const CashRow& r) { return insertReturningId(cashRowInsert(r, QStringLiteral("0"), {})); }

void postDocumentMoney(const DocumentMoney& m) {
  // Each row is the newest of its table, appended at the end of its date: inserted with its
  // running balance, then the later rows of its sequence settled.
  // Written and settled without reading the rows' ids back: on a server all four statements
  // wait for the posting's next read.
  QVariantList cashBalance;
  // The call fills `cashBalance` while it builds the expression, so the text and the list belong
  // together and must both reach cashRowInsert.
  const QString cashBalanceSql = appendedAccountBalance(m.account, m.date, m.cashAmount, cashBalance);
  const Statement cash = cashRowInsert(CashRow{m.date, m.number, m.cashKind, m.cashAmount, m.handlerName,
                                               m.partnerName, m.partner, m.warehouseName, m.account, m.note,
                                               m.operatorName},
                                       cashBalanceSql, cashBalance);
  books::write(cash.sql, cash.params);
  settleAppendedAccountRow(m.account, m.date, m.number, m.cashAmount);

  // Settled by payment (mode 0): the payable or receivable is taken as the amount paid.
  const double due = m.isReturn || m.unpaidStays ? m.due : m.paid;
  // For a payable of 100 with 80 paid, `due` is 80 in mode 0 and 100 when the unpaid part stays; a
  // return keeps 100 in both modes. Fields not assigned below keep the defaults of PartnerRow.
  PartnerRow pr;
  pr.partner = m.partner;
  pr.operatorName = m.operatorName;
  pr.handler = m.handler;
  pr.account = m.account;
  pr.paid = m.paid;
  pr.due = due;
  pr.kind = m.kind;
  pr.docKind = m.docKind;
  pr.docText = m.docText;
  pr.note = m.note;
  pr.date = m.date;
  pr.number = m.number;
  // One change feeds both the new row's balance expression and the settling of the later rows, so
  // the two cannot work from different amounts.
  const PartnerChange change{.opening = pr.opening, .due = pr.due, .paid = pr.paid};
  QVariantList partnerBalance;
  const QString partnerBalanceSql = appendedPartnerBalance(m.partner, m.kind, m.date, change, partnerBalance);
  const Statement partnerRow = partnerRowInsert(pr, partnerBalanceSql, partnerBalance);
  books::write(partnerRow.sql, partnerRow.params);
  settleAppendedPartnerRow(m.partner, m.kind, m.date, m.number, change);

  if (settingOn(QStringLiteral("cs_kp"))) {
    // The row's balance starts from the invoice balance before it. When the unpaid part stays,
    // what is due and not yet invoiced is added: 500 before, 100 due and 60 invoiced give 540. In
    // mode 0 the earlier balance is carried over unchanged.
    double ib = invoiceBalanceBefore(m.partner, m.kind, QStringLiteral("0"), m.date).toDouble();
    if (m.unpaidStays) ib = ib + due - m.invoiced;
    const qint64 invoiceRow =
        insertInvoiceRow(InvoiceRow{m.partner, m.operatorName, m.handler, m.paid, 0, ib, due, m.invoiced, m.invoiceNo,
                                    m.kind, m.docKind, m.docText, m.note, m.date, m.number, m.operatorName,
                                    m.invoiceCheckDate});
    // The recalculation is given the new row's id, which is why this insert reads it back while
    // the cash and partner inserts above do not.
    recalcInvoiceLedger(m.partner, m.kind, m.date, invoiceRow);
  }

  // The payer must match this text exactly. headerMoney fills payer, freight and packing only for
  // kinds with a `docWord`, so a header of either return kind leads to no expense here.
  if (m.freightPayer == QStringLiteral("我方付运费")) {
    if (m.freight > 0)
      insertPaidExpense(m.number, m.date, QStringLiteral("运费"), m.freight, m.handler, m.handlerName,
                        freightOf(m.docWord), m.partner, m.partnerName, m.account);
    if (m.packing > 0)
      insertPaidExpense(m.number, m.date, QStringLiteral("包装费"), m.packing, m.handler, m.handlerName,
                        packingOf(m.docWord), m.partner, m.partnerName, m.account);
    // insertPaidExpense writes its cash rows with balance 0, so the account must be recalculated
    // after them; once after both is enough.
    recalcAccountBalance(m.account, m.date);
  }
}

namespace {

// What the posting of a purchase or sales kind takes from the kind.
struct MoneyKind {
  const char* docKind;
  const char* prefix;       // the header's column prefix
  const char* partnerKind;  // "ghs" or "kh"
  const char* cashKind;     // xj_dlx
  const char* docText;
  const char* docWord;      // the freight and packing notes' word ("" when the kind pays none)
  // The sign follows the partner, not the direction of the goods: -1 for both supplier kinds, 1
  // for both customer kinds. A purchase with 80 paid enters the journal as -80, a sale as 80.
  double cashSign;          // the amount paid as the cash journal takes it
  bool isReturn;
  const char* header;       // the header table
  const char* lines;        // the line table
  const char* date;         // the header's date column
  const char* quantity;     // the lines' quantity in the entered unit (purchases; "" for sales)
  bool invoiceOnDay;        // the invoice is checked on the document's day, without its time
};

// Values are matched to the fields by position, so a field added to MoneyKind needs its value at
// the same place in these rows. The Chinese texts are read with fromUtf8 and the other strings as
// Latin-1, so table and column names must stay ASCII.
constexpr MoneyKind kMoneyKinds[] = {
    {"CJ", "j_", "ghs", "采购进货", "采购进货单", "采购单", -1, false, "jxc_jhd", "jxc_jhsp", "j_jhrq", "jh_", false},
    {"CT", "th_", "ghs", "采购退货", "采购退货单", "", -1, true, "jxc_thd", "jxc_thsp", "th_thrq", "th_", true},
    {"XS", "ls_", "kh", "商品销售", "商品销售单", "销售单", 1, false, "jxc_lsxsd", "jxc_lsxssp", "ls_xsrq", "", true},
    {"XT", "th_", "kh", "顾客退货", "销售退货单", "", 1, true, "jxc_xsthd", "jxc_xsthsp", "th_xsrq", "", false},
};

// Throws for a kind outside the table, so callers use the result unchecked. The reference points
// into the constant table and stays valid for the whole run.
const MoneyKind& moneyKind(const QString& docKind) {
  for (const MoneyKind& each : kMoneyKinds)
    if (docKind == QLatin1String(each.docKind)) return each;
  throw std::logic_error("no money block for this document kind");
}

}  // namespace

namespace {

// The header of a trading document with its handler's, partner's and warehouse's names, and
// the refusal of its lines.
struct TradingHeader {
  // `what` names, for the refusal message, the records whose absence leaves the header's select
  // without a row.
  QString sql, what;
  LineRefusal lines;
};

// The joins are inner ones, so a missing handler, partner or warehouse yields no row, and that is
// how the absence is noticed. Lines with missing goods are refused for all kinds. Beyond that,
// purchase kinds refuse a line with just one of its two quantities at 0, and sales kinds a line
// whose unit factor is 0.
TradingHeader tradingHeader(const MoneyKind& k) {
  const QString partner = QString::fromLatin1(k.partnerKind), lines = QString::fromLatin1(k.lines);
  const bool purchase = partner == QLatin1String("ghs");
  return {.sql = QStringLiteral("select a.*,b.u_name,c.") + partner + QStringLiteral("_name,d.ck_name from ") +
                 QLatin1String(k.header) + QStringLiteral(" a,jxc_user b,") +
                 (purchase ? QStringLiteral("jxc_ghsxx") : QStringLiteral("jxc_khxx")) +
                 QStringLiteral(" c,jxc_ckxx d where a.u_sn=b.u_sn and a.") + partner + QStringLiteral("_sn=c.") +
                 partner + QStringLiteral("_sn and a.ck_sn=d.ck_sn and a.gl_djh=? order by a.id"),
          .what = purchase ? QStringLiteral("经手人、供货商或仓库") : QStringLiteral("经手人、客户或仓库"),
          .lines = purchase ? unconvertibleLines(lines, QString::fromLatin1(k.quantity) + QStringLiteral("sl"),
                                                 QString::fromLatin1(k.quantity) + QStringLiteral("zsl"))
                            : missingGoodsOrZeroFactor(lines)};
}

}  // namespace

::Statement tradingHeaderRead(const QString& docKind, const QString& number) {
  // Gives, without running it, the statement openTradingDocument reads with. Both must build it
  // from the same tradingHeader, and the result still has the refusal column in front.
  const TradingHeader h = tradingHeader(moneyKind(docKind));
  return documentHeaderRead(h.sql, number, h.lines);
}

// Reads and checks only; nothing is written until postTradingMoney is given the result. A refused
// line or a missing header throws before any field is filled.
TradingDocument openTradingDocument(const QString& docKind, const QString& number) {
  const MoneyKind& k = moneyKind(docKind);
  const TradingHeader h = tradingHeader(k);
  TradingDocument d;
  d.header = readDocumentHeader(h.sql, number, h.what, h.lines);
  d.warehouse = d.header.str(0, QStringLiteral("ck_sn"));
  d.date = d.header.str(0, QString::fromLatin1(k.date));
  // The first ten characters of the date are its day, so the time is cut off for the kinds that
  // want the invoice checked on the day.
  d.money = headerMoney(d.header, docKind, number, d.date, k.invoiceOnDay ? d.date.left(10) : d.date);
  return d;
}

void postTradingMoney(const TradingDocument& d) {
  // `money.kind` is the partner's kind, not the document's, so a purchase return goes to the
  // purchase count just as a purchase does, and a sales return to the sale count.
  if (d.money.kind == QLatin1String("ghs"))
    incrementPurchaseCount(d.money.handler);
  else
    incrementSaleCount(d.money.handler);
  postDocumentMoney(d.money);
}

// Expects a header with a first row that holds the joined names as well as the document's own
// columns. The partner, handler and warehouse columns have fixed names; the rest are found under
// the kind's prefix.
DocumentMoney headerMoney(const Rows& h, const QString& docKind, const QString& number, const QString& date,
                          const QString& invoiceCheckDate) {
  const MoneyKind* k = &moneyKind(docKind);
  const QString prefix = QString::fromLatin1(k->prefix);
  // The header tables do not all have the same columns, so a column that is absent reads as empty
  // text here, and as 0 in `amount`, instead of being asked of the row.
  auto text = [&](const char* column) {
    const QString name = prefix + QLatin1String(column);
    return h.names().contains(name) ? h.str(0, name) : QString();
  };
  auto amount = [&](const char* column) {
    const QString name = prefix + QLatin1String(column);
    return h.names().contains(name) ? h.num(0, name) : 0.0;
  };
  const QString partnerKind = QString::fromLatin1(k->partnerKind);
  DocumentMoney m;
  m.partner = h.str(0, partnerKind + QStringLiteral("_sn"));
  m.partnerName = h.str(0, partnerKind + QStringLiteral("_name"));
  m.kind = partnerKind;
  m.handler = h.str(0, QStringLiteral("u_sn"));
  m.handlerName = h.str(0, QStringLiteral("u_name"));
  m.warehouseName = h.str(0, QStringLiteral("ck_name"));
  m.account = text("kmmc");
  m.note = text("note");
  m.operatorName = operatorName();
  m.date = date;
  m.number = number;
  m.cashKind = QString::fromUtf8(k->cashKind);
  m.docKind = docKind;
  m.docText = QString::fromUtf8(k->docText);
  m.due = amount("yfje");
  m.paid = amount("sfje");
  m.cashAmount = k->cashSign * m.paid;
  m.invoiced = amount("fpje");
  m.invoiceNo = text("fpno");
  m.invoiceCheckDate = invoiceCheckDate;
  // Only the exact text "0" settles by payment; an empty or absent mode leaves the unpaid part
  // standing.
  m.unpaidStays = text("jsfs") != QLatin1String("0");
  m.isReturn = k->isReturn;
  if (*k->docWord) {
    m.docWord = QString::fromUtf8(k->docWord);
    m.freightPayer = text("yffs");
    m.freight = amount("yf");
    m.packing = amount("bzf");
  }
  return m;
}

// The balance is a finished figure bound as one value, where postDocumentMoney has the database
// work it out within the same insert.
qint64 insertPartnerRow(const PartnerRow& r) {
  return insertReturningId(partnerRowInsert(r, QStringLiteral("?"), {round8(r.balance)}));
}

// fp_flag and fp_check are the constant 1 in the statement, so the row goes in already checked and
// the bound values skip those two columns.
qint64 insertInvoiceRow(const InvoiceRow& r) {
  return insertReturningId(QStringLiteral("insert into jxc_fpdjb (fp_ghskh,a_name,u_sn,fp_sfje,fp_qcje,fp_ljje,fp_yfje,fp_kpje,fp_no,"
                      "fp_type,fp_djlx,fp_djtxt,fp_note,fp_flag,fp_rq,gl_djh,fp_check,fp_checker,fp_chkrq) values "
                      "(?,?,?,?,?,?,?,?,?,?,?,?,?,1,?,?,1,?,?)"),
       {r.partner, r.operatorName, r.handler, round8(r.paid), round8(r.opening), round8(r.balance), round8(r.due),
        round8(r.invoiced), r.invoiceNo, r.kind, r.docKind, r.docText, r.note, r.date, r.number, r.checker,
        r.checkDate});
}

// `amount` comes in positive and is entered negative in both rows: 12.5 becomes -12.5. The cash
// row depends on the expense row: when writeIncomeOrExpense answers false, none is written. The
// cash row's balance is 0, so the caller has to recalculate the account afterwards.
void insertPaidExpense(const QString& number, const QString& date, const QString& expenseKind, double amount,
                       const QString& handler, const QString& handlerName, const IncomeExpenseNote& note,
                       const QString& partnerSn, const QString& partnerName, const QString& account) {
  // One figure for both rows: the amount in the total decimals, as the expense row keeps it; an
  // amount that rounds to 0 writes neither.
  const double paid = roundTotal(amount);
  if (!writeIncomeOrExpense({.number = number,
                             .date = date,
                             .handler = handler,
                             .note = note,
                             .amount = -paid,
                             .type = expenseKind,
                             .source = QStringLiteral("费用"),
                             .flag = QStringLiteral("1")}))
    return;
  books::write(
      QStringLiteral("insert into jxc_xjyh (gl_djh,ghs_sn,ghs_name,xj_rq,xj_dlx,u_name,xj_je,xj_kmmc,xj_note,a_name,"
                     "xj_chk,xj_ljje) values (?,?,?,?,'费用付款',?,?,?,?,?,'1',0)"),
      {number, partnerSn, partnerName, date, handlerName, round8(-paid), account, note.text(number), operatorName()});
}

// Binds the warehouse first, then the goods. Should a pair have several rows, the lowest id is the
// one changed, so repeated postings keep to the same row.
QString stockRowWhere() {
  return QStringLiteral(" where id=(select id from jxc_kcsp where ck_sn=? and g_sn=? order by id limit 1)");
}

// Tries the update first and inserts when no row was hit. The quantities are changes added to what
// stands, with null taken as 0; `cost` is used only for a new row, and an existing row keeps its
// own.
void addToStockRow(const QString& goods, const QString& warehouse, double atHand, double book, double sold,
                   double cost) {
  const int changed =
      exec(QStringLiteral("update jxc_kcsp set kc_sl=") + sqlRound(QStringLiteral("coalesce(kc_sl,0)+?"), 8) +
               QStringLiteral(",kc_zsl=") + sqlRound(QStringLiteral("coalesce(kc_zsl,0)+?"), 8) +
               QStringLiteral(",kc_xssl=") + sqlRound(QStringLiteral("coalesce(kc_xssl,0)+?"), 8) + stockRowWhere(),
           {round8(atHand), round8(book), round8(sold), warehouse, goods});
  if (changed > 0) return;
  // The goods come before the warehouse here, the reverse of the update above.
  books::write(QStringLiteral("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn,kc_zsl) values (?,?,?,?,?,?)"),
               {round8(atHand), round8(cost), round8(sold), goods, warehouse, round8(book)});
}

// "单据…的经办人或仓库不存在，不能审核！": the header's joins found no row.
static QString missingHeaderMessage(const QString& number, const QString& what) {
  return QStringLiteral("单据") + number + QStringLiteral("的") + what + QStringLiteral("不存在，不能审核！");
}

// Checks the header alone; the form with a LineRefusal checks the lines too. `sql` must have the
// document number as its single parameter.
Rows readDocumentHeader(const QString& sql, const QString& number, const QString& what) {
  Rows h = select(sql, {number});
  if (h.empty()) throw CoreError(missingHeaderMessage(number, what));
  return h;
}

// Brings the charged lines plus `otherLines` to `paid`, first in equal shares, then by putting the
// remainder on the largest lines. With lines of 60 and 40, payable 100, paid 90 and two decimals,
// the share is 5 and the lines end at 55 and 35.
SpreadResult spreadDifference(std::vector<SpreadLine>& lines, double otherLines, double paid, double payable,
                              int decimals) {
  SpreadResult result;
  int n = 0;
  for (const SpreadLine& l : lines)
    if (l.charged) ++n;
  auto sum = [&] {
    double t = otherLines;
    for (const SpreadLine& l : lines) t += l.total;
    return round8(t);
  };
  // With no charged line there is nothing to spread on, and the division by `n` below would fail;
  // the lines stay as they are.
  if (n == 0) {
    result.total = sum();
    return result;
  }
  // The first round starts from the stated payable, later ones from the lines' real sum. When
  // `paid` is the larger, the loop is skipped and the remainder step raises a line instead.
  double d = payable - paid;
  for (int round = 0; d > 0.001 && round < 100000; ++round) {
    // Rounding can miss either way. 0.01 over three lines gives a share of 0 and ends the loop;
    // 0.02 over three gives 0.01 each, 0.01 too much, which the remainder step puts back.
    const double share = roundTo(d / n, decimals);
    if (share <= 0) break;
    bool took = false;
    for (SpreadLine& l : lines) {
      if (!l.charged || l.total < share - platform::kQuantityTolerance) continue;
      l.total = round8(l.total - share);
      took = true;
    }
    // If no line could take the share, the difference would stay the same and the loop would
    // repeat to its limit.
    if (!took) break;
    result.changed = true;
    d = sum() - paid;
  }
  // What no round could take goes on the largest lines.
  double rest = round8(sum() - paid);
  if (!isZero(rest)) {
    std::vector<SpreadLine*> order;
    for (SpreadLine& l : lines)
      if (l.charged) order.push_back(&l);
    // Pointers are sorted, so the caller's lines keep their order; the stable sort makes the
    // earlier of two equal lines take the remainder first.
    std::stable_sort(order.begin(), order.end(),
                     [](const SpreadLine* a, const SpreadLine* b) { return a->total > b->total; });
    if (rest < 0) {
      // `rest` is negative, so subtracting it raises the line: -0.01 turns 50 into 50.01.
      order.front()->total = round8(order.front()->total - rest);
    } else {
      // Each line gives at most its whole total: a rest of 12 on lines of 10 and 8 leaves 0 and 6.
      // What even this cannot take remains visible in `result.total`.
      for (SpreadLine* l : order) {
        if (isZero(rest)) break;
        const double take = std::min(l->total, rest);
        if (take <= 0) continue;
        l->total = round8(l->total - take);
        rest = round8(rest - take);
      }
    }
    result.changed = true;
  }
  result.total = sum();
  return result;
}

namespace {

QString missingGoodsMessage(const QString& goods) {
  return QStringLiteral("单据中的商品“") + goods + QStringLiteral("”不存在，不能审核！");
}

// Continues the sentence refuseLine begins with the goods, hence the closing quotation mark at its
// start.
const QString kZeroFactorReason = QStringLiteral("”的单位换算系数为0，无法换算基本单位单价，不能审核！");

// The refused lines (w: 1 for a missing goods, 2 for the condition; then the line and its
// goods) with their values.
QString refusedLines(const LineRefusal& r, QVariantList& params, const QString& number) {
  QString sql = QStringLiteral("select 1 as w,b.id,b.g_sn from ") + r.lineTable +
                QStringLiteral(" b where b.gl_djh=? and not exists (select 1 from jxc_goods d where d.g_sn=b.g_sn)");
  params << number;
  // The second select has no alias, so a condition names the line table's columns plainly. A line
  // refused on both counts appears twice, once under each w.
  if (!r.condition.isEmpty()) {
    sql += QStringLiteral(" union all select 2,id,g_sn from ") + r.lineTable + QStringLiteral(" where gl_djh=? and ") +
           r.condition;
    params << number;
  }
  return sql;
}

// The refusal of the first refused line, `code` its w and its goods after it ("1G001").
[[noreturn]] void refuseLine(const LineRefusal& r, const QString& code) {
  const QString goods = code.mid(1);
  if (code.startsWith(QLatin1Char('1'))) throw CoreError(missingGoodsMessage(goods));
  throw CoreError(QStringLiteral("商品“") + goodsInMessage(goods) + r.reason);
}

}  // namespace

// A null factor counts as 0 and is refused as well.
LineRefusal missingGoodsOrZeroFactor(const QString& lineTable) {
  return {.lineTable = lineTable, .condition = QStringLiteral("coalesce(g_zhxs,0)=0"), .reason = kZeroFactorReason};
}

// Refuses a line when exactly one of the quantities is 0 or null: 5 and 0 is refused, while 0 and
// 0 or 5 and 60 pass. Equal quantities need no conversion in priceInBaseUnitSql, which is why two
// zeros may stand.
LineRefusal unconvertibleLines(const QString& lineTable, const QString& qty, const QString& baseQty) {
  return {.lineTable = lineTable,
          .condition = QStringLiteral("coalesce(") + qty + QStringLiteral(",0)<>coalesce(") + baseQty +
                       QStringLiteral(",0) and (coalesce(") + qty + QStringLiteral(",0)=0 or coalesce(") + baseQty +
                       QStringLiteral(",0)=0)"),
          .reason = QStringLiteral("”的数量或基本单位数量为0，无法换算基本单位单价，不能审核！")};
}

::Statement documentHeaderRead(const QString& sql, const QString& number, const LineRefusal& lines) {
  // The first refused line as one more column of the header's select, its first: the header's
  // own columns follow as the caller wrote them.
  if (!sql.startsWith(QLatin1String("select ")))
    throw CoreError(QStringLiteral("单据表头的查询无法附带商品行的检查：") + sql);
  // Parameters follow the order of the text: the number for the refused lines, twice when there is
  // a condition, then once for the header.
  QVariantList params;
  // Missing goods rank before the condition, then the lowest line id. The coalesce matters: a null
  // g_sn would make the whole code null, which reads as no refusal.
  const QString refused = QStringLiteral("select (select cast(w as varchar(1))||coalesce(g_sn,'') from (") +
                          refusedLines(lines, params, number) +
                          QStringLiteral(") refused order by w,id limit 1) as refused_line,");
  params << number;
  // Cuts the seven characters of "select ", whose presence the check above has made certain.
  return {refused + sql.mid(7), params};
}

// The verdict on the lines travels in the header's row, so a header without a row must be refused
// first: there would be no code to read.
Rows readDocumentHeader(const QString& sql, const QString& number, const QString& what, const LineRefusal& lines) {
  const ::Statement read = documentHeaderRead(sql, number, lines);
  Rows h = select(read.sql, read.params);
  if (h.empty()) throw CoreError(missingHeaderMessage(number, what));
  const QString code = h.str(0, 0);
  if (!code.isEmpty()) refuseLine(lines, code);
  // The header's own columns only.
  h.dropFirstColumn();
  return h;
}

// The line table must have the alias `b`. Equal quantities, two nulls included, keep the price
// unrounded; a converted price is rounded to 8 places.
QString priceInBaseUnitSql(const QString& price, const QString& qty, const QString& baseQty) {
  return QStringLiteral("case when coalesce(b.") + qty + QStringLiteral(",0)=coalesce(b.") + baseQty +
         QStringLiteral(",0) then b.") + price + QStringLiteral(" else ") +
         sqlRound(byUnitFactorSql(QStringLiteral("b.") + price + QStringLiteral("*b.") + qty, QStringLiteral("b.") + baseQty), 8) +
         QStringLiteral(" end");
}

QString amountText(double value) { return sqlNum(value); }

namespace {

// An order row's progress in its own unit.  What a line brings is its base quantity over the
// row's factor (the row's base quantity per unit, the sales row's factor where it has no base
// quantity); a row that states neither counts the line's own quantity.
struct OrderProgressColumns {
  // `prefix` forms the quantity columns of the order rows and of the document's lines alike, so
  // both tables must share it.
  const char *setting, *orders, *lines, *prefix, *done, *closed;
};
constexpr OrderProgressColumns kPurchaseOrders{"cs_cs007", "jxc_cgsp", "jxc_jhsp", "jh_", "jh_rksl", "jh_qxsl"};
constexpr OrderProgressColumns kSalesOrders{"cs_cs008", "jxc_xssp", "jxc_lsxssp", "ls_", "ls_cksl", "ls_dhbz"};

// With an order row of 10 units holding 120 base units, a line of 36 brings 36*10/120 = 3. A sales
// row without those figures but with a factor of 12 gives 36/12 = 3. A line without a base
// quantity uses its entered one.
QString inRowUnitSql(const OrderProgressColumns& c, bool sales) {
  const QString p = QLatin1String(c.prefix);
  const QString sl = QStringLiteral("a.") + p + QStringLiteral("sl"), zsl = QStringLiteral("a.") + p + QStringLiteral("zsl");
  const QString lineBase = QStringLiteral("coalesce(c.") + p + QStringLiteral("zsl,c.") + p + QStringLiteral("sl)");
  QString sql = QStringLiteral("case when coalesce(") + sl + QStringLiteral(",0)<>0 and coalesce(") + zsl +
                QStringLiteral(",0)<>0 then ") + lineBase + QStringLiteral("*") + sl + QStringLiteral("/") + zsl;
  if (sales) sql += QStringLiteral(" when coalesce(a.g_zhxs,0)<>0 then ") + lineBase + QStringLiteral("/a.g_zhxs");
  return sql + QStringLiteral(" else c.") + p + QStringLiteral("sl end");
}

}  // namespace

// A positive `direction` adds the document's quantities to its order rows, a negative one takes
// them back. Nothing happens while the kind's setting is off.
void moveOrderProgress(const QString& number, bool sales, int direction, const QString& today) {
  const OrderProgressColumns& c = sales ? kSalesOrders : kPurchaseOrders;
  if (!settingOn(QLatin1String(c.setting))) return;
  const QString orders = QLatin1String(c.orders), p = QLatin1String(c.prefix), done = QLatin1String(c.done),
                closed = QLatin1String(c.closed);
  // A line belongs to an order row when its id3 equals the row's id2 and the goods agree; an id3
  // of 0 is left out. Two lines on one row come back separately and are added one after the other.
  Rows o = select(QStringLiteral("select a.id2,") + inRowUnitSql(c, sales) + QStringLiteral(" from ") + orders +
                      QStringLiteral(" a,") + QLatin1String(c.lines) +
                      QStringLiteral(" c where a.id2=c.id3 and c.id3<>0 and a.g_sn=c.g_sn and c.gl_djh=? order by a.id"),
                  {number});
  for (int i = 0; i < o.size(); ++i) {
    const qlonglong row = o.integer(i, 0);
    const double quantity = round8(o.num(i, 1));
    QString set = done + QStringLiteral("=") + sqlRound(QStringLiteral("coalesce(") + done + QStringLiteral(",0)+?"), 8);
    QVariantList params{direction * quantity};
    // Taking back leaves the delivery day as it is, unless the quantity then falls to 0 and the
    // next update empties it.
    if (sales && direction > 0) {
      set += QStringLiteral(",t_jhrq=?");
      params << today;
    }
    // The order of the three updates matters: the closed mark compares the stored quantity, so it
    // must follow both the change and the floor at 0.
    books::write(QStringLiteral("update ") + orders + QStringLiteral(" set ") + set + QStringLiteral(" where id2=?"),
                 params << row);
    // Never below 0; a sales row with nothing delivered has no last delivery day.
    books::write(QStringLiteral("update ") + orders + QStringLiteral(" set ") + done +
                     (sales ? QStringLiteral("=0,t_jhrq='' where ") : QStringLiteral("=0 where ")) + done +
                     QStringLiteral("<=0 and id2=?"),
                 {row});
    // The closed mark says whether what stands reaches the row's quantity (each line's share
    // rounded to 8 places: a row of 1 received as three thirds is closed).
    books::write(QStringLiteral("update ") + orders + QStringLiteral(" set ") + closed +
                     QStringLiteral("=case when coalesce(") + done + QStringLiteral(",0)>=coalesce(") + p +
                     QStringLiteral("sl,0)-") + kOrderProgressToleranceSql +
                     QStringLiteral(" then 1 else 0 end where id2=?"),
                 {row});
  }
}

}  // namespace books
