#pragma once
#include "shell/ui/ztgl_file.h"

// "帐套数据备份到文件": a verified copy of one set into a chosen folder.
class TF_Ztgl_BackUp : public ZtglFileBase {
  Q_OBJECT
 public:
  TF_Ztgl_BackUp(const shell::accountsetadmin::SetRow& row, QWidget* parent = nullptr);
  void btnOKClick() override;
  void btnPathClick() override;
};
