#pragma once
#include <optional>

#include "documents/ui/queryscreen.h"
#include "purchasing/receiptreturnquery.h"

namespace documents::ui {
class DatePresetMenu;
}

// "进退货查询": checked purchase receipts and returns in one list (单据表, with the lines of the
// current document), per goods (汇总表, with the ledger rows of the current goods) and per
// ledger row (明细表).  From it the operator previews and prints documents (one, or all listed
// without preview), prints and exports the lists, cancels the check of one or of every listed
// document (each by its own kind's cancel), pays against a document (TF_Yfkgl_Fk) and picks a
// receipt to be returned in full: the screen then closes and its opener, the return screen,
// takes the receipt over (wholeReturn()).
class TF_Jthcx : public documents::ui::QueryScreen {
  Q_OBJECT
 public:
  explicit TF_Jthcx(QWidget* parent = nullptr);
  ~TF_Jthcx() override;

  // The list's bounds as the screen shows them.
  purchasing::ReceiptReturnQuery query() const { return boundQuery<purchasing::ReceiptReturnQuery>(); }
  purchasing::QueryView view() const { return purchasing::QueryView(viewIndex()); }
  void setView(purchasing::QueryView view) { showView(int(view)); }  // and searches
  void setKindFilter(purchasing::KindFilter kind) { setKindIndex(int(kind)); }  // and searches
  purchasing::KindFilter kindFilter() const { return purchasing::KindFilter(kindIndex_); }
  const purchasing::AdvancedFilter& advancedFilter() const { return advanced_; }

  // The actions of this screen's own, as their buttons run them.
  void advancedSearch();
  void printList();
  void payCurrent();

  documents::ui::DatePresetMenu* dateMenu = nullptr;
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
  Statement listRows() const override;
  Statement listTotals() const override;
  Statement documentLines(const QString& number) const override;
  Statement goodsRows(const QString& goodsSn) const override;
  void printDocument(const QString& number) override;
  documents::BatchSummary cancelListed(const QStringList& numbers, const documents::AskQuestion& ask) const override;
  QString wholeReturnPick(const QString& number, docs::DocTarget* target) const override;
  bool returnedInFull(int row) const override;

 private:
  void applyRightsAndColumns();
};

namespace purchasing::ui {

// Opens the receipt and return query modally for the return screen; the receipt picked there
// for a whole return, nullopt when none.
std::optional<docs::DocTarget> pickReceiptForWholeReturn(QWidget* parent);

}  // namespace purchasing::ui
