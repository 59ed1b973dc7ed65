#pragma once
#include <QDialog>

#include "documents/ui/stockpicker.h"

class QPushButton;
namespace documents {
class DraftLines;
}

// TF_Bmth_Add ("退回商品添加"): the outstanding lines of checked issues of the warehouse and
// department, by goods class; a pick of several stages each with its whole rest (at most 300),
// one goods goes through the line editor; "整单退回" takes every outstanding line of the
// selected issue into the return being entered (its draft), also when the picker serves a
// pending return; "确定(F5)" copies the staged rows into the pending return it serves, else into
// the return being entered.
class TF_Bmth_Add : public documents::ui::StockGoodsPicker {
  Q_OBJECT
 public:
  TF_Bmth_Add(QString warehouse, QString department, QString date, documents::DraftLines* draft, QString pendingNumber,
              QWidget* parent = nullptr);

  QPushButton* btnZdth = nullptr;  // "整单退回"

  void pickSelected() override;  // "加入所选商品"
  // Stages the rows at once, without the line editor (several picked, or a double click with
  // immediate staging on: cs_tmzdsc).
  void stageRows(const QList<int>& rows);
  bool confirm() override;       // "确定(F5)"
  // "整单退回" of the current candidate's issue; closes the picker.
  void returnWholeIssue();

 protected:
  Statement goodsRows(const QString& classCode) const override;
  Statement stagedRows() const override;

 private:
  QString warehouse_, department_, date_;
  documents::DraftLines* draft_;
  QString pendingNumber_;
};
