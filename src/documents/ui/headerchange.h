#pragma once
#include <QDialog>
#include <tuple>

#include "core/documentkinds.h"

class QComboBox;
class QDateEdit;
class QFormLayout;
class QLabel;
class QLineEdit;
class FigureEdit;

namespace documents {
struct StoredHeader;
}

// The header-change dialog every pending document kind configures: its number and date
// (a new date shows a free number of that date, the stored date its stored number), the
// question before a date after today, combos preselected by the stored names (a stored value
// missing from the list is kept as an extra item) and the save through the client.
namespace documents::ui {

class HeaderChangeDialog : public QDialog {
  Q_OBJECT
 public:
  HeaderChangeDialog(const docs::DocumentKind& kind, const QString& number, const QString& storedDateTime,
                     QWidget* parent = nullptr);

  QString shownNumber() const;
  QString chosenDate() const;
  // True when the header was saved.
  bool saved() const { return saved_; }
  // True when the screen's pending list is to be read again: the header was saved, or the
  // save found the document checked or deleted by another operator since the list was read.
  bool listChanged() const { return saved_ || stale_; }
  // Saves (F5): the client's save; closes on success, and on a refusal because the document
  // is no longer pending (the refusal was shown); any other refusal keeps the dialog open.
  void save();

 protected:
  // The client's save: false keeps the dialog open.
  virtual bool saveHeader() = 0;
  void keyPressEvent(QKeyEvent* event) override;
  // Selects the stored value in a filled keyed combo (appending it when missing).
  static void preselect(QComboBox* combo, const QString& storedKey, const QString& storedName);
  // An edit of a stored amount (`name` its object name) in the amount decimals.
  FigureEdit* amountEdit(const char* name, double stored);
  // The handler, settlement and cash-or-bank account combos of a purchase or sales header
  // ("comUser", "comJsfs", "comYhzh"): the kind's partner says whose handlers and which
  // settlement texts; each shows the stored value.
  std::tuple<QComboBox*, QComboBox*, QComboBox*> tradeCombos(const StoredHeader& stored);
  QFormLayout* form = nullptr;
  const docs::DocumentKind& kind_;

 private:
  void dateChanged();
  QString storedNumber_;
  QString storedDate_;
  QLabel* gldjh = nullptr;
  QDateEdit* dateCg = nullptr;
  bool saved_ = false;
  bool stale_ = false;
};

// The header change of a trade document (purchase and sales documents): what every such kind
// shows after its partner and warehouse.
class TradeHeaderDialog : public HeaderChangeDialog {
  Q_OBJECT
 public:
  using HeaderChangeDialog::HeaderChangeDialog;

 protected:
  // The remark (200 characters), the payable (read-only) and the paid amount with the stored
  // values, the amounts in the amount decimals; a save gives back a stored amount left as shown.
  void makeTradeEdits(const QString& note, double payable, double paid);
  // The rows of handler, remark, settlement, account (`accountCaption`), payable and paid; the
  // account shows by "cs_xjyh", the amounts for who may see cost prices.
  void addTradeRows(const QString& accountCaption, const QString& payableCaption, const QString& paidCaption);

  QComboBox* comUser = nullptr;
  QComboBox* comJsfs = nullptr;
  QComboBox* comYhzh = nullptr;
  QLineEdit* tnote = nullptr;
  FigureEdit* tyfje = nullptr;
  FigureEdit* tsfje = nullptr;
};

}  // namespace documents::ui
