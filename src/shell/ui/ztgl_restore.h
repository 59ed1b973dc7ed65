#pragma once
#include "shell/ui/ztgl_file.h"

// "从备份文件恢复帐套数据": one set (never the set in use) replaced by a checked backup
// file, after a safety copy of the set.
class TF_Ztgl_Restore : public ZtglFileBase {
  Q_OBJECT
 public:
  TF_Ztgl_Restore(const shell::accountsetadmin::SetRow& row, QWidget* parent = nullptr);
  void btnOKClick() override;
  void btnPathClick() override;
};
