#pragma once
#include <QString>
#include <QStringList>

// The tests a sales line editor runs on OK, in their fixed order, without widgets: the
// refusals keep the editor open with nothing written, the questions are asked one after the
// other and a No keeps it open as well.
namespace sales {

struct SaleLineCheck {
  double price = 0;          // the editor's price, per unit of the line, before discount
  double discount = 1;
  double qty = 0;            // in the line's unit
  double factor = 1;         // base units per unit of the line
  // The warehouse's stock, under FIFO too: a chosen batch short of the line gives what it has
  // and the warehouse's other batches the rest, as the check takes them.
  double available = 0;
  bool fifo = false;
  bool negativeStock = false;  // cs_kc
  double purchasePrice = 0;  // g_jj per base unit
  double cost = 0;           // cost per base unit
  int moneyDecimals = 2;
};

struct SaleLineVerdict {
  QString refusal;
  QStringList questions;  // in the order they are asked
  // One of the questions asks whether the goods may go short (the stock's or, under FIFO, the
  // chosen batch's): a Yes to all of them accepts the negative stock for the goods.
  bool shortage = false;
};

inline const QString kSaleShortRefusal = QStringLiteral("库存数量小于销售数量，不能出库！");
inline const QString kSaleShortQuestion = QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?");
inline const QString kSaleBatchQuestion = QStringLiteral("当前批次可用数量小于销售数量，继续销售吗?");

// The delivery line editor's chain: discount, quantity, minimum discount (cs_zdzk, equal
// passes), stock or batch (equal passes), purchase price, cost price.  Prices are compared
// after rounding both sides to the money decimals.
SaleLineVerdict checkSaleLine(const SaleLineCheck& line);

// The minimum-discount refusal of the editor: the setting as it is written.
QString minimumDiscountRefusal();

}  // namespace sales
