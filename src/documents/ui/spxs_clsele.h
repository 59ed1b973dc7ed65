#pragma once
#include <QDialog>
#include <optional>

#include "documents/kitchoice.h"

class QLabel;
class QLineEdit;
class QPushButton;
class NumberEdit;

namespace platform::grid {
class DataGrid;
}

// "商品套料选择": one goods that has an ingredient list and a number of sets.  A click on a
// goods selects it (and shows its ingredients), a double click, 确定 or F5 confirms, 取消 or
// Esc leaves without a choice.  A confirmation without a goods or with no positive number of
// sets is refused with a message and the picker stays open.
class TF_Spxs_Clsele : public QDialog {
  Q_OBJECT
 public:
  explicit TF_Spxs_Clsele(documents::KitPickerCaller caller, QWidget* parent = nullptr);

  // The choice when the picker was confirmed.
  const std::optional<documents::KitChoice>& result() const { return result_; }
  // Selects the goods of a row of the (filtered) goods list, as a click does.
  void selectRow(int row);
  void confirm();

  QLabel* gsn = nullptr;
  QLabel* gname = nullptr;
  NumberEdit* tsl = nullptr;
  QLineEdit* tkey = nullptr;
  platform::grid::DataGrid* cxGridView = nullptr;
  platform::grid::DataGrid* cxGrid1View = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void loadMaterials();
  std::optional<documents::KitChoice> result_;
};

namespace documents::ui {

// Opens the picker; the choice, or nothing when the operator left it.
std::optional<KitChoice> pickKit(KitPickerCaller caller, QWidget* parent = nullptr);

}  // namespace documents::ui
