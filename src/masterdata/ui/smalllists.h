#pragma once
#include <QString>
#include <optional>

#include "core/ui/adminui.h"
#include "masterdata/partnertypes.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QWidget;
namespace platform::grid {
class DataGrid;
}

namespace masterdata {

// The supplier-type list "基本资料设置" (tab "供货商类型设置") and the area list (tab
// "所属地区设置"): a grid with 添加, 修改, 删除, 退出 and an edit panel shown while adding or
// modifying.  Closed by 退出, the list hands the row then current to the partner dialog that
// opened it; closed by Esc it hands nothing.
class SmallListDialog : public adminui::AdminDialog {
  Q_OBJECT
 public:
  SmallListDialog(partnertypes::SmallList list, QWidget* parent);

  platform::grid::DataGrid* grid() const { return grid_; }
  void startAdd();
  void startModify();
  void savePanel();
  void deleteCurrent();
  // 退出: the current row's name becomes the choice.
  void exitWithChoice();
  const std::optional<QString>& choice() const { return choice_; }

 private:
  void reload(const QString& locateSn = {});
  void showPanel(bool shown);

  partnertypes::SmallList list_;
  QString mode_;  // "Add" or "Modi"
  platform::grid::DataGrid* grid_ = nullptr;
  QLineEdit* tKey_ = nullptr;
  QWidget* panel_ = nullptr;
  QLineEdit* tname_ = nullptr;
  QCheckBox* chkDefault_ = nullptr;
  QPushButton* btnAdd_ = nullptr;
  QPushButton* btnModi_ = nullptr;
  std::optional<QString> choice_;
};

// The level list "客户类型": 修改 renames a level ("客户类型修改"), 确定 or a double click
// hands the current level's key to the customer dialog.
class LevelListDialog : public adminui::AdminDialog {
  Q_OBJECT
 public:
  explicit LevelListDialog(QWidget* parent);
  platform::grid::DataGrid* grid() const { return grid_; }
  void renameCurrent();
  void confirm();
  const std::optional<QString>& choice() const { return choice_; }

 private:
  void reload();
  platform::grid::DataGrid* grid_ = nullptr;
  std::optional<QString> choice_;
};

// Reads every row of the list into a grid.
void loadSmallList(platform::grid::DataGrid* grid, partnertypes::SmallList list);
// The area key filter (the area list's key box, the partner dialogs' area box): the key,
// through sanitizeInput and upper-cased, in the code, the name or the short code.
void filterAreas(platform::grid::DataGrid* grid, const QString& key);

// Opens the list for one use; the choice it hands back (a type or area name, a level key).
std::optional<QString> pickSmallListItem(partnertypes::SmallList list, QWidget* parent);
std::optional<QString> pickCustomerLevel(QWidget* parent);

}  // namespace masterdata
