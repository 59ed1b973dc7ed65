#pragma once
#include <QDialog>
#include <QString>

class NumberEdit;
class QComboBox;
class QLabel;
class QLineEdit;

// The bill-line dialog "添加配料" / "修改配料": quantity, warehouse, note and position number
// of one line, written by the mode its caller names.
namespace processing::ui {

struct LineDialogTarget {
  enum class Mode {
    EditorAdd,     // the editor adds `material` to `product`'s bill
    EditorModify,  // the editor changes line `lineId`
    ListModify,    // the list changes line `lineId` and logs the change
    PickerModify,  // an order's product picker changes the bill line's quantity and warehouse only
  };
  Mode mode = Mode::EditorAdd;
  QString product = {};
  QString material = {};
  qlonglong lineId = 0;
  // The line's goods is an output of the product (flag "2"): product wording on the labels.
  bool productWording = false;
};

class TF_Cppl_Sele : public QDialog {
  Q_OBJECT
 public:
  explicit TF_Cppl_Sele(const LineDialogTarget& target, QWidget* parent = nullptr);
  // The order pickers keep the dialog: each use fills it anew.
  void setTarget(const LineDialogTarget& target);
  // "确定(F5)": false (after saying why) when the quantity is not above 0 or the line is refused.
  bool confirm();

  QLabel* lgsn = nullptr;
  QLabel* lgname = nullptr;
  QLabel* ldw = nullptr;
  QLabel* lgg = nullptr;
  QLabel* lsccs = nullptr;
  QLabel* Lcolor = nullptr;
  QLabel* lcolor = nullptr;
  QLabel* lbz = nullptr;
  QLabel* lkc = nullptr;
  QLabel* Lck = nullptr;
  QLabel* Lplsl = nullptr;
  QLabel* Ltips = nullptr;
  QComboBox* comCk = nullptr;
  NumberEdit* tsl = nullptr;
  QLineEdit* tnote = nullptr;
  QLineEdit* twh = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void fill();

  LineDialogTarget target_;
  qlonglong written_ = 0;
};

}  // namespace processing::ui
