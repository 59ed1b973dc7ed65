#pragma once
#include <QColor>
#include <QDialog>
#include <optional>

#include "core/doctarget.h"
#include "purchasing/receiptreturnquery.h"

class QComboBox;
class QDateEdit;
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

// "进退货查询": checked purchase receipts and returns in one list (单据表, with the lines of the
// current document), per goods (汇总表, with the ledger rows of the current goods) and per
// ledger row (明细表).  From it the operator previews and prints documents (one, or all listed
// without preview), prints and exports the lists, cancels the check of one or of every listed
// document (each by its own kind's cancel), pays against a document (TF_Yfkgl_Fk) and picks a
// receipt to be returned in full: the screen then closes and its opener, the return screen,
// takes the receipt over (wholeReturn()).
class TF_Jthcx : public QDialog {
  Q_OBJECT
 public:
  explicit TF_Jthcx(QWidget* parent = nullptr);
  ~TF_Jthcx() override;

  // The receipt picked for a whole return; nullopt when the screen closed otherwise.
  const std::optional<docs::DocTarget>& wholeReturn() const { return wholeReturn_; }

  // The list's bounds as the screen shows them.
  purchasing::ReceiptReturnQuery query() const;
  purchasing::QueryView view() const;
  void setView(purchasing::QueryView view);         // and searches
  void setKindFilter(purchasing::KindFilter kind);  // and searches
  purchasing::KindFilter kindFilter() const { return kind_; }
  const purchasing::AdvancedFilter& advancedFilter() const { return advanced_; }

  // The actions, as their buttons run them.
  void search();
  void viewDocument();
  void advancedSearch();
  void printList();
  void pickWholeReturn();
  void cancelCurrent();
  void cancelEvery();
  void payCurrent();
  void continuousPrint();
  // The export menu of the view (the detail view exports at once).
  void exportView();

  // The colour of a cell of the document list (invalid: the default): the type of a receipt
  // returned in full in red, a paid-later amount in blue, an amount owed in red.
  QColor documentCellColour(int row, const QString& field) const;
  // The document whose print or whole return the view's current row names ("" none).
  QString currentNumber() const;

  QDateEdit* tdate1 = nullptr;
  QDateEdit* tdate2 = nullptr;
  QToolButton* btnMenu = nullptr;
  documents::ui::DatePresetMenu* dateMenu = nullptr;
  QComboBox* comRq = nullptr;
  QComboBox* comSort = nullptr;
  QLineEdit* tchkKey = nullptr;
  QRadioButton* rDjb = nullptr;
  QRadioButton* rHzb = nullptr;
  QRadioButton* rMxb = nullptr;
  QStackedWidget* pages = nullptr;
  platform::grid::DataGrid* cxGrid2View = nullptr;  // documents
  QLabel* ghsname = nullptr;
  platform::grid::DataGrid* cxGrid3View = nullptr;  // lines of the current document
  platform::grid::DataGrid* cxGrid4View = nullptr;  // per goods
  QLabel* gname = nullptr;
  platform::grid::DataGrid* cxGrid1View = nullptr;  // ledger rows of the current goods
  platform::grid::DataGrid* cxGrid5View = nullptr;  // ledger rows
  QPushButton* btnQuery = nullptr;
  QPushButton* btnView = nullptr;
  QPushButton* btnSearch = nullptr;
  QPushButton* btnExit = nullptr;
  QPushButton* btnPrint = nullptr;
  QPushButton* btnZdth = nullptr;
  QPushButton* btnExport = nullptr;
  QPushButton* btnFilter = nullptr;
  QPushButton* btnUnChk = nullptr;
  QPushButton* btnPay = nullptr;
  QPushButton* btnUnChkAll = nullptr;
  QPushButton* btnPrintAll = nullptr;
  QMenu* filterMenu = nullptr;
  QMenu* exportMenu = nullptr;
  QMenu* listMenu = nullptr;    // the document list's pop-up
  QMenu* detailMenu = nullptr;  // the document lines' pop-up

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void applyRightsAndColumns();
  void fillDocumentList();
  void loadDocumentLines();
  void loadGoodsRows();
  void printDocument(const QString& number);
  QPushButton* addButton(const char* name, const char* caption, void (TF_Jthcx::*action)());
  platform::grid::DataGrid* viewGrid() const;

  purchasing::KindFilter kind_ = purchasing::KindFilter::All;
  purchasing::AdvancedFilter advanced_;
  bool printDirect_ = false;
  bool continuousPrinting_ = false;
  std::optional<docs::DocTarget> wholeReturn_;
  QList<QPushButton*> buttonRow_;
};

namespace purchasing::ui {

// Opens the receipt and return query modally for the return screen; the receipt picked there
// for a whole return, nullopt when none.
std::optional<docs::DocTarget> pickReceiptForWholeReturn(QWidget* parent);

}  // namespace purchasing::ui
