#pragma once
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/doctarget.h"
#include "db/database.h"
#include "documents/batchactions.h"
#include "documents/listfilters.h"
#include "platform/ui/grid/gridcolumn.h"

class QLabel;
class QStackedWidget;
class QHBoxLayout;
class QMenu;
class QRadioButton;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace platform::grid {
class DataGrid;
}

// The query screens over two document kinds (the receipt and return query, the sales document
// query).
namespace documents::ui {

class DatePresetMenu;

// A grid named for the tests, with its columns.
platform::grid::DataGrid* queryGrid(const char* name, const QList<platform::grid::GridColumn>& columns,
                                    QWidget* parent);

// The three list views' columns: the document list with the ledger rows of its current
// document (cxGrid2View, cxGrid3View), the goods summary with the rows of its current goods
// (cxGrid4View, cxGrid1View), the ledger rows (cxGrid5View).
struct QueryListColumns {
  QList<platform::grid::GridColumn> documents, documentLines, goods, goodsRows, ledger;
};
struct QuerySearchCriteria;

// A query screen over two document kinds: the search line, the views 单据表, 汇总表 and
// 明细表 (pages 0 to 2; a screen may add more after them, without a list), their lists, and
// the actions that work alike on either kind's documents.  The screen gives its statements,
// its printing and its kinds' own rules.
class QueryScreen : public QDialog {
  Q_OBJECT
 public:
  // What differs between the screens' lists.
  struct Fields {
    QString number = {};            // the document list's number column
    QString partner = {};           // and its partner's name
    QStringList summed = {};        // the footer's sums after the count
    QString documentsExport = {};   // the export menu's captions for the document list
    QString goodsRowsExport = {};   // and for the summary's lower list
  };

  ~QueryScreen() override;

  // The document picked for a whole return; nullopt when the screen closed otherwise.
  const std::optional<docs::DocTarget>& wholeReturn() const { return wholeReturn_; }

  // The actions, as their buttons run them.
  void search();
  void viewDocument();
  void pickWholeReturn();
  void cancelCurrent();
  void cancelEvery();
  void continuousPrint();
  // The export menu of the view (the detail view exports at once).
  void exportView();

  // The document the view's current row names ("" none).
  QString currentNumber() const;
  // The colour of a cell of the document list (invalid: the default): the type of a document
  // returned in full in red, an amount settled later in blue, an open amount in red.
  QColor documentCellColour(int row, const QString& field) const;

  QDateEdit* tdate1 = nullptr;
  QDateEdit* tdate2 = nullptr;
  QToolButton* btnMenu = nullptr;
  QComboBox* comRq = nullptr;
  QComboBox* comSort = nullptr;
  QLineEdit* tchkKey = nullptr;
  QRadioButton* rDjb = nullptr;
  QRadioButton* rHzb = nullptr;
  QRadioButton* rMxb = nullptr;
  QStackedWidget* pages = nullptr;
  platform::grid::DataGrid* cxGrid2View = nullptr;  // documents
  QLabel* ghsname = nullptr;
  platform::grid::DataGrid* cxGrid3View = nullptr;  // ledger rows of the current document
  platform::grid::DataGrid* cxGrid4View = nullptr;  // per goods
  QLabel* gname = nullptr;
  platform::grid::DataGrid* cxGrid1View = nullptr;  // ledger rows of the current goods
  platform::grid::DataGrid* cxGrid5View = nullptr;  // ledger rows

 protected:
  // The buttons and menus the shared actions look at.
  struct Actions {
    QPushButton* unChk = nullptr;
    QPushButton* unChkAll = nullptr;
    QPushButton* zdth = nullptr;
    QPushButton* settle = nullptr;
    QPushButton* exportButton = nullptr;
    QMenu* exportMenu = nullptr;
    QMenu* listMenu = nullptr;
  };

  QueryScreen(QWidget* parent, Fields fields);

  // The window and its search line with the three list views' buttons; the screen adds what
  // it has more to the line, then builds the lists.
  QHBoxLayout* buildSearchLine(const char* objectName, const QString& title, const QString& keyCaption);
  QRadioButton* addViewButton(QHBoxLayout* line, const char* name, const QString& caption);
  void buildLists(const QueryListColumns& columns);
  // A button of the button row; its action when given.
  QPushButton* addButton(const char* name, const char* caption);
  template <class Screen>
  QPushButton* addButton(const char* name, const char* caption, void (Screen::*action)()) {
    QPushButton* b = addButton(name, caption);
    connect(b, &QPushButton::clicked, static_cast<Screen*>(this), action);
    return b;
  }
  // The row of the buttons added so far, under the lists.
  void layButtons();
  // The "数据过滤" menu under `button`: one entry per caption, each choosing the kind filter
  // of its index, and searching.
  QMenu* addKindFilter(QPushButton* button, const QStringList& captions);
  void setKindIndex(int index);
  // The search line's bounds for the screen's query (its view and kind filter by index).
  template <class Query>
  Query boundQuery() const {
    return {.view = decltype(Query::view)(viewIndex()),
            .range = {tdate1->date(), tdate2->date()},
            .byCheckDate = comRq->currentIndex() == 1,
            .newestFirst = comSort->currentIndex() == 0,
            .text = tchkKey->text(),
            .kind = decltype(Query::kind)(kindIndex_),
            .advanced = advanced_};
  }
  // The document list's pop-up: 取消审核, 整单退货 and the settling caption.
  QMenu* buildListMenu(const QString& settleCaption, const std::function<void()>& settle);
  // The pop-up's entries as the buttons are; the settling ones shown when `settles`.
  void applyActionRights(bool settles);
  // Opening: the previous month's first day to today, then the list.
  void openQuery();

  int viewIndex() const;
  void showView(int index);  // and searches
  // The view's list; nullptr for a view without one.
  platform::grid::DataGrid* viewGrid() const;
  // The advanced search's criteria into the search line, then searches.
  void applyCriteria(const std::optional<QuerySearchCriteria>& criteria);
  // Pays or receives against the current document: refused outside the document view with
  // `viewRefusal`, and when `refusal` (the document's due, paid, discount, paid later) says
  // so; `settle` runs the dialog, and the list is read again at the document.
  using SettleRefusal = QString (*)(const QString&, double, double, double, double);
  void settleCurrent(const QString& viewRefusal, SettleRefusal refusal,
                     const std::function<bool(const QString& number)>& settle);

  // The screen's statements over the search line's bounds.
  virtual Statement listRows() const = 0;
  virtual Statement listTotals() const = 0;
  virtual Statement documentLines(const QString& number) const = 0;
  virtual Statement goodsRows(const QString& goodsSn) const = 0;
  // A view without a list shown.
  virtual void showOther() {}
  virtual void printDocument(const QString& number) = 0;
  // "全部取消" of the listed numbers, each to its own kind's cancel; questions go to `ask`.
  virtual documents::BatchSummary cancelListed(const QStringList& numbers, const documents::AskQuestion& ask) const = 0;
  virtual QString wholeReturnPick(const QString& number, docs::DocTarget* target) const = 0;
  // Whether the listed document of `row` was returned in full.
  virtual bool returnedInFull(int row) const = 0;

  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  const Fields fields_;
  Actions actions_;
  DatePresetMenu* dateMenu_ = nullptr;  // the search line's date menu
  QVBoxLayout* page_ = nullptr;
  documents::AdvancedFilter advanced_;
  int kindIndex_ = 0;  // "数据过滤": 0 every document
  bool printDirect_ = false;
  bool continuousPrinting_ = false;
  std::optional<docs::DocTarget> wholeReturn_;

 private:
  void fillDocumentList();
  void loadDocumentLines();
  void loadGoodsRows();

  QList<QRadioButton*> viewButtons_;
  QList<QPushButton*> buttonRow_;
};

}  // namespace documents::ui
