#pragma once
#include <QColor>
#include <QDialog>
#include <QList>
#include <QPair>
#include <optional>

#include "core/doctarget.h"
#include "sales/salesquery.h"

class QChartView;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;

namespace documents::ui {
class DatePresetMenu;
}
namespace platform::grid {
class DataGrid;
}

// "销售退货查询": checked sales and sales returns in one list (单据表, with the ledger rows of
// the current document), per goods (汇总表, with the rows of the current goods), per ledger row
// (明细表) and per day (日销售统计图, bars or a line of amount, quantity or profit, for every
// goods or one).  From it the operator previews and prints documents (one, or all listed
// without preview), prints and exports the lists, cancels the check of one or of every listed
// document (each by its own kind's cancel), records a receipt against a document and picks a
// sale to be returned in full: the screen then closes and its opener, the return screen, takes
// the sale over (wholeReturn()).
class TF_Xsdjcx : public QDialog {
  Q_OBJECT
 public:
  explicit TF_Xsdjcx(QWidget* parent = nullptr);
  ~TF_Xsdjcx() override;

  // The sale picked for a whole return (kind XT, the sale's number, warehouse and customer);
  // nullopt when the screen closed otherwise.
  const std::optional<docs::DocTarget>& wholeReturn() const { return wholeReturn_; }

  sales::SalesDocQuery query() const;
  sales::SalesQueryView view() const;
  void setView(sales::SalesQueryView view);          // and searches
  void setKindFilter(sales::SalesKindFilter kind);   // and searches
  sales::SalesKindFilter kindFilter() const { return kind_; }
  const documents::AdvancedFilter& advancedFilter() const { return advanced_; }

  // The actions, as their buttons run them.
  void search();
  void viewDocument();
  void advancedSearch();
  void printList();
  void pickWholeReturn();
  void cancelCurrent();
  void cancelEvery();
  void receiveCurrent();
  void continuousPrint();
  void exportView();
  // The chart of one goods (the goods panel's choice); an empty code draws every goods.
  void chartGoods(const QString& goodsSn);

  // The colour of a cell of the document list (invalid: the default): the type of a sale
  // returned in full in red, a received-later amount in blue, an open amount in red.
  QColor documentCellColour(int row, const QString& field) const;
  // The document the view's current row names ("" none).
  QString currentNumber() const;
  // The chart as drawn: one (day, value) per point.
  QList<QPair<QString, double>> chartPoints() const { return chartPoints_; }

  QDateEdit* tdate1 = nullptr;
  QDateEdit* tdate2 = nullptr;
  QToolButton* btnMenu = nullptr;
  documents::ui::DatePresetMenu* PopupMenu_Date = nullptr;
  QLineEdit* tchkKey = nullptr;
  QPushButton* btnSearch2 = nullptr;
  QRadioButton* rDjb = nullptr;
  QRadioButton* rHzb = nullptr;
  QRadioButton* rMxb = nullptr;
  QRadioButton* rTjt = nullptr;
  QComboBox* comSort = nullptr;
  QComboBox* comRq = nullptr;
  QStackedWidget* pages = nullptr;
  platform::grid::DataGrid* cxGrid2View = nullptr;  // documents
  QLabel* ghsname = nullptr;
  platform::grid::DataGrid* cxGrid3View = nullptr;  // ledger rows of the current document
  platform::grid::DataGrid* cxGrid4View = nullptr;  // per goods
  QLabel* gname = nullptr;
  platform::grid::DataGrid* cxGrid1View = nullptr;  // ledger rows of the current goods
  platform::grid::DataGrid* cxGrid5View = nullptr;  // ledger rows
  QChartView* DBChart_Tjh = nullptr;
  QLineEdit* tTjtKey = nullptr;
  QToolButton* btnGoods = nullptr;
  QComboBox* comNr = nullptr;
  QRadioButton* rZxt = nullptr;
  QRadioButton* rQxt = nullptr;
  QFrame* RzPanel_Goods = nullptr;
  platform::grid::DataGrid* cxGrid6View = nullptr;  // goods of the chart
  QPushButton* btnKhOK = nullptr;
  QPushButton* btnKhExit = nullptr;
  QPushButton* btn_ChaKan = nullptr;
  QPushButton* btn_ChaZhao = nullptr;
  QPushButton* btn_Prin = nullptr;
  QPushButton* btn_Zdth = nullptr;
  QPushButton* btn_Export = nullptr;
  QPushButton* btn_GuoLv = nullptr;
  QPushButton* btn_UnChk = nullptr;
  QPushButton* btn_UnChkAll = nullptr;
  QPushButton* btn_Fukuan = nullptr;
  QPushButton* btn_Lxdy = nullptr;
  QPushButton* btn_Exit = nullptr;
  QMenu* PopupMenu_Filter = nullptr;
  QMenu* PopupMenu_Export = nullptr;
  QMenu* barPopupMenu = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void applyRightsAndColumns();
  void fillDocumentList();
  void loadDocumentLines();
  void loadGoodsRows();
  void drawChart();
  void takeChartGoods();
  void printDocument(const QString& number);
  QPushButton* addButton(const char* name, const char* caption, void (TF_Xsdjcx::*action)());
  platform::grid::DataGrid* viewGrid() const;

  sales::SalesKindFilter kind_ = sales::SalesKindFilter::All;
  documents::AdvancedFilter advanced_;
  bool printDirect_ = false;
  bool continuousPrinting_ = false;
  std::optional<docs::DocTarget> wholeReturn_;
  QString chartGoods_;  // "" every goods
  QList<QPair<QString, double>> chartPoints_;
  QList<QPushButton*> buttonRow_;
};
