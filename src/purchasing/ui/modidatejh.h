#pragma once
#include "documents/ui/headerchange.h"
#include "purchasing/pendingheader.h"

class QComboBox;
class QLineEdit;

// The header change of a pending purchase receipt or return, chosen by the number's prefix.
class TF_ModiDateJh : public documents::ui::HeaderChangeDialog {
  Q_OBJECT
 public:
  TF_ModiDateJh(const purchasing::StoredHeader& header, QWidget* parent = nullptr);

 protected:
  bool saveHeader() override;

 private:
  bool isReturn() const;
  purchasing::StoredHeader stored_;
  QComboBox* comCk2 = nullptr;
  QComboBox* comGhs = nullptr;
  QComboBox* comUser = nullptr;
  QComboBox* comJsfs = nullptr;
  QComboBox* comYhzh = nullptr;
  QLineEdit* tnote = nullptr;
  QLineEdit* tyfje = nullptr;
  QLineEdit* tsfje = nullptr;
  QLineEdit* tfpno = nullptr;
  QLineEdit* tfpje = nullptr;
};
