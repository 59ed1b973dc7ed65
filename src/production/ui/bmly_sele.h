#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

// TF_Bmly_Sele ("修改领用商品"): quantity, unit cost and remark of one issue line, entry or
// pending; a pending issue's total follows its lines.
class TF_Bmly_Sele : public QDialog {
  Q_OBJECT
 public:
  explicit TF_Bmly_Sele(qlonglong lineId, QWidget* parent = nullptr);

  QLineEdit* tsl = nullptr;
  QLineEdit* tdj = nullptr;
  QLineEdit* tbz = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

  // "确定(F5)": writes the line; false (with the message shown) when the quantity is not a
  // number above 0.
  bool confirm();

 private:
  qlonglong lineId_;
};
