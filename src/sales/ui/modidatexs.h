#pragma once
#include "documents/ui/headerchange.h"
#include "sales/pendingheader.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class FigureEdit;

// "修改开单日期": the header change of a pending sale or sales return (by the number's prefix):
// date (a new date shows a number of that date; the lines follow on saving), customer,
// warehouse, handler, invoice, freight and packing (sales), paid amount, settlement (sales),
// account and note, each preselected from the stored header (a stored value missing from its
// list is kept).  A return's amounts are shown positive.  The opener's entry tab is not touched.
class TF_ModiDateXs : public documents::ui::HeaderChangeDialog {
  Q_OBJECT
 public:
  TF_ModiDateXs(const documents::StoredHeader& header, QWidget* parent = nullptr);

  // The fields as the save takes them.
  documents::TradeEntry shownValues() const;

  QComboBox* comKh = nullptr;
  QComboBox* comCk2 = nullptr;
  QComboBox* comUser = nullptr;
  QComboBox* comJsfs = nullptr;
  QComboBox* comYhzh = nullptr;
  QLineEdit* tfpno = nullptr;
  FigureEdit* tfpje = nullptr;
  FigureEdit* tyf = nullptr;
  FigureEdit* tbzf = nullptr;
  QLineEdit* tnote = nullptr;
  FigureEdit* tyfje = nullptr;
  FigureEdit* tsfje = nullptr;

 protected:
  bool saveHeader() override;

 private:
  documents::StoredHeader stored_;
  bool isReturn_ = false;
};
