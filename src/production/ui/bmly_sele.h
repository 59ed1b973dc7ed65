#pragma once
#include <QDialog>

#include "production/issuelines.h"
#include "production/ui/lineform.h"

class QComboBox;

// TF_Bmly_Sele ("领用商品设置"): quantity, unit, unit cost and remark of one goods of a
// department issue, for a goods about to be staged, a staged row of the picker, a line of the
// issue being entered or of a pending issue (whose total follows).  The goods' fields and its
// stock in the issue's warehouse are shown; under FIFO costing the batch list ("库存批次选择")
// chooses the batch the line draws on.  "查看图片(F4)" shows the goods' picture.
class TF_Bmly_Sele : public production::ui::LineEditorDialog {
  Q_OBJECT
 public:
  TF_Bmly_Sele(production::IssueTarget target, production::IssueLineSource source, QString goods, qlonglong id,
               QWidget* parent = nullptr);

  QComboBox* comDw = nullptr;  // the line's unit (shown with auxiliary units on)
  QLineEdit* tsl = nullptr;    // quantity
  QLineEdit* tdj = nullptr;    // 成本价 per line unit
  QLineEdit* tbz = nullptr;    // remark
  QPushButton* btnPic = nullptr;

  // "确定(F5)": the refusal shown (false), or the questions asked (No: false), then the line
  // written.
  bool confirm() override;
  // Takes the batch of a row of the batch list: its cost in the base unit.
  void setXjxc(int row);
  // "查看图片(F4)".
  void showPicture();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void unitChanged();

  production::IssueTarget target_;
  production::IssueLineSource source_;
  qlonglong id_;
  production::IssueLineValues values_;
};
