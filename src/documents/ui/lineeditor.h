#pragma once
#include <QDialog>
#include <functional>
#include <memory>

#include "documents/lineeditor.h"
#include "documents/openlots.h"
#include "documents/ui/dialoghooks.h"

class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableWidget;

// The line editor every document kind configures: one goods line with unit, quantity,
// price, tax rate, tax price, discount, total and note, over the goods' labels, its stock in
// the document's warehouse and its history.  The field rules live in LineEditorModel; the
// dialog shows them and writes the confirmed line where the request says.
namespace documents::ui {

struct LineEditorVariant {
  QString caption;       // "商品信息(采购进货)"
  QString historyTab;    // "该商品进货记录"
  QString historyDate;   // "供货日期"
  QString historyPrice;  // "采购单价"
  bool orderVariant = false;
  // The kind whose checked documents make the history (the document's own when null: a
  // purchase return shows the goods' receipts).
  const docs::DocumentKind* historyKind = nullptr;
  int noteLength = 64;     // characters the note takes
  bool typedTotal = true;  // the line total can be typed (a return's is only written)
  // The sale side: the price field is "参考售价：", shown with the sale-price right, and the tax
  // and discount fields follow the sales settings.
  bool salePrices = false;
  // The price a new line or a newly chosen unit starts with (goods, unit, base unit?); the
  // purchase price setting's when empty.
  std::function<double(const QString&, const QString&, bool)> unitPrice = {};
  // The setting whose "0" (or "False") lists every partner's lines in the history.
  QString historyAllSetting = QStringLiteral("cs_employ");
  // How many history lines, newest first (by document then line, or by line), and whether
  // saved documents not yet checked count too.
  int historyRows = 10;
  bool historyNewestLine = false;
  bool historyUnchecked = false;
  // Only quantity and note are entered (a gift line): no price, tax, discount, total or unit
  // field; the line is written at price 0, untaxed and undiscounted, in its unit.
  bool quantityOnly = false;
  // The delivery's tax price: it follows price and discount unrounded and is rounded to the
  // money decimals only when a tax rate is typed.
  bool saleTaxPrice = false;
  // Decimals the discount shows with ("1.0000"); the plain number when negative.
  int discountDecimals = -1;
};

class LineEditorDialog : public QDialog {
  Q_OBJECT
 public:
  LineEditorDialog(const LineEditorVariant& variant, const LineEditRequest& request, QWidget* parent = nullptr);

  const LineEditorModel& model() const { return model_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // A client's checks and questions on the line as the operator left it, before a total
  // without a price is turned into a price: false keeps the dialog open and writes nothing.
  // A client with its own chain refuses a quantity of 0 or less itself; otherwise the
  // quantity refusal follows.  `need` is the quantity in base units.
  virtual bool checkLine(const EditedLine& line, double need) {
    Q_UNUSED(line);
    Q_UNUSED(need);
    return true;
  }
  // A client's last word on a confirmed line before it is written (a stock test, the batch
  // it takes back): false keeps the dialog open and writes nothing.  `need` is the quantity
  // in base units.
  virtual bool acceptLine(EditedLine& line, double need) {
    Q_UNUSED(line);
    Q_UNUSED(need);
    return true;
  }
  // Shows the model's values in the fields (all but `except`, being typed in).
  void show(QLineEdit* except = nullptr);

  const LineEditRequest& request() const { return request_; }
  LineEditorModel& editorModel() { return model_; }
  const QString& baseUnit() const { return baseUnit_; }
  QComboBox* unitCombo() const { return comDw; }
  QTabWidget* lowerPages() const { return page_; }
  QTableWidget* historyTable() const { return history; }
  // A history row taken over: its price and quantity in the base unit (not priced again),
  // untaxed when asked.
  void takeHistoryRow(int row, bool untaxed);
  QFormLayout* fieldsLayout() const { return form_; }
  QHBoxLayout* buttonRow() const { return buttons_; }  // stretch, "确定(F5)", "退出(Esc)"

  // The batch tab ("库存批次选择") over the goods' open batches in the warehouse, with the batch
  // fields "批次单号：" and "可用数量："; a click on a batch calls lotClicked.  Under FIFO costing
  // the tab is the active one, otherwise tab and fields are hidden.
  void addBatchTab(const QList<OpenLot>& lots, bool fifo);
  const QList<OpenLot>& batchLots() const { return lots_; }
  int currentBatchRow() const;
  // Shows the batch a line takes and what is left of it.
  void showLot(const QString& number, double available);
  virtual void lotClicked(int row) { Q_UNUSED(row); }

 private:
  void build();
  void open(const LineEditRequest& request);
  void unitChanged();
  void confirm();

  LineEditorVariant variant_;
  LineEditRequest request_;
  LineEditorModel model_;
  QString baseUnit_;
  QComboBox* comDw = nullptr;
  QLineEdit* tgpjjj = nullptr;
  QLineEdit* tsl = nullptr;
  QLineEdit* ttax = nullptr;
  QLineEdit* ttaxdj = nullptr;
  QLineEdit* tdzl = nullptr;
  QLineEdit* tzje = nullptr;
  QLineEdit* tnote = nullptr;
  QTableWidget* history = nullptr;
  QTabWidget* page_ = nullptr;
  QFormLayout* form_ = nullptr;
  QHBoxLayout* buttons_ = nullptr;
  QLabel* discountHint_ = nullptr;
  QWidget* historyPage_ = nullptr;
  QLabel* historyFooter_ = nullptr;
  QTableWidget* quotes_ = nullptr;  // the order variant's quotations
  // The batch tab, when the client has one.
  QList<OpenLot> lots_;
  QTableWidget* batches_ = nullptr;
  QLineEdit* pcdjh = nullptr;
  QLineEdit* tsysl = nullptr;
};

}  // namespace documents::ui
