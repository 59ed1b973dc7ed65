#pragma once
#include <QDialog>
#include <QString>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

// TF_Bmth_Sele ("退回商品设置"; "报废商品设置" for a scrap document): quantity, cost per line
// unit and remark of one return line against its issue line, which limits the quantity to
// what it still has to give back ("退回数量不能大于剩余数量！").  It stages a candidate, or
// edits a staged row or a line of the return being entered or of a pending one (which takes
// the editing operator; its total follows).  It shows the goods (code, name, spec, the line's
// unit, maker, colour, goods note) and its stock in the return's warehouse (当前库存).
class TF_Bmth_Sele : public QDialog {
  Q_OBJECT
 public:
  enum class Mode { Candidate, Staged, Line, PendingLine };
  // `id`: the issue line (Candidate), the staging row (Staged) or the return line (Line,
  // PendingLine); `warehouse` the return's.  A candidate starts at `price` per line unit.
  TF_Bmth_Sele(Mode mode, qlonglong id, const QString& warehouse, double price = 0, bool scrap = false,
               QWidget* parent = nullptr);

  QLabel* lIssued = nullptr;    // 领用数量
  QLabel* lReturned = nullptr;  // 已退回数
  QLabel* gkc = nullptr;        // 当前库存
  QLineEdit* tsl = nullptr;     // 退回数量
  QLineEdit* tdj = nullptr;     // 成本价
  QLineEdit* tbz = nullptr;     // 备注
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

  // "确定(F5)": false (with the refusal shown) when the quantity may not be returned.
  bool confirm();

 protected:
  void keyPressEvent(QKeyEvent* event) override;  // F5 confirms as the button and Enter do

 private:
  Mode mode_;
  qlonglong id_;
  qlonglong issueLine_ = 0;
};
