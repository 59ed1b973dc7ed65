#pragma once
#include "shell/accountsetadmin.h"
#include "shell/ui/ztgl_edit.h"

// "修改帐套": a set's name, note and marks.  The built-in set cannot be disabled.
class TF_Ztgl_Modi : public ZtglEditBase {
  Q_OBJECT
 public:
  TF_Ztgl_Modi(const shell::accountsetadmin::SetRow& row, QWidget* parent = nullptr);
  // Fills the entries from the set.
  void FormActivate();
  void saveValue() override;

 private:
  shell::accountsetadmin::SetRow row_;
};
