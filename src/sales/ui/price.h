#pragma once
#include <QDialog>
#include <functional>
#include <optional>

class NumberEdit;
class QFormLayout;
class QPushButton;

// "商品售价选择": the six sale prices of a goods; a click on a price's button or a double-click
// on the price picks it for the line editor that opened the chooser (delivery, return and
// order line editors alike).  Leaving with Esc picks nothing.
class TF_Price : public QDialog {
  Q_OBJECT
 public:
  TF_Price(const QString& goodsCode, const QString& goodsName, QWidget* parent = nullptr);

  // Picks the price of level 0 (the preset price) to 5 and closes.
  void pickLevel(int level);
  std::optional<double> picked() const { return picked_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  NumberEdit* prices_[6] = {};
  double values_[6] = {};
  std::optional<double> picked_;
};

// Shows the chooser for the goods; the price picked, nullopt when it was left without one.
std::optional<double> choosePriceLevel(QWidget* parent, const QString& goodsCode, const QString& goodsName);

// The price a sale-side line editor starts a line with: the customer's price of the goods in
// the base unit or in the chosen unit (goods, unit, base unit?).
std::function<double(const QString&, const QString&, bool)> customerUnitPrices(const QString& customerSn);

namespace sales::ui {

// The button "btnSpsj" on the row under the price field "tgsj" of a sale line editor (delivery,
// return and order lines alike).  Shown with the right to see sale prices; price and button
// are usable only while prices may be changed (cs_xgdj).  A click focuses the price, opens
// TF_Price for the goods of the editor's labels "gsn" and "gname", and hands the price picked
// to `take`; leaving the chooser hands nothing.
QPushButton* addPriceLevelButton(QDialog* editor, QFormLayout* fields, std::function<void(double)> take);

}  // namespace sales::ui
