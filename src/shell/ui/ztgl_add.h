#pragma once
#include "shell/ui/ztgl_edit.h"

// "建立新帐套": a new set with a fresh database of its own.
class TF_Ztgl_Add : public ZtglEditBase {
  Q_OBJECT
 public:
  explicit TF_Ztgl_Add(QWidget* parent = nullptr);
  void saveValue() override;
  // The code of the set added by the last save ("" before).
  const QString& addedSn() const { return addedSn_; }

 private:
  QString addedSn_;
};
