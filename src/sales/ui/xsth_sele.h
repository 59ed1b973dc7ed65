#pragma once
#include <QList>

#include "documents/ui/lineeditor.h"
#include "sales/returnlines.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

// "商品信息(销售退货)": one line of a sales return.  The return price (the price levels on its
// button), discount, quantity, unit, tax and note over the customer's purchases of the goods;
// under FIFO costing the customer's sale lines of the goods from the warehouse, one of which
// the line is tied to (its price becomes the return price, its cost the line's cost).  Only
// the quantity is checked.  The cost is the sale's, or under moving average the cost at the
// return's date taken at OK.
class TF_Xsth_Sele : public documents::ui::LineEditorDialog {
  Q_OBJECT
 public:
  explicit TF_Xsth_Sele(const documents::ui::LineEditRequest& request, QWidget* parent = nullptr);

  // The sale line the return line is tied to ("" and 0 when none), what it can still take back
  // and its cost per base unit.
  const QString& saleNumber() const { return saleNumber_; }
  qlonglong saleLink() const { return link_; }
  double available() const { return available_; }
  double heldCost() const { return heldCost_; }
  // A click on a row of the sale lines ("库存批次选择").
  void takeSale(int row);

 protected:
  bool acceptLine(documents::EditedLine& line, double need) override;

 private:
  void buildReturnFields();
  QString returnNumber() const;
  qlonglong storedLineId() const;
  double boundedBySale(double remaining) const;

  sales::ProposalContext context_;
  bool fifo_ = false;
  QList<sales::SaleLineLot> sales_;
  QString saleNumber_;
  qlonglong link_ = 0;
  double available_ = 0;
  double heldCost_ = 0;
  double retail_ = 0;
  QTableWidget* cxGridXjxcView = nullptr;
  QLineEdit* tlsj = nullptr;
  QLineEdit* pcdjh = nullptr;
  QLineEdit* tsysl = nullptr;
  QPushButton* btnSpsj = nullptr;
};
