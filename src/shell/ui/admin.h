#pragma once
#include <QList>

#include "shell/operators.h"
#include "core/ui/adminui.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QLabel;
class QMenu;
class QPushButton;
class NumberEdit;
namespace platform::grid {
class DataGrid;
}

// The operators screen "操作员设置": the list of operators with add, modify, delete, copy and
// paste, and a search by name or code.
class TF_Admin : public adminui::AdminDialog {
  Q_OBJECT
 public:
  explicit TF_Admin(QWidget* parent = nullptr);

  void FormActivate();
  void btn_AddClick();
  void btn_ModiClick();
  void btn_DeleClick();
  void btnRCopyClick();
  void btnRPasteClick();
  void btnSearch2Click();

  // The rows the grid shows, in grid order.
  const QList<operators::OperatorRow>& shownRows() const { return shown_; }
  // Selects a row of the grid by the operator's name; false when not listed.
  bool selectOperator(const QString& name);
  QMenu* popupMenu() const { return popup_; }
  platform::grid::DataGrid* grid() const { return cxGridView_; }

 protected:
  bool onKey(int key) override;

 private:
  void refresh();
  const operators::OperatorRow* currentOperator() const;

  QPushButton* btn_Add_ = nullptr;
  QPushButton* btn_Modi_ = nullptr;
  QPushButton* btn_Dele_ = nullptr;
  QPushButton* btn_Exit_ = nullptr;
  QLineEdit* tkey_ = nullptr;
  QPushButton* btnSearch2_ = nullptr;
  platform::grid::DataGrid* cxGridView_ = nullptr;
  QMenu* popup_ = nullptr;
  QAction* actPaste_ = nullptr;
  QList<operators::OperatorRow> shown_;
  QString filter_;
  operators::CopyBuffer copy_;
};

// The add and modify dialogs share one layout; the modify dialog adds "停用".
class TF_Admin_Edit : public adminui::AdminDialog {
  Q_OBJECT
 public:
  // `id` 0 opens the add dialog, otherwise the modify dialog of that operator.
  TF_Admin_Edit(qint64 id, QWidget* parent);

  void FormActivate();
  // Checks and stores; the dialog closes when stored and stays open after a refusal.
  void saveValue();
  bool modifying() const { return id_ != 0; }

 protected:
  bool onKey(int key) override;

 private:
  qint64 id_ = 0;
  QLineEdit* tname_ = nullptr;
  QComboBox* comRole_ = nullptr;
  QLineEdit* tpwd_ = nullptr;
  QLineEdit* tpwd1_ = nullptr;
  NumberEdit* tzreoje_ = nullptr;
  QCheckBox* chkPos_ = nullptr;
  QCheckBox* chkJy_ = nullptr;
  QPushButton* btnOK_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
};

class TF_Admin_Add : public TF_Admin_Edit {
  Q_OBJECT
 public:
  explicit TF_Admin_Add(QWidget* parent = nullptr) : TF_Admin_Edit(0, parent) {}
};

class TF_Admin_Modi : public TF_Admin_Edit {
  Q_OBJECT
 public:
  TF_Admin_Modi(qint64 id, QWidget* parent = nullptr) : TF_Admin_Edit(id, parent) {}
};
