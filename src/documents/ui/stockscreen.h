#pragma once
#include <QHash>
#include <QLineEdit>
#include <QStringList>
#include <functional>
#include <optional>

class QBoxLayout;

#include "core/docactions.h"
#include "documents/draftlines.h"
#include "documents/pendingdocs.h"
#include "documents/tradeentry.h"
#include "documents/ui/draftscreen.h"

// What the screens of stock documents share on the draft-screen frame (transfers, losses and
// overflows): no partner and no money; their own goods picker and line editor (the client
// opens them); the check of one pending document after "您确定要审核当前选中的单据吗！" and
// the approval precheck, the check of all by each number's kind; the pending change of date
// through TF_ModiDate (the entry keeps its number and lines); the query tab's three views with
// the lower list of the current row, the cancel of a check on the document list and the list
// prints.  A client gives its statements and dialogs.
namespace documents::ui {

// A stock document kind's rules as the screen calls them: its pending list (by the key typed),
// the lines of a stored document, the deletes of a pending document and of one of its lines,
// the move of a pending document to a new number, date and remark in one transaction (the
// number it took; without it the registry's header change of the kind changes the pending
// document), the stored document's print template, and the pending list's date and remark
// columns.
struct StockDocumentRules {
  Statement (*pendingRows)(const QString& key) = nullptr;
  // The lines of the document being entered, the operator's under its number.
  Statement (*entryLines)(const QString& number, const QString& operatorName) = nullptr;
  Statement (*linesOf)(const QString& number) = nullptr;
  documents::PendingChange (*deletePending)(const QString& number) = nullptr;
  documents::LineDeletion (*deletePendingLine)(const QString& number, qlonglong lineId) = nullptr;
  QString (*changePendingDate)(const QString& number, const QString& proposedNumber, const QString& date,
                               const QString& note) = nullptr;
  QString (*documentTemplate)() = nullptr;
  const char* pendingDateField = "";
  const char* pendingNoteField = "";
  // The pending list's print shows costs (it needs the cost right as the query's does).
  bool pendingListNeedsCost = false;
  // The entry's delete-line: its question and the removal of the line (without one, the
  // draft's line goes).
  const char* deleteLineQuestion = "您确定要删除当前选中的商品吗！";
  bool (*removeEntryLine)(const QString& number, qlonglong lineId, const QString& operatorName) = nullptr;
  // Or the removal of every line of the current line's goods the operator entered.
  int (*removeEntryGoods)(const documents::DraftLines& draft, const QString& goods) = nullptr;
  // The pending delete's question, and what is told when the rule refuses (the document was
  // checked meanwhile) in place of the rule's own refusal.
  const char* deletePendingQuestion = "您确定要删除“待审核”单据吗！";
  QString (*deletePendingRefusal)() = nullptr;
  // The pending list shows a document once per line: "审核全部" checks each number once, by
  // the screen's kind.
  bool pendingListsLines = false;
  // The entry's goods come from the warehouse chosen: the picker is refused without warehouses
  // and (with `handlerAfterPick`) the handler is next after a pick.
  bool pickFromWarehouse = true;
  bool handlerAfterPick = true;
  // Entry and pending tabs only: the screen has no query tab, and its query lists are the
  // stored documents' rows (`linesOf` without a number).
  bool queryTab = true;
};

// The query tab's statements of a screen by view, on the screen's filters `Query`: a view
// without a statement of its own lists the details.
template <class Query>
struct QueryStatements {
  Statement (*documents)(const Query&) = nullptr;
  Statement (*summary)(const Query&) = nullptr;
  Statement (*details)(const Query&) = nullptr;
  Statement (*departments)(const Query&) = nullptr;

  Statement operator()(QueryView view, const Query& query) const {
    Statement (*rows)(const Query&) = view == QueryView::Documents     ? documents
                                      : view == QueryView::Summary     ? summary
                                      : view == QueryView::Departments ? departments
                                                                       : nullptr;
    return (rows ? rows : details)(query);
  }
};

class StockDocumentScreen : public documents::ui::DraftScreen {
  Q_OBJECT
 public:
  StockDocumentScreen(documents::ui::DocumentScreenDescriptor desc, const StockDocumentRules& rules,
                      QWidget* parent = nullptr);

  void searchQuery();

 protected:
  // ---- for the client
  // The kind of a listed document (a screen of two kinds tells them by prefix).
  virtual const docs::DocumentKind& kindOf(const QString& number) const { return *descriptor().kind; }
  // The goods picker into the document being entered or into the current pending one, and the
  // line editor on the current entry or pending line: by default the rounds below around the
  // screen's `openPicker` and `openLineEditor` (nothing without one).
  virtual void pickGoods(bool pending);
  virtual void editLine(bool pending);
  // The dialogs a screen opens in those rounds: its picker on the entry or the current pending
  // document, its line editor on the current line's goods and id.
  std::function<void(bool pending)> openPicker;
  std::function<void(bool pending, const QString& goods, qlonglong id)> openLineEditor;
  // The query tab's upper rows of a view, and the documents of a goods under the summary.
  virtual Statement queryRows(documents::ui::QueryView view);
  virtual Statement documentsOfGoods(const QString& goods) const;
  // What a cancel asked for off the document list says.
  virtual QString cancelOffDocumentsMessage() const { return QStringLiteral("取消审核操作只能在“单据表”进行。"); }
  // The variables of a query list print ("单据表", "汇总表", "明细表").
  virtual QHash<QString, QString> queryListVariables(const QString& viewName) const;
  // A combo `name` after its caption in the entry tab's header row, before the warehouse's
  // caption or right after the warehouse.
  QComboBox* addHeaderCombo(const QString& name, const QString& caption, bool beforeWarehouse);
  // The entry's accepted date as the rules take it ("yyyy-MM-dd").
  QString entryDay() const;
  // The goods picker's round: for the entry, refused without warehouses ("请添加仓库信息！")
  // when the goods come from one (the rules' `pickFromWarehouse`); `show` opens the picker;
  // then the pending document is shown again, or the entry's number and lines (and then the
  // handler, when the goods come from a warehouse and there are lines).
  void pickGoodsWith(bool pending, const std::function<void()>& show);
  // The line editor's round on the current entry or pending line: nothing without one; `show`
  // opens the editor on the line's goods and id; then the entry's lines reload (the pending
  // list is shown again by the pending action).
  void editLineWith(bool pending, const std::function<void(const QString& goods, qlonglong id)>& show);

  // The save's rounds: a refusal without questions is shown; each question is asked ("否"
  // refuses); a refusal after the questions is shown; then `run` with the accepted questions
  // in one transaction (a failure is shown and the lines stay); a saved document whose check
  // has a question is then checked asking it.
  SaveOutcome runPreparedSave(const docs::Prepared& prepared,
                              const std::function<documents::SaveResult(const QStringList&)>& run);
  // After a scan into the document being entered: its number shown, the scan's message when it
  // has one (the panel keeping `codeLeft` when given), and for an added or merged line the grid
  // reloaded on it (then the line editor when the barcode panel's option says so).
  void afterScan(const QString& message, bool lineAdded, qlonglong lineId, const QString& codeLeft = {});
  // The entry's document print on its template with the entry's variables.
  bool prepareEntryPrint(platform::report::Report& report, const QString& templateFile,
                         const QHash<QString, QString>& variables, const QString& prefix);
  bool prepareStoredReport(platform::report::Report& report, const QString& number) override;
  // ---- the draft screen's entry and pending tab, from the rules
  Statement entryLineRows(const QString& number, const QString& operatorName) const override {
    return rules_.entryLines(number, operatorName);
  }
  Statement pendingRows() const override { return rules_.pendingRows(tchkKey->text()); }
  Statement pendingLineRows(const QString& number) const override { return rules_.linesOf(number); }
  documents::PendingChange deletePendingDocument(const QString& number) override;
  documents::LineDeletion deletePendingDocumentLine(const QString& number, qlonglong lineId) override {
    return rules_.deletePendingLine(number, lineId);
  }

  void onAction(documents::ui::DocAction action) override;
  bool isActionVisible(documents::ui::DocAction action) const override;
  bool mayEditPartners() const override { return false; }
  bool offersPaymentAccount() const override { return false; }
  void updateBottomJe() override {}
  void checkCurrent() override;
  void checkEveryPending() override;

  QString currentQueryNumber() const;
  // ---- pieces of a stock screen's own header and query filters
  // The entry's header of a new document: the handlers flagged `handlerFlag` with the first
  // chosen, the visible warehouses with the default one chosen (else the first), no remark.
  void resetEntryHeader(const QString& handlerFlag);
  // The query tab's search row (the dates and the search button), where a screen adds its
  // own filters.
  QBoxLayout* querySearchRow() const;
  // A key field `name` at the end of the search row after its caption "LKey3", which reads
  // `documentsCaption` on the document list and `linesCaption` on the other views.
  QLineEdit* addQueryKey(const QString& name, const QString& documentsCaption, const QString& linesCaption);
  // Shows or hides the columns of every grid of the screen, each tab's, by `visible` (no
  // answer: left as it is); colours follow cs_cs026.
  void applyColumnRule(const std::function<std::optional<bool>(const QString& field)>& visible);

 private:
  StockDocumentRules rules_;
  void loadQueryLower();
  void changePendingDate();
  void deleteEntryLine();
  void deletePendingAsked();
  void cancelCheck();
  void printList(bool pending);
};

// The query tab's views of a stock document screen: "单据表" (the checked documents, each one's
// lines below), "汇总表" (per goods, the documents of the current one below) and "明细表".
QList<QueryViewDescriptor> stockQueryViews(QList<platform::grid::GridColumn> documents,
                                           QList<platform::grid::GridColumn> documentLines,
                                           QList<platform::grid::GridColumn> summary,
                                           QList<platform::grid::GridColumn> summaryLines,
                                           QList<platform::grid::GridColumn> details);

// What a stock document screen's description says beyond its kind's (it has no partner): the
// class name, the captions of the warehouse, the date and the picker's button (the frame's
// when empty), the entry's and the pending tab's columns, the pending note and the query views.
struct StockScreenLayout {
  QString className = {};
  QString warehouseCaption = {};
  QString dateCaption = {};
  QString addOldCaption = {};
  QList<platform::grid::GridColumn> lineColumns = {};
  QList<platform::grid::GridColumn> pendingColumns = {};
  QList<platform::grid::GridColumn> pendingLineColumns = {};
  QString pendingNote = {};
  QList<QueryViewDescriptor> queryViews = {};
};
DocumentScreenDescriptor stockKindDescriptor(const docs::DocumentKind& kind, StockScreenLayout layout);

// The pending tab's note of a stock document named `documentName` ("库存调拨单"): only a checked
// one moves the stock and the books, and only a pending one may be changed.  The production
// receipts and the processing orders word it as `producedPendingNote`.
QString stockPendingNote(const QString& documentName);
QString producedPendingNote(const QString& documentName);

// The rights of a stock document screen: the kind's entry, check and cancel positions; list
// prints need cost prices; the change of date needs the right to change document dates.
documents::ui::ScreenRights stockActionRights(const docs::DocumentKind& kind, bool pendingListNeedsCost);

}  // namespace documents::ui
