#pragma once
#include <QString>

#include "core/ui/adminui.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class NumberEdit;
namespace platform::grid {
class DataGrid;
}

// The cash and bank accounts with their opening amounts, and the three dialogs of the list.
namespace accounts::ui {

class TF_Yhzh : public adminui::AdminDialog {
  Q_OBJECT
 public:
  explicit TF_Yhzh(QWidget* parent = nullptr);

  platform::grid::DataGrid* cxGrid = nullptr;
  QPushButton* btnAdd = nullptr;
  QPushButton* btnModi = nullptr;
  QPushButton* btnDel = nullptr;
  QPushButton* btnQcje = nullptr;
  QPushButton* btnExit = nullptr;

  void refresh();
  void addAccount();
  void modifyAccount();
  void deleteAccount();
  void openingAmount();

 protected:
  void showEvent(QShowEvent* event) override;
};

// Add (id 0) and modify dialogs share one form; the modify dialog has no date and hides the
// amount while the account has business.
class YhzhEditDialog : public adminui::AdminDialog {
  Q_OBJECT
 public:
  YhzhEditDialog(qlonglong id, QWidget* parent);

  QLineEdit* tType = nullptr;
  QLineEdit* tName = nullptr;
  NumberEdit* tje = nullptr;
  QLineEdit* tnote = nullptr;
  QDateEdit* dateEdit = nullptr;

  void confirm();

 private:
  qlonglong id_;
};

class TF_Yhzh_Add : public YhzhEditDialog {
  Q_OBJECT
 public:
  explicit TF_Yhzh_Add(QWidget* parent = nullptr);
};
class TF_Yhzh_Modi : public YhzhEditDialog {
  Q_OBJECT
 public:
  TF_Yhzh_Modi(qlonglong id, QWidget* parent = nullptr);
};

class TF_Yhzh_Qcjz : public adminui::AdminDialog {
  Q_OBJECT
 public:
  TF_Yhzh_Qcjz(qlonglong id, QWidget* parent = nullptr);

  QLabel* lblName = nullptr;
  NumberEdit* tje = nullptr;

  void confirm();

 private:
  qlonglong id_;
};

}  // namespace accounts::ui
