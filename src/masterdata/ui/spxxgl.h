#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/ui/adminui.h"
#include "masterdata/goodscatalogue.h"
#include "masterdata/ui/goodsimports.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace platform::grid {
class DataGrid;
}
namespace platform::report {
class Report;
}

namespace masterdata {
class GoodsClassTree;
}

// "商品信息管理": the class tree with its find box and commands on the left, the goods list
// on the right with its search box, "显示禁用商品", "单击显示图片", the picture box, the
// buttons and the pop-up menu of the goods commands and batch tools.  Kept for the run;
// every showing re-reads the classes and the list and forgets the copied goods.
//
// Searching: with "选择商品时，按回车键开始查询" (cs_hcj) on, Enter re-reads the list with the
// text; off, every change filters the rows already read.  A class click shows the class and
// every class below it the same two ways.  Sorting by a column re-reads the list in that
// order.
class TF_Spxxgl : public adminui::AdminDialog {
  Q_OBJECT
 public:
  explicit TF_Spxxgl(QWidget* parent = nullptr);

  masterdata::GoodsClassTree* classTree() const { return tree_; }
  platform::grid::DataGrid* grid() const { return grid_; }
  QLineEdit* searchBox() const { return search_; }
  QCheckBox* showDisabledBox() const { return showDisabled_; }
  QMenu* popupMenu() const { return popup_; }

  // Forgets the copy and the search, re-reads the classes and the list (the screen does it
  // whenever it is shown again).
  void activate();
  // Re-reads the list as it is asked for now (search or class, sort), from its first goods.
  void reloadList();
  // Enter in the search box (and, with cs_hcj off, every change of its text).
  void applySearch();
  // A click on a class of the tree.
  void showClass();
  // The footer's stock total as shown.
  double stockTotal();

  // The commands.
  void addGoods();
  void modifyGoods();
  void copyGoods();
  void pasteGoods();
  bool pasteEnabled() const { return copiedId_.has_value(); }
  void deleteGoods();
  void toggleDisabled();
  void batchDisable();
  void setFixedCost(bool on);
  void changeClass();
  void batchDelete();
  void minimumStock();
  void priceLevel();
  void shortCode();
  void printSelectedTags();
  void printAllTags();
  void printList();
  void exportList();
  void viewPicture();
  void layoutCommand();
  void moveClass();
  void openImport(masterdata::GoodsImportKind kind);

  // What the prints take: the price tags (`goodsprice`) of the selected goods or of all goods
  // as asked, and the list (`spxxgl`) as shown.  False when there is nothing to print or the
  // template cannot be loaded.
  bool preparePriceTags(platform::report::Report& report, bool all);
  bool prepareListPrint(platform::report::Report& report);

  // The selected goods (the current one when none is selected), in list order.
  QList<qint64> selectedIds() const;
  QStringList selectedCodes() const;

 protected:
  bool onKey(int key) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void done(int result) override;

 private:
  void build();
  // The add dialog, pre-filled from a copied goods when given.
  void openAddDialog(std::optional<qint64> pasteSource);
  void applyColumnRules();
  void fillList(const masterdata::catalogue::ListRequest& request);
  void updateFooter();
  void openPopup(const QPoint& at);
  void rowClicked();
  void placePicture();
  void reloadAfterDisable();
  QString currentCode() const;
  qint64 currentId() const;
  bool hasRows() const;
  bool enterSearch() const;  // cs_hcj

  masterdata::GoodsClassTree* tree_ = nullptr;
  QLineEdit* findClass_ = nullptr;
  platform::grid::DataGrid* grid_ = nullptr;
  QLabel* searchLabel_ = nullptr;
  QLineEdit* search_ = nullptr;
  QCheckBox* showDisabled_ = nullptr;
  QCheckBox* clickPicture_ = nullptr;
  QLabel* picture_ = nullptr;
  QMenu* popup_ = nullptr;
  QMenu* imports_ = nullptr;
  QAction* paste_ = nullptr;
  QAction* disable_ = nullptr;
  QAction* layout_ = nullptr;
  QAction* importUnits_ = nullptr;
  QAction* importShelves_ = nullptr;

  masterdata::catalogue::ListRequest request_;  // what the list shows
  QString lastSearch_;                           // the text of the grid filter (cs_hcj off)
  std::optional<qint64> copiedId_;
  std::optional<double> stockTotal_;              // cached until the rows or the filter change
  bool stale_ = false;                            // closed since the last activation
};
