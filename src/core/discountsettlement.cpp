/*
 * Absorbs the difference between the amount paid and the payable of one document in its own lines.
 * Amounts that agree within the money tolerance only remove the balancing line; otherwise the
 * setting cs_xsjgts selects one balancing line or a spread over the charged lines. A changed
 * header enters through the resettling routine, which reaches that choice only for settlement 0.
 * Table and column names come from the kind and are joined into the SQL text, while document
 * values are bound. No transaction is begun here, so the updates of a spread stand or fall
 * together only inside one the caller holds.
 */
#include "core/discountsettlement.h"

#include <cmath>
#include <vector>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/lookups.h"
#include "core/postingrows.h"
#include "core/rounding.h"
#include "platform/numbers.h"

namespace books {

namespace {

// The balancing line of the goods "00000000" carries the whole difference, as its total and its
// amount; settled again, the document keeps its one balancing line.
void settleOnBalancingLine(const SettledKind& k, const QString& number, double difference) {
  const QString total = k.prefix + QStringLiteral("zje"), amount = k.prefix + QStringLiteral("je");
  // The difference is paid minus payable, so a payable of 100 settled at 95 puts -5 in both
  // columns. An existing line is overwritten, not added to, which keeps repeated settling from
  // accumulating.
  if (exists(QStringLiteral("select g_sn from ") + k.lines + QStringLiteral(" where g_sn='00000000' and gl_djh=?"),
             {number})) {
    books::write(QStringLiteral("update ") + k.lines + QStringLiteral(" set ") + total + QStringLiteral("=?,") + amount +
                     QStringLiteral("=? where g_sn='00000000' and gl_djh=?"),
                 {difference, difference, number});
    return;
  }
  QString columns = QStringLiteral("gl_djh,g_sn,a_name,") + total + QLatin1Char(',') + amount + QLatin1Char(',') +
                    k.balancingColumns;
  QString values = QStringLiteral("?,'00000000',?,?,?,") + k.balancingValues;
  // The order must follow the placeholders in the values text. The kind's fixed values are
  // literals that bind nothing, so the optional supplier can be appended last to all three lists.
  QVariantList params{number, operatorName(), difference, difference};
  if (!k.defaultSupplierColumn.isEmpty()) {
    columns += QLatin1Char(',') + k.defaultSupplierColumn;
    values += QStringLiteral(",?");
    params << defaultSupplierSn();
  }
  books::write(QStringLiteral("insert into ") + k.lines + QStringLiteral(" (") + columns + QStringLiteral(") values (") +
                   values + QLatin1Char(')'),
               params);
}

// Nothing left to balance: the document keeps no balancing line.
void dropBalancingLine(const SettledKind& k, const QString& number) {
  // A document without such a line matches no row, so callers need not test for one first.
  books::write(QStringLiteral("delete from ") + k.lines + QStringLiteral(" where g_sn='00000000' and gl_djh=?"), {number});
}

QString cannotBePriced(const QString& goods, const char* reason) {
  return QStringLiteral("商品“") + goodsInMessage(goods) + QStringLiteral("”的") + QString::fromUtf8(reason) +
         QStringLiteral("，不能结算！");
}

void spreadOverLines(const SettledKind& k, const QString& number, double paid, double payable) {
  auto column = [&k](const char* name) -> QString { return k.prefix + QLatin1String(name); };
  // A kind without a discount rate or gift mark selects the constants 1 and '' instead, so the
  // column positions of the enum hold for every kind and the arithmetic below needs no special
  // case.
  const Rows r = select(QStringLiteral("select id,") + column("sl") + QLatin1Char(',') + column("zje") +
                            QLatin1Char(',') + column("tax") + QStringLiteral(",g_sn,") +
                            (k.discountRate.isEmpty() ? QStringLiteral("1") : k.discountRate) + QLatin1Char(',') +
                            (k.giftMark.isEmpty() ? QStringLiteral("''") : k.giftMark) + QStringLiteral(" from ") +
                            k.lines + QStringLiteral(" where gl_djh=? order by id"),
                        {number});
  enum { Id, Quantity, Total, Rate, Goods, Discount, Gift };
  std::vector<SpreadLine> lines;
  bool anyCharged = false;
  for (int i = 0; i < r.size(); ++i) {
    // Gifts and lines with a zero or negative quantity take no share. The two tests that follow
    // protect the divisions of the price calculation, and they run before the first write.
    const bool charged = r.str(i, Gift).isEmpty() && r.num(i, Quantity) > 0;
    if (charged) {
      if (isZero(r.num(i, Discount) * r.num(i, Quantity)))
        throw CoreError(cannotBePriced(r.str(i, Goods), "折扣率为0，无法计算单价"));
      if (isZero(1 + r.num(i, Rate) / 100))
        throw CoreError(cannotBePriced(r.str(i, Goods), "税率为-100%，无法计算不含税单价"));
    }
    anyCharged = anyCharged || charged;
    // Uncharged lines are added too: the write loop finds the new total of row i at the same index
    // in this vector.
    lines.push_back(SpreadLine{r.integer(i, Id), round8(r.num(i, Total)), charged});
  }
  // With no line to carry a share, the header keeps its two amounts and the difference stays open.
  if (!anyCharged) return;

  // Shared in the total decimals, the figure the lines' totals and the header keep.
  const SpreadResult s = spreadDifference(lines, 0, paid, payable, totalDecimals());
  if (s.changed) {
    const int md = moneyDecimals(), td = totalDecimals();
    for (int i = 0; i < r.size(); ++i) {
      const double quantity = r.num(i, Quantity), rate = r.num(i, Rate), total = lines[static_cast<size_t>(i)].total;
      // A charged line always passes, having been tested above; uncharged lines without a positive
      // quantity or at a rate of -100 keep their stored figures.
      if (!(quantity > 0) || isZero(1 + rate / 100)) continue;
      // The amount and tax follow the line's own total; the rounded prices are only shown.  A
      // total of a fraction of the last total decimal is all amount: rounded up, the amount
      // would pass the total and leave a tax below 0.
      double amount = isZero(rate) ? total : roundTo(total / (1 + rate / 100), td);
      if (std::fabs(amount) > std::fabs(total)) amount = total;
      // Tax is the remainder, not a rounding of its own, so both parts add up to the total: at 13
      // % and two decimals, 100 gives 88.50 and 11.50.
      const QVariantList split{round8(amount), round8(total - amount), r.integer(i, Id)};
      // A gift with a quantity gets only its amount and tax split again; its total and prices are
      // not written.
      if (!lines[static_cast<size_t>(i)].charged) {
        books::write(QStringLiteral("update ") + k.lines + QStringLiteral(" set ") + column("je") +
                         QStringLiteral("=?,") + column("taxje") + QStringLiteral("=? where id=?"),
                     split);
        continue;
      }
      // With a total of 90, quantity 10, discount 0.9 and two decimals, the taxed price is 90 / 9
      // = 10.00. The untaxed price derives from that rounded figure, giving 8.85 at 13 %.
      const double taxPrice = roundTo(total / (r.num(i, Discount) * quantity), md);
      const double price = roundTo(taxPrice / (1 + rate / 100), md);
      books::write(QStringLiteral("update ") + k.lines + QStringLiteral(" set ") + column("zje") + QStringLiteral("=?,") +
                       column("taxdj") + QStringLiteral("=?,") + column("dj") + QStringLiteral("=?,") + column("je") +
                       QStringLiteral("=?,") + column("taxje") + QStringLiteral("=? where id=?"),
                   QVariantList{total, round8(taxPrice), round8(price)} + split);
    }
  }
  // This runs even when no line changed. Both columns receive the same sum, so settling again from
  // the stored header finds no difference.
  books::write(QStringLiteral("update ") + k.header + QStringLiteral(" set ") + k.payable + QStringLiteral("=?,") +
                   k.paid + QStringLiteral("=? where gl_djh=?"),
               {s.total, s.total, number});
}

}  // namespace

void settleDiscount(const SettledKind& kind, const QString& number, double paid, double payable) {
  StatementScope scope;
  if (std::fabs(paid - payable) < platform::kMoneyTolerance) {
    dropBalancingLine(kind, number);
    return;
  }
  // A value other than "1" or "0" leaves lines and header as they are.
  const QString mode = setting(QStringLiteral("cs_xsjgts"));
  if (mode == QLatin1String("1"))
    settleOnBalancingLine(kind, number, round8(paid - payable));
  else if (mode == QLatin1String("0"))
    spreadOverLines(kind, number, paid, payable);
}

void resettleDiscount(const SettledKind& kind, const QString& number, int settlement, double paid, double payable) {
  if (settlement == 0) {
    settleDiscount(kind, number, paid, payable);
    return;
  }
  // For a nonzero settlement the two amounts are ignored. Only the balancing line goes; totals
  // that an earlier spread wrote into the lines are not restored.
  StatementScope scope;
  dropBalancingLine(kind, number);
}

}  // namespace books
