#pragma once
#include <functional>
#include <QDialog>

#include <QStringList>

#include "db/database.h"
#include "documents/ui/classtree.h"
#include "platform/ui/grid/gridcolumn.h"

class QLineEdit;
class QPushButton;
namespace platform::grid {
class DataGrid;
}

// What the goods pickers of the stock documents share (transfers, losses and overflows): a
// search box over the goods of the shown list, the goods stocked in the document's warehouse
// on "商品清单" and, beside the class tree, those of the chosen class on "商品列表"; the
// operator's staged rows below with "修改(F9)", "删除(Del)", "确定(F5)" and "取消(Esc)".
// Closing with staged rows asks the layout's close question: Yes copies them, No drops them,
// Cancel stays.  A client gives its lists as statements and its picks, edits and copy.
namespace documents::ui {

struct StockPickerLayout {
  QString objectName;
  QString caption;
  QString searchCaption = QStringLiteral("输入商品编号或名称查询商品：");
  QList<platform::grid::GridColumn> goodsColumns;
  QList<platform::grid::GridColumn> stagedColumns;
  bool defaultQuantity = false;  // "默认添加数量：" and picking several goods at once
  bool enterSearches = false;    // the search runs on Enter only (otherwise as typed)
  // The columns of the goods lists the search looks in.
  QStringList searchColumns = {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"),
                               QStringLiteral("gg_name"), QStringLiteral("g_sptm")};
  // The question closing with staged rows asks (the issue, return, production and stocktake
  // pickers ask kDocumentUnsaved).
  QString closeQuestion = QStringLiteral("所选商品还未保存，是否保存？");
};

inline const QString kDocumentUnsaved = QStringLiteral("当前单据还未保存，是否保存？");

// A picker's layout whose search follows the setting cs_hcj ("选择商品时，按回车键开始查询"):
// when it is on, the search runs on Enter only and its caption says so.
StockPickerLayout settingSearchLayout(const QString& objectName, const QString& caption);

class StockGoodsPicker : public QDialog {
  Q_OBJECT
 public:
  explicit StockGoodsPicker(const StockPickerLayout& layout, QWidget* parent = nullptr);

  // "加入所选商品" (F8; a double click on a goods with the client's own rule).
  virtual void pickSelected() = 0;
  // "确定(F5)": copies the staged rows into the document and closes.
  virtual bool confirm() = 0;
  // "修改(F9)" on the current staged row: by default, with staged rows, `openStagedEditor` on
  // the current row's goods and id, then the staged rows again.
  virtual void editStaged();
  void deleteStaged();  // "删除(Del)"
  void reject() override;
  void reloadStaged();

  QLineEdit* tkey = nullptr;
  QLineEdit* tsl = nullptr;                          // only with a default quantity
  GoodsPages* goodsPages = nullptr;                  // "商品清单", "商品列表"
  platform::grid::DataGrid* cxGridView = nullptr;    // the goods
  documents::ui::ClassTreeView* DBTreeView = nullptr;
  platform::grid::DataGrid* cxGridGoods2View = nullptr;  // the goods of the chosen class
  platform::grid::DataGrid* cxGrid1View = nullptr;   // the staged rows
  // The line editor a picker opens on a staged row (its goods and id).
  std::function<void(const QString& goods, qlonglong id)> openStagedEditor;
  QPushButton *btnSele = nullptr, *btnModi = nullptr, *btnDel = nullptr, *btnOK = nullptr, *btnCancel = nullptr;

 protected:
  // The goods of a class ("" every goods) and the operator's staged rows (with their id).
  virtual Statement goodsRows(const QString& classCode) const = 0;
  virtual Statement stagedRows() const = 0;
  // Drops one staged row (by default the operator's staged row of that id).
  virtual void removeStaged(qlonglong id);
  // Drops every staged row of the operator.
  virtual void clearStaged();
  // Loads the lists: every goods, the class tree with its first class, the staged rows
  // (after dropping what an earlier, unfinished pick left).  The client's constructor calls it.
  void start();
  platform::grid::DataGrid* activeList() const;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void filterGoods();
  QStringList searchColumns_;
  QString closeQuestion_;
};

}  // namespace documents::ui
