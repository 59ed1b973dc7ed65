#pragma once
#include <QLineEdit>
#include <functional>
#include <memory>

#include "core/ui/numberedit.h"
#include "db/database.h"
#include "documents/draftlines.h"
#include "documents/orderimportbase.h"
#include "documents/pendingdocs.h"
#include "documents/wholereturn.h"
#include "documents/ui/documentscreen.h"

namespace platform::report {
class Report;
}

// What the screens of documents entered through a draft share on the document-screen frame
// (purchase receipts, returns and orders, sales deliveries): the document being entered
// through its draft, the entry tab's line actions (picker, new goods, editor, delete, Excel
// lines, handler and remark), the totals, the pending tab's list with its line actions,
// deletes, checks and header change, and the document prints.  A client gives its lists as
// statements, its reports and its pending deletes, and handles the actions that are its own
// (save, query, list prints).
namespace documents::ui {

class OrderImportDialog;

// A return screen's rights by its kind: lines, the whole return and the pending deletes by the
// kind's entry right, check and cancel by its own; the pending list prints for who may see cost
// prices (and `pendingListNeedsSalePrice` sale prices too); the header change with the right
// to change document dates.
ScreenRights returnActionRights(const docs::DocumentKind& kind, bool pendingListNeedsSalePrice);

class DraftScreen : public DocumentScreen {
  Q_OBJECT
 public:
  explicit DraftScreen(DocumentScreenDescriptor desc, QWidget* parent = nullptr);
  ~DraftScreen() override;

  // The document being entered (its provisional number, date and operator).
  const documents::DraftLines& draft() const { return *draft_; }

  // Reloads the entry grid from the operator's lines of the shown number and the totals.
  virtual void reloadLines();
  // Recomputes the payable (receivable) and, by setting, the paid amount.
  virtual void updateBottomJe();
  // The pending list as its search button runs it.
  void searchPending();
  // The document this return entry returns in full ("" none).
  const QString& wholeReturnOf() const { return wholeReturnOf_; }

 protected:
  // ---- for the client
  // The operator's lines of the document being entered; the pending documents; the lines of one.
  virtual Statement entryLineRows(const QString& number, const QString& operatorName) const = 0;
  virtual Statement pendingRows() const = 0;
  virtual Statement pendingLineRows(const QString& number) const = 0;
  // The reports of the document being entered and of a stored one; false when there is nothing
  // to print (the template is missing, the document is gone: said already).
  virtual bool prepareEntryReport(platform::report::Report& report) = 0;
  virtual bool prepareStoredReport(platform::report::Report& report, const QString& number) = 0;
  // Before a document print: the kind's template chooser when its setting offers it, never
  // during a continuous print.
  virtual void beforeDocumentPrint();
  // Printing the document being entered (print dialog or preview) and a stored one.
  void printEntry(bool preview);
  void printStored(const QString& number, bool preview);
  // A document's save as every draft screen runs it (orders, receipts, deliveries, returns):
  // the refusal told, else each question asked (a "No" stops); then `run` (a failure is told
  // and the lines stay where they were) and its message told; then, when the kind's setting
  // prints on saving, the saved document straight to the printer, after the template chooser
  // where the kind offers it as every other print does.  Settings read again because another
  // operator changed them are told first: by the prepare (`settingsReread`), before the
  // refusal; by the run, before its message.
  struct SavedDocument {
    QString number;
    QString message = {};
    bool settingsReread = false;
  };
  SaveOutcome saveAsked(const QString& refusal, const QStringList& questions, bool settingsReread,
                        const std::function<SavedDocument()>& run);
  // "连续打印": after `question`, each listed document straight to the printer on its stored
  // template; the run stops at the first that cannot be prepared.  No template chooser during
  // the run (continuousPrinting() is true): every document goes out on the one chosen before.
  void printEachDirect(const QStringList& numbers, const QString& question);
  bool continuousPrinting() const { return continuousPrinting_; }
  // The pending tab's check of the current document ("单据审核(&W)", no precheck) and of every
  // listed one (the batch walk with its precheck); the kind's check by default.
  virtual void checkCurrent();
  virtual void checkEveryPending();
  // The questions a kind's check asks beyond the core's (a sale's prepayment): in the batch
  // check a document with one is skipped like one with a shortage question.
  virtual QStringList batchCheckQuestions(const QString& number) const {
    Q_UNUSED(number);
    return {};
  }
  // ---- the query tab, shared by the kinds whose checked documents are listed there
  // Searches the query's current view with the lower list of its current row.
  virtual void searchQuery() {}
  // The lower list of the query's current row: the document list's ledger rows of its
  // document (the label names document and partner), the summary's rows of its goods.
  virtual void loadQueryLower();
  virtual Statement queryLedgerRows(const QString& number) const {
    Q_UNUSED(number);
    return {};
  }
  virtual Statement queryGoodsRows(const QString& goodsSn) const {
    Q_UNUSED(goodsSn);
    return {};
  }
  // The document the query's current row names ("" none): the document list's and the line
  // list's "gl_djh", the summary's lower list's.
  virtual QString currentQueryNumber() const;
  // Why a document action of the query tab (cancel, cancel all, whole return) is refused on the
  // current view; "" when allowed.  A return screen (setUpReturnScreen) cancels on the document
  // list only.
  virtual QString queryActionRefusal(DocAction action) const;
  // "取消审核" of the current document (the kind's cancel with its own question), then the
  // search again; "全部取消" of every listed document (`numberField` of the document list)
  // after the question, with the summary of what was and was not cancelled.
  void cancelQueried();
  void cancelEveryQueried(const QString& numberField);
  // "打印" of the pending and the query tab: the tab's grid (the query's current view) previewed
  // on the kind's list template of that tab and view, with `variables`.
  void printListOnTemplate(const QHash<QString, QString>& variables);
  // "整单退货" / "整单领用": `handOver` gives the refusal, or "" with the target set; the screen
  // then closes handing the target over (the main window opens its screen next).
  void handOffQueried(DocAction action, const std::function<QString(const QString&, docs::DocTarget*)>& handOver);
  // The query tab's document actions of a screen that lists its own kind there: "取消审核",
  // "全部取消" over the document list's `numberField` and "整单退货" by `wholeReturn`; false for
  // any other action.
  bool runQueriedAction(DocAction action, const QString& numberField,
                        const std::function<QString(const QString&, docs::DocTarget*)>& wholeReturn);
  // "导入订单": the order import shown, then the entry follows the draft's number, takes the
  // imported order's header (takeOrderHeader) and shows its lines.
  void importOrder(OrderImportDialog& importer);
  // The header fields an imported order gives the entry (after a whole order also its number).
  virtual void takeOrderHeader(const documents::OrderHeader& header, bool wholeOrder) {
    Q_UNUSED(header);
    Q_UNUSED(wholeOrder);
  }

  // Deleting a pending document and one line of it.
  virtual PendingChange deletePendingDocument(const QString& number) = 0;
  virtual LineDeletion deletePendingDocumentLine(const QString& number, qlonglong lineId) = 0;
  // The payable shown and the paid amount following it by the kind's setting.
  void showPayable(double payable);
  // What a return's entry adds to the shared values: what is not refunded now stays on the
  // partner's account (settlement 1), and the invoice number and amount.
  template <class Entry>
  Entry withReturnFields(Entry entry) const {
    entry.settlement = 1;
    entry.invoiceNo = tfpno->text();
    entry.invoice = tfpje->figure();
    return entry;
  }
  // After a scan on the barcode panel: the shown number follows the draft, the edit keeps
  // `keepText` (or is emptied), `message` is shown; a line written (`lineId` > 0) is shown and
  // current, and the line editor opens on it when `openEditor`.
  void showScanOutcome(const QString& keepText, const QString& message, qlonglong lineId, const QString& goodsSn,
                       bool openEditor);
  // What every return screen is on the frame: "更改" for the header change, the pop-up captions
  // ("审核单据(&W)" on the pending list, "增加商品(&W)" first on the line grid and the others one
  // letter further on), no settlement, source number or freight, the query's lower list
  // following the document and summary lists, and the cancel on the document list only.
  void setUpReturnScreen();
  // The whole return's source taken over: its refusal is told (false), a source that no
  // longer exists leaves the entry as it is (false); otherwise the entry returns it in full
  // and shows the draft's number.
  bool adoptWholeReturn(const documents::WholeReturnSource& source);
  // The columns and fields a return's entry shows by rights and settings: the prices (line
  // prices and amounts, the pending list's amounts, payable and paid), the tax columns, the
  // discount and the colour of the entry and pending lines; the invoice by "cs_kp".
  struct ReturnEntryColumns {
    bool prices = false;
    bool tax = false;
    bool discount = false;
    bool colour = false;
  };
  void showReturnEntryColumns(const ReturnEntryColumns& shown);
  // Handles the shared actions (the query's search and the preview of its current document
  // among them); false for an action that is the client's.
  bool runSharedAction(DocAction action);

  // A new document is never proposed inside a settled period.
  QDate newDocumentDate() const override;
  void discardDraft() override;
  void documentDateChanged(const QDate& date) override;
  bool offersPaymentAccount() const override;
  bool printNeedsSave() const override;

  QString currentPendingNumber() const;
  // The pending document of the current row as the shared dialogs want it.
  docs::DocTarget pendingTarget(const QString& number) const;
  // Searches the pending list again and keeps the same document and, when given, the same
  // line current.
  void refreshPending(const QVariant& lineKey = {});
  void loadPendingLines();

  std::unique_ptr<documents::DraftLines> draft_;
  // The document a return entry returns in full ("" none).
  QString wholeReturnOf_;

 private:
  bool returnScreen_ = false;
  bool continuousPrinting_ = false;
  void printSaved(const QString& number);
  void deleteLine();
  void addGoodsThenLine();
  void editCurrentLine();
  void deleteCurrentPending();
  void deletePendingLineAsked();
};

}  // namespace documents::ui
