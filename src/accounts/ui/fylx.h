#pragma once
#include <QString>

#include "core/ui/adminui.h"

class QLineEdit;
class QPushButton;
namespace platform::grid {
class DataGrid;
}

// The expense or income types of one direction (0 expense, 1 income) and their dialog.
namespace accounts::ui {

class TF_Fylx : public adminui::AdminDialog {
  Q_OBJECT
 public:
  explicit TF_Fylx(int direction, QWidget* parent = nullptr);

  platform::grid::DataGrid* cxGrid = nullptr;
  QPushButton* btnAdd = nullptr;
  QPushButton* btnModi = nullptr;
  QPushButton* btnDel = nullptr;
  QPushButton* btnExit = nullptr;

  void refresh();
  void addType();
  void modifyType();
  void deleteType();

 private:
  int direction_;
};

// Add (id 0) or modify a type.
class TF_Fylx_Sele : public adminui::AdminDialog {
  Q_OBJECT
 public:
  TF_Fylx_Sele(int direction, qlonglong id, QWidget* parent = nullptr);

  QLineEdit* txtName = nullptr;
  QLineEdit* txtNote = nullptr;

  void confirm();

 private:
  int direction_;
  qlonglong id_;
};

}  // namespace accounts::ui
