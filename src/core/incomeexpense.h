#pragma once
#include <QString>
#include <QStringList>

// A document's own income or expense row (jxc_yyfy): the cost difference a stocktake, a loss,
// an overflow or a purchase return books, a department's issue cost and return income, the
// freight and packing a trading document pays, a processing order's labour.  One writer so
// that every kind tests zero and rounds alike, and one note per cause; a cancel removes exactly
// what its check wrote, the rows under its number.
namespace books {

// What the row is for; its note is the document's word, its number and the cause's words.
// CoverGain and CoverLoss: under FIFO, pieces owed covered by a batch worth less (the stock
// gains) or more than they were booked at.
enum class IncomeExpenseCause { CostDifference, IssueCost, ReturnIncome, Freight, Packing, Wages, CoverGain, CoverLoss };

struct IncomeExpenseNote {
  QString docWord;  // "商品盘点单", "报损单", "采购单", ...
  IncomeExpenseCause cause = IncomeExpenseCause::CostDifference;
  QString text(const QString& number) const;
};

// The notes the core's kinds write.
IncomeExpenseNote stocktakeDifference();
IncomeExpenseNote lossDifference(bool overflow);
IncomeExpenseNote purchaseReturnDifference();
IncomeExpenseNote deptIssueCost();
IncomeExpenseNote deptReturnIncome();
IncomeExpenseNote processingWages();
IncomeExpenseNote freightOf(const QString& docWord);
IncomeExpenseNote packingOf(const QString& docWord);

struct IncomeOrExpense {
  QString number;
  QString date;
  QString handler{};
  IncomeExpenseNote note;
  double amount = 0;  // income above 0, expense below
  // fy_lx and fy_sc; empty: "收入" or "费用" by the amount's sign.
  QString type{};
  QString source{};
  // fy_flag; empty: "2" (income) or "1" (expense) by the amount's sign.
  QString flag{};
  QString department = QStringLiteral("100001");
  QString account = QStringLiteral("现金");
};

// Writes the row at its amount rounded to the set's total decimals, the figure its document's
// totals keep (a purchase return's 0.0033 under four total decimals is a row); an amount that
// rounds to 0 writes nothing.  Answers whether a row was written.
bool writeIncomeOrExpense(const IncomeOrExpense& row);

// The row of one cause written anew, as when its document's figures changed after its check:
// the row the document wrote with that note goes (any other row under its number stays) and
// `row` is written by the rules above.  Answers whether a row was written.
bool rewriteIncomeOrExpense(const IncomeOrExpense& row);

// A cancel's removal: the income and expense rows the document wrote, those under its number.
// A row entered in the expense and income register keeps its own number and stays, even when
// its note reads like one of the document's.
void removeIncomeOrExpense(const QString& number);

}  // namespace books
