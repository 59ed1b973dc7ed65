#pragma once
#include <QDialog>
#include <functional>

#include "core/bookssql.h"
#include "documents/linemath.h"
#include "documents/stagingarea.h"
#include "documents/ui/classtree.h"
#include "documents/ui/dialoghooks.h"
#include "platform/ui/grid/gridcolumn.h"

class QCheckBox;
class QLineEdit;
class QTableView;

namespace platform::grid {
class DataGrid;
}

// The goods picker every document kind configures: goods lists (plain, by class) that show
// their first rows at once and read the rest in the background, a search over the rows, picking one goods through the line editor or many with a default
// quantity, the staged grid with its in-place edits, and the copy of the picks into the
// target document at the confirmation.
namespace documents::ui {

// The hints of the pickers that take several goods at once.
inline const QString kMultiSelectHint = QStringLiteral("可以按住[CTRL]或[Shift]键,用鼠标点击列表中的商品实现多选");
// The purchase receipt's and order's three steps.
inline const QStringList kPurchaseSteps{QStringLiteral("步骤一：请输入商品编号或名称查询商品,双击列表或按回车键可以选择商品"),
                                        QStringLiteral("步骤二：") + kMultiSelectHint,
                                        QStringLiteral("步骤三：如果是新的商品,即商品名称不在列表中,请点")};

// The staged grid's columns; each picker shows its own choice of them in its own order.
enum class StagedColumn { Name, Unit, Spec, Colour, Price, Qty, TaxRate, TaxPrice, Discount, NetPrice, Total };

struct GoodsPickerVariant {
  QString caption;       // "增加商品(采购进货)"
  bool editableStaging;  // the staged grid's in-place edits (receipt variant)
  // A kind's own goods list, and its staging of several goods (or an automatic pick) with
  // each goods' listed stock (the purchase return).  With them the picker has no default
  // quantity, no new goods, no limits to tick and no duplicate question.
  std::function<Statement(const GoodsListQuery&)> goodsList = {};
  std::function<void(const QList<std::pair<QString, double>>&)> stageWithStock = {};
  // A kind that stages several goods (or an automatic pick) with the default quantity by its
  // own rules and questions (each goods with its listed stock) and copies the staged rows by
  // its own statement; the limits stay the picker's.
  std::function<void(const QList<std::pair<QString, double>>&, double)> stageWithDefault = {};
  std::function<void(const GoodsPickRequest&)> copyStaged = {};
  // The question on closing with staged rows.
  QString closeQuestion = QStringLiteral("当前单据还未保存，是否保存？");
  // One goods at a time (the lists take no multi-selection).
  bool singleSelection = false;
  // The kind's own line editor for a picked goods or a staged row, instead of the registry's.
  std::function<bool(QWidget*, const LineEditRequest&)> editLine = {};
  // A kind with its own limits: the captions of the warehouse and partner boxes (unticked at
  // the opening), whether the warehouse box is shown, and the caption of the lists' price
  // column (the purchase price's when empty).
  QString warehouseOnlyCaption = {};
  QString partnerOnlyCaption = {};
  bool warehouseOnlyShown = true;
  QString priceCaption = {};
  // The default quantity's caption ("默认添加数量：" when empty).
  QString defaultQtyCaption = {};
  // The staged grid's price column ("单价" on the sales side; "进价" when empty).
  QString stagedPriceCaption = {};
  // The staged grid's columns in their order (the receipt's when empty).
  QList<StagedColumn> stagedColumns = {};
  // A kind's rule for a cell typed into the staged grid (the value stored and a refusal shown);
  // without one the typed text is stored.
  std::function<CellVerdict(LineCell, const QString&)> stagedCellRule = {};
  // The search filters on every change and Enter in it does nothing, whatever cs_hcj says.
  bool searchAsTyped = false;
  // The staged grid's footer counts its rows ("记录数：n") besides summing 数量 and 总金额.
  bool stagedRowCount = true;
  // The lists' price field ("g_jj" when empty; the sales lists show the preset sale price).
  QString listPriceField = {};
  // Prices are sale prices (the sales pickers): the right to see them and the price settings
  // are the sale side's; otherwise the cost side's.
  bool salePrices = false;
  // The hint lines above the search box; with `newGoodsHint` the last one ends in the
  // "添加新商品" button (the purchase pickers' third step).
  QStringList hintLines = {};
  bool newGoodsHint = false;
  // The right-button menus of the lists ("加入选中商品(&Z)") and of the staged grid ("修改(&X)",
  // "删除(&Y)", "删除全部(&Z)").
  bool popupMenus = true;
  // A header click asks the lists' statement for the new order; off, the grid sorts the rows
  // it has read itself.
  bool statementSort = true;
  // The default quantity is drawn red and bold (the sales delivery's picker).
  bool emphasisedDefaultQty = false;
  // A picker of products with a bill of materials: radio buttons of `listChoices` above the
  // lists (the first chosen; the goods list reads GoodsListQuery::choice) in place of the
  // warehouse, supplier and default-quantity options, no new goods and no price column; under
  // the lists, after `previewCaption`, the rows `previewRows` gives for the goods under the
  // cursor (shown when `previewShown`).
  QStringList listChoices = {};
  std::function<Statement(const QString& goods)> previewRows = {};
  QList<platform::grid::GridColumn> previewColumns = {};
  QString previewCaption = {};
  bool previewShown = true;
  // A kind's removal of a staged row with what it staged beside it (its material lines).
  std::function<void(qlonglong rowId)> removeStaged = {};
  // The scratch table the staged rows live in (jxc_tempspxf2 when empty).
  QString stagingTable = {};
};

class GoodsPickerDialog : public QDialog {
  Q_OBJECT
 public:
  GoodsPickerDialog(const GoodsPickerVariant& variant, const GoodsPickRequest& request, QWidget* parent = nullptr);

  // True when lines were copied into the target.
  bool copied() const { return copied_; }
  // The goods list of the active tab (tests select rows in it), and its grid.
  QTableView* activeList() const;
  platform::grid::DataGrid* activeGrid() const;

  void pickSelected();  // "加入所选商品" (F8)
  void autoPick();      // double click with automatic picking on
  bool confirm();       // "确定(F5)"
  // Closing with picks asks whether to copy them (Yes), drop them (No) or stay (Cancel).
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // Enter on a goods list picks its selected goods.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  // Shows the price, tax, discount and colour columns the operator's rights and the settings
  // allow.
  void applyColumnVisibility();
  void reloadGoods();
  void reloadStaging();
  // Reads the rest of both lists before anything is written (a list still being read must
  // not share the connection with a write).
  void finishLists();
  void stagedCellEdited(const QVariant& rowKey, const QString& field, const QString& text);
  void editStaged();
  void deleteStaged();
  void deleteAllStaged();  // "删除全部(&Z)"
  void sortBy(const QString& field, Qt::SortOrder order);
  QString priceField() const;
  QString targetNumber() const;
  LineEditRequest editorRequest(LineEditMode mode, const QString& goods, qlonglong id) const;
  bool openEditor(const LineEditRequest& request);

  GoodsPickerVariant variant_;
  GoodsPickRequest request_;
  StagingArea area_;
  GoodsListQuery query_;
  bool copied_ = false;
  QLineEdit* tkey = nullptr;
  QLineEdit* tsl = nullptr;
  QCheckBox* chkCk = nullptr;
  QCheckBox* chkGhs = nullptr;
  GoodsPages* goodsPages = nullptr;
  platform::grid::DataGrid* cxGridView = nullptr;
  platform::grid::DataGrid* cxGridGoods2View = nullptr;
  class ClassTreeView* tree = nullptr;
  platform::grid::DataGrid* cxGrid1View = nullptr;
  platform::grid::DataGrid* previewGrid = nullptr;
  void reloadPreview();
};

}  // namespace documents::ui
