/*
 * Applies discount rules and recalculates delivery lines, leaving single-cell edits and totals to
 * the document framework. A typed cell passes through editLineCell, which checks the text, applies
 * the minimum discount and then writes. The whole-document discount takes its own path: it
 * rewrites the operator's lines in one transaction and skips the minimum.
 */
#include "sales/linearithmetic.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/corehelpers.h"
#include "core/rounding.h"
#include "db/database.h"
#include "sales/deliveries.h"

namespace sales {

double minimumDiscount() {
  return core_detail::toNumber(books::setting(QString::fromLatin1(deliveryKind().settings.minDiscount)));
}

QString minimumDiscountMessage() {
  return QStringLiteral("商品的最低折扣为：“") + core_detail::numberText(minimumDiscount()) +
         QStringLiteral("”，") + QStringLiteral("\r\n\r\n") + QStringLiteral("打折率不能低于最低折扣！") +
         QStringLiteral("\r\n\r\n") + QStringLiteral("已恢复到无折扣状态！");
}

// With a minimum of 0.8, a rate of 0.7 becomes 1 while 0.8 itself stays.
double allowedDiscount(double discount) { return discount < minimumDiscount() ? 1 : discount; }

documents::CellVerdict minimumDiscountVerdict(documents::LineCell cell, const QString& typed) {
  if (cell == documents::LineCell::Discount) {
    const double d = documents::acceptedCellValue(cell, typed);
    // The exact comparison is sound here, because allowedDiscount hands back either the same value
    // or 1.
    if (allowedDiscount(d) != d) return {QStringLiteral("1"), minimumDiscountMessage()};
  }
  return {typed};
}

CellEditResult editLineCell(qlonglong lineId, const QString& field, const QString& typed, documents::LinePage page,
                            const QString& shownNumber) {
  CellEditResult r;
  // Callers may pass the column name or the bare code: "ls_dj" and "dj" reach the same cell. An
  // unknown code returns unapplied and without a message.
  const QString code = field.startsWith(QLatin1String("ls_")) ? field.mid(3) : field;
  const std::optional<documents::LineCell> cell = documents::lineCellOfCode(code);
  if (!cell) return r;
  bool number = false;
  typed.trimmed().toDouble(&number);
  // Empty text is let through, since it clears the cell rather than being a bad number.
  if (!number && !typed.trimmed().isEmpty()) {
    // Not a number: the line stays as it was and the operator is told.
    r.applied = false;
    r.message = QStringLiteral("“") + typed.trimmed() + QStringLiteral("”不是有效的数值，请重新输入！");
    return r;
  }
  const documents::CellVerdict verdict = minimumDiscountVerdict(*cell, typed);
  r.message = verdict.message;
  const documents::PendingChange change = documents::applyCellEdit(deliveryKind(), lineId, *cell, verdict.value, page, shownNumber);
  r.applied = change.written;
  // A pending delivery checked or deleted meanwhile: nothing written, and that is what is told.
  if (change.refused()) r.message = change.refusal;
  return r;
}

// Price 100, tax price 113, rate 13, quantity 3 and discount 0.9 give amount 270, tax 35.1 and
// total 305.1. Each figure is rounded on its own, so rounded amount and tax need not add up
// exactly to the total.
documents::LineValues withDocumentDiscount(documents::LineValues line, double d, std::optional<int> decimals) {
  const auto keep = [&](double v) { return decimals ? roundTo(v, *decimals) : round8(v); };
  line.discount = d;
  line.amount = keep(line.price * d * line.qty);
  line.taxAmount = keep((line.taxPrice - line.price) * d * line.qty);
  line.total = keep(line.price * d * (1 + line.taxRate / 100.0) * line.qty);
  return line;
}

void applyDocumentDiscount(const documents::DraftLines& draft, double discount) {
  // Written as a negation so that a NaN is turned away too.
  if (!(discount > 0)) return;
  const std::optional<int> decimals = books::settingOn(QString::fromLatin1(deliveryKind().settings.ownTotalDecimals))
                                          ? std::optional<int>(books::totalDecimals())
                                          : std::nullopt;
  books::StatementScope scope;
  Transaction tx(books::conn());
  // Read first, then write each line.
  books::Rows rows = books::select(
      QStringLiteral("select id,ls_dj,ls_sl,ls_tax,ls_taxdj from jxc_lsxssp where gl_djh=? and "
                     "lower(coalesce(a_name,''))=lower(?) order by id"),
      {draft.number(), draft.operatorName()});
  for (int i = 0; i < rows.size(); ++i) {
    documents::LineValues l;
    l.price = rows.num(i, 1);
    l.qty = rows.num(i, 2);
    l.taxRate = rows.num(i, 3);
    l.taxPrice = rows.num(i, 4);
    // Works from the price, not the stored amount, so discounts replace each other: 0.9 followed
    // by 0.8 leaves 0.8, not 0.72.
    const documents::LineValues v = withDocumentDiscount(l, discount, decimals);
    books::exec(QStringLiteral("update jxc_lsxssp set ls_dzl=?,ls_je=?,ls_taxje=?,ls_zje=? where id=?"),
                {round8(v.discount), v.amount, v.taxAmount, v.total, rows.integer(i, 0)});
  }
  tx.commit();
}

double entryReceivable(const documents::DraftLines& draft) {
  return documents::draftPayable(deliveryKind(), draft.number(), draft.operatorName());
}

double followingReceived(double receivable, double typed) {
  return documents::followingPaid(deliveryKind(), receivable, typed);
}

}  // namespace sales
