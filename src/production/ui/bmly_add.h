#pragma once
#include "documents/ui/stockpicker.h"

namespace documents {
class DraftLines;
}

// TF_Bmly_Add ("增加商品(部门领用)"): the goods with their stock in the warehouse,
// staged with the default quantity at the proposed cost and copied into the issue being
// entered (through its draft) or into a pending issue on "确定(F5)".
class TF_Bmly_Add : public documents::ui::StockGoodsPicker {
  Q_OBJECT
 public:
  TF_Bmly_Add(QString warehouse, documents::DraftLines* draft, QString pendingNumber, QWidget* parent = nullptr);

  void pickSelected() override;  // "加入所选商品"
  bool confirm() override;       // "确定(F5)"
  void editStaged() override;

 protected:
  Statement goodsRows(const QString& classCode) const override;
  Statement stagedRows() const override;
  void removeStaged(qlonglong id) override;

 private:
  QString warehouse_;
  documents::DraftLines* draft_;
  QString pendingNumber_;
};
