/*
 * Works out the price, tax and amount columns of a document line, stores an edit of one cell, and
 * brings a pending document's header totals in line. An edit goes from the typed text through
 * acceptedCellValue and applyCell, which touch no database, while applyCellEdit reads the line
 * before them and writes it after them. On the pending page it then calls rewritePendingTotals
 * inside the same transaction. Money sums come from linesTotal, whose callers differ in whether
 * the balancing goods and other operators' lines count. Whether the paid amount moves is decided
 * from the old header, so that test must run before the header update.
 */
#include "documents/linemath.h"

#include <cmath>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/formats.h"
#include "core/lookups.h"
#include "core/rounding.h"
#include "db/database.h"

namespace documents {

using docs::DocumentKind;

Decimals currentDecimals() {
  return {books::moneyDecimals(), amountDecimals()};
}

// The comparison is exact, so a code in another case or with spaces around it gives nullopt.
std::optional<LineCell> lineCellOfCode(const QString& code) {
  if (code == QLatin1String("dj")) return LineCell::Price;
  if (code == QLatin1String("sl")) return LineCell::Qty;
  if (code == QLatin1String("taxdj")) return LineCell::TaxPrice;
  if (code == QLatin1String("tax")) return LineCell::TaxRate;
  if (code == QLatin1String("dzl")) return LineCell::Discount;
  return std::nullopt;
}

double acceptedCellValue(LineCell cell, const QString& typed) {
  bool ok = false;
  const double v = typed.trimmed().toDouble(&ok);
  const bool atLeastOne = cell == LineCell::Qty || cell == LineCell::Discount;
  if (atLeastOne) return ok && v > 0 ? v : 1;
  return ok && v > 0 ? v : 0;
}

// The tax is rounded from its own product, not taken as total minus amount, so the three can
// differ by a last digit. With two decimals, price 1.00, tax price 1.13, quantity 0.333 and
// discount 1 give amount 0.33, total 0.38 and tax 0.04.
LineValues withAmounts(LineValues line, const Decimals& d) {
  const double base = line.qty * line.discount;
  line.amount = roundTo(line.price * base, d.amount);
  line.total = roundTo(line.taxPrice * base, d.amount);
  line.taxAmount = roundTo((line.taxPrice - line.price) * base, d.amount);
  return line;
}

LineValues applyCell(LineValues line, LineCell cell, double v, const EditContext& c) {
  const Decimals& d = c.decimals;
  // Built from the rate the line had before the edit, so the TaxRate case works out its own factor
  // from the new one.
  const double taxFactor = 1 + line.taxRate / 100.0;
  switch (cell) {
    case LineCell::Price:
      line.price = v;
      line.taxPrice = roundTo(v * taxFactor, d.price);
      return withAmounts(line, d);
    // With 12 base units per unit, a quantity of 3 gives a baseQty of 36. A received quantity
    // stored earlier is overwritten too, with 0 or with the new quantity.
    case LineCell::Qty:
      line.qty = v;
      line.baseQty = v * c.unitFactor;
      line.received = c.separateStockIn ? 0 : v;
      return withAmounts(line, d);
    // The typed tax price stays exactly as entered and only the price is rounded: 10.00 at 13 %
    // gives 8.85.
    case LineCell::TaxPrice:
      line.taxPrice = v;
      // A rate of −100 % has no price without tax: it stays as it was.
      if (taxFactor != 0) line.price = roundTo(v / taxFactor, d.price);
      return withAmounts(line, d);
    // withAmounts is not used here because it would overwrite the amount. Price 100, quantity 2,
    // discount 1 and a new rate of 6 give tax price 106, total 212 and tax 12.
    case LineCell::TaxRate: {
      line.taxRate = v;
      line.taxPrice = roundTo(line.price * (1 + v / 100.0), d.price);
      const double base = line.qty * line.discount;
      line.total = roundTo(line.taxPrice * base, d.amount);
      line.taxAmount = roundTo((line.taxPrice - line.price) * base, d.amount);
      return line;
    }
    case LineCell::Discount:
      line.discount = v;
      return withAmounts(line, d);
  }
  // Each enumerator returns inside the switch, so only a value outside the enumeration gets here,
  // and the line comes back unchanged.
  return line;
}

namespace {

// A column of the description, or 0 where the kind has none.
QString columnOrZero(const char* column) {
  // The literal 0 holds the place of an absent column, so the positions in the select list are the
  // same for every kind.
  return QLatin1String(column).isEmpty() ? QStringLiteral("0") : DocumentKind::col(column);
}

// applyCellEdit reads the result by position: 3 is the cost, 4 to 8 the price to tax price, 9 the
// discount, 10 the received quantity, 11 the amount. A column inserted in between shifts the
// indices there.
QString selectList(const DocumentKind& k) {
  const auto& l = k.line;
  QString sql = QStringLiteral("select g_sn,dw_name,gl_djh,") + columnOrZero(l.cost);
  for (const char* c : {l.price, l.qty, l.baseQty, l.taxRate, l.taxPrice})
    sql += QLatin1Char(',') + columnOrZero(c);
  // Without a discount column a line is undiscounted.
  sql += QLatin1Char(',') + (QLatin1String(l.discount).isEmpty() ? QStringLiteral("1") : DocumentKind::col(l.discount));
  sql += QLatin1Char(',') + columnOrZero(l.received) + QLatin1Char(',') + columnOrZero(l.amount);
  return sql + QStringLiteral(" from ") + k.lines() + QStringLiteral(" where id=?");
}

}  // namespace

PendingChange applyCellEdit(const DocumentKind& k, qlonglong lineId, LineCell cell, const QString& typed,
                            LinePage page, const QString& shownNumber) {
  books::StatementScope scope;
  // Both early returns come before the update, and only the path through commit stores the edit
  // together with its header totals.
  Transaction tx(books::conn());
  if (page == LinePage::Pending) {
    if (auto refused = pendingLineRefusal(k, lineId, nullptr, shownNumber)) return PendingChange::refusedWith(refused);
  }
  books::Rows r = books::select(selectList(k), {lineId});
  if (r.empty()) return PendingChange::done(false);
  // The stored total and tax are not read, since each case of applyCell computes them anew.
  LineValues line;
  const double cost = r.num(0, 3);
  line.price = r.num(0, 4);
  line.qty = r.num(0, 5);
  line.baseQty = r.num(0, 6);
  line.taxRate = r.num(0, 7);
  line.taxPrice = r.num(0, 8);
  line.discount = r.num(0, 9);
  line.received = r.num(0, 10);
  // A tax-rate change keeps the stored amount without tax.
  line.amount = r.num(0, 11);
  EditContext context;
  context.decimals = currentDecimals();
  // A kind may name its own setting for separate stock-in; cs_sprk applies where it names none.
  const char* separate = *k.settings.separateStock ? k.settings.separateStock : "cs_sprk";
  context.separateStockIn = books::settingOn(QString::fromLatin1(separate));
  // Only the Qty case uses the factor; for other cells the stored base quantity passes through.
  if (cell == LineCell::Qty && books::settingOn(QStringLiteral("cs_fzdw")))
    context.unitFactor = unitFactor(r.str(0, 0), r.str(0, 1));
  const LineValues v = applyCell(line, cell, acceptedCellValue(cell, typed), context);
  const auto& l = k.line;
  QString sql = QStringLiteral("update ") + k.lines() + QStringLiteral(" set ");
  QVariantList params;
  // Skips columns the kind lacks. The comma depends on params being empty before the first column,
  // so the line id may be added only after the last call, where it also matches the final
  // placeholder.
  const auto set = [&](const char* column, double value) {
    if (QLatin1String(column).isEmpty()) return;
    if (!params.isEmpty()) sql += QLatin1Char(',');
    sql += DocumentKind::col(column) + QStringLiteral("=?");
    params << round8(value);
  };
  set(l.price, v.price);
  set(l.qty, v.qty);
  set(l.baseQty, v.baseQty);
  set(l.taxRate, v.taxRate);
  set(l.taxPrice, v.taxPrice);
  set(l.discount, v.discount);
  set(l.amount, v.amount);
  set(l.taxAmount, v.taxAmount);
  set(l.total, v.total);
  set(l.received, v.received);
  // The total cost follows the quantity.
  if (cell == LineCell::Qty) set(l.totalCost, roundTo(cost * v.qty, context.decimals.amount));
  params << lineId;
  books::exec(sql + QStringLiteral(" where id=?"), params);
  // Runs after the line's update so that the sums include the new values, and uses the number
  // stored on the line, not the one shown.
  if (page == LinePage::Pending) rewritePendingTotals(k, r.str(0, 2));
  tx.commit();
  return PendingChange::done();
}

namespace {

double linesTotal(const DocumentKind& k, const QString& number, bool withBalancing, const QString& operatorName = {}) {
  QString sql = QStringLiteral("select sum(") + DocumentKind::col(k.line.total) + QStringLiteral(") from ") + k.lines() +
                QStringLiteral(" where gl_djh=?");
  QVariantList params{number};
  if (!withBalancing) {
    sql += QStringLiteral(" and g_sn<>?");
    params << books::kBalancingGoods;
  }
  // An empty name lifts this filter, so the draft functions would then sum every operator's lines.
  if (!operatorName.isEmpty()) {
    sql += QStringLiteral(" and a_name=?");
    params << operatorName;
  }
  const double total = books::scalarNum(sql, params);
  return books::roundLineTotal(total);
}

}  // namespace

double payableTotal(const DocumentKind& k, const QString& number) { return linesTotal(k, number, false); }

double draftTotal(const DocumentKind& k, const QString& number, const QString& operatorName) {
  return linesTotal(k, number, true, operatorName);
}

double draftPayable(const DocumentKind& k, const QString& number, const QString& operatorName) {
  return linesTotal(k, number, false, operatorName);
}

// The setting is compared as text: only "0" makes the paid amount follow.
double followingPaid(const DocumentKind& k, double payable, double currentPaid) {
  return books::setting(QString::fromLatin1(k.settings.paidDefault)) == QLatin1String("0") ? payable : currentPaid;
}

bool paidFollowedTotal(const DocumentKind& k, const QString& number, double balancing) {
  // Read before the totals are rewritten: the header still holds the amounts of the lines as
  // they were.  The entry screen's paid amount follows the payable; a pending rewrite makes it
  // the total with the balancing goods; either one is a paid amount that followed its lines.
  const books::Rows r = books::select(QStringLiteral("select ") + DocumentKind::col(k.head.payable) +
                                          QStringLiteral(",") + DocumentKind::col(k.head.paid) + QStringLiteral(" from ") +
                                          k.header() + QStringLiteral(" where gl_djh=?"),
                                      {number});
  // Without a header there is no typed amount to protect.
  if (r.empty()) return true;
  // Header amounts are stored multiplied by the kind's sign, and multiplying by it again brings
  // them back to the sign of the line sums.
  const double payable = k.amountSign * r.num(0, 0), paid = k.amountSign * r.num(0, 1);
  // Half a unit of the totals' last decimal (and the rounding rule's nudge above it): a total
  // shown and saved rounded still followed.
  const double tolerance = 0.5 * std::pow(10.0, -books::totalDecimals()) + kRoundingNudge;
  // With payable 100 and balancing 5, a paid amount of 100 or 105 followed its lines; 0 or 50 did
  // not.
  return std::abs(paid - payable) < tolerance || std::abs(paid - (payable + balancing)) < tolerance;
}

void rewritePendingTotals(const DocumentKind& k, const QString& number) {
  // The quantity totals a kind's header keeps follow every operator's lines of the number.
  if (!QLatin1String(k.head.qtyTotal).isEmpty()) {
    // The book quantity column has the same name in header and lines; inside the subquery it means
    // the line table's.
    const QString counted = DocumentKind::col(k.line.qty), book = DocumentKind::col(k.head.bookQtyTotal);
    books::exec(QStringLiteral("update ") + k.header() + QStringLiteral(" set ") + DocumentKind::col(k.head.qtyTotal) +
                    QStringLiteral("=(select coalesce(sum(") + counted + QStringLiteral("),0) from ") + k.lines() +
                    QStringLiteral(" where gl_djh=?),") + book + QStringLiteral("=(select coalesce(sum(") + book +
                    QStringLiteral("),0) from ") + k.lines() + QStringLiteral(" where gl_djh=?) where gl_djh=? and ") +
                    k.status() + QStringLiteral("=0"),
                {number, number, number});
  }
  // A kind whose header keeps no amounts has none to follow its lines; rows that carry the
  // header keep each its own line's amounts (an outsourcing receipt's payable and paid).
  if (QLatin1String(k.head.payable).isEmpty() || k.rowsCarryHeader) return;
  const double paid = linesTotal(k, number, true);
  const double withoutBalancing = linesTotal(k, number, false);
  // Paid always takes the sum with the balancing goods; the kind decides only which sum the
  // payable takes.
  const double payable = k.pendingPayableWithBalancing ? paid : withoutBalancing;
  const auto& h = k.head;
  const int settlement = books::scalar(QStringLiteral("select ") + columnOrZero(h.settlement) +
                                           QStringLiteral(" from ") + k.header() + QStringLiteral(" where gl_djh=?"),
                                       {number})
                             .toInt();
  // The old header is compared here with the new balancing total. If it holds payable 80 and paid
  // 85 and the balancing goods come to 5, paid is rewritten; a paid amount of 0 stays.
  const bool keepPaid = (settlement == 1 && books::settingOn(QString::fromLatin1(k.settings.paidDefault))) ||
                        (!QLatin1String(k.settings.paidDefault).isEmpty() && !paidFollowedTotal(k, number, paid - withoutBalancing));
  const double sign = k.amountSign;
  // Both updates require status 0, so a document in another status keeps its header amounts.
  if (keepPaid)
    books::exec(QStringLiteral("update ") + k.header() + QStringLiteral(" set ") + DocumentKind::col(h.payable) +
                    QStringLiteral("=? where gl_djh=? and ") + k.status() + QStringLiteral("=0"),
                {sign * payable, number});
  else
    books::exec(QStringLiteral("update ") + k.header() + QStringLiteral(" set ") + DocumentKind::col(h.payable) +
                    QStringLiteral("=?,") + DocumentKind::col(h.paid) + QStringLiteral("=? where gl_djh=? and ") +
                    k.status() + QStringLiteral("=0"),
                {sign * payable, sign * paid, number});
}

}  // namespace documents
