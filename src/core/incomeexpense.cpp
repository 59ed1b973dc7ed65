/*
 * Books a document's side income and expenses as rows of jxc_yyfy. The small factories pair a
 * document word with a cause, and text() turns that pair and the number into the note. The note is
 * also a key: rewriteIncomeOrExpense finds the old row by number and note, while
 * removeIncomeOrExpense goes by the number alone.
 */
#include "core/incomeexpense.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/rounding.h"

namespace books {

QString IncomeExpenseNote::text(const QString& number) const {
  // These words are stored and later compared for equality, so after a change here a rewrite no
  // longer finds rows written with the old words.
  switch (cause) {
    case IncomeExpenseCause::CostDifference: return docWord + number + QStringLiteral("成本差额");
    case IncomeExpenseCause::IssueCost: return docWord + number + QStringLiteral("成本支出");
    case IncomeExpenseCause::ReturnIncome: return docWord + number + QStringLiteral("成本收入");
    case IncomeExpenseCause::Freight: return docWord + number + QStringLiteral("产生的运费");
    case IncomeExpenseCause::Packing: return docWord + number + QStringLiteral("产生的包装费");
    case IncomeExpenseCause::Wages: return docWord + number + QStringLiteral("产生的人工费");
    case IncomeExpenseCause::CoverGain: return docWord + number + QStringLiteral("补足负库存成本收入");
    case IncomeExpenseCause::CoverLoss: return docWord + number + QStringLiteral("补足负库存成本支出");
  }
  return docWord + number;
}

IncomeExpenseNote stocktakeDifference() { return {QStringLiteral("商品盘点单"), IncomeExpenseCause::CostDifference}; }
IncomeExpenseNote lossDifference(bool overflow) {
  return {overflow ? QStringLiteral("报溢单") : QStringLiteral("报损单"), IncomeExpenseCause::CostDifference};
}
IncomeExpenseNote purchaseReturnDifference() {
  return {QStringLiteral("采购退货单"), IncomeExpenseCause::CostDifference};
}
IncomeExpenseNote deptIssueCost() { return {QStringLiteral("领用单"), IncomeExpenseCause::IssueCost}; }
IncomeExpenseNote deptReturnIncome() { return {QStringLiteral("退回单"), IncomeExpenseCause::ReturnIncome}; }
IncomeExpenseNote processingWages() { return {QStringLiteral("产品加工单"), IncomeExpenseCause::Wages}; }
IncomeExpenseNote freightOf(const QString& docWord) { return {docWord, IncomeExpenseCause::Freight}; }
IncomeExpenseNote packingOf(const QString& docWord) { return {docWord, IncomeExpenseCause::Packing}; }

bool writeIncomeOrExpense(const IncomeOrExpense& row) {
  // Rounding comes before the zero test, so 0.004 under two total decimals writes no row.
  const double amount = roundTotal(row.amount);
  if (isZero(amount)) return false;
  const bool income = amount > 0;
  // With the three texts empty, -12.5 gives type "费用", source "费用" and flag "1"; the amount itself
  // is stored with its sign.
  const QString type = !row.type.isEmpty() ? row.type : income ? QStringLiteral("收入") : QStringLiteral("费用");
  // Falls back to the type as settled above, so a type given by the caller also becomes the
  // source.
  const QString source = !row.source.isEmpty() ? row.source : type;
  const QString flag = !row.flag.isEmpty() ? row.flag : income ? QStringLiteral("2") : QStringLiteral("1");
  write(QStringLiteral("insert into jxc_yyfy (gl_djh,fy_rq,fy_lx,fy_je,u_sn,fy_note,a_name,fy_sc,fy_flag,de_sn,"
                       "fy_kmmc,fy_chk) values (?,?,?,?,?,?,?,?,?,?,?,'1')"),
        {row.number, row.date, type, amount, row.handler, row.note.text(row.number), operatorName(), source, flag,
         row.department, row.account});
  return true;
}

bool rewriteIncomeOrExpense(const IncomeOrExpense& row) {
  // The delete does not depend on the new amount: when that rounds to 0, the old row is gone and
  // the answer is false.
  write(QStringLiteral("delete from jxc_yyfy where gl_djh=? and fy_note=?"), {row.number, row.note.text(row.number)});
  return writeIncomeOrExpense(row);
}

void removeIncomeOrExpense(const QString& number) {
  // Every row a document writes carries its number; the register's own entries carry numbers
  // of their own (FY, SR), whatever their notes say.
  if (number.trimmed().isEmpty()) return;
  // No note is compared here, so one call takes the cost, freight and packing rows of the document
  // together.
  write(QStringLiteral("delete from jxc_yyfy where gl_djh=?"), {number});
}

}  // namespace books
