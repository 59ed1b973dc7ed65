#pragma once
#include "documents/ui/headerchange.h"
#include "purchasing/pendingheader.h"
#include "purchasing/receipts.h"

class QComboBox;
class QLineEdit;

namespace purchasing::ui {

// The header change of a pending purchase document: its date (a new date gives a new number,
// the lines follow), warehouse, supplier, handler, remark, settlement, payment account, payable
// and paid amount, each preselected from the stored header (a stored value missing from its
// list is kept).  A client adds its own fields and its save.
class PurchaseHeaderDialog : public documents::ui::TradeHeaderDialog {
  Q_OBJECT
 protected:
  PurchaseHeaderDialog(const docs::DocumentKind& kind, const documents::StoredHeader& header, QWidget* parent);
  // The fields as a save takes them.
  documents::TradeEntry shownValues() const;

  documents::StoredHeader stored_;
  QComboBox* comCk2 = nullptr;
  QComboBox* comGhs = nullptr;
};

}  // namespace purchasing::ui

// The header change of a pending purchase receipt or return, chosen by the number's prefix;
// both also keep their invoice.
class TF_ModiDateJh : public purchasing::ui::PurchaseHeaderDialog {
  Q_OBJECT
 public:
  TF_ModiDateJh(const documents::StoredHeader& header, QWidget* parent = nullptr);

 protected:
  bool saveHeader() override;

 private:
  bool isReturn() const;
  QLineEdit* tfpno = nullptr;
  FigureEdit* tfpje = nullptr;
};
