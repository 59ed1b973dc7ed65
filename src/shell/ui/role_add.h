#pragma once
#include <QHash>

#include "core/ui/adminui.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// The role dialog "增加角色": the role's name and its rights as a check tree of the
// catalogue's seven groups.  The mode is the login state's dialogMode ("add" or "modi");
// in mode "modi" it edits the role `id`.
class TF_Role_Add : public adminui::AdminDialog {
  Q_OBJECT
 public:
  explicit TF_Role_Add(qint64 id = 0, QWidget* parent = nullptr);

  void FormActivate();
  void setChkTree();
  void chkSeleClick();
  void btnOKClick();

  // The rights texts of the seven groups as the tree stands.
  QHash<QString, QString> treeRights() const;

 protected:
  bool onKey(int key) override;

 private:
  qint64 id_ = 0;
  QString mode_;
  QLineEdit* tname_ = nullptr;
  QTreeWidget* chkTree_ = nullptr;
  QCheckBox* chkSele_ = nullptr;
  QPushButton* btnOK_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
};
