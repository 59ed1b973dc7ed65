#pragma once
#include <QDialog>

class QComboBox;
class QPushButton;

// TF_Kcdb_Cx ("库存调拨高级查询"): one sending warehouse, one receiving warehouse and one
// handler for the transfer query; a key "-1" ("所有仓库", "所有经办人") is no filter.
class TF_Kcdb_Cx : public QDialog {
  Q_OBJECT
 public:
  explicit TF_Kcdb_Cx(QWidget* parent = nullptr);

  bool confirmed() const { return confirmed_; }
  QString outWarehouse() const;
  QString inWarehouse() const;
  QString handler() const;

  QComboBox *comCk = nullptr, *comCk2 = nullptr, *comUser = nullptr;
  QPushButton *btnOk = nullptr, *btnExit = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool confirmed_ = false;
};
