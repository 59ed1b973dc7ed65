#pragma once
#include <QList>
#include <QPair>

#include "documents/ui/queryscreen.h"
#include "sales/salesquery.h"

class QChartView;
class QFrame;

namespace documents::ui {
class DatePresetMenu;
}

// "销售退货查询": checked sales and sales returns in one list (单据表, with the ledger rows of
// the current document), per goods (汇总表, with the rows of the current goods), per ledger row
// (明细表) and per day (日销售统计图, bars or a line of amount, quantity or profit, for every
// goods or one).  From it the operator previews and prints documents (one, or all listed
// without preview), prints and exports the lists, cancels the check of one or of every listed
// document (each by its own kind's cancel), records a receipt against a document and picks a
// sale to be returned in full: the screen then closes and its opener, the return screen, takes
// the sale over (wholeReturn()).
class TF_Xsdjcx : public documents::ui::QueryScreen {
  Q_OBJECT
 public:
  explicit TF_Xsdjcx(QWidget* parent = nullptr);
  ~TF_Xsdjcx() override;

  sales::SalesDocQuery query() const { return boundQuery<sales::SalesDocQuery>(); }
  sales::SalesQueryView view() const { return sales::SalesQueryView(viewIndex()); }
  void setView(sales::SalesQueryView view) { showView(int(view)); }  // and searches
  void setKindFilter(sales::SalesKindFilter kind) { setKindIndex(int(kind)); }  // and searches
  sales::SalesKindFilter kindFilter() const { return sales::SalesKindFilter(kindIndex_); }
  const documents::AdvancedFilter& advancedFilter() const { return advanced_; }

  // The actions of this screen's own, as their buttons run them.
  void advancedSearch();
  void printList();
  void receiveCurrent();
  // The chart of one goods (the goods panel's choice); an empty code draws every goods.
  void chartGoods(const QString& goodsSn);

  // The chart as drawn: one (day, value) per point.
  QList<QPair<QString, double>> chartPoints() const { return chartPoints_; }

  documents::ui::DatePresetMenu* PopupMenu_Date = nullptr;
  QPushButton* btnSearch2 = nullptr;
  QRadioButton* rTjt = nullptr;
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
  Statement listRows() const override;
  Statement listTotals() const override;
  Statement documentLines(const QString& number) const override;
  Statement goodsRows(const QString& goodsSn) const override;
  void showOther() override;
  void printDocument(const QString& number) override;
  documents::BatchSummary cancelListed(const QStringList& numbers, const documents::AskQuestion& ask) const override;
  QString wholeReturnPick(const QString& number, docs::DocTarget* target) const override;
  bool returnedInFull(int row) const override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void applyRightsAndColumns();
  void drawChart();
  void takeChartGoods();

  QString chartGoods_;  // "" every goods
  QList<QPair<QString, double>> chartPoints_;
};
