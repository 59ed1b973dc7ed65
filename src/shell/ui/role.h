/*
 * Declares the role list screen, which keeps the loaded roles beside the grid so that a grid row
 * can be traced back to its role.
 */
#pragma once
#include <QList>

#include "shell/roles.h"
#include "core/ui/adminui.h"

class QLabel;
class QPushButton;
namespace platform::grid {
class DataGrid;
}

// "角色管理": the list of roles with add, modify and delete.
class TF_Role : public adminui::AdminDialog {
  Q_OBJECT
 public:
  explicit TF_Role(QWidget* parent = nullptr);

  void FormActivate();
  void btn_AddClick();
  void btn_ModiClick();
  void btn_DeleClick();

  // The reference follows the member, so its contents change with the next refresh.
  const QList<roles::RoleRow>& shownRows() const { return rows_; }
  bool selectRole(const QString& name);
  platform::grid::DataGrid* grid() const { return cxGridView_; }

 private:
  void refresh();
  void openDialog(const QString& mode, qint64 id);

  QPushButton* btn_Add_ = nullptr;
  QPushButton* btn_Modi_ = nullptr;
  QPushButton* btn_Dele_ = nullptr;
  QPushButton* btn_Exit_ = nullptr;
  platform::grid::DataGrid* cxGridView_ = nullptr;
  // Indexed by the grid's row number; refresh is the one place that replaces it.
  QList<roles::RoleRow> rows_;
};
